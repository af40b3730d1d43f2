// What the user typed into the record pane and did not leave yet: a click on another record,
// another folder or File > Quit keeps it in the record she typed it into, and a field whose
// rule refuses the value keeps her on the record with her text.
#include "user_session.h"

#include "engine/records/record_fields.h"
#include "grids/record_grid_rows.h"
#include "engine/model/form_lookups.h"
#include "windows/records/record_form.h"
#include "windows/render/element_controls.h"
#include "windows/render/sheet_tabs.h"
#include "windows/render/grid_edit_state.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"

namespace {

class TypedEditsSession : public UserSession {
protected:
    // The club, started, with its name field given the rule (key "sys_unique" or
    // "sys_mandatory") as the form designer's rules page would set it.
    bool StartRuledClub(QString& path, const char* rule, const char* value)
    {
        path = twoSheets ? MakeClubOfTwoSheets() : MakeClub(name, QStringLiteral("club.zym"));
        if (!Start(path))
            return false;
        ElementDef& field = Model().Forms[0].Elements[0];
        nameField = field.ID;
        if (rule)
            SetPar(field.Params, QString::fromLatin1(rule), QString::fromLatin1(value));
        // The record list shows the town too and lets the user type into its cells, as the
        // table style dialog would set it.
        if (twoSheets)
            for (QString& style : Model().DatabaseNow.TableStyles) {
                SetPar(style, QStringLiteral("ts_edit_allow"), QStringLiteral("1"));
                const int32_t n = GetParLong(style, QStringLiteral("ts_col_n"));
                SetPar(style, QStringLiteral("ts_col_id") + QString::number(n), QString::number(town));
                SetPar(style, QStringLiteral("ts_col_width") + QString::number(town), QStringLiteral("1500"));
                SetPar(style, QStringLiteral("ts_col_n"), QString::number(n + 1));
            }
        return true;
    }
    // The club whose form has a second sheet "More" holding a Town field (the name field is
    // on every sheet), as the form designer would make it.
    QString MakeClubOfTwoSheets()
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        town = AddTextField(QStringLiteral("Town"), 0);
        FormDef& form = Model().Forms[0];
        form.Sheets = {SheetDef{901, QStringLiteral("Main"), QString()},
                       SheetDef{902, QStringLiteral("More"), QString()}};
        form.SheetCount = 2;
        form.Elements[1].SheetID = 902;
        form.Elements[1].Top = 1200;
        if (nameOnFirstSheet)
            form.Elements[0].SheetID = 901;
        name = form.Elements[0].Name;
        const int32_t field = form.Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{field, QStringLiteral("Ann")}, {town, QStringLiteral("Ashby")}},
                    {{field, QStringLiteral("Bob")}, {town, QStringLiteral("Bury")}},
                    {{field, QStringLiteral("Cy")}, {town, QStringLiteral("Cray")}}});
        AddFolder(kTopRootID, QStringLiteral("Former"));
        CloseMadeDatabase();
        return path;
    }
    // A press on the pane's tab of the sheet, as the user would click it.
    static bool ClickSheetTab(int sheet)
    {
        FormHost& pane = MainWindow().Pane;
        const SheetTabLayout& tabs = SheetTabsOf(pane.FormFormI);
        if (!pane.FormsSwitch.Visible() || sheet + 1 >= static_cast<int>(tabs.Left.size()))
            return false;
        const int x = tabs.Left[static_cast<size_t>(sheet)] + tabs.Width[static_cast<size_t>(sheet)] / 2;
        uitest::MouseMove(pane.FormsSwitch, 0, 0, x, 12);
        uitest::ClickAt(pane.FormsSwitch, x, 12);
        uitest::Pump();
        return true;
    }
    // The user tries to leave the record: a click on Cy's row ("row"), on the folder "Former"
    // ("folder"), on the second sheet's tab ("sheet"), or the key "down key", "up key",
    // "home key" or "end key" in the list. False when what she would click is not there.
    static bool LeaveBy(const std::string& then)
    {
        MainForm& w = MainWindow();
        if (then == "row") {
            if (!ClickRowWith(w.MainGrid, QStringLiteral("Cy")))
                return false;
        } else if (then == "folder") {
            if (!ClickFolder(QStringLiteral("Former")))
                return false;
            // The tree shows a clicked folder after a short while.
            WaitFor([] { return false; }, 800);
        } else if (then == "sheet") {
            if (!ClickSheetTab(1))
                return false;
        } else {
            uitest::Focus(w.MainGrid);
            const int key = then == "up key" ? 38 : then == "home key" ? 36 : then == "end key" ? 35 : 40;
            uitest::PressKey(w.MainGrid, key);
        }
        uitest::Pump();
        return true;
    }
    // Clicks into the field and types after what it holds (over it, with Ctrl+A first),
    // staying in the field.
    bool TypeStaying(const QString& text, bool over = false)
    {
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(name));
        if (!box)
            return false;
        uitest::Focus(*box);
        uitest::PressKey(*box, over ? 'A' : kKeyEnd, over ? kCtrl : 0);
        if (text.isEmpty())
            uitest::PressKey(*box, 8);
        else
            uitest::Type(*box, text);
        uitest::Pump();
        return true;
    }
    // A new session on the club whose name field has the rule, on Bob with the text typed over
    // his name and not left; Bob's ID, 0 when the way there failed.
    int32_t TypedOverBob(QString& path, const char* rule, const char* value, const char* typed)
    {
        ResetAll();
        messages.clear();
        events.clear();
        if (!StartRuledClub(path, rule, value) || !ClickFolder(QStringLiteral("Members")) ||
            !ShowRecordOf(QStringLiteral("Bob"), name))
            return 0;
        const int32_t bob = Model().RecordNow.ID;
        return TypeStaying(QString::fromLatin1(typed), true) ? bob : 0;
    }
    // The message boxes that said the record cannot be saved.
    int Refusals() const
    {
        const QString refusal = GetText(5320, 0);
        return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const ShownMessage& m) {
            return m.Text.startsWith(refusal);
        }));
    }
    // The records of the list's selected rows.
    static std::vector<int32_t> SelectedRecords()
    {
        ui::Grid& grid = MainWindow().MainGrid;
        int32_t n = 0;
        std::vector<int32_t> ids;
        GetSelectedRecordIds(grid, n, ids, false);
        ids.resize(static_cast<size_t>(std::max(n, 0)));
        return ids;
    }
    static QString HighlightedFolder()
    {
        ui::TreeNode* node = MainWindow().MainList.SelectedItem();
        return node ? node->Text() : QString();
    }
    // The club with a Town field, its value one of each member's own when uniqueTown; found
    // records open in their own window, which asks before it drops changes. Started on Ann's
    // record with Bob found by the Find dialog; the file, empty when the way there failed.
    QString StartWindowedClub(const QString& file, const QString& annTown, const QString& bobTown,
                              bool uniqueTown)
    {
        const QString path = CreateDatabase(file);
        town = AddTextField(QStringLiteral("Town"), 0);
        FormDef& form = Model().Forms[0];
        name = form.Elements[0].Name;
        nameField = form.Elements[0].ID;
        if (uniqueTown)
            SetPar(form.Elements[1].Params, QStringLiteral("sys_unique"), QStringLiteral("1"));
        const auto member = [this](const QString& who, const QString& where) {
            FieldValues fields{{nameField, who}};
            if (!where.isEmpty())
                fields.push_back({town, where});
            return fields;
        };
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {member(QStringLiteral("Ann"), annTown), member(QStringLiteral("Bob"), bobTown)});
        SetPar(Model().DatabaseNow.Params, QStringLiteral("find_records_action"), QStringLiteral("1"));
        SetPar(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel"), QStringLiteral("1"));
        CloseMadeDatabase();
        if (!Start(path) || !ClickFolder(QStringLiteral("Members")) ||
            !ShowRecordOf(QStringLiteral("Ann"), name) || !FindWithDialog(QStringLiteral("Bob")))
            return QString();
        return path;
    }
    // Bob's record window, opened from the Find dialog's list: the user does there what
    // work does, then drops the window's changes with Cancel and No, and closes the dialog.
    // True when the window went.
    bool InBobsWindowThenCancel(const std::function<void(RecordForm&, ui::TextBox& townBox)>& work)
    {
        FindForm& find = FindDialog();
        bool closed = false;
        WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
            auto& record = static_cast<RecordForm&>(window);
            const int16_t townElement = GetElementIndex(town, Model().Forms[0]);
            auto* townBox = dynamic_cast<ui::TextBox*>(GetElementControl(record.Host, townElement));
            ASSERT_TRUE(townBox);
            uitest::Focus(*townBox);
            work(record, *townBox);
            answers = {kMsgNo};
            uitest::Click(record.CancelButt);
            closed = !record.Visible();
            if (!closed)
                CloseAsTheUser(record);
        });
        uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
        const bool went = WaitFor([&] { return closed; });
        uitest::CloseBox(find);
        return went;
    }
    QString name;
    int32_t nameField = 0;
    bool twoSheets = false;
    bool nameOnFirstSheet = false;
    int32_t town = 0;
};

