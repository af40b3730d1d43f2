// A user opens the properties of a folder from the folder menu, gives it a new name, icon,
// colour, information text and hides its header, and the tree, the folder view and the file
// follow; access rights of a folder and of records are edited through the access pages; a
// condition list is edited on the conditions page.
#include "user_session.h"

#include "common/list_keys.h"
#include "data/conditions.h"
#include "data/record_operations.h"
#include "engine/records/record_store.h"
#include "data/data_hooks.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/root_element.h"
#include "grids/rule_lists.h"
#include "platform/ui/dialogs.h"

namespace {

// Changes folders, records and condition lists through OptionsForm and compares what was stored
// with what was entered. A test registers a handler for the form, opens it by a menu item or a
// direct call, and lets the handler fill in the page and leave by OK, Apply, Cancel or Escape.
// Once no options form is shown, the checks load the folder or record again by its ID, so they do
// not depend on what the dialog held. Dialogs opened from within the form need their own handler,
// registered before the click that raises them.
class OptionsSession : public UserSession {
protected:
    // The colour answer and the rule buffer are held outside the fixture and would otherwise reach
    // the next test. They are reset before the base class takes the session down.
    void TearDown() override
    {
        ui::SetColorDialogAnswerer({});
        ResetRuleBuffer();
        UserSession::TearDown();
    }

    // Loads the folder into a fresh RootData instead of reading Model().RootNow, so a change that
    // reached only the model does not pass as stored.
    static RootData Stored(int32_t id)
    {
        RootData r;
        LoadRootEl(id, r, 0, true);
        return r;
    }
    // Looks the node up by the ID in its key, because the tests rename folders and the text is no
    // longer reliable. Returns null when the tree has no such folder.
    static ui::TreeNode* NodeOf(int32_t id)
    {
        for (ui::TreeNode* n : MainWindow().MainList.Nodes())
            if (KeyToId(n->Key()) == id)
                return n;
        return nullptr;
    }
    // The icon chooser: the icon in the third cell, then OK (or Cancel).
    static void ChooseIcon(bool cancel)
    {
        WhenShown(QStringLiteral("InputIcoForm"), [cancel](ui::Window& w) {
            auto& f = static_cast<InputIcoForm&>(w);
            const double cell = f.CellSize();
            // The click lands 5 units inside the cell that begins three cell widths from the left
            // edge, in the top row. Taking the width from the form keeps the click on the same
            // cell if the size changes.
            uitest::MouseDown(f.Picture1, ui::vbLeftButton, 0, 3 * cell + 5, 5);
            uitest::Click(cancel ? f.CancelButt : f.OkButt);
        });
    }
    // Ctrl+A selects the old text so that typing replaces it; without it "Friends" would be added
    // to "Members". The focus comes first because the keys are meant for this box.
    static void Retype(ui::TextBox& box, const QString& text)
    {
        uitest::Focus(box);
        uitest::PressKey(box, 'A', kCtrl);
        uitest::Type(box, text);
    }
};

TEST_F(OptionsSession, FolderPropertiesReachTheTreeTheViewAndTheFile)
{
    QString name;
    const QString path = MakeClub(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    const int32_t members = Model().RootNow.ID;
    // Stands in for the colour dialog that the click on RootCol opens. Returning true means that
    // the user accepted the colour.
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = 0x00336699;
        return true;
    });
    bool shown = false;
    QString icon;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        shown = true;
        EXPECT_EQ(f.DialogMode, 4);
        EXPECT_EQ(ShownOptionsMode(), 4);
        EXPECT_TRUE(f.RootFrame1.Visible());
        EXPECT_EQ(f.RootNamText.Text(), QStringLiteral("Members"));
        Retype(f.RootNamText, QStringLiteral("Friends"));
        Retype(f.RootInfText, QStringLiteral("Our friends"));
        uitest::Click(f.RootHideHeadCheck);
        uitest::Click(f.RootCol);
        // Only registers the answer; the chooser itself opens at the click on RootIco that
        // follows.
        ChooseIcon(false);
        uitest::Click(f.RootIco);
        // The tag is copied out while the form is still up, to be compared with the stored icon
        // later.
        icon = f.RootIco.Tag();
        EXPECT_FALSE(icon.isEmpty());
        EXPECT_EQ(f.RootColor(), 0x00336699);
        uitest::Capture(f, QStringLiteral("options_folder_page"));
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuRootAct(4));
    // Both conditions are needed: the list of shown forms is also empty before the dialog opens,
    // so the flag proves that the handler has run to its last check of interest.
    ASSERT_TRUE(WaitFor([&] { return shown && ShownOptionsForms().empty(); }));
    uitest::Pump();
    ui::TreeNode* node = NodeOf(members);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), QStringLiteral("Friends"));
    EXPECT_EQ(Model().RootNow.Name, QStringLiteral("Friends"));
    const RootData stored = Stored(members);
    EXPECT_EQ(stored.Name, QStringLiteral("Friends"));
    EXPECT_EQ(stored.Icon, icon);
    EXPECT_EQ(stored.Color, 0x00336699);
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("info")), QStringLiteral("Our friends"));
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("root_hide_head")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("root_content_type")), QStringLiteral("0"));
    Look(QStringLiteral("options_folder_after"));
    ExpectQuietSession();

    // The program started again shows the folder as it was left.
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_NE(FolderNode(QStringLiteral("Friends")), nullptr);
}

