/*
 * Turns typed or numeric dates and times into the fixed stored texts. NormalizeDateText and
 * NormalizeTimeText try the readings from strictest to loosest: the stored shape, then a typed
 * date or a number, and for times the general time reader last. ParseLenientDate does the main
 * work: it cuts off a time, splits the rest into numbers and words, and then decides which number
 * is day, month or year. Where the order is open it follows the short date form kept in the vb
 * format settings, so SetShortDateForm changes how later input is read.
 */
#include "startup/date_time_text.h"

#include "common/number_text.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_format.h"
#include "startup/event_report.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

bool IsStoredDateShape(const QString& t)
{
    // The length is tested first, which keeps the at() calls in range. The characters between the
    // hyphens are not looked at.
    return t.size() == 10 && t.at(4) == u'-' && t.at(7) == u'-';
}

bool IsStoredTimeShape(const QString& t)
{
    return t.size() == 8 && t.at(2) == u':' && t.at(5) == u':';
}

// The position gives the month number, index 0 being January. The first three letters already
// differ between all twelve names, so the prefix test in MonthOfWord cannot hit two.
const char* const kEnglishMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                      "july",    "august",   "september", "october", "november", "december"};
const char* const kEnglishDays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                    "thursday", "friday", "saturday"};

// English names from three letters on; the locale's names as they are written, long or short.
int MonthOfWord(const QString& word)
{
    const QString w = word.toLower();
    if (w.size() >= 3)
        for (int m = 0; m < 12; ++m)
            if (QString::fromLatin1(kEnglishMonths[m]).startsWith(w))
                return m + 1;
    const QLocale locale = QLocale::system();
    for (int m = 1; m <= 12; ++m) {
        for (QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (const QString& name : {locale.monthName(m, f), locale.standaloneMonthName(m, f)}) {
                QString n = name.toLower();
                // The parser passes on letters only and treats a dot as a separator, so a locale's
                // "janv." has to lose its dot to equal the typed "janv".
                if (n.endsWith(u'.'))
                    n.chop(1);
                if (!n.isEmpty() && n == w)
                    return m;
            }
        }
    }
    return 0;
}

bool IsDayWord(const QString& word)
{
    // A day name is only recognised so that it can be skipped; whether it fits the date is not
    // checked.
    const QString w = word.toLower();
    if (w.size() >= 3)
        for (const char* d : kEnglishDays)
            if (QString::fromLatin1(d).startsWith(w))
                return true;
    const QLocale locale = QLocale::system();
    for (int d = 1; d <= 7; ++d)
        for (QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
            QString n = locale.dayName(d, f).toLower();
            if (n.endsWith(u'.'))
                n.chop(1);
            if (!n.isEmpty() && n == w)
                return true;
        }
    return false;
}

