/*
 * Takes apart field values kept in an older marked text form (dates, times, record links and file
 * values) and loads whole records of an older body layout. Marked values start with character 8
 * and name each part with a mark such as "*h:". Dates and times without marks are tried as
 * ordinary text, dates also as serial numbers, and one that can't be read leaves the parts at
 * their defaults. The record loader works on the serializer's shared reading state, so its calls
 * must keep their order between the begin and the end of the element.
 */
#include "exchange/old_values.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_element.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/vb_date.h"
#include "startup/date_time_text.h"

#include <QByteArray>

#include <limits>
#include <optional>

namespace {

const QString kMark8 = QString(QChar(8));

// 1-based position of needle, 0 when absent (exact case).
int Pos(const QString& text, const QString& needle)
{
    // indexOf answers -1 when nothing is found, which the added 1 turns into 0.
    return static_cast<int>(text.indexOf(needle)) + 1;
}

// The text from position a to position b (1-based, both included).
QString Span(const QString& text, int a, int b)
{
    // An end before the start means an empty part: Span("abcdef", 2, 4) is "bcd" and
    // Span("abcdef", 4, 3) is empty.
    return b < a ? QString() : text.mid(a - 1, b - a + 1);
}

// A part of an old value: a number that must fit a 16-bit Integer.
std::optional<int16_t> SmallPart(const QString& text)
{
    const double v = ValD(text);
    // Tested as a double, before the cast, because casting a number outside the 16-bit range is
    // undefined. A fraction is cut off: 3.7 becomes 3.
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(v);
}

using ThreeParts = std::array<int16_t, 3>;

// The value starts with character 8 and lead, and holds mark2 and mark3.
bool HasThreeMarks(const QString& value, const char* lead, const char* mark2, const char* mark3)
{
    return value.contains(kMark8 + QLatin1String(lead)) && value.contains(QLatin1String(mark2)) &&
           value.contains(QLatin1String(mark3));
}

// The three numbers after the leading mark, mark2 and mark3; nothing when the marks are out
// of place or a number does not fit.
std::optional<ThreeParts> ReadThreeParts(const QString& value, const char* mark2, const char* mark3)
{
    // Character 8 and the first mark fill positions 1 to 4, so the first number starts at 5. For
    // character 8 followed by "*h:9*m:30*s:5", m is 6 and n is 11, which gives 9, 30 and 5. The
    // test also turns down marks in the wrong order.
    const int m = Pos(value, QLatin1String(mark2));
    const int n = Pos(value, QLatin1String(mark3));
    if (m < 5 || n < m + 3)
        return std::nullopt;
    const auto pa = SmallPart(Span(value, 5, m - 1));
    const auto pb = SmallPart(Span(value, m + 3, n - 1));
    const auto pc = SmallPart(value.mid(n + 2));
    if (!pa || !pb || !pc)
        return std::nullopt;
    return ThreeParts{*pa, *pb, *pc};
}

// The automation dates the date functions can show: years 100 to 9999.
constexpr double kFirstDateSerial = -657434;
constexpr double kLastDateSerial = 2958465;

void SetDateParts(OldDateParts& parts, double serial)
{
    const QDate d = vb::DatePartOf(serial);
    parts.Year = static_cast<int16_t>(d.year());
    parts.Month = static_cast<int16_t>(d.month());
    parts.Day = static_cast<int16_t>(d.day());
}

}  // namespace

bool IsOldDateText(const QString& value)
{
    return HasThreeMarks(value, "*d:", "*m:", "*y:");
}

OldDateParts ParseOldDate(const QString& value)
{
    OldDateParts parts;
    if (IsOldDateText(value)) {
        if (const auto p = ReadThreeParts(value, "*m:", "*y:"))
            parts = {(*p)[2], (*p)[0], (*p)[1]};
        return parts;
    }
    if (IsNumberText(value, false) && ValD(value) != 0) {
        const double serial = ValD(value);
        // The upper bound is the day after the last date, so a serial with a time of day on that
        // last day, such as 2958465.75, still counts.
        if (serial >= kFirstDateSerial && serial < kLastDateSerial + 1)
            SetDateParts(parts, serial);
        return parts;
    }
    if (!value.trimmed().isEmpty() && vb::IsDate(value))
        SetDateParts(parts, vb::DateValue(value));
    return parts;
}

bool IsOldTimeText(const QString& value)
{
    return HasThreeMarks(value, "*h:", "*m:", "*s:");
}