TEST_F(TypedEditsSession, TextTypedAndNotLeftGoesWithTheRecordWhateverTheUserDoesNext)
{
    struct Case {
        const char* what;
        std::function<void()> next;
    };
    const Case cases[] = {
        {"another record", [] { ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")); }},
        {"another folder", [] { ClickFolder(QStringLiteral("Former")); }},
        {"File > Quit", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        messages.clear();
        events.clear();
        QString path;
        ASSERT_TRUE(StartRuledClub(path, nullptr, nullptr));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
        ASSERT_TRUE(TypeStaying(QStringLiteral(" Jr")));
        c.next();
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Bob Jr"))) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Ann"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 3);
    }
}

TEST_F(TypedEditsSession, AValueTheRuleRefusesKeepsTheUserOnTheRecordWithHerText)
{
    struct Case {
        const char *rule, *value, *typed;
        bool toFolder;
    };
    const Case cases[] = {
        {"sys_unique", "1", "Ann", false},
        {"sys_unique", "1", "Ann", true},
        {"sys_mandatory", "2", "", false},
        {"sys_mandatory", "2", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + (c.toFolder ? " folder" : " record"));
        QString path;
        const int32_t bob = TypedOverBob(path, c.rule, c.value, c.typed);
        ASSERT_NE(bob, 0);
        if (c.toFolder)
            ClickFolder(QStringLiteral("Former"));
        else
            ClickRowWith(MainWindow().MainGrid, QStringLiteral("Cy"));
        EXPECT_FALSE(messages.empty()) << "the refusal says why";
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(FieldText(name), QString::fromLatin1(c.typed));
        EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QString::fromLatin1(c.typed));
        Look(QStringLiteral("session_refused_") + QString::fromLatin1(c.rule));
        // Put right, the record goes and keeps the new value.
        messages.clear();
        ASSERT_TRUE(TypeStaying(QStringLiteral("Bobby"), true));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Bobby"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 3);
    }
}

TEST_F(TypedEditsSession, ARefusedRecordStaysWhatTheListAndTheTreeShowAndIsRefusedOnce)
{
    struct Case {
        const char *rule, *value, *typed, *then;
    };
    const Case cases[] = {
        {"sys_unique", "1", "Ann", "row"},      {"sys_unique", "1", "Ann", "folder"},
        {"sys_unique", "1", "Ann", "down key"}, {"sys_mandatory", "2", "", "row"},
        {"sys_mandatory", "2", "", "folder"},   {"sys_mandatory", "2", "", "down key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.then);
        QString path;
        const int32_t bob = TypedOverBob(path, c.rule, c.value, c.typed);
        ASSERT_NE(bob, 0);
        MainForm& w = MainWindow();
        ASSERT_TRUE(LeaveBy(c.then));
        EXPECT_EQ(Refusals(), 1);
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), bob);
        EXPECT_EQ(SelectedRecords(), std::vector<int32_t>{bob});
        EXPECT_EQ(HighlightedFolder(), QStringLiteral("Members"));
        EXPECT_EQ(FieldText(name), QString::fromLatin1(c.typed));
        Look(QStringLiteral("session_refused_once_") + QString::fromLatin1(c.rule) + QLatin1Char('_') +
             QString::fromLatin1(c.then).replace(QLatin1Char(' '), QLatin1Char('_')));
        // Put right, the record goes where the user asked and keeps the new value.
        messages.clear();
        ASSERT_TRUE(TypeStaying(QStringLiteral("Bobby"), true));
        ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Cy")));
        EXPECT_TRUE(WaitFor([&] { return FieldText(name) == QStringLiteral("Cy"); }))
            << FieldText(name).toStdString();
        EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), Model().RecordNow.ID);
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Bobby"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 3);
    }
}

