/*
 * Escapes URLs, converts truth values, draws images and reads a file's size and times.
 * GetFileInfoRec does the reading for FileSizeOf, GetFileCreationDate and GetFileDateTime. Times
 * are stored as 100 ns counts by ToFileTime and come back in UTC through FromFileTime, where an
 * unknown time, held as 0, turns into 1601-01-01.
 */
#include "common/url_helpers.h"

#include "common/number_text.h"

#include <QDateTime>
#include <QImageReader>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {
// The unsafe characters of a URL (blank, controls, bytes above 127 and
// < > " # % { } | \ ^ ~ [ ] `) are escaped; every other character stays.
bool IsUrlSafe(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b <= 32 || b >= 127)
        return false;
    return QByteArrayView("<>\"#%{}|\\^~[]`").indexOf(c) < 0;
}

constexpr int64_t kFileTimeOffsetMs = 11644473600000LL;  // 1601-01-01 to 1970-01-01

int64_t ToFileTime(const QDateTime& t)
{
    if (!t.isValid())
        return 0;
    // Milliseconds times 10000 give 100 ns units: 1970-01-01 00:00 UTC becomes 116444736000000000.
    return (t.toMSecsSinceEpoch() + kFileTimeOffsetMs) * 10000;
}

QDateTime FromFileTime(int64_t ft)
{
    return QDateTime::fromMSecsSinceEpoch(ft / 10000 - kFileTimeOffsetMs, Qt::UTC);
}
}  // namespace

QString URLEncode(const QString& text, bool plusForm)
{
    // Counts UTF-16 units before escaping, so the result may be longer than the limit.
    if (text.size() > 2048)
        throw UrlEncodeError(0x8004D700u, "URL parameter too long");
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    for (char c : text.toUtf8()) {
        if (IsUrlSafe(c)) {
            out += QLatin1Char(c);
        } else {
            // Where char is signed, a byte above 127 would otherwise give a negative index into
            // kHex.
            const auto b = static_cast<unsigned char>(c);
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 15]);
        }
    }
    if (plusForm) {
        out.replace(QLatin1Char('+'), QStringLiteral("%2B"));
        out.replace(QLatin1Char(' '), QLatin1Char('+'));
    }
    return out;
}

QString BoolToStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool StrToBool(const QString& text)
{
    return text == QLatin1String("True");
}

int16_t IntToBool(int16_t value)
{
    return value != 0 ? 1 : 0;
}

bool DrawIconFromFile(const QString& file, int32_t index, QPainter& dc, int32_t x, int32_t y)
{
    QImageReader reader(file);
    if (index < 0 || !reader.canRead())
        return false;
    // Image 0 is read without a jump, so formats that cannot jump between images still draw.
    if (index > 0 && !reader.jumpToImage(index))
        return false;
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    dc.drawImage(QPoint(x, y), image);
    return true;
}

QString GetShortPath(const QString& path)
{
    return path;
}

FileInfoRec GetFileInfoRec(const QString& path)
{
    FileInfoRec rec;
    const QFileInfo info(path);
    // A folder or a missing file returns the defaults: Size -1 and times of 0.
    if (!info.isFile())
        return rec;
    rec.Exists = true;
    rec.Size = info.isReadable() ? info.size() : -1;
    // Not every file system records a birth time; the metadata change time used instead can be
    // later than the last write.
    rec.CreationTime = ToFileTime(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime());
    rec.LastAccessTime = ToFileTime(info.lastRead());
    rec.LastWriteTime = ToFileTime(info.lastModified());
    return rec;
}

int64_t FileSizeOf(const QString& path)
{
    return GetFileInfoRec(path).Size;
}

bool DeleteFileQuiet(const QString& path)
{
    const QFileInfo info(path);
    // isFile follows links, so a link to a folder or to nothing passes only by isSymLink; the link
    // goes, not its target.
    return (info.isFile() || info.isSymLink()) && QFile::remove(path);
}

double GetFileCreationDate(const QString& path)
{
    const FileInfoRec rec = GetFileInfoRec(path.trimmed());
    const QDate day = FromFileTime(rec.CreationTime).date();
    // Day 0 is 1899-12-30, so 1601-01-01 gives -109205.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(day));
}

// Day comes before month, and as the types are equal the compiler does not notice a swap.
void GetFileDateTime(const QString& path, int16_t& year, int16_t& day, int16_t& month, int16_t& hour,
                     int16_t& minute, int16_t& second)
{
    const QDateTime t = FromFileTime(GetFileInfoRec(path.trimmed()).LastWriteTime);
    year = static_cast<int16_t>(t.date().year());
    day = static_cast<int16_t>(t.date().day());
    month = static_cast<int16_t>(t.date().month());
    hour = static_cast<int16_t>(t.time().hour());
    minute = static_cast<int16_t>(t.time().minute());
    second = static_cast<int16_t>(t.time().second());
}

// Looser than StrToBool: empty text, blanks alone, "0", "-" and "false" in any letter case are
// false, the rest true, even "no" or a "0" after a blank.
bool StrToBoolEx(const QString& text)
{
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
    return !(blank || text == QLatin1String("0") || text == QLatin1String("-") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}
