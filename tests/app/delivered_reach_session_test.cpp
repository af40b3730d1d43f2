// What a newcomer can try in the example and the demo, reached through the main window's
// menus: the top folder named after the database, a saved query in the Reports menu, the
// print dialog and the report-style designer on the delivered list and card styles, a
// table style that groups and one that colours, a folder's button whose script adds a
// record, the chart folder drawn and the calendar folder saying that its view is not there
// yet; and on a fresh home the example opened with one click from the welcome page and a
// folder of it printed to PDF through a delivered style.
#include "print_session.h"

#include "windows/scripts/timer_form.h"

#include "startup/program_folders.h"
#include "windows/startup/file_dialogs.h"
#include "windows/dialogs/wizard/welcome_page.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/mainwin/notifications.h"
#include "windows/mainwin/root_chart.h"
#include "windows/mainwin/user_button_bars.h"
#include "windows/render/root_paint.h"
#include "windows/reports/area_form.h"
#include "windows/reports/report_form.h"

#include <QImage>

namespace {

class DeliveredReach : public PrintSession {
protected:
    // A copy of the engine folder's database, as the first start puts one into the per-user
    // data folder.
    QString Copy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static QStringList ComboItems(const ui::ComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.ListCount(); ++i)
            items << combo.List(i);
        return items;
    }

    // The visible entry of Folder > Record list whose caption ends with the style's name.
    static ui::Menu* TableStyleEntry(const QString& name)
    {
        MainForm& w = MainWindow();
        for (int i : w.mnuLV_TS.Indexes())
            if (w.mnuLV_TS(i).Caption().endsWith(name))
                return &w.mnuLV_TS(i);
        return nullptr;
    }

    // The grid's group rows: the positions whose row is no record.
    static int GroupRows(const ui::Grid& grid)
    {
        int n = 0;
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p)
            n += grid.RowAt(p).kind != ui::sgRecordRow;
        return n;
    }

    // The back colour of the cell of the shown record row whose cell shows the text; -1 none.
    static int64_t BackOfCellWith(const ui::Grid& grid, const QString& text)
    {
        const auto [position, column] = CellWith(grid, text);
        if (position < 0)
            return -1;
        const ui::GridCellLook* look = grid.CellLook(grid.RowAt(position).storeRow, column - 1);
        return look ? int64_t(look->BackColor) : -1;
    }
};