TEST_F(TypedEditsSession, DeletingARefusedRecordIsRefusedAndLeavesTheFolderAsItWas)
{
    struct Case {
        const char *rule, *value, *typed;
    };
    const Case cases[] = {
        {"sys_unique", "1", "Ann"},
        {"sys_mandatory", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QString path;
        const int32_t bob = TypedOverBob(path, c.rule, c.value, c.typed);
        ASSERT_NE(bob, 0);
        MainForm& w = MainWindow();
        // Record > Delete.
        uitest::Click(w.mnuRecOp(0));
        uitest::Pump();
        EXPECT_EQ(Refusals(), 1);
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), bob);
        EXPECT_EQ(FieldText(name), QString::fromLatin1(c.typed));
        EXPECT_EQ(ListRows().size(), 3) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Cy"))) << Shown(ListRows());
        // The record is refused as a whole and stays as it is, her text in it: its row shows
        // that text, as the pane and the record bar do and as after a refused click elsewhere.
        const int position = w.MainGrid.PositionOfIndex(FindGridRowByRecordId(w.MainGrid, bob));
        EXPECT_EQ(uitest::CellText(w.MainGrid, position, w.MainGrid.ColumnNumber(QString::number(nameField))),
                  QString::fromLatin1(c.typed))
            << Shown(ListRows());
        Look(QStringLiteral("session_refused_delete_") + QString::fromLatin1(c.rule));
        // Put right, the record goes into the bin with its new value and the list shows the rest.
        messages.clear();
        ASSERT_TRUE(TypeStaying(QStringLiteral("Bobby"), true));
        uitest::Click(w.mnuRecOp(0));
        EXPECT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bobby")); })) << Shown(ListRows());
        EXPECT_EQ(Refusals(), 0);
        EXPECT_TRUE(Listed(QStringLiteral("Ann"))) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Cy"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 2) << Shown(ListRows());
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Ann"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 2) << Shown(ListRows());
        ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
        EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bobby")); })) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 1) << Shown(ListRows());
    }
}

