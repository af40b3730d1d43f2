/*
 * Turns numbers, dates, texts and null values into display text by a pattern or a named format.
 * The entry points bring a value to a double or a string, and FormatValue then tries the named
 * formats, date patterns, text patterns and number patterns, in that order. Numbers are rounded
 * and laid out as decimal digits, while dates run through parsed tokens that can call back into
 * the formatter for a pattern from the settings. Those settings are one process-wide state, read
 * at each formatting call, so a change shows in the next result. A short cache of parsed date
 * patterns is kept for each thread.
 */
#include "platform/vb/vb_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/vb_number.h"
#include "platform/vb/module_reset.h"

namespace vb {

namespace {

struct FormatState {
    FormatSettings settings;
};

// The one settings object that the formatters read and that the setter and reset at the end
// change. It is built at the first call, so it does not depend on the order in which static
// objects are initialized.
FormatState& State()
{
    static FormatState state;
    return state;
}

// ---------------------------------------------------------------- sections

// Splits at ';' outside quotes and escapes.
QStringList Sections(const QString& pattern)
{
    // The result has at least one entry, even for an empty pattern, so callers may read s[0]
    // without a check. "0;" gives two entries, the second empty.
    QStringList out;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            current += c;
        } else if (c == u'"') {
            quoted = true;
            current += c;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            // Quotes and backslashes stay in the section text because ParseNumberSection or
            // FormatText reads it again. Dropping them here would turn quoted text back into
            // format characters.
            current += c;
            current += pattern[++i];
        } else if (c == u';') {
            out.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.append(current);
    return out;
}

// Walks a pattern outside quotes and escapes; f gets each plain character.
template <typename F>
void ForEachPlain(const QString& pattern, F f)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\') {
            // Skips the escaped character, so "\d" does not make a pattern a date pattern.
            ++i;
        } else {
            f(pattern, i);
        }
    }
}

// One plain date letter, in either case, is enough. A number pattern must therefore quote its
// words: 0 "pcs" is a number pattern, but 0 pcs is read as a date because of the c and the s.
bool IsDatePattern(const QString& pattern)
{
    bool date = false;
    ForEachPlain(pattern, [&](const QString& p, qsizetype i) {
        const QChar c = p[i].toLower();
        if (QStringView(u"dwmqyhnstc").contains(c))
            date = true;
        if (c == u'a' && (p.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0 ||
                          p.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0 ||
                          p.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0))
            date = true;
    });
    return date;
}

// A digit placeholder anywhere outranks the text characters, so "0 & 0" counts as a number pattern
// with a literal "&". All sections are looked at together, not just the first.
bool IsTextPattern(const QString& pattern)
{
    bool text = false, digits = false;
    ForEachPlain(pattern, [&](const QString& p, qsizetype i) {
        const QChar c = p[i];
        if (c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!')
            text = true;
        if (c == u'0' || c == u'#')
            digits = true;
    });
    return text && !digits;
}

// ---------------------------------------------------------------- numbers

// A non-negative decimal: 0.digits x 10^exp, no trailing zeros; zero has no digits.
struct Decimal {
    // 1234.5 is "12345" with exp 4, and 0.05 is "5" with exp -1. Moving the decimal point is then
    // just a change of exp.
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.empty(); }
};

Decimal ToDecimal(double v)
{
    Decimal d;
    // The 15 significant digits the original worked with.
    SignificantDigits(v, 15, d.digits, d.exp);
    // SignificantDigits counts the exponent from the first digit, while Decimal has the point
    // before it, hence one more. Zero keeps exp 0.
    if (!d.IsZero())
        ++d.exp;
    return d;
}

// Half away from zero at `decimals` places.
void RoundTo(Decimal& d, int decimals)
{
    if (d.IsZero())
        return;
    // The number of leading digits that survive. 1.005 at two places is "1005" with exp 1, so 3
    // are kept and the last 5 rounds it up to 1.01; working on decimal digits avoids the binary
    // error of the double.
    const int keep = d.exp + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The first digit lies more than one place below the last one kept, so it cannot round up:
    // 0.04 at no decimals has keep -1 and becomes zero. With keep 0, as for 0.6, the first digit
    // still decides and may give 1.
    if (keep < 0) {
        d = Decimal();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        // The carry ran through every digit, or none were kept. 9.996 at two places goes from
        // "999" to "000", then to "1000" with exp 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[i];
        }
    }
    // Restores the rule that digits carry no trailing zeros; IsZero relies on zero having no
    // digits at all.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d = Decimal();
}