TEST_F(OptionsSession, ApplyWritesEachTimeCancelWritesNothing)
{
    QString name;
    ASSERT_TRUE(Start(MakeClub(name)));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    const int32_t former = Model().RootNow.ID;
    // Counts the Apply clicks whose name was found in the store straight afterwards; each
    // comparison adds 0 or 1, so two working clicks give 2.
    int saves = 0;
    bool done = false;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        EXPECT_TRUE(f.HelpButt.Visible());
        EXPECT_TRUE(f.ApplyButt.Enabled());
        Retype(f.RootNamText, QStringLiteral("Old ones"));
        uitest::Click(f.ApplyButt);
        // Read while the dialog is still open, so it is Apply and not the closing of the form that
        // must have written the name.
        saves += Stored(former).Name == QLatin1String("Old ones");
        Retype(f.RootNamText, QStringLiteral("Older ones"));
        uitest::Click(f.ApplyButt);
        saves += Stored(former).Name == QLatin1String("Older ones");
        EXPECT_TRUE(f.Visible());
        // A cancelled icon chooser leaves the icon as it was.
        const QString icon = f.RootIco.Tag();
        ChooseIcon(true);
        uitest::Click(f.RootIco);
        EXPECT_EQ(f.RootIco.Tag(), icon);
        Retype(f.RootNamText, QStringLiteral("Never"));
        // 27 is the Escape key, which closes the form as Cancel does. "Never" has been typed but
        // not applied and must not be stored.
        uitest::PressKey(f.RootNamText, 27);
        done = true;
    });
    uitest::Click(MainWindow().mnuRootAct(4));
    ASSERT_TRUE(WaitFor([&] { return done && ShownOptionsForms().empty(); }));
    EXPECT_EQ(saves, 2);
    // Cancel after Apply: what was applied stays, the rest is not written.
    EXPECT_EQ(Stored(former).Name, QStringLiteral("Older ones"));
    for (ui::Window* w : ui::Forms())
        EXPECT_FALSE(w->Name() == QLatin1String("OptionsForm") && w->Visible());
}

