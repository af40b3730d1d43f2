/*
 * Checks how language files become one run of text slots that GetText reads by group and item. The
 * tests write small files into the fixture's program folder and load them either directly with
 * txtLoad or through LoadCurrentLang, which also fills the language menu and settles the language
 * code. A group only marks the slot where it starts, so an item number past its end reaches the
 * texts of the next group. Table, menu and options are shared module state, which the fixture
 * resets around each test.
 */
#include "startup_fixture.h"

namespace {
class TextTable : public StartupFixture {
protected:
    QString lang(const QString& code)
    {
        return prog + QStringLiteral("Texts/main_") + code + QStringLiteral(".txt");
    }
};

TEST_F(TextTable, LineGrammar)
{
    // The items fill slots 0 to 5: "x", "second \r\nline", "a b", an empty one, "after empty" and
    // "last". Group 12 starts at slot 0, group 13 at 2 and group 14 at 5. Item 4 of group 12 is
    // therefore slot 4, "after empty". The bracketed lines and "0012" take no slot.
    WriteFile(lang("eng"),
              "[lang English]\r\n"
              "0012\r\n"  // four characters: skipped, opens no group
              "00012  x\r\n"
              "       second [BR]line\r\n"
              "00013  a ##translate##b\r\n"
              "      \r\n"  // six characters: an empty item that takes a slot
              "       after empty\r\n"
              "[section]\r\n"
              "00014  last\n");  // a line ending without CR reads the same
    ASSERT_TRUE(txtLoad(lang("eng"), 0));
    struct Case {
        int group, item;
        const char* text;
    } cases[] = {
        {12, 0, "x"},
        {12, 1, "second \r\nline"},
        {13, 0, "a b"},
        {13, 1, ""},
        {13, 2, "after empty"},
        {14, 0, "last"},
        // Past a group's end the following lines answer.
        {12, 3, ""},
        {12, 4, "after empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetText(c.group, c.item), QString::fromUtf8(c.text)) << c.group << "/" << c.item;
    // The empty item counts as well; without it the sum would be 5.
    EXPECT_EQ(TextTables().TextCount, 6);
}

// A file saved with a byte order mark reads as one without: the mark is no part of the first
// group's number.
TEST_F(TextTable, AByteOrderMarkOpensNoGroup)
{
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, so "\xBF00012" would be read as one number. The second item ends in two CRs, and
    // neither may stay in the text. The last line has no line end and must still be read.
    WriteFile(lang("eng"), "\xEF\xBB\xBF"
                           "00012  first\r\n"
                           "       caf\xC3\xA9\r\r\n"
                           "00013  last");
    ASSERT_TRUE(txtLoad(lang("eng"), 0));
    EXPECT_EQ(GetText(12, 0), QStringLiteral("first"));
    EXPECT_EQ(GetText(12, 1), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(GetText(13, 0), QStringLiteral("last"));
    EXPECT_EQ(TextTables().TextCount, 3);
}

TEST_F(TextTable, OutsideTheTableIsEmptyNeverACrash)
{
    WriteFile(lang("eng"), "00001  one\r\n");
    txtLoad(lang("eng"), 0);
    // Group 1 starts at slot 0, so item -5 points before the table. The pairs at 32767 and -32768
    // are the ends of the 16-bit range, and their sums lie outside it.
    const int cases[][2] = {{10001, 0},     {-10001, 0},      {1, 10001}, {1, -5},
                            {32767, 32767}, {-32768, -32768}, {99999, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetText(c[0], c[1]), QString()) << c[0] << "/" << c[1];
    // A group no file opened counts from slot 0.
    EXPECT_EQ(GetText(500, 0), QStringLiteral("one"));
}

TEST_F(TextTable, ProductFileUnderNegatedGroups)
{
    WriteFile(lang("eng"), "00012  main twelve\r\n");
    // The product file has the same group number as the main file; its groups are stored negated,
    // 12 as -12, so the two cannot collide in the shared table.
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/soft_eng.txt"), "00012  product twelve\r\n");
    Options().LangCode = QStringLiteral("eng");
    LoadCurrentLang();
    EXPECT_EQ(GetText(12, 0), QStringLiteral("main twelve"));
    EXPECT_EQ(GetText(-12, 0), QStringLiteral("product twelve"));
    // A reload starts the slots over and keeps both.
    LoadCurrentLang();
    // One slot from each file. If the reload appended instead of starting over, the count would be
    // 4.
    EXPECT_EQ(TextTables().TextCount, 2);
    EXPECT_EQ(GetText(-12, 0), QStringLiteral("product twelve"));
}

TEST_F(TextTable, GroupOutOfRangeAndFullTableKeepWhatCameBefore)
{
    // Neither the line of group 20000 nor its item takes a slot: "kept" is slot 0 and "two" is
    // slot 1. That is why item 1 of group 1 answers "two".
    QByteArray text = "00001  kept\r\n20000  out of range\r\n       its item\r\n00002  two\r\n";
    WriteFile(lang("eng"), text);
    txtLoad(lang("eng"), 0);
    EXPECT_EQ(GetText(1, 0), QStringLiteral("kept"));
    EXPECT_EQ(GetText(1, 1), QStringLiteral("two"));
    EXPECT_EQ(GetText(2, 0), QStringLiteral("two"));

    QByteArray big = "00001  first\r\n";
    // More lines than the table has room for. The load stops filling but still reports success,
    // and the first text stays readable.
    for (int i = 0; i < 10100; ++i)
        big += "       filler\r\n";
    big += "00002  too late\r\n";
    WriteFile(lang("eng"), big);
    EXPECT_TRUE(txtLoad(lang("eng"), 0));
    EXPECT_EQ(GetText(1, 0), QStringLiteral("first"));
    EXPECT_EQ(TextTables().TextCount, kTextSlots - 1);
}

TEST_F(TextTable, LanguageChoiceAndMenu)
{
    WriteFile(lang("deu"), "[lang Deutsch]\r\n00001  Eins\r\n");
    QByteArray late;
    for (int i = 0; i < 11; ++i)
        late += "; filler line\r\n";
    late += "[lang Too Late]\r\n00001  One\r\n";
    WriteFile(lang("eng"), late);
    // None of these is a language file.
    for (const char* other : {"main_toolong.txt", "main_ab.txt", "xmain_eng.txt", "main_eng.txt.bak",
                              "main_eng.text", "main_eng_txt"})
        WriteFile(prog + QStringLiteral("Texts/") + QString::fromLatin1(other), "[lang X]\r\n");
    // A folder whose name fits the pattern of a language file must not reach the menu either.
    QDir(prog).mkpath(QStringLiteral("Texts/main_dir.txt"));

    struct Case {
        const char* current;
        const char* loaded;
        const char* text;
    } cases[] = {
        {"eng", "eng", "One"},
        {"ENG", "eng", "One"},   // the menu ticks without case, the file is looked for as given
        {"fra", "deu", "Eins"},  // no file: the first listed
    };
    for (const Case& c : cases) {
        // Without this reset a text left by the case before could answer for a load that did
        // nothing.
        ResetTextTable();
        Options().LangCode = QString::fromLatin1(c.current);
        LoadCurrentLang();
        const auto& menu = TextTables().LanguageMenu;
        ASSERT_EQ(menu.size(), 2u);
        EXPECT_EQ(menu[0].Caption, QStringLiteral("Deutsch"));
        EXPECT_EQ(menu[0].Tag, QStringLiteral("deu"));
        EXPECT_EQ(menu[1].Caption, QStringLiteral("???"));
        // For "fra" the option itself changes to "deu", the language really loaded. The comparison
        // is made in lower case because of the "ENG" case.
        EXPECT_EQ(Options().LangCode.toLower(), QString::fromLatin1(c.loaded)) << c.current;
        EXPECT_EQ(GetText(1, 0), QString::fromLatin1(c.text)) << c.current;
    }
}

TEST_F(TextTable, LanguageFilesAreFoundWhateverTheCaseOfTheirNames)
{
    WriteFile(lang("eng"), "[lang English]\r\n00001  One\r\n");
    WriteFile(prog + QStringLiteral("Texts/MAIN_FRA.TXT"), "[lang Francais]\r\n00001  Un\r\n");
    Options().LangCode = QStringLiteral("eng");
    LoadCurrentLang();
    QStringList tags;
    for (const LanguageMenuItem& item : TextTables().LanguageMenu)
        tags << item.Tag;
    // Sorting makes the test independent of the order in which the folder is listed. Capitals sort
    // before small letters, so "FRA" comes first; the tag keeps the case of the file name.
    tags.sort();
    EXPECT_EQ(tags, QStringList({QStringLiteral("FRA"), QStringLiteral("eng")}));
    EXPECT_EQ(GetText(1, 0), QStringLiteral("One"));
}

TEST_F(TextTable, NoLanguageFileLeavesTheTable)
{
    // Texts is empty in this test, so the load finds nothing. No file opened group 0, so
    // GetText(0, 0) reads slot 0, where this marker was put.
    TextTables().TextTable[0] = QStringLiteral("old");
    Options().LangCode = QStringLiteral("eng");
    LoadCurrentLang();
    EXPECT_EQ(GetText(0, 0), QStringLiteral("old"));
    EXPECT_TRUE(TextTables().LanguageMenu.empty());
}

TEST_F(TextTable, DictionaryPathFollowsTheLanguage)
{
    Options().LangCode = QStringLiteral("eng");
    const QString path = GetDictionaryPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/dict_eng.txt"))) << path.toStdString();
    // The fixture points XDG_DATA_HOME into the temporary folder, so the path must lie there and
    // not in the real user's data folder.
    EXPECT_TRUE(path.startsWith(tmp.path() + QStringLiteral("/data/"))) << path.toStdString();
}
}  // namespace
