// Scanner frames as a device could send them: any parameters (zero or negative lines and
// bytes per line, any depth and kind, one to three frames) over any bytes, a short last frame
// or more data than announced. The assembly must answer a picture that fits the parameters
// or an error, and never crash, hang or read past the data.
#include "platform/scan/scan_frames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int32_t Take(const uint8_t*& data, size_t& size)
{
    int32_t v = 0;
    const size_t n = size < 4 ? size : 4;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int count = 1 + data[0] % 3;
    ++data;
    --size;
    std::vector<scan::ScanFrame> frames;
    for (int i = 0; i < count; ++i) {
        scan::ScanFrame f;
        scan::FrameParameters& p = f.Parameters;
        p.Format = Take(data, size) % 6;
        p.LastFrame = i == count - 1;
        p.BytesPerLine = Take(data, size) % 5000;
        p.PixelsPerLine = Take(data, size) % 5000;
        p.Lines = Take(data, size) % 3000;
        p.Depth = Take(data, size) % 20;
        const size_t length =
            std::min<size_t>(size, static_cast<size_t>(static_cast<uint32_t>(Take(data, size)) % 200000));
        f.Data = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
        data += length;
        size -= length;
        frames.push_back(std::move(f));
    }
    const scan::AssembledPage page = scan::AssembleFrames(frames);
    if (page.Image.isNull() == page.Error.isEmpty())
        std::abort();
    if (!page.Image.isNull() && page.Image.width() != frames.front().Parameters.PixelsPerLine)
        std::abort();
    return 0;
}
