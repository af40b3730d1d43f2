// The action editor and the action chooser driven as a user drives them: the rows an action
// shows, what its prompts and boxes write, the checks on OK, and which actions the chooser offers
// and in which window.
#include "session/database_fixture.h"

#include "actions/action_catalogue.h"
#include "actions/editor_results.h"
#include "actions/param_prompts.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "data/record_module.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_results.h"
#include "windows/dialogs/action_editor.h"
#include "windows/dialogs/action_editor_launch.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/unload_windows.h"

#include <QThread>

namespace {

// Catalogue() puts this in front of whatever table it loads, so kEntries and the tables built
// inside tests hold entries only.
const char* const kCatalogueHead = "A test catalogue.\n***\n";

// Entries of the catalogue file; the table of each test is its own.
const char* const kEntries = R"(0,b,act_none,none,"COM: Do nothing",0

0,b,act_five,five,"*COM: Five values",5
!The answer
1,"!First","first hint"
118,"Second",""
150,"Third",""
200,"Kind","OK","ok : OK*okc: OK, Cancel*ync: Yes, No"
108,"Field",""

0,b,act_show,show,"*COM: Show a message",1
The answer
1,"!Message",""

0,v,act_var_form,var_form,"*VAR: Ask for the fields of a form",2
!The value set
150,"!Variable prefix",""
103,"!Form",""

0,v,act_var_math,var_math,"*VAR: Calculate a formula for the record",3
!The value set
150,"!Variable",""
103,"!Form",""
109,"!Formula",""

0,v,act_var_mathn,var_mathn,"*VAR: Calculate a formula",2
!The value set
150,"!Variable",""
119,"!Formula",""

0,b,act_ufunction,ufunction,"*SCR: Run a user function",5
The function's result
152,"!User function",""
1,"Parameter 1",""
1,"Parameter 2",""
1,"Parameter 3",""
1,"Parameter 4",""

0,b,act_op_on_recs,op_on_recs,"*FOR: Run a user function on each record",5
1 when done
120,"!Records",""
152,"!User function",""
1,"Parameter 1",""
1,"Parameter 2",""
1,"Parameter 3",""

0,for,act_for_int,for_int,"FOR: For each number",1
150,"!Variable",""

0,for,act_hidden,hidden,"-FOR: Not offered",0
)";

// The action string of the code with these parameters.
QString Act(const QString& code, std::initializer_list<QString> params = {})
{
    // Parameters fill the slots from the first one on, and slots not given keep the default of
    // ActionCall. An empty string therefore skips a slot: Act("var_form", {"", "7"}) sets only the
    // second. at() checks the index, so a list longer than the slots throws instead of writing
    // past them.
    ActionCall a;
    a.Code = code;
    size_t i = 0;
    for (const QString& p : params)
        a.Params.at(i++) = p;
    return BuildActionStr(a);
}

