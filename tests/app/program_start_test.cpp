/*
 * Starts and ends the program inside a prepared folder and checks the state it leaves in memory
 * and on disk. Setup puts the built program's text, option and formula files into that folder, and
 * each test then calls StartProgram on it and closes with EndProgram. The first test runs two such
 * rounds, so that options changed in the first must come back from the options file in the second.
 * The other test looks at the global values right after a start.
 */
#include "startup/startup_fixture.h"

#include "formula/function_table.h"
#include "common/name_digest.h"
#include "common/param_string.h"
#include "app/program_start.h"
#include "startup/text_services.h"

namespace {
// The start in a copy of the built program folder, as a user's first start.
class ProgramStart : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        const QString built = QStringLiteral(ZYM_PROGRAM_DIR) + QLatin1Char('/');
        for (const char* rel : {"Texts/main_eng.txt", "data/options.ini", "data/charsets.ini",
                                "data/math.dat", "KRX_QV_ENGINE/main.dat"}) {
            // QFile::copy does not overwrite, so a file already at the target has to go first. The
            // result of remove is ignored because the file may not be there.
            QFile::remove(prog + QString::fromLatin1(rel));
            // A failed copy here is fatal, so the test body does not run on an incomplete folder.
            ASSERT_TRUE(QFile::copy(built + QString::fromLatin1(rel), prog + QString::fromLatin1(rel)))
                << rel;
        }
    }
};

TEST_F(ProgramStart, TextsOptionsAndLogAtStartAndEnd)
{
    StartProgram(QStringLiteral("-log"), prog);
    EXPECT_TRUE(LogOn());
    const QString log = LogFilePath();
    EXPECT_EQ(Options().LangCode, QStringLiteral("eng"));
    EXPECT_EQ(GetText(4920, 0), QStringLiteral("Log"));
    EXPECT_FALSE(TextTables().LanguageMenu.empty());
    EXPECT_FALSE(FontSettings().CharSetMenu.empty());
    EXPECT_FALSE(SoftNamePlain().isEmpty());
    // Kept as a copy, since the path is needed again after EndProgram to see that the folder is
    // gone.
    const QString temp = ProgramFolders().TempFolder;
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(FunctionTable().LoadedPath.endsWith(QStringLiteral("data/math.dat")));

    Options().GridX = 345;
    AddRecentFile(QStringLiteral("/data/Shop.zym"));
    FinishStart();
    EndProgram();
    EXPECT_FALSE(LogOn());
    EXPECT_FALSE(QFileInfo::exists(temp));
    // The options are encoded between the first pair of double quotes: section 1 of a="xyz" is
    // xyz, which is decoded before GetPar can find a name in it.
    const QString stored =
        DecodeText(QString::fromLatin1(ReadFile(GetOptionsIniPath())).section(QLatin1Char('"'), 1, 1));
    EXPECT_EQ(GetPar(stored, QStringLiteral("gridx")), QStringLiteral("345"));
    EXPECT_EQ(GetPar(stored, QStringLiteral("file0")), QStringLiteral("/data/Shop.zym"));
    EXPECT_FALSE(GetPar(stored, QStringLiteral("firstrun")).isEmpty());
    const QString text = QString::fromUtf8(ReadFile(log));
    EXPECT_TRUE(text.contains(QStringLiteral("***LOG START")));
    EXPECT_TRUE(text.contains(QStringLiteral("LoadCurrentLang")));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("***LOG CLOSE")));

    // The second start reads what the first wrote: no first start any more.
    ResetOptions();
    StartProgram(QString(), prog);
    EXPECT_FALSE(LogOn());
    EXPECT_EQ(Options().GridX, 345);
    EXPECT_EQ(Options().RecentFiles[0], QStringLiteral("/data/Shop.zym"));
    EndProgram();
}

TEST_F(ProgramStart, GlobalDefaults)
{
    StartProgram(QString(), prog);
    const StartupGlobals& g = Globals();
    EXPECT_EQ(g.AppPath, prog);
    EXPECT_EQ(g.EngineDir, QStringLiteral("KRX_QV_ENGINE/"));
    EXPECT_EQ(g.LayoutSize22, 330);
    EXPECT_EQ(g.LayoutSize44, 660);
    EXPECT_EQ(g.LayoutSize40, 600);
    EXPECT_EQ(g.BuiltinVarCount, 23);
    EXPECT_EQ(g.BuiltinVarNames.back(), QStringLiteral("hwnd"));
    EXPECT_EQ(g.BuiltinVarNames.front(), QStringLiteral("date"));
    // Fatal, because the indexes up to 23 are read below. The table is one longer than the count
    // of 23, and its last entry has an empty name.
    ASSERT_EQ(g.BuiltinVarTable.size(), 24u);
    EXPECT_EQ(g.BuiltinVarTable[4].Name, QStringLiteral("_user name"));
    EXPECT_EQ(g.BuiltinVarTable[4].Bytes, HashNameBytes(QStringLiteral("_user name")));
    EXPECT_FALSE(g.BuiltinVarTable[22].Digits.isEmpty());
    EXPECT_TRUE(g.BuiltinVarTable[23].Name.isEmpty());
    EXPECT_TRUE(g.BuiltinVarTable[4].Value.isEmpty());
    EXPECT_TRUE(g.NoDatabase);
    EXPECT_TRUE(
        g.OpenFileFilter.startsWith(SoftNamePlain() + QStringLiteral(" Files (*") + Product().DbExt + ")"));
    EndProgram();
}
}  // namespace
