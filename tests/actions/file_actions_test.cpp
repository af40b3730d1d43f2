/*
 * Runs the file and folder action codes by name against real files in a temporary folder, then
 * compares the returned text, the state of the disk and the logged errors. The fixture points the
 * open database at that folder, which is where relative names are looked up, and keeps its own
 * working tree one level below it. A message box hook answers the permission question with a
 * preset value and notes the texts shown. Results follow no single pattern: depending on the code,
 * a failure leaves "0" or the empty text, with or without an error in the log, so the tests check
 * both.
 */
#include "actions/arm_fixture.h"
#include "actions/file_actions.h"
#include "engine/model/model_types.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture shared by these tests. The working tree root_ lies inside dir_, so a test can put a
// home, a copy or an outside folder beside it, beyond the reach of a walk that starts at root_.
class FileActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        // Every code that a test below hands to RunCode stands in this list.
        LoadCodes({"writefile", "readfile", "readfilea", "namefile", "dircreate", "dirdelete", "deletefiles",
                   "copyfiles", "listfiles"});
        Model().DatabaseNow.FilePath = path_;
        root_ = dir_.filePath("files");
        QDir().mkpath(root_);
        // The hook answers at once, so no test waits for a user, and each call leaves its text in
        // boxes_, where the number of questions can be counted.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            boxes_ << text;
            return answer_;
        };
        // Some tests point HOME at a folder of their own. The old value is kept here and put back
        // in TearDown, so later tests in the same process do not see a folder that is gone.
        home_ = qgetenv("HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", home_);
        ArmTest::TearDown();
    }
    QString At(const QString& name) const { return root_ + "/" + name; }
    // Makes the missing parent folders first, so a name such as "sub/b.txt" works in an empty
    // tree. The ASSERT leaves only this helper when the file can't be opened; the calling test
    // goes on and fails at its own checks.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(At(name)).absolutePath());
        QFile f(At(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened gives the marker text instead of empty bytes, so a missing file
    // can't pass for an empty one in a comparison.
    QByteArray Read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString root_;
    QStringList boxes_;
    // Yes is the default so that the writing codes go through; a test of the refusal changes it
    // before its first call.
    int32_t answer_ = kMsgYes;
    QByteArray home_;
};

TEST_F(FileActions, WriteFileReplacesTheFileWithTheTrimmedTextAndOneLineEnd)
{
    // The old content has 25 bytes and the longest new one 13, so a write that did not cut the
    // file off would leave a visible tail.
    Write("old.txt", "old text that is longer\r\n");
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // In the first case three leading and two trailing spaces go and one line end is added, five
    // bytes in all. In the second the variable is filled in and the accented letter becomes the
    // single byte E9. Empty text still writes a line end.
    const std::vector<Case> cases = {
        {"   abc  ", "abc\r\n"},
        {QString::fromUtf8("caf\u00e9 [$x]"), "caf\xe9 filled\r\n"},  // the ANSI code page
        {"", "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCode("writefile", {At("old.txt"), c.text}), "1");
        EXPECT_EQ(Read(At("old.txt")), c.bytes) << c.text.toStdString();
    }
    // Missing folders on the way are not made. The failure shows only in the result "0"; the log
    // stays empty.
    EXPECT_EQ(RunCode("writefile", {At("no/such/folder/x.txt"), "a"}), "0");
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(FileActions, ReadFileJoinsItsLinesUpToTheLimit)
{
    // The file mixes both kinds of line end and holds the accented letter as one byte. The reader
    // has to give back CR LF between the lines, none after the last, and the letter as Unicode.
    Write("three.txt", "one\r\ntwo\nthr\xe9\r\n");
    struct Case {
        QString limit;
        QString lines;
    };
    // An empty limit and "0" both mean the whole file, and 9 is more than the three lines there
    // are, so these cases give the same text. With limit 2 the result stops after "two", without a
    // line end.
    const std::vector<Case> cases = {
        {"2", "one\r\ntwo"},
        {"", QString::fromUtf8("one\r\ntwo\r\nthr\u00e9")},
        {"0", QString::fromUtf8("one\r\ntwo\r\nthr\u00e9")},
        {"1", "one"},
        {"9", QString::fromUtf8("one\r\ntwo\r\nthr\u00e9")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCode("readfile", {At("three.txt"), c.limit}), c.lines) << c.limit.toStdString();
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(FileActions, AnEmptyFileFailsAndTheNextReadStillWorks)
{
    Write("empty.txt", "");
    Write("full.txt", "line");
    EXPECT_EQ(RunCode("readfile", {At("empty.txt")}), "");
    // ASSERT rather than EXPECT, because the next line reads the first entry and must not run on
    // an empty list.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Error reading file: '" + At("empty.txt") + "' 62"))
        << Errors()[0].toStdString();
    EXPECT_EQ(RunCode("readfile", {At("full.txt")}), "line");
    // Nothing of the failed read is left open: the empty file can go at once.
    EXPECT_TRUE(QFile::remove(At("empty.txt")));
    // Errors pile up within a test, so a count that is still one shows that the second read added
    // none.
    EXPECT_EQ(Errors().size(), 1);
}

TEST_F(FileActions, ReadFileRefusesWhatIsNoRegularFile)
{
    // Opening a pipe for reading waits until somebody opens it for writing. Nobody does here, so a
    // reader that opened the path before looking at its type would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(At("pipe")).constData(), 0600), 0);
    QDir().mkpath(At("folder"));
    // A sparse file above the cap: refused before anything is read.
    {
        QFile big(At("big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte above the cap keeps the test close to the limit. Resizing sets the length
        // without writing any data.
        ASSERT_TRUE(big.resize(kReadFileCap + 1));
    }
    const QStringList refused = {At("pipe"), At("folder"), "/dev/null", At("big.txt"), At("missing.txt")};
    for (const QString& path : refused) {
        // Clearing the events empties the error list too, so each path has to produce exactly one
        // error of its own.
        events_.clear();
        EXPECT_EQ(RunCode("readfile", {path}), "") << path.toStdString();
        ASSERT_EQ(Errors().size(), 1) << path.toStdString();
        EXPECT_TRUE(Errors()[0].contains("Error reading file: '" + path + "'"));
    }
    // A pipe is never opened for writing either (that would wait for a reader).
    EXPECT_EQ(RunCode("writefile", {At("pipe"), "x"}), "0");
}

TEST_F(FileActions, ReadFileAttributeByMode)
{
    // The length is given because the data starts with a zero byte; without it the byte array
    // would end there and be empty.
    Write("data.bin", QByteArray("\0\x01\xff\r\n", 5));
    Write(".hidden", "x");
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(At("pic.png")));
    // The expected day and time come from the file's own time stamp, not from the clock, so a run
    // across a second or midnight still agrees.
    const QDateTime changed = QFileInfo(At("data.bin")).lastModified();
    const QString day = vb::FormatDate(
        vb::DateSerial(changed.date().year(), changed.date().month(), changed.date().day()), ShortDateForm());
    const QString time = vb::FormatDate(
        vb::TimeSerial(changed.time().hour(), changed.time().minute(), changed.time().second()), "Long Time");
    struct Case {
        QString file;
        QString mode;
        QString result;
    };
    // Two kinds of failure are kept apart. A mode that is not known, or an image size asked of a
    // file that is no picture, gives "0"; a file that is not found gives the empty text. A hidden
    // file counts as not found, and so does the empty name, which leaves just the folder. The
    // picture of 3 by 2 pixels gives "3 2", width first.
    const std::vector<Case> cases = {
        {"data.bin", "", "5"},
        {"data.bin", "size", "5"},
        {"data.bin", "SIZE", "0"},  // modes keep their case
        {"data.bin", "exists", "1"},
        {"data.bin", "wri", "1"},
        {"data.bin", "mdd", day},
        {"data.bin", "mdt", time},
        {"data.bin", "ims", "0"},
        {"pic.png", "ims", "3 2"},
        {"data.bin", "other", "0"},
        {"data.bin", "si", "0"},
        {"missing", "exi", ""},
        {".hidden", "exi", ""},
        {"", "exi", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCode("readfilea", {At(c.file), c.mode}), c.result)
            << c.file.toStdString() << " " << c.mode.toStdString();
    EXPECT_EQ(RunCode("readfilea", {root_, "exi"}), "");  // a folder is not found
    EXPECT_EQ(RunCode("readfilea", {"/dev/null", "exi"}), "");
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(FileActions, NameFileNeverReplacesAnExistingFile)
{
    Write("a.txt", "A");
    Write("b.txt", "B");
    QDir().mkpath(At("sub"));
    // The target name is taken, so the move is refused with number 58 and both files must keep
    // their content.
    EXPECT_EQ(RunCode("namefile", {At("a.txt"), At("b.txt")}), "");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Error renaming file : 58")) << Errors()[0].toStdString();
    EXPECT_EQ(Read(At("a.txt")), "A");
    EXPECT_EQ(Read(At("b.txt")), "B");

    // A move into a folder leaves "0"; a missing file the empty text.
    EXPECT_EQ(RunCode("namefile", {At("a.txt"), At("sub/c.txt")}), "0");
    EXPECT_EQ(Read(At("sub/c.txt")), "A");
    EXPECT_FALSE(QFile::exists(At("a.txt")));
    // The source has just moved to sub/c.txt, so the same name is now missing and the number is
    // 53. The first error is still in the list, which puts this one at index 1.
    EXPECT_EQ(RunCode("namefile", {At("a.txt"), At("d.txt")}), "");
    EXPECT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].contains("Error renaming file : 53")) << Errors()[1].toStdString();
}

TEST_F(FileActions, RenameWithoutReplaceKeepsALinkALink)
{
    Write("target.txt", "T");
    // The link's target is relative and is looked up from the folder holding the link. Both names
    // lie in the same folder, so the moved link still leads to target.txt.
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(At("link")).constData()), 0);
    EXPECT_EQ(RenameWithoutReplace(At("link"), At("moved")), 0);
    EXPECT_TRUE(QFileInfo(At("moved")).isSymLink());
    EXPECT_EQ(Read(At("target.txt")), "T");
    // Onto a link: it exists, and stays.
    EXPECT_EQ(RenameWithoutReplace(At("target.txt"), At("moved")), 58);
}

TEST_F(FileActions, AMoveToAnotherFileSystemFailsAsToAnotherDrive)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/zym_rename_XXXXXX"));
    // Two paths lie on the same file system when their device numbers are equal. The test needs
    // different ones and is skipped when they match, or when the second folder can't be made or
    // examined.
    struct stat here {
    }, there{};
    if (!other.isValid() || ::stat(QFile::encodeName(root_).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    Write("far.txt", "F");
    EXPECT_EQ(RunCode("namefile", {At("far.txt"), other.filePath("far.txt")}), "");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Error renaming file : 74")) << Errors()[0].toStdString();
    // The source stays whole: a move across file systems is reported as a failure and not carried
    // out by copying and deleting.
    EXPECT_EQ(Read(At("far.txt")), "F");
}

TEST_F(FileActions, FoldersAreMadeAndRemovedOneLevelAtATime)
{
    // A relative path lies in the database's folder.
    EXPECT_EQ(RunCode("dircreate", {"made"}), "1");
    EXPECT_TRUE(QFileInfo(dir_.filePath("made")).isDir());
    // The folder is there already, which counts as a failure and not as success. The next call
    // fails because a and a/b are missing: only the last level of a path is made.
    EXPECT_EQ(RunCode("dircreate", {"made"}), "0");
    EXPECT_EQ(RunCode("dircreate", {"a/b/c"}), "0");
    Write("full/x.txt", "x");
    // A folder that holds a file is not removed, and the refusal logs no error.
    EXPECT_EQ(RunCode("dirdelete", {At("full")}), "0");
    EXPECT_TRUE(QFile::exists(At("full/x.txt")));
    EXPECT_EQ(RunCode("dirdelete", {"made"}), "1");
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("made")));
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(FileActions, SystemFoldersAndHomeAreProtected)
{
    struct Case {
        const char* folder;
        bool protectedFolder;
    };
    // The match is on the folder itself, not on what lies below it: /usr is protected and
    // /usr/share is not. In the same way /home is free, while the user's own home, checked below,
    // is protected.
    const std::vector<Case> cases = {
        {"/", true},       {"/bin", true},   {"/boot", true},   {"/dev", true},        {"/etc", true},
        {"/lib", true},    {"/lib64", true}, {"/libx32", true}, {"/opt", true},        {"/proc", true},
        {"/root", true},   {"/run", true},   {"/sbin", true},   {"/srv", true},        {"/sys", true},
        {"/usr", true},    {"/var", true},   {"/tmp", false},   {"/usr/share", false}, {"/home", false},
        {"/media", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsProtectedFolder(QString::fromLatin1(c.folder)), c.protectedFolder) << c.folder;
    // The loop above has already asked with the former HOME, so the check below also shows that
    // the home is not remembered from an earlier call.
    qputenv("HOME", QFile::encodeName(dir_.filePath("home")));
    QDir().mkpath(dir_.filePath("home"));
    EXPECT_TRUE(IsProtectedFolder(dir_.filePath("home")));
}

TEST_F(FileActions, DeletingWithSubfoldersRefusesProtectedFoldersAlsoThroughALink)
{
    // The user's home is a folder of the test's own, so that a fault deletes nothing real.
    const QString home = dir_.filePath("home");
    // The tree root is dir_/files, so "../home" leads to dir_/home, the same folder as home. The
    // ASSERT further down makes sure of this, since the later checks would mean nothing otherwise.
    Write("../home/keep.txt", "k");
    Write("../home/docs/deep.txt", "d");
    qputenv("HOME", QFile::encodeName(home));
    ASSERT_EQ(::symlink(QFile::encodeName(home).constData(), QFile::encodeName(At("to_home")).constData()),
              0);
    ASSERT_TRUE(QFile::exists(home + "/keep.txt"));
    struct Case {
        QString code;
        QStringList pars;
    };
    // The first four cases name one home in different ways. In the fourth the system follows the
    // link before it goes up, and so arrives at home again; shortening the text alone would give
    // files/home, which does not exist.
    const std::vector<Case> cases = {
        {"deletefiles", {home, "*", "yes"}},
        {"deletefiles", {home + "/", "*.*", "yes"}},
        {"deletefiles", {At("to_home"), "*", "yes"}},
        {"deletefiles", {At("to_home") + "/../home", "*", "yes"}},
        {"dirdelete", {"/"}},
        {"dirdelete", {"/usr"}},
        {"dirdelete", {"/etc"}},
        {"dirdelete", {home}},
    };
    for (const Case& c : cases) {
        events_.clear();
        EXPECT_EQ(RunCode(c.code, c.pars), "0") << c.pars.join(' ').toStdString();
        ASSERT_EQ(Errors().size(), 1) << c.pars.join(' ').toStdString();
        EXPECT_TRUE(Errors()[0].contains("are never deleted by a script"));
    }
    EXPECT_TRUE(QFile::exists(home + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(home + "/docs/deep.txt"));
    // Without subfolders the home's own files may go, as the user allowed.
    events_.clear();
    // The guard on deletefiles depends on the subfolder choice: the folder refused above is
    // accepted with "no", and docs/deep.txt is out of reach.
    EXPECT_EQ(RunCode("deletefiles", {home, "keep.*", "no"}), "1");
    EXPECT_FALSE(QFile::exists(home + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(home + "/docs/deep.txt"));
}

TEST_F(FileActions, ListCopyAndDeleteWalkTheTreeWithMasksThatIgnoreCase)
{
    Write("a.TXT", "a");
    Write("README", "r");
    Write("sub/b.txt", "b");
    Write("sub/c.doc", "c");
    // This file suits the mask "*.txt" and still is missing from the expected list: the walk does
    // not enter this folder with a dot in its name.
    Write("sub.dot/skipped.txt", "s");
    SetVariable(ctx_, "folder", root_);
    // Sorts the list so that the test does not depend on the order in which the disk returns
    // names. The sort heeds case, which is why README stands before a.TXT in the expected lists.
    const auto lines = [](const QString& list) {
        QStringList l = list.split("\r\n", Qt::SkipEmptyParts);
        l.sort();
        return l;
    };
    EXPECT_EQ(lines(RunCode("listfiles", {"[$folder]", "*.txt", "yes"})),
              (QStringList{At("a.TXT"), At("sub/b.txt")}));
    // "*.*" also finds README, which has no dot, as masks do on Windows.
    EXPECT_EQ(lines(RunCode("listfiles", {root_, "*.*", "no"})), (QStringList{At("README"), At("a.TXT")}));
    EXPECT_EQ(RunCode("listfiles", {At("nowhere"), "*", "no"}), "");

    // The target lies beside the tree, not in it, and does not exist yet; the code has to make it
    // and its sub folder.
    const QString copy = dir_.filePath("copy");
    EXPECT_EQ(RunCode("copyfiles", {root_, copy, "*.txt", "yes"}), "1");
    EXPECT_EQ(Read(copy + "/a.TXT"), "a");
    EXPECT_EQ(Read(copy + "/sub/b.txt"), "b");
    EXPECT_FALSE(QFile::exists(copy + "/sub/c.doc"));

    EXPECT_EQ(RunCode("deletefiles", {root_, "*.TXT", "yes"}), "1");
    EXPECT_FALSE(QFile::exists(At("a.TXT")));
    EXPECT_FALSE(QFile::exists(At("sub/b.txt")));
    EXPECT_TRUE(QFile::exists(At("sub/c.doc")));
    EXPECT_TRUE(QFile::exists(At("README")));

    // An empty folder name is refused with an error and not taken as a relative path into the
    // database's folder.
    EXPECT_EQ(RunCode("deletefiles", {"", "*", "no"}), "0");
    EXPECT_EQ(Errors().filter("Can not delete files in root directory").size(), 1);
}

TEST_F(FileActions, LinksAreNeverFollowedByTheWalk)
{
    const QString outside = dir_.filePath("outside");
    QDir().mkpath(outside);
    {
        QFile f(outside + "/precious.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("p");
    }
    Write("inner/own.txt", "o");
    const auto link = [](const QString& target, const QString& at) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData());
    };
    ASSERT_EQ(link(outside, At("to_outside")), 0);                             // a linked folder
    ASSERT_EQ(link(root_, At("inner/loop")), 0);                               // a loop back up
    ASSERT_EQ(link(outside + "/precious.txt", At("inner/file_link.txt")), 0);  // a linked file

    // Listing goes through the loop once: the walk ends, outside files are not listed.
    const QString listed = RunCode("listfiles", {root_, "*", "yes"});
    EXPECT_FALSE(listed.contains("precious")) << listed.toStdString();
    // Apart from folders and links to folders the tree holds inner/own.txt and
    // inner/file_link.txt, which fits the two pieces. Walking round the loop would meet them again
    // and raise the count.
    EXPECT_EQ(listed.split("\r\n").size(), 2) << listed.toStdString();

    // A copied link is a link to the same place, never a copy of what it points at.
    const QString copy = dir_.filePath("copy");
    EXPECT_EQ(RunCode("copyfiles", {root_, copy, "*", "yes"}), "1");
    EXPECT_TRUE(QFileInfo(copy + "/inner/file_link.txt").isSymLink());
    EXPECT_EQ(QFileInfo(copy + "/inner/file_link.txt").symLinkTarget(), outside + "/precious.txt");
    // The link to a folder is neither copied as a link nor entered. This check would see either,
    // since it follows links and the outside folder exists.
    EXPECT_FALSE(QFileInfo::exists(copy + "/to_outside"));

    // Deleting removes the link itself; what it pointed at stays.
    EXPECT_EQ(RunCode("deletefiles", {root_, "*", "yes"}), "1");
    EXPECT_FALSE(QFileInfo(At("inner/file_link.txt")).isSymLink());
    EXPECT_FALSE(QFile::exists(At("inner/own.txt")));
    EXPECT_EQ(Read(outside + "/precious.txt"), "p");
    // The link to a folder also survives the deletion; of the links, the one to a file was
    // removed.
    EXPECT_TRUE(QFileInfo(At("to_outside")).isSymLink());
}

TEST_F(FileActions, CodesThatWriteAskOncePerDatabase)
{
    const QStringList writers = {"writefile", "namefile",    "dircreate",
                                 "dirdelete", "deletefiles", "copyfiles"};
    const QStringList readers = {"readfile", "readfilea", "listfiles"};
    // Holds the table's flag against both lists; a code in neither list is passed over.
    for (const ActionArm& arm : ActionArms()) {
        if (writers.contains(arm.Code))
            EXPECT_TRUE(arm.WritesFiles) << arm.Code.toStdString();
        if (readers.contains(arm.Code))
            EXPECT_FALSE(arm.WritesFiles) << arm.Code.toStdString();
    }
    answer_ = kMsgNo;
    EXPECT_EQ(RunCode("writefile", {At("asked.txt"), "x"}), "0");
    EXPECT_FALSE(QFile::exists(At("asked.txt")));
    // asked.txt does not exist, so a rename that was tried would leave the empty text. The "0"
    // shows that the refusal came first.
    EXPECT_EQ(RunCode("namefile", {At("asked.txt"), At("b.txt")}), "0");
    EXPECT_EQ(boxes_.size(), 2);
    answer_ = kMsgYes;
    EXPECT_EQ(RunCode("writefile", {At("asked.txt"), "x"}), "1");
    EXPECT_EQ(RunCode("dircreate", {At("made")}), "1");
    // A No is not remembered: the two refused calls asked once each. The Yes for writefile is the
    // third question, and dircreate then runs without a fourth.
    EXPECT_EQ(boxes_.size(), 3);
}

TEST_F(FileActions, BadNamesFailClearly)
{
    // A name of 4000 characters is far beyond the 255 bytes that common Linux file systems allow
    // for one name.
    const QString longName = At(QString(4000, 'n'));
    const QString crlf = At("two\r\nlines.txt");
    Write("src.txt", "s");
    EXPECT_EQ(RunCode("writefile", {longName, "x"}), "0");
    EXPECT_EQ(RunCode("readfile", {longName}), "");
    EXPECT_EQ(RunCode("namefile", {At("src.txt"), longName}), "");
    EXPECT_EQ(RunCode("readfilea", {longName, "exi"}), "");
    // Four calls fail but two log it: readfile and namefile report an error, while writefile and
    // readfilea show the failure only in their result.
    EXPECT_EQ(Errors().size(), 2);
    EXPECT_EQ(Read(At("src.txt")), "s");
    // A name holding a line break is a name like any other.
    EXPECT_EQ(RunCode("writefile", {crlf, "x"}), "1");
    EXPECT_EQ(RunCode("readfile", {crlf}), "x");
}

// Without a database a name without a folder lies in the program's own temp folder, made for
// this run and closed to others; never in the shared temp folder, where anybody may have left
// a file or a link of that name, nor in the folder of a database closed before.
TEST_F(FileActions, WithoutADatabaseARelativeNameLiesInTheProgramsOwnTempFolder)
{
    struct Case {
        const char* what;
        bool keptPath;  // the closed database's path is still known
    };
    for (const Case& c : {Case{"none opened", false}, Case{"one closed", true}}) {
        SCOPED_TRACE(c.what);
        Globals().NoDatabase = true;
        Model().DatabaseNow.FilePath = c.keptPath ? path_ : QString();
        // The process number keeps test runs at the same time from meeting on one name in the
        // shared temp folder.
        const QString name = QStringLiteral("zym_relative_%1.txt").arg(QCoreApplication::applicationPid());
        const QString shared = QDir(QDir::tempPath()).filePath(name);
        // A file left there by an earlier run would make the check after the write fail for no
        // reason.
        QFile::remove(shared);
        EXPECT_EQ(RunCode("writefile", {name, "mine"}), "1");
        EXPECT_FALSE(QFileInfo::exists(shared));
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath(name)));
        const QString own = GetTempFolder();
        ASSERT_FALSE(own.isEmpty());
        EXPECT_EQ(Read(own + name), "mine\r\n");
        EXPECT_EQ(RunCode("readfile", {name}), "mine");
        EXPECT_EQ(RunCode("readfilea", {name, "exi"}), "1");
        EXPECT_EQ(RunCode("dircreate", {"made_here"}), "1");
        EXPECT_TRUE(QFileInfo(own + "made_here").isDir());
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath("made_here")));
        EXPECT_TRUE(Errors().isEmpty());
        QFile::remove(shared);
        // The second pass must start with a fresh folder; if made_here were still there, dircreate
        // would return "0".
        RemoveTempFolder();
    }
}

}  // namespace
