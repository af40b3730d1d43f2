// Optimising the open database file: the rewrite takes the file's place with every element
// under its own ID, the old file stays beside it, and whatever goes wrong the database stays
// open under its own path.
#include "engine/engine_notices.h"
#include "session/database_fixture.h"

#include "session/database_session.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/system_helpers.h"
#include "engine/database/database_optimize.h"
#include "engine/engine_hooks.h"
#include "engine/records/stored_files.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/vb_random.h"
#include "support/fault_vfs.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

namespace {

// Each test starts from an open database with a hole of about 400000 bytes and one living stored
// file of that size, so a good rewrite is measurably smaller and its content can still be read
// back. Notices, progress reports and captions collect in lists, and before_ holds the elements a
// run must preserve. Tests steer OptimizeDB through replaceable hooks for linking, renaming,
// checking, reopening and free space, then look at its result code, the notices and the files
// beside path_.
class DatabaseOptimizeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // onProgress_ runs inside the progress call, so a test can act in the middle of a run, as
        // the stop test does by setting StopRequest.
        StartupCalls().ShowProgress = [this](const QString& value, const QString& text, bool) {
            progress_.push_back({value, text});
            if (onProgress_)
                onProgress_();
        };
        OpenCalls().SetCaption = [this](const QString& caption) { captions_ << caption; };
        MainCaptionListeners().Mute();
        // The marker goes into the same list as the captions set directly, so the last entry tells
        // whether the title came back after the progress captions.
        MainCaptionListeners().Add([this] { captions_ << QStringLiteral("(title)"); });
        path_ = NewDatabase();
        // A large stored file, deleted again, leaves free space in the file.
        const QString big = Path(QStringLiteral("big.bin"));
        QFile file(big);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(400000, 'x'));
        file.close();
        int32_t id = 0;
        // The same file is stored twice under two IDs. The first copy is deleted to make the hole,
        // while the second, kept_, must survive each rewrite.
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, big, id, false));
        kept_ = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, Path(QStringLiteral("big.bin")), kept_, false));
        DeleteEl(id);
        // Taken after the deletion, so the snapshot has only what a rewrite must carry over. The
        // lists are emptied next because the set-up itself may have filled them.
        before_ = LiveElements();
        progress_.clear();
        captions_.clear();
        shown_.clear();
    }

    void TearDown() override
    {
        // The hooks outlive the fixture, and some tests install lambdas that hold references to
        // their own locals. They must be gone before anything else runs an optimise.
        ResetFileRenamer();
        ResetFreeSpaceQuery();
        ResetOptimizeRun();
        DatabaseTest::TearDown();
    }

    QStringList Backups() const { return OptimiseBackups(path_); }
    // Rewrites left beside the database (with their log files).
    QStringList Leftovers() const
    {
        // The trailing star also takes in log files such as "-optimizing1234-wal". It is wider
        // than what a run may delete, so it suits only tests that plant no similar names of their
        // own.
        const QFileInfo info(path_);
        return QDir(info.absolutePath())
            .entryList({info.fileName() + QStringLiteral("-optimizing*")}, QDir::Files);
    }

    // The database is open under its own path with every element as it was.
    void ExpectOpenAsBefore()
    {
        // The storage layer and the serializer each keep their own open state, so both are
        // checked. The map compares IDs and bytes together: a lost, added, renumbered or altered
        // element fails it.
        EXPECT_TRUE(StorageIsOpen());
        EXPECT_EQ(StorageOpenPath(), path_);
        EXPECT_TRUE(Serializer().DBFileOpen);
        EXPECT_EQ(LiveElements(), before_);
    }

    struct Progress {
        QString Value;
        QString Text;
    };
    std::vector<Progress> progress_;
    std::function<void()> onProgress_;
    QStringList captions_;
    QString path_;
    int32_t kept_ = 0;
    std::map<int32_t, QByteArray> before_;
};