TEST_F(DeliveredReach, EachDeliveredDatabaseReachesEveryCapabilityThroughTheMenus)
{
    const struct Case {
        const char* file;
        const char* top;
        const char* folder;  // a folder of contacts or tasks
        const char* form;
        const char* query;
        int queryRows;
        const char* coloured;  // a record whose name cell the folder's style colours
        draw::ColorRef back;
        const char* groupingStyle;  // chosen in Folder > Record list; empty: the folder groups
        const char* button;
        bool chartAndCalendar;
    } cases[] = {
        {"example.zym", "Example", "Friends", "Contact", "Friends", 5, "Ann Baker", draw::RGB(215, 240, 215),
         "Contacts by friendship", "New friend", false},
        {"demo.zym", "Demo", "Tasks", "Task", "Open tasks", 26, "Task 7", draw::RGB(225, 225, 225), "",
         "New task", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Start(Copy(QString::fromLatin1(c.file))));
        MainForm& w = MainWindow();
        const QString form = QString::fromLatin1(c.form);
        EXPECT_NE(FolderNode(QString::fromLatin1(c.top)), nullptr);
        EXPECT_EQ(FolderNode(GetText(12, 1)), nullptr) << "a folder keeps the default name";
        ASSERT_TRUE(ClickFolder(QString::fromLatin1(c.folder)));
        Look(QStringLiteral("reach_") + QString::fromLatin1(c.top));

        // The flag column shows a box, ticked for a set flag (the coloured record has it set).
        int flagColumn = 0;
        for (int col = 1; col <= w.MainGrid.ColumnCount(); ++col)
            if (w.MainGrid.Column(col).Caption == QLatin1String(*c.groupingStyle ? "Friend" : "Done"))
                flagColumn = col;
        ASSERT_GT(flagColumn, 0);
        EXPECT_EQ(w.MainGrid.Column(flagColumn).CellType, ui::sgCellCheckBox);
        // The folder's style colours a record (the last ones are in view after Ctrl+End) and
        // groups, here or in another style.
        uitest::Focus(w.MainGrid);
        uitest::PressKey(w.MainGrid, kKeyEnd, kCtrl);
        uitest::Pump();
        EXPECT_EQ(BackOfCellWith(w.MainGrid, QString::fromLatin1(c.coloured)), int64_t(c.back));
        const int colouredRow = RowWith(w.MainGrid, QString::fromLatin1(c.coloured));
        ASSERT_GE(colouredRow, 0);
        EXPECT_EQ(uitest::CellText(w.MainGrid, colouredRow, flagColumn), QStringLiteral("1"));
        if (*c.groupingStyle) {
            EXPECT_EQ(GroupRows(w.MainGrid), 0);
            ui::Menu* entry = TableStyleEntry(QString::fromLatin1(c.groupingStyle));
            ASSERT_NE(entry, nullptr);
            uitest::Click(*entry);
            uitest::Pump();
        }
        EXPECT_GE(GroupRows(w.MainGrid), 2) << Shown(ListRows());
        Look(QStringLiteral("reach_") + QString::fromLatin1(c.top) + QStringLiteral("_grouped"));

        // File > Print... offers the form's list and card styles.
        QStringList styles;
        WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
            auto& d = static_cast<PrinterForm&>(window);
            styles = ComboItems(d.TmpCombo);
            EXPECT_TRUE(d.PdfButt.Enabled());
            uitest::Capture(d, QStringLiteral("reach_print_") + QString::fromLatin1(c.top));
            uitest::Click(d.CancelButt);
        });
        uitest::Click(w.mnuPrint);
        EXPECT_TRUE(styles.contains(form + QStringLiteral(" list")))
            << styles.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(styles.contains(form + QStringLiteral(" cards")))
            << styles.join(QLatin1Char('|')).toStdString();

        // Design > Report style editor opens on a delivered style of the form.
        QString opened;
        WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& window) {
            auto& f = static_cast<AreaForm&>(window);
            opened = f.RepNameText.Text();
            EXPECT_GT(f.CurArea.ElementCount, 0) << "the style's first area holds its elements";
            uitest::Capture(f, QStringLiteral("reach_style_designer_") + QString::fromLatin1(c.top));
            uitest::Click(f.mnuExit);
        });
        uitest::Click(w.mnuDesigner(4));
        EXPECT_TRUE(opened.startsWith(form)) << opened.toStdString();

        // The saved query stands in the Reports menu and lists its records.
        ui::Menu* query = QueryMenuItem(QString::fromLatin1(c.query));
        ASSERT_NE(query, nullptr);
        uitest::Click(*query);
        ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == c.queryRows; }))
            << w.ReportList.RowCount();

        // The folder's button runs its script: a new record, shown.
        ASSERT_TRUE(ClickFolder(QString::fromLatin1(c.folder)));
        ASSERT_EQ(ToolbarSlot(1).ButtonCount, 1);
        EXPECT_EQ(ToolbarSlot(1).Buttons[0].Caption, QString::fromLatin1(c.button));
        ClickUserButton(1, 0);
        uitest::Pump();
        EXPECT_EQ(FieldText(QStringLiteral("Name")), QString::fromLatin1(c.button));

        // The form has its output template; the database a timer, off until the user wants it.
        EXPECT_FALSE(Model().Forms[Model().FormIndexNow].Templates.empty());
        ASSERT_GE(Model().TimerCount, 1);
        EXPECT_FALSE(Model().Timers[0].Enabled);
        // Design > Database timers... lists the timer in the timers window.
        int listed = 0;
        WhenShown(QStringLiteral("TimerForm"), [&listed](ui::Window& window) {
            auto& timers = static_cast<TimerForm&>(window);
            listed = timers.tList.NodeCount();
            uitest::Click(timers.CancelButt);
        });
        uitest::Click(w.mnuDesigner(7));
        EXPECT_EQ(listed, Model().TimerCount);
        events.clear();

        if (c.chartAndCalendar) {
            ASSERT_TRUE(ClickFolder(QStringLiteral("Hours by month")));
            EXPECT_TRUE(w.RootChartPic.Visible());
            const QStringList texts = RootChartRecording().Texts();
            EXPECT_TRUE(texts.contains(QStringLiteral("Hours")))
                << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("Jan, 2024")))
                << texts.join(QLatin1Char('|')).toStdString();
            const QImage chart(uitest::Capture(w, QStringLiteral("reach_chart_folder")));
            EXPECT_FALSE(chart.isNull());

            events.clear();
            ASSERT_TRUE(ClickFolder(QStringLiteral("Due dates")));
            EXPECT_TRUE(w.xCal.Visible());
            EXPECT_EQ(w.xCal.EventCount(), 40) << "one event per task";
            EXPECT_TRUE(Troubles().isEmpty()) << Troubles().toStdString();
            Look(QStringLiteral("reach_calendar_folder"));
            events.clear();
        }
        EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
        ResetAll();
        Hooks();
        NoPrinters();
    }
}

