#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <functional>

// Dates as the original held them: the automation date, a double of days since
// 1899-12-30 whose fraction is the time of day. For values before that day the
// whole part is the (negative) day and the fraction, read as positive, is still
// the time: -1.25 is 1899-12-29 06:00. Arithmetic goes through the "linear"
// form (days + time, always increasing) so it is right on both sides of zero.
// Times are resolved to whole seconds, as the original's date parts were.
namespace vb {

constexpr int vbUseSystemDayOfWeek = 0;
constexpr int vbSunday = 1;
constexpr int vbMonday = 2;
constexpr int vbTuesday = 3;
constexpr int vbWednesday = 4;
constexpr int vbThursday = 5;
constexpr int vbFriday = 6;
constexpr int vbSaturday = 7;

constexpr int vbFirstJan1 = 1;      // week 1 holds January 1
constexpr int vbFirstFourDays = 2;  // week 1 is the first with four days of the year
constexpr int vbFirstFullWeek = 3;  // week 1 is the first whole week

// Conversions between the automation date and Qt's types (local time, no zone).
double ToAutomationDate(const QDate& date, const QTime& time = QTime(0, 0));
double ToAutomationDate(const QDateTime& dateTime);
QDate DatePartOf(double date);
QTime TimePartOf(double date);
QDateTime ToDateTime(double date);

// The linear form: whole days since 1899-12-30 plus the time, increasing.
double ToLinear(double date);
double FromLinear(double linear);

// DateSerial rolls months and days over (month 13 is January of the next year,
// day 0 the last day of the month before); years 0..29 are 2000..2029 and 30..99
// are 1930..1999. A result outside the years 100..9999 raises error 5. Each part is an
// Integer of the original: one outside -32768..32767 raises error 6 (overflow).
double DateSerial(int year, int month, int day);
// TimeSerial rolls over too: TimeSerial(0, 90, 0) is 01:30. The result is a time
// fraction; negative totals count back from midnight. Its parts are Integers too.
double TimeSerial(int hour, int minute, int second);

int Year(double date);
int Month(double date);
int Day(double date);
int Hour(double date);
int Minute(double date);
int Second(double date);
// 1..7, 1 being firstDayOfWeek (Sunday by default, as the original).
int Weekday(double date, int firstDayOfWeek = vbSunday);

// Intervals: "yyyy" year, "q" quarter, "m" month, "y" day of year, "d" day,
// "w" weekday, "ww" week, "h" hour, "n" minute, "s" second. An unknown interval
// raises error 5. DateAdd keeps the day within the month ("m" from Jan 31 gives
// the last day of February); a fractional number is rounded to the nearest whole one
// (halves to even, as the original's conversions).
double DateAdd(const QString& interval, double number, double date);
// DateDiff counts interval boundaries crossed between date1 and date2, as the
// original did ("yyyy" from Dec 31 to Jan 1 is 1).
qint64 DateDiff(const QString& interval, double date1, double date2, int firstDayOfWeek = vbSunday,
                int firstWeekOfYear = vbFirstJan1);
int DatePart(const QString& interval, double date, int firstDayOfWeek = vbSunday,
             int firstWeekOfYear = vbFirstJan1);

// The clock. Tests replace it through SetClock; nullptr restores the system clock.
double Now();
double Date();   // today, no time
double Time();   // the time of day, no date
double Timer();  // seconds since midnight, with fractions
void SetClock(std::function<QDateTime()> clock);

// CDate of text: ISO ("2024-03-01", "2024-03-01 13:05:09", "2024-03-01T13:05"),
// m/d/y with slashes (d/m/y when the first number cannot be a month), d.m.y with
// dots, month names in English ("1 March 2024", "Mar 1, 2024", "1-Mar-24"), and
// times "13:05", "1:05:09 PM", "1 PM" alone or after a date. Anything else
// raises error 13.
double CDate(const QString& text);
bool IsDate(const QString& text);
// CDate of a text that reads as a date; false, value untouched, for any other text.
bool TryCDate(const QString& text, double& value);
double DateValue(const QString& text);  // the date part only
double TimeValue(const QString& text);  // the time part only
// TimeValue of a text that reads as a date or time; false, value untouched, for any other.
bool TryTimeValue(const QString& text, double& value);

// English names, as the named date formats use them.
QString MonthName(int month, bool abbreviate = false);
QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = vbSunday);

}  // namespace vb
