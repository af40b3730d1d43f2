// The frames a scanner hands over become a picture only when their parameters and bytes
// agree; every other combination is an error, never a crash or a read past the data.
#include "platform/scan/scan_frames.h"

#include <gtest/gtest.h>

namespace {

using namespace scan;

// Pixels per line come before bytes per line here, while FrameParameters is filled in its own
// order: format, last, bytes, pixels, lines, depth. Both are int32_t, so a swap still compiles. A
// one-pass frame can leave last at true; the earlier passes of a colour set give false.
ScanFrame Frame(int32_t format, int32_t ppl, int32_t bpl, int32_t lines, int32_t depth, QByteArray data,
                bool last = true)
{
    ScanFrame f;
    f.Parameters = FrameParameters{format, last, bpl, ppl, lines, depth};
    f.Data = std::move(data);
    return f;
}

TEST(ScanFramesTest, ParametersThatDisagreeWithTheBytesAreRefused)
{
    // Four pixels of depth 4 fit their 2 bytes, so only the depth is left to refuse. Four RGB
    // pixels of 8 bits need 12 bytes, one more than the line of 11; the short frame also needs 3 *
    // 4 = 12 and has 11. With lines at -1 the height must come from the data, and 3 bytes do not
    // fill one line of 4. The large page announces 2000000000 * 100 bytes, far beyond 32 bits, and
    // brings 10.
    const struct {
        const char* what;
        std::vector<ScanFrame> frames;
    } cases[] = {
        {"no frame", {}},
        {"depth 4", {Frame(kFrameGray, 4, 2, 1, 4, QByteArray(2, 0))}},
        {"depth 0", {Frame(kFrameGray, 4, 4, 1, 0, QByteArray(4, 0))}},
        {"no pixels", {Frame(kFrameGray, 0, 4, 1, 8, QByteArray(4, 0))}},
        {"negative bytes per line", {Frame(kFrameGray, 4, -4, 1, 8, QByteArray(4, 0))}},
        {"a line too short for its pixels", {Frame(kFrameRgb, 4, 11, 1, 8, QByteArray(11, 0))}},
        {"zero lines", {Frame(kFrameGray, 4, 4, 0, 8, QByteArray(4, 0))}},
        {"a short frame", {Frame(kFrameGray, 4, 4, 3, 8, QByteArray(11, 0))}},
        {"unknown lines and no whole one", {Frame(kFrameGray, 4, 4, -1, 8, QByteArray(3, 0))}},
        {"two one-pass frames", {Frame(kFrameGray, 1, 1, 1, 8, "a"), Frame(kFrameGray, 1, 1, 1, 8, "b")}},
        {"two colour passes",
         {Frame(kFrameRed, 1, 1, 1, 8, "a", false), Frame(kFrameGreen, 1, 1, 1, 8, "b")}},
        {"a pass twice",
         {Frame(kFrameRed, 1, 1, 1, 8, "a", false), Frame(kFrameRed, 1, 1, 1, 8, "b", false),
          Frame(kFrameBlue, 1, 1, 1, 8, "c")}},
        {"passes of different widths",
         {Frame(kFrameRed, 1, 2, 1, 8, "aa", false), Frame(kFrameGreen, 2, 2, 1, 8, "bb", false),
          Frame(kFrameBlue, 1, 2, 1, 8, "cc")}},
        {"an unknown kind", {Frame(7, 1, 1, 1, 8, "a")}},
        {"a page too large", {Frame(kFrameGray, 2000000000, 2000000000, 100, 8, QByteArray(10, 0))}},
    };
    for (const auto& c : cases) {
        const AssembledPage page = AssembleFrames(c.frames);
        EXPECT_TRUE(page.Image.isNull()) << c.what;
        EXPECT_FALSE(page.Error.isEmpty()) << c.what;
    }
}

TEST(ScanFramesTest, EachKindOfFrameGivesItsPixels)
{
    // The machine lays out these samples itself, so the row holds for either byte order: the high
    // byte is what must remain, 0x12 of 0x1234 and 0xff of 0xff00.
    uint16_t deep[2] = {0x1234, 0xff00};
    const QByteArray deepBytes(reinterpret_cast<const char*>(deep), 4);
    // In the gray 8 row the third byte, 0x99, pads the line beyond its 2 pixels and must not show.
    // In the colour 1 row the top bits are red 10, green 01 and blue 11, so pixel 0 is (255, 0,
    // 255) and pixel 1 is (0, 255, 255): a set bit means full colour here, unlike gray.
    const struct {
        const char* what;
        std::vector<ScanFrame> frames;
        int width, height;
        QRgb first, last;
    } cases[] = {
        {"gray 8",
         {Frame(kFrameGray, 2, 3, 1, 8, QByteArray("\x10\x20\x99", 3))},
         2,
         1,
         qRgb(16, 16, 16),
         qRgb(32, 32, 32)},
        {"gray 1: a set bit is black",
         {Frame(kFrameGray, 3, 1, 1, 1, QByteArray("\x40", 1))},
         3,
         1,
         qRgb(255, 255, 255),
         qRgb(255, 255, 255)},
        {"gray 16 in the machine's order",
         {Frame(kFrameGray, 2, 4, 1, 16, deepBytes)},
         2,
         1,
         qRgb(0x12, 0x12, 0x12),
         qRgb(0xff, 0xff, 0xff)},
        {"colour 8",
         {Frame(kFrameRgb, 1, 3, 2, 8, QByteArray("\x01\x02\x03\x04\x05\x06", 6))},
         1,
         2,
         qRgb(1, 2, 3),
         qRgb(4, 5, 6)},
        {"colour 1: a byte of eight pixels per channel",
         {Frame(kFrameRgb, 2, 3, 1, 1, QByteArray("\x80\x40\xc0", 3))},
         2,
         1,
         qRgb(255, 0, 255),
         qRgb(0, 255, 255)},
        {"three passes in any order",
         {Frame(kFrameBlue, 1, 1, 1, 8, "\x03", false), Frame(kFrameRed, 1, 1, 1, 8, "\x01", false),
          Frame(kFrameGreen, 1, 1, 1, 8, "\x02")},
         1,
         1,
         qRgb(1, 2, 3),
         qRgb(1, 2, 3)},
        {"unknown lines: the whole lines that came",
         {Frame(kFrameGray, 1, 1, -1, 8, "abc")},
         1,
         3,
         qRgb('a', 'a', 'a'),
         qRgb('c', 'c', 'c')},
        {"more bytes than announced",
         {Frame(kFrameGray, 1, 1, 2, 8, "abcdef")},
         1,
         2,
         qRgb('a', 'a', 'a'),
         qRgb('b', 'b', 'b')},
    };
    for (const auto& c : cases) {
        const AssembledPage page = AssembleFrames(c.frames);
        // A null picture ends the test here, since the size and pixel checks below need a real
        // one.
        ASSERT_FALSE(page.Image.isNull()) << c.what << ": " << page.Error.toStdString();
        EXPECT_EQ(page.Image.width(), c.width) << c.what;
        EXPECT_EQ(page.Image.height(), c.height) << c.what;
        EXPECT_EQ(page.Image.pixel(0, 0), c.first) << c.what;
        EXPECT_EQ(page.Image.pixel(c.width - 1, c.height - 1), c.last) << c.what;
    }
}

}  // namespace
