// A user's work that reaches past the record list into the rest of the main window: records
// deleted for good leave the pane and the record windows that showed them, a record found
// opens in its own window, the Record menu's links open theirs, the product's own menus,
// the progress line, a folder's new colour in its head, reordering by drag, the fonts, the
// developers' "-empty" of the command line, the folder's script, and a saved query's results
// with their own button bar.
#include "user_session.h"

#include "actions/action_executor.h"
#include "actions/script_state.h"
#include "engine/database/database_load.h"
#include "session/database_session.h"
#include "common/id_list.h"
#include "data/record_commands.h"
#include "windows/dialogs/find_form.h"
#include "windows/dialogs/progress_line.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_services.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/records/column_filters.h"
#include "windows/records/record_form.h"
#include "windows/startup/font_windows.h"
#include "support/action_text.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "engine/model/toolbar_def.h"
#include "windows/mainwin/button_bar_layout.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/user_button_bars.h"
#include "windows/render/root_view.h"
#include "support/saved_query.h"

#include <QFile>

namespace {

class MainWindowSession : public UserSession {
protected:
    // "Members" holds Ann, Bob, Cy and Dee; "Former" is empty.
    QString MakeClub(const std::function<void()>& more = {})
    {
        const QString path = CreateDatabase();
        const FormDef& form = Model().Forms[0];
        name = form.Elements[0].Name;
        nameField = form.Elements[0].ID;
        members = AddFolder(kTopRootID, QStringLiteral("Members"));
        ids = AddRecords(members, form.ID,
                         {{{nameField, QStringLiteral("Ann")}},
                          {{nameField, QStringLiteral("Bob")}},
                          {{nameField, QStringLiteral("Cy")}},
                          {{nameField, QStringLiteral("Dee")}}});
        AddFolder(kTopRootID, QStringLiteral("Former"));
        if (more) {
            // The file is made by hand, by its first user, of the full-access group.
            Model().UserIndexNow = 0;
            Model().GroupIndexNow = 0;
            more();
        }
        CloseMadeDatabase();
        return path;
    }

    // The record goes into the recycle bin through the Record menu.
    bool IntoTheBin(const QString& who)
    {
        if (!ShowRecordOf(who, name))
            return false;
        uitest::Click(MainWindow().mnuRecOp(0));
        return WaitFor([&] { return !Listed(who); });
    }

    // The names down the record list, in the order shown.
    static QStringList Names()
    {
        QStringList names;
        for (const QString& row : ListRows())
            names << row.split(QLatin1Char('|')).last();
        return names;
    }

    static RecordForm* ShownRecordWindow()
    {
        for (ui::Window* f : ui::Forms())
            if (f->Name() == QLatin1String("RecordForm") && f->Visible())
                return static_cast<RecordForm*>(f);
        return nullptr;
    }