// The order of day, month and year in the short date form, as "dmy", "mdy" or "ymd".
QString FormOrder()
{
    QString order;
    // Each letter counts at its first appearance: "dd.mm.yy" gives "dmy". A form lacking one of
    // the three falls back to "mdy".
    for (const QChar c : ShortDateForm().toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    return order.size() == 3 ? order : QStringLiteral("mdy");
}

int WindowYear(int year, int digits)
{
    // The number of typed digits decides, not the value: "29" becomes 2029 and "30" becomes 1930,
    // but "0029" stays 29 and MakeDate then refuses it.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The digit count is kept because the value loses leading zeros, and it is what tells a year from
// a day.
struct Number {
    int value;
    int digits;
};

bool MakeDate(int year, int yearDigits, int month, int day, QDate& out)
{
    year = WindowYear(year, yearDigits);
    if (year < 100 || year > 9999)
        return false;
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    // Written only on success, so a failed attempt leaves the caller's date as it was and another
    // order can be tried.
    out = d;
    return true;
}

// Three numbers (or two, without a year) in the order given by letters of "dmy".
bool DateInOrder(const std::vector<Number>& n, const QString& order, int currentYear, QDate& out)
{
    // With two numbers the year letter is skipped and these defaults stand; the 4 digits keep
    // WindowYear from changing the current year.
    int y = currentYear, yd = 4, m = 0, d = 0;
    int i = 0;
    for (const QChar c : order) {
        if (c == u'y' && n.size() == 2)
            continue;
        if (i >= static_cast<int>(n.size()))
            return false;
        const Number& x = n[static_cast<size_t>(i++)];
        if (c == u'y') {
            y = x.value;
            yd = x.digits;
        } else if (c == u'm') {
            m = x.value;
        } else {
            d = x.value;
        }
    }
    return MakeDate(y, yd, m, d, out);
}

}  // namespace

QString PadZeros(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

QString FormatDateParts(const QString& year, const QString& month, const QString& day)
{
    return PadZeros(year, 4) + u'-' + PadZeros(month, 2) + u'-' + PadZeros(day, 2);
}

QString FormatTimeParts(const QString& hour, const QString& minute, const QString& second)
{
    return PadZeros(hour, 2) + u':' + PadZeros(minute, 2) + u':' + PadZeros(second, 2);
}

bool ParseLenientDate(const QString& input, QDate& date)
{
    // The time must follow a blank or "T" or be the whole text: "2024-03-05T14:30:00" is cut to
    // "2024-03-05". A colon left elsewhere makes the loop below refuse the text.
    static const QRegularExpression timeAtEnd(
        QStringLiteral("(?:^|[\\sT])\\d{1,2}:\\d{1,2}(?::\\d{1,2}(?:\\.\\d+)?)?\\s*(?:[ap]m?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = input.trimmed();
    text.remove(timeAtEnd);
    std::vector<Number> numbers;
    int monthByName = 0;
    QChar separator;
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            int j = i;
            while (j < text.size() && text.at(j).isDigit())
                ++j;
            // No date part has more than four digits. A run such as "45000" fails here, which lets
            // NormalizeDateText read it as a serial.
            if (j - i > 4)
                return false;
            numbers.push_back({text.mid(i, j - i).toInt(), j - i});
            i = j;
        } else if (c.isLetter()) {
            int j = i;
            while (j < text.size() && text.at(j).isLetter())
                ++j;
            const QString word = text.mid(i, j - i);
            const int month = MonthOfWord(word);
            // Only the first month name is taken. A later word must pass as a day name, otherwise
            // the text is no date.
            if (month && !monthByName)
                monthByName = month;
            else if (!IsDayWord(word))
                return false;
            i = j;
        } else if (c == u'.' || c == u'/' || c == u'-') {
            // The first separator is remembered because a dot later forces day-month-year.
            if (separator.isNull())
                separator = c;
            ++i;
        } else if (c == u',' || c.isSpace()) {
            ++i;
        } else {
            return false;
        }
    }
    const int currentYear = vb::Year(vb::Now());
    const size_t n = numbers.size();
    if (monthByName) {
        if (n == 1) {
            // One number beside a month name is a year if it is too long or too large for a day:
            // "March 2024" is 2024-03-01 and "March 45" is 1945-03-01, but "March 24" is the 24th
            // of the current year.
            if (numbers[0].digits > 2 || numbers[0].value > 31)
                return MakeDate(numbers[0].value, numbers[0].digits, monthByName, 1, date);
            return MakeDate(currentYear, 4, monthByName, numbers[0].value, date);
        }
        if (n != 2)
            return false;
        // The year is taken to stand last unless the first number cannot be a day: "5 March 24"
        // gives 2024-03-05, as does "2024 March 5".
        const bool yearFirst = numbers[0].digits > 2 || numbers[0].value > 31;
        const Number& y = numbers[yearFirst ? 0 : 1];
        const Number& d = numbers[yearFirst ? 1 : 0];
        return MakeDate(y.value, y.digits, monthByName, d.value, date);
    }
    if (n != 2 && n != 3)
        return false;
    if (n == 3 && numbers[0].digits > 2)
        return DateInOrder(numbers, QStringLiteral("ymd"), currentYear, date);
    const QString dayFirst = QStringLiteral("dmy");
    // The short date form is tried first, then day-month-year. With "mdy", "3/4/2024" is 4 March,
    // while "25/12/2024" fails as month 25 and is then read as 25 December. Dotted dates skip the
    // first attempt, so "3.4.2024" is 3 April under any form.
    if (separator != u'.' && DateInOrder(numbers, FormOrder(), currentYear, date))
        return true;
    return DateInOrder(numbers, dayFirst, currentYear, date);
}

QString TypedDateText(const QString& text)
{
    QDate date;
    // The colon test comes first because ParseLenientDate would drop a time at the end and accept
    // the rest.
    if (text.contains(u':') || !ParseLenientDate(text, date))
        return QString();
    return FormatDateParts(QString::number(date.year()), QString::number(date.month()),
                           QString::number(date.day()));
}

bool ParseTimeOfDay(const QString& text, int& hour, int& minute, int& second)
{
    try {
        const double t = vb::TimeValue(text);
        hour = vb::Hour(t);
        minute = vb::Minute(t);
        second = vb::Second(t);
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

bool NormalizeDateText(const QString& text, QString& result)
{
    result.clear();
    if (IsStoredDateShape(text)) {
        result = text;
        return true;
    }
    if (text.trimmed().isEmpty())
        return false;
    QDate date;
    // Must come before the number test, so that a text readable both ways counts as a date.
    if (ParseLenientDate(text, date)) {
        result = FormatDateParts(QString::number(date.year()), QString::number(date.month()),
                                 QString::number(date.day()));
        return true;
    }
    if (!IsNumberText(text, false))
        return false;
    // An automation date serial; its time of day is dropped.
    const double serial = ValD(text);
    // These are the parts of serial 0. If the serial is out of range they stay, and the result is
    // 1899-12-30 with a reported warning.
    int y = 1899, m = 12, d = 30;
    try {
        y = vb::Year(serial);
        m = vb::Month(serial);
        d = vb::Day(serial);
    } catch (const vb::VbError&) {
        ReportEvent(QStringLiteral("Date value out of range: ") + text, QStringLiteral("warning"));
    }
    result = FormatDateParts(QString::number(y), QString::number(m), QString::number(d));
    return true;
}

bool NormalizeTimeText(const QString& text, QString& result)
{
    result.clear();
    if (IsStoredTimeShape(text)) {
        result = text;
        return true;
    }
    if (text.trimmed().isEmpty())
        return false;
    double v = ValD(text);
    // A number without a colon is read as hours, and a value up to a day outside 0 to 24 is
    // brought back by 24: "14.5" is 14:30:00, "25" is 01:00:00 and "-2" is 22:00:00.
    if (v > -24 && v < 48.01 && !text.contains(u':')) {
        if (v > 24)
            v -= 24;
        if (v < 0)
            v += 24;
        int h = static_cast<int>(std::floor(v));
        int m = static_cast<int>(std::floor((v - h) * 60));
        int s = static_cast<int>(std::nearbyint(((v - h) - m / 60.0) * 3600));
        // Rounding can give 60 seconds, so the carry runs from seconds to minutes to hours, in
        // that order. 14.1 is stored slightly too small and yields 5 minutes and 60 seconds, which
        // becomes 14:06:00; 23.9999 carries through to hour 24 and ends as 00:00:00.
        if (s == 60) {
            s = 0;
            ++m;
        }
        if (m == 60) {
            m = 0;
            ++h;
        }
        if (h == 24)
            h = 0;
        result = FormatTimeParts(QString::number(h), QString::number(m), QString::number(s));
        return true;
    }
    int h = 0, m = 0, s = 0;
    if (!ParseTimeOfDay(text, h, m, s))
        return false;
    result = FormatTimeParts(QString::number(h), QString::number(m), QString::number(s));
    return true;
}

QString ShortDateForm()
{
    return vb::GetFormatSettings().shortDate;
}

QString LocaleShortDateForm()
{
    // Qt's pattern letters into the Format notation: "M" is the month there, quotes are double.
    const QString qt = QLocale::system().dateFormat(QLocale::ShortFormat);
    QString out;
    for (const QChar c : qt) {
        if (c == u'M')
            out += u'm';
        else if (c == u'\'')
            out += u'"';
        else
            out += c;
    }
    return out;
}

void SetShortDateForm(const QString& form)
{
    // The settings are read, changed in one field and written back whole, so the other format
    // settings survive.
    vb::FormatSettings settings = vb::GetFormatSettings();
    settings.shortDate = form.isEmpty() ? LocaleShortDateForm() : form;
    vb::SetFormatSettings(settings);
}
