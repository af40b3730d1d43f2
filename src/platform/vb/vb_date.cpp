/*
 * Works with dates held as doubles: the whole part counts days from 1899-12-30 and the fraction is
 * the time of day, measured away from zero even for negative dates. Calculations first go through
 * ToLinear to whole seconds on an even time line and come back through FromLinear, so that dates
 * before the epoch need no special cases. Text is parsed into a ParsedDate, by a quick reader for
 * plain ISO forms or else by a general one, and then turned into a value. The current time comes
 * from a replaceable clock that Now, Timer and dates typed without a year share.
 */
#include "platform/vb/vb_date.h"

#include <QRegularExpression>

#include <cmath>

#include "platform/vb/vb_error.h"

namespace vb {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

const QDate& Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

struct DateState {
    // While this is empty the system clock is used.
    std::function<QDateTime()> clock;
};

DateState& State()
{
    static DateState state;
    return state;
}

// Division rounding down, where C++ rounds toward zero. One second before the epoch must fall on
// day -1: FloorDiv(-1, 86400) is -1, while plain division gives 0.
qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The original's date range: 100-01-01 .. 9999-12-31.
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958465.99999;

// Whole seconds since the epoch in linear time; outside the date range the
// original raised Overflow.
qint64 LinearSeconds(double date)
{
    // The test is written negated so that NaN fails it too. The spare day at the lower end admits
    // times on the first day: -657434.75 is that day at 18:00.
    if (!(date >= kFirstDate - 1 && date <= kLastDate + 1))
        RaiseError(kErrOverflow);
    // Rounding to the nearest second absorbs the error of binary fractions. Day and time of day
    // are both taken from this rounded figure, so a value just under midnight moves to the next
    // day in both.
    return std::llround(ToLinear(date) * kSecondsPerDay);
}

double FromLinearSeconds(qint64 seconds)
{
    return FromLinear(static_cast<double>(seconds) / kSecondsPerDay);
}

qint64 DayNumber(double date)
{
    return FloorDiv(LinearSeconds(date), kSecondsPerDay);
}

QDate DateOfDayNumber(qint64 day)
{
    return Epoch().addDays(day);
}

int SecondOfDay(double date)
{
    return static_cast<int>(LinearSeconds(date) - DayNumber(date) * kSecondsPerDay);
}

int FirstDay(int firstDayOfWeek)
{
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7)
        RaiseError(kErrInvalidCall);
    return firstDayOfWeek == vbUseSystemDayOfWeek ? vbSunday : firstDayOfWeek;
}

// Gives 1 to 7, counted from firstDayOfWeek. Day 0 has fromSunday 7; with weeks starting on Monday
// (2) the result is (7 - 2 + 7) % 7 + 1 = 6.
int WeekdayOfDay(qint64 day, int firstDayOfWeek)
{
    // Day 0 (1899-12-30) was a Saturday, weekday 7 counted from Sunday.
    const int fromSunday = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
    return (fromSunday - FirstDay(firstDayOfWeek) + 7) % 7 + 1;
}

qint64 WeekStart(qint64 day, int firstDayOfWeek)
{
    return day - (WeekdayOfDay(day, firstDayOfWeek) - 1);
}

qint64 DayNumberOf(const QDate& d)
{
    return Epoch().daysTo(d);
}

// Day number on which week 1 of the year starts; it may lie in the previous December. An index
// above 4 leaves fewer than four days of January 1st's week in the new year. With Monday weeks and
// the four-day rule, 2021-01-01 is a Friday, index 5, so the start moves from 2020-12-28 to
// 2021-01-04.
qint64 FirstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear)
{
    const qint64 jan1 = DayNumberOf(QDate(year, 1, 1));
    qint64 start = WeekStart(jan1, firstDayOfWeek);
    const int jan1Index = WeekdayOfDay(jan1, firstDayOfWeek);
    if (firstWeekOfYear == vbFirstFourDays && jan1Index > 4)
        start += 7;
    if (firstWeekOfYear == vbFirstFullWeek && jan1Index != 1)
        start += 7;
    return start;
}

