/*
 * Checks the folders the program makes for itself, a user data folder filled from delivered files
 * and a private temporary folder for each run, along with link files, the volume serial and
 * substring counting. SetUp lays out a definition, a default options.ini and three delivered files
 * before each test. The delivered files are copied beside the caller, so WaitForDeliveredCopies
 * has to come before a test looks for them. ProgramFolders() keeps results between calls, and
 * tests reset or overwrite it to steer the next one.
 */
#include "startup_fixture.h"

#include "common/param_string.h"

#include <sys/stat.h>

namespace {
class Folders : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        QString pars;
        SetPar(pars, QStringLiteral("softname"), QStringLiteral("Sample"));
        SetPar(pars, QStringLiteral("db_ext"), QStringLiteral("abc"));
        // softname, build and soft_uid all return in the name of the user data folder, "Sample 7
        // 05701 uid".
        SetPar(pars, QStringLiteral("build"), QStringLiteral("7"));
        SetPar(pars, QStringLiteral("soft_uid"), QStringLiteral("uid"));
        WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(pars));
        LoadEngineSettings();
        WriteFile(prog + QStringLiteral("data/options.ini"), "\"\"\r\n");
        for (const char* name : {"example.abc", "demo.abc", "templates.dat"})
            WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/") + QString::fromLatin1(name), name);
    }
};

TEST_F(Folders, UserDataFolderIsMadeFilledAndRestored)
{
    const QString folder = GetUserDataFolder();
    // The examples come in beside the start.
    WaitForDeliveredCopies();
    EXPECT_EQ(folder, tmp.path() + QStringLiteral("/data/Sample 7 05701 uid/"));
    for (const char* name : {"options.ini", "example.abc", "demo.abc", "templates.dat"})
        EXPECT_TRUE(QFileInfo::exists(folder + QString::fromLatin1(name))) << name;

    // Only the options file comes back once the folder exists.
    QFile::remove(folder + QStringLiteral("options.ini"));
    QFile::remove(folder + QStringLiteral("demo.abc"));
    // The new content shows whether the second call copies the delivered example over the user's
    // file.
    WriteFile(folder + QStringLiteral("example.abc"), "the user's own");
    EXPECT_EQ(GetUserDataFolder(), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("options.ini")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("demo.abc")));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("example.abc")), QByteArray("the user's own"));
}

TEST_F(Folders, MissingDefaultsAreReportedNotFatal)
{
    QFile::remove(prog + QStringLiteral("data/options.ini"));
    QFile::remove(prog + QStringLiteral("KRX_QV_ENGINE/demo.abc"));
    const QString folder = GetUserDataFolder();
    WaitForDeliveredCopies();
    // With two source files gone, the folder and the remaining example must still arrive.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("example.abc")));
    bool reported = false;
    // Each event is a pair with its kind first; one warning among them is enough.
    for (const auto& e : events)
        reported |= e.first == QLatin1String("warning");
    EXPECT_TRUE(reported);
}

TEST_F(Folders, TempFolderIsPrivateAndUniquePerRun)
{
    const QString first = GetTempFolder();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(first).fileName().isEmpty());
    // After a trailing slash QFileInfo::fileName() is empty, so the last part of the path is taken
    // from QDir::dirName().
    EXPECT_TRUE(QDir(first).dirName().startsWith(QStringLiteral("zym_temp")));
    EXPECT_EQ(GetTempFolder(), first);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &st), 0);
    // The mask drops the file type bits from st_mode; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A file in a subfolder means that the removal has to work through the whole tree.
    WriteFile(first + QStringLiteral("inside/file.txt"), "x");
    // A second copy of the program gets another folder.
    ResetProgramFolders();
    // The reset forgets the first folder but leaves it on disk, so both exist at this point.
    const QString second = GetTempFolder();
    EXPECT_NE(second, first);
    RemoveTempFolder();
    EXPECT_FALSE(QFileInfo::exists(second));
    // RemoveTempFolder works on the folder recorded here, so the first one is put back to have it
    // deleted too.
    ProgramFolders().TempFolder = first;
    RemoveTempFolder();
    EXPECT_FALSE(QFileInfo::exists(first));
}

TEST_F(Folders, LinkFilesOpenTheConnectionWizard)
{
    struct Case {
        const char* content;
        bool wizard;
    } cases[] = {{"network link\r\nhost", true}, {"Network link", false}, {"plain data", false}};
    for (const Case& c : cases) {
        // Without this, a wizard request from an earlier case would count for this one.
        events.clear();
        const QString path = tmp.path() + QStringLiteral("/link.abc");
        WriteFile(path, c.content);
        // The result is false even when the wizard is asked for, so the events have to show the
        // difference. The link text is matched by case: "Network link" does not count.
        EXPECT_FALSE(OpenNetworkLinkFile(path));
        bool asked = false;
        for (const auto& e : events)
            asked |= e.second.contains(QStringLiteral("ShowWizard"));
        EXPECT_EQ(asked, c.wizard) << c.content;
    }
    EXPECT_FALSE(OpenNetworkLinkFile(tmp.path() + QStringLiteral("/missing")));
}

TEST_F(Folders, VolumeSerialIsKeptAndOccurrencesOverlap)
{
    const int32_t serial = GetSystemVolumeSerial();
    // The real serial differs between machines, so a known value is planted to show that a kept
    // one is returned.
    ProgramFolders().VolumeSerial = 12345;
    EXPECT_EQ(GetSystemVolumeSerial(), 12345);
    (void)serial;
    struct Case {
        const char* text;
        const char* find;
        int16_t count;
    } cases[] = {{"aaaa", "aa", 3}, {"abcabc", "abc", 2}, {"abc", "ABC", 0}, {"abc", "", 0}, {"", "a", 0}};
    // "aa" starts at positions 0, 1 and 2 of "aaaa", which gives 3; skipping past each match would
    // give 2. An empty search text counts as 0.
    for (const Case& c : cases)
        EXPECT_EQ(CountOccurrences(QString::fromLatin1(c.text), QString::fromLatin1(c.find)), c.count)
            << c.text;
}
}  // namespace
