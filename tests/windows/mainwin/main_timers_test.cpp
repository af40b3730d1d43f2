// The main window's timers on a fake clock: the scheduled backup with its copy checked, the
// watch over files edited outside, hot keys, and the requests the command timer carries out.
#include "main_window_fixture.h"

#include "session/database_session.h"
#include "windows/dialogs/options/options_form.h"
#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "engine/records/opened_files.h"
#include "engine/records/stored_files.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/notifications.h"
#include "windows/render/grid_edit_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QDateTime kMarch5(QDate(2014, 3, 5), QTime(9, 7, 30));

TEST(ScheduledBackupPlan, DueTimeFolderAndName)
{
    struct Case {
        const char* what;
        QString params;  // besides rbackup_time 60
        QDateTime now;
        bool due;
        QString target;
    };
    const QString own = QStringLiteral("/data/my2014-03-05_09-07.db.ext");
    const auto last = [](const QDateTime& t) {
        QString p;
        SetPar(p, QStringLiteral("rbackup_last"), BackupTimeText(t));
        return p;
    };
    const Case cases[] = {
        {"never backed up: due at once", QString(), kMarch5, true, own},
        {"half the time passed", last(kMarch5.addSecs(-30 * 60)), kMarch5, false, QString()},
        {"the time passed", last(kMarch5.addSecs(-60 * 60)), kMarch5, true, own},
        {"calendar minutes: 59 boundaries are not 60", last(QDateTime(QDate(2014, 3, 5), QTime(8, 8, 59))),
         QDateTime(QDate(2014, 3, 5), QTime(9, 7, 0)), false, QString()},
        {"a date that cannot be read counts as never", QStringLiteral("\a\arbackup_last\agarbage\a"), kMarch5,
         true, own},
    };
    for (const Case& c : cases) {
        QString params = c.params;
        SetPar(params, QStringLiteral("rbackup_time"), QStringLiteral("60"));
        const BackupPlan plan = PlanScheduledBackup(params, QStringLiteral("/data/my.db.ext"), c.now);
        EXPECT_EQ(plan.Due, c.due) << c.what;
        EXPECT_EQ(plan.Target, c.target) << c.what;
    }
}

TEST(ScheduledBackupPlan, AChosenFolderWithoutItsSeparatorStillGetsOne)
{
    for (const QString& folder : {QStringLiteral("/backups"), QStringLiteral("/backups/")}) {
        QString params;
        SetPar(params, QStringLiteral("rbackup_time"), QStringLiteral("60"));
        SetPar(params, QStringLiteral("rbackup_folder_use"), QStringLiteral("1"));
        SetPar(params, QStringLiteral("rbackup_folder"), folder);
        EXPECT_EQ(PlanScheduledBackup(params, QStringLiteral("/data/my.db.ext"), kMarch5).Target,
                  QStringLiteral("/backups/my2014-03-05_09-07.db.ext"));
    }
}

TEST(HotKeys, ModifiersAddTheirValues)
{
    EXPECT_EQ(HotKeyCode(65, false, false), 65);
    EXPECT_EQ(HotKeyCode(65, true, false), 65 + 256);
    EXPECT_EQ(HotKeyCode(65, true, true), 65 + 2304);
}

class MainTimersTest : public MainWindowTest {
protected:
    QTemporaryDir dir;
    QDateTime now = kMarch5;
    QString path;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg-data")).toUtf8());
        path = dir.filePath(QStringLiteral("shop.zym"));
        CreateNewDB(path);
        ASSERT_FALSE(Globals().NoDatabase);
        MainClock() = [this] { return now; };
    }
    QString& Params() { return Model().DatabaseNow.Params; }
    void BackupEvery(int minutes, const QString& folder = QString())
    {
        SetPar(Params(), QStringLiteral("rbackup"), QStringLiteral("1"));
        SetPar(Params(), QStringLiteral("rbackup_time"), QString::number(minutes));
        if (!folder.isEmpty()) {
            SetPar(Params(), QStringLiteral("rbackup_folder_use"), QStringLiteral("1"));
            SetPar(Params(), QStringLiteral("rbackup_folder"), folder);
        }
    }
    QStringList Copies(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral("shop2*")}, QDir::Files);
    }
};

TEST_F(MainTimersTest, AGoodCopyMovesTheLastBackupOn)
{
    BackupEvery(60);
    SecTimer_Timer();
    EXPECT_EQ(Copies(dir.path()), QStringList{QStringLiteral("shop2014-03-05_09-07.zym")});
    EXPECT_EQ(GetPar(Params(), QStringLiteral("rbackup_last")), BackupTimeText(now));
    now = now.addSecs(59 * 60);
    SecTimer_Timer();
    EXPECT_EQ(Copies(dir.path()).size(), 1);
    now = now.addSecs(60);
    SecTimer_Timer();
    EXPECT_EQ(Copies(dir.path()).size(), 2);
}

