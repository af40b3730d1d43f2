#include "reports/element_pictures.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/records/stored_files.h"
#include "platform/draw/recording.h"
#include "reports/pictures.h"
#include "reports/renderer_state.h"
#include "startup/event_report.h"

#include <algorithm>
#include <cmath>

namespace {

int Pixel(double v)
{
    return std::isfinite(v) ? int(std::clamp(std::nearbyint(v), -1e7, 1e7)) : 0;
}

// The element's rectangle in pixels of the surface, y and h as the frame has them now.
QRect PixelRect(const ElementDrawing& d, double y, double h)
{
    const double tx = d.Target.TwipsPerPixelX(), ty = d.Target.TwipsPerPixelY();
    return QRect(Pixel(d.Left / tx), Pixel(y / ty), Pixel(d.Width / tx + 1), Pixel(h / ty + 1));
}

// The library's picture of that name; a name not in the library draws the first entry, and
// the run says once which name was missing.
QImage PictureNamed(const QString& name)
{
    if (!name.isEmpty() && GetLibraryPictureID(name, true) < 0 && NoteMissingLibraryPicture(name))
        ReportEvent(QStringLiteral("The picture \"%1\" is not in the picture library").arg(name),
                    QStringLiteral("log"));
    return LibraryPicture(GetLibraryPictureID(name, false));
}

void Stretch(ElementDrawing& d, const QImage& picture, const QRect& at)
{
    draw::DC* dc = d.Target.GetDC();
    if (!dc || picture.isNull() || at.width() <= 0 || at.height() <= 0)
        return;
    dc->SetStretchBltMode(draw::HALFTONE);
    dc->StretchImage(at.x(), at.y(), at.width(), at.height(), picture, 0, 0, picture.width(),
                     picture.height());
}

}  // namespace

void DrawElementBackgroundPicture(ElementDrawing& d)
{
    const QString& pars = d.Element().Pars;
    const QImage picture = PictureNamed(GetPar(pars, QStringLiteral("pic")));
    const QRect at = PixelRect(d, d.Y, d.H);
    if (GetPar(pars, QStringLiteral("picsize")) != QLatin1String("1")) {
        Stretch(d, picture, at);
        return;
    }
    // The scale keeps the picture's size in twips on a surface whose pixels are not the
    // screen's.
    const double sx = std::clamp(ValD(GetPar(pars, QStringLiteral("picscx"))), 0.0, 1e6) *
                      draw::kTwipsPerScreenPixel / d.Target.TwipsPerPixelX();
    const double sy = std::clamp(ValD(GetPar(pars, QStringLiteral("picscy"))), 0.0, 1e6) *
                      draw::kTwipsPerScreenPixel / d.Target.TwipsPerPixelY();
    draw::DC* dc = d.Target.GetDC();
    if (!dc || picture.isNull() || at.isEmpty())
        return;
    const QSize tile(std::max(1, Pixel(picture.width() * sx / 100)),
                     std::max(1, Pixel(picture.height() * sy / 100)));
    if (sx <= 0 || sy <= 0)
        return;
    draw::DrawTiledPicture(*dc, picture, at, tile);
}

void DrawImageElement(ElementDrawing& d)
{
    double y = d.Y, h = d.H;
    ClipToPageBody(y, h, d.Top, d.Height, true, d.Design);
    ClipToPageBody(y, h, d.Top, d.Height, false, d.Design);
    Stretch(d, PictureNamed(GetPar(d.Element().Pars, QStringLiteral("static_image"))), PixelRect(d, y, h));
}