    QString name;
    int32_t nameField = 0;
    int32_t members = 0;
    std::vector<int32_t> ids;
};

TEST_F(MainWindowSession, ARecordDeletedForGoodLeavesThePaneForTheNearestOne)
{
    ASSERT_TRUE(Start(MakeClub()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    for (const char* who : {"Bob", "Cy", "Dee"})
        ASSERT_TRUE(IntoTheBin(QString::fromLatin1(who))) << who;
    ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    const int32_t cy = Model().RecordNow.ID;
    ASSERT_GE(FindCachedRecord(cy), 0) << "the pane holds the record it shows";

    answers = {kMsgYes};
    uitest::Click(MainWindow().mnuRecOp(0));
    ASSERT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    // The pane lets go of the deleted record and shows the one the list now stands on.
    EXPECT_NE(Model().RecordNow.ID, cy);
    EXPECT_LT(FindCachedRecord(cy), 0);
    EXPECT_FALSE(IsRecAvailable(cy));
    EXPECT_TRUE(FieldText(name) == QLatin1String("Bob") || FieldText(name) == QLatin1String("Dee"))
        << FieldText(name).toStdString();
    EXPECT_EQ(Model().RootNow.RecordCount, 2);
    EXPECT_EQ(ListRows().size(), 2) << Shown(ListRows());
    Look(QStringLiteral("session_deleted_for_good"));
    messages.clear();
    ExpectQuietSession();
}

TEST_F(MainWindowSession, ARecordFoundOpensInItsWindowWhichClosesWhenTheRecordIsDeleted)
{
    const QString path = MakeClub([] { SetPar(Model().DatabaseNow.Params, "find_records_action", "1"); });
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ASSERT_TRUE(FindWithDialog(QStringLiteral("Bob")));
    FindForm& find = FindDialog();

    const int32_t bob = ids[1];
    int32_t shown = 0;
    bool closed = false;
    WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
        auto& record = static_cast<RecordForm&>(window);
        shown = record.Record().ID;
        uitest::Capture(record, QStringLiteral("session_found_record_window"));
        // Meanwhile the record is deleted (a script's or another user's deletion).
        RootData root;
        LoadRootEl(members, root, 0, false);
        DeleteRecords(Model().RecordNow, root, 1, {bob}, false, false, true);
        closed = !record.Visible();
        if (!closed)
            uitest::Click(record.CancelButt);
    });
    // The double click asks for the record's own window.
    uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
    EXPECT_TRUE(WaitFor([&] { return shown != 0; }));
    EXPECT_EQ(shown, bob);
    EXPECT_TRUE(closed) << "the record window of a deleted record closes";
    EXPECT_EQ(ShownRecordWindow(), nullptr);
    EXPECT_LT(FindCachedRecord(bob), 0);
    EXPECT_EQ(FieldText(name), QStringLiteral("Ann")) << "the pane keeps its own record";
    uitest::CloseBox(find);
    ExpectQuietSession();
}

// Enter on a row of the find results shows its record; when the record was deleted after
// the find, the user is told its number and the row leaves the results, the pane keeping its
// record.
TEST_F(MainWindowSession, EnterInTheFindResultsShowsTheRecordOrDropsTheRowOfADeletedOne)
{
    struct Case {
        const char* name;
        bool deleted;
    };
    const Case cases[] = {{"record still there", false}, {"record deleted after the find", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeClub();
        ASSERT_TRUE(Start(path));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
        ASSERT_TRUE(FindWithDialog(QStringLiteral("Bob")));
        FindForm& find = FindDialog();
        ASSERT_EQ(find.FindGrid.RowCount(), 1);
        const int32_t bob = ids[1];
        if (c.deleted) {
            RootData root;
            LoadRootEl(members, root, 0, false);
            DeleteRecords(Model().RecordNow, root, 1, {bob}, false, false, true);
        }
        uitest::ClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 2);
        uitest::Pump();
        ASSERT_EQ(FieldText(name), QStringLiteral("Ann")) << "the click alone shows nothing";
        messages.clear();
        uitest::PressGridKey(find.FindGrid, 13);
        uitest::Pump();
        uitest::Capture(find, QStringLiteral("session_find_enter"));
        if (c.deleted) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].Text.endsWith(QStringLiteral(" ") + QString::number(bob)))
                << messages[0].Text.toStdString();
            EXPECT_EQ(find.FindGrid.RowCount(), 0) << "the row of the deleted record is gone";
            EXPECT_EQ(FieldText(name), QStringLiteral("Ann")) << "the pane keeps its record";
            messages.clear();
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(find.FindGrid.RowCount(), 1);
            EXPECT_TRUE(WaitFor([&] { return FieldText(name) == QStringLiteral("Bob"); }));
        }
        uitest::CloseBox(find);
        ExpectQuietSession();
        ResetAll();
        messages.clear();
        events.clear();
    }
}

TEST_F(MainWindowSession, TheRecordMenusLinkOpensTheLinkedRecordInItsWindow)
{
    const QString path = MakeClub([this] {
        RecordData ann;
        neLoadZqRec(ids[0], ann, false, false);
        QString links;
        IdListAdd(links, ids[2]);
        SetFieldData(ann, kFieldLinks, links, true, false);
        SaveRecord(ann, false, false);
    });
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    int link = -1;
    for (int i : w.mnuRecLinks2.Indexes())
        if (w.mnuRecLinks2(i).Visible() && w.mnuRecLinks2(i).Caption().contains(QLatin1String("Cy")))
            link = i;
    ASSERT_GE(link, 0);
    int32_t shown = 0;
    WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
        auto& record = static_cast<RecordForm&>(window);
        shown = record.Record().ID;
        uitest::Click(record.CancelButt);
    });
    uitest::Click(w.mnuRecLinks2(link));
    EXPECT_TRUE(WaitFor([&] { return shown != 0; }));
    EXPECT_EQ(shown, ids[2]);
    ExpectQuietSession();
}

