/*
 * Reads numbers from text, converts them between the original's number types and prints them,
 * independent of the locale. Text goes through ScanNumber: Val takes the number at the start and
 * mostly ignores what follows, while ParseWhole, which serves CDbl, IsNumeric and the string forms
 * of CLng and CInt, demands that the whole text be a number. Conversions to whole types round half
 * to even first and check the range after. For printing a Double, SignificantDigits yields bare
 * digits with a power of ten and DoubleText lays them out. No state is kept between calls.
 */
#include "platform/vb/vb_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/vb/vb_error.h"

namespace vb {

namespace {

// No digits means no number was found; value is then 0, so callers that must tell "0" from "abc"
// look at digits.
struct Scan {
    double value = 0;
    qsizetype end = 0;  // one past the last character that belongs to the number
    int digits = 0;     // mantissa (or hex/octal) digits read
};

bool IsValBlank(QChar c)
{
    // A carriage return is not in this set, so it ends a number in Val.
    return c == u' ' || c == u'\t' || c == u'\n';
}

// &H / &O: the width decides the type, as the original's literals did.
double RadixValue(quint64 v)
{
    if (v > 0xFFFFFFFFull)
        RaiseError(kErrOverflow);
    // The cast through the signed type turns the top bit into a sign: &H8000 is -32768 and &HFFFF
    // is -1, while &H10000 is 65536 and &HFFFFFFFF is -1 again.
    if (v <= 0xFFFFull)
        return static_cast<qint16>(static_cast<quint16>(v));
    return static_cast<qint32>(static_cast<quint32>(v));
}

int DigitValue(QChar c, int radix)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c.unicode() - u'A' + 10;
    // A digit too large for the radix ends the number: "&O18" reads as 1 and stops at the 8.
    return d < radix ? d : -1;
}

Scan ScanRadix(QStringView s, qsizetype pos, int radix)
{
    Scan r;
    quint64 v = 0;
    // The flag stays set because v itself can wrap round on a long run of digits and look small
    // again.
    bool wide = false;
    for (; pos < s.size(); ++pos) {
        const int d = DigitValue(s[pos], radix);
        if (d < 0)
            break;
        v = v * radix + d;
        if (v > 0xFFFFFFFFull)
            wide = true;  // keep scanning, report once at the end
        ++r.digits;
    }
    if (wide)
        RaiseError(kErrOverflow);
    // A trailing '&' makes it a Long: "&HFFFF&" is 65535.
    const bool asLong = r.digits > 0 && pos < s.size() && s[pos] == u'&';
    // The suffix counts as part of the number, so the strict reading accepts "&HFFFF&" as a whole.
    if (asLong)
        ++pos;
    r.end = pos;
    // The suffix matters only up to FFFF; a larger value is a Long anyway, so "&HFFFFFFFF&" is
    // still -1.
    r.value = asLong && v <= 0xFFFFull ? static_cast<double>(v) : RadixValue(v);
    return r;
}

// Reads a number at pos: [sign] digits [. digits] [E|D [sign] digits], or &H.., &O...
Scan ScanNumber(QStringView s, qsizetype pos)
{
    if (pos + 1 < s.size() && s[pos] == u'&') {
        const QChar k = s[pos + 1].toUpper();
        if (k == u'H')
            return ScanRadix(s, pos + 2, 16);
        if (k == u'O')
            return ScanRadix(s, pos + 2, 8);
        Scan none;
        none.end = pos;
        return none;
    }
    Scan r;
    // A copy in the form std::from_chars accepts: a leading '+' is left out, since from_chars
    // rejects it, and the exponent letter is written as 'e' even when the source has 'D'.
    std::string text;
    const qsizetype start = pos;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        if (s[pos] == u'-')
            text += '-';
        ++pos;
    }
    // Kept only to estimate the size of a number that does not fit a double; leading zeros before
    // the point do not count as digits there.
    int intDigits = 0, leadingFractionZeros = 0;
    bool significant = false;
    // isDigit() also accepts digits of other scripts, which the cast to char would garble; the
    // limit keeps to ASCII.
    for (; pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128; ++pos) {
        text += static_cast<char>(s[pos].unicode());
        if (s[pos] != u'0')
            significant = true;
        if (significant)
            ++intDigits;
        ++r.digits;
    }
    if (pos < s.size() && s[pos] == u'.') {
        text += '.';
        ++pos;
        for (; pos < s.size() && s[pos].unicode() >= u'0' && s[pos].unicode() <= u'9'; ++pos) {
            text += static_cast<char>(s[pos].unicode());
            if (s[pos] != u'0')
                significant = true;
            else if (!significant)
                ++leadingFractionZeros;
            ++r.digits;
        }
    }
    // A lone sign or point is no number, so end goes back to the start and nothing counts as read.
    if (r.digits == 0) {
        r.end = start;
        return r;
    }
    int exponent = 0;
    // The position moves past the letter only when digits follow: Val("5E") is 5, while CDbl("5E")
    // is a type mismatch because the E is left over.
    if (pos < s.size() && (s[pos].toUpper() == u'E' || s[pos].toUpper() == u'D')) {
        qsizetype p = pos + 1;
        std::string e = "e";
        if (p < s.size() && (s[p] == u'+' || s[p] == u'-'))
            e += static_cast<char>(s[p++].unicode());
        const qsizetype digitsAt = p;
        for (; p < s.size() && s[p].unicode() >= u'0' && s[p].unicode() <= u'9'; ++p)
            e += static_cast<char>(s[p].unicode());
        if (p > digitsAt) {  // an exponent letter without digits is not part of the number
            text += e;
            pos = p;
            const char* from = e.data() + 1;
            if (*from == '+')
                ++from;
            // An exponent too long for an int is replaced by one of the same sign, large enough to
            // settle overflow or zero for ordinary mantissas.
            if (std::from_chars(from, e.data() + e.size(), exponent).ec != std::errc())
                exponent = *from == '-' ? -100000 : 100000;
        }
    }
    r.end = pos;
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // from_chars reports too big and too small with the same code and leaves v alone, so the
    // decimal size decides. "0.001E400" has no whole digits and two leading zeros: -2 + 400 = 398,
    // an overflow. "1E-400" gives 1 - 400 = -399, so zero.
    if (res.ec == std::errc::result_out_of_range) {
        // Too big is an overflow; too small is zero, as the original read it.
        const int magnitude =
            significant ? (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent : -1;
        if (magnitude > 0)
            RaiseError(kErrOverflow);
        v = 0;
    } else if (std::isinf(v)) {
        RaiseError(kErrOverflow);
    }
    r.value = v;
    return r;
}

// The strict reading of CDbl/CLng: the whole text, blanks around it allowed.
bool ParseWhole(const QString& s, double& value)
{
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t'))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t'))
        --b;
    if (a == b)
        return false;
    const QStringView view = QStringView(s).mid(a, b - a);
    // Blanks inside the text stop the scan, so "1 2" fails here although Val reads it as 12. A
    // number out of range leaves as an exception, not as false.
    const Scan r = ScanNumber(view, 0);
    if (r.digits == 0 || r.end != view.size())
        return false;
    value = r.value;
    return true;
}