TEST_F(TypedEditsSession, NoToSavingTheRecordWindowsChangesKeepsWhatThePaneTyped)
{
    const QString path = StartWindowedClub(QStringLiteral("club.zym"), QString(), QString(), false);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(InBobsWindowThenCancel([&](RecordForm& record, ui::TextBox& townBox) {
        uitest::Type(townBox, QStringLiteral("Hilltop"));
        uitest::PressKey(townBox, kKeyTab);
        // The pane then shows the same record, and the user types into it there.
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
        ASSERT_TRUE(TypeInto(name, QStringLiteral(" Jr")));
        uitest::Capture(record, QStringLiteral("session_record_window_and_pane"));
    }));
    EXPECT_EQ(FieldText(name), QStringLiteral("Bob Jr"));
    EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QStringLiteral("Bob Jr"));
    EXPECT_EQ(zqGetData(Model().RecordNow, town), QString()) << "the window's own change goes";
    EXPECT_EQ(FieldText(QStringLiteral("Town")), QString()) << "and the pane shows it gone";
    Look(QStringLiteral("session_pane_after_record_window"));
    messages.clear();
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    EXPECT_TRUE(Listed(QStringLiteral("Bob Jr"))) << Shown(ListRows());
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob Jr"), name));
    EXPECT_EQ(zqGetData(Model().RecordNow, town), QString());
}

