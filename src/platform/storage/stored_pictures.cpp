/*
 * Reads a stored-file element of the open database, decodes it into a picture and draws it onto a
 * device context. The four drawing calls share one loader, which answers a null image when the
 * element cannot be read, and each of them tests for that before it draws. Nothing is cached here,
 * so each call reads and decodes again.
 */
#include "platform/storage/stored_pictures.h"

#include "platform/draw/picture.h"
#include "platform/storage/storage_library.h"

#include <algorithm>

namespace {

QImage StoredPicture(int32_t id)
{
    QByteArray content;
    if (!StorageReadStoredFile(id, content))
        return QImage();
    return draw::LoadPictureFromMemory(content);
}

}  // namespace

void ffLoadEltoHDC(int32_t id, draw::DC& dc)
{
    const QImage picture = StoredPicture(id);
    if (!picture.isNull())
        dc.DrawImage(0, 0, picture);
}

void ffLoadEltoHDC2(int32_t id, draw::DC& dc, int32_t width, int32_t height)
{
    const QImage picture = StoredPicture(id);
    if (!picture.isNull() && width > 0 && height > 0)
        dc.StretchImage(0, 0, width, height, picture, 0, 0, picture.width(), picture.height());
}

void ffLoadEltoHDCStretch(int32_t id, draw::DC& dc, int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    const QImage picture = StoredPicture(id);
    // With nothing to draw the size comes back as zero, while x and y keep their values.
    if (picture.isNull() || width <= 0 || height <= 0) {
        width = 0;
        height = 0;
        return;
    }
    dc.StretchImage(x, y, width, height, picture, 0, 0, picture.width(), picture.height());
}

void ffLoadEltoHDCFill(int32_t id, draw::DC& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t scaleX, int32_t scaleY)
{
    const QImage picture = StoredPicture(id);
    if (picture.isNull() || width <= 0 || height <= 0 || scaleX <= 0 || scaleY <= 0)
        return;
    // One copy's size on the target; at least a pixel, so the filling always ends.
    const int64_t tileW = std::max<int64_t>(1, int64_t(picture.width()) * scaleX / 100);
    const int64_t tileH = std::max<int64_t>(1, int64_t(picture.height()) * scaleY / 100);
    for (int64_t ty = y; ty < int64_t(y) + height; ty += tileH) {
        const int64_t h = std::min<int64_t>(tileH, int64_t(y) + height - ty);
        // A tile cut by the rectangle's edge takes the matching share of the picture, so the scale
        // stays the same: a picture 40 high at 50 percent has tileH 20, and a last strip with h 5
        // reads 5 * 40 / 20 = 10 source rows.
        const int sh = int(std::max<int64_t>(1, h * picture.height() / tileH));
        for (int64_t tx = x; tx < int64_t(x) + width; tx += tileW) {
            const int64_t w = std::min<int64_t>(tileW, int64_t(x) + width - tx);
            const int sw = int(std::max<int64_t>(1, w * picture.width() / tileW));
            dc.StretchImage(int(tx), int(ty), int(w), int(h), picture, 0, 0, sw, sh);
        }
    }
}