int WeekOfYear(qint64 day, int firstDayOfWeek, int firstWeekOfYear)
{
    if (firstWeekOfYear == 0)
        firstWeekOfYear = vbFirstJan1;
    if (firstWeekOfYear < 1 || firstWeekOfYear > 3)
        RaiseError(kErrInvalidCall);
    int year = DateOfDayNumber(day).year();
    qint64 start = FirstWeekStart(year, firstDayOfWeek, firstWeekOfYear);
    // A day before week 1 belongs to the last week of the previous year. 2021-01-01, by the
    // four-day rule with Monday weeks, counts from 2019-12-30: its own week starts 364 days later,
    // which gives week 53.
    if (day < start)
        start = FirstWeekStart(year - 1, firstDayOfWeek, firstWeekOfYear);
    // With four-day weeks the last days of December can open the next year's
    // week 1 (2024-12-31 is in week 1 of 2025); the original said 53 there.
    if (firstWeekOfYear == vbFirstFourDays && year < 9999 &&
        WeekStart(day, firstDayOfWeek) >= FirstWeekStart(year + 1, firstDayOfWeek, firstWeekOfYear))
        return 1;
    return static_cast<int>((WeekStart(day, firstDayOfWeek) - start) / 7 + 1);
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

struct IntervalName {
    const char* name;
    Interval interval;
};

constexpr IntervalName kIntervals[] = {
    {"yyyy", Interval::Year}, {"q", Interval::Quarter}, {"m", Interval::Month}, {"y", Interval::DayOfYear},
    {"d", Interval::Day},     {"w", Interval::Weekday}, {"ww", Interval::Week}, {"h", Interval::Hour},
    {"n", Interval::Minute},  {"s", Interval::Second},
};

// Matches the whole name after trimming and lowering the case. Note that "m" is the month and "n"
// the minute; an unknown name raises an invalid call error.
Interval ParseInterval(const QString& text)
{
    const QString t = text.trimmed().toLower();
    for (const auto& i : kIntervals)
        if (t == QLatin1String(i.name))
            return i.interval;
    RaiseError(kErrInvalidCall);
}

// Returns the day number of d as a whole date value, not its year, once the year is known to be
// within 100 to 9999.
double CheckedYear(const QDate& d)
{
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        RaiseError(kErrInvalidCall);
    return static_cast<double>(DayNumberOf(d));
}

double AddMonths(double date, qint64 months)
{
    const QDate d = DatePartOf(date);
    // Months are counted from zero across years so that division splits them again. 2024-01-31
    // plus one month gives 24289, that is year 2024 and remainder 1, February.
    qint64 total = static_cast<qint64>(d.year()) * 12 + (d.month() - 1) + months;
    const int year = static_cast<int>(FloorDiv(total, 12));
    const int month = static_cast<int>(total - static_cast<qint64>(year) * 12) + 1;
    if (year < 100 || year > 9999)
        RaiseError(kErrInvalidCall);
    const QDate first(year, month, 1);
    // The day is cut to the length of the target month, so January 31st becomes February 29th in
    // 2024. The time of day is added back below.
    const QDate target(year, month, std::min(d.day(), first.daysInMonth()));
    return FromLinearSeconds(DayNumberOf(target) * kSecondsPerDay + SecondOfDay(date));
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// One- and two-digit years below 30 fall in 2000 to 2029, the others in 1930 to 1999. A year
// written with more than two digits is taken literally.
int TwoDigitYear(int year, int digits)
{
    if (digits > 2 || year >= 100)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

// Puts the value on an even time line. -1.25 means day -1 at 06:00, which is a quarter day after
// -1, so the result is -0.75.
double ToLinear(double date)
{
    const double whole = std::trunc(date);
    return whole + std::fabs(date - whole);
}

// The inverse of ToLinear: -0.75 has floor -1 and fraction 0.25, which gives -1.25.
double FromLinear(double linear)
{
    const double day = std::floor(linear);
    const double frac = linear - day;
    return day < 0 ? day - frac : day + frac;
}

double ToAutomationDate(const QDate& date, const QTime& time)
{
    const qint64 day = DayNumberOf(date);
    // This holds milliseconds despite its name, hence the factor 1000 below. An invalid time
    // counts as midnight.
    const qint64 secs = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    return FromLinear(static_cast<double>(day) + static_cast<double>(secs) / (kSecondsPerDay * 1000.0));
}

double ToAutomationDate(const QDateTime& dateTime)
{
    return ToAutomationDate(dateTime.date(), dateTime.time());
}

QDate DatePartOf(double date)
{
    return DateOfDayNumber(DayNumber(date));
}

QTime TimePartOf(double date)
{
    return QTime(0, 0).addSecs(SecondOfDay(date));
}

QDateTime ToDateTime(double date)
{
    return QDateTime(DatePartOf(date), TimePartOf(date));
}

namespace {

// Holds the parts of DateSerial and TimeSerial to the 16-bit Integer range and raises Overflow
// outside it.
void RequireInteger(int part)
{
    if (part < -32768 || part > 32767)
        RaiseError(kErrOverflow);
}

}  // namespace

// Month and day may lie outside the calendar and roll over. DateSerial(2024, 14, 0) first finds
// February 2025, then steps back from its first day to 2025-01-31.
double DateSerial(int year, int month, int day)
{
    RequireInteger(year);
    RequireInteger(month);
    RequireInteger(day);
    // A negative year is passed as four digits wide, since the two-digit rule would otherwise turn
    // -1 into 1999.
    year = TwoDigitYear(year, year >= 0 && year < 100 ? 2 : 4);
    const qint64 months = static_cast<qint64>(year) * 12 + (month - 1);
    const int y = static_cast<int>(FloorDiv(months, 12));
    const int m = static_cast<int>(months - static_cast<qint64>(y) * 12) + 1;
    // These limits are wider than the final range because the day can still bring the date back:
    // year 10000, month 1, day 0 is 9999-12-31. CheckedYear makes the final test.
    if (y < 1 || y > 10000)
        RaiseError(kErrInvalidCall);  // far outside: no QDate to roll from
    return CheckedYear(QDate(y, m, 1).addDays(static_cast<qint64>(day) - 1));
}

// The parts are summed, not checked against a clock, so 25 hours gives day 1 at 01:00 and 90
// minutes gives 01:30.
double TimeSerial(int hour, int minute, int second)
{
    RequireInteger(hour);
    RequireInteger(minute);
    RequireInteger(second);
    const qint64 total = static_cast<qint64>(hour) * 3600 + static_cast<qint64>(minute) * 60 + second;
    return FromLinearSeconds(total);
}

int Year(double date)
{
    return DatePartOf(date).year();
}
int Month(double date)
{
    return DatePartOf(date).month();
}
int Day(double date)
{
    return DatePartOf(date).day();
}
int Hour(double date)
{
    return SecondOfDay(date) / 3600;
}
int Minute(double date)
{
    return SecondOfDay(date) / 60 % 60;
}
int Second(double date)
{
    return SecondOfDay(date) % 60;
}

int Weekday(double date, int firstDayOfWeek)
{
    return WeekdayOfDay(DayNumber(date), firstDayOfWeek);
}

double DateAdd(const QString& interval, double number, double date)
{
    // The negated test also stops NaN, and it must come before the cast, which is undefined for
    // values outside the integer's range.
    if (!(std::fabs(number) < 1e12))
        RaiseError(kErrOverflow);  // far past any date
    // Halves go to the even neighbour in the default rounding mode: 2.5 adds 2 and 3.5 adds 4.
    const qint64 n = static_cast<qint64>(std::nearbyint(number));
    switch (ParseInterval(interval)) {
    case Interval::Year:
        return AddMonths(date, n * 12);
    case Interval::Quarter:
        return AddMonths(date, n * 3);
    case Interval::Month:
        return AddMonths(date, n);
    // These three names all add plain days; "w" does not skip weekends.
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        return FromLinearSeconds(LinearSeconds(date) + n * kSecondsPerDay);
    case Interval::Week:
        return FromLinearSeconds(LinearSeconds(date) + n * 7 * kSecondsPerDay);
    case Interval::Hour:
        return FromLinearSeconds(LinearSeconds(date) + n * 3600);
    case Interval::Minute:
        return FromLinearSeconds(LinearSeconds(date) + n * 60);
    case Interval::Second:
        return FromLinearSeconds(LinearSeconds(date) + n);
    }
    return date;
}

// Mostly counts the boundaries crossed, not the time elapsed: from 2023-12-31 to 2024-01-01 is one
// year, one quarter, one month and one day. The result is negative when date2 is the earlier one.
// The last parameter is ignored.
qint64 DateDiff(const QString& interval, double date1, double date2, int firstDayOfWeek, int)
{
    const QDate a = DatePartOf(date1), b = DatePartOf(date2);
    const qint64 s1 = LinearSeconds(date1), s2 = LinearSeconds(date2);
    switch (ParseInterval(interval)) {
    case Interval::Year:
        return b.year() - a.year();
    case Interval::Quarter:
        return (static_cast<qint64>(b.year()) * 4 + (b.month() - 1) / 3) -
               (static_cast<qint64>(a.year()) * 4 + (a.month() - 1) / 3);
    case Interval::Month:
        return (static_cast<qint64>(b.year()) * 12 + b.month()) -
               (static_cast<qint64>(a.year()) * 12 + a.month());
    case Interval::DayOfYear:
    case Interval::Day:
        return DayNumber(date2) - DayNumber(date1);
    case Interval::Weekday:
        // Counts full seven-day spans, so 13 days give 1. The "ww" case below counts the week
        // starts passed instead, and with Sunday weeks gives 1 from a Saturday to the next day.
        return (DayNumber(date2) - DayNumber(date1)) / 7;
    case Interval::Week:
        return (WeekStart(DayNumber(date2), firstDayOfWeek) - WeekStart(DayNumber(date1), firstDayOfWeek)) /
               7;
    case Interval::Hour:
        // Each moment is floored to its hour before subtracting, so 10:59:59 to 11:00:00 counts as
        // 1, and this holds before the epoch as well.
        return FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
    case Interval::Minute:
        return FloorDiv(s2, 60) - FloorDiv(s1, 60);
    case Interval::Second:
        return s2 - s1;
    }
    return 0;
}

int DatePart(const QString& interval, double date, int firstDayOfWeek, int firstWeekOfYear)
{
    const QDate d = DatePartOf(date);
    switch (ParseInterval(interval)) {
    case Interval::Year:
        return d.year();
    case Interval::Quarter:
        return (d.month() - 1) / 3 + 1;
    case Interval::Month:
        return d.month();
    case Interval::DayOfYear:
        return d.dayOfYear();
    case Interval::Day:
        return d.day();
    case Interval::Weekday:
        return Weekday(date, firstDayOfWeek);
    case Interval::Week:
        // The one interval for which firstWeekOfYear matters.
        return WeekOfYear(DayNumber(date), firstDayOfWeek, firstWeekOfYear);
    case Interval::Hour:
        return Hour(date);
    case Interval::Minute:
        return Minute(date);
    case Interval::Second:
        return Second(date);
    }
    return 0;
}

// Passing an empty function brings the system clock back.
void SetClock(std::function<QDateTime()> clock)
{
    State().clock = std::move(clock);
}

double Now()
{
    const QDateTime now = State().clock ? State().clock() : QDateTime::currentDateTime();
    return ToAutomationDate(now);
}

double Date()
{
    // The time is dropped on the linear scale, where rounding down gives the right day for
    // negative dates too.
    return std::floor(ToLinear(Now()));
}

double Time()
{
    const double linear = ToLinear(Now());
    return linear - std::floor(linear);
}

double Timer()
{
    const QDateTime now = State().clock ? State().clock() : QDateTime::currentDateTime();
    return now.time().msecsSinceStartOfDay() / 1000.0;
}

namespace {

// The date has meaning only when hasDate is set. The seconds stay 0 without a time, so a date
// alone means midnight.
struct ParsedDate {
    bool hasDate = false;
    bool hasTime = false;
    QDate date;
    int seconds = 0;
};

// Accepts any beginning of an English month name from three letters up, in any case: "sep" and
// "Sept" both give 9. Zero means no month.
int MonthFromName(const QString& word)
{
    if (word.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromLatin1(kMonthNames[m]);
        if (name.startsWith(word, Qt::CaseInsensitive))
            return m + 1;
    }
    return 0;
}

bool IsDayName(const QString& word)
{
    if (word.size() < 3)
        return false;
    for (const char* d : kDayNames)
        if (QString::fromLatin1(d).startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

// Takes the time out of text (what is left is the date), into seconds of day.
bool TakeTime(QString& text, ParsedDate& out)
{
    // The look-behind keeps a match from starting inside a longer number or after a dot, and the
    // look-ahead refuses a further colon or letter. Fractions of a second are matched but dropped.
    static const QRegularExpression clock(
        QStringLiteral(
            "(?<![\\d.])(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?\\s*(am|pm|a|p)?(?![\\w:])"),
        QRegularExpression::CaseInsensitiveOption);
    // An hour without minutes counts as a time only with am or pm after it, as in "5 pm";
    // otherwise the number is left for the date.
    static const QRegularExpression hourOnly(QStringLiteral("(?<![\\d.:/-])(\\d{1,2})\\s*(am|pm|a|p)(?!\\w)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = clock.match(text);
    int h = 0, n = 0, s = 0;
    QString ampm;
    if (m.hasMatch()) {
        h = m.captured(1).toInt();
        n = m.captured(2).toInt();
        s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        ampm = m.captured(4).toLower();
    } else {
        m = hourOnly.match(text);
        // Having no time is no failure: the text stays whole and hasTime stays false.
        if (!m.hasMatch())
            return true;
        h = m.captured(1).toInt();
        ampm = m.captured(2).toLower();
    }
    if (n > 59 || s > 59)
        return false;
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return false;
        // Twelve counts as hour 0 of its half day, so "12 am" gives 0 and "12 pm" gives 12.
        if (h == 12)
            h = 0;
        if (ampm.startsWith(u'p'))
            h += 12;
    } else if (h > 23) {
        return false;
    }
    out.hasTime = true;
    out.seconds = h * 3600 + n * 60 + s;
    text.remove(m.capturedStart(0), m.capturedLength(0));
    return true;
}

bool ParseDatePart(const QString& text, ParsedDate& out)
{
    // The groups are a number, a word with an optional dot, a separator, and any other character,
    // of which only the comma is accepted.
    static const QRegularExpression tokenRe(QStringLiteral("(\\d+)|([A-Za-z]+\\.?)|([./-])|(\\S)"));
    QList<int> numbers;
    QList<int> digits;
    int month = 0;
    QChar separator;
    for (auto it = tokenRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            numbers.append(m.captured(1).toInt());
            digits.append(static_cast<int>(m.captured(1).size()));
        } else if (!m.captured(2).isEmpty()) {
            QString word = m.captured(2);
            if (word.endsWith(u'.'))
                word.chop(1);
            const int mo = MonthFromName(word);
            if (mo && !month) {
                // A day name is passed over without being compared with the date. A second month
                // name ends the parse.
                month = mo;
            } else if (!IsDayName(word)) {
                return false;
            }
        } else if (!m.captured(3).isEmpty()) {
            // The first separator is kept because a dot means that the day comes first.
            if (separator.isNull())
                separator = m.captured(3)[0];
        } else if (m.captured(4) != u",") {
            return false;
        }
    }
    if (numbers.isEmpty() && !month)
        return true;  // a time alone
    int y = 0, mo = 0, d = 0, yDigits = 4;
    // The replaceable clock, asked only for a date without its year: reading the time zone
    // for each parsed date costs more than the parse.
    const auto thisYear = [] { return Year(Now()); };
    if (month) {
        mo = month;
        if (numbers.size() == 1) {
            // A single number beside a month name is a year when it is above 31 or has more than
            // two digits: "May 2024" is May 1st, while "May 12" is that day in the current year.
            if (numbers[0] > 31 || digits[0] > 2) {
                y = numbers[0];
                yDigits = digits[0];
                d = 1;
            } else {
                d = numbers[0];
                y = thisYear();
            }
        } else if (numbers.size() == 2) {
            const bool yearFirst = digits[0] > 2 || numbers[0] > 31;
            y = yearFirst ? numbers[0] : numbers[1];
            yDigits = yearFirst ? digits[0] : digits[1];
            d = yearFirst ? numbers[1] : numbers[0];
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        if (digits[0] > 2) {  // year first: ISO and y/m/d
            y = numbers[0];
            yDigits = digits[0];
            mo = numbers[1];
            d = numbers[2];
        } else {
            y = numbers[2];
            yDigits = digits[2];
            // "3.4.2024" is April 3rd and "3/4/2024" is March 4th, but "13/4/2024" is April 13th
            // because no month is 13.
            const bool dayFirst = separator == u'.' || numbers[0] > 12;
            mo = dayFirst ? numbers[1] : numbers[0];
            d = dayFirst ? numbers[0] : numbers[1];
        }
    } else if (numbers.size() == 2) {
        y = thisYear();
        const bool dayFirst = separator == u'.' || numbers[0] > 12;
        mo = dayFirst ? numbers[1] : numbers[0];
        d = dayFirst ? numbers[0] : numbers[1];
    } else {
        return false;
    }
    y = TwoDigitYear(y, yDigits);
    const QDate date(y, mo, d);
    // QDate rejects days that do not exist, such as February 30th; the year limits are tested
    // here.
    if (!date.isValid() || y < 100 || y > 9999)
        return false;
    out.hasDate = true;
    out.date = date;
    return true;
}

// A plain "yyyy-m-d", with or without an "h:mm" or "h:mm:ss" after a space or a "T", in ASCII
// digits: the forms dates and moments are stored in, read without the general reader's
// patterns (compiling them is most of a program start's first date), to the same result. False
// when the text is not of those forms.
bool ReadPlainIsoDate(const QString& text, bool& valid, ParsedDate& out)
{
    const qsizetype n = text.size();
    if (n < 8 || n > 19)
        return false;
    // The year, month and day, then the hours, minutes and seconds.
    int part[6] = {0, 0, 0, 0, 0, 0};
    int digits[6] = {0, 0, 0, 0, 0, 0};
    int at = 0;
    // One pass fills part[at], and each separator moves on to the next part. "2024-3-5 7:08" ends
    // with 2024, 3, 5, 7, 8 and at = 4. A separator with no digit before it ends the attempt.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            part[at] = part[at] * 10 + (c - u'0');
            ++digits[at];
        } else if (digits[at] == 0) {
            return false;
        } else if (c == u'-' && at < 2) {
            ++at;
        } else if ((c == u' ' || c == u'T') && at == 2) {
            ++at;
        } else if (c == u':' && (at == 3 || at == 4)) {
            ++at;
        } else {
            return false;
        }
    }
    // The text may end after the day, the minute or the second. An hour alone (at = 3) is left to
    // the general reader.
    if ((at != 2 && at != 4 && at != 5) || digits[at] == 0 || digits[0] != 4)
        return false;
    for (int k = 1; k <= at; ++k)
        if (digits[k] > 2)
            return false;
    const QDate date(part[0], part[1], part[2]);
    const bool timed = at > 2;
    // The shape is settled by now, so an impossible date such as 2024-02-30 gives valid = false
    // but still returns true, and the general reader is not tried.
    valid = date.isValid() && part[0] >= 100 && (!timed || (part[3] <= 23 && part[4] <= 59 && part[5] <= 59));
    if (valid) {
        out.hasDate = true;
        out.date = date;
        if (timed) {
            out.hasTime = true;
            out.seconds = part[3] * 3600 + part[4] * 60 + part[5];
        }
    }
    return true;
}

bool ParseDateText(const QString& input, ParsedDate& out)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    bool valid = false;
    if (ReadPlainIsoDate(text, valid, out))
        return valid;
    // ISO's "T" between date and time.
    static const QRegularExpression isoT(QStringLiteral("^(\\d{4}-\\d{1,2}-\\d{1,2})T"));
    // Left in place, the "T" would reach ParseDatePart as an unknown word and fail the text.
    text.replace(isoT, QStringLiteral("\\1 "));
    // The time must come out first, because ParseDatePart rejects a colon. A failure after this
    // step can leave out partly filled, so callers use it only on success.
    if (!TakeTime(text, out))
        return false;
    if (!ParseDatePart(text, out))
        return false;
    // Refuses text that parsed without error but held neither, such as a day name alone.
    return out.hasDate || out.hasTime;
}

double ToValue(const ParsedDate& p)
{
    // A time alone is placed on day 0, so "18:00" becomes 0.75.
    const qint64 day = p.hasDate ? DayNumberOf(p.date) : 0;
    return FromLinearSeconds(day * kSecondsPerDay + p.seconds);
}

ParsedDate ParseOrRaise(const QString& text)
{
    ParsedDate p;
    if (!ParseDateText(text, p))
        RaiseError(kErrTypeMismatch);
    return p;
}

}  // namespace

double CDate(const QString& text)
{
    return ToValue(ParseOrRaise(text));
}

bool IsDate(const QString& text)
{
    ParsedDate p;
    return ParseDateText(text, p);
}

// Like CDate but without raising; value is left untouched when the text is no date.
bool TryCDate(const QString& text, double& value)
{
    ParsedDate p;
    if (!ParseDateText(text, p))
        return false;
    value = ToValue(p);
    return true;
}

double DateValue(const QString& text)
{
    ParsedDate p = ParseOrRaise(text);
    // The time is still parsed, so a bad one raises an error, and a text with a time alone gives
    // 0.
    p.seconds = 0;
    return ToValue(p);
}

bool TryTimeValue(const QString& text, double& value)
{
    ParsedDate p;
    if (!ParseDateText(text, p))
        return false;
    // Drops the date and keeps the seconds; a text with a date alone succeeds with 0.
    p.hasDate = false;
    value = ToValue(p);
    return true;
}

double TimeValue(const QString& text)
{
    ParsedDate p = ParseOrRaise(text);
    p.hasDate = false;
    return ToValue(p);
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        RaiseError(kErrInvalidCall);
    const QString name = QString::fromLatin1(kMonthNames[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek)
{
    if (weekday < 1 || weekday > 7)
        RaiseError(kErrInvalidCall);
    // The weekday is counted from firstDayOfWeek and the table starts at Sunday: weekday 1 with
    // Monday (2) first gives index 1, "Monday".
    const int index = (weekday - 1 + FirstDay(firstDayOfWeek) - 1) % 7;
    const QString name = QString::fromLatin1(kDayNames[index]);
    return abbreviate ? name.left(3) : name;
}

}  // namespace vb