TEST_F(DatabaseOptimizeTest, TheRewriteKeepsEveryElementUnderItsIDAndTheOldFileStaysBeside)
{
    int32_t sizeBefore = 0;
    ffProGetFileSize(sizeBefore);
    struct Case {
        const char* name;
        bool quiet;
        bool doneMessage;
    };
    int runs = 0;
    // Both runs work on the same file in turn, so the second one rewrites a file that is already
    // compact. Only the run that is not quiet may end with the done message.
    for (const Case& c : {Case{"from the dialog", false, true}, Case{"from a conversion", true, false}}) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        EXPECT_EQ(OptimizeDB(c.quiet), kOptimizeDone);
        ++runs;
        ExpectOpenAsBefore();
        EXPECT_EQ(Texts().contains(GetText(432, 0)), c.doneMessage);
        // Each run leaves one more backup, and no rewrite is left beside the database.
        EXPECT_EQ(Backups().size(), runs);
        EXPECT_EQ(Leftovers(), QStringList());
        ASSERT_FALSE(progress_.empty());
        // 200 lies beyond the percentages reported during the work and marks the closing of the
        // progress line.
        EXPECT_EQ(progress_.back().Value, QStringLiteral("200"));
        EXPECT_EQ(captions_.back(), QStringLiteral("(title)"));
        EXPECT_FALSE(OptimizeRun().Running);
    }
    // The free space is gone from the rewrite, and the file still works.
    int32_t sizeAfter = 0;
    ffProGetFileSize(sizeAfter);
    // The deleted file took 400000 bytes; asking for 300000 leaves room for storage overhead. With
    // 850000 bytes before, for example, the file must now be below 550000.
    EXPECT_LT(sizeAfter, sizeBefore - 300000);
    QByteArray content;
    EXPECT_TRUE(StorageReadStoredFile(kept_, content));
    EXPECT_EQ(content.size(), 400000);
    // The first backup is the file as it was, free space and all.
    int bigBackups = 0;
    // The second run's backup is the first run's compact result, so just one of the two backups
    // exceeds the present size by this margin.
    for (const QString& backup : Backups())
        bigBackups += QFileInfo(backup).size() > sizeAfter + 300000 ? 1 : 0;
    EXPECT_EQ(bigBackups, 1);
    ASSERT_TRUE(CloseDB());
    EXPECT_TRUE(OpenDatabase(path_, false, QString(), QString()));
}

// The same random number twice: the second run draws again, and the first backup stays.
TEST_F(DatabaseOptimizeTest, ABackupNameInUseIsNeverReplaced)
{
    int32_t sizeBefore = 0;
    ffProGetFileSize(sizeBefore);
    for (int run = 0; run < 2; ++run) {
        // Restarting the generator makes both runs draw the same first number, which forces the
        // name clash in the second one.
        vb::ResetRandomState();
        EXPECT_EQ(OptimizeDB(true), kOptimizeDone) << run;
    }
    const QStringList backups = Backups();
    ASSERT_EQ(backups.size(), 2);
    int bigBackups = 0;
    // Size tells the backups apart: the one from the first run still has the hole and is at least
    // sizeBefore. Had the second run written over it, only a compact file would be left.
    for (const QString& backup : backups)
        bigBackups += QFileInfo(backup).size() >= sizeBefore ? 1 : 0;
    EXPECT_EQ(bigBackups, 1) << "the file as it was before the first run";
    ExpectOpenAsBefore();
}

TEST_F(DatabaseOptimizeTest, AStopLeavesTheFileAsItWas)
{
    // The user presses stop while the progress line lets the window work.
    onProgress_ = [] { OptimizeRun().StopRequest = QStringLiteral("1"); };
    // The request is set at the first progress report. Stopping has its own result code and its
    // own notice, apart from failing, and still has to close the progress line and clear Running.
    EXPECT_EQ(OptimizeDB(false), kOptimizeStopped);
    ExpectOpenAsBefore();
    EXPECT_TRUE(Texts().contains(GetText(431, 2)));
    EXPECT_FALSE(Texts().contains(GetText(432, 0)));
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_EQ(progress_.back().Value, QStringLiteral("200"));
    EXPECT_FALSE(OptimizeRun().Running);
}

