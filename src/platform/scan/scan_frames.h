#pragma once
// A scanned page as a scanner hands it over: one frame (gray or colour) or three (red, green
// and blue, one pass each), each with its parameters and bytes. The bytes come from outside
// the program and are checked against the parameters before they become a picture.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace scan {

// The frame kinds as the scanner interface numbers them.
enum FrameFormat : int32_t { kFrameGray = 0, kFrameRgb = 1, kFrameRed = 2, kFrameGreen = 3, kFrameBlue = 4 };

struct FrameParameters {
    int32_t Format = kFrameGray;
    bool LastFrame = true;
    int32_t BytesPerLine = 0;
    int32_t PixelsPerLine = 0;
    int32_t Lines = 0;  // -1: not known before the end (a hand scanner)
    int32_t Depth = 8;  // bits per sample: 1, 8 or 16
};

struct ScanFrame {
    FrameParameters Parameters;
    QByteArray Data;
};

struct AssembledPage {
    QImage Image;   // null on failure
    QString Error;  // why, in the log's words
};

// Pages larger than this many pixels are refused rather than allocated.
inline constexpr int64_t kMaxScanPixels = int64_t(20000) * 30000;

// The page the frames make: gray frames give a gray picture, colour and three-pass frames an
// RGB one. A known line count wants all its lines; an unknown one takes the whole lines that
// came. Bytes beyond what the parameters announce are ignored.
AssembledPage AssembleFrames(const std::vector<ScanFrame>& frames);

}  // namespace scan