// A fresh home: the first start copies the example into the per-user data folder, and the
// welcome page opens it with one click on its row. File > Print... then prints the folder
// of friends through the delivered list style into a PDF file that names every friend.
TEST_F(DeliveredReach, OnAFreshHomeTheExampleOpensWithOneClickAndPrintsAFolderToPdf)
{
    bool pageShown = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& window) {
        auto& w = static_cast<WizardForm&>(window);
        pageShown = true;
        uitest::Capture(w, QStringLiteral("reach_welcome_page"));
        int row = 0;
        for (int i = 1; i <= w.WelcomeFiles2.Count(); ++i)
            if (w.WelcomeFiles2.Item(i)->Text() == GetText(1941, 1))
                row = i;
        ASSERT_EQ(row, 2) << "the example stands first below the row for any file";
        EXPECT_EQ(w.WelcomeFiles2.Item(3)->Text(), GetText(1941, 2));
        uitest::ClickItem(w.WelcomeFiles2, row);
    });
    ASSERT_TRUE(Start(QString()));
    ASSERT_TRUE(pageShown);
    ASSERT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, ExampleDatabasePath());
    EXPECT_TRUE(ExampleDatabasePath().startsWith(GetUserDataFolder()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    Look(QStringLiteral("reach_example_opened"));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = dir.filePath(QStringLiteral("friends.pdf"));
    bool printed = false;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
        auto& d = static_cast<PrinterForm&>(window);
        // The records of the folder, through the list style.
        int folder = -1;
        for (int i = 0; i < d.WhereCombo.ListCount(); ++i)
            if (d.WhereCombo.ItemData(i) == 2)
                folder = i;
        ASSERT_GE(folder, 0);
        uitest::ChooseItem(d.WhereCombo, folder);
        const int list = ComboItems(d.TmpCombo).indexOf(QStringLiteral("Contact list"));
        ASSERT_GE(list, 0);
        uitest::ChooseItem(d.TmpCombo, list);
        uitest::Capture(d, QStringLiteral("reach_print_friends"));
        uitest::FileDialogAnswers save({pdf});
        uitest::Click(d.PdfButt);
        printed = true;
        uitest::Click(d.CancelButt);
    });
    uitest::Click(MainWindow().mnuPrint);
    ASSERT_TRUE(printed);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* name : {"Ann Baker", "Bob Carter", "Cleo Dunn", "Dan Evans", "Eva Frost"})
        EXPECT_TRUE(words.contains(QLatin1String(name))) << name << " in " << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("Finn Grant"))) << "a contact of another folder";
    PdfToPngs(pdf, QStringLiteral("reach_friends_pdf"));
    ExpectQuietSession();
}