// Fixture for the editor and the chooser. Both work on state outside the test object: ActionNow(),
// DialogResults(), the prompt hooks, the loaded catalogue and the default window instances. SetUp
// and TearDown bring that state back to a known start, so a test may change it freely. Message
// boxes are answered from answers_ in order and recorded in shown_.
class ActionEditorTest : public DatabaseTest {
public:
    // Loads kEntries for every test. A test that needs another table calls Catalogue() or
    // GroupOf() itself, which replaces this one.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        NewDatabase();
        Catalogue(kEntries);
        ResetActionNow();
        ResetDialogResults();
    }
    void TearDown() override
    {
        // Closing the editor only hides it, so the windows must be unloaded here or the next test
        // would meet the old instances with their old contents. They go first, while the catalogue
        // and the database they were filled from still exist.
        UnloadAllWindows();
        ResetParamPromptHooks();
        ResetActionCatalogue();
        DatabaseTest::TearDown();
    }
    static void Catalogue(const QString& entries)
    {
        // A fatal assertion needs a function returning void and leaves only this function. When it
        // fails in a call from a test body, the test records the failure and runs on.
        ASSERT_TRUE(LoadActionCatalogueText((QLatin1String(kCatalogueHead) + entries).toUtf8()));
    }
    // A catalogue of count actions of one group, every third hidden when asked.
    static void GroupOf(int count, const QString& group, bool hideSome = false)
    {
        QString text;
        // Each round writes one entry with a single parameter. With hideSome the title gets a
        // leading "-" whenever i is divisible by 3: of nine entries a0, a3 and a6 are hidden, and
        // a1, a2, a4, a5, a7 and a8 remain.
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("0,%1,act_a%2,a%2,\"%3COM: Action %2\",1\n1,\"Value\",\"\"\n\n")
                        .arg(group)
                        .arg(i)
                        .arg(hideSome && i % 3 == 0 ? QStringLiteral("-") : QString());
        Catalogue(text);
    }
    // The editor opened on the action; body runs while it is shown and may close it; a window
    // still open afterwards is left by Cancel.
    static SelectActForm& Edit(const QString& action, const std::function<void(SelectActForm&)>& body)
    {
        // Init reads the action from ActionNow(), so it has to be set before. The edited values
        // live in f.EditedAction until OK writes them back.
        ActionNow() = ParseActionStr(action);
        SelectActForm& f = ActionEditorWindow();
        f.Init(QString());
        // Queued before Show because a modal Show returns only once the window is closed; queued
        // afterwards, the body would never get to run. The body is captured by value since it is
        // called later, from inside Show.
        uitest::Later([&f, body] {
            uitest::Pump();
            body(f);
            // Without this click a body that leaves the editor open would keep the modal Show, and
            // with it the test, from ending. A body that has already closed the window is left
            // alone, so its OK is not overwritten by a Cancel.
            if (f.Visible())
                uitest::Click(f.CancelButt);
        });
        f.Show(ui::vbModal);
        return f;
    }
    // Runs body on the editor once it is shown.
    static void WhenEditorShown(const std::function<void(SelectActForm&)>& body)
    {
        // For tests in which EditActionString opens the editor itself. The callback queues itself
        // again until the window is visible, so it must be set up before that call and only where
        // the editor does open. Unlike Edit, it clicks no Cancel afterwards: the body has to close
        // the editor.
        uitest::Later(
            [body] {
                SelectActForm& f = ActionEditorWindow();
                if (!f.Visible())
                    return WhenEditorShown(body);
                uitest::Pump();
                body(f);
            },
            20);
    }
    // Runs body on the chooser once it is up.
    static void WhileChooser(const std::function<void(SelectFieldForm&)>& body)
    {
        // Runs once and does not wait for visibility, so it must be queued directly before the
        // call that opens the chooser. The Cancel at the end lets that call return if the body has
        // chosen nothing.
        uitest::Later([body] {
            SelectFieldForm& f = ui::Default<SelectFieldForm>();
            uitest::Pump();
            body(f);
            if (f.Visible())
                uitest::Click(f.CancelButt);
        });
    }
    // A user function stored in the database with these parameter settings; its ID.
    static int32_t UserFunctionWith(const QString& params)
    {
        // The new function is found as the last one counted, so the count must be read after the
        // add. The ID is returned because actions refer to a user function by its number written
        // as text.
        AddUserFunction();
        ModelState& m = Model();
        UserFunction& u = m.UserFunctions[static_cast<size_t>(m.UserFunctionCount - 1)];
        u.Name = QStringLiteral("Sum");
        u.Params = params;
        return u.ID;
    }
    // Builds a parameter string from key and value pairs, written one after the other with SetPar.
    static QString Pars(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        QString p;
        for (const auto& [key, value] : pairs)
            SetPar(p, QLatin1String(key), QLatin1String(value));
        return p;
    }
};

TEST_F(ActionEditorTest, AnActionWithoutParametersShowsNoRowsAndOkKeepsIt)
{
    // The inner f hides the outer one, which is assigned only after Edit returns. Checks on the
    // open window belong in the lambda, checks on the outcome after it.
    SelectActForm& f = Edit(Act("none"), [](SelectActForm& f) {
        EXPECT_TRUE(f.NoParLab.Visible());
        for (int i = 0; i < kActionEditorRows; ++i) {
            EXPECT_FALSE(f.ParLab(i).Visible()) << i;
            EXPECT_FALSE(f.parButt(i).Visible()) << i;
        }
        EXPECT_DOUBLE_EQ(f.Height(), f.StartHeight);
        uitest::Click(f.OkButt);
    });
    // An empty mark means the editor was left by OK; Cancel and the close box set it to "1".
    EXPECT_EQ(ActionEditorCancelMark(), QString());
    EXPECT_EQ(BuildActionStr(ActionNow()), ActionStrFromCode(QStringLiteral("none")));
    EXPECT_FALSE(f.Visible());
}