TEST_F(MainTimersTest, AFailedCopyIsReportedOnceAndTriedAgainLater)
{
    const QString missing = dir.filePath(QStringLiteral("no such folder"));
    BackupEvery(60, missing);
    SecTimer_Timer();
    EXPECT_TRUE(GetPar(Params(), QStringLiteral("rbackup_last")).isEmpty()) << "no good copy yet";
    ASSERT_EQ(Notifications().NotificationCount, 1);
    EXPECT_TRUE(Notifications().Notifications[0].Text.contains(missing));
    now = now.addSecs(30);
    SecTimer_Timer();
    now = now.addSecs(60);
    SecTimer_Timer();
    EXPECT_EQ(Notifications().NotificationCount, 1) << "the same failure is not reported every time";
    ASSERT_TRUE(QDir().mkpath(missing));
    now = now.addSecs(60);
    SecTimer_Timer();
    EXPECT_EQ(Copies(missing).size(), 1);
    EXPECT_EQ(GetPar(Params(), QStringLiteral("rbackup_last")), BackupTimeText(now));
}

// A backup failed on the first database; the user closes it and opens another that is backed
// up too. The other's backup is its own: made at once into a folder that works, and its
// failure told although the first one's was told for the same folder.
TEST_F(MainTimersTest, AFailedBackupIsNotCarriedOverToTheNextDatabase)
{
    const QString missing = dir.filePath(QStringLiteral("no such folder"));
    struct Case {
        const char* what;
        QString folder;
        int copies;
        int told;
    };
    const Case cases[] = {
        {"a folder that works", dir.filePath(QStringLiteral("good")), 1, 1},
        {"the same missing folder", missing, 0, 2},
    };
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("good"))));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QString::number(++n);
        QString first = dir.filePath(QStringLiteral("first") + number + QStringLiteral(".zym"));
        CreateNewDB(first);
        ASSERT_FALSE(Globals().NoDatabase);
        ResetNotifications();
        BackupEvery(60, missing);
        SecTimer_Timer();
        ASSERT_EQ(Notifications().NotificationCount, 1);
        QString next = dir.filePath(QStringLiteral("next") + number + QStringLiteral(".zym"));
        CreateNewDB(next);
        ASSERT_FALSE(Globals().NoDatabase);
        BackupEvery(60, c.folder);
        now = now.addSecs(1);
        SecTimer_Timer();
        EXPECT_EQ(QDir(c.folder)
                      .entryList({QStringLiteral("next") + number + QStringLiteral("2*")}, QDir::Files)
                      .size(),
                  c.copies);
        EXPECT_EQ(Notifications().NotificationCount, c.told);
    }
}

TEST_F(MainTimersTest, NoBackupOnANetworkClient)
{
    BackupEvery(1);
    Model().NetMode = kNetClient;
    SecTimer_Timer();
    Model().NetMode = kNetStandAlone;
    EXPECT_TRUE(Copies(dir.path()).isEmpty());
    SecTimer_Timer();
    EXPECT_EQ(Copies(dir.path()).size(), 1);
}

TEST_F(MainTimersTest, AFileEditedOutsideIsNoticedByItsWholeDateAndTime)
{
    const QString file = dir.filePath(QStringLiteral("letter.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first");
    }
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, file, id, true));
    const QDateTime saved(QDate(2020, 6, 1), QTime(10, 20, 30), Qt::UTC);
    const auto touch = [&](const QDateTime& t) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    touch(saved);
    OpenedFilesState& files = OpenedFiles();
    files.OpenedFileTable[0] = {id, file, 2020, 6, 1, 10, 20, 30};
    files.OpenedFileCount = 1;
    uitest::MessageBoxAnswers answers({ui::vbNo, ui::vbNo});
    WatchOpenedFiles();
    EXPECT_TRUE(answers.Asked().empty()) << "unchanged";
    touch(saved.addDays(1));
    WatchOpenedFiles();
    ASSERT_EQ(answers.Asked().size(), 1u) << "saved a day later at the same time of day";
    EXPECT_TRUE(answers.Asked()[0].prompt.contains(file));
    WatchOpenedFiles();
    EXPECT_EQ(answers.Asked().size(), 1u) << "after No, asked again only after the next change";
    touch(saved.addDays(1).addSecs(5));
    WatchOpenedFiles();
    EXPECT_EQ(answers.Asked().size(), 2u);
}