// File > Open a database... starts in the per-user data folder, where the example and the
// demo are, until a database was opened: then in that database's folder, also after a new
// start.
TEST_F(DeliveredReach, TheOpenDialogStartsInTheDataFolderThenWhereTheLastDatabaseWasOpened)
{
    QDir().mkpath(dir.filePath(QStringLiteral("mine")));
    const QString mine = dir.filePath(QStringLiteral("mine/contacts.zym"));
    ASSERT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), mine));
    QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner);
    QStringList starts;
    const auto answer = [&](const QString& file) {
        FileDialogs().Open = [&starts, file](const QString&, const QString&, bool, const QString& start) {
            starts << start;
            return QStringList{file};
        };
    };
    WhenShown(QStringLiteral("WizardForm"),
              [](ui::Window& w) { uitest::Click(static_cast<WizardForm&>(w).CancelButt); });
    ASSERT_TRUE(Start(QString()));
    ASSERT_TRUE(Globals().NoDatabase);
    answer(mine);
    uitest::Click(MainWindow().mnuFile2(1));
    ASSERT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, mine);
    answer(ExampleDatabasePath());
    uitest::Click(MainWindow().mnuFile2(1));
    EXPECT_EQ(Model().DatabaseNow.FilePath, ExampleDatabasePath());
    // File > Quit, and a new start of the program on the welcome page, cancelled.
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    ResetAll();
    answer(mine);
    WhenShown(QStringLiteral("WizardForm"),
              [](ui::Window& w) { uitest::Click(static_cast<WizardForm&>(w).CancelButt); });
    ASSERT_TRUE(Start(QString()));
    uitest::Click(MainWindow().mnuFile2(1));
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[0], GetUserDataFolder());
    EXPECT_EQ(starts[1], dir.filePath(QStringLiteral("mine")) + QLatin1Char('/'));
    EXPECT_EQ(starts[2], GetUserDataFolder()) << "the example was opened last";
    ResetFileDialogs();
}

TEST_F(DeliveredReach, OnTheExampleANewQueryIsMadeThroughTheWizardAndRunsFromTheReportsMenu)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    const int16_t queries = Model().DatabaseNow.QueryCount;
    bool editorSeen = false, wizardSeen = false;
    // The user looks until the editor is there; a step failed in it closes it.
    LookFor<ReportForm> look([&](ReportForm& shown) {
        ReportForm* editor = &shown;
        editorSeen = true;
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& w = static_cast<WizardForm&>(shown);
            wizardSeen = true;
            ASSERT_TRUE(w.QueryFrame.Visible());
            const int contact = static_cast<int>(ComboItems(w.qCombo0).indexOf(QStringLiteral("Contact")));
            ASSERT_GE(contact, 0);
            uitest::ChooseItem(w.qCombo0, contact);
            uitest::Focus(w.qText0);
            uitest::PressKey(w.qText0, 'A', kCtrl);
            uitest::Type(w.qText0, QStringLiteral("Every contact"));
            uitest::ChooseItem(w.qCombo1, 0);
            uitest::Click(w.FinButt);
        });
        uitest::Click(editor->qButt0);
        uitest::Pump();
        uitest::Click(editor->CancelButt);
    });
    uitest::Click(MainWindow().mnuRepM(4));
    ASSERT_TRUE(editorSeen && wizardSeen);
    ASSERT_EQ(Model().DatabaseNow.QueryCount, queries + 1);

    MainForm& w = MainWindow();
    ui::Menu* entry = nullptr;
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Caption() == QLatin1String("Every contact") && w.mnuRep2(i).Visible())
            entry = &w.mnuRep2(i);
    ASSERT_TRUE(entry) << "the new query is in the Reports menu";
    uitest::Click(*entry);
    ASSERT_TRUE(WaitFor([&] { return w.MReportList.Visible() && w.MReportList.RowCount() > 0; }));
    EXPECT_FALSE(ListRows(w.MReportList).filter(QStringLiteral("Ann Baker")).isEmpty())
        << Shown(ListRows(w.MReportList));
    Look(QStringLiteral("reach_new_query_results"));

    ASSERT_TRUE(QuitAndStartAgain(path));
    bool kept = false;
    for (int i = 0; i < Model().DatabaseNow.QueryCount; ++i) {
        const QueryDef& q = Model().DatabaseNow.Queries[size_t(i)];
        if (q.Name == QLatin1String("Every contact"))
            kept = GetPar(q.Params, QStringLiteral("wndtype")) == QLatin1String("1");
    }
    EXPECT_TRUE(kept) << "the query is in the file with its way of showing results";
}

