/*
 * Drives CloseDB and SaveDB through the ways a close can end: refused by a hook, cancelled by a
 * timer, questioned after a failed write, or carried through. The tests steer it by replacing the
 * hooks in CloseCalls() and SessionCalls() and by queueing message box answers in the fixture.
 * They then compare the program's state with the stored bytes, since a close that stops halfway
 * must leave the two consistent and the storage open.
 */
#include "session/database_fixture.h"

#include "session/database_session.h"
#include "common/param_string.h"
#include "data/field_checks.h"
#include "support/fault_vfs.h"

#include <QFileInfo>

namespace {

using DatabaseCloseTest = DatabaseTest;

TEST_F(DatabaseCloseTest, RefusedStopOfNetworkingLeavesTheDatabaseFullyOpen)
{
    const QString path = NewDatabase();
    DatabaseClose().SoundOpen = true;
    bool soundClosed = false;
    CloseCalls().CloseSoundDevice = [&] { soundClosed = true; };
    SessionCalls().StopNetworking = [] { return false; };
    // Changed in memory only. Finding 4321 in the stored head afterwards shows that the save came
    // before networking was asked to stop.
    Model().DatabaseNow.PaneSize1 = 4321;
    EXPECT_FALSE(CloseDB());
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_TRUE(StorageIsOpen());
    EXPECT_TRUE(DatabaseClose().SoundOpen);
    EXPECT_FALSE(soundClosed);
    // The depth must be back at 0 after a refusal too, not just after a completed close.
    EXPECT_EQ(DatabaseClose().ClosingDepth, 0);
    // The save before the question has written the head.
    DatabaseDef stored;
    ASSERT_TRUE(LoadHeadEl(stored));
    EXPECT_EQ(stored.PaneSize1, 4321);

    ResetCloseHooks();
    ResetSessionHooks();
    // Resetting the hooks removes the refusal but also the sound hook, which is needed again to
    // see the device closed this time.
    CloseCalls().CloseSoundDevice = [&] { soundClosed = true; };
    EXPECT_TRUE(CloseDB());
    EXPECT_TRUE(soundClosed);
    EXPECT_FALSE(DatabaseClose().SoundOpen);
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsOpen());
}

TEST_F(DatabaseCloseTest, ACloseTimerThatCancelsStopsTheLaterOnesAndTheSave)
{
    NewDatabase();
    ModelState& m = Model();
    // Element 1 is the head; comparing its raw bytes shows whether anything was written to it.
    const QByteArray head = Body(1);
    m.Timers.resize(3);
    m.TimerCount = 3;
    const char* scripts[] = {"first", "second", "open-timer"};
    for (int i = 0; i < 3; ++i) {
        m.Timers[i].Enabled = true;
        m.Timers[i].Script = QLatin1String(scripts[i]);
        m.Timers[i].LastRun = QStringLiteral("2024-01-01 00:00:00");
        // A "per" of 4 makes a timer run at closing, 0 at opening, so just the first two are
        // candidates here.
        SetPar(m.Timers[i].Params, QStringLiteral("per"), i < 2 ? QStringLiteral("4") : QStringLiteral("0"));
    }
    QStringList ran;
    SessionCalls().RunCloseTimer = [&](const QString& script, QString& context) {
        ran << script;
        // The context reaches the script with cancel=0; the script stops the close by setting it
        // to 1, which CloseDB reads after the call.
        EXPECT_EQ(GetPar(context, QStringLiteral("cancel")), QStringLiteral("0"));
        if (script == QLatin1String("first"))
            SetPar(context, QStringLiteral("cancel"), QStringLiteral("1"));
    };
    EXPECT_FALSE(CloseDB());
    EXPECT_EQ(ran, QStringList{QStringLiteral("first")});
    // The timer that ran has its LastRun emptied even though it cancelled the close. The second
    // keeps its stamp because it was never reached.
    EXPECT_EQ(m.Timers[0].LastRun, QString());
    EXPECT_EQ(m.Timers[1].LastRun, QStringLiteral("2024-01-01 00:00:00"));
    EXPECT_EQ(Body(1), head);  // nothing saved
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_TRUE(StorageIsOpen());
}