TEST_F(OptionsSession, FolderAccessLevelsAndHiddenGroups)
{
    QString name;
    const QString path = MakeClub(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    const int32_t members = Model().RootNow.ID;
    ASSERT_GE(Model().GroupCount, 2);
    // A group that is not an administrator group gets read and write.
    int row = -1;
    // The loop does not stop at a match, so the last group with a level other than 3 is taken:
    // levels 3, 1, 1 give row 2. With no such group the row stays -1 and the ASSERT below ends the
    // test.
    for (int g = 0; g < Model().GroupCount; ++g)
        if (Model().Groups[size_t(g)].AccessLevel != 3)
            row = g;
    ASSERT_GE(row, 0);
    const int32_t group = Model().Groups[size_t(row)].ID;
    bool done = false;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        // The menu index and the dialog mode are separate numbers: item 4 opens mode 4, but item 2
        // opens mode 16.
        EXPECT_EQ(f.DialogMode, 16);
        EXPECT_EQ(f.Caption(), QStringLiteral("Members"));
        ASSERT_EQ(f.MainTab.Count(), 2);
        EXPECT_FALSE(f.aGrid.Visible());
        // The grid of groups appears only when the folder stops taking its access from the parent,
        // so this click has to precede the one in the grid.
        uitest::Click(f.NoParentAccessCheck);
        EXPECT_TRUE(f.aGrid.Visible());
        // The group row counts from 0, while the grid's rows include the header, so the number of
        // header rows is added.
        uitest::ClickCell(f.aGrid, f.aGrid.HeaderRows() + row, f.aGrid.ColumnNumber(QStringLiteral("write")));
        EXPECT_EQ(f.aGrid.CellValue(row + 1, 0).toInt(), 1);
        uitest::Capture(f, QStringLiteral("options_access_page"));
        // The hidden groups through the group chooser: the group ticked.
        f.MainTab.SetSelectedItem(2);
        EXPECT_TRUE(f.AccessAddFrame.Visible());
        // Registered from inside the outer handler, because the chooser opens while the options
        // form is still being worked on. Its controls are looked up by name, and a missing grid
        // ends just this inner handler.
        WhenShown(QStringLiteral("SelectFieldForm"), [&](ui::Window& chooser) {
            auto* grid = dynamic_cast<ui::Grid*>(chooser.FindControl(QStringLiteral("ListGrid")));
            ASSERT_NE(grid, nullptr);
            uitest::ClickCell(*grid, grid->HeaderRows() + row, 1);
            uitest::Click(*dynamic_cast<ui::CommandButton*>(chooser.FindControl(QStringLiteral("OkButt"))));
        });
        uitest::Click(f.aButt1);
        EXPECT_EQ(f.aInfoLab2.Caption(), Model().Groups[size_t(row)].Name);
        uitest::Capture(f, QStringLiteral("options_access_hidden_page"));
        uitest::Click(f.OkButt);
        done = true;
    });
    uitest::Click(MainWindow().mnuRootAct(2));
    ASSERT_TRUE(WaitFor([&] { return done && ShownOptionsForms().empty(); }));
    const RootData stored = Stored(members);
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("!c")), QStringLiteral("1"));
    // The key contains the group's ID, so a group with ID 7 is kept under "!g7". The click in the
    // write column is stored as 2.
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("!g") + QString::number(group)), QStringLiteral("2"));
    // The parameter holds group IDs as text. Just one group was ticked, so after trimming the
    // value must equal its ID.
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("!hide")).trimmed(), QString::number(group));
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("!o")), QStringLiteral("1"));
}

TEST_F(OptionsSession, RecordAccessOnOkOnlyAndCancelLeavesRecordsAlone)
{
    QString name;
    ASSERT_TRUE(Start(MakeClub(name)));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    const int32_t bob = Model().RecordNow.ID;
    // Loads the record anew at each call, so the value before and the values after the dialog all
    // come from the store.
    const auto storedAccess = [&] {
        RecordData r;
        neLoadZqRec(bob, r, true, true);
        return GetRecordAccessOptions(r);
    };
    const QString before = storedAccess();
    // The cancelled pass has to come first. It is compared with the untouched state, and the
    // second pass clicks the same check box, which would be switched off again if the first had
    // stored anything.
    for (bool confirm : {false, true}) {
        bool done = false;
        WhenShown(QStringLiteral("OptionsForm"), [&, confirm](ui::Window& w) {
            auto& f = static_cast<OptionsForm&>(w);
            EXPECT_EQ(f.MainTab.Count(), 1);
            uitest::Click(f.NoParentAccessCheck);
            uitest::Click(confirm ? f.OkButt : f.CancelButt);
            done = true;
        });
        uitest::Click(MainWindow().mnuRecOp(6));
        ASSERT_TRUE(WaitFor([&] { return done && ShownOptionsForms().empty(); }));
        uitest::Pump();
        if (!confirm)
            EXPECT_EQ(storedAccess(), before);
        else
            EXPECT_EQ(GetPar(storedAccess(), QStringLiteral("!c")), QStringLiteral("1"));
    }
}

