/*
 * Cleans number texts, holds values within bounds and does small text replacements, counts and
 * checksums. Number cleaning and checksums work on ANSI bytes, not QString characters, so their
 * positions count bytes. Overloads that take another argument type convert it and hand on to a
 * single implementation. No result is kept between calls.
 */
#include "common/number_text_helpers.h"

#include "common/number_text.h"
#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_number.h"

#include <QByteArray>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNumberChar(const QByteArray& b, qsizetype i)
{
    const char c = b.at(i);
    if (IsDigit(c) || c == '-' || c == ' ' || c == 'E')
        return true;
    // The look back is at the source byte, so "1E+5" stays whole while "1+5" becomes "1.5".
    return c == '+' && i > 0 && b.at(i - 1) == 'E';
}

}  // namespace

double LimitValue(double value, double lower, double upper)
{
    // A NaN fails both comparisons and comes back unchanged.
    if (value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}

double LimitValue(const QString& value, double lower, double upper)
{
    return LimitValue(ValD(value, false), lower, upper);
}

// Plain ASCII is the same in every ANSI code page: skip the code-page machinery for it, as
// nearly every number text is.
static QByteArray AnsiBytesOf(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return vb::ToAnsi(text);
    return text.toLatin1();
}

QString ExtractNumber(const QString& text, bool strict)
{
    const QByteArray b = AnsiBytesOf(text);
    const qsizetype n = b.size();
    qsizetype first = 0;
    qsizetype last = n - 1;
    if (strict) {
        for (qsizetype i = 0; i < n; ++i) {
            const char c = b.at(i);
            if (IsDigit(c) || c == '-' || c == ',' || c == '.') {
                first = i;
                break;
            }
        }
        // The two ends are searched separately; an end without a match keeps its default, the
        // first or last byte.
        for (qsizetype i = n - 1; i >= 0; --i) {
            if (IsDigit(b.at(i))) {
                last = i;
                break;
            }
        }
    }
    if (n == 0 || last < first)
        return QString();
    // Built from the right, so that the rightmost separator becomes the decimal point.
    QByteArray out(last - first + 1, '.');
    // Next write position, moving left. Each source byte writes at most one character, so w cannot
    // pass 0; dropped marks leave unused room at the front, which the return skips. Strict
    // "1.234,50 EUR" ends at the last 0, turns the comma into the point, drops the dot and gives
    // "1234.50".
    qsizetype w = out.size();
    bool pointMet = false;
    for (qsizetype i = last; i >= first; --i) {
        const char c = b.at(i);
        if (IsNumberChar(b, i)) {
            out[--w] = c;
        } else if (!strict) {
            out[--w] = '.';
        } else if (c == ',' || c == '.') {
            if (!pointMet) {
                out[--w] = '.';
                pointMet = true;
            }
        } else if (c == '`' || c == '\'' || c == '"') {
            if (!pointMet)
                out[--w] = '.';
        } else {
            out[--w] = '.';
        }
    }
    return QString::fromLatin1(out.constData() + w, out.size() - w);
}

void ExtractNumberInPlace(QString& text)
{
    text = ExtractNumber(text, false);
}

QString NullsToCommas(const QString& text)
{
    QString out = text;
    out.replace(QChar(0), QLatin1Char(','));
    return out;
}

QString ReplaceStar(const QString& templ, const QString& value)
{
    static const QString kStar = QStringLiteral("[*]");
    QString out = templ;
    // Decided before the loop, on the value alone.
    const bool once = value.contains(kStar);
    qsizetype at = out.indexOf(kStar);
    while (at >= 0) {
        out.replace(at, kStar.size(), value);
        if (once)
            break;
        // Resumes behind the inserted value: template "[*]]" with value "[*" gives "[*]", which is
        // not filled again.
        at = out.indexOf(kStar, at + value.size());
    }
    return out;
}

QString ReplaceStar(const QString& templ, double value)
{
    return ReplaceStar(templ, vb::CStr(value));
}

bool ReplaceNoCase(QString& text, const QString& find, const QString& replacement, bool firstOnly)
{
    if (find.isEmpty())
        return false;
    bool replaced = false;
    qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        text.replace(at, find.size(), replacement);
        replaced = true;
        if (firstOnly)
            break;
        // Stepping over the replacement also ends the loop when it contains find, as with "a"
        // replaced by "aa".
        at = text.indexOf(find, at + replacement.size(), Qt::CaseInsensitive);
    }
    return replaced;
}

int32_t CountOccurrencesNoCase(const QString& text, const QString& find)
{
    // An empty find would match at the same position forever, as the search advances by its
    // length.
    if (find.isEmpty())
        return 0;
    int32_t count = 0;
    qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        ++count;
        at = text.indexOf(find, at + find.size(), Qt::CaseInsensitive);
    }
    return count;
}

int32_t TextChecksum(const QString& text, int mode)
{
    const QByteArray b = AnsiBytesOf(text);
    uint32_t sum = 0;  // unsigned, so long texts wrap instead of overflowing
    for (qsizetype i = 0; i < b.size(); ++i) {
        // The cast keeps codes from 128 up positive where char is signed.
        const uint32_t code = uint8_t(b.at(i));
        // Positions count from 1. For "AB", mode 1 gives (65*1+17)+(66*2+17)=231 and mode 2 gives
        // (65*4+41)+(66*5+41)=672; the mode 2 weight stays within 3..99 and repeats every 97
        // bytes.
        const uint32_t pos = uint32_t(i) + 1;
        if (mode == 1)
            sum += code * pos + 17;
        else if (mode == 2)
            sum += code * (pos % 97 + 3) + 41;
        else
            sum += code;
    }
    return int32_t(sum);
}

QString IntToTextOrEmpty(int16_t value)
{
    return value == 0 ? QString() : QString::number(value);
}

double ZeroIfNegative(double value)
{
    return value < 0 ? 0 : value;
}