// The close once went on after the head, forms or folder could not be written, and the changes
// were lost with only a line in the log. The user decides; No keeps the database open.
TEST_F(DatabaseCloseTest, AFailedSaveAtCloseAsksBeforeTheChangesAreLost)
{
    faultvfs::Install();
    struct Case {
        const char* name;
        int32_t answer;
        bool closes;
    };
    for (const Case& c : {Case{"kept open", kMsgNo, false}, Case{"closed anyway", kMsgYes, true}}) {
        SCOPED_TRACE(c.name);
        NewDatabase();
        shown_.clear();
        Model().DatabaseNow.PaneSize1 = 4321;
        answers_ = {c.answer};
        bool closed = false;
        {
            // Writes fail as on a full disk for as long as this object lives. The inner block ends
            // right after CloseDB, so the checks below work with a disk that takes writes.
            faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
            closed = CloseDB();
        }
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(Globals().NoDatabase, c.closes);
        EXPECT_EQ(StorageIsOpen(), !c.closes);
        EXPECT_TRUE(Texts().contains(GetText(536, 1))) << Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(DatabaseClose().ClosingDepth, 0);
        if (!c.closes) {
            // Once the disk takes writes again, saving writes what was kept.
            DatabaseDef stored;
            ASSERT_TRUE(LoadHeadEl(stored));
            // The failed write left the earlier head in the file, while the model still holds 4321
            // for the next save.
            EXPECT_NE(stored.PaneSize1, 4321);
            SaveDB();
            ASSERT_TRUE(LoadHeadEl(stored));
            EXPECT_EQ(stored.PaneSize1, 4321);
            shown_.clear();
            EXPECT_TRUE(CloseDB());
            EXPECT_TRUE(shown_.empty());
        }
        // A failed EXPECT does not end the test, so storage that was left open is closed here
        // before the next case makes its database.
        ffClose();
    }
    // Nothing asks when every write went through.
    NewDatabase();
    shown_.clear();
    EXPECT_TRUE(CloseDB());
    EXPECT_TRUE(shown_.empty());
}

// A field whose value another record holds is marked by record and field ID, which the next
// database's records and fields have too: its record of the same number is not the marked one.
TEST_F(DatabaseCloseTest, DuplicateValueMarksCloseWithTheirDatabase)
{
    NewDatabase(QStringLiteral("first.zym"));
    const int32_t field = Model().Forms[0].Elements[0].ID;
    // The mark is set directly by its key, so record 40 need not exist in either database.
    SetPar(FieldCheckModule().UniqueViolations, UniqueMarkKey(40, field), QStringLiteral("1"));
    ASSERT_TRUE(CloseDB());
    NewDatabase(QStringLiteral("second.zym"));
    EXPECT_FALSE(HasUniqueViolation(40, field));
}

TEST_F(DatabaseCloseTest, AClientNeverWritesTheFile)
{
    NewDatabase();
    const QByteArray head = Body(1);
    Model().NetMode = kNetClient;
    Model().DatabaseNow.PaneSize1 = 99;
    CloseCalls().ConfirmCurrentRecord = [](bool) { return false; };
    // The hook above refuses to let the record be left, yet a client's save still succeeds. The
    // same hook makes the stand-alone save below fail.
    EXPECT_TRUE(SaveDB());
    EXPECT_EQ(Body(1), head);
    Model().NetMode = kNetStandAlone;
    EXPECT_FALSE(SaveDB());  // the current record refused to be left
}

TEST_F(DatabaseCloseTest, ClosingWithNothingOpenOnlyResets)
{
    // SetUp opens no database, so these flags stand for state left over from an earlier one.
    DatabaseLoad().SavedVarsLoaded = true;
    DatabaseClose().SoundOpen = true;
    EXPECT_TRUE(CloseDB());
    EXPECT_FALSE(DatabaseLoad().SavedVarsLoaded);
    EXPECT_FALSE(DatabaseClose().SoundOpen);
    EXPECT_TRUE(DatabaseLoad().RecordWindowsStale);
}

TEST_F(DatabaseCloseTest, TheWorkingCopyLivesWhileTheDatabaseIsOpen)
{
    const QString path = NewDatabase();
    EXPECT_EQ(TempCopyName(path), Path(QStringLiteral("1~db.zym")));
    // An empty file is enough to take the name: the next free number is then 2. It is removed
    // again so that the open below gets 1.
    QFile(Path(QStringLiteral("1~db.zym"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(TempCopyName(path), Path(QStringLiteral("2~db.zym")));
    QFile::remove(Path(QStringLiteral("1~db.zym")));

    // The setting is stored by the close and takes effect at the next open, which makes the copy.
    Model().DatabaseNow.BackupAtOpen = 1;
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    const QString copy = DatabaseClose().TempCopyPath;
    EXPECT_EQ(copy, Path(QStringLiteral("1~db.zym")));
    EXPECT_TRUE(QFileInfo::exists(copy));
    ASSERT_TRUE(CloseDB());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(DatabaseClose().TempCopyPath.isEmpty());

    // A server keeps no copy.
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    // The open has just made a copy as stand-alone. Without deleting it first, the path would not
    // be empty whatever MakeTempCopy does for a server.
    DeleteTempCopy();
    Model().NetMode = kNetServer;
    MakeTempCopy();
    EXPECT_TRUE(DatabaseClose().TempCopyPath.isEmpty());
    Model().NetMode = kNetStandAlone;
}

}  // namespace