// An optimise killed half way leaves its rewrite beside the database; the next optimise takes
// it away, and only what such a run leaves.
TEST_F(DatabaseOptimizeTest, RewritesLeftByAKilledRunGoAtTheNextRun)
{
    const QString base = path_ + QStringLiteral("-optimizing");
    // A name counts as a rewrite when digits follow the base, with nothing or a log suffix after
    // them: "1234", "1234-wal", "77-shm". In the next list "notes.txt" and "12x" break that form
    // and the bare base has no digits, so they stay.
    const QStringList left = {base + "1234", base + "1234-wal", base + "77-shm", base + "9"};
    const QStringList kept = {base + "notes.txt", base + "12x", path_ + QStringLiteral("-optimizing")};
    for (const QString& name : left + kept) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
    }
    EXPECT_EQ(OptimizeDB(true), kOptimizeDone);
    ExpectOpenAsBefore();
    for (const QString& name : left)
        EXPECT_FALSE(QFileInfo::exists(name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
}

TEST_F(DatabaseOptimizeTest, AFailedSwapLeavesTheDatabaseOpenUnderItsOwnPath)
{
    const auto isBackup = [](const QString& name) { return name.contains(QLatin1String("-before_opt")); };
    const auto isRewrite = [](const QString& name) { return name.contains(QLatin1String("-optimizing")); };
    struct Case {
        const char* name;
        // Chooses the way the old file gets its backup name: by a hard link, or, when linking
        // fails, by a rename.
        bool links;
        std::function<bool(const QString& source, const QString& target)> refuses;
    };
    const std::vector<Case> cases = {
        {"linked, the rewrite to the database's name", true,
         [isRewrite](const QString& source, const QString&) { return isRewrite(source); }},
        {"no links, the database to its backup name", false,
         [isBackup](const QString&, const QString& target) { return isBackup(target); }},
        {"no links, the rewrite to the database's name", false,
         [isRewrite](const QString& source, const QString&) { return isRewrite(source); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        QString refusedSource;
        FileLinker() = [&c](const QString& source, const QString& target) {
            return c.links &&
                   ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
        };
        // Only the move picked by the case is refused; all others really happen, including those
        // that put files back. In the last case the database already has its backup name when the
        // rewrite is refused, so the run must rename it back to path_, which this hook allows
        // because the source is no rewrite.
        FileRenamer() = [&c, &refusedSource](const QString& source, const QString& target) {
            if (c.refuses(source, target)) {
                refusedSource = source;
                return false;
            }
            return std::rename(QFile::encodeName(source).constData(),
                               QFile::encodeName(target).constData()) == 0;
        };
        EXPECT_EQ(OptimizeDB(false), kOptimizeFailed);
        ExpectOpenAsBefore();
        // The message names the file that would not move, then where it was to go.
        ASSERT_FALSE(refusedSource.isEmpty());
        const QString refused = ReplaceStar(GetText(611, 3), refusedSource) + QLatin1Char(' ');
        EXPECT_EQ(Texts().filter(refused).size(), 1) << Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Texts().contains(GetText(432, 0)));
        EXPECT_TRUE(Backups().isEmpty());
        EXPECT_EQ(Leftovers(), QStringList());
        EXPECT_FALSE(OptimizeRun().Running);
        // The database is still one that opens.
        ASSERT_TRUE(CloseDB());
        ASSERT_TRUE(OpenDatabase(path_, false, QString(), QString()));
        // Opening can write to the file, so the next round needs a snapshot taken after this open.
        before_ = LiveElements();
    }
}

TEST_F(DatabaseOptimizeTest, ACopyThatFailsItsCheckNeverTakesThePlace)
{
    QString checked;
    RewriteChecker() = [&checked](const QString& path, QString& problem) {
        checked = path;
        problem = QStringLiteral("row 7 missing");
        return false;
    };
    EXPECT_EQ(OptimizeDB(false), kOptimizeFailed);
    // The check must be given the rewrite, not the open database, and before any file changes its
    // name.
    EXPECT_TRUE(checked.startsWith(path_ + QStringLiteral("-optimizing"))) << checked.toStdString();
    EXPECT_EQ(Texts(), QStringList{GetText(431, 5)});
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_EQ(Leftovers(), QStringList());
    ExpectOpenAsBefore();
    // The real check passes a sound rewrite.
    ResetFileRenamer();
    // Resetting the renamer also puts the real checker back, which is why this run can succeed.
    EXPECT_EQ(OptimizeDB(true), kOptimizeDone);
}

TEST_F(DatabaseOptimizeTest, AReopenThatFailsIsReportedNeverAsDone)
{
    struct Case {
        const char* name;
        int failures;  // reopens that fail before the real one runs
        int message;
    };
    for (const Case& c :
         {Case{"the rewrite does not open: the old file goes back", 1, 3}, Case{"nothing opens", 2, 6}}) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        int calls = 0;
        // With one failure the first call, for the rewrite, fails and the second opens the
        // restored old file. With two failures both calls fail and the storage stays closed.
        DatabaseReopener() = [&calls, &c](const QString& path) {
            if (++calls <= c.failures)
                return false;
            OpenDBFile(path);
            return StorageIsOpen();
        };
        EXPECT_EQ(OptimizeDB(false), kOptimizeFailed);
        EXPECT_TRUE(Texts().contains(GetText(431, c.message)))
            << Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Texts().contains(GetText(432, 0)));
        EXPECT_FALSE(OptimizeRun().Running);
        ResetFileRenamer();
        // After two failures nothing is open, so the file is opened here to show that path_ still
        // holds the old elements.
        if (!StorageIsOpen())
            OpenDBFile(path_);
        ExpectOpenAsBefore();
        for (const QString& b : Backups())
            QFile::remove(b);
    }
}

