/*
 * Checks how parser definition files are turned into TextParserDef entries, alone and as a folder.
 * A test builds the bytes of a file in memory, writes them to a temporary folder, reads them back
 * through the real reader and compares the fields. Bodies are mostly appended to one shared
 * header, so a test spells out just the lines it is about. The loaded table is global, which is
 * why it is reset after a test.
 */
#include "windows/mainwin/text_parsers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TextParsersTest : public ::testing::Test {
protected:
    void TearDown() override { ResetTextParsers(); }

    void Write(const char* name, const QByteArray& text)
    {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    TextParserDef Read(const QByteArray& text, bool expected = true)
    {
        // One file name serves all calls. Write truncates it, so several reads in one test never
        // see each other's bytes.
        Write("one.txt", text);
        TextParserDef def;
        EXPECT_EQ(ReadTextParserFile(dir_.filePath(QStringLiteral("one.txt")), def), expected);
        return def;
    }

    QTemporaryDir dir_;
};

// The second line holds a quoted text and a number. The comma inside the quotes must not split it:
// the text is "Shop, online", the number 42.
const QByteArray kHead = "Order mail parser\r\n\"Shop, online\", 42\r\nkey words follow\r\n";

TEST_F(TextParsersTest, ReadsHeaderKeywordsOfBothKindsAndRules)
{
    // The first NOKEYWORDS switches the kind from 0 to 1; the second is then an ordinary word of
    // kind 1. Blanks around a key word stay, but the unquoted marker " Total " is trimmed, and
    // RETURN becomes CR LF.
    const TextParserDef def =
        Read(kHead + "Order no.\r\n  with blanks  \r\nNOKEYWORDS\r\nCancelled\r\nNOKEYWORDS\r\n"
                     "FIELD_ID,START,END\r\n7,\"Name: \",RETURN\r\n12, Total ,EUR\r\n");
    EXPECT_TRUE(def.Name.isEmpty());
    EXPECT_EQ(def.HeaderText, "Shop, online");
    EXPECT_EQ(def.HeaderNumber, 42);
    ASSERT_EQ(def.KeywordCount, 4);
    const char* words[] = {"Order no.", "  with blanks  ", "Cancelled", "NOKEYWORDS"};
    const int16_t kinds[] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(def.Keywords[i], QString::fromLatin1(words[i])) << i;
        EXPECT_EQ(def.KeywordKinds[i], kinds[i]) << i;
    }
    ASSERT_EQ(def.FieldCount, 2);
    EXPECT_EQ(def.FieldIds[0], 7);
    EXPECT_EQ(def.StartMarkers[0], "Name: ");
    EXPECT_EQ(def.EndMarkers[0], "\r\n");
    EXPECT_EQ(def.FieldIds[1], 12);
    EXPECT_EQ(def.StartMarkers[1], "Total");
    EXPECT_EQ(def.EndMarkers[1], "EUR");
}

TEST_F(TextParsersTest, MarkerLinesAndEdges)
{
    struct Case {
        const char* name;
        QByteArray body;
        int keywords;
        int firstKind;
        int rules;
    };
    // Where no key word is read, the first kind of 0 is just the untouched default.
    const Case cases[] = {
        {"no key words", "FIELD_ID,START,END\r\n1,a,b\r\n", 0, 0, 1},
        {"only must-not words", "NOKEYWORDS\r\nSpam\r\nFIELD_ID,START,END\r\n1,a,b\r\n", 1, 1, 1},
        {"lower-case marker is a key word", "field_id,start,end\r\nFIELD_ID,START,END\r\n1,a,b\r\n", 1, 0, 1},
        {"ends right after the marker", "Word\r\nFIELD_ID,START,END\r\n", 1, 0, 0},
        {"blank lines after the rules", "FIELD_ID,START,END\r\n1,a,b\r\n\r\n\r\n", 0, 0, 1},
    };
    for (const Case& c : cases) {
        const TextParserDef def = Read(kHead + c.body);
        EXPECT_EQ(def.KeywordCount, c.keywords) << c.name;
        EXPECT_EQ(def.KeywordKinds[0], c.firstKind) << c.name;
        EXPECT_EQ(def.FieldCount, c.rules) << c.name;
    }
}

TEST_F(TextParsersTest, FilesThatEndEarlyAreRefused)
{
    // In turn: an empty file, a body without the FIELD_ID line, and a header cut after one line.
    Read("", false);
    Read(kHead + "Word\r\nNOKEYWORDS\r\nOther\r\n", false);
    Read("only one line\r\n", false);
}

// Numbers beyond 32 bits were once converted whatever they were.
TEST_F(TextParsersTest, NumbersBeyond32BitsRefuseTheFile)
{
    const QByteArray rules = "Word\r\nFIELD_ID,START,END\r\n";
    Read(kHead + rules + "2,a,b\r\n", true);
    // 99999999999 lies above 2147483647 and -3000000000 below -2147483648. In the last read a good
    // rule comes first, and the file is still refused as a whole.
    Read("Parser\r\n\"Shop\", 99999999999\r\nkey words follow\r\n" + rules + "2,a,b\r\n", false);
    Read(kHead + rules + "2,a,b\r\n-3000000000,c,d\r\n", false);
}

TEST_F(TextParsersTest, MoreThanTheTableHoldsIsDropped)
{
    QByteArray body = kHead;
    for (int i = 0; i < 140; ++i)
        body += "word" + QByteArray::number(i) + "\r\n";
    body += "FIELD_ID,START,END\r\n";
    for (int i = 0; i < 140; ++i)
        body += QByteArray::number(i) + ",s,e\r\n";
    const TextParserDef def = Read(body);
    EXPECT_EQ(def.KeywordCount, kTextParserSlots);
    // Word i sits in slot i, so this shows that the first words are kept and the surplus is cut
    // from the end.
    EXPECT_EQ(def.Keywords[128], "word128");
    EXPECT_EQ(def.FieldCount, kTextParserSlots);
    EXPECT_EQ(def.FieldIds[128], 128);
}

TEST_F(TextParsersTest, FolderGivesOneEntryPerParserFile)
{
    const QByteArray good = kHead + "FIELD_ID,START,END\r\n1,a,b\r\n";
    Write("a.txt", good);
    Write("b.txt", kHead + "W\r\nFIELD_ID,START,END\r\n2,a,b\r\n");
    Write("c.dat", good);
    Write("empty.txt", "");
    LoadTextParsersFrom(dir_.path());
    ASSERT_EQ(TextParserCount(), 2);
    // The expected order is the unsorted order of the directory, so the same listing is taken here
    // instead of assuming a.txt comes first. The empty file is listed but fills no slot, so slot
    // must not advance for it.
    const QStringList listed =
        QDir(dir_.path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Unsorted);
    int slot = 0;
    for (const QString& name : listed) {
        if (name == QLatin1String("empty.txt"))
            continue;
        EXPECT_EQ(TextParsers()[static_cast<size_t>(slot++)].FieldIds[0], name == "a.txt" ? 1 : 2);
    }
    // A missing folder must also clear the two entries of the load before.
    LoadTextParsersFrom(dir_.filePath(QStringLiteral("missing")));
    EXPECT_EQ(TextParserCount(), 0);
}

}  // namespace