// The product definition's own menus: per menu its caption, whether it shows and its entries.
class UserMenusSession : public MainWindowSession {
protected:
    void DefineMenus(const std::vector<std::pair<QString, QString>>& keys)
    {
        // Each time from the delivered definition.
        const QString file = prog + QStringLiteral("KRX_QV_ENGINE/main.dat");
        if (delivered.isEmpty()) {
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            delivered = in.readAll();
        }
        QString settings = ReadEngineSettingsStream(delivered);
        for (const auto& [key, value] : keys)
            SetPar(settings, key, value);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(WriteEngineSettingsStream(settings));
    }
    static QStringList ShownEntries(ui::MenuArray& items)
    {
        QStringList shown;
        for (int i : items.Indexes())
            if (items(i).Visible())
                shown << items(i).Caption();
        return shown;
    }
    QByteArray delivered;
};

TEST_F(UserMenusSession, TheProductsMenusShowTheirEntriesAndRunTheirScripts)
{
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> keys;
        bool first, second;
        QStringList firstEntries, secondEntries;
    };
    const Case cases[] = {
        {"two menus",
         {{"mymenu_show", "1"},
          {"mymenu_name", "Tools"},
          {"mymenu_n", "2"},
          {"mymenu_name0", "Greet"},
          {"mymenu_name1", "Count"},
          {"mymenu_script0", Act("show", {"Hello from the menu"})},
          {"1mymenu_show", "1"},
          {"1mymenu_name", "More"},
          {"1mymenu_n", "1"},
          {"1mymenu_name0", "Other"}},
         true,
         true,
         {"Greet", "Count"},
         {"Other"}},
        // A hidden first menu leaves the later ones alone, even one that asks to show.
        {"first hidden",
         {{"mymenu_show", "0"}, {"1mymenu_show", "1"}, {"1mymenu_n", "1"}},
         false,
         false,
         {},
         {}},
        {"no entries",
         {{"mymenu_show", "1"}, {"mymenu_name", "Tools"}, {"mymenu_n", "0"}},
         true,
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        Hooks();
        messages.clear();
        const QString path = MakeClub();
        DefineMenus(c.keys);
        ASSERT_TRUE(Start(path));
        MainForm& w = MainWindow();
        EXPECT_EQ(w.mnuMyMenu.Visible(), c.first);
        EXPECT_EQ(w.mnuMyMenu3.Visible(), c.second);
        if (c.first) {
            EXPECT_EQ(ShownEntries(w.mnuMyMenu2), c.firstEntries);
        }
        if (c.second) {
            EXPECT_EQ(ShownEntries(w.mnuMyMenu4), c.secondEntries);
        }
        if (c.first && !c.firstEntries.isEmpty()) {
            EXPECT_EQ(w.mnuMyMenu.Caption(), QStringLiteral("Tools"));
            Look(QStringLiteral("session_user_menus"));
            uitest::Click(w.mnuMyMenu2(0));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].Text, QStringLiteral("Hello from the menu"));
        }
        EXPECT_EQ(Troubles(), QString());
        ASSERT_TRUE(CloseDB());
    }
}

