#include "common/number_text.h"

#include "common/number_text_helpers.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

#include <charconv>
#include <cmath>

namespace {

bool InRange(double x, double low, double high)
{
    return x >= low && x <= high;
}

template <typename F>
int16_t DatePartOr0(double date, F part)
{
    try {
        return static_cast<int16_t>(part(date));
    } catch (const vb::VbError&) {
        return 0;
    }
}

// ValD of a short ASCII text without the strict cleaning, read directly: the same cleaning
// (every character that cannot belong to a number becomes ".") and the same reading, without
// the code-page round trip. Field values are read this way on every calculation.
bool FastValD(const QString& text, double& out)
{
    constexpr int kMax = 64;
    const qsizetype n = text.size();
    if (n > kMax)
        return false;
    char buf[kMax];
    int len = 0;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 128)
            return false;
        const bool keep = (c >= u'0' && c <= u'9') || c == u'-' || c == u' ' || c == u'E' ||
                          (c == u'+' && i > 0 && p[i - 1] == u'E');
        if (!keep)
            buf[len++] = '.';
        else if (c != u' ')
            buf[len++] = static_cast<char>(c);  // blanks do not stop the reading
    }
    char num[kMax + 2];
    int k = 0, pos = 0, digits = 0;
    if (pos < len && (buf[pos] == '-' || buf[pos] == '+')) {
        if (buf[pos] == '-')
            num[k++] = '-';
        ++pos;
    }
    for (; pos < len && buf[pos] >= '0' && buf[pos] <= '9'; ++pos, ++digits)
        num[k++] = buf[pos];
    if (pos < len && buf[pos] == '.') {
        num[k++] = '.';
        for (++pos; pos < len && buf[pos] >= '0' && buf[pos] <= '9'; ++pos, ++digits)
            num[k++] = buf[pos];
    }
    if (digits == 0) {
        out = 0;
        return true;
    }
    if (pos < len && buf[pos] == 'E') {
        int q = pos + 1;
        const int mark = k;
        num[k++] = 'e';
        if (q < len && (buf[q] == '+' || buf[q] == '-'))
            num[k++] = buf[q++];
        const int expFrom = q;
        for (; q < len && buf[q] >= '0' && buf[q] <= '9'; ++q)
            num[k++] = buf[q];
        if (q == expFrom)
            k = mark;  // an exponent letter without digits is not part of it
    }
    if (digits <= 15 && (k == 0 || num[k - 1] != 'e')) {
        // Up to 15 digits and no exponent: digits and power of ten are exact doubles, so one
        // division gives the correctly rounded value, as the full reading does.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        bool exponent = false, negative = false, point = false;
        int64_t mantissa = 0;
        int fraction = 0;
        for (int i = 0; i < k; ++i) {
            const char c = num[i];
            if (c == 'e') {
                exponent = true;
                break;
            }
            if (c == '-')
                negative = true;
            else if (c == '.')
                point = true;
            else {
                mantissa = mantissa * 10 + (c - '0');
                if (point)
                    ++fraction;
            }
        }
        if (!exponent) {
            const double v = static_cast<double>(mantissa) / kPow10[fraction];
            out = negative ? -v : v;
            return true;
        }
    }
    double v = 0;
    const auto res = std::from_chars(num, num + k, v, std::chars_format::general);
    // Beyond the range of a double is an error and reads as 0; far below it is 0 as well.
    out = res.ec == std::errc() ? v : 0;
    return true;
}

}  // namespace

// The commonest stored number: an optional "-", up to 15 digits and at most one point.
bool PlainDecimal(const QString& text, double& out)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const qsizetype n = text.size();
    if (n == 0 || n > 16)
        return false;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    const bool negative = p[0] == u'-';
    if (negative)
        ++i;
    int64_t mantissa = 0;
    int digits = 0, fraction = -1;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c - u'0');
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if (c == u'.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15)
        return false;
    const double v = static_cast<double>(mantissa) / kPow10[fraction < 0 ? 0 : fraction];
    out = negative ? -v : v;
    return true;
}

double ValD(const QString& text, bool strict)
{
    double fast = 0;
    if (!strict && (PlainDecimal(text, fast) || FastValD(text, fast)))
        return fast;
    try {
        return vb::Val(ExtractNumber(text, strict));
    } catch (const vb::VbError&) {
        return 0;  // an overflowing exponent and the like read as no number
    }
}

QString SafeMid(const QString& text, int start, int length)
{
    if (start < 1 || length <= 0)
        return QString();
    if (qint64(start) - 1 + length > text.size())
        return QString();
    return text.mid(start - 1, length);
}

bool IsValidNumberText(const QString& text)
{
    if (text.size() >= 36)
        return false;
    try {
        vb::Val(ExtractNumber(text, false));
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

bool IsNumberText(const QString& text, bool noPoint)
{
    bool point = false, digit = false;
    int minus = 0;
    for (const QChar c : text) {
        if (IsDigitChar(c)) {
            digit = true;
        } else if (c == u'.') {
            if (noPoint || point)
                return false;
            point = true;
        } else if (c == u'-') {
            if (++minus > 1 || digit || point)
                return false;
        } else if (c != u',') {
            return false;
        }
    }
    return true;
}

bool IsDigitChar(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsOperatorChar(QChar c)
{
    return c == u'-' || c == u'+' || c == u'/' || c == u'*' || c == u'%';
}

bool IsNameChar(QChar c)
{
    if (c.isNull() || IsDigitChar(c))
        return false;
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'-':
    case u'+':
    case u'/':
    case u'*':
    case u'%':
    case u'(':
    case u')':
        return false;
    default:
        return true;
    }
}

bool IsSeparatorChar(QChar c)
{
    switch (c.unicode()) {
    case u',':
    case u'-':
    case u'+':
    case u'/':
    case u'*':
    case u'(':
    case u')':
        return true;
    default:
        return false;
    }
}

bool IsBlankChar(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r';
}

bool IsPipeQuoted(const QString& text)
{
    const QString t = text.trimmed();
    return t.startsWith(u'|') && t.endsWith(u'|');
}

int16_t ClampToInteger(double value)
{
    if (!InRange(value, -32768.0, 32767.0))
        return 0;
    const double r = vb::RoundHalfEven(value);
    // 32767.6 lies in the range but rounds out of it.
    return InRange(r, -32768.0, 32767.0) ? static_cast<int16_t>(r) : 0;
}

double MakeDateValue(double year, double month, double day)
{
    try {
        return vb::DateSerial(vb::CInt(year), vb::CInt(month), vb::CInt(day));
    } catch (const vb::VbError&) {
        return 0;
    }
}

double StripTime(double date)
{
    try {
        return vb::DateSerial(vb::Year(date), vb::Month(date), vb::Day(date));
    } catch (const vb::VbError&) {
        return 0;
    }
}

int16_t YearOf(double date)
{
    return DatePartOr0(date, [](double d) { return vb::Year(d); });
}
int16_t MonthOf(double date)
{
    return DatePartOr0(date, [](double d) { return vb::Month(d); });
}
int16_t DayOf(double date)
{
    return DatePartOr0(date, [](double d) { return vb::Day(d); });
}
