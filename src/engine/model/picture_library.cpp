/*
 * Turns the bytes of an image file into one flat bitmap and hands it to the database's store by
 * way of a temporary BMP file. Icons and pictures differ in what replaces transparency, so each
 * has its own converter. Both ways of storing run in the same order: read and convert, write the
 * BMP, store it, and give up at the first step that fails. The icon way also checks the library's
 * room and the disk beforehand, and loads the stored icon into the image list afterwards.
 */
#include "engine/model/picture_library.h"

#include "engine/model/model_types.h"
#include "common/number_text_helpers.h"
#include "engine/records/stored_files.h"
#include "startup/message_box.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"

#include "platform/draw/color.h"
#include "platform/draw/picture.h"
#include "engine/database/disk_guard.h"

#include <QTemporaryDir>

namespace {

constexpr int32_t kLibraryLimit = 256;

// Colour values as the drawing layer takes them: red + 256 x green + 65536 x blue.
constexpr draw::ColorRef kGrey = 220 + 256 * 220 + 65536 * 220;
constexpr draw::ColorRef kWhite = 0xFFFFFF;

}  // namespace

QImage IconBitmapFromBytes(const QByteArray& bytes)
{
    const QImage image = draw::LoadPictureFromMemory(bytes);
    if (image.isNull() || !image.hasAlphaChannel())
        return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out = draw::FlattenOnBackground(argb, kGrey);
    // The test reads the alpha of argb, because flattening has already mixed it away in out. A
    // black point with alpha 128 becomes a grey of about 110 and stays so; one with alpha 0 would
    // be plain grey and is overwritten here.
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(from[x]) == 0)
                to[x] = magenta;
    }
    return out;
}

QImage PictureBitmapFromBytes(const QByteArray& bytes)
{
    return draw::FlattenOnBackground(draw::LoadPictureFromMemory(bytes), kWhite);
}

bool StoreLibraryPicture(const QString& path, int16_t mode, int32_t& id)
{
    const QImage picture = PictureBitmapFromBytes(ReadFileBytes(path));
    if (picture.isNull())
        return false;
    // The bitmap is stored from a file of its own, in a folder nobody else writes to.
    const QTemporaryDir folder;
    const QString bitmap = folder.filePath(QStringLiteral("picture.bmp"));
    // The folder is tested first, so nothing is written when it could not be made. It is deleted
    // with its BMP on return, so the store must have finished with the file by then.
    return folder.isValid() && draw::SaveImageWhole(picture, bitmap, "BMP") &&
           StoreFileEl(mode, bitmap, id, false);
}

QString AddIconToLibrary(const QString& path, const QString& name)
{
    DatabaseDef& d = Model().DatabaseNow;
    if (d.IconCount >= kLibraryLimit) {
        ShowMessage(ReplaceStar(GetText(540, 2), QString::number(kLibraryLimit)), kMsgExclamation, QString());
        return QString();
    }
    if (!CheckDiskSpace(false))
        return QString();
    const QImage icon = IconBitmapFromBytes(ReadFileBytes(path));
    if (icon.isNull())
        return QString();
    // The bitmap is stored from a file of its own, in a folder nobody else writes to.
    const QTemporaryDir folder;
    const QString bitmap = folder.filePath(QStringLiteral("ico.bmp"));
    if (!folder.isValid() || !draw::SaveImageWhole(icon, bitmap, "BMP"))
        return QString();
    // Success is judged by the count alone: with 41 icons before, only 42 afterwards means the
    // icon was stored.
    const int32_t before = d.IconCount;
    StorePictureFile(bitmap, name);
    if (d.IconCount != before + 1)
        return QString();
    // A new icon takes the last slot, 41 when the count is 42. The name is read back from there
    // because it may differ from the one passed in.
    const QString added = d.IconNames[static_cast<size_t>(d.IconCount - 1)];
    LoadIconToList(added);
    return added;
}
