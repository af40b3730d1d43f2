#include "platform/draw/picture.h"
#include "platform/vb/vb_fs.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

uint32_t LittleEndian32(const uchar* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// An uncompressed 24-bit BMP, the kind the program's own pictures are, read straight into
// its pixels: Qt's reader takes several times as long for the splash's logo. Anything else
// (other depths, compression, colour tables, a file shorter than its pixels) is left to Qt's
// reader, null here.
QImage ReadPlainBmp(QIODevice& device)
{
    constexpr int kFileHeader = 14;
    constexpr int kInfoHeader = 40;
    const QByteArray head = device.peek(kFileHeader + kInfoHeader);
    if (head.size() < kFileHeader + kInfoHeader || !head.startsWith("BM"))
        return QImage();
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const uint32_t offset = LittleEndian32(h + 10);
    const uint32_t infoSize = LittleEndian32(h + 14);
    const auto width = static_cast<int32_t>(LittleEndian32(h + 18));
    const auto height = static_cast<int32_t>(LittleEndian32(h + 22));
    const int planes = h[26] | h[27] << 8;
    const int bits = h[28] | h[29] << 8;
    const uint32_t compression = LittleEndian32(h + 30);
    // Sizes up to 16384 keep every product below in range.
    constexpr int32_t kLargest = 16384;
    if (infoSize != kInfoHeader || planes != 1 || bits != 24 || compression != 0 || width <= 0 ||
        width > kLargest || height == 0 || height < -kLargest || height > kLargest)
        return QImage();
    const int rows = height < 0 ? -height : height;
    // A picture larger than Qt's limit for one image goes to Qt's reader, which refuses it.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(width) * rows * 4 > limit)
        return QImage();
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    if (offset < kFileHeader + kInfoHeader || device.size() - device.pos() < offset + stride * rows)
        return QImage();
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const qint64 start = device.pos();
    if (!device.seek(start + offset))
        return QImage();
    QByteArray line(stride, Qt::Uninitialized);
    for (int r = 0; r < rows; ++r) {
        if (device.read(line.data(), stride) != stride) {
            device.seek(start);
            return QImage();
        }
        // Rows are stored from the bottom up unless the height is negative.
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(height < 0 ? r : rows - 1 - r));
        const auto* in = reinterpret_cast<const uchar*>(line.constData());
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
    }
    image.setDotsPerMeterX(static_cast<int32_t>(LittleEndian32(h + 38)));
    image.setDotsPerMeterY(static_cast<int32_t>(LittleEndian32(h + 42)));
    return image;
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
    if (format && std::strcmp(format, "bmp") == 0) {
        const qint64 start = device->pos();
        QImage plain = ReadPlainBmp(*device);
        if (!plain.isNull())
            return plain;
        device->seek(start);
    }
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

namespace {

// Written whole or not at all, so a full disk never leaves half a picture.
bool WriteWhole(const QByteArray& bytes, const QString& path)
{
    return !bytes.isEmpty() && vb::WriteFileWhole(bytes, path);
}

}  // namespace

bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, int quality)
{
    return WriteWhole(EncodePicture(picture, format, quality), path);
}

bool SaveImageWhole(const QImage& image, const QString& path, const char* format, int quality)
{
    // Refused before the picture is encoded for nothing.
    if (!vb::SaveTargetUsable(path))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return false;
    return WriteWhole(bytes, path);
}

bool SavePicture(const QImage& picture, const QString& path)
{
    return SavePicture(picture, path, PictureFormatOfPath(path));
}

}  // namespace draw