TEST_F(DatabaseOptimizeTest, AFullOrFailingDiskEndsWithAMessageAndTheDatabaseWhole)
{
    faultvfs::Install();
    // The library's connection goes through the fault layer once it is opened again.
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(path_, false, QString(), QString()));
    before_ = LiveElements();
    struct Case {
        const char* name;
        faultvfs::Plan plan;
    };
    faultvfs::Plan full;
    full.op = faultvfs::Op::Write;
    full.pass = 3;
    full.rc = SQLITE_FULL;
    faultvfs::Plan broken;
    broken.op = faultvfs::Op::Sync;
    broken.rc = SQLITE_IOERR;
    for (const Case& c : {Case{"the disk fills", full}, Case{"the disk breaks", broken}}) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        int32_t result = 0;
        {
            // The inner block ends the faults before the checks below read the database again;
            // result is declared outside to outlive it.
            faultvfs::Armed armed(c.plan);
            result = OptimizeDB(false);
        }
        EXPECT_EQ(result, kOptimizeFailed);
        EXPECT_FALSE(Texts().isEmpty());
        EXPECT_FALSE(Texts().contains(GetText(432, 0)));
        EXPECT_EQ(Leftovers(), QStringList());
        ExpectOpenAsBefore();
    }
}

TEST_F(DatabaseOptimizeTest, TooLittleFreeSpaceChangesNothing)
{
    QString asked;
    FreeSpaceQuery() = [&asked](const QString& path) -> std::optional<int64_t> {
        asked = path;
        // 1000 bytes cannot hold even the one kept file of 400000 bytes.
        return 1000;
    };
    EXPECT_EQ(OptimizeDB(false), kOptimizeRefused);
    EXPECT_EQ(Texts(), QStringList{GetText(431, 4)});
    // The rewrite goes beside the database: that file system must take it.
    EXPECT_TRUE(asked.startsWith(path_ + QStringLiteral("-optimizing"))) << asked.toStdString();
    // The space is checked before the progress line opens, so a refusal leaves no report at all.
    EXPECT_TRUE(progress_.empty());
    EXPECT_FALSE(OptimizeRun().Running);
    ExpectOpenAsBefore();
    // A system that cannot tell its free space does not stop the run.
    FreeSpaceQuery() = [](const QString&) { return std::optional<int64_t>(); };
    EXPECT_EQ(OptimizeDB(true), kOptimizeDone);
}

TEST_F(DatabaseOptimizeTest, TheProgressLineStaysBelowNinetyPercentUntilItCloses)
{
    EXPECT_EQ(OptimizeDB(true), kOptimizeDone);
    ASSERT_GE(progress_.size(), 2u);
    // The last entry is the closing 200 and is left out; the size check above ensures that at
    // least one entry is compared.
    for (size_t i = 0; i + 1 < progress_.size(); ++i) {
        EXPECT_LE(ValD(progress_[i].Value), 90.0) << i;
        EXPECT_EQ(progress_[i].Text, GetText(431, 1));
    }
    EXPECT_EQ(progress_.back().Value, QStringLiteral("200"));
    EXPECT_TRUE(captions_.filter(QStringLiteral("Optimization, Complete: ")).size() >= 1);
}

TEST_F(DatabaseOptimizeTest, AskedWhileABatchIsOpenItWaitsForTheBatch)
{
    struct Case {
        const char* name;
        bool commit;
        int backups;
    };
    for (const Case& c :
         {Case{"the batch reaches the file", true, 1}, Case{"the batch is dropped", false, 0}}) {
        SCOPED_TRACE(c.name);
        // Backups of the round before would spoil the count, which must be 1 after a commit and 0
        // after a drop.
        for (const QString& b : Backups())
            QFile::remove(b);
        {
            // The block sets the batch's lifetime: without Commit it ends unwritten at the closing
            // brace, and only then is the waiting optimise run or dropped.
            StorageBatch batch;
            EXPECT_EQ(OptimizeDB(true), kOptimizeWaiting);
            EXPECT_TRUE(Backups().isEmpty());
            if (c.commit)
                EXPECT_TRUE(batch.Commit());
        }
        if (c.commit)
            RunWaitingOptimize();
        else
            DropWaitingOptimize();
        // A second call must find nothing waiting: it makes no further backup after a commit and
        // none at all after a drop.
        RunWaitingOptimize();
        EXPECT_EQ(Backups().size(), c.backups);
        EXPECT_FALSE(OptimizeRun().Waiting);
        ExpectOpenAsBefore();
    }
}

}  // namespace
