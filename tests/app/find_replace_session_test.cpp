// A user replaces text through Edit > Find with the replace line: what the records hold
// afterwards, in the pane and in the file, and what a refused replacement leaves behind.
#include "user_session.h"

#include "support/action_text.h"

#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "windows/dialogs/find_form.h"
#include "windows/records/record_form.h"
#include "windows/render/sheet_tabs.h"

namespace {

class FindReplaceSession : public UserSession {
protected:
    // The club of Ann of Ashby, Bob of Bury and Cy of Cray in "Members"; the name field asks
    // for values unique in the folder, as the form designer's rules page would set it.
    // With romeSheet the form has a second sheet "Rome" that its rule shows only for the
    // records whose town is Rome.
    // With keepOldTown the town's change action writes the old value it got into "Was".
    QString MakeTownClub(bool romeSheet = false, bool keepOldTown = false)
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        town = AddTextField(QStringLiteral("Town"), 0);
        if (keepOldTown)
            was = AddTextField(QStringLiteral("Was"), 0);
        FormDef& form = Model().Forms[0];
        if (keepOldTown) {
            ElementDef& townElement = form.Elements[static_cast<size_t>(GetElementIndex(town, form))];
            const QString wasRef = QStringLiteral("%1 %2").arg(was).arg(form.ID);
            SetPar(townElement.Params, QStringLiteral("onchange_use"), QStringLiteral("1"));
            SetPar(townElement.Params, QStringLiteral("onchange"),
                   Act(QStringLiteral("textformula"), {wasRef, QStringLiteral("[V#old_value]")}));
        }
        if (romeSheet) {
            form.Sheets = {SheetDef{901, QStringLiteral("Main"), QString()},
                           SheetDef{902, QStringLiteral("Rome"), QString()}};
            form.SheetCount = 2;
            ShowSheetOnlyWhen(form, 1, town, QStringLiteral("Rome"));
        }
        nameField = form.Elements[0].ID;
        name = form.Elements[0].Name;
        SetPar(form.Elements[0].Params, QStringLiteral("sys_unique"), QStringLiteral("1"));
        const auto person = [&](const char* n, const char* t) {
            return std::vector<std::pair<int32_t, QString>>{{nameField, QString::fromLatin1(n)},
                                                            {town, QString::fromLatin1(t)}};
        };
        ids = AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                         {person("Ann", "Ashby"), person("Bob", "Bury"), person("Cy", "Cray")});
        CloseMadeDatabase();
        return path;
    }
    // Started on the club with its scripts allowed, Ann shown in the pane.
    bool StartWithAnnShown(const QString& path)
    {
        answers = {kMsgYes};  // the database's scripts may run
        return Start(path) && ClickFolder(QStringLiteral("Members")) &&
               WaitFor([] { return Listed(QStringLiteral("Ann")); }) &&
               ShowRecordOf(QStringLiteral("Ann"), name);
    }
    static QString Stored(int32_t id, int32_t field)
    {
        RecordData r;
        neLoadZqRec(id, r, true, false);
        return zqGetData(r, field);
    }

    int32_t nameField = 0, town = 0, was = 0;
    QString name;
    std::vector<int32_t> ids;
};

// A replacement the name's rule refuses (it would make Bob a second Ann) leaves Bob as he
// was, and leaves nothing behind: the user edits his town afterwards and keeps it.
TEST_F(FindReplaceSession, ARefusedReplacementLeavesTheRecordFreeToEdit)
{
    const QString path = MakeTownClub();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")); }));
    ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Bob"), QStringLiteral("Ann")));
    EXPECT_FALSE(messages.empty()) << "the user is told of the refusal";
    EXPECT_EQ(Stored(ids[1], nameField), QStringLiteral("Bob"));
    messages.clear();

    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    ASSERT_TRUE(TypeOver(QStringLiteral("Town"), QStringLiteral("Bristol")));
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Cy")));
    ASSERT_TRUE(WaitFor([&] { return FieldText(name) == QStringLiteral("Cy"); }))
        << (messages.empty() ? std::string() : messages[0].Text.toStdString());
    Look(QStringLiteral("find_replace_refused"));
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Stored(ids[1], nameField), QStringLiteral("Bob"));
    EXPECT_EQ(Stored(ids[1], town), QStringLiteral("Bristol"));
}

