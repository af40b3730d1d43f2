// Any bytes as an image file added to the icon or picture library: the conversion must never
// crash, hang or allocate by a size the bytes claim; bytes it cannot read give no image.
#include "engine/model/picture_library.h"
#include "fuzz/fuzz_world.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-icon-import-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage icon = IconBitmapFromBytes(bytes);
    if (!icon.isNull() && icon.hasAlphaChannel())
        std::abort();
    const QImage picture = PictureBitmapFromBytes(bytes);
    if (icon.isNull() != picture.isNull())
        std::abort();
    return 0;
}
