/*
 * Turns raw scanner frames into one picture with 8 bits per sample. The first frame's format picks
 * the path: Single converts a gray or colour frame, and ThreePass merges three one-channel frames
 * into RGB. Both run CheckFrame before they touch a frame's bytes, and their loops rely on the
 * line count it returns to stay inside the data. A failure comes back as a null image with a text
 * that says why.
 */
#include "platform/scan/scan_frames.h"

#include <QtEndian>

#include <cstring>

namespace scan {

namespace {

// The sample at index s of a line of the given depth, scaled to 0..255. Depth 1 is packed
// with the first sample in the highest bit; depth 16 comes in the machine's byte order.
inline uint8_t Sample(const uchar* line, int64_t s, int32_t depth)
{
    switch (depth) {
    case 1:
        return (line[s >> 3] >> (7 - (s & 7))) & 1 ? 255 : 0;
    case 8:
        return line[s];
    default: {
        // Copied with memcpy because the address need not be aligned for a uint16_t. The high byte
        // alone gives the 0..255 value: 0xABCD becomes 0xAB.
        uint16_t v;
        std::memcpy(&v, line + 2 * s, 2);
        return static_cast<uint8_t>(v >> 8);
    }
    }
}

struct Checked {
    // At least 1 when Error is empty, and 0 otherwise.
    int32_t Lines = 0;
    QString Error;
};

// The whole lines the frame carries, or why it cannot be used.
Checked CheckFrame(const ScanFrame& f, int channels)
{
    const FrameParameters& p = f.Parameters;
    if (p.Depth != 1 && p.Depth != 8 && p.Depth != 16)
        return {0, QStringLiteral("depth %1 is not supported").arg(p.Depth)};
    if (p.PixelsPerLine <= 0 || p.BytesPerLine <= 0)
        return {0,
                QStringLiteral("a line of %1 pixels in %2 bytes").arg(p.PixelsPerLine).arg(p.BytesPerLine)};
    const int64_t bits = int64_t(p.PixelsPerLine) * channels * p.Depth;
    // One-bit colour is stored in whole bytes per channel, so each channel is rounded up
    // separately. Ten RGB pixels need 2 bytes for each of 3 channels, 6 in all, where rounding the
    // 30 bits together would give only 4.
    const int64_t needed = p.Depth == 1 ? (int64_t(p.PixelsPerLine) + 7) / 8 * channels : (bits + 7) / 8;
    if (needed > p.BytesPerLine)
        return {0, QStringLiteral("%1 pixels do not fit into %2 bytes a line")
                       .arg(p.PixelsPerLine)
                       .arg(p.BytesPerLine)};
    // The division drops a part line at the end: 1050 bytes at 100 bytes a line count as 10 lines.
    const int64_t arrived = f.Data.size() / p.BytesPerLine;
    int64_t lines = p.Lines;
    if (lines < 0) {
        lines = arrived;
    } else if (arrived < lines) {
        return {0, QStringLiteral("%1 of %2 lines arrived").arg(arrived).arg(lines)};
    }
    // Reached with an announced count of 0, or with an unknown count when less than one whole line
    // came.
    if (lines <= 0)
        return {0, QStringLiteral("no line arrived")};
    // The product is taken in 64 bits. As a line has at least one pixel, passing this test also
    // bounds the line count by kMaxScanPixels, 600,000,000, so the cast to int32_t below loses
    // nothing.
    if (lines * p.PixelsPerLine > kMaxScanPixels)
        return {0, QStringLiteral("the page is too large")};
    return {static_cast<int32_t>(lines), QString()};
}

AssembledPage Single(const ScanFrame& f)
{
    const FrameParameters& p = f.Parameters;
    const bool rgb = p.Format == kFrameRgb;
    const int channels = rgb ? 3 : 1;
    const Checked c = CheckFrame(f, channels);
    if (!c.Error.isEmpty())
        return {QImage(), c.Error};
    QImage image(p.PixelsPerLine, c.Lines, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull())
        return {QImage(), QStringLiteral("no memory for the page")};
    const auto* bytes = reinterpret_cast<const uchar*>(f.Data.constData());
    const int64_t samples = int64_t(p.PixelsPerLine) * channels;
    for (int32_t y = 0; y < c.Lines; ++y) {
        // Lines are stepped by the announced BytesPerLine, which may be larger than the samples
        // need; padding at a line's end is skipped.
        const uchar* line = bytes + int64_t(y) * p.BytesPerLine;
        // The row address is asked for each time because QImage pads its rows to four bytes: a
        // gray row of 5 pixels takes 8.
        uchar* out = image.scanLine(y);
        if (p.Depth == 8) {
            std::memcpy(out, line, static_cast<size_t>(samples));
        } else if (p.Depth == 1 && !rgb) {
            // A set bit is black, as on paper.
            for (int64_t s = 0; s < samples; ++s)
                out[s] = 255 - Sample(line, s, 1);
        } else if (p.Depth == 1) {
            // Colour bits come a byte of eight pixels per channel at a time: red, green, blue.
            for (int64_t x = 0; x < p.PixelsPerLine; ++x)
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = (line[(x >> 3) * 3 + c] >> (7 - (x & 7))) & 1 ? 255 : 0;
        } else {
            // Only depth 16 gets here, and Sample reduces it to 8 bits.
            for (int64_t s = 0; s < samples; ++s)
                out[s] = Sample(line, s, p.Depth);
        }
    }
    return {image, QString()};
}

AssembledPage ThreePass(const std::vector<ScanFrame>& frames)
{
    const ScanFrame* byChannel[3] = {nullptr, nullptr, nullptr};
    for (const ScanFrame& f : frames) {
        const int32_t format = f.Parameters.Format;
        if (format < kFrameRed || format > kFrameBlue)
            return {QImage(), QStringLiteral("a frame of kind %1 among colour passes").arg(format)};
        // A reference into the array, so the assignment below files the frame under its colour in
        // whatever order the passes came: blue, format 4, goes to index 2. The range check above
        // keeps the index within 0..2.
        const ScanFrame*& slot = byChannel[format - kFrameRed];
        if (slot)
            return {QImage(), QStringLiteral("a colour pass came twice")};
        slot = &f;
    }
    for (const ScanFrame* f : byChannel)
        if (!f)
            return {QImage(), QStringLiteral("a colour pass is missing")};
    int32_t lines = 0;
    for (const ScanFrame* f : byChannel) {
        const Checked c = CheckFrame(*f, 1);
        if (!c.Error.isEmpty())
            return {QImage(), c.Error};
        if (f->Parameters.PixelsPerLine != byChannel[0]->Parameters.PixelsPerLine)
            return {QImage(), QStringLiteral("the colour passes differ in width")};
        // The page is as long as its shortest pass, so each pixel has all three colours: 100, 98
        // and 99 lines give 98. Zero can mean "not set yet" because CheckFrame returns no zero
        // count without an error.
        lines = lines == 0 ? c.Lines : std::min(lines, c.Lines);
    }
    const int32_t width = byChannel[0]->Parameters.PixelsPerLine;
    QImage image(width, lines, QImage::Format_RGB888);
    if (image.isNull())
        return {QImage(), QStringLiteral("no memory for the page")};
    for (int ch = 0; ch < 3; ++ch) {
        // Depth and line length are read per pass, so they may differ between passes; only the
        // width must agree.
        const FrameParameters& p = byChannel[ch]->Parameters;
        const auto* bytes = reinterpret_cast<const uchar*>(byChannel[ch]->Data.constData());
        for (int32_t y = 0; y < lines; ++y) {
            const uchar* line = bytes + int64_t(y) * p.BytesPerLine;
            // Starting at the channel's own byte lets the loop step by whole pixels: green,
            // channel 1, fills bytes 1, 4, 7. At depth 1 a set bit means full colour here, without
            // the inversion a gray frame gets.
            uchar* out = image.scanLine(y) + ch;
            for (int32_t x = 0; x < width; ++x)
                out[3 * x] = Sample(line, x, p.Depth);
        }
    }
    return {image, QString()};
}

}  // namespace

AssembledPage AssembleFrames(const std::vector<ScanFrame>& frames)
{
    if (frames.empty())
        return {QImage(), QStringLiteral("no frame arrived")};
    const int32_t format = frames.front().Parameters.Format;
    if (format == kFrameGray || format == kFrameRgb) {
        if (frames.size() != 1)
            return {QImage(), QStringLiteral("a one-pass page came in %1 frames").arg(frames.size())};
        return Single(frames.front());
    }
    // A first frame of an unknown format also comes this way, and ThreePass refuses it by its
    // kind.
    if (frames.size() != 3)
        return {QImage(), QStringLiteral("a three-pass page came in %1 frames").arg(frames.size())};
    return ThreePass(frames);
}

}  // namespace scan