TEST_F(MainWindowSession, TheProgressLineShowsItsPanelAndLocksTheWindowUntilTheEnd)
{
    ASSERT_TRUE(Start(MakeClub()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(w.mnuFile.Enabled() && w.MainList.Enabled() && w.Enabled());
    // A long operation reports itself; the forced report brings the panel up at once.
    ShowProgress(QStringLiteral("40"), QStringLiteral("Copying records"), true);
    ShowProgress(QStringLiteral("40"), QStringLiteral("Copying records"), true);
    uitest::Pump();
    EXPECT_TRUE(w.PleaseWaitPic.Visible());
    EXPECT_TRUE(w.PleaseWaitText.Visible());
    EXPECT_TRUE(w.PleaseWaitText.Caption().startsWith(QLatin1String("Copying records. 40%")))
        << w.PleaseWaitText.Caption().toStdString();
    EXPECT_EQ(w.PleaseWaitBar.Value(), 40);
    for (ui::Menu* m : {&w.mnuFile, &w.mnuAdd, &w.mnuREp, &w.mnuRecord, &w.mnuFolder})
        EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
    EXPECT_FALSE(w.MainList.Enabled());
    EXPECT_FALSE(w.Enabled());
    Look(QStringLiteral("session_progress_line"));
    ShowProgress(QStringLiteral("200"), QString());
    uitest::Pump();
    EXPECT_FALSE(w.PleaseWaitPic.Visible());
    for (ui::Menu* m : {&w.mnuFile, &w.mnuAdd, &w.mnuREp, &w.mnuRecord, &w.mnuFolder})
        EXPECT_TRUE(m->Enabled()) << m->Name().toStdString();
    EXPECT_TRUE(w.MainList.Enabled());
    EXPECT_TRUE(w.Enabled());
    ExpectQuietSession();
}

TEST_F(MainWindowSession, AFoldersNewColourShowsInItsHeadAtOnce)
{
    ASSERT_TRUE(Start(MakeClub()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    InstallFontChoosers([](FontDef&) { return false; },
                        [](uint32_t& colour) {
                            colour = ui::RGB(200, 30, 30);
                            return true;
                        });
    const QImage before = w.RootInfPic.Image().copy();
    // A double click on the head's title line, right of the folder's name, asks for its colour.
    uitest::DblClickAt(w.RootInfPic, w.RootInfPic.Width() - 300, 5 * Globals().TwipsY);
    ASSERT_EQ(w.RootInfPic.Tag(), QStringLiteral("col"));
    uitest::Pump();
    EXPECT_EQ(Model().RootNow.Color, static_cast<int32_t>(ui::RGB(200, 30, 30)));
    const QImage after = w.RootInfPic.Image();
    EXPECT_NE(before, after) << "the head is drawn again";
    const QColor c = after.pixelColor(after.width() - 4, after.height() / 2);
    EXPECT_GT(c.red(), c.green() + 60) << c.name().toStdString();
    Look(QStringLiteral("session_folder_colour"));
    ExpectQuietSession();
}

// Dragging rows of the list between others puts the records in that order, unless the
// folder's list is filtered; the folder's reorder script runs after a reorder.
TEST_F(MainWindowSession, ReorderingByDragRunsTheFoldersScriptAndIsRefusedInAFilteredFolder)
{
    const QString path = MakeClub([this] {
        RootData root;
        LoadRootEl(members, root, 0, false);
        SetPar(root.Params, QStringLiteral("root_script_reorder"), QStringLiteral("1"));
        SetPar(root.Params, QStringLiteral("root_script_reorder_sc"), Act("show", {"Reordered"}));
        SaveRootEl(members, root, true);
    });
    // The user lets the database's own scripts run.
    answers = {kMsgYes};
    ASSERT_TRUE(Start(path));
    messages.clear();
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ui::Grid& grid = w.MainGrid;
    const auto dragAnnBelowCy = [&] {
        ClickRowWith(grid, QStringLiteral("Ann"));
        const auto [ann, column] = CellWith(grid, QStringLiteral("Ann"));
        uitest::DragCellOntoRow(grid, ann, column, RowWith(grid, QStringLiteral("Cy")), true);
        uitest::Pump();
    };
    const QStringList order = Names();
    AddFolderColumnFilter(members, RuleSet{});
    dragAnnBelowCy();
    RemoveFolderColumnFilter(members);
    EXPECT_EQ(Names(), order);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(4560, 0));
    messages.clear();

    dragAnnBelowCy();
    EXPECT_EQ(Names(), (QStringList{"Bob", "Cy", "Ann", "Dee"})) << Shown(ListRows());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("Reordered"));
    messages.clear();
    // The drag is over once the button is up: the next click selects only its own row.
    EXPECT_TRUE(WaitFor([] { return RecordGrids().GridDragWatch == 0; }));
    ASSERT_TRUE(ClickRowWith(grid, QStringLiteral("Dee")));
    EXPECT_EQ(CountSelectedGridRows(grid), 1);
    EXPECT_EQ(Troubles(), QString());
}

TEST_F(MainWindowSession, TheStoredFontsReachTheFolderTreeAndTheRecordList)
{
    const QString path = MakeClub([] {
        Model().DatabaseNow.Font1 = FontDef{QStringLiteral("Tree Face"), 11, false, true};
    });
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    // The preferences' first font changed, and the fonts applied again as the dialog does.
    Options().Fonts[0] = FontDef{QStringLiteral("List Face"), 9, true, false};
    ApplyFontSettings(true);
    // The faces asked for, whether or not this machine has them.
    EXPECT_EQ(w.MainList.Widget()->font().family(), QStringLiteral("Tree Face"));
    EXPECT_TRUE(w.MainList.Widget()->font().italic());
    EXPECT_EQ(w.MainGrid.Widget()->font().family(), QStringLiteral("List Face"));
    EXPECT_TRUE(w.MainGrid.Widget()->font().bold());
    EXPECT_EQ(w.ccErrPic.Height(), 24 * Globals().TwipsY);
}

// The developers' "-empty": every record and folder goes but those marked to stay.
TEST_F(MainWindowSession, EmptyOnTheCommandLineKeepsOnlyWhatIsMarked)
{
    const QString path = MakeClub([this] {
        RootData root;
        LoadRootEl(members, root, 0, false);
        SetPar(root.Params, QStringLiteral("debug_save_in_empty"), QStringLiteral("1"));
        SaveRootEl(members, root, true);
        RecordData bob;
        neLoadZqRec(ids[1], bob, false, false);
        QString own;
        SetPar(own, QStringLiteral("debug_save_in_empty"), QStringLiteral("1"));
        SetFieldData(bob, kFieldRecordParams, own, true, false);
        SaveRecord(bob, false, false);
    });
    ASSERT_TRUE(Start(QStringLiteral("-empty ") + path));
    for (size_t i : {0, 2, 3})
        EXPECT_FALSE(IsRecAvailable(ids[i])) << i;
    EXPECT_TRUE(IsRecAvailable(ids[1]));
    EXPECT_EQ(FolderNode(QStringLiteral("Former")), nullptr);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Bob")});
    EXPECT_EQ(Troubles(), QString());
}

// A folder's script runs each time the folder is shown, for the record shown, with the main
// window as its host, without debug stepping and as part of what runs already (no action of
// its own is marked running); once for a folder of records, once for an empty one.
class FolderScriptSession : public MainWindowSession {
protected:
    struct Run {
        QString text;
        QWidget* host;
        bool debug;
        bool running;
        int32_t record;
    };
    std::vector<Run> runs;

    QString MakeClubWithScripts()
    {
        return MakeClub([this] {
            for (const auto& [folder, text] :
                 {std::pair{members, "Members shown"}, {Former(), "Former shown"}}) {
                RootData root;
                LoadRootEl(folder, root, 0, false);
                SetPar(root.Params, QStringLiteral("root_script_run"), QStringLiteral("1"));
                SetPar(root.Params, QStringLiteral("root_script"), Act("show", {QString::fromLatin1(text)}));
                SaveRootEl(folder, root, true);
            }
        });
    }
    static int32_t Former()
    {
        RootData top;
        LoadRootEl(kTopRootID, top, 0, false);
        return top.SubRootID[static_cast<size_t>(top.SubRootCount - 1)];
    }
    // What each "show" would have shown, noted instead.
    void NoteShows()
    {
        ActionArms().insert(
            ActionArms().begin(),
            {QStringLiteral("show"), [this](ArmCall& c) {
                 runs.push_back({c.Pars[0], c.Host, c.DebugMode, ActionRun().ActionRunning, c.Rec.ID});
             }});
    }
};

TEST_F(FolderScriptSession, AFoldersScriptRunsForTheShownRecordWithTheMainWindowAsHost)
{
    const QString path = MakeClubWithScripts();
    // The user lets the database's own scripts run.
    answers = {kMsgYes};
    ASSERT_TRUE(Start(path));
    NoteShows();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Members shown"));
    EXPECT_EQ(runs[0].host, MainWindow().Widget());
    EXPECT_FALSE(runs[0].debug);
    EXPECT_FALSE(runs[0].running);
    EXPECT_EQ(runs[0].record, Model().RecordNow.ID);
    EXPECT_GT(runs[0].record, 0);

    runs.clear();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    ASSERT_EQ(runs.size(), 1u) << "the page of an empty folder runs it once";
    EXPECT_EQ(runs[0].text, QStringLiteral("Former shown"));
    EXPECT_EQ(runs[0].host, MainWindow().Widget());
    EXPECT_FALSE(runs[0].debug);
    EXPECT_FALSE(runs[0].running);
}

// The folder script is one of the database's own scripts: when the user did not let them run,
// showing the folder runs none.
TEST_F(FolderScriptSession, AFoldersScriptStaysStillWhenTheUserSwitchedTheScriptsOff)
{
    const QString path = MakeClubWithScripts();
    answers = {kMsgNo};
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(DatabaseLoad().ScriptsDisabled);
    NoteShows();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    EXPECT_TRUE(runs.empty()) << runs[0].text.toStdString();
}

// A saved query run from the Reports menu: its own button bar in the head of its results, run
// by a click and by its hot key, gone again with the results; and the record commands acting
// on the list the user last put the focus in.
class QueryResultsSession : public MainWindowSession {
protected:
    static constexpr int32_t kQueryID = 977;
    QStringList shown;  // what each "show" would have shown
    std::vector<int32_t> shownFor;

    // The club (with a bar of its own for "Members" when asked) and the query "After Ann" that
    // lists the names after "Ann" of Members; the query's parameters are the given ones.
    QString MakeClubWithQuery(std::initializer_list<std::pair<const char*, QString>> pars, bool folderBar,
                              const std::function<void()>& more = {})
    {
        return MakeClub([&] {
            if (folderBar) {
                RootData root;
                LoadRootEl(members, root, 0, false);
                SetPar(root.Params, QStringLiteral("root_toolbar_show"), QStringLiteral("1"));
                SetPar(root.Params, QStringLiteral("root_toolbar"), ToolbarToText(Bar("Folder", 'F')));
                SaveRootEl(members, root, true);
            }
            RuleCondition later;
            later.FieldID = nameField;
            later.Operator = 1;
            later.Value = QStringLiteral("1Ann");
            QueryDef& q = AddSavedQuery(kQueryID, QStringLiteral("After Ann"), Model().Forms[0].ID, members,
                                        later, {nameField});
            for (const auto& [k, v] : pars)
                SetPar(q.Params, QString::fromLatin1(k), v);
            if (more)
                more();
        });
    }

    // A bar of one button that shows its caption, with Ctrl and the letter as its hot key.
    static ToolbarDef Bar(const char* caption, char letter)
    {
        ToolbarDef bar;
        ToolbarButton& b = bar.Buttons[0];
        b.ItemKind = kBarButton;
        b.Caption = QString::fromLatin1(caption);
        b.HotKey = static_cast<int16_t>(letter + 2048);
        b.ActionText = Act("show", {b.Caption});
        bar.ButtonCount = 1;
        return bar;
    }

    // Started on the file with the "show" actions noted instead of shown. The test gives the
    // timer ticks itself.
    bool StartNoting(const QString& path)
    {
        if (!Start(path))
            return false;
        ActionArms().insert(ActionArms().begin(), {QStringLiteral("show"), [this](ArmCall& c) {
                                                       shown << c.Pars[0];
                                                       shownFor.push_back(c.Rec.ID);
                                                   }});
        MainWindow().ksTimer.SetEnabled(false);
        return true;
    }

    // The user picks the query in the Reports menu.
    static bool RunFromMenu()
    {
        MainForm& w = MainWindow();
        for (int i : w.mnuRep2.Indexes())
            if (w.mnuRep2(i).Tag() == QString::number(kQueryID)) {
                uitest::Click(w.mnuRep2(i));
                uitest::Pump();
                return true;
            }
        return false;
    }

    // The user presses Ctrl and the letter; the next tick looks for its button.
    static void PressHotKey(char letter)
    {
        uitest::PressKey(MainWindow(), letter, ui::vbCtrlMask);
        ksTimer_Timer();
    }

    // The user clicks the first button of the query's bar.
    static void ClickQueryButton()
    {
        ui::PictureBox& pic = MainWindow().ubPic(2);
        const ButtonSlot& slot = UserButtonBars().ButtonLayout[2].Slots[0];
        const double x = slot.Left + 3 * Globals().TwipsX;
        const double y = 8 * Globals().TwipsY;
        uitest::MouseMove(pic, 0, 0, x, y);
        uitest::MouseDown(pic, 1, 0, x, y);
        uitest::MouseUp(pic, 1, 0, x, y);
    }
};

// The query's bar stands in the head of its results, right of the head's start and above the
// list, and runs its button on a click and on its hot key.
TEST_F(QueryResultsSession, TheQuerysOwnBarShowsInTheHeadOfItsResultsAndRunsItsButton)
{
    const QString path = MakeClubWithQuery(
        {{"wndtype", "1"}, {"rep_toolbar_show", "1"}, {"rep_toolbar", ToolbarToText(Bar("Query", 'Q'))}},
        true);
    ASSERT_TRUE(StartNoting(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(RunFromMenu());
    ASSERT_TRUE(RootView().QueryResultMode);
    EXPECT_EQ(ListRows(w.MReportList).size(), 3) << Shown(ListRows(w.MReportList));
    EXPECT_TRUE(Toolbars()[2].Shown);
    EXPECT_EQ(Toolbars()[2].Buttons[0].Caption, QStringLiteral("Query"));
    ASSERT_TRUE(w.ubPic(2).Visible());
    EXPECT_FALSE(w.ubPic(1).Visible()) << "the folder's bar gives way to the query's";
    EXPECT_EQ(UserButtonBars().ButtonLayout[2].LaidOut, 1);
    const QRect head = OnWindow(w.MReportPic);
    const QRect bar = OnWindow(w.ubPic(2));
    EXPECT_TRUE(head.intersects(bar)) << "the bar is in the head of the results";
    EXPECT_GE(bar.top(), head.top());
    EXPECT_LE(bar.bottom(), OnWindow(w.MReportList).top() + 1) << "above the list";
    EXPECT_GT(bar.left(), head.left());
    // The head still shows the query's name above the bar: it got a frame, not a new face.
    const QImage face = w.MReportPic.Image();
    int dark = 0;
    for (int y = 1; y < std::min(18, face.height()); ++y)
        for (int x = 1; x < std::min(200, face.width()); ++x)
            dark += qGray(face.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the head lost the query's name";
    Look(QStringLiteral("session_query_bar"));

    ClickQueryButton();
    EXPECT_EQ(shown, QStringList{"Query"});
    shown.clear();
    // Hot keys reach every bar in use: the database's, the folder's, the query's.
    PressHotKey('Q');
    PressHotKey('F');
    EXPECT_EQ(shown, (QStringList{"Query", "Folder"}));
    shown.clear();

    // Back in the folder the query's bar is gone, and so is its hot key.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_FALSE(RootView().QueryResultMode);
    EXPECT_FALSE(Toolbars()[2].Shown);
    EXPECT_FALSE(w.ubPic(2).Visible());
    EXPECT_TRUE(w.ubPic(1).Visible());
    PressHotKey('Q');
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(',')).toStdString();
    ExpectQuietSession();
}

// The hot keys are looked for bar by bar, and the search ends before the folder's bar when
// the folder has none: then the query's bar is not reached either, though it shows and its
// button runs on a click.
TEST_F(QueryResultsSession, WithoutAFolderBarTheQuerysHotKeyIsNotReached)
{
    const QString path = MakeClubWithQuery(
        {{"wndtype", "1"}, {"rep_toolbar_show", "1"}, {"rep_toolbar", ToolbarToText(Bar("Query", 'Q'))}},
        false);
    ASSERT_TRUE(StartNoting(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(RunFromMenu());
    ASSERT_TRUE(MainWindow().ubPic(2).Visible());
    PressHotKey('Q');
    EXPECT_TRUE(shown.isEmpty());
    ClickQueryButton();
    EXPECT_EQ(shown, QStringList{"Query"});
    ExpectQuietSession();
}

// A query's bar that takes Ctrl+F has it only while its hot key is reached: without a folder
// bar, and back in the folder, Ctrl+F opens the find dialog as it does elsewhere.
TEST_F(QueryResultsSession, CtrlFFindsWhereTheQuerysHotKeyIsNotReached)
{
    const QString path = MakeClubWithQuery(
        {{"wndtype", "1"}, {"rep_toolbar_show", "1"}, {"rep_toolbar", ToolbarToText(Bar("Query", 'F'))}},
        false);
    ASSERT_TRUE(StartNoting(path));
    MainForm& w = MainWindow();
    // The tick after the folder or the query was shown, then the keys and the next tick.
    const auto findDialogOnCtrlF = [&] {
        ksTimer_Timer();
        const QStringList windows =
            WindowsShownWhile([&] { uitest::PressKeys(w, QKeySequence(QKeySequence::Find)); });
        ksTimer_Timer();
        return windows.contains(QLatin1String("FindForm"));
    };
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(RunFromMenu());
    ASSERT_TRUE(w.ubPic(2).Visible());
    EXPECT_TRUE(findDialogOnCtrlF());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_TRUE(findDialogOnCtrlF());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(',')).toStdString();
    ExpectQuietSession();
}

// A query that asks for no bar shows none, and a query shown in the report list beside the
// tree shows its bar nowhere: the bar's place is the head of the results in the folder view.
TEST_F(QueryResultsSession, TheQueryBarShowsOnlyWithResultsInTheFolderView)
{
    struct Case {
        const char* name;
        const char* windowType;
        const char* barShown;
        bool marked;  // the bar belongs to the results shown
    };
    const Case cases[] = {{"no bar asked", "1", "0", false}, {"the report list", "0", "1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeClubWithQuery({{"wndtype", QString::fromLatin1(c.windowType)},
                                                {"rep_toolbar_show", QString::fromLatin1(c.barShown)},
                                                {"rep_toolbar", ToolbarToText(Bar("Query", 'Q'))}},
                                               true);
        ASSERT_TRUE(StartNoting(path));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(RunFromMenu());
        EXPECT_EQ(Toolbars()[2].Shown, c.marked);
        EXPECT_FALSE(MainWindow().ubPic(2).Visible());
        ExpectQuietSession();
        ResetAll();
        Hooks();
        shown.clear();
    }
}

// The record commands act on the selection of the list that last had the focus: the report
// list's once the user went there, the folder's list again once the user came back.
TEST_F(QueryResultsSession, ARecordCommandActsOnTheListFocusedLast)
{
    // The form's user operation "Note" shows a text for each record it runs on.
    const QString path = MakeClubWithQuery({{"wndtype", "0"}}, false, [] {
        FormDef& form = Model().Forms[0];
        SetPar(form.Params, QStringLiteral("pmenu_n"), QStringLiteral("1"));
        SetPar(form.Params, QStringLiteral("pmenu_0_name"), QStringLiteral("Note"));
        SetPar(form.Params, QStringLiteral("pmenu_0_script"), Act("show", {"noted"}));
    });
    ASSERT_TRUE(StartNoting(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Ann")));
    ASSERT_TRUE(RunFromMenu());
    ASSERT_TRUE(w.ReportList.Visible());
    const auto runNote = [&] {
        shownFor.clear();
        PopUpRecordMenuNow(w, false, true);
        uitest::Click(w.mnuRecUserOp(0));
        ksTimer_Timer();
        return shownFor;
    };

    uitest::Focus(w.ReportList);
    ASSERT_TRUE(ClickRowWith(w.ReportList, QStringLiteral("Cy")));
    EXPECT_EQ(runNote(), std::vector<int32_t>{ids[2]});

    uitest::Focus(w.MainGrid);
    ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Bob")));
    EXPECT_EQ(runNote(), std::vector<int32_t>{ids[1]});
    ExpectQuietSession();
}

}  // namespace

namespace {

// Buttons of the database's bar that open the program's editors: the text-output editor comes
// up as from the Design menu (on a database without templates it first offers to make one),
// and the button-bar editor says that it is not there yet; neither press passes without a trace.
TEST_F(MainWindowSession, BarButtonsThatOpenEditorsOpenThemOrSaySo)
{
    ASSERT_TRUE(Start(MakeClub()));
    const auto asked = [this](const std::function<void()>& press) {
        messages.clear();
        answers = {kMsgNo};
        const QStringList windows = WindowsShownWhile(press);
        QStringList said;
        for (const ShownMessage& m : messages)
            said << m.Text;
        return windows + said;
    };
    const QStringList fromMenu = asked([] { uitest::Click(MainWindow().mnuDesigner2(0)); });
    ASSERT_FALSE(fromMenu.isEmpty());
    EXPECT_EQ(asked([] { ClickOwnButton(QStringLiteral("Outputs"), Act(QStringLiteral("editto"))); }),
              fromMenu);
    events.clear();
    EXPECT_TRUE(
        asked([] { ClickOwnButton(QStringLiteral("Bar"), Act(QStringLiteral("editbar"))); }).isEmpty());
    EXPECT_TRUE(Troubles().contains(QStringLiteral("button-bar editor is not available yet")))
        << Troubles().toStdString();
}

}  // namespace
