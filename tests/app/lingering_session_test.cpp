// What must not stay on the main window: after File > Close nothing of the closed database
// is left on it, and without a database it shows only its menu bar over the workspace; from
// start to start the window stays where it was left.
#include "user_session.h"

#include "app/control_channel.h"
#include "common/param_string.h"
#include "data/system_values.h"
#include "engine/model/head_element.h"
#include "startup/command_line.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include "startup/globals.h"
#include "startup/options_file.h"

#include <QWidget>

namespace {

class LingeringSession : public UserSession {
protected:
    QString Example()
    {
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The controls standing on the main window's client area, by name.
    static QStringList ShownControls()
    {
        QStringList names;
        MainForm& w = MainWindow();
        for (const ui::Control* c : w.Controls()) {
            const QWidget* widget = c->Widget();
            if (!widget || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
                continue;
            if (!widget->rect()
                     .translated(widget->mapTo(w.Widget(), QPoint(0, 0)))
                     .intersects(w.Widget()->rect()))
                continue;
            names << c->Name();
        }
        return names;
    }
};

TEST_F(LingeringSession, AfterFileCloseNothingOfTheClosedDatabaseStaysOnTheWindow)
{
    ASSERT_TRUE(Start(Example()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(w.ubPic(0).Visible()) << "the database's button bar shows while it is open";
    ASSERT_TRUE(w.mnuMod.Visible()) << "the Editor menu shows while a database is open";
    uitest::Click(w.mnuQuit(1));
    uitest::Pump();
    ASSERT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(w.mnuMod.Visible()) << "with no database there is nothing to edit";
    Look(QStringLiteral("closed_database"));
    EXPECT_EQ(ShownControls(), QStringList()) << ShownControls().join(' ').toStdString();
}

TEST_F(LingeringSession, AStartWithoutADatabaseShowsNoBlankBoxUnderTheMenu)
{
    WhenShown(QStringLiteral("WizardForm"), [](ui::Window& w) {
        auto* cancel = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("CancelButt")));
        ASSERT_TRUE(cancel);
        uitest::Click(*cancel);
    });
    Start(QString());
    ASSERT_TRUE(Globals().NoDatabase);
    uitest::Pump();
    Look(QStringLiteral("no_database"));
    EXPECT_EQ(ShownControls(), QStringList()) << ShownControls().join(' ').toStdString();
}

// The window keeps its place from start to start: the place saved is its frame's, and the
// next start puts the frame there again, not the inside (which crept down by the frame's
// title bar each time).
TEST_F(LingeringSession, TheWindowStandsWhereItWasLeftStartAfterStart)
{
    const QString path = Example();
    ASSERT_TRUE(Start(path));
    QWidget* window = MainWindow().Widget();
    window->move(140, 90);
    uitest::Pump();
    const QPoint left = window->frameGeometry().topLeft();
    const QSize inside = window->size();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(QuitAndStartAgain(path));
        window = MainWindow().Widget();
        uitest::Pump();
        EXPECT_EQ(window->frameGeometry().topLeft(), left);
        EXPECT_EQ(window->size(), inside);
        // What the program keeps for the next start is where the frame stands.
        EXPECT_EQ(QPoint(Options().Left / Globals().TwipsX, Options().Top / Globals().TwipsY), left);
    }
}

// The notification panel, up in the window's lower right corner, leaves the record pane's
// scroll bar free to use, however the window is sized and the pane arranged again.
TEST_F(LingeringSession, TheNotificationPanelLeavesTheRecordPanesScrollBarFree)
{
    ASSERT_TRUE(Start(Example()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(ClickRowWith(w.MainGrid, ListRows().value(0).section(QLatin1Char('|'), 1, 1)));
    // Something to notice: the panel comes up.
    ReportEvent(QStringLiteral("Something to notice"), QStringLiteral("warning"));
    uitest::Pump();
    ASSERT_TRUE(w.NotifyPic.Visible());
    const auto inWindow = [&](const ui::Control& c) {
        const QWidget* widget = c.Widget();
        return QRect(widget->mapTo(w.Widget(), QPoint(0, 0)), widget->size());
    };
    for (const QSize size : {QSize(760, 420), QSize(900, 560), QSize(700, 380)}) {
        SCOPED_TRACE(size.width());
        w.Widget()->resize(size);
        uitest::Pump();
        // The record shown again arranges the pane anew.
        ASSERT_TRUE(ClickRowWith(w.MainGrid, ListRows().value(1).section(QLatin1Char('|'), 1, 1)));
        ASSERT_TRUE(w.Pane.VScroll1.Visible()) << "the form is taller than the pane";
        const QRect panel = inWindow(w.NotifyPic);
        const QRect bar = inWindow(w.Pane.VScroll1);
        EXPECT_FALSE(panel.intersects(bar))
            << "panel " << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height()
            << ", bar " << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height();
        EXPECT_LE(panel.right(), w.Widget()->width()) << "the panel stays whole on the window";
    }
    Look(QStringLiteral("notify_panel_beside_scroll_bar"));
}

// The tree's width grip stays at the tree's lower right corner whatever moves the tree: a
// drag of the splitter beside it, the folders hidden and shown again. Left behind, it stood
// over the record list.
TEST_F(LingeringSession, TheTreesGripGoesWithTheTreeAndNeverStandsOverTheList)
{
    ASSERT_TRUE(Start(Example()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const auto inWindow = [&](const ui::Control& c) {
        const QWidget* widget = c.Widget();
        return QRect(widget->mapTo(w.Widget(), QPoint(0, 0)), widget->size());
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const bool shown = w.FormTreePic.Widget()->isVisible();
        EXPECT_EQ(shown, w.MainList.Visible());
        if (!shown)
            return;
        const QRect grip = inWindow(w.FormTreePic);
        const QRect tree = inWindow(w.MainList);
        EXPECT_TRUE(tree.contains(grip)) << "in the tree's corner";
        EXPECT_EQ(grip.bottomRight(), tree.bottomRight());
        EXPECT_FALSE(grip.intersects(inWindow(w.MainGrid)));
    };
    check("at the start");
    // The splitter between the tree and the list, dragged 60 pixels to the left.
    ui::PictureBox& splitter = w.DragPic(1);
    uitest::MouseDown(splitter, ui::vbLeftButton, 0, 30, 30);
    uitest::MouseMove(splitter, ui::vbLeftButton, 0, 30 - 60 * 15, 30);
    uitest::MouseUp(splitter, ui::vbLeftButton, 0, 30 - 60 * 15, 30);
    uitest::Pump();
    check("after the splitter's drag");
    uitest::Click(w.mnuView2(0));
    uitest::Pump();
    ASSERT_FALSE(w.MainList.Visible()) << "View > Folders hides the tree";
    check("the folders hidden");
    Look(QStringLiteral("tree_grip_folders_hidden"));
    uitest::Click(w.mnuView2(0));
    uitest::Pump();
    check("the folders shown again");
}

// After File > Close, what names the open database names none: a script's "_database path"
// and the control channel's state, which gave the closed file as the open one.
TEST_F(LingeringSession, AfterFileCloseNothingGivesTheClosedFileAsTheOpenDatabase)
{
    const QString path = Example();
    ASSERT_TRUE(Start(path));
    const struct {
        const char* what;
        std::function<QString()> read;
    } cases[] = {
        {"the system value",
         [] {
             QString value = QStringLiteral("<none>");
             SystemValue(QStringLiteral("_database path"), false, false, value);
             return value;
         }},
        {"the control channel's state",
         [] { return AnswerControlCommand(QStringLiteral("state")).section(QLatin1Char('\t'), 1, 1); }},
    };
    for (const auto& c : cases)
        ASSERT_EQ(c.read(), path) << c.what << " while the database is open";
    uitest::Click(MainWindow().mnuQuit(1));
    uitest::Pump();
    ASSERT_TRUE(Globals().NoDatabase);
    for (const auto& c : cases)
        EXPECT_EQ(c.read(), QString()) << c.what;
}

// A test run on a database that the start refuses to open writes no database path into its
// result: the refused file was never the open database.
TEST_F(LingeringSession, ATestRunOnARefusedDatabaseNamesNoDatabaseInItsResult)
{
    // An update file, which opens only as the source of an update.
    const QString update = CreateDatabase(QStringLiteral("update.zym"));
    SetPar(Model().DatabaseNow.Params, QStringLiteral("update_is"), QStringLiteral("1"));
    ASSERT_TRUE(SaveHeadEl(Model().DatabaseNow));
    CloseMadeDatabase();
    QFile::remove(TestResultFilePath());
    // Nothing is open: the welcome page comes first, and the user closes it.
    CloseWelcomeWhenShown();
    Start(update + QStringLiteral(" -test "));
    EXPECT_TRUE(welcomeShown);
    ASSERT_TRUE(Globals().NoDatabase);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const ShownMessage& m) {
        return m.Text == GetText(2857, 0);
    })) << "the refusal says why";
    EXPECT_TRUE(Globals().ProgramEnded) << "the test run ends the program";
    QFile result(TestResultFilePath());
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(result.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[3], QStringLiteral("TEST RESULT"));
}

}  // namespace