TEST_F(MainTimersTest, HotKeysRunTheFirstAllowedButtonOfTheBarsInUse)
{
    ToolbarDef& bar0 = Toolbars()[0];
    bar0.ButtonCount = 2;
    bar0.Buttons[0].HotKey = 65;
    bar0.Buttons[0].ItemKind = 2;  // a separator never runs
    bar0.Buttons[1].HotKey = 66 + 2048;
    bar0.Buttons[1].ActionText = QStringLiteral("\bACTnone");
    EXPECT_FALSE(RunHotKey(65));
    EXPECT_TRUE(RunHotKey(66 + 2048));
    ToolbarDef& bar2 = Toolbars()[2];
    bar2.ButtonCount = 1;
    bar2.Buttons[0].HotKey = 67;
    EXPECT_FALSE(RunHotKey(67)) << "no folder bar: the search ends before bar 1";
}

TEST_F(MainTimersTest, AQueuedOpenWaitsForAnOpenDatabaseAndNoProgressLine)
{
    MainTimersState& s = MainTimers();
    const QString other = dir.filePath(QStringLiteral("missing.zym"));
    uitest::MessageBoxAnswers answers;
    s.PendingOpenPath = other;
    Globals().NoDatabase = true;
    ksTimer_Timer();
    EXPECT_EQ(s.PendingOpenPath, other);
    Globals().NoDatabase = false;
    ksTimer_Timer();
    EXPECT_TRUE(s.PendingOpenPath.isEmpty());
    EXPECT_GE(s.TickCount, 2);
}

// The login given with a queued open is used by that open only.
TEST_F(MainTimersTest, AQueuedOpenTakesItsLoginAlong)
{
    MainTimersState& s = MainTimers();
    uitest::MessageBoxAnswers answers;
    s.PendingOpenPath = dir.filePath(QStringLiteral("missing.zym"));
    s.OpenUser = QStringLiteral("clerk");
    s.OpenPassword = QStringLiteral("secret");
    ksTimer_Timer();
    EXPECT_TRUE(s.PendingOpenPath.isEmpty());
    EXPECT_TRUE(s.OpenUser.isEmpty());
    EXPECT_TRUE(s.OpenPassword.isEmpty());
}

// What a grid event left for the row change it causes lasts one tick, whatever else the tick
// does or skips, so that a later row change is not sent back to that row.
TEST_F(MainTimersTest, EveryTickForgetsTheGridsOneShotRowState)
{
    struct Case {
        const char* what;
        bool noDatabase;
        int32_t pending;
    };
    const Case cases[] = {
        {"a database open", false, 5},
        {"no database", true, 5},
        {"a reselection that also opens the editor", false, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridEditState& edit = GridEdit();
        edit.PendingGridRecordId = c.pending;
        edit.GridRowChangeForced = true;
        Globals().NoDatabase = c.noDatabase;
        ksTimer_Timer();
        Globals().NoDatabase = false;
        EXPECT_EQ(edit.PendingGridRecordId, 0);
        EXPECT_FALSE(edit.GridRowChangeForced);
    }
}

TEST_F(MainTimersTest, AFolderCommandNeedsFullAccessToTheFolder)
{
    uitest::MessageBoxAnswers answers;
    ModelState& m = Model();
    m.UserIndexNow = 0;
    m.RootNow.ID = 3;  // the top folder: the group's own level
    for (GroupDef& g : m.Groups)
        g.AccessLevel = 2;
    MainTimers().PopupClickTimerAct = QStringLiteral("root_prop");
    PopupClickTimer_Timer();
    EXPECT_TRUE(MainTimers().PopupClickTimerAct.isEmpty());
    EXPECT_EQ(answers.Asked().size(), 1u) << "the access message";
    // The folder's properties: the dialog in its folder mode, cancelled at once.
    int opened = 0;
    const auto cancelWhenShown = [&opened] {
        uitest::Later([&opened] {
            for (ui::Window* w : ui::Forms())
                if (w->Name() == QLatin1String("OptionsForm") && w->Visible()) {
                    auto* f = static_cast<OptionsForm*>(w);
                    opened += f->DialogMode == 4;
                    uitest::Click(f->CancelButt);
                }
        });
    };
    EXPECT_EQ(opened, 0);
    for (GroupDef& g : m.Groups)
        g.AccessLevel = 3;
    MainTimers().PopupClickTimerAct = QStringLiteral("root_prop");
    cancelWhenShown();
    PopupClickTimer_Timer();
    EXPECT_EQ(opened, 1);
}

}  // namespace
