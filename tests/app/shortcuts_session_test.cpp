// The desktop's standard keys in the main window: Ctrl+O, Ctrl+N, Ctrl+F, F1 and Ctrl+P open
// what their menu entries open, the menus show them, and a button of the database that takes
// one of them as its hot key keeps it. In the report-style designer the same keys do what the
// designer gives them, and none of them reaches the main window.
#include "user_session.h"

#include "engine/report_model/report_model.h"
#include "startup/help.h"
#include "windows/reports/area_form.h"

#include <QAction>
#include <QMenu>

namespace {

class ShortcutsSession : public UserSession {
protected:
    // The club with a list report style for its form.
    QString MakeFixture()
    {
        QString element;
        const QString path = CreateDatabase(QStringLiteral("keys.zym"));
        nameField = Model().Forms[0].Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), Model().Forms[0].ID,
                   {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
        ResetReportTables();
        CreateRS(Model().Forms[0].ID, QStringLiteral("List"));
        CloseMadeDatabase();
        return path;
    }

    bool StartOn(const QString& path)
    {
        if (!Start(path) || !ClickFolder(QStringLiteral("Members")))
            return false;
        OpenUrlCall() = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        return true;
    }

    // What the keys pressed in the window brought up: windows by name, "file dialog",
    // "browser".
    QStringList Press(ui::Window& window, const QKeySequence& keys)
    {
        const size_t urls = opened.size();
        uitest::FileDialogAnswers files;
        QStringList seen = WindowsShownWhile([&] { uitest::PressKeys(window, keys); });
        if (!files.Asked().empty())
            seen << QStringLiteral("file dialog");
        if (opened.size() > urls)
            seen << QStringLiteral("browser");
        return seen;
    }

    int32_t nameField = 0;
    QStringList opened;
};

TEST_F(ShortcutsSession, TheStandardKeysOpenTheWindowsOfTheirEntriesAndTheMenusShowThem)
{
    ASSERT_TRUE(StartOn(MakeFixture()));
    MainForm& w = MainWindow();
    const struct Case {
        QKeySequence::StandardKey key;
        ui::Menu* entry;
        const char* opens;
    } cases[] = {
        {QKeySequence::Open, &w.mnuFile2(1), "file dialog"},
        {QKeySequence::New, &w.mnuFile2(0), "file dialog"},
        {QKeySequence::Find, &w.mnuFind, "FindForm"},
        {QKeySequence::HelpContents, &w.mnuHelp2(0), "browser"},
        {QKeySequence::Print, &w.mnuPrint, "PrinterForm"},
    };
    for (const Case& c : cases) {
        const QKeySequence keys(c.key);
        SCOPED_TRACE(keys.toString().toStdString());
        EXPECT_EQ(c.entry->Action()->shortcut(), keys);
        EXPECT_EQ(c.entry->Action()->shortcutContext(), Qt::WindowShortcut);
        const QStringList seen = Press(w, keys);
        EXPECT_TRUE(seen.contains(QLatin1String(c.opens))) << seen.join(QLatin1Char(',')).toStdString();
        EXPECT_FALSE(Globals().NoDatabase);
    }
    EXPECT_EQ(w.mnuQuit(3).Action()->shortcut(), QKeySequence(QKeySequence::Quit));
    // The File menu as the user reads it, the keys beside the entries.
    w.mnuFile.Trigger();
    QMenu* file = w.mnuFile.SubMenu();
    file->popup(w.Widget()->mapToGlobal(QPoint(20, 20)));
    uitest::Pump();
    uitest::CaptureTo(file, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/shortcuts_file_menu.png"));
    file->hide();
}

TEST_F(ShortcutsSession, AButtonOfTheDatabaseThatTakesAStandardKeyKeepsIt)
{
    ASSERT_TRUE(StartOn(MakeFixture()));
    MainForm& w = MainWindow();
    // The database's own button with Ctrl+F as its hot key.
    ToolbarDef bar;
    bar.Buttons[0].ItemKind = kBarButton;
    bar.Buttons[0].Caption = QStringLiteral("Find it");
    bar.Buttons[0].HotKey = static_cast<int16_t>('F' + 0x800);
    bar.ButtonCount = 1;
    bar.Shown = true;
    Toolbars()[0] = bar;
    DrawUserButtonBar(0);
    EXPECT_TRUE(w.mnuFind.Action()->shortcut().isEmpty());
    EXPECT_EQ(w.mnuFile2(1).Action()->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_FALSE(Press(w, QKeySequence(QKeySequence::Find)).contains(QLatin1String("FindForm")));
}

TEST_F(ShortcutsSession, TheReportStyleDesignerKeepsItsOwnKeys)
{
    ASSERT_TRUE(StartOn(MakeFixture()));
    MainForm& w = MainWindow();
    bool shown = false;
    std::map<QString, QStringList> seen;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& designer) {
        shown = true;
        for (const char* keys : {"Ctrl+O", "Ctrl+N", "Ctrl+F", "F1", "Ctrl+P"}) {
            const int32_t styles = ReportTables().StyleCount;
            seen[QLatin1String(keys)] = Press(designer, QKeySequence(QLatin1String(keys)));
            if (ReportTables().StyleCount > styles)
                seen[QLatin1String(keys)] << QStringLiteral("new style");
            events.clear();
        }
        static_cast<AreaForm&>(designer).Hide();
    });
    uitest::Click(w.mnuDesigner(4));
    ASSERT_TRUE(shown);
    // Its Tools > Options, the wizard of a new style (closed here by its close box), the
    // style's properties; Find and Help are none of its keys.
    const auto shows = [&](const char* keys) { return seen[QLatin1String(keys)].join(QLatin1Char(',')); };
    EXPECT_FALSE(shows("Ctrl+O").isEmpty());
    EXPECT_TRUE(seen["Ctrl+N"].contains(QLatin1String("WizardForm"))) << shows("Ctrl+N").toStdString();
    EXPECT_FALSE(seen["Ctrl+N"].contains(QLatin1String("new style"))) << shows("Ctrl+N").toStdString();
    EXPECT_FALSE(shows("Ctrl+P").isEmpty());
    for (const char* keys : {"Ctrl+O", "Ctrl+N", "Ctrl+F", "F1", "Ctrl+P"}) {
        SCOPED_TRACE(keys);
        for (const char* mainWindows : {"file dialog", "FindForm", "browser", "PrinterForm"})
            EXPECT_FALSE(seen[QLatin1String(keys)].contains(QLatin1String(mainWindows)))
                << shows(keys).toStdString();
    }
    EXPECT_FALSE(Globals().NoDatabase);
}

}  // namespace