TEST_F(ActionEditorTest, FiveParametersMakeTheWindowTwoRowsTallerAndEachRowHasItsEditor)
{
    const int32_t formID = Model().Forms[0].ID;
    const int32_t fieldID = Model().Forms[0].Elements[0].ID;
    ActionCall a;
    a.Code = QStringLiteral("five");
    // The value of a field parameter is the field's ID, a space and the form's ID, in that order.
    a.Params[4] = QStringLiteral("%1 %2").arg(fieldID).arg(formID);
    // No variable takes the mandatory result: kept so.
    answers_ = {kMsgYes};
    Edit(BuildActionStr(a), [&](SelectActForm& f) {
        // The rows are 750 apart and the starting height has room for three, so five rows add 2 *
        // 750 = 1500 to the window and push the bottom frame down by as much.
        EXPECT_DOUBLE_EQ(f.Height(), f.StartHeight + 1500);
        EXPECT_DOUBLE_EQ(f.DownFramePic.Top(), f.StartBottomTop + 1500);
        EXPECT_FALSE(f.NoParLab.Visible());
        EXPECT_FALSE(f.VarPic.Visible()) << "no script editor is shown";
        EXPECT_EQ(f.Caption(), QStringLiteral("Five values"));
        EXPECT_TRUE(f.ParTextM(0).Visible());
        EXPECT_TRUE(f.ParText(1).Visible());
        EXPECT_TRUE(f.VarPText(2).Visible());
        EXPECT_TRUE(f.ParCombo(3).Visible());
        EXPECT_FALSE(f.ParTextM(4).Visible());
        for (int i = 0; i < kActionEditorRows; ++i)
            EXPECT_DOUBLE_EQ(f.ParLab(i).Top(), f.ParLab(0).Top() + 750 * i) << i;
        // In the table the first row's caption begins with "!" and the second row's does not.
        EXPECT_TRUE(f.ParPic(0).FontBold());
        EXPECT_FALSE(f.ParPic(1).FontBold());
        EXPECT_TRUE(f.parButtX(0).Enabled());
        EXPECT_FALSE(f.parButtX(1).Enabled());
        // The empty first row shows its hint and keeps its value empty.
        EXPECT_EQ(f.ParTextM(0).Text(), QStringLiteral("first hint"));
        EXPECT_EQ(f.EditedAction.Params[0], QString());
        // A field of an existing form: the form's name, and the field's beside it.
        EXPECT_EQ(f.ParLab(4).Caption().trimmed(), Model().Forms[0].Name);
        EXPECT_TRUE(f.ParLab2(4).Visible());
        EXPECT_EQ(f.ParLab2(4).Caption().trimmed(), Model().Forms[0].Elements[0].Name);
        // Into the box the hint gives way.
        uitest::Focus(f.ParTextM(0));
        EXPECT_EQ(f.ParTextM(0).Text(), QString());
        uitest::Type(f.ParTextM(0), QStringLiteral("one"));
        // The brackets are part of the value here and must survive OK, whereas a variable name
        // loses its marks.
        uitest::Type(f.ParText(1), QStringLiteral("two [x]"));
        uitest::Type(f.VarPText(2), QStringLiteral("total"));
        // Positions count from 0, so 2 picks the third item. The box shows "Yes, No", but the
        // parameter receives the whole item with its code, "ync: Yes, No".
        uitest::ChooseItem(f.ParCombo(3), 2);
        uitest::Capture(f, QStringLiteral("action_editor_five_rows"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(ActionNow().Params[0], QStringLiteral("one"));
    EXPECT_EQ(ActionNow().Params[1], QStringLiteral("two [x]"));
    EXPECT_EQ(ActionNow().Params[2], QStringLiteral("total"));
    EXPECT_EQ(ActionNow().Params[3], QStringLiteral("ync: Yes, No"));
}

TEST_F(ActionEditorTest, TheOlderFormulaActionsCarryAForm)
{
    // The older codes have two parameters, variable and formula; the newer ones have the form
    // between them. Init turns var_mathn("x", "f") into var_math("x", "", "f"), so the formula
    // moves from slot 1 to slot 2. The var_strn case shows that this does not depend on a
    // catalogue entry, as the table has none for either of its codes.
    struct Case {
        const char* code;
        const char* rewritten;
    } cases[] = {{"var_mathn", "var_math"}, {"var_strn", "var_str"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ActionCall a;
        a.Code = QLatin1String(c.code);
        a.Params[0] = QStringLiteral("x");
        a.Params[1] = QStringLiteral("f");
        ActionNow() = a;
        SelectActForm& f = ActionEditorWindow();
        f.Init(QString());
        EXPECT_EQ(f.EditedAction.Code, QLatin1String(c.rewritten));
        EXPECT_EQ(f.EditedAction.Params[0], QStringLiteral("x"));
        EXPECT_EQ(f.EditedAction.Params[1], QString());
        EXPECT_EQ(f.EditedAction.Params[2], QStringLiteral("f"));
    }
}

TEST_F(ActionEditorTest, AnEmptyCodeIsShownAsTheMessageAction)
{
    // The replacement is made in Init, in the editor's own copy, before any window is shown.
    ActionNow() = ActionCall();
    SelectActForm& f = ActionEditorWindow();
    f.Init(QString());
    EXPECT_EQ(f.EditedAction.Code, QStringLiteral("show"));
    // The catalogue title is "*COM: Show a message"; the star and the group prefix up to the colon
    // are not part of the caption.
    EXPECT_EQ(f.Caption(), QStringLiteral("Show a message"));
}

TEST_F(ActionEditorTest, AnEmptyListValueHoldsTheItemOfTheHintAndAnUnknownOneTheFirst)
{
    // The row's hint is "OK" and its items are "ok : OK", "okc: OK, Cancel" and "ync: Yes, No". An
    // empty value takes the item the hint names, a bare code such as "ync" is widened to its full
    // item, and an unknown code falls back to item 0. Init alone writes these values; no choice by
    // the user is needed.
    struct Case {
        const char* value;
        const char* held;
        int index;
    } cases[] = {{"", "ok : OK", 0}, {"ync", "ync: Yes, No", 2}, {"zzz", "ok : OK", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ActionCall a;
        a.Code = QStringLiteral("five");
        a.Params[3] = QLatin1String(c.value);
        ActionNow() = a;
        SelectActForm& f = ActionEditorWindow();
        f.Init(QString());
        EXPECT_EQ(f.EditedAction.Params[3], QLatin1String(c.held));
        EXPECT_EQ(f.ParCombo(3).ListIndex(), c.index);
        EXPECT_EQ(f.ParCombo(3).List(2), QStringLiteral("Yes, No"));
    }
}

TEST_F(ActionEditorTest, AListOfMoreThanFiftyOneItemsShowsTheFirstFiftyOne)
{
    QStringList items;
    // The numbers are padded to three digits, giving "000: Item 000" up to "059: Item 059".
    // Position 50 is the last one shown, and items 51 to 59 are cut off.
    for (int i = 0; i < 60; ++i)
        items << QStringLiteral("%1: Item %1").arg(i, 3, 10, QLatin1Char('0'));
    Catalogue(QStringLiteral("0,b,act_long,long,\"COM: Long\",1\n200,\"Kind\",\"\",\"%1\"\n")
                  .arg(items.join(u'*')));
    ActionNow() = ParseActionStr(Act("long"));
    SelectActForm& f = ActionEditorWindow();
    f.Init(QString());
    EXPECT_EQ(f.ParCombo(0).ListCount(), kActionListItems);
    EXPECT_EQ(f.ComboItems[0][50], items[50]);
    uitest::ChooseItem(f.ParCombo(0), 50);
    // Choosing in the box writes to EditedAction at once, without waiting for OK.
    EXPECT_EQ(f.EditedAction.Params[0], items[50]);
}

TEST_F(ActionEditorTest, AFieldOfADeletedFieldOrFormShowsAQuestionMark)
{
    const int32_t formID = Model().Forms[0].ID;
    // The first value names a missing field in an existing form, the second a missing form. Both
    // end the same way, with the second label hidden because there is no pair of names to show.
    for (const QString& value : {QStringLiteral("99999 %1").arg(formID), QStringLiteral("1 99999")}) {
        SCOPED_TRACE(value.toStdString());
        ActionCall a;
        a.Code = QStringLiteral("five");
        a.Params[4] = value;
        ActionNow() = a;
        SelectActForm& f = ActionEditorWindow();
        f.Init(QString());
        EXPECT_EQ(f.ParLab(4).Caption(), QStringLiteral("?"));
        EXPECT_FALSE(f.ParLab2(4).Visible());
    }
}

TEST_F(ActionEditorTest, CancelAndTheCloseBoxLeaveTheActionAsItWas)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        SelectActForm& f = Edit(Act("show", {"before"}), [closeBox](SelectActForm& f) {
            // The key press comes first so that the typed text lands behind "before" and extends
            // it.
            uitest::PressKey(f.ParTextM(0), 35);
            uitest::Type(f.ParTextM(0), QStringLiteral(" and after"));
            EXPECT_EQ(f.EditedAction.Params[0], QStringLiteral("before and after"));
            if (closeBox)
                uitest::CloseBox(f);
            else
                uitest::Click(f.CancelButt);
        });
        EXPECT_FALSE(f.Visible());
        EXPECT_TRUE(f.IsLoaded()) << "the close box only hides the editor";
        EXPECT_EQ(ActionEditorCancelMark(), QStringLiteral("1"));
        // Typing changed only EditedAction. ActionNow() is written on OK alone, which is what
        // makes both ways of leaving harmless to the stored action.
        EXPECT_EQ(ActionNow().Params[0], QStringLiteral("before"));
    }
}

TEST_F(ActionEditorTest, AMissingMandatoryValueAsksAndOnlyYesKeepsItEmpty)
{
    // One answer for each of the three OK clicks below. No and Cancel both return to the open
    // editor; only the Yes closes it.
    answers_ = {kMsgNo, kMsgCancel, kMsgYes};
    Edit(Act("show"), [this](SelectActForm& f) {
        uitest::Click(f.OkButt);
        EXPECT_TRUE(f.Visible());
        uitest::Click(f.OkButt);
        EXPECT_TRUE(f.Visible());
        uitest::Click(f.OkButt);
        EXPECT_FALSE(f.Visible());
        // Stops the lambda before shown_[0] is read if the questions did not come. The result of
        // this action is not marked with "!", so each click asks about the message alone.
        ASSERT_EQ(shown_.size(), 3u);
        EXPECT_TRUE(shown_[0].Text.contains(QStringLiteral("\"Message\"")));
        EXPECT_EQ(shown_[0].Style, kMsgYesNoCancel | kMsgExclamation);
    });
    EXPECT_EQ(ActionEditorCancelMark(), QString());
    EXPECT_EQ(ActionNow().Code, QStringLiteral("show"));
}

TEST_F(ActionEditorTest, APromptFillsItsRowAndTheClearButtonEmptiesIt)
{
    // Starts from the hooks in place and replaces only InputText, so the other prompts stay as
    // they were. The stub records the value it is offered and sets ok, which stands for the user
    // confirming the prompt. TearDown removes it again.
    ParamPromptHooks prompts = ParamPrompts();
    QString asked;
    prompts.InputText = [&asked](const QString&, const QString& value, const QString&, bool& ok) {
        asked = value;
        ok = true;
        return QStringLiteral("from the prompt");
    };
    InstallParamPromptHooks(prompts);
    Edit(Act("five", {"typed"}), [&asked](SelectActForm& f) {
        uitest::Click(f.parButt(0));
        EXPECT_EQ(asked, QStringLiteral("typed"));
        EXPECT_EQ(f.EditedAction.Params[0], QStringLiteral("from the prompt"));
        EXPECT_EQ(f.ParTextM(0).Text(), QStringLiteral("from the prompt"));
        // Clearing empties the parameter, and the box then falls back to the hint. The hint is
        // display only and never reaches EditedAction.
        uitest::Click(f.parButtX(0));
        EXPECT_EQ(f.EditedAction.Params[0], QString());
        EXPECT_EQ(f.ParTextM(0).Text(), QStringLiteral("first hint"));
        // A click on the row's value opens the same prompt.
        uitest::Click(f.ParLab(0));
        EXPECT_EQ(f.EditedAction.Params[0], QStringLiteral("from the prompt"));
    });
}

TEST_F(ActionEditorTest, OkTakesTheVariableMarksOutOfAVariableName)
{
    // The catalogue marks the result of this action as mandatory and no variable is given for it,
    // so OK asks before it closes.
    answers_ = {kMsgYes, kMsgYes};
    Edit(Act("five", {"a", "b", "[$Total]"}), [](SelectActForm& f) {
        uitest::Click(f.OkButt);
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(ActionNow().Params[2], QStringLiteral("Total"));
}

// A stored user function's parameters fill the slots after the function's own, and never more
// than the five slots of an entry, whatever its "parn" says.
TEST_F(ActionEditorTest, AUserFunctionsParametersStopAtTheFifthSlot)
{
    const int32_t two = UserFunctionWith(Pars({{"parn", "2"},
                                               {"parname0", "a"},
                                               {"pardesc0", "first"},
                                               {"parname1", "b"},
                                               {"pardesc1", "second"},
                                               {"retval", "1"},
                                               {"retdesc", "the sum"}}));
    // Only the fifth parameter has a name and a description, yet the number of rows follows
    // "parn", not the names present.
    const int32_t nine = UserFunctionWith(Pars({{"parn", "9"}, {"parname4", "e"}, {"pardesc4", "fifth"}}));
    struct Case {
        QString action;
        int rows;
    } cases[] = {
        {Act("ufunction", {QString::number(two)}), 3},
        {Act("ufunction", {QString::number(nine)}), 5},
        {Act("op_on_recs", {"", QString::number(nine)}), 5},
        {Act("ufunction", {"424242"}), 1},
        {Act("op_on_recs", {"", "424242"}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        ActionNow() = ParseActionStr(c.action);
        SelectActForm& f = ActionEditorWindow();
        f.Init(QString());
        EXPECT_EQ(f.RowCount(), c.rows);
        for (int i = 0; i < kActionEditorRows; ++i)
            EXPECT_EQ(f.ParLab(i).Visible(), i < c.rows) << i;
    }
    ActionNow() = ParseActionStr(Act("ufunction", {QString::number(two)}));
    SelectActForm& f = ActionEditorWindow();
    f.Init(QString());
    // Init writes the function's descriptions into the loaded catalogue entry itself, so the entry
    // has to be read after Init. Parameter 0 of the function lands in slot 1, behind the
    // function's own slot, with name and description joined as "a: first".
    const ActionDef& def = ActionCatalogue().ActionDefs[static_cast<size_t>(f.ActionIndex)];
    EXPECT_EQ(def.ParamCaption[1], QStringLiteral("a: first"));
    EXPECT_EQ(def.ParamCaption[2], QStringLiteral("b: second"));
    // The table gives this slot type 1, so the type is replaced along with the caption.
    EXPECT_EQ(def.ParamType[2], 117);
    EXPECT_EQ(def.ResultCaption, QStringLiteral("the sum"));
    EXPECT_TRUE(f.ParTextM(2).Visible());
}

TEST_F(ActionEditorTest, AGroupWithOneActionAnswersItWithoutAWindow)
{
    GroupOf(1, QStringLiteral("b"));
    // The group is a variable, not a literal, because ChooseAction can write to it: an empty group
    // comes back filled.
    QString group = QStringLiteral("b");
    EXPECT_EQ(ChooseAction(QString(), group), QStringLiteral("a0"));
    EXPECT_FALSE(ui::Default<SelectFieldForm>().Visible());
}

TEST_F(ActionEditorTest, ALargeGroupIsOfferedInThePaletteAndTheChooserGetsItsSizeBack)
{
    GroupOf(21, QStringLiteral("b"));
    SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
    // Gives the chooser a size unlike the palette's, so that the checks at the end can tell a
    // restored size from one that was never changed.
    chooser.Move(chooser.Left(), chooser.Top(), 5400, 6000);
    // Measured while the chooser is open, since the size is already back to the old one when
    // ChooseAction returns.
    double width = 0, height = 0;
    bool palette = false;
    WhileChooser([&](SelectFieldForm& f) {
        width = f.Width();
        height = f.Height();
        palette = f.ActPic.Visible();
        EXPECT_EQ(f.PaletteBoxes.size(), 21u);
        EXPECT_EQ(f.Caption(), GetText(504, 0));
        uitest::Capture(f, QStringLiteral("action_chooser_palette"));
        // A box holds left, top, right and bottom, so the averages give its centre. The click
        // carries no position; the move before it decides which action is picked. Box 20 belongs
        // to a20, the last of the 21 entries.
        const std::array<double, 4>& b = f.PaletteBoxes.at(20);
        uitest::MouseMove(f.ActPic, 0, 0, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
        uitest::Click(f.ActPic);
        uitest::Click(f.OkButt);
    });
    QString group = QStringLiteral("b");
    EXPECT_EQ(ChooseAction(QStringLiteral("a3"), group), QStringLiteral("a20"));
    EXPECT_TRUE(palette);
    // The palette is 10000 wide but takes at most nine tenths of the screen: on a screen 9600 wide
    // it would be 8640.
    EXPECT_DOUBLE_EQ(width, std::min(10000.0, ui::ScreenWidth() * 0.9));
    EXPECT_DOUBLE_EQ(height, 7400);
    EXPECT_FALSE(chooser.UseActionsPalette);
    EXPECT_DOUBLE_EQ(chooser.Width(), 5400);
    EXPECT_DOUBLE_EQ(chooser.Height(), 6000);
}

TEST_F(ActionEditorTest, HiddenEntriesAreNeverOfferedAndACancelAnswersThePreselect)
{
    GroupOf(9, QStringLiteral("vt"), true);
    QStringList offered;
    WhileChooser([&offered](SelectFieldForm& f) {
        EXPECT_FALSE(f.ActPic.Visible());
        EXPECT_EQ(f.Caption(), GetText(504, 3));
        // Positions before HeaderRows() are headings. IndexAt turns a position on screen into the
        // row's index, and column 0 of that row holds the action's code.
        for (int p = f.lv2.HeaderRows(); p < f.lv2.PositionCount(); ++p)
            offered << f.lv2.CellValue(f.lv2.IndexAt(p), 0).toString();
        uitest::Capture(f, QStringLiteral("action_chooser_list"));
        uitest::Click(f.CancelButt);
    });
    // An empty group is the group of the preselected action.
    QString group;
    // The entry is called "a1". The group is found regardless of case, while Cancel hands back the
    // preselect exactly as the caller wrote it.
    EXPECT_EQ(ChooseAction(QStringLiteral("A1"), group), QStringLiteral("A1"));
    EXPECT_EQ(group, QStringLiteral("vt"));
    EXPECT_EQ(offered, QStringList({"a1", "a2", "a4", "a5", "a7", "a8"}));
}

TEST_F(ActionEditorTest, AGroupWithoutActionsSaysSoAndAnswersThePreselect)
{
    // "none" exists, but in group "b". A group that is given is used as it stands and not replaced
    // by that of the preselected action.
    QString group = QStringLiteral("nothing");
    EXPECT_EQ(ChooseAction(QStringLiteral("none"), group), QStringLiteral("none"));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(ui::Default<SelectFieldForm>().Visible());
}

TEST_F(ActionEditorTest, TheLoopGroupOffersOnlyItsVisibleActionAndSkipsTheChooser)
{
    // Group "for" has two entries, and the title of the second begins with "-". One remains, so it
    // is taken without asking and the editor opens directly.
    ScriptArrays vars;
    StringListAddUnique(vars.ScriptVars, QStringLiteral("n"));
    QString seenVars;
    WhenEditorShown([&seenVars](SelectActForm& f) {
        // Read while the editor is open, to show that the variables given to EditActionString are
        // the ones the editor works with.
        seenVars = ActionEditorVars().ScriptVars.Items.join(u',');
        EXPECT_EQ(f.EditedAction.Code, QStringLiteral("for_int"));
        uitest::Type(f.VarPText(0), QStringLiteral("i"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(EditActionString(QString(), vars, QStringLiteral("for")), Act("for_int", {"i"}));
    EXPECT_EQ(seenVars, QStringLiteral("n"));
    EXPECT_FALSE(ui::Default<SelectFieldForm>().Visible());
}

TEST_F(ActionEditorTest, AVariableActionTakesAPresetAnswerForItsVariable)
{
    // A waiting answer is used up when the editor opens: it fills the variable and the count
    // returns to 0, so it cannot serve a second action.
    DialogResults().PresetAnswerCount = 1;
    DialogResults().PresetAnswerText = QStringLiteral("total");
    WhenEditorShown([](SelectActForm& f) {
        EXPECT_EQ(f.EditedAction.Params[0], QStringLiteral("total"));
        uitest::Click(f.CancelButt);
    });
    EXPECT_EQ(EditActionString(Act("var_math"), ScriptArrays(), QString()), Act("var_math"));
    EXPECT_EQ(DialogResults().PresetAnswerCount, 0);
    // The preset is put into ActionNow() before editing starts, so it stays there after Cancel,
    // although the returned string is the unchanged original.
    EXPECT_EQ(ActionNow().Params[0], QStringLiteral("total"));
}

TEST_F(ActionEditorTest, AnActionWithoutParametersIsAnsweredWithoutTheEditor)
{
    SelectActForm& f = ActionEditorWindow();
    // Plays a mark left from an earlier cancel. The editor never opens on this path, so the mark
    // must be cleared without it, or the caller would take the choice for a cancel.
    f.CancelButt.SetTag(QStringLiteral("1"));
    WhileChooser([](SelectFieldForm& chooser) {
        for (int p = chooser.lv2.HeaderRows(); p < chooser.lv2.PositionCount(); ++p)
            if (chooser.lv2.CellValue(chooser.lv2.IndexAt(p), 0).toString() == QLatin1String("none"))
                chooser.lv2.SelectRow(chooser.lv2.IndexAt(p));
        uitest::Click(chooser.OkButt);
    });
    EXPECT_EQ(EditActionString(QString(), ScriptArrays(), QStringLiteral("b")), ActionStrFromCode("none"));
    EXPECT_EQ(ActionEditorCancelMark(), QString());
    EXPECT_FALSE(f.Visible());
}

TEST_F(ActionEditorTest, NothingChosenEndsWithTheCancelMark)
{
    WhileChooser([](SelectFieldForm& chooser) { uitest::Click(chooser.CancelButt); });
    // With no action to begin with, the answer is empty. The mark is what tells the caller that
    // this was a cancel.
    EXPECT_EQ(EditActionString(QString(), ScriptArrays(), QStringLiteral("b")), QString());
    EXPECT_EQ(ActionEditorCancelMark(), QStringLiteral("1"));
}

TEST_F(ActionEditorTest, AFormVariableIsAskedAsTextFirstAndItsCancelKeepsTheString)
{
    QString prompt;
    // The prompt is a window of its own, found by name among the open forms, as are its controls.
    // The casts rely on "Label1" being a label and "CancelButt" a command button.
    uitest::Later([&prompt] {
        for (ui::Window* w : ui::Forms())
            if (w->Name() == QLatin1String("InputForm") && w->Visible()) {
                uitest::Pump();
                prompt = static_cast<ui::Label*>(w->FindControl(QStringLiteral("Label1")))->Caption();
                uitest::Click(*static_cast<ui::CommandButton*>(w->FindControl(QStringLiteral("CancelButt"))));
            }
    });
    // The prefix is left empty and the form is filled in. The text prompt comes before the editor,
    // so cancelling it returns the string untouched, sets the mark and never shows the editor.
    const QString before = Act("var_form", {"", "7"});
    EXPECT_EQ(EditActionString(before, ScriptArrays(), QString()), before);
    EXPECT_EQ(prompt, GetText(2150, 3));
    EXPECT_EQ(ActionEditorCancelMark(), QStringLiteral("1"));
    EXPECT_FALSE(ActionEditorWindow().Visible());
}

}  // namespace
