#include "startup/picture_loading.h"

#include "platform/draw/color.h"
#include "platform/draw/picture.h"
#include "platform/vb/vb_error.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kErrLoadingPicture = 999;

// Whole pixels, halves to even, as the drawing sizes were rounded.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

QImage LoadPictureGdip(const QString& path, int32_t& width, int32_t& height, uint32_t backColor,
                       bool keepAspect)
{
    const QImage picture = draw::LoadPicture(path);
    if (picture.isNull())
        vb::RaiseError(kErrLoadingPicture, QStringLiteral("Error loading picture ") + path);
    if (width == -1 || height == -1) {
        width = picture.width();
        height = picture.height();
    }
    QImage bitmap(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(QColor(draw::GetRValue(backColor), draw::GetGValue(backColor), draw::GetBValue(backColor)));
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect target(0, 0, width, height);
    if (keepAspect && picture.height() > 0 && height > 0) {
        const double pictureAspect = static_cast<double>(picture.width()) / picture.height();
        const double boxAspect = static_cast<double>(width) / height;
        if (boxAspect < pictureAspect)
            target.setHeight(RoundEven(width / pictureAspect));
        else
            target.setWidth(RoundEven(height * pictureAspect));
    }
    p.drawImage(target, picture);
    return bitmap;
}
