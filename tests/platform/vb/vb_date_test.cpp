/*
 * Checks the date functions, which hold a moment as a double: whole days from 1899-12-30 plus the
 * time as a fraction of a day. Most tests run a table of inputs and compare either numbers or the
 * text that Iso makes of them. Failures are checked by error number through ErrorOf. The clock
 * behind Now, Date, Time and Timer is shared state, which one test replaces and hands back.
 */
#include <gtest/gtest.h>

#include "error_of.h"

#include "platform/vb/vb_date.h"

using namespace vb;

namespace {

// Gives a fixed, locale-free text for a date number, so that a failed comparison shows a readable
// moment instead of a double.
QString Iso(double d)
{
    return ToDateTime(d).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

TEST(VbDate, AutomationDateBase)
{
    EXPECT_EQ(ToAutomationDate(QDate(1899, 12, 30)), 0);
    // Day 1 is 1899-12-31, so the first day of 1900 is 2.
    EXPECT_EQ(ToAutomationDate(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(ToAutomationDate(QDate(2000, 1, 1)), 36526);
    EXPECT_DOUBLE_EQ(ToAutomationDate(QDate(2000, 1, 1), QTime(18, 0)), 36526.75);
    // Before the base day the fraction is still the time, read as positive.
    EXPECT_EQ(Iso(-1.25), "1899-12-29 06:00:00");
    // The whole part counts days back and the fraction counts time forward: day -1 is 1899-12-29
    // and .25 is 06:00. So -1.25 is later than -1, and such numbers can't be compared or
    // subtracted as plain doubles.
    EXPECT_DOUBLE_EQ(ToAutomationDate(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    // With a whole part of zero the sign has no effect: -0.5 and 0.5 are both noon of the base
    // day.
    EXPECT_EQ(Iso(-0.5), "1899-12-30 12:00:00");
    // This is less than a millisecond short of midnight, so rounding carries into the next day.
    EXPECT_EQ(Iso(0.999999999), "1899-12-31 00:00:00");  // rounds to the second
}

TEST(VbDate, DateSerialRollsOver)
{
    struct Case {
        int y, m, d;
        const char* want;
    };
    // Month 0 is the December before and day 0 the last day of the month before, so day -1 of
    // January 2024 is December 30. Years 0 to 29 are read as 2000 to 2029, and 30 to 99 as 1930 to
    // 1999.
    const Case cases[] = {
        {2024, 2, 30, "2024-03-01"}, {2023, 2, 29, "2023-03-01"}, {2024, 2, 29, "2024-02-29"},
        {2024, 13, 1, "2025-01-01"}, {2024, 0, 1, "2023-12-01"},  {2024, -1, 1, "2023-11-01"},
        {2024, 3, 0, "2024-02-29"},  {2024, 1, -1, "2023-12-30"}, {2024, 1, 366, "2024-12-31"},
        {2024, 25, 1, "2026-01-01"}, {99, 1, 1, "1999-01-01"},    {29, 1, 1, "2029-01-01"},
        {30, 1, 1, "1930-01-01"},    {0, 1, 1, "2000-01-01"},     {1899, 12, 30, "1899-12-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Iso(DateSerial(c.y, c.m, c.d)).left(10), QString(c.want))
            << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(DateSerial(1899, 12, 30), 0);
    // Rolling over stops at the end of year 9999; a later date raises error 5.
    EXPECT_EQ(ErrorOf([] { DateSerial(10000, 1, 1); }), 5);
}

TEST(VbDate, TimeSerialAndParts)
{
    const double t = TimeSerial(13, 5, 9);
    EXPECT_EQ(Hour(t), 13);
    EXPECT_EQ(Minute(t), 5);
    EXPECT_EQ(Second(t), 9);
    EXPECT_DOUBLE_EQ(TimeSerial(0, 90, 0), TimeSerial(1, 30, 0));
    EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(TimeSerial(0, 1440, 0), 1.0);  // the parts are Integers: no 86400 seconds
    // From the base day on, a date and a time can simply be added; before it the sum would be
    // wrong, since the fraction doesn't follow the sign.
    const double d = DateSerial(2024, 3, 15) + TimeSerial(23, 59, 59);
    EXPECT_EQ(Year(d), 2024);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 15);
    EXPECT_EQ(Hour(d), 23);
    EXPECT_EQ(Weekday(d), 6);  // a Friday
    // The number counts from the given first day: Friday is 6 from Sunday but 5 from Monday.
    EXPECT_EQ(Weekday(d, vbMonday), 5);
    EXPECT_EQ(Weekday(0), 7);  // 1899-12-30 was a Saturday
}

TEST(VbDate, DateAdd)
{
    struct Case {
        const char* interval;
        double n;
        double date;
        const char* want;
    };
    const double jan31 = DateSerial(2024, 1, 31);
    // Months, quarters and years keep the day where they can and otherwise take the last day of
    // the target month. Around the base day plain addition fails: 0.25 less one day is 06:00 on
    // 1899-12-29, which is -1.25 and not -0.75. Likewise -1.25 plus twelve hours is -1.75.
    const Case cases[] = {
        {"m", 1, jan31, "2024-02-29 00:00:00"},  // stays in the month
        {"m", 13, jan31, "2025-02-28 00:00:00"},
        {"m", -2, jan31, "2023-11-30 00:00:00"},
        {"yyyy", 1, DateSerial(2024, 2, 29), "2025-02-28 00:00:00"},
        {"q", 1, jan31, "2024-04-30 00:00:00"},
        {"d", 1, jan31, "2024-02-01 00:00:00"},
        {"ww", -1, jan31, "2024-01-24 00:00:00"},
        {"h", 25, jan31, "2024-02-01 01:00:00"},
        {"n", -1, jan31, "2024-01-30 23:59:00"},
        {"s", 3600, jan31 + TimeSerial(12, 0, 0), "2024-01-31 13:00:00"},
        {"d", 1.9, jan31, "2024-02-02 00:00:00"},  // the count is rounded
        {"d", -1, 0.25, "1899-12-29 06:00:00"},    // across the base day
        {"h", 12, -1.25, "1899-12-29 18:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Iso(DateAdd(c.interval, c.n, c.date)), QString(c.want)) << c.interval << c.n;
    EXPECT_EQ(ErrorOf([] { DateAdd("x", 1, 0); }), 5);
    // A count or a date too large to work with overflows as error 6, while an unknown interval, or
    // a result past year 9999, is error 5.
    EXPECT_EQ(ErrorOf([] { DateAdd("d", 1e300, 0); }), 6);
    EXPECT_EQ(ErrorOf([] { DateAdd("d", 1, 1e300); }), 6);
    EXPECT_EQ(ErrorOf([] { DateAdd("yyyy", 1, DateSerial(9999, 6, 1)); }), 5);
    EXPECT_EQ(ErrorOf([] { Year(1e10); }), 6);  // outside the years 100..9999
    // The upper limit includes the whole of the last day, not just its midnight.
    EXPECT_EQ(Year(DateSerial(9999, 12, 31) + 0.5), 9999);
    EXPECT_EQ(Year(DateSerial(100, 1, 1)), 100);
}

TEST(VbDate, DateDiffCountsBoundaries)
{
    struct Case {
        const char* interval;
        double a, b;
        qint64 want;
    };
    // The two moments are only two minutes apart but lie in different years, so each calendar unit
    // from hour to year counts one.
    const double dec31 = DateSerial(2023, 12, 31) + TimeSerial(23, 59, 0);
    const double jan1 = DateSerial(2024, 1, 1) + TimeSerial(0, 1, 0);
    // "w" counts whole weeks of seven days: January 1 to 14 is 13 days, so 1. "ww" counts the
    // Sundays passed, without the starting day: Saturday to Sunday gives 1, but Sunday to the next
    // Saturday gives 0.
    const Case cases[] = {
        {"yyyy", dec31, jan1, 1},
        {"m", dec31, jan1, 1},
        {"q", dec31, jan1, 1},
        {"d", dec31, jan1, 1},
        {"h", dec31, jan1, 1},
        {"n", dec31, jan1, 2},
        {"s", dec31, jan1, 120},
        {"d", jan1, dec31, -1},
        {"d", DateSerial(2024, 1, 1), DateSerial(2024, 12, 31), 365},
        {"w", DateSerial(2024, 1, 1), DateSerial(2024, 1, 14), 1},
        {"ww", DateSerial(2024, 1, 6), DateSerial(2024, 1, 7), 1},  // Saturday to Sunday
        {"ww", DateSerial(2024, 1, 7), DateSerial(2024, 1, 13), 0},
        {"yyyy", DateSerial(2024, 1, 1), DateSerial(2024, 12, 31), 0},
        {"m", DateSerial(2024, 1, 31), DateSerial(2024, 2, 1), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateDiff(c.interval, c.a, c.b), c.want) << c.interval;
}

TEST(VbDate, DatePart)
{
    const double d = DateSerial(2024, 8, 15) + TimeSerial(10, 20, 30);
    EXPECT_EQ(DatePart("q", d), 3);
    // 2024 is a leap year: 213 days up to the end of July, plus 15.
    EXPECT_EQ(DatePart("y", d), 228);
    EXPECT_EQ(DatePart("w", d), 5);  // Thursday
    EXPECT_EQ(DatePart("n", d), 20);
    EXPECT_EQ(DatePart("ww", DateSerial(2024, 1, 1)), 1);
    EXPECT_EQ(DatePart("ww", DateSerial(2024, 1, 7)), 2);  // week starts on Sunday
    // By default week 1 is the one holding January 1, however short. Week 2 starts on January 7,
    // so week 53 starts on December 29.
    EXPECT_EQ(DatePart("ww", DateSerial(2024, 12, 31)), 53);
    // ISO-style weeks: Monday first, first four-day week.
    EXPECT_EQ(DatePart("ww", DateSerial(2021, 1, 4), vbMonday, vbFirstFourDays), 1);
    // This Sunday still belongs to the last week of 2020, because the first week with four days in
    // 2021 starts on January 4.
    EXPECT_EQ(DatePart("ww", DateSerial(2021, 1, 3), vbMonday, vbFirstFourDays), 53);
    EXPECT_EQ(DatePart("ww", DateSerial(2024, 1, 1), vbMonday, vbFirstFullWeek), 1);
    // ISO weeks across the turn of the year, checked against Qt's ISO week numbers.
    for (int y = 2019; y <= 2027; ++y)
        for (int m : {1, 12})
            for (int d = (m == 1 ? 1 : 25); d <= (m == 1 ? 7 : 31); ++d) {
                // Only the first and last seven days of a year are tried, since that is where a
                // day can belong to a week of the neighbouring year.
                const QDate q(y, m, d);
                EXPECT_EQ(DatePart("ww", ToAutomationDate(q), vbMonday, vbFirstFourDays), q.weekNumber())
                    << q.toString(Qt::ISODate).toStdString();
            }
}

TEST(VbDate, ClockCanBeReplaced)
{
    SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 30, 15, 250)); });
    EXPECT_EQ(Iso(Now()), "2024-05-06 07:30:15");
    EXPECT_EQ(Date(), DateSerial(2024, 5, 6));
    EXPECT_EQ(Second(Time()), 15);
    // A time alone has no day part, so it falls on the base day in 1899.
    EXPECT_EQ(Year(Time()), 1899);
    // Timer counts seconds since midnight and keeps the milliseconds: 27015.25.
    EXPECT_DOUBLE_EQ(Timer(), 7 * 3600 + 30 * 60 + 15.25);
    // No fixture restores the clock, so the test must do it, or later tests in the same run would
    // see the fixed moment.
    SetClock(nullptr);
    EXPECT_GT(Year(Now()), 2000);
}

TEST(VbDate, CDateReadsCommonForms)
{
    struct Case {
        const char* text;
        const char* want;
    };
    // With slashes the month comes first unless it is above 12; with dots the day comes first. A
    // month and year without a day mean the first of the month, and a time alone falls on the base
    // day. 12:30 AM is half past midnight.
    const Case cases[] = {
        {"2024-03-01", "2024-03-01 00:00:00"},
        {"2024-03-01 13:05:09", "2024-03-01 13:05:09"},
        {"2024-03-01T13:05", "2024-03-01 13:05:00"},
        {"2024/3/1", "2024-03-01 00:00:00"},
        {"3/1/2024", "2024-03-01 00:00:00"},
        {"13/1/2024", "2024-01-13 00:00:00"},  // cannot be a month: day first
        {"1.3.2024", "2024-03-01 00:00:00"},
        {"1.3.24", "2024-03-01 00:00:00"},
        {"3/1/99", "1999-03-01 00:00:00"},
        {"1 March 2024", "2024-03-01 00:00:00"},
        {"March 1, 2024", "2024-03-01 00:00:00"},
        {"Friday, March 1, 2024", "2024-03-01 00:00:00"},
        {"1-Mar-24", "2024-03-01 00:00:00"},
        {"mar 2024", "2024-03-01 00:00:00"},
        {"3/1/2024 1:05:09 PM", "2024-03-01 13:05:09"},
        {"12:30 AM", "1899-12-30 00:30:00"},
        {"12:30 pm", "1899-12-30 12:30:00"},
        {"13:05", "1899-12-30 13:05:00"},
        {"5 PM", "1899-12-30 17:00:00"},
        {"  2024-03-01  ", "2024-03-01 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsDate(c.text)) << c.text;
        // CDate raises on text it can't read, which would end the loop, so a refused row is only
        // reported and the rest still run.
        if (IsDate(c.text)) {
            EXPECT_EQ(Iso(CDate(c.text)), QString(c.want)) << c.text;
        }
    }
    const char* bad[] = {"",      "abc",     "2024-02-30", "13/13/2024", "25:00",
                         "12:61", "1/2/3/4", "13 PM",      "3/1/2024 x"};
    for (const char* b : bad) {
        EXPECT_FALSE(IsDate(b)) << b;
        EXPECT_EQ(ErrorOf([&] { CDate(b); }), 13) << b;
    }
    // DateValue drops the time part and TimeValue drops the date part of the same kind of text.
    EXPECT_EQ(DateValue("2024-03-01 13:05"), DateSerial(2024, 3, 1));
    EXPECT_DOUBLE_EQ(TimeValue("2024-03-01 12:00"), 0.5);
}

TEST(VbDate, TryTimeValueReadsWhatTimeValueReadsWithoutRaising)
{
    const struct {
        const char* text;
        bool reads;
    } cases[] = {{"13:05", true}, {"1:05:09 PM", true}, {"2024-03-01 13:05", true}, {"5 PM", true},
                 {"soon", false}, {"", false},          {"25:99", false},           {"word 12", false}};
    for (const auto& c : cases) {
        // The value -7 is a marker: a failed reading must leave the caller's variable untouched.
        double value = -7;
        EXPECT_EQ(TryTimeValue(c.text, value), c.reads) << c.text;
        if (c.reads)
            EXPECT_EQ(value, TimeValue(c.text)) << c.text;
        else
            EXPECT_EQ(value, -7) << c.text;
        // Both functions must accept the same texts; where one returns false, the other raises
        // error 13.
        EXPECT_EQ(ErrorOf([&] { TimeValue(c.text); }), c.reads ? 0 : 13) << c.text;
    }
}

TEST(VbDate, StoredFormDatesReadAsAnyOtherDate)
{
    // Dates in the stored "yyyy-m-d" form take a shorter way through the reader; every edge
    // of that form must come out as the general reading gives it.
    struct Case {
        const char* text;
        const char* want;  // nullptr: not a date
    };
    // Rows that differ by one character from the stored form show where the short way must refuse
    // or hand over. Hour 24 and second 60 are refused and never rolled over, a fraction of a
    // second is dropped, and a trailing "T" without a time still reads as a date.
    const Case cases[] = {
        {"2024-03-01", "2024-03-01 00:00:00"},
        {"2024-3-1", "2024-03-01 00:00:00"},
        {"1950-12-31", "1950-12-31 00:00:00"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"0100-01-01", "0100-01-01 00:00:00"},
        {" 2024-03-01", "2024-03-01 00:00:00"},
        {"2023-02-29", nullptr},
        {"2024-13-01", nullptr},
        {"2024-00-10", nullptr},
        {"2024-01-00", nullptr},
        {"0099-01-01", nullptr},                 // years below 100 are refused, in any form
        {"2024-011-01", "2024-11-01 00:00:00"},  // three month digits: the general reader
        {"2024-01-1x", nullptr},
        {"2024-01-", nullptr},
        {"99-01-01", nullptr},  // a day of 99 for the general reader
        {"2024-01-01 10:00", "2024-01-01 10:00:00"},
        // The stored moment: "yyyy-mm-dd hh:mm:ss", as the options file keeps its first start.
        {"2026-12-31 23:59:59", "2026-12-31 23:59:59"},
        {"2024-3-1 1:5:9", "2024-03-01 01:05:09"},
        {"2024-03-01T13:05:09", "2024-03-01 13:05:09"},
        {"2024-03-01 00:00:00", "2024-03-01 00:00:00"},
        {"2024-03-01 24:00:00", nullptr},
        {"2024-03-01 23:60", nullptr},
        {"2024-03-01 23:59:60", nullptr},
        {"2023-02-29 10:00:00", nullptr},
        {"0099-01-01 10:00:00", nullptr},
        {"2024-03-01 10", nullptr},
        {"2024-03-01 10:", nullptr},
        {"2024-03-01 10:00:", nullptr},
        {"2024-03-01 100:00", nullptr},
        {"2024-03-01  10:00", "2024-03-01 10:00:00"},  // two spaces: the general reader
        {"2024-03-01 1:05:09 PM", "2024-03-01 13:05:09"},
        {"2024-03-01 10:00:00.5", "2024-03-01 10:00:00"},
        {"2024-03-01T", "2024-03-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDate(c.text), c.want != nullptr);
        if (c.want != nullptr && IsDate(c.text))
            EXPECT_EQ(Iso(CDate(c.text)), QString(c.want));
        else
            EXPECT_EQ(ErrorOf([&] { CDate(c.text); }), 13);
    }
}

TEST(VbDate, Names)
{
    EXPECT_EQ(MonthName(2), "February");
    EXPECT_EQ(MonthName(9, true), "Sep");
    EXPECT_EQ(WeekdayName(1), "Sunday");
    // The index counts from the given first day, so 1 means Monday here and Sunday in the line
    // above.
    EXPECT_EQ(WeekdayName(1, true, vbMonday), "Mon");
    EXPECT_EQ(ErrorOf([] { MonthName(13); }), 5);
}