OldTimeParts ParseOldTime(const QString& value)
{
    OldTimeParts parts;
    if (IsOldTimeText(value)) {
        if (const auto p = ReadThreeParts(value, "*m:", "*s:"))
            parts = {(*p)[0], (*p)[1], (*p)[2]};
        return parts;
    }
    int h = 0, m = 0, s = 0;
    // Blank text is kept from the parser, and the parts are set only when it succeeds.
    if (!value.trimmed().isEmpty() && ParseTimeOfDay(value, h, m, s))
        parts = {static_cast<int16_t>(h), static_cast<int16_t>(m), static_cast<int16_t>(s)};
    return parts;
}

int32_t ParseOldRecordLink(const QString& value)
{
    // Empty text gives -1 and a value whose marks don't fit gives 0, so callers can tell no link
    // from an unreadable one.
    if (value.isEmpty())
        return -1;
    const int r = Pos(value, kMark8 + QLatin1String("*recid:"));
    const int e = Pos(value, QStringLiteral("*realid:"));
    if (e < r + 8)
        return 0;
    // Character 8 and "*recid:" take 8 places, so the number starts at r + 8. In character 8
    // followed by "*recid:42*realid:7", r is 1 and e is 11; positions 9 to 10 give 42.
    return static_cast<int32_t>(ClampToLong(ValD(Span(value, r + 8, e - 1))));
}

bool IsOldFileValue(const QString& value)
{
    return value.contains(kMark8 + QLatin1String("*comment:")) &&
           value.contains(QLatin1String("*addedfrom:")) && value.contains(QLatin1String("*fileid:"));
}

std::array<QString, 4> SplitOldFileValue(const QString& value)
{
    QString copy = value;
    // The leading mark is removed and the others become character 8, the split point, so the
    // comment is piece 0. With no "*modified:" in the value the fourth part stays empty.
    ReplaceNoCase(copy, kMark8 + QLatin1String("*comment:"), QString());
    for (const char* mark : {"*addedfrom:", "*fileid:", "*modified:"})
        ReplaceNoCase(copy, QLatin1String(mark), kMark8);
    const QStringList pieces = copy.split(QChar(8));
    std::array<QString, 4> parts;
    for (int i = 0; i < 4 && i < pieces.size(); ++i)
        parts[static_cast<size_t>(i)] = pieces[i];
    return parts;
}

namespace {

// Bodies with this tag or a higher one carry a text ahead of the record's ID.
inline constexpr int32_t kOldRecordTagWithText = 0x30000002;
inline constexpr int32_t kOldFieldIDLimit = 1000000;

// A text of the body: its Long byte count, then the bytes. Nothing when the count is
// negative or runs past the body.
std::optional<QString> ReadOldText()
{
    int32_t n = 0;
    ffIn4(n);
    // The count is tested against what is left of the body before the buffer is made, so a damaged
    // count can't ask for a huge block.
    if (n < 0 || n > StorageReadRemaining() || SerializeDamaged())
        return std::nullopt;
    QByteArray bytes(n, Qt::Uninitialized);
    if (n > 0)
        xffInS(bytes.data(), n);
    if (SerializeDamaged())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

void ReadOldBody(RecordData& record)
{
    int32_t tag = 0;
    ffIn4(tag);
    // The text itself is not used, but it has to be read to reach the ID behind it.
    if (tag >= kOldRecordTagWithText && !ReadOldText())
        return;
    ffIn4(record.ID);
    ffIn4(record.FormID);
    ffIn4(record.RootID);
    int32_t spare = 0;
    ffIn4(spare);
    int16_t count = 0;
    ffIn2(count);
    // A count that can't be right leaves a record with its IDs and no fields.
    if (count < 0 || count > kMaxRecordFields || SerializeDamaged())
        count = 0;
    ResizeListRec(record, count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t field = 0;
        ffIn4(field);
        std::optional<QString> text;
        if (field >= -kOldFieldIDLimit && field <= kOldFieldIDLimit && !SerializeDamaged())
            text = ReadOldText();
        if (!text) {
            // One unreadable field drops the ones already read, so the record never holds only
            // part of its fields.
            ResizeListRec(record, 0);
            return;
        }
        record.FieldIDs[static_cast<size_t>(i)] = field;
        record.SetValue(static_cast<size_t>(i), *text);
    }
}

}  // namespace

bool LoadOldRecord(int32_t id, RecordData& record)
{
    InitRecordData(record);
    record.ID = id;
    // Begin and end of the element are called in pairs, even when no element was found.
    BeginSerialize(true);
    int32_t found = 0;
    ffReadElBegin(id, found);
    if (found)
        ReadOldBody(record);
    ffReadElEnd();
    record.CacheIndex = -1;
    record.CacheSlot = -1;
    // ReadOldBody puts the stored ID over the one set above, so this also refuses a body that
    // belongs to another record.
    return found && record.ID == id;
}