TEST_F(OptionsSession, AConditionListEditedOnTheConditionsPage)
{
    QString name;
    ASSERT_TRUE(Start(MakeClub(name)));
    const int32_t form = Model().Forms[0].ID;
    const int32_t field = Model().Forms[0].Elements[0].ID;
    // The condition editor stands in for the wizard: every new rule names the first field.
    int rules = 0;
    // Returns a copy of the condition it was given with field, operator and value replaced, and
    // sets ok as if the user had accepted. The counter gives the rules the values t1, t2 and t3,
    // by which the final checks recognise them.
    DataCalls().EditRule = [&](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
        ok = true;
        RuleCondition out = c;
        out.FieldID = field;
        out.Operator = 3;
        out.Value = QStringLiteral("t") + QString::number(++rules);
        return out;
    };
    RuleSet list;
    // The form is set before the dialog opens, so its combo box must start on an entry past index
    // 0.
    list.FormID = form;
    bool done = false;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        EXPECT_EQ(f.DialogMode, 7);
        EXPECT_FALSE(f.MainTab.Visible());
        EXPECT_TRUE(f.RuleSetFrame.Visible());
        EXPECT_GT(f.RuleSetFormCombo.ListIndex(), 0);
        uitest::Click(f.Rules.ruleButt0);  // t1
        uitest::Click(f.Rules.ruleButt0);  // t2
        uitest::Click(f.Rules.ruleButt0);  // t3
        // Row keys count from 1, so rule2 is t2. The next two buttons work on the current row,
        // which is why isor and br_o are both expected in Conditions[2].
        SelectRowByKey(f.Rules.RulesGrid, QStringLiteral("rule2"));
        uitest::Click(f.Rules.ruleButt4);  // t2 OR t3
        uitest::Click(f.Rules.ruleButt5);  // ( after t2
        SelectRowByKey(f.Rules.RulesGrid, QStringLiteral("rule3"));
        uitest::Click(f.Rules.ruleButt6);  // ) after t3
        // t1 copied and pasted after t3.
        SelectRowByKey(f.Rules.RulesGrid, QStringLiteral("rule1"));
        f.Rules.RulesGrid.ClearSelection();
        // Selected ranges are given in positions as shown, not in row indices, so the current row
        // is translated first. The range from p to p covers that one row, and copying then takes
        // t1 alone.
        const int p = f.Rules.RulesGrid.PositionOfIndex(f.Rules.RulesGrid.CurrentRow());
        f.Rules.RulesGrid.AddSelectedRange(p, p);
        uitest::Click(f.Rules.ruleBuffButt1);
        EXPECT_TRUE(f.Rules.ruleBuffButt2.Enabled());
        SelectRowByKey(f.Rules.RulesGrid, QStringLiteral("rule3"));
        uitest::Click(f.Rules.ruleBuffButt2);
        uitest::Capture(f, QStringLiteral("options_conditions_page"));
        // A nested dialog sits beside the one beneath; the shown one asked again is refused.
        WhenShown(QStringLiteral("OptionsForm"), [&f](ui::Window& nested) {
            // The handler is matched by the form's name, and the outer dialog has the same name,
            // so it must pass over f and act only on the nested form.
            if (&nested == &f)
                return;
            EXPECT_DOUBLE_EQ(nested.Left(), f.Left() + 600);
            EXPECT_DOUBLE_EQ(nested.Top(), f.Top() + 600);
            EXPECT_EQ(ShownOptionsForms().size(), 2U);
            uitest::Capture(nested, QStringLiteral("options_nested"));
            uitest::Click(static_cast<OptionsForm&>(nested).CancelButt);
        });
        RuleSet inner;
        // The call returns only after the nested dialog is closed, so its handler is registered
        // beforehand. Cancel makes the answer false.
        EXPECT_FALSE(EditConditionsInOptions(inner));
        const int before = static_cast<int>(messages.size());
        // Asks a form already shown in mode 7 to show itself in mode 4. The refusal leaves the
        // mode unchanged and adds exactly one message, counted against the number taken just
        // before.
        ShowOptionsDialog(f, 4);
        EXPECT_EQ(f.DialogMode, 7);
        EXPECT_EQ(static_cast<int>(messages.size()), before + 1);
        uitest::Click(f.OkButt);
        done = true;
    });
    // The dialog is worked through inside this call, and the edited rules come back in list only
    // when it is left with OK.
    ASSERT_TRUE(EditConditionsInOptions(list));
    ASSERT_TRUE(done);
    // The list came back with its rules, connector, brackets and the pasted rule.
    ASSERT_EQ(list.Count, 5);
    EXPECT_EQ(list.FormID, form);
    // The rules begin at index 1: t1, t2, t3 and the pasted t1 at index 4, which is why the count
    // is 5 for four rules.
    EXPECT_EQ(list.Conditions[1].Value, QStringLiteral("t1"));
    EXPECT_EQ(GetPar(list.Conditions[2].Params, QStringLiteral("isor")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(list.Conditions[2].Params, QStringLiteral("br_o")), QStringLiteral("1"));
    EXPECT_EQ(list.Conditions[4].Value, QStringLiteral("t1"));
    // The bracket closed after t3 is found on the entry that follows t3, here the pasted rule, and
    // not on t3 itself.
    EXPECT_EQ(GetPar(list.Conditions[4].Params, QStringLiteral("br_c")), QStringLiteral("1"));
    // A round trip through the stored text keeps it.
    EXPECT_EQ(ConditionsToString(ConditionsFromString(ConditionsToString(list), false)),
              ConditionsToString(list));
}

}  // namespace