// A replacement in a field shown through a value format that cuts it changes only the words
// replaced: the rest of what the field holds stays, in the file too.
TEST_F(FindReplaceSession, AReplacementInAFieldShownCutKeepsTheRestOfIt)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    const int32_t note = AddTextField(QStringLiteral("Note"), 0);
    FormDef& form = Model().Forms[0];
    ElementDef& el = form.Elements[static_cast<size_t>(form.ElementCount - 1)];
    SetPar(el.Params, QStringLiteral("tformat"), QStringLiteral("text LEFT10"));
    el.ValueFormat = QStringLiteral("text LEFT10");
    nameField = form.Elements[0].ID;
    ids = AddRecords(
        AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
        {{{nameField, QStringLiteral("Ann")}, {note, QStringLiteral("Bob of Bury, member since 1999")}}});
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); }));
    ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Bob"), QStringLiteral("Rob")));
    EXPECT_EQ(Stored(ids[0], note), QStringLiteral("Rob of Bury, member since 1999"));
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Stored(ids[0], note), QStringLiteral("Rob of Bury, member since 1999"));
}

// A replacement in the record the pane shows, with the town changed there before or after
// it: the record keeps both, on view and in the file.
TEST_F(FindReplaceSession, AReplacementInTheShownRecordKeepsWhatThePaneChanged)
{
    struct Case {
        const char* name;
        const char* townBefore;  // typed into the pane before the replacement, or null
        const char* townAfter;   // typed after it, or null
        const char* town;        // the town in the end
    };
    const Case cases[] = {
        {"pane unchanged", nullptr, nullptr, "Bury"},
        {"town changed before", "Bath", nullptr, "Bath"},
        {"town changed after", nullptr, "Bath", "Bath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeTownClub();
        ASSERT_TRUE(Start(path));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")); }));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
        if (c.townBefore)
            ASSERT_TRUE(TypeOver(QStringLiteral("Town"), QLatin1String(c.townBefore)));
        ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Bob"), QStringLiteral("Rob")));
        ASSERT_EQ(messages.size(), 1u) << "only the question was asked";
        messages.clear();
        EXPECT_EQ(FieldText(name), QStringLiteral("Rob"));
        Look(QStringLiteral("find_replace_shown"));
        if (c.townAfter)
            ASSERT_TRUE(TypeOver(QStringLiteral("Town"), QLatin1String(c.townAfter)));
        EXPECT_EQ(FieldText(QStringLiteral("Town")), QLatin1String(c.town));
        ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Cy")));
        ASSERT_TRUE(WaitFor([&] { return FieldText(name) == QStringLiteral("Cy"); }));
        ExpectQuietSession();
        ASSERT_TRUE(QuitAndStartAgain(path));
        EXPECT_EQ(Stored(ids[1], nameField), QStringLiteral("Rob"));
        EXPECT_EQ(Stored(ids[1], town), QLatin1String(c.town));
        ResetAll();
        messages.clear();
        events.clear();
    }
}

// A replacement in another record than the one the pane shows leaves the pane's sheet bar
// to the shown record: Bob moving to Rome shows no Rome sheet for Ann.
TEST_F(FindReplaceSession, AReplacementElsewhereLeavesThePanesSheetsAlone)
{
    const QString path = MakeTownClub(true);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); }));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    const auto romeShown = [] {
        const SheetTabLayout& tabs = SheetTabsOf(0);
        return tabs.Visible.size() == 2 && tabs.Visible[1];
    };
    ASSERT_EQ(SheetTabsOf(0).Visible.size(), 2u);
    ASSERT_FALSE(romeShown());
    ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Bury"), QStringLiteral("Rome")));
    messages.clear();
    EXPECT_EQ(FieldText(name), QStringLiteral("Ann"));
    EXPECT_FALSE(romeShown());
    Look(QStringLiteral("find_replace_sheets"));
    // Bob, now of Rome, has the sheet.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    EXPECT_TRUE(romeShown());
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Stored(ids[1], town), QStringLiteral("Rome"));
}

// Bob's town replaced while the pane shows Ann: the town's change action gets Bob's own
// old town, not the one the pane keeps for Ann.
TEST_F(FindReplaceSession, AReplacementElsewhereGivesTheChangeActionThatRecordsOldValue)
{
    const QString path = MakeTownClub(false, true);
    ASSERT_TRUE(StartWithAnnShown(path));
    ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Bury"), QStringLiteral("Rome")));
    messages.clear();
    EXPECT_EQ(FieldText(name), QStringLiteral("Ann"));
    Look(QStringLiteral("find_replace_old_value"));
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Stored(ids[1], town), QStringLiteral("Rome"));
    EXPECT_EQ(Stored(ids[1], was), QStringLiteral("Bury"));
    EXPECT_EQ(Stored(ids[0], was), QString());
}