double CheckedRange(double x, double lo, double hi)
{
    // Rounding comes before the test: CInt(32767.4) is 32767, CInt(32767.5) becomes 32768 and
    // raises, and CInt(-32768.5) rounds to -32768 and passes. NaN needs its own test because
    // comparisons with it are false.
    const double r = RoundHalfEven(x);
    if (std::isnan(r) || r < lo || r > hi)
        RaiseError(kErrOverflow);
    return r;
}

QString Radix(qint64 x, int base)
{
    // Negative values within 32 bits print at that width even from a qint64: Hex(-1) is
    // "FFFFFFFF". Lower ones print as 64 bits.
    if (x >= std::numeric_limits<qint32>::min() && x < 0)
        return QString::number(static_cast<quint32>(static_cast<qint32>(x)), base).toUpper();
    return QString::number(static_cast<quint64>(x), base).toUpper();
}

// Digits with an optional sign only: no decimal point, no exponent.
bool IsWholeLiteral(QStringView number)
{
    for (QChar c : number)
        if (c == u'.' || c.toUpper() == u'E' || c.toUpper() == u'D')
            return false;
    return true;
}

}  // namespace

double Val(const QString& s)
{
    QString packed;
    packed.reserve(s.size());
    for (QChar c : s)
        if (!IsValBlank(c))
            packed += c;
    const Scan r = ScanNumber(packed, 0);
    // A type character after the number: "%" (Integer) and "&" (Long) take no fraction and no
    // exponent, so "50.5%" is a type mismatch while "50%" is 50.
    if (r.digits > 0 && r.end < packed.size() && !packed.startsWith(u'&')) {
        // Text starting with '&' does not get here: ScanRadix has handled its suffix, and
        // IsWholeLiteral would take the hex digits D and E for exponent letters.
        const QChar type = packed[r.end];
        // An '&' before H or O opens another number and is no type character, so Val("1.5&H2") is
        // 1.5 and does not raise.
        const bool radixPrefix = type == u'&' && r.end + 1 < packed.size() &&
                                 (packed[r.end + 1].toUpper() == u'H' || packed[r.end + 1].toUpper() == u'O');
        if ((type == u'%' || (type == u'&' && !radixPrefix)) &&
            !IsWholeLiteral(QStringView(packed).left(r.end)))
            RaiseError(kErrTypeMismatch);
    }
    return r.value;
}

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5)
        return f + 1;
    if (d < 0.5)
        return f;
    // An exact half goes to the even neighbour: 2.5 to 2, 3.5 to 4, and -2.5, whose floor is -3,
    // to -2. The test is against 0 because fmod gives -1 for negative odd values.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int CLng(double x)
{
    return static_cast<int>(CheckedRange(x, -2147483648.0, 2147483647.0));
}

