/*
 * Runs the file functions on real files in a temporary folder: listing, copying, renaming,
 * deleting, attributes, error numbers and whole-file saves. Every fixture test starts from the
 * same small tree, whose names mix upper and lower case because lookups must ignore case yet
 * report the name on disk. Two things outlive a single call: the listing that Dir continues when
 * it has no pattern, and the current folder that ChDir sets. The fixture resets the first, and the
 * test that changes the second puts it back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "error_of.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_fs.h"

using namespace vb;

namespace {

// The test framework builds a new object for each test, so no test sees files left by another.
class VbFs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A listing begun by an earlier test could otherwise be continued here, and Dir without a
        // pattern would not raise.
        ResetFsState();
        QDir d(dir_.path());
        // The folders come first, since opening "Folder/inner.txt" for writing does not create its
        // parent.
        d.mkdir("Folder");
        d.mkdir(".hiddenfolder");
        for (const char* n : {"a.txt", "B.TXT", "c.dat", "noext", ".hidden", "Folder/inner.txt"})
            Touch(n, "12345");
    }

    // Opening with WriteOnly empties an existing file, so a second Touch on a name replaces its
    // content.
    void Touch(const QString& name, const QByteArray& bytes) const
    {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // The first call starts the listing and the calls without arguments advance it until an empty
    // name comes. Another Dir call with a pattern inside the loop would replace the listing being
    // walked.
    QStringList AllDir(const QString& pattern, int attributes = vbNormal) const
    {
        QStringList got;
        for (QString n = Dir(pattern, attributes); !n.isEmpty(); n = Dir())
            got.append(n);
        return got;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(VbFs, DirListsMatchesOneByOne)
{
    struct Case {
        QString pattern;
        int attributes;
        QStringList want;
    };
    const QString p = dir_.path();
    // The expected names are in order without regard to case. "*.*" also takes names without a
    // dot, while "*." takes only those. vbDirectory and vbHidden add entries to the plain files
    // and do not filter them out; a hidden folder needs both.
    const Case cases[] = {
        {p + "/*.txt", vbNormal, {"a.txt", "B.TXT"}},  // without case
        {p + "/*.*", vbNormal, {"a.txt", "B.TXT", "c.dat", "noext"}},
        {p + "/*", vbNormal, {"a.txt", "B.TXT", "c.dat", "noext"}},
        {p + "/", vbNormal, {"a.txt", "B.TXT", "c.dat", "noext"}},
        {p + "/*.", vbNormal, {"noext"}},
        {p + "/?.txt", vbNormal, {"a.txt", "B.TXT"}},
        {p + "/??.txt", vbNormal, {}},
        {p + "/*", vbDirectory, {"a.txt", "B.TXT", "c.dat", "Folder", "noext"}},
        {p + "/*",
         vbDirectory | vbHidden,
         {".hidden", ".hiddenfolder", "a.txt", "B.TXT", "c.dat", "Folder", "noext"}},
        {p + "/a.txt", vbNormal, {"a.txt"}},
        {p + "/A.TXT", vbNormal, {"a.txt"}},  // the name as it is on disk
        {p + "/Folder", vbNormal, {}},        // a folder only with vbDirectory
        {p + "/folder", vbDirectory, {"Folder"}},
        {p + "/missing.txt", vbNormal, {}},
        {p + "/nofolder/*.*", vbNormal, {}},
        {p + "\\folder\\*.txt", vbNormal, {"inner.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllDir(c.pattern, c.attributes), c.want) << c.pattern.toStdString();
    EXPECT_EQ(Dir(), "");  // stays empty after the last
}

TEST_F(VbFs, DirWithoutAPatternFirstRaises)
{
    // Error 5 comes only when no listing was ever started; one that has run out keeps giving an
    // empty name.
    EXPECT_EQ(ErrorOf([] { Dir(); }), 5);
}

TEST(VbFsNames, FileNameMatches)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool want;
    };
    // Only * and ? are wildcards here. Brackets and # stand for themselves, so "#?.txt" takes
    // "#1.txt" but not "21.txt".
    const Case cases[] = {
        {"Report.DOC", "*.doc", true}, {"report.doc", "r*t.d?c", true},
        {"a.b.c", "*.c", true},        {"abc", "*.*", true},
        {"abc", "a?c", true},          {"ac", "a?c", false},
        {"abc", "abc.", true},         {"a.c", "*.", false},
        {"x[1].txt", "x[1].*", true},  {"#1.txt", "#?.txt", true},
        {"21.txt", "#?.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameMatches(c.name, c.pattern), c.want) << c.name << " " << c.pattern;
}

TEST_F(VbFs, KillCopyNameAndSizes)
{
    EXPECT_EQ(FileLen(PathOf("a.txt")), 5);
    EXPECT_EQ(FileLen(PathOf("A.Txt")), 5);
    FileCopy(PathOf("a.txt"), PathOf("copy.txt"));
    EXPECT_EQ(FileLen(PathOf("copy.txt")), 5);
    Touch("small.txt", "1");
    FileCopy(PathOf("small.txt"), PathOf("copy.txt"));  // overwrites
    EXPECT_EQ(FileLen(PathOf("copy.txt")), 1);
    Name(PathOf("copy.txt"), PathOf("moved.txt"));
    EXPECT_FALSE(QFile::exists(PathOf("copy.txt")));
    EXPECT_TRUE(QFile::exists(PathOf("moved.txt")));
    // Without case the new name already finds the old file, so the check for an existing target
    // must not take the file for its own obstacle and raise 58.
    Name(PathOf("moved.txt"), PathOf("Moved.txt"));  // a change of case only
    EXPECT_EQ(Dir(PathOf("moved.txt")), "Moved.txt");
    // This takes a.txt, B.TXT, Moved.txt and small.txt, whatever the case of the extension.
    Kill(PathOf("*.TXT"));
    EXPECT_EQ(AllDir(dir_.path() + "/*"), QStringList({"c.dat", "noext"}));
    Kill(PathOf("C.DAT"));
    EXPECT_FALSE(QFile::exists(PathOf("c.dat")));
}

TEST_F(VbFs, Errors)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        int want;
    };
    // 53 stands for a missing file, 76 for a missing folder on the way, 58 for a target that
    // exists and 75 for a folder that cannot be made or removed. Kill does not count a folder as a
    // match, so it reports 53.
    const Case cases[] = {
        {"kill a missing file", [&] { Kill(PathOf("none.txt")); }, 53},
        {"kill with no match", [&] { Kill(PathOf("*.none")); }, 53},
        {"kill a folder", [&] { Kill(PathOf("Folder")); }, 53},
        {"copy a missing file", [&] { FileCopy(PathOf("none"), PathOf("x")); }, 53},
        {"copy into a missing folder", [&] { FileCopy(PathOf("a.txt"), PathOf("no/x")); }, 76},
        {"rename a missing file", [&] { Name(PathOf("none"), PathOf("x")); }, 53},
        {"rename onto a file", [&] { Name(PathOf("a.txt"), PathOf("c.dat")); }, 58},
        {"make an existing folder", [&] { MkDir(PathOf("Folder")); }, 75},
        {"make in a missing folder", [&] { MkDir(PathOf("no/sub")); }, 76},
        {"remove a folder that is not empty", [&] { RmDir(PathOf("Folder")); }, 75},
        {"remove a missing folder", [&] { RmDir(PathOf("none")); }, 76},
        {"length of a missing file", [&] { FileLen(PathOf("none")); }, 53},
        {"date of a missing file", [&] { FileDateTime(PathOf("none")); }, 53},
        {"attributes of a missing file", [&] { GetAttr(PathOf("none")); }, 53},
        {"change to a missing folder", [&] { ChDir(PathOf("none")); }, 76},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.want) << c.what;
}

TEST_F(VbFs, FoldersAttributesAndDates)
{
    MkDir(PathOf("New"));
    EXPECT_EQ(GetAttr(PathOf("new")) & vbDirectory, vbDirectory);
    RmDir(PathOf("NEW"));
    EXPECT_FALSE(QFileInfo::exists(PathOf("New")));
    EXPECT_EQ(GetAttr(PathOf("a.txt")), vbArchive);
    EXPECT_EQ(GetAttr(PathOf(".hidden")) & vbHidden, vbHidden);
    SetAttr(PathOf("a.txt"), vbReadOnly);
    EXPECT_EQ(GetAttr(PathOf("a.txt")) & vbReadOnly, vbReadOnly);
    SetAttr(PathOf("a.txt"), vbNormal);
    EXPECT_EQ(GetAttr(PathOf("a.txt")) & vbReadOnly, 0);
    const double when = FileDateTime(PathOf("a.txt"));
    // The margin of two minutes, in either direction, allows for a slow run and for coarse file
    // times.
    EXPECT_LT(std::abs(DateDiff("s", when, ToAutomationDate(QDateTime::currentDateTime()))), 120);
    // The current folder belongs to the whole process, and this one is deleted with the fixture,
    // so the old one is restored at the end.
    const QString before = CurDir();
    ChDir(PathOf("folder"));
    EXPECT_EQ(QFileInfo(CurDir()).fileName(), "Folder");
    EXPECT_EQ(Dir("*.txt"), "inner.txt");
    ChDir(before);
}

TEST_F(VbFs, ResolvePathMatchesWithoutCase)
{
    // Each part that exists takes its spelling from disk; from the first missing part on, the text
    // stays as given.
    EXPECT_EQ(ResolvePath(PathOf("FOLDER/INNER.TXT")), PathOf("Folder/inner.txt"));
    EXPECT_EQ(ResolvePath(PathOf("folder/new.txt")), PathOf("Folder/new.txt"));  // the missing rest as given
    EXPECT_EQ(ResolvePath(PathOf("none/x")), PathOf("none/x"));
    EXPECT_EQ(NativePath("a\\b\\c"), "a/b/c");
}

#include <QSaveFile>

#include <sys/stat.h>

namespace {

bool IsPipe(const QString& path)
{
    struct stat st {};
    // lstat does not follow links, so a link to a pipe gives false and only a pipe at this very
    // path gives true.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A save aimed at a device or a pipe (here a pipe: a device cannot be made without root)
// would put a plain file in its place; it is refused and the target stays what it was.
TEST_F(VbFs, AWholeSaveNeverReplacesAPipeOrAFolder)
{
    const QString pipe = PathOf(QStringLiteral("pipe"));
    // The pipe is required for the rows below, so the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = PathOf(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(pipe, link));
    struct Case {
        const char* name;
        bool written;
    } cases[] = {{"new.txt", true}, {"a.txt", true}, {"pipe", false}, {"link", false}, {"Folder", false}};
    for (const Case& c : cases) {
        const QString path = PathOf(QString::fromLatin1(c.name));
        EXPECT_EQ(WriteFileWhole("saved", path), c.written) << c.name;
        // The same target is tried again by way of QSaveFile and CommitWhole, which must agree
        // with WriteFileWhole. The open itself may already fail, and that is right only for a
        // target that must not be written.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("saved");
            EXPECT_EQ(CommitWhole(file), c.written) << c.name;
        } else {
            EXPECT_FALSE(c.written) << c.name;
        }
        EXPECT_EQ(SaveTargetUsable(path), c.written) << c.name;
    }
    // A refusal alone is not enough: the pipe, the link and the folder must still be what they
    // were after both attempts.
    EXPECT_TRUE(IsPipe(pipe));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("Folder"))).isDir());
    QFile a(PathOf(QStringLiteral("a.txt")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("saved"));
}

}  // namespace
