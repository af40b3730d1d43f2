/*
 * Decodes stored pictures into a cache and draws them fitted into boxes. Stored files and library
 * elements have separate maps but share one byte total; a picture that would take it past the
 * budget empties both maps before it is added. Drawing fits and centres in twips, converts to
 * surface pixels and stretches through the draw context, or hands over to the surface's own
 * painting. Images are handed out as QImage values, which share their pixels and stay valid after
 * the cache is emptied.
 */
#include "reports/pictures.h"

#include "common/param_string.h"
#include "platform/vb/module_reset.h"
#include "engine/records/stored_files.h"

#include "engine/database/storage_doors.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Decoded pictures of the run by stored-file ID; held within a budget, so that a report of
// many different pictures does not keep them all.
struct PictureCache {
    std::unordered_map<int32_t, QImage> byId;
    // The picture library's pictures, by their element ID.
    std::unordered_map<int32_t, QImage> library;
    // Decoded size of both maps together; whatever adds to either map must add here too.
    qint64 bytes = 0;
    // Library names that were asked for and missing, told once a run.
    QSet<QString> missing;
};
PictureCache g_pictures;
constexpr qint64 kCacheBudget = qint64(512) * 1024 * 1024;

int Round(double v)
{
    return int(std::nearbyint(std::clamp(v, -1e8, 1e8)));
}

}  // namespace

QImage DecodeStoredPicture(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    // The data goes in before the open: QBuffer ignores setData while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kPictureDecodeLimitMB);
    // Turns the picture as its metadata says, so width and height are those of the upright
    // picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    return image;
}

QImage StoredPicture(const QString& fileDescription)
{
    if (!IsFileRecord(fileDescription))
        return {};
    // The ID alone is the key: a changed file under the same ID shows only after a reset.
    const int32_t id = GetParLong(fileDescription, QStringLiteral("file_id"));
    const auto it = g_pictures.byId.find(id);
    if (it != g_pictures.byId.end())
        return it->second;
    QImage image = DecodeStoredPicture(GetFileRecordBytes(fileDescription));
    // Checked before the picture is counted, so the reset cannot wipe its own bytes from the
    // total.
    if (g_pictures.bytes + image.sizeInBytes() > kCacheBudget)
        ResetStoredPictures();
    g_pictures.bytes += image.sizeInBytes();
    // A picture that cannot be loaded is remembered too: it is not read again on every page.
    g_pictures.byId.emplace(id, image);
    return image;
}

QImage LibraryPicture(int32_t id)
{
    const auto it = g_pictures.library.find(id);
    if (it != g_pictures.library.end())
        return it->second;
    // An ID of 0 or less is not read; its null picture is cached at no cost in bytes.
    QImage image = id > 0 ? DecodeStoredPicture(ReadStoredFileBytes(id)) : QImage();
    if (g_pictures.bytes + image.sizeInBytes() > kCacheBudget) {
        // The reset forgets the missing names as well; without this copy they would be reported
        // again.
        const QSet<QString> missing = g_pictures.missing;
        ResetStoredPictures();
        g_pictures.missing = missing;
    }
    g_pictures.bytes += image.sizeInBytes();
    g_pictures.library.emplace(id, image);
    return image;
}

bool NoteMissingLibraryPicture(const QString& name)
{
    if (g_pictures.missing.contains(name))
        return false;
    g_pictures.missing.insert(name);
    return true;
}

void ResetStoredPictures()
{
    g_pictures = PictureCache();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetStoredPictures)

QSizeF FitPicture(QSize picture, double w, double h)
{
    if (picture.width() <= 0 || picture.height() <= 0 || !(h > 0) || !std::isfinite(w))
        return {};
    // The side with the smaller ratio fills the box: 400 x 200 in 3000 x 3000 has ratios 7.5 and
    // 15, so the width stays 3000 and the height becomes 1500.
    const double pw = picture.width(), ph = picture.height();
    double dw = w, dh = h;
    if (h / ph < w / pw)
        dw = pw * h / ph;
    else
        dh = ph * w / pw;
    // Each side is raised by itself: 1000 x 10 in that box comes to 3000 x 30 and is answered as
    // 3000 x 50.
    return QSizeF(std::max(dw, 50.0), std::max(dh, 50.0));
}

bool DrawElementPicture(ReportSurface& surface, double x, double y, double w, double h,
                        const QString& fileDescription)
{
    return DrawPictureInBox(surface, x, y, w, h, StoredPicture(fileDescription));
}

bool DrawPictureInBox(ReportSurface& surface, double x, double y, double w, double h, const QImage& picture)
{
    const QSizeF fit = FitPicture(picture.size(), w, h);
    if (fit.isEmpty())
        return false;
    const double tx = surface.TwipsPerPixelX(), ty = surface.TwipsPerPixelY();
    // Half the room left over, plus half a pixel.
    const double px = x + (w - fit.width()) / 2 + tx / 2;
    const double py = y + (h - fit.height()) / 2 + ty / 2;
    StretchPicture(surface, Round(px / tx), Round(py / ty), Round(fit.width() / tx), Round(fit.height() / ty),
                   picture, 0, 0, picture.width(), picture.height(), draw::SRCCOPY, tx, ty);
    return true;
}

int StretchPicture(ReportSurface& destination, int x, int y, int width, int height, const QImage& source,
                   int sx, int sy, int sWidth, int sHeight, unsigned int rop, double tx, double ty)
{
    draw::DC* dc = destination.GetDC();
    if (dc) {
        // The previous mode is put back below, as the context outlives this call.
        const int mode = dc->SetStretchBltMode(draw::HALFTONE);
        const bool done = dc->StretchImage(x, y, width, height, source, sx, sy, sWidth, sHeight, rop);
        dc->SetStretchBltMode(mode);
        if (done)
            return 0;
    }
    // Reached without a context or when the stretch fails; pixels go back to twips here. The
    // answer is 0 either way.
    if (!source.isNull() && sWidth > 0 && sHeight > 0)
        destination.PaintPicture(source.copy(sx, sy, sWidth, sHeight), x * tx, y * ty, width * tx,
                                 height * ty);
    return 0;
}