// What the user did in one database stays there: after sorts and a column filter in the demo,
// the example opened again lists in every folder what it listed when it was opened first.
TEST_F(DeliveredReach, AnotherDatabaseOpenedInBetweenChangesNothingTheExampleLists)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    // The tree's keys first: clicking a folder may add or drop nodes.
    const auto folderKeys = [] {
        std::vector<QString> keys;
        for (ui::TreeNode* n : MainWindow().MainList.Nodes())
            keys.push_back(n->Key());
        return keys;
    };
    const auto listed = [&] {
        std::map<QString, QStringList> rows;
        for (const QString& key : folderKeys()) {
            ui::TreeNode* n = MainWindow().MainList.Node(key);
            if (!n)
                continue;
            uitest::ClickNode(MainWindow().MainList, key);
            uitest::Pump();
            rows[n->Text()] = ListRows();
        }
        return rows;
    };
    ASSERT_TRUE(Start(example));
    const std::map<QString, QStringList> first = listed();
    ASSERT_GT(first.size(), 2u);

    {
        uitest::FileDialogAnswers files({demo});
        uitest::Click(MainWindow().mnuFile2(1));
    }
    ASSERT_EQ(Model().DatabaseNow.FilePath, demo);
    int filtered = 0;
    for (const QString& key : folderKeys()) {
        if (!MainWindow().MainList.Node(key))
            continue;
        uitest::ClickNode(MainWindow().MainList, key);
        uitest::Pump();
        ui::Grid& grid = MainWindow().MainGrid;
        if (grid.PositionCount() <= grid.HeaderRows() + 1)
            continue;
        int column = 0;
        for (int c = 1; c <= grid.ColumnCount() && !column; ++c)
            if (!grid.Column(c).Hidden && grid.ColumnWidth(c) > 0 && grid.Column(c).Key.toInt() > 0)
                column = c;
        if (!column)
            continue;
        {
            uitest::PopupAnswers choose({{QStringLiteral("mnuCombo"), 5}});
            uitest::ClickColumnHeader(grid, column);
            uitest::Pump();
        }
        // Filtered on the first record's value: the demo's folders share numbers with the
        // example's.
        uitest::ClickCell(grid, grid.HeaderRows(), column);
        uitest::Pump();
        WhenShown(QStringLiteral("WizardForm"),
                  [](ui::Window& w) { uitest::Click(static_cast<WizardForm&>(w).FinButt); });
        uitest::PopupAnswers choose({{QStringLiteral("mnuCombo"), 7}});
        uitest::ClickColumnHeader(grid, column);
        uitest::Pump();
        ++filtered;
    }
    EXPECT_GT(filtered, 0);

    {
        uitest::FileDialogAnswers files({example});
        uitest::Click(MainWindow().mnuFile2(1));
    }
    ASSERT_EQ(Model().DatabaseNow.FilePath, example);
    const std::map<QString, QStringList> again = listed();
    ASSERT_EQ(again.size(), first.size());
    for (const auto& [folder, rows] : first) {
        ASSERT_TRUE(again.count(folder)) << folder.toStdString();
        EXPECT_EQ(again.at(folder), rows) << folder.toStdString() << "\n"
                                          << Shown(again.at(folder)) << "\n--- first:\n"
                                          << Shown(rows);
    }
    ExpectQuietSession();
}

}  // namespace
