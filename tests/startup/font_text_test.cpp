// The text form of a font as styles and elements store it: bold, italic, face and size,
// separated by character 13.
#include "startup/font_settings.h"

#include <gtest/gtest.h>

namespace {

struct FontTextCase {
    const char* text;  // '|' stands for character 13
    bool bold;
    bool italic;
    const char* name;
    int size;
};

class FontTextReading : public ::testing::TestWithParam<FontTextCase> {};

TEST_P(FontTextReading, GivesEachFieldInItsPlace)
{
    const FontTextCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    text.replace(QLatin1Char('|'), QChar(13));
    const FontDef font = TextToFont(text);
    EXPECT_EQ(font.Bold, c.bold);
    EXPECT_EQ(font.Italic, c.italic);
    EXPECT_EQ(font.Name, QString::fromUtf8(c.name));
    EXPECT_EQ(font.Size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FontTextReading,
    ::testing::Values(FontTextCase{"True|False|Arial|12", true, false, "Arial", 12},
                      FontTextCase{"False|True|Times New Roman|9", false, true, "Times New Roman", 9},
                      // Missing fields are empty; fields after the size are ignored.
                      FontTextCase{"True", true, false, "", 0},
                      FontTextCase{"False|True", false, true, "", 0},
                      FontTextCase{"True|True|Sans", true, true, "Sans", 0},
                      FontTextCase{"True|True|Sans|10|extra|more", true, true, "Sans", 10},
                      FontTextCase{"|||", false, false, "", 0},
                      FontTextCase{"true|TRUE|x|8", false, false, "x", 8},
                      // The size is rounded half to even and must fit 16 bits.
                      FontTextCase{"False|False|Sans|12.5", false, false, "Sans", 12},
                      FontTextCase{"False|False|Sans|13.5", false, false, "Sans", 14},
                      FontTextCase{"False|False|Sans|40000", false, false, "Sans", 0},
                      FontTextCase{"False|False|Sans|-7", false, false, "Sans", -7},
                      FontTextCase{"False|False|Sans|abc", false, false, "Sans", 0},
                      FontTextCase{"False|False||11|", false, false, "", 11}));

TEST(FontText, WrittenAndReadBackIsTheSameFont)
{
    FontDef font;
    font.Bold = true;
    font.Italic = false;
    font.Name = QStringLiteral("DejaVu Serif");
    font.Size = 14;
    const FontDef back = TextToFont(FontToText(font));
    EXPECT_EQ(back.Bold, font.Bold);
    EXPECT_EQ(back.Italic, font.Italic);
    EXPECT_EQ(back.Name, font.Name);
    EXPECT_EQ(back.Size, font.Size);
}

}  // namespace
