#include "formula/number_layout.h"

#include "common/number_text_helpers.h"
#include "formula/formula_host.h"
#include "common/number_text.h"

#include <cmath>

namespace {

QString Digits(double whole)
{
    return QString::number(whole, 'f', 0);
}

// The end (exclusive) of the run of c that starts at from.
qsizetype RunEnd(const QString& s, qsizetype from, QChar c)
{
    qsizetype i = from;
    while (i < s.size() && s[i] == c)
        ++i;
    return i;
}

// The digits the user wrote after the last non-digit, unless that is "-" or a blank.
QString WrittenDecimals(const QString& v)
{
    qsizetype i = v.size();
    while (i > 0 && IsDigitChar(v[i - 1]))
        --i;
    if (i == 0)
        return QString();
    const QChar c = v[i - 1];
    if (c == u'-' || c == u' ')
        return QString();
    return v.mid(i);
}

// Whole groups of g digits from the lowest up, sep between them.
QString GroupedDigits(double whole, qsizetype g, const QString& sep)
{
    QString text;
    const double base = std::pow(10.0, static_cast<double>(g));
    double q = whole;
    while (q != 0) {
        const double next = std::floor(q / base);
        const double r = std::fabs(q - next * base);
        q = next;
        if (!text.isEmpty())
            text.prepend(sep);
        if (r == 0) {
            text.prepend(QString(g, u'0'));
        } else {
            QString part = Digits(r);
            if (q != 0 && part.size() < g)
                part = QString(g - part.size(), u'0') + part;
            text.prepend(part);
        }
    }
    return text;
}

}  // namespace

QString LayoutNumber(const QString& value, const QString& pattern)
{
    QString L = pattern;
    const double n = ValD(value, true);
    double whole = std::trunc(std::fabs(n));
    const double frac = std::fabs(n) - whole;
    const QString w = WrittenDecimals(value);
    const QString sign = n < 0 ? QStringLiteral("-") : QString();

    if (L.contains(QLatin1String("[$")))
        L = Host().FillTemplate(L);
    if (n == 0 && L.toUpper().contains(QLatin1String("|NO_ZERO|")))
        return QString();
    ReplaceNoCase(L, QStringLiteral("|NO_ZERO|"), QString(), false);

    // Prefix and tail start as "not set", marked by a line break pair.
    const QString unset = QStringLiteral("\r\n");
    QString prefix = unset, tail = unset, intText, decSep, decimals;
    int zeroWidth = 0;

    // The decimals of a second run of zeros are rounded first: a fraction that comes to a
    // whole unit carries into the integer part (1.999 at two places is 2.00).
    const qsizetype z = L.indexOf(u'0');
    qsizetype ze = -1, z2 = -1, e2 = -1;
    if (z >= 0) {
        ze = RunEnd(L, z, u'0');
        z2 = L.indexOf(u'0', ze);
        if (z2 >= 0) {
            e2 = RunEnd(L, z2, u'0');
            const qsizetype d = e2 - z2;
            const double scaled = std::floor(std::pow(10.0, static_cast<double>(d)) * frac + 0.5);
            QString digits = Digits(scaled);
            if (digits.size() > d) {
                whole += 1;
                digits = QString(d, u'0');
            } else if (digits.size() < d) {
                digits = QString(d - digits.size(), u'0') + digits;
            }
            decimals = digits;
        }
    }

    const qsizetype h = L.indexOf(u'#');
    if (h >= 0) {
        if (z2 < 0)
            decimals = w;
        prefix = L.left(h);
        const qsizetype runEnd = RunEnd(L, h, u'#');
        const qsizetype g = runEnd - h;
        const qsizetype h2 = L.indexOf(u'#', runEnd);
        if (h2 >= 0) {
            const QString sep = L.mid(runEnd, h2 - runEnd);
            intText = GroupedDigits(whole, g, sep);
            tail = L.mid(prefix.size() + 2 * g + sep.size());
        } else {
            intText = Digits(whole);
            tail = L.mid(runEnd);
        }
    } else {
        // Without "#" the integer digits still show, as a single "#" would show them.
        intText = Digits(whole);
    }
    if (whole == 0)
        intText = QStringLiteral("0");

    if (z < 0) {
        decSep = QStringLiteral(".");
    } else {
        if (prefix == unset && h < 0)
            prefix = L.left(z);
        zeroWidth = static_cast<int>(ze - z);
        if (z2 >= 0) {
            decSep = L.mid(ze, z2 - ze);
            tail = L.mid(e2);
        } else {
            const qsizetype star = L.indexOf(u'*', z);
            if (star >= 0) {
                decimals = w;
                decSep = L.mid(z + 1, star - z - 1);
                tail = L.mid(star + 1);
            } else {
                decimals.clear();
                decSep = QStringLiteral(".");
                tail = L.mid(ze);
            }
        }
    }
    if (prefix == unset)
        prefix.clear();
    if (tail == unset)
        tail.clear();
    if (intText.size() < zeroWidth)
        intText = QString(zeroWidth - intText.size(), u'0') + intText;
    QString result = prefix + sign + intText;
    if (!decimals.isEmpty())
        result += decSep + decimals;
    return result + tail;
}
