#include "common/name_digest.h"

#include "platform/vb/vb_codepage.h"

#include <gtest/gtest.h>

namespace {

// Digests are stored in formulas and with variables: these values must never change.
TEST(NameDigest, PinnedValues)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* digits;
    };
    const std::vector<Case> cases = {
        {"total", "1614019722000", "984509293544106"},
        {"a", "9700029100000", "519996101194106"},
        {"abcdefgh", "3660024210000", "648909673114395"},
        {"abcdefghi", "4605025365000", "1.74847853624825"},
        {"user name", "4386026602000", "1.65063780743315"},
        {"a_long_variable_name_here", "1865445314000", "6.95767559280301"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HashNameBytes(c.name), c.bytes) << c.name;
        EXPECT_EQ(HashNameDigits(c.name), c.digits) << c.name;
    }
}

TEST(NameDigest, IgnoresCaseAndCodePageAndAlwaysHas13Digits)
{
    EXPECT_EQ(HashNameBytes("Total"), HashNameBytes("total"));
    EXPECT_EQ(HashNameDigits("TOTAL"), HashNameDigits("total"));
    for (const char* n : {"x", "total", "a rather long variable name with blanks", "Übersicht"}) {
        const QString d = HashNameBytes(QString::fromUtf8(n));
        EXPECT_EQ(d.size(), 13) << n;
        for (QChar c : d)
            EXPECT_TRUE(c.isDigit()) << n;
    }
    const QString before = HashNameBytes(QString::fromUtf8("Übersicht"));
    vb::SetAnsiCodePage("windows-1251");
    EXPECT_EQ(HashNameBytes(QString::fromUtf8("Übersicht")), before);
    vb::ResetCodePageState();
}

TEST(NameDigest, NamesOfEightCharactersUseTheirBlockTwice)
{
    // Blocks: j = 0 and j = 1 both take the whole name, so the second adds the same digits
    // weighted by 2 plus 1 per character; a name of nine characters ends with another block.
    EXPECT_NE(HashNameDigits("abcdefgh"), HashNameDigits("abcdefgi"));
    EXPECT_NE(HashNameDigits("abcdefgh"), HashNameDigits("abcdefgh "));
}

}  // namespace

namespace {

// The variable look-up takes a 13-character reference for a bytes digest: a digits digest
// that came out 13 characters long would never be found.
TEST(NameDigest, DigitsDigestIsNeverThirteenCharactersLong)
{
    EXPECT_EQ(HashNameDigits("h4be9"), "45131831631061");
    EXPECT_EQ(HashNameDigits("7g3wre"), "45194315441161");
    for (const char* n : {"a", "total", "h4be9", "x8d2p", "da 8r"})
        EXPECT_NE(HashNameDigits(n).size(), 13) << n;
}

}  // namespace
