#include "common/sort_keys.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <cstdio>

namespace {

QString Padded(const QString& digits, int width)
{
    return digits.size() >= width ? digits : QString(width - digits.size(), QLatin1Char('0')) + digits;
}

QString Padded(int value, int width)
{
    return Padded(QString::number(value), width);
}

// Date and time keys: three numbers, each in decimal padded with zeros to its width.
QString PartsKey(int a, int b, int c)
{
    // A sign goes after the zeros, where printf would put it first.
    if (a < 0 || b < 0 || c < 0)
        return Padded(a, 5) + Padded(b, 3) + Padded(c, 3);
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%05d%03d%03d", a, b, c);
    return QString::fromLatin1(text, n);
}

// The exact decimal digits of a whole number held in a double.
QString WholeDigits(double whole)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(whole));
    return QString::fromLatin1(buf);
}

QString NinesComplement(const QString& digits)
{
    QString out = digits;
    for (QChar& c : out)
        c = QChar('9' - c.toLatin1() + '0');
    return out;
}

QString NumberKey(const QString& value)
{
    QString reduced = value;
    ExtractNumberInPlace(reduced);
    const double v = ValD(reduced, false);
    // Decided by the value, so that "-0" and " -5" land where their numbers belong.
    const double scaled = v * 1000000.0;
    if (v >= 0) {
        if (scaled < 1e30)
            return QLatin1Char('1') + Padded(WholeDigits(std::floor(scaled)), 30);
        // Beyond 30 digits: a digit count first, so longer numbers sort after shorter ones.
        const QString d = std::isfinite(scaled) ? WholeDigits(std::floor(scaled)) : WholeDigits(v);
        return QLatin1Char(std::isfinite(scaled) ? '2' : '3') + Padded(int(d.size()), 3) + d;
    }
    const double whole = std::floor(scaled);
    if (whole >= -1e14)
        return QLatin1Char('0') + Padded(WholeDigits(whole + 1e14), 30);
    // Below -10^8: before every other key ('-' and '+' sort before '0'); more digits first,
    // and among equal lengths the complement puts the larger magnitude first.
    const bool finite = std::isfinite(scaled);
    const QString d = finite ? WholeDigits(whole) : WholeDigits(v);
    return QLatin1Char(finite ? '-' : '+') + Padded(999 - int(d.size()), 3) + NinesComplement(d);
}

// "YYYY-MM-DD", possibly with a time after it.
bool IsStoredDateForm(const QString& text)
{
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!text.at(i).isDigit())
            return false;
    return text.size() == 10 || text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T');
}

}  // namespace

bool IsTimeText(const QString& text)
{
    double time = 0;
    return vb::TryTimeValue(text, time);
}

QString MakeSortKey(const QString& value, int16_t kind)
{
    switch (kind) {
    case kSortText:
        return value.toLower();
    case kSortNumber:
        return NumberKey(value);
    case kSortDate: {
        // Only the stored form: any other order of day and month is the caller's to read.
        double date = 0;
        if (!IsStoredDateForm(value) || !vb::TryCDate(value.left(10), date))
            return value;
        const QDate d = vb::DatePartOf(date);
        return PartsKey(d.year(), d.month(), d.day());
    }
    case kSortTime: {
        // Sorting meets many texts that are no times: reading them must not cost a throw.
        double time = 0;
        if (!vb::TryTimeValue(value, time))
            return value;
        const QTime t = vb::TimePartOf(time);
        return PartsKey(t.hour(), t.minute(), t.second());
    }
    default:
        return QString();
    }
}

QString TextAfterPos(const QString& text, int32_t n)
{
    if (qint64(n) + 1 > text.size())
        return QString();
    return n < 0 ? text : text.mid(n);
}

QString SafeLeft(const QString& text, int32_t n)
{
    if (n < 1)
        return QString();
    return n < text.size() ? text.left(n) : text;
}

QString SafeRight(const QString& text, int32_t n)
{
    if (n < 1)
        return QString();
    return n < text.size() ? text.right(n) : text;
}

int32_t TwipsPerUnit(bool inches)
{
    return inches ? 1440 : 567;
}