int CLng(const QString& s)
{
    // Goes through CDbl, so text that is no number raises a type mismatch and "2.5" gives 2.
    return CLng(CDbl(s));
}

int CInt(double x)
{
    return static_cast<int>(CheckedRange(x, -32768.0, 32767.0));
}

int CInt(const QString& s)
{
    return CInt(CDbl(s));
}

int CByte(double x)
{
    return static_cast<int>(CheckedRange(x, 0.0, 255.0));
}

double CSng(double x)
{
    // Tested before the cast, because converting a double beyond float's range is undefined. The
    // result is a double again, but with float's precision.
    if (std::isnan(x) || std::fabs(x) > 3.402823466e38)
        RaiseError(kErrOverflow);
    return static_cast<double>(static_cast<float>(x));
}

qint64 CCur(double x)
{
    // The result counts ten-thousandths: 12.34 becomes 123400.
    const double scaled = RoundHalfEven(x * 10000.0);
    // The last doubles below 2^63 still convert; 2^63 itself does not.
    if (std::isnan(scaled) || scaled < -9223372036854775808.0 || scaled >= 9223372036854775808.0)
        RaiseError(kErrOverflow);
    return static_cast<qint64>(scaled);
}

double CurrencyToDouble(qint64 tenThousandths)
{
    // Whole part and fraction are converted apart. Division truncates toward zero, so both carry
    // the same sign: -12345 gives -1 and -0.2345.
    return static_cast<double>(tenThousandths / 10000) +
           static_cast<double>(tenThousandths % 10000) / 10000.0;
}

