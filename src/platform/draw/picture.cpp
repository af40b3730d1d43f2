#include "platform/draw/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace draw {

namespace {
// The format its first bytes announce, for the formats pictures come in; null for others.
const char* FormatOfHead(const QByteArray& head)
{
    struct Signature {
        const char* bytes;
        int length;
        const char* format;
    };
    static constexpr Signature kSignatures[] = {
        {"\x89PNG\r\n\x1A\n", 8, "png"},
        {"\xFF\xD8\xFF", 3, "jpeg"},
        {"GIF87a", 6, "gif"},
        {"GIF89a", 6, "gif"},
        {"BM", 2, "bmp"},
        {"\0\0\1\0", 4, "ico"},
    };
    for (const Signature& s : kSignatures)
        if (head.startsWith(QByteArrayView(s.bytes, s.length)))
            return s.format;
    return nullptr;
}

QImage ReadFrom(QImageReader& reader)
{
    // The content decides, not the name: files renamed by users still load. A format known
    // by its first bytes goes straight to its reader; asking every image plugin instead
    // loads them all (and the libraries behind them) at the first picture.
    QIODevice* device = reader.device();
    const char* format = device && (device->isOpen() || device->open(QIODevice::ReadOnly))
                             ? FormatOfHead(device->peek(8))
                             : nullptr;
    if (format) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull() && format && device->seek(0)) {
        // First bytes that only looked like that format: every reader has its look.
        QImageReader again(device);
        again.setDecideFormatFromContent(true);
        again.setAutoTransform(true);
        img = again.read();
    }
    return img;
}

const char* FormatName(PictureFormat f)
{
    switch (f) {
    case PictureFormat::Jpeg:
        return "JPEG";
    case PictureFormat::Png:
        return "PNG";
    default:
        return "BMP";
    }
}
}  // namespace

QImage LoadPicture(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    return ReadFrom(reader);
}

QImage LoadPictureFromMemory(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    return ReadFrom(reader);
}

int PictureFrameCount(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return 0;
    return std::max(1, reader.imageCount());
}

QImage LoadPictureFrame(const QString& path, int index)
{
    if (index < 0 || index >= PictureFrameCount(path))
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (index > 0 && !reader.jumpToImage(index))
        return QImage();
    return reader.read();
}

QImage FlattenOnBackground(const QImage& picture, ColorRef background)
{
    if (picture.isNull())
        return QImage();
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(ToQColor(background));
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

QImage LoadPictureOnBackground(const QString& path, ColorRef background, int width, int height)
{
    QImage img = LoadPicture(path);
    if (img.isNull())
        return img;
    if (width > 0 && height > 0 && img.size() != QSize(width, height))
        img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return FlattenOnBackground(img, background);
}

PictureFormat PictureFormatOfPath(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe"))
        return PictureFormat::Jpeg;
    if (ext == QLatin1String("png"))
        return PictureFormat::Png;
    return PictureFormat::Bmp;
}

QByteArray EncodePicture(const QImage& picture, PictureFormat format, int quality)
{
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, FormatName(format));
    if (format == PictureFormat::Jpeg && quality >= 0)
        writer.setQuality(std::min(quality, 100));
    // JPEG and BMP hold no transparency: lay it on white as the original's pictures were.
    const QImage img = format == PictureFormat::Png || !picture.hasAlphaChannel()
                           ? picture
                           : FlattenOnBackground(picture, RGB(255, 255, 255));
    if (!writer.write(img))
        return QByteArray();
    return bytes;
}

bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, int quality)
{
    const QByteArray bytes = EncodePicture(picture, format, quality);
    if (bytes.isEmpty())
        return false;
    // Written whole or not at all, so a full disk never leaves half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool SavePicture(const QImage& picture, const QString& path)
{
    return SavePicture(picture, path, PictureFormatOfPath(path));
}

}  // namespace draw