// Gives an empty string, not "0", for values below 1; the '0' placeholders decide later whether a
// zero is shown. Missing places are filled, so "12" with exp 4 gives "1200".
QString IntegerDigits(const Decimal& d)
{
    if (d.IsZero() || d.exp <= 0)
        return QString();
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.exp, d.digits.size()));
    s.append(d.exp - s.size(), '0');
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QChar FractionDigit(const Decimal& d, int place)
{  // place 1 = tenths
    // Places before the first digit or after the last read as '0'. For 0.05, exp is -1, so tenths
    // give index -1 and a '0', and hundredths give index 0 and the '5'.
    const int index = d.exp + place - 1;
    if (d.IsZero() || index < 0 || index >= static_cast<int>(d.digits.size()))
        return u'0';
    return QChar(d.digits[index]);
}

QString Grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right: with seven digits, commas go before positions 1 and 4, giving
        // 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// One element of a number section. text holds the literal, or the E as written so that its case is
// kept; plus is used by Exponent alone.
struct NumToken {
    enum Kind { Literal, Zero, Hash, Point, Comma, Percent, Exponent } kind;
    QString text;
    bool plus = false;
};

std::vector<NumToken> ParseNumberSection(const QString& s)
{
    std::vector<NumToken> t;
    bool havePoint = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            // A quote without its partner runs to the end of the section.
            const qsizetype end = close < 0 ? s.size() : close;
            t.push_back({NumToken::Literal, s.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                t.push_back({NumToken::Literal, QString(s[++i])});
        } else if (c == u'0') {
            t.push_back({NumToken::Zero, {}});
        } else if (c == u'#') {
            t.push_back({NumToken::Hash, {}});
        } else if (c == u'.' && !havePoint) {
            // Only the first point is the decimal point; a later one is copied as a literal.
            havePoint = true;
            t.push_back({NumToken::Point, {}});
        } else if (c == u',') {
            t.push_back({NumToken::Comma, {}});
        } else if (c == u'%') {
            t.push_back({NumToken::Percent, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            // An E counts as an exponent only with a sign right after it, and the token takes in
            // that sign. Any other E is plain text.
            t.push_back({NumToken::Exponent, QString(c), s[i + 1] == u'+'});
            ++i;
        } else {
            t.push_back({NumToken::Literal, QString(c)});
        }
    }
    return t;
}

bool IsDigitToken(const NumToken& t)
{
    return t.kind == NumToken::Zero || t.kind == NumToken::Hash;
}

// Formats the magnitude v with one section; zeroShown tells whether what is
// shown is zero (so that no minus sign goes before it).
QString FormatMagnitude(double v, const QString& section, bool& zeroShown)
{
    const std::vector<NumToken> t = ParseNumberSection(section);
    const int n = static_cast<int>(t.size());
    int point = -1, exponent = -1;
    for (int i = 0; i < n; ++i) {
        if (t[i].kind == NumToken::Point && point < 0)
            point = i;
        if (t[i].kind == NumToken::Exponent && exponent < 0)
            exponent = i;
    }
    // Placeholders before intEnd belong to the whole part, and those between the point and fracEnd
    // to the fraction. Digits after the exponent mark belong to neither.
    const int intEnd = point >= 0 ? point : (exponent >= 0 ? exponent : n);
    const int fracEnd = exponent >= 0 ? exponent : n;

    std::vector<int> intSlots, fracSlots;
    for (int i = 0; i < intEnd; ++i)
        if (IsDigitToken(t[i]))
            intSlots.push_back(i);
    if (point >= 0)
        for (int i = point + 1; i < fracEnd; ++i)
            if (IsDigitToken(t[i]))
                fracSlots.push_back(i);
    const int fracCount = static_cast<int>(fracSlots.size());

    // Commas between integer digits group; commas after the last one scale.
    bool grouping = false;
    int scale = 0, percent = 0;
    // Placeholders of the fraction count too, so "0.0," scales by a thousand and shows 1234 as
    // 1.2.
    int lastDigit = -1;
    for (int i = 0; i < fracEnd; ++i)
        if (IsDigitToken(t[i]))
            lastDigit = i;
    for (int i = 0; i < n; ++i) {
        // Percent signs count wherever they stand in the section, unless quoted or escaped, and
        // each multiplies by 100.
        if (t[i].kind == NumToken::Percent)
            ++percent;
        if (t[i].kind != NumToken::Comma || i >= fracEnd)
            continue;
        if (!intSlots.empty() && i > intSlots.front() && i < intSlots.back())
            grouping = true;
        else if (lastDigit >= 0 && i > lastDigit)
            ++scale;
    }

    Decimal d = ToDecimal(v);
    // Moves the point instead of multiplying, so no digit changes. With "0.0%", 0.125 goes from
    // exp 0 to exp 2 and shows 12.5%; with "0,,", 1234567 goes from exp 7 to exp 1 and shows 1. It
    // must come before rounding, which depends on the final place of the point.
    if (!d.IsZero())
        d.exp += 2 * percent - 3 * scale;

    int sciExp = 0;
    const int intCount = static_cast<int>(intSlots.size());
    if (exponent >= 0) {
        if (!d.IsZero()) {
            // The mantissa gets as many whole digits as there are placeholders before the point.
            // 1234.5 with "0.00E+00" has exp 4 and one placeholder, so the exponent is 3 and the
            // mantissa rounds to 1.23.
            sciExp = d.exp - intCount;
            d.exp = intCount;
            RoundTo(d, fracCount);
            // Rounding may carry into a new whole digit: 9999 with "0.00E+00" rounds to 10.00 with
            // exponent 3, which is shown as 1.00E+04.
            if (d.exp > intCount) {
                d.exp = intCount;
                ++sciExp;
            }
        }
    } else {
        RoundTo(d, fracCount);
    }
    // Taken after rounding, so that -0.004 under "0.00" shows 0.00 without a minus sign.
    zeroShown = d.IsZero();

    // Integer digits, padded to the slotCount from the first '0' on.
    QString digits = IntegerDigits(d);
    // Every placeholder from the first '0' on must show a digit, even if it is '#'. "#00" needs
    // two digits, so 5 becomes 05, while "#" shows nothing for zero.
    int minDigits = 0;
    for (int k = 0; k < intCount; ++k)
        if (t[intSlots[k]].kind == NumToken::Zero) {
            minDigits = intCount - k;
            break;
        }
    if (digits.size() < minDigits)
        digits = QString(minDigits - digits.size(), u'0') + digits;

    // Trailing '#' fraction slotCount hide their zeros.
    int fracShown = fracCount;
    // Stops at the first '0' placeholder or nonzero digit from the right. 1.5 with "0.0##" drops
    // two places and shows 1.5.
    while (fracShown > 0 && t[fracSlots[fracShown - 1]].kind == NumToken::Hash &&
           FractionDigit(d, fracShown) == u'0')
        --fracShown;

    QString out;
    int intSlot = 0, fracSlot = 0;
    // Set after an exponent has been written, so that the placeholders directly behind it, already
    // used for its width, are not filled again.
    bool inExponentDigits = false;
    for (int i = 0; i < n; ++i) {
        const NumToken& tok = t[i];
        if (inExponentDigits && IsDigitToken(tok))
            continue;
        inExponentDigits = false;
        switch (tok.kind) {
        case NumToken::Literal:
            out += tok.text;
            break;
        case NumToken::Zero:
        case NumToken::Hash:
            if (i < intEnd) {
                if (grouping) {
                    // With grouping, the whole number is written at the first placeholder and the
                    // other whole-part placeholders write nothing. Literals between them therefore
                    // come after the number.
                    if (intSlot == 0)
                        out += Grouped(digits);
                } else {
                    // Slots take digits from the right; the first takes any surplus.
                    const qsizetype at = digits.size() - intCount + intSlot;
                    // "000-0000" puts 5551234 out as 555-1234. "0-0" with 123 starts at index 1,
                    // so the first placeholder writes "12" and the result is 12-3. A negative
                    // index means the number is too short for that placeholder.
                    if (intSlot == 0)
                        out += digits.left(std::max<qsizetype>(at + 1, 0));
                    else if (at >= 0)
                        out += digits[at];
                }
                ++intSlot;
            } else if (i > point && i < fracEnd) {
                ++fracSlot;
                if (fracSlot <= fracShown)
                    out += FractionDigit(d, fracSlot);
            }
            break;
        case NumToken::Point:
            if (intCount == 0)
                out += digits;  // ".00" still shows the whole part
            // The point is written even when no fraction digit follows, so 5 with "0.##" shows
            // "5.".
            out += u'.';
            break;
        case NumToken::Comma:
            break;
        case NumToken::Percent:
            out += u'%';
            break;
        case NumToken::Exponent: {
            // The zeros directly after the exponent mark set its least width; '#' adds none.
            // Exponent 3 with "E+00" is written 03.
            int zeros = 0;
            for (int k = i + 1; k < n && IsDigitToken(t[k]); ++k)
                if (t[k].kind == NumToken::Zero)
                    ++zeros;
            QString e = QString::number(std::abs(sciExp));
            if (e.size() < zeros)
                e = QString(zeros - e.size(), u'0') + e;
            if (e == u"0" && zeros == 0)
                e.clear();
            out += tok.text;
            // "E-" shows a sign for negative exponents only, "E+" for both.
            out += sciExp < 0 ? QStringLiteral("-") : (tok.plus ? QStringLiteral("+") : QString());
            out += e;
            inExponentDigits = true;
            break;
        }
        }
    }
    return out;
}

// Sections are positive, negative and zero, in that order. An empty negative or zero section falls
// back to the first one.
QString FormatNumber(double v, const QString& pattern)
{
    const QStringList s = Sections(pattern);
    const bool negative = v < 0;
    // Tests the value itself, not its rounded form: 0.001 under "0;-0;none" still uses the first
    // section.
    if (v == 0 && s.size() >= 3 && !s[2].isEmpty()) {
        bool z = false;
        return FormatMagnitude(0, s[2], z);
    }
    // The negative section gets the magnitude and no automatic minus sign, so "0;(0)" shows -5 as
    // (5).
    if (negative && s.size() >= 2 && !s[1].isEmpty()) {
        bool z = false;
        return FormatMagnitude(-v, s[1], z);
    }
    bool zeroShown = false;
    const QString body = FormatMagnitude(std::fabs(v), s[0], zeroShown);
    // The sign goes before the whole section, literals included: -5 with "$0" gives -$5.
    return negative && !zeroShown ? u'-' + body : body;
}

// ---------------------------------------------------------------- text

QString FormatText(const QString& text, const QString& pattern)
{
    const QStringList s = Sections(pattern);
    // The second section is for empty text only.
    const QString section = (text.isEmpty() && s.size() >= 2) ? s[1] : s[0];
    struct Tok {
        bool slot;
        bool blank;  // '@' shows a blank when it has no character
        QString literal;
    };
    std::vector<Tok> toks;
    // '!', '<' and '>' are switches for the whole section, wherever they stand, and use up no
    // character. If both case marks occur, the last one wins.
    bool leftToRight = false;
    int caseMode = 0;  // -1 lower, 1 upper
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            toks.push_back({false, false, section.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                toks.push_back({false, false, QString(section[++i])});
        } else if (c == u'@' || c == u'&') {
            toks.push_back({true, c == u'@', {}});
        } else if (c == u'!') {
            leftToRight = true;
        } else if (c == u'<') {
            caseMode = -1;
        } else if (c == u'>') {
            caseMode = 1;
        } else {
            toks.push_back({false, false, QString(c)});
        }
    }
    const QString value = caseMode < 0 ? text.toLower() : (caseMode > 0 ? text.toUpper() : text);
    qsizetype slotCount = 0;
    for (const Tok& t : toks)
        if (t.slot)
            ++slotCount;
    if (slotCount == 0) {
        QString out;
        for (const Tok& t : toks)
            out += t.literal;
        // Without placeholders the text comes first and the literals follow, but the section for
        // empty text stands alone.
        return (text.isEmpty() && s.size() >= 2) ? out : value + out;
    }
    // Which character each slot shows: right to left unless '!'.
    const qsizetype surplus = value.size() - slotCount;
    QString out;
    qsizetype slot = 0;
    for (const Tok& t : toks) {
        if (!t.slot) {
            out += t.literal;
            continue;
        }
        // Right to left, the last placeholder gets the last character. "ab" in "@@@" has surplus
        // -1, so the first index is -1 and shows a blank, giving " ab"; "!@@@" gives "ab "
        // instead.
        qsizetype index = leftToRight ? slot : slot + surplus;
        // Text longer than its placeholders is not cut. "abcd" in "@@" writes "ab" before the
        // first placeholder, then "c" and "d".
        if (!leftToRight && slot == 0 && surplus > 0)
            out += value.left(surplus);
        if (index >= 0 && index < value.size())
            out += value[index];
        else if (t.blank)
            out += u' ';
        // From left to right the extra characters follow the last placeholder.
        if (leftToRight && slot == slotCount - 1 && surplus > 0)
            out += value.mid(slotCount);
        ++slot;
    }
    return out;
}

// ---------------------------------------------------------------- dates

QString Pad2(int v)
{
    // Two digits are built directly for the common range; other values go through the general
    // call, which pads but does not shorten.
    if (v >= 0 && v < 100) {
        const QChar digits[2] = {QChar(u'0' + v / 10), QChar(u'0' + v % 10)};
        return QString(digits, 2);
    }
    return QString::number(v).rightJustified(2, u'0');
}

// Declared early because it and GeneralDate call each other: "c" in a pattern leads to
// GeneralDate, which formats with the settings' patterns. Those patterns must not lead back to
// themselves through "c", "ddddd", "dddddd" or "ttttt", since the recursion ends only at a pattern
// without them.
QString FormatDateWith(double date, const QString& pattern, int fdow, int fwoy);

// Leaves out the part that carries nothing: a value on 1899-12-30, day zero, shows only its time,
// and a value at midnight only its date. Zero itself is both and shows as a time.
QString GeneralDate(double date)
{
    const FormatSettings& s = State().settings;
    const bool hasDate = DatePartOf(date) != QDate(1899, 12, 30);
    const bool hasTime = TimePartOf(date) != QTime(0, 0);
    if (!hasDate)
        return FormatDateWith(date, s.longTime, vbSunday, vbFirstJan1);
    if (!hasTime)
        return FormatDateWith(date, s.shortDate, vbSunday, vbFirstJan1);
    return FormatDateWith(date, s.shortDate, vbSunday, vbFirstJan1) + u' ' +
           FormatDateWith(date, s.longTime, vbSunday, vbFirstJan1);
}

struct DateToken {
    QChar letter;  // lower case; 0 for a literal, 'a' for AM/PM kinds
    int count = 0;
    QString text;  // literal text, or the AM/PM form as written
};

// Runs of one letter, in mixed case too, become one token with a count. Characters with no meaning
// here, such as '/' and ':', turn into literals and are copied as written.
std::vector<DateToken> ParseDatePattern(const QString& s)
{
    std::vector<DateToken> t;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? s.size() : close;
            t.push_back({QChar(), 0, s.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                t.push_back({QChar(), 0, QString(s[++i])});
        } else if (lc == u'a' && s.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            t.push_back({u'a', 5, s.mid(i, 5)});
            i += 4;
        } else if (lc == u'a' && s.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
            // Stored in the slashed form so that AmPm takes it for the long kind, in capitals
            // however it was written.
            t.push_back({u'a', 4, QStringLiteral("AM/PM")});
            i += 3;
        } else if (lc == u'a' && s.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            t.push_back({u'a', 3, s.mid(i, 3)});
            i += 2;
        } else if (QStringView(u"dwmqyhnstc").contains(lc)) {
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == lc)
                ++j;
            t.push_back({lc, static_cast<int>(j - i), {}});
            i = j - 1;
        } else {
            t.push_back({QChar(), 0, QString(c)});
        }
    }
    return t;
}

// The length of the form tells A/P from AM/PM, and the case of the long form follows its first
// letter.
QString AmPm(const QString& form, bool pm)
{
    if (form.size() == 3) {  // A/P or a/p
        const QChar c = pm ? form[2] : form[0];
        return QString(c);
    }
    const bool lower = form[0].isLower();
    const QString s = pm ? QStringLiteral("PM") : QStringLiteral("AM");
    return lower ? s.toLower() : s;
}

struct ParsedDatePattern {
    QString pattern;
    std::vector<DateToken> tokens;
    // Known before any output, because the AM/PM mark usually comes after the hour it affects.
    bool twelveHour = false;
};

// A grid formats every cell of a column with one pattern, so the last few parses are kept.
// Shared, because a pattern's "ddddd" formats with another pattern while its tokens are read.
std::shared_ptr<const ParsedDatePattern> ParsedPattern(const QString& pattern)
{
    constexpr size_t kKept = 4;
    thread_local std::array<std::shared_ptr<const ParsedDatePattern>, kKept> kept;
    thread_local size_t next = 0;
    // The key is the pattern alone. Tokens hold nothing from the settings, so a change of settings
    // does not make an entry stale.
    for (const auto& p : kept)
        if (p && p->pattern == pattern)
            return p;
    auto parsed = std::make_shared<ParsedDatePattern>();
    parsed->pattern = pattern;
    parsed->tokens = ParseDatePattern(pattern);
    for (const DateToken& t : parsed->tokens)
        if (t.letter == u'a')
            parsed->twelveHour = true;
    // Replaces the entries in turn, not by last use. A caller still reading a replaced entry keeps
    // it alive through its own pointer.
    kept[next] = parsed;
    next = (next + 1) % kKept;
    return parsed;
}

QString FormatDateWith(double date, const QString& pattern, int fdow, int fwoy)
{
    const std::shared_ptr<const ParsedDatePattern> parsed = ParsedPattern(pattern);
    const std::vector<DateToken>& toks = parsed->tokens;
    const bool twelveHour = parsed->twelveHour;
    const QDate d = DatePartOf(date);
    // QDate works the calendar out again at every day(), month() and year().
    int year = 0;
    int month = 0;
    int day = 0;
    d.getDate(&year, &month, &day);
    const QTime tm = TimePartOf(date);
    const FormatSettings& settings = State().settings;
    QString out;
    QChar previous;  // the last date or time token, to read "m" after an hour
    for (const DateToken& t : toks) {
        if (t.letter.isNull()) {
            out += t.text;
            continue;
        }
        int count = t.count;
        const QChar l = t.letter;
        // A run longer than its longest form is used up in pieces: "yyy" gives the two-digit year
        // and then the day of the year, and "ddddddd" the long date and then the day.
        while (count > 0) {
            int used = 1;
            if (l == u'd') {
                used = std::min(count, 6);
                switch (used) {
                case 1:
                    out += QString::number(day);
                    break;
                case 2:
                    out += Pad2(day);
                    break;
                case 3:
                    // The first day of the week is not passed on here, so it moves the numbers
                    // from "w" and "ww" but not the names of days.
                    out += WeekdayName(Weekday(date), true);
                    break;
                case 4:
                    out += WeekdayName(Weekday(date));
                    break;
                case 5:
                    out += FormatDateWith(date, settings.shortDate, fdow, fwoy);
                    break;
                default:
                    out += FormatDateWith(date, settings.longDate, fdow, fwoy);
                    break;
                }
            } else if (l == u'm') {
                used = std::min(count, 4);
                // "m" means minutes only when the last date or time letter was an hour. In "hh:mm"
                // the colon is a literal and leaves previous alone; in "mm:ss" there is no hour,
                // so mm is the month. Three or more letters are a month name even after an hour.
                if (previous == u'h' && used <= 2) {
                    out += used == 1 ? QString::number(tm.minute()) : Pad2(tm.minute());
                } else {
                    switch (used) {
                    case 1:
                        out += QString::number(month);
                        break;
                    case 2:
                        out += Pad2(month);
                        break;
                    case 3:
                        out += MonthName(month, true);
                        break;
                    default:
                        out += MonthName(month);
                        break;
                    }
                }
            } else if (l == u'y') {
                used = count >= 4 ? 4 : (count >= 2 ? 2 : 1);
                if (used == 4)
                    out += QString::number(year);
                else if (used == 2)
                    out += Pad2(year % 100);
                else
                    out += QString::number(d.dayOfYear());
            } else if (l == u'w') {
                used = std::min(count, 2);
                out += QString::number(used == 1 ? Weekday(date, fdow)
                                                 : DatePart(QStringLiteral("ww"), date, fdow, fwoy));
            } else if (l == u'q') {
                out += QString::number((month - 1) / 3 + 1);
            } else if (l == u'h') {
                used = std::min(count, 2);
                int h = tm.hour();
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                if (twelveHour)
                    h = h % 12 == 0 ? 12 : h % 12;
                out += used == 1 ? QString::number(h) : Pad2(h);
            } else if (l == u'n') {
                used = std::min(count, 2);
                out += used == 1 ? QString::number(tm.minute()) : Pad2(tm.minute());
            } else if (l == u's') {
                used = std::min(count, 2);
                out += used == 1 ? QString::number(tm.second()) : Pad2(tm.second());
            } else if (l == u't') {
                // Fewer than five letters have no meaning as a time and are written out one by
                // one.
                if (count >= 5) {
                    used = 5;
                    out += FormatDateWith(date, settings.longTime, fdow, fwoy);
                } else {
                    out += u't';
                }
            } else if (l == u'c') {
                out += GeneralDate(date);
            } else if (l == u'a') {
                out += AmPm(t.text, tm.hour() >= 12);
                used = count;
            }
            // AM/PM does not count as a date or time letter, so an "m" after "h AM/PM" is still
            // read as minutes.
            if (l != u'a')
                previous = l;
            count -= used;
        }
    }
    return out;
}

// ---------------------------------------------------------------- named

enum class Named {
    None,
    GeneralNumber,
    Currency,
    Fixed,
    Standard,
    Percent,
    Scientific,
    YesNo,
    TrueFalse,
    OnOff,
    // IsDateNamed compares by order, so the date and time kinds must stay together at the end,
    // starting with this one.
    GeneralDate,
    LongDate,
    MediumDate,
    ShortDate,
    LongTime,
    MediumTime,
    ShortTime
};

struct NamedFormat {
    const char* name;
    Named kind;
};

constexpr NamedFormat kNamed[] = {
    {"General Number", Named::GeneralNumber},
    {"Currency", Named::Currency},
    {"Fixed", Named::Fixed},
    {"Standard", Named::Standard},
    {"Percent", Named::Percent},
    {"Scientific", Named::Scientific},
    {"Yes/No", Named::YesNo},
    {"True/False", Named::TrueFalse},
    {"On/Off", Named::OnOff},
    {"General Date", Named::GeneralDate},
    {"Long Date", Named::LongDate},
    {"Medium Date", Named::MediumDate},
    {"Short Date", Named::ShortDate},
    {"Long Time", Named::LongTime},
    {"Medium Time", Named::MediumTime},
    {"Short Time", Named::ShortTime},
};

// The whole pattern must match, in any case. Callers ask this before IsDatePattern, since names
// such as "Standard" contain date letters.
Named NamedOf(const QString& pattern)
{
    for (const auto& n : kNamed)
        if (pattern.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.kind;
    return Named::None;
}

bool IsDateNamed(Named n)
{
    return n >= Named::GeneralDate;
}

// The pattern a named format stands for; empty for the ones handled apart.
QString NamedPattern(Named n)
{
    const FormatSettings& s = State().settings;
    switch (n) {
    case Named::Currency:
        return s.currency;
    case Named::Fixed:
        return QStringLiteral("0.00");
    case Named::Standard:
        return QStringLiteral("#,##0.00");
    case Named::Percent:
        return QStringLiteral("0.00%");
    case Named::Scientific:
        return QStringLiteral("0.00E+00");
    case Named::LongDate:
        return s.longDate;
    case Named::MediumDate:
        return s.mediumDate;
    case Named::ShortDate:
        return s.shortDate;
    case Named::LongTime:
        return s.longTime;
    case Named::MediumTime:
        return s.mediumTime;
    case Named::ShortTime:
        return s.shortTime;
    default:
        return QString();
    }
}

// Formats without a pattern return from the switch; the others go on as patterns. Named dates use
// Sunday and the first of January, not the caller's week settings.
QString FormatNamed(double v, Named n)
{
    switch (n) {
    case Named::GeneralNumber:
        return CStr(v);
    case Named::YesNo:
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case Named::TrueFalse:
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Named::OnOff:
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    case Named::GeneralDate:
        return GeneralDate(v);
    default:
        break;
    }
    const QString p = NamedPattern(n);
    return IsDateNamed(n) ? FormatDateWith(v, p, vbSunday, vbFirstJan1) : FormatNumber(v, p);
}

// A null shows something only through a text pattern, which treats it as empty text, or through a
// fourth section. 0;-0;0;"none" gives none, and "0.00" gives an empty string.
QString FormatNull(const QString& pattern)
{
    if (pattern.isEmpty() || NamedOf(pattern) != Named::None)
        return QString();
    const QStringList s = Sections(pattern);
    if (IsTextPattern(pattern))
        return FormatText(QString(), pattern);
    if (s.size() >= 4) {
        bool z = false;
        return FormatMagnitude(0, s[3], z);
    }
    return QString();
}

// A number and a date differ only in their general text: what an empty pattern gives and
// what a text pattern works on.
QString FormatValue(double value, const QString& pattern, int fdow, int fwoy, QString (*general)(double))
{
    if (pattern.isEmpty())
        return general(value);
    const Named n = NamedOf(pattern);
    if (n != Named::None)
        return FormatNamed(value, n);
    // The order of the tests decides mixed patterns: one date letter outside quotes wins over '@'
    // and over '0'.
    if (IsDatePattern(pattern))
        return FormatDateWith(value, pattern, fdow, fwoy);
    if (IsTextPattern(pattern))
        return FormatText(general(value), pattern);
    return FormatNumber(value, pattern);
}

QString FormatDateValue(double date, const QString& pattern, int fdow, int fwoy)
{
    return FormatValue(date, pattern, fdow, fwoy, GeneralDate);
}

}  // namespace

QString Format(double value, const QString& pattern, int firstDayOfWeek, int firstWeekOfYear)
{
    // FormatValue takes a plain function pointer, so this lambda must not capture anything.
    return FormatValue(value, pattern, firstDayOfWeek, firstWeekOfYear, [](double v) { return CStr(v); });
}

QString FormatDate(double date, const QString& pattern, int firstDayOfWeek, int firstWeekOfYear)
{
    return FormatDateValue(date, pattern, firstDayOfWeek, firstWeekOfYear);
}

QString Format(const QVariant& value, const QString& pattern, int firstDayOfWeek, int firstWeekOfYear)
{
    if (!value.isValid() || value.isNull())
        return FormatNull(pattern);
    switch (value.typeId()) {
    case QMetaType::Bool: {
        const bool b = value.toBool();
        if (pattern.isEmpty())
            return CStr(b);
        // True counts as -1, so the pattern "0" shows -1, while "Yes/No" asks only for nonzero and
        // shows Yes.
        return Format(b ? -1.0 : 0.0, pattern, firstDayOfWeek, firstWeekOfYear);
    }
    case QMetaType::QDate:
        return FormatDateValue(ToAutomationDate(value.toDate()), pattern, firstDayOfWeek, firstWeekOfYear);
    case QMetaType::QDateTime:
        return FormatDateValue(ToAutomationDate(value.toDateTime()), pattern, firstDayOfWeek,
                               firstWeekOfYear);
    case QMetaType::QTime:
        // A time alone is put on day zero, so that GeneralDate leaves out the date.
        return FormatDateValue(ToAutomationDate(QDate(1899, 12, 30), value.toTime()), pattern, firstDayOfWeek,
                               firstWeekOfYear);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Without a pattern the integer is written directly, which keeps all digits of a 64-bit
        // value. With one it goes through a double and ToDecimal, which work with 15 significant
        // digits.
        if (pattern.isEmpty())
            return value.toString();
        return Format(value.toDouble(), pattern, firstDayOfWeek, firstWeekOfYear);
    case QMetaType::Double:
    case QMetaType::Float:
        return Format(value.toDouble(), pattern, firstDayOfWeek, firstWeekOfYear);
    default:
        break;
    }
    const QString text = value.toString();
    if (pattern.isEmpty())
        return text;
    if (IsTextPattern(pattern))
        return FormatText(text, pattern);  // "00123" keeps its zeros
    // Tried before the date test, so text that reads as both is formatted as a number. Text that
    // is neither comes back unchanged, whatever the pattern.
    if (IsNumeric(text))
        return Format(CDbl(text), pattern, firstDayOfWeek, firstWeekOfYear);
    if (IsDate(text))
        return FormatDateValue(CDate(text), pattern, firstDayOfWeek, firstWeekOfYear);
    return text;
}

QString CStrDate(double date)
{
    return GeneralDate(date);
}

const FormatSettings& GetFormatSettings()
{
    // A reference to the live settings, not a copy: a later set or reset shows through it. Copy it
    // first to restore the old values afterwards.
    return State().settings;
}

void SetFormatSettings(const FormatSettings& settings)
{
    State().settings = settings;
}

void ResetFormatSettings()
{
    // Assigns a newly built state, which brings back the default settings. Cached date patterns
    // can stay, as they do not depend on them.
    State() = FormatState();
}

}  // namespace vb

ZYM_REGISTER_RESET(kResetPlatform, vb::ResetFormatSettings)