QString CStrCurrency(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // The magnitude in unsigned arithmetic, so that the lowest value has one too.
    const quint64 m =
        negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
    QString text = QString::number(m / 10000);
    quint64 frac = m % 10000;
    if (frac != 0) {
        // The padding keeps the zeros after the point: 10500 leaves 500, which becomes "0500",
        // then "05", and prints as 1.05.
        QString digits = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

double CDbl(const QString& s)
{
    double v = 0;
    if (!ParseWhole(s, v))
        RaiseError(kErrTypeMismatch);
    return v;
}

bool IsNumeric(const QString& s)
{
    double v = 0;
    // ParseWhole raises on overflow, so "1E999" is caught here and counts as not numeric.
    try {
        return ParseWhole(s, v);
    } catch (const VbError&) {
        return false;
    }
}

double Fix(double x)
{
    // Differs from Int below zero: Fix(-2.5) is -2, Int(-2.5) is -3.
    return std::trunc(x);
}

double Int(double x)
{
    return std::floor(x);
}

double Round(double x, int decimals)
{
    // 10^22 is the largest power of ten that a double holds exactly.
    if (decimals < 0 || decimals > 22)
        RaiseError(kErrInvalidCall);
    if (decimals == 0)
        return RoundHalfEven(x);
    const double p = std::pow(10.0, decimals);
    const double scaled = x * p;
    // A value so large that scaling overflows has no fraction left to round, so it is returned as
    // it is.
    if (!std::isfinite(scaled))
        return x;
    return RoundHalfEven(scaled) / p;
}

int Sgn(double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

void SignificantDigits(double x, int precision, std::string& digits, int& exponent)
{
    // For zero, infinities and NaN the digits stay empty, so callers must handle these before they
    // use digits[0]. A precision of 0 or less asks for the shortest digits that read back as the
    // same double.
    digits.clear();
    exponent = 0;
    if (x == 0 || !std::isfinite(x))
        return;
    char buf[64];
    const auto res =
        precision > 0
            ? std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, precision - 1)
            : std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const std::size_t ePos = sci.find('e');
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] >= '0' && sci[i] <= '9')
            digits += sci[i];
    // The exponent is read after rounding, so a carry is already in it: 9.99 at two digits is
    // "1.0e+01", giving "1" and 1. In general the value is d.ddd times ten to the exponent.
    exponent = std::stoi(sci.substr(ePos + 1));
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

namespace {

QString DoubleText(double x, int precision)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    if (x == 0)
        return QStringLiteral("0");
    std::string digits;
    int exponent = 0;
    SignificantDigits(x, precision, digits, exponent);
    std::string out = x < 0 ? "-" : "";
    // Plain notation covers exponents -4 to 14: 0.0001 stays as it is, 0.00001 prints as 1E-05 and
    // 10^15 as 1E+15.
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        const int a = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (a < 10)
            out += '0';
        out += std::to_string(a);
    } else if (exponent < 0) {
        // The zeros between point and digits come from the exponent: 0.0025 has digits "25" and
        // exponent -3, so two zeros are added.
        out += "0." + std::string(-exponent - 1, '0') + digits;
    } else {
        // 1500 has digits "15" and exponent 3, so it is filled up to four places; 12.5 has "125"
        // and exponent 1, so the point goes after two.
        const std::size_t intLen = exponent + 1;
        if (digits.size() <= intLen) {
            out += digits + std::string(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace

// 15 significant digits, as the original printed a Double.
QString CStr(double x)
{
    return DoubleText(x, 15);
}

QString CStrSingle(double x)
{
    return DoubleText(x, 7);
}

QString CStrExact(double x)
{
    return DoubleText(x, 0);
}

QString CStr(int x)
{
    return QString::number(x);
}

QString CStr(qint64 x)
{
    return QString::number(x);
}

QString CStr(bool x)
{
    return x ? QStringLiteral("True") : QStringLiteral("False");
}

QString Str(double x)
{
    // The blank holds the place of a minus sign, so zero and positive numbers start with a space.
    return (x < 0 ? QString() : QStringLiteral(" ")) + CStr(x);
}

QString Str(int x)
{
    return (x < 0 ? QString() : QStringLiteral(" ")) + CStr(x);
}

QString Str(qint64 x)
{
    return (x < 0 ? QString() : QStringLiteral(" ")) + CStr(x);
}

QString Hex(int x)
{
    return Radix(x, 16);
}

QString Hex(qint64 x)
{
    return Radix(x, 16);
}

QString Hex(double x)
{
    // Rounds half to even and raises an overflow outside the Long range: Hex(10.5) is "A".
    return Radix(CLng(x), 16);
}

QString Oct(int x)
{
    return Radix(x, 8);
}

QString Oct(qint64 x)
{
    return Radix(x, 8);
}

QString Oct(double x)
{
    return Radix(CLng(x), 8);
}

}  // namespace vb