// A town that another member has, typed into Bob's record window and dropped with its Cancel,
// is no longer held against Bob: his record keeps its own town, and the name then typed into
// the pane goes with him when the user leaves him and at File > Close.
TEST_F(TypedEditsSession, ADuplicateDroppedByTheRecordWindowsCancelRefusesNoLaterSave)
{
    struct Case {
        const char* then;  // how the user leaves Bob after typing into the pane
        const char* file;
    };
    const Case cases[] = {{"row", "club_row.zym"}, {"File > Close", "club_close.zym"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then);
        ResetAll();
        messages.clear();
        const QString path = StartWindowedClub(QString::fromLatin1(c.file), QStringLiteral("Ashby"),
                                               QStringLiteral("Bury"), true);
        ASSERT_FALSE(path.isEmpty());
        bool told = false;
        ASSERT_TRUE(InBobsWindowThenCancel([&](RecordForm&, ui::TextBox& townBox) {
            uitest::PressKey(townBox, 'A', kCtrl);
            uitest::Type(townBox, QStringLiteral("Ashby"));
            uitest::PressKey(townBox, kKeyTab);
            told = std::any_of(messages.begin(), messages.end(), [](const ShownMessage& m) {
                return m.Text == ReplaceStar(GetText(5330, 2), QStringLiteral("Town"));
            });
        }));
        EXPECT_TRUE(told) << "the duplicate is told as it is typed";
        messages.clear();
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
        EXPECT_EQ(FieldText(QStringLiteral("Town")), QStringLiteral("Bury"));
        ASSERT_TRUE(TypeInto(name, QStringLiteral(" Jr")));
        if (std::string(c.then) == "row") {
            ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")));
            EXPECT_EQ(Refusals(), 0);
            EXPECT_TRUE(WaitFor([&] { return FieldText(name) == QStringLiteral("Ann"); }))
                << FieldText(name).toStdString();
        } else {
            uitest::Click(MainWindow().mnuQuit(1));
            uitest::Pump();
            EXPECT_EQ(Refusals(), 0);
            EXPECT_TRUE(Globals().NoDatabase) << "nothing keeps the database open";
        }
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Bob Jr"))) << Shown(ListRows());
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob Jr"), name));
        EXPECT_EQ(zqGetData(Model().RecordNow, town), QStringLiteral("Bury"));
    }
}

TEST_F(TypedEditsSession, ASheetTabClickedWhileTheRecordIsRefusedShowsTheSheetOnTheSameRecord)
{
    twoSheets = true;
    struct Case {
        const char *rule, *value, *typed;
        bool nameOnFirstSheet;  // else on every sheet
    };
    const Case cases[] = {
        {"sys_unique", "1", "Ann", false},
        {"sys_mandatory", "2", "", false},
        {"sys_unique", "1", "Ann", true},
        {"sys_mandatory", "2", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + (c.nameOnFirstSheet ? " first sheet" : " every sheet"));
        nameOnFirstSheet = c.nameOnFirstSheet;
        QString path;
        const int32_t bob = TypedOverBob(path, c.rule, c.value, c.typed);
        ASSERT_NE(bob, 0);
        MainForm& w = MainWindow();
        // A sheet is another page of the same record: nothing is left, nothing asked.
        ASSERT_TRUE(ClickSheetTab(1));
        EXPECT_EQ(Refusals(), 0);
        EXPECT_EQ(w.Pane.FormFormPart, 1);
        EXPECT_EQ(FieldText(QStringLiteral("Town")), QStringLiteral("Bury"));
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), bob);
        EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QString::fromLatin1(c.typed));
        Look(QStringLiteral("session_refused_sheet_") + QString::fromLatin1(c.rule) +
             (c.nameOnFirstSheet ? QStringLiteral("_first") : QStringLiteral("_every")));
        // Leaving the record from the other sheet is refused once; the first sheet shows her text.
        ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Cy")));
        EXPECT_EQ(Refusals(), 1);
        EXPECT_EQ(Model().RecordNow.ID, bob);
        ASSERT_TRUE(ClickSheetTab(0));
        EXPECT_EQ(Refusals(), 1);
        EXPECT_EQ(w.Pane.FormFormPart, 0);
        EXPECT_EQ(FieldText(name), QString::fromLatin1(c.typed));
        EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QString::fromLatin1(c.typed));
    }
}