// Ann's town typed over in the pane, at first, after a replacement in Bob's record and after
// Bob was shown and Ann again: each time the town's change action gets the town as it was.
TEST_F(FindReplaceSession, ATownTypedOverGivesItsChangeActionTheTownBefore)
{
    const QString path = MakeTownClub(false, true);
    ASSERT_TRUE(StartWithAnnShown(path));
    enum class Before { Nothing, ReplacementElsewhere, AnotherRecordShown };
    struct Step {
        Before before;
        const char* typed;
        const char* was;
    };
    const Step steps[] = {{Before::Nothing, "Avon", "Ashby"},
                          {Before::ReplacementElsewhere, "Ayr", "Avon"},
                          {Before::AnotherRecordShown, "Alba", "Ayr"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        if (s.before == Before::ReplacementElsewhere) {
            ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Bury"), QStringLiteral("Rome")));
            messages.clear();
        } else if (s.before == Before::AnotherRecordShown) {
            ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
            ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
        }
        ASSERT_TRUE(TypeOver(QStringLiteral("Town"), QString::fromLatin1(s.typed)));
        EXPECT_EQ(FieldText(QStringLiteral("Was")), QString::fromLatin1(s.was));
    }
    Look(QStringLiteral("find_replace_typed_old_value"));
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Stored(ids[0], town), QStringLiteral("Alba"));
    EXPECT_EQ(Stored(ids[0], was), QStringLiteral("Ayr"));
    EXPECT_EQ(Stored(ids[1], was), QStringLiteral("Bury"));
}

// A replacement while the record's own window is open: with the town changed there and not
// yet kept, the record is left out and the user told, so that Cancel in the window still
// drops the town; with nothing changed there the replacement goes ahead as elsewhere.
TEST_F(FindReplaceSession, AReplacementLeavesARecordWithEditsWaitingInItsWindow)
{
    struct Case {
        const char* name;
        const char* townTyped;  // typed into the record window before the replacement, or null
        const char* name_;      // Bob's name in the end
    };
    const Case cases[] = {
        {"window unchanged", nullptr, "Rob"},
        {"town changed in the window", "Bath", "Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeTownClub();
        ASSERT_TRUE(Start(path));
        SetPar(Model().DatabaseNow.Params, QStringLiteral("find_records_action"), QStringLiteral("1"));
        // The record windows offer Cancel.
        SetPar(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel"), QStringLiteral("1"));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")); }));
        ASSERT_TRUE(FindWithDialog(QStringLiteral("Bob")));
        FindForm& find = FindDialog();
        bool shown = false;
        std::vector<ShownMessage> told;
        QString townOnView;
        WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
            auto& record = static_cast<RecordForm&>(window);
            shown = true;
            const FormDef& form = Model().Forms[0];
            ui::TextBox* townBox = nullptr;
            for (int16_t e = 0; e < form.ElementCount; ++e)
                if (form.Elements[static_cast<size_t>(e)].ID == town)
                    townBox = dynamic_cast<ui::TextBox*>(GetElementControl(record.Host, e));
            if (townBox && c.townTyped) {
                uitest::Focus(*townBox);
                uitest::PressKey(*townBox, 'A', kCtrl);
                uitest::Type(*townBox, QLatin1String(c.townTyped));
                uitest::PressKey(*townBox, kKeyTab);
                uitest::Pump();
            }
            // The find dialog stays open beside the window; its replace line is used now.
            if (find.ReplaceCheck.Value() != ui::vbChecked)
                uitest::Click(find.ReplaceCheck);
            uitest::Focus(find.ReplaceText);
            uitest::Type(find.ReplaceText, QStringLiteral("Rob"));
            messages.clear();
            answers = {kMsgYes};
            {
                uitest::PopupAnswers menu({{QStringLiteral("ReplaceItem"), 0}});
                uitest::Click(find.ReplaceButt);
                uitest::Pump();
            }
            told = messages;
            messages.clear();
            if (townBox)
                townOnView = townBox->Text();
            uitest::Capture(record, QStringLiteral("find_replace_record_window"));
            // Cancel, and the changes are not kept.
            EXPECT_TRUE(record.CancelButt.Visible());
            answers = {kMsgNo};
            uitest::Click(record.CancelButt);
            uitest::Pump();
        });
        uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
        ASSERT_TRUE(WaitFor([&] { return shown; }));
        ASSERT_FALSE(told.empty()) << "the replacement was asked";
        if (c.townTyped) {
            EXPECT_EQ(told.size(), 2u) << "the user is told the record was left out";
            EXPECT_TRUE(told.size() == 2 && told[1].Text.contains(QStringLiteral("Bob")));
            EXPECT_EQ(townOnView, QLatin1String(c.townTyped)) << "the window keeps what was typed";
        } else {
            EXPECT_EQ(told.size(), 1u);
        }
        uitest::CloseBox(find);
        messages.clear();
        ExpectQuietSession();
        ASSERT_TRUE(QuitAndStartAgain(path));
        EXPECT_EQ(Stored(ids[1], nameField), QLatin1String(c.name_));
        EXPECT_EQ(Stored(ids[1], town), QStringLiteral("Bury")) << "Cancel dropped the town";
        ResetAll();
        messages.clear();
        events.clear();
        answers.clear();
    }
}

}  // namespace
