/*
 * Checks conversion between bytes and QString, both through the ANSI code page in force and
 * through code pages given by name. The ANSI code page is shared by all callers, so the fixture
 * resets it around each test. Stream decoding is checked separately, because a decoder carries
 * bytes from one call to the next.
 */
#include <gtest/gtest.h>

#include "error_of.h"

#include "platform/vb/vb_codepage.h"

using namespace vb;

namespace {

class VbCodePage : public ::testing::Test {
protected:
    void SetUp() override { ResetCodePageState(); }
    void TearDown() override { ResetCodePageState(); }
};

}  // namespace

TEST_F(VbCodePage, Windows1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = FromAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Byte 0x81 must map to something reversible, or the round trip above would lose it.
    EXPECT_EQ(text[0x81], QChar(0x81));  // unassigned: kept as the C1 control
    EXPECT_EQ(text[0x9F], QChar(0x178));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
}

// Long texts are encoded in blocks; a character outside plain Latin-1 anywhere (first or last
// of a block, in the part after the last whole block) still gets its own code or "?".
TEST_F(VbCodePage, Windows1252EncodesLongTextsCharacterByCharacter)
{
    struct Case {
        QChar ch;
        char byte;
    };
    // U+0080 becomes "?" because byte 0x80 belongs to the euro sign, while U+0081 keeps its byte
    // because no other character claims it.
    const Case cases[] = {
        {QChar(0x20AC), '\x80'}, {QChar(0x0178), '\x9F'}, {QChar(0x0081), '\x81'},
        {QChar(0x0080), '?'},    {QChar(0x0416), '?'},    {QChar(0x00FF), '\xFF'},
    };
    for (const Case& c : cases) {
        // These positions lie on both sides of multiples of 32 and 128; 299 is the last character,
        // in a tail shorter than either.
        for (const int at : {0, 31, 32, 127, 128, 255, 256, 299}) {
            QString text(300, QChar(u'a'));
            text[at] = c.ch;
            QByteArray expected(300, 'a');
            expected[at] = c.byte;
            EXPECT_EQ(ToAnsi(text), expected)
                << "U+" << std::hex << int(c.ch.unicode()) << " at " << std::dec << at;
        }
    }
}

TEST_F(VbCodePage, OtherCodePagesThroughQt)
{
    struct Case {
        const char* codePage;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"windows-1250", "\x8a\xe8", QString::fromUtf8("Šč")}, {"cp850", "\x82\x9c", QString::fromUtf8("é£")},
        {"UTF-8", "\xc3\xa9", QString::fromUtf8("é")},         {"1251", "\xc0", QString::fromUtf8("А")},
        {"ISO-8859-1", "\xe9", QString::fromUtf8("é")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(IsCodePageAvailable(c.codePage)) << c.codePage;
        EXPECT_EQ(DecodeText(c.bytes, c.codePage), c.text) << c.codePage;
        EXPECT_EQ(EncodeText(c.text, c.codePage), c.bytes) << c.codePage;
    }
    EXPECT_EQ(EncodeText(QString::fromUtf8("a€b"), "cp850"), QByteArray("a?b"));
}

TEST_F(VbCodePage, TheAnsiCodePageIsASetting)
{
    EXPECT_EQ(AnsiCodePage(), "windows-1252");
    EXPECT_FALSE(SetAnsiCodePage("no-such-code-page"));
    // A refused name leaves the setting as it was.
    EXPECT_EQ(AnsiCodePage(), "windows-1252");
    ASSERT_TRUE(SetAnsiCodePage("windows-1251"));
    EXPECT_EQ(FromAnsi("\xc0"), QString::fromUtf8("А"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("А")), QByteArray("\xc0"));
    EXPECT_EQ(AnsiByteOf(QChar(0x410)), 0xC0);
    // A character without a byte gives -1 here, so the caller can tell it from a real "?".
    EXPECT_EQ(AnsiByteOf(QChar(0x4E00)), -1);
}

TEST_F(VbCodePage, StreamDecoderJoinsSplitCharacters)
{
    StreamDecoder d("UTF-8");
    // The euro sign takes three bytes in UTF-8. The first two give no text yet and are held until
    // the next call brings the third.
    EXPECT_EQ(d.Decode("\xe2\x82"), "");
    EXPECT_EQ(d.Decode("\xac!"), QString::fromUtf8("€!"));
    StreamDecoder ansi("windows-1252");
    EXPECT_EQ(ansi.Decode("\x80"), QString::fromUtf8("€"));
}