TEST_F(TypedEditsSession, ACellTypedIntoWhileTheRecordIsRefusedKeepsTheUserOnItAndAsksOnce)
{
    twoSheets = true;
    struct Case {
        const char* what;
        const char* paneTyped;  // over Bob's name in the pane, not left
        const char* row;        // the cell of this row's column
        bool townColumn;        // else the name column
        const char* cellTyped;
    };
    const Case cases[] = {
        {"the town of the record the pane refuses", "Ann", "Bob", true, "Hill"},
        {"a cell of another record", "Ann", "Cy", true, "Hill"},
        {"a value the rule refuses, into the cell", "Bob", "Bob", false, "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString path;
        const int32_t bob = TypedOverBob(path, "sys_unique", "1", c.paneTyped);
        ASSERT_NE(bob, 0);
        MainForm& w = MainWindow();
        const int nameColumn = w.MainGrid.ColumnNumber(QString::number(nameField));
        const int townColumn = w.MainGrid.ColumnNumber(QString::number(town));
        ASSERT_GT(nameColumn, 0);
        ASSERT_GT(townColumn, 0);
        const int row =
            RowWith(w.MainGrid, QString::fromLatin1(c.row) == QLatin1String("Bob") ? QStringLiteral("Bury")
                                                                                   : QStringLiteral("Cray"));
        ASSERT_GE(row, 0);
        const int32_t edited = GetRecordIdAtPosition(w.MainGrid, row);
        messages.clear();
        const bool opened = uitest::TypeIntoCell(w.MainGrid, row, c.townColumn ? townColumn : nameColumn,
                                                 QString::fromLatin1(c.cellTyped));
        uitest::Pump();
        if (edited != bob) {
            // The row change was turned back: the editor does not open on the other record.
            EXPECT_EQ(Refusals(), 1);
            EXPECT_FALSE(opened);
            EXPECT_NE(GridEdit().GridEditRecord.ID, edited);
            EXPECT_TRUE(Listed(QStringLiteral("Cray"))) << Shown(ListRows());
        } else {
            ASSERT_TRUE(opened);
            EXPECT_EQ(Refusals(), 0);
            // Leaving the record is refused once; the editor comes back on the refused cell.
            ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Cy")));
            WaitFor([&] { return w.MainGrid.EditMode(); }, 500);
            EXPECT_EQ(Refusals(), 1);
            EXPECT_TRUE(w.MainGrid.EditMode());
            EXPECT_EQ(w.MainGrid.CurrentColumn(), nameColumn);
            EXPECT_EQ(GridEdit().GridEditRecord.ID, bob);
        }
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), bob);
        EXPECT_EQ(SelectedRecords(), std::vector<int32_t>{bob});
        EXPECT_EQ(FieldText(name), QStringLiteral("Ann"));
        EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QStringLiteral("Ann"));
        Look(QStringLiteral("session_refused_cell_") + QString::fromLatin1(c.row) +
             (c.townColumn ? QStringLiteral("_town") : QStringLiteral("_name")));
    }
}

TEST_F(TypedEditsSession, AValueACellCheckRefusesKeepsTheUserOnTheRecordWhereverSheGoesAndAsksOnce)
{
    twoSheets = true;
    // Ann's name typed into Bob's name cell, or into the pane with a new town typed into
    // Bob's town cell; the cell committed either way.
    for (const bool inPane : {false, true})
        for (const char* then : {"folder", "down key", "up key", "home key", "end key", "row", "sheet"}) {
            SCOPED_TRACE(std::string(inPane ? "pane " : "cell ") + then);
            QString path;
            const int32_t bob = TypedOverBob(path, "sys_unique", "1", inPane ? "Ann" : "Bob");
            ASSERT_NE(bob, 0);
            MainForm& w = MainWindow();
            const int column = w.MainGrid.ColumnNumber(QString::number(inPane ? town : nameField));
            ASSERT_GT(column, 0);
            ASSERT_TRUE(uitest::TypeIntoCell(w.MainGrid, RowWith(w.MainGrid, QStringLiteral("Bury")), column,
                                             inPane ? QStringLiteral("Hill") : QStringLiteral("Ann")));
            uitest::Pump();
            messages.clear();
            ASSERT_TRUE(LeaveBy(then));
            EXPECT_EQ(Refusals(), 1);
            EXPECT_EQ(Model().RecordNow.ID, bob);
            EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), bob);
            EXPECT_EQ(SelectedRecords(), std::vector<int32_t>{bob});
            EXPECT_EQ(HighlightedFolder(), QStringLiteral("Members"));
            EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QStringLiteral("Ann"));
            EXPECT_EQ(GridEdit().GridEditRecord.ID, bob) << "still the record being edited";
            Look(QStringLiteral("session_refused_cell_then_") +
                 (inPane ? QStringLiteral("pane_") : QString()) +
                 QString::fromLatin1(then).replace(QLatin1Char(' '), QLatin1Char('_')));
        }
}

}  // namespace
