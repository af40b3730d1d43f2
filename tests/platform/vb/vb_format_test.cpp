/*
 * Checks the text that Format, FormatDate and CStrDate give for number, date and string patterns,
 * by tables of input, pattern and expected output. Rows run by Check carry a QVariant, so the type
 * held in the value helps decide whether it is formatted as a number, a date or a text. The date
 * tables call FormatDate on a double that counts days, with the time as its fraction. Named forms
 * such as Short Date follow settings that stay in force between calls, so a test that changes them
 * has to reset them.
 */
#include <gtest/gtest.h>

#include "error_of.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"

using namespace vb;

namespace {

// Rows are filled by position, and the type of the literal matters: 5, true and QString("5") make
// different variants.
struct Case {
    QVariant value;
    const char* pattern;
    const char* want;
};

void Check(const std::vector<Case>& cases)
{
    // A failed row does not stop the loop; the message names value and pattern because all rows
    // fail at the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), QString::fromUtf8(c.want))
            << c.value.toString().toStdString() << " with \"" << c.pattern << "\"";
}

}  // namespace

TEST(VbFormat, NumberPlaceholders)
{
    // A 0 shows a digit even where the number has none, a # does not, so 5 with "#.##" ends in a
    // bare point. Digits fill the places around literals, which turns 5551234567 into (555)
    // 123-4567. A backslash before % makes it plain text, so 3 is not multiplied by 100.
    Check({
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.999, "#,##0.00", "1,000.00"},  // the carry reaches a new group
        {0.5, "0", "1"},                    // half away from zero, unlike CLng
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"},  // the decimal digits, not the binary value
        {0.125, "0.00", "0.13"},
        {5, "#.##", "5."},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "0", "0"},
        {5, "000", "005"},
        {12345, "00", "12345"},  // surplus digits go to the first place
        {12.5, ".00", "12.50"},
        {1e20, "0", "100000000000000000000"},
        {1234.5678, "#,##0.0#", "1,234.57"},
        {1234.5, "#,##0.0#", "1,234.5"},
        {7, "#,##0", "7"},
        {5551234567.0, "(000) 000-0000", "(555) 123-4567"},
        {3, "0 \"items\"", "3 items"},
        {3, "0\\%", "3%"},
        {42, "\\#0", "#42"},
        {-0.001, "0.00", "0.00"},  // no minus before a shown zero
        {0.001, "0.00", "0.00"},
    });
}

TEST(VbFormat, PercentScaleAndScientific)
{
    // A % scales before rounding: 0.256 becomes 25.6, then 26. Each comma after the last digit
    // place divides by 1000, so two of them turn 1234567 into 1.234567. E- writes a sign only for
    // a negative exponent, and 9.999 rounds to 10.00, which moves it to the next exponent.
    Check({
        {0.256, "0%", "26%"},
        {0.256, "0.0%", "25.6%"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "0,,", "1"},
        {1234567, "0.0,,", "1.2"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {0.000123, "0.00E+00", "1.23E-04"},
        {123, "0.00E-00", "1.23E02"},
        {0.0123, "0.00E-00", "1.23E-02"},
        {9.999, "0.00E+00", "1.00E+01"},
        {0, "0.00E+00", "0.00E+00"},
        {1234.5, "00.0E+0", "12.3E+2"},
        {-1234.5, "0.0e+00", "-1.2e+03"},
    });
}

TEST(VbFormat, Sections)
{
    // The sections are for positive, negative, zero and null values. A negative section gets the
    // magnitude and no minus of its own, hence (5) for -5; with a single section the minus goes
    // before everything, even the dollar sign.
    Check({
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);\\z\\e\\r\\o", "zero"},
        {0, "0;(0);\"nil\"", "nil"},
        {0.001, "0;(0);\"nil\"", "0"},  // the section follows the value, not what is shown
        {-5, "$#,##0.00", "-$5.00"},
        {-5, "0;;", "-5"},  // an empty section uses the first
        {0, "0.0;;", "0.0"},
        {-1234.5, "#,##0.00;[#,##0.00]", "[1,234.50]"},
        {QVariant(), "0;0;0;\"null\"", "null"},
        {QVariant(), "0.00", ""},
        {QVariant(), "", ""},
    });
}

TEST(VbFormat, NamedNumberFormats)
{
    // The names match without case. True counts as -1 under a number pattern, while the Yes/No
    // family asks only whether the value is zero.
    Check({
        {1234.5, "Currency", "$1,234.50"},
        {-1234.5, "Currency", "($1,234.50)"},
        {1234.567, "Fixed", "1234.57"},
        {0.5, "fixed", "0.50"},
        {1234.567, "Standard", "1,234.57"},
        {0.1234, "Percent", "12.34%"},
        {1234.5, "Scientific", "1.23E+03"},
        {1234.5, "General Number", "1234.5"},
        {0, "Yes/No", "No"},
        {5, "Yes/No", "Yes"},
        {-1, "True/False", "True"},
        {0, "On/Off", "Off"},
        {true, "Yes/No", "Yes"},
        {false, "On/Off", "Off"},
        {true, "0", "-1"},
        {true, "", "True"},
    });
}

TEST(VbFormat, EmptyPatternIsCStr)
{
    Check({
        {42, "", "42"},
        {0.1 + 0.2, "", "0.3"},
        {1e20, "", "1E+20"},
        {QString("text"), "", "text"},
    });
    EXPECT_EQ(Format(2.5), "2.5");
}

TEST(VbFormat, DatesAndTimes)
{
    // The whole part is the day and the fraction is 14:07:09. This is day 31 + 29 + 5 = 65 of a
    // leap year, and weekday 3 counting from Sunday as 1.
    const double d = DateSerial(2024, 3, 5) + TimeSerial(14, 7, 9);  // a Tuesday
    struct DCase {
        const char* pattern;
        const char* want;
    };
    // The length of a run picks the form: up to two d give the day number, three or four its name,
    // five the short date and six the long one. An AM/PM mark also turns the hour to the 12-hour
    // clock.
    const DCase cases[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"d/m/yy", "5/3/24"},
        {"dd.mm.yyyy hh:nn:ss", "05.03.2024 14:07:09"},
        {"ddd, mmm d", "Tue, Mar 5"},
        {"dddd mmmm", "Tuesday March"},
        {"h:mm AM/PM", "2:07 PM"},  // m after an hour is the minute
        {"hh:mm am/pm", "02:07 pm"},
        {"h A/P", "2 P"},
        {"h a/p", "2 p"},
        {"hAMPM", "2PM"},
        {"h:n:s", "14:7:9"},
        {"q", "1"},
        {"y", "65"},
        {"w", "3"},
        {"ww", "10"},
        {"c", "3/5/2024 2:07:09 PM"},
        {"ddddd", "3/5/2024"},
        {"dddddd", "Tuesday, March 5, 2024"},
        {"ttttt", "2:07:09 PM"},
        {"\\d\\a\\y d", "day 5"},
        {"\"at\" h", "at 14"},
        {"mmmm yyyy", "March 2024"},
        {"General Date", "3/5/2024 2:07:09 PM"},
        {"Long Date", "Tuesday, March 5, 2024"},
        {"Medium Date", "05-Mar-24"},
        {"Short Date", "3/5/2024"},
        {"Long Time", "2:07:09 PM"},
        {"Medium Time", "02:07 PM"},
        {"Short Time", "14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDate(d, c.pattern), QString(c.want)) << c.pattern;
    EXPECT_EQ(FormatDate(TimeSerial(0, 30, 0), "h:nn AM/PM"), "12:30 AM");
    EXPECT_EQ(FormatDate(TimeSerial(12, 0, 0), "h:nn AM/PM"), "12:00 PM");
    // General Date leaves out a part that is zero: a date at midnight shows no time, and a bare
    // time, which lies on day 0, shows no date.
    EXPECT_EQ(FormatDate(DateSerial(2024, 3, 5), "General Date"), "3/5/2024");
    EXPECT_EQ(FormatDate(TimeSerial(14, 7, 9), "General Date"), "2:07:09 PM");
    EXPECT_EQ(CStrDate(d), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(FormatDate(DateSerial(2024, 3, 5), ""), "3/5/2024");
}

TEST(VbFormat, WhatAValueIs)
{
    // Text is converted to what the pattern asks for, a number or a date, and comes back unchanged
    // when it cannot be, as "abc" does.
    Check({
        {45000, "yyyy-mm-dd", "2023-03-15"},  // a number with a date pattern is a date
        {QDate(2024, 3, 5), "", "3/5/2024"},
        {QDate(2024, 3, 5), "0", "45356"},
        {QDateTime(QDate(2024, 3, 5), QTime(6, 0)), "yyyy-mm-dd hh:nn", "2024-03-05 06:00"},
        {QTime(6, 5), "hh:nn", "06:05"},
        {QString("2024-03-05"), "dd/mm/yyyy", "05/03/2024"},
        {QString("12.5"), "0.00", "12.50"},
        {QString("abc"), "0.00", "abc"},
        {QString("abc"), "Currency", "abc"},
        {qint64(1) << 40, "#,##0", "1,099,511,627,776"},
    });
}

TEST(VbFormat, Text)
{
    // An @ with no character left gives a blank and an & gives nothing. Places fill from the right
    // unless ! is there, and surplus characters are kept. "00123" stays text, so its zeros
    // survive.
    Check({
        {QString("abc"), "@@@@@", "  abc"},
        {QString("abc"), "!@@@@@", "abc  "},
        {QString("abc"), "&&&&&", "abc"},
        {QString("abc"), ">", "ABC"},
        {QString("ABC"), "<", "abc"},
        {QString("abc"), ">@@@@", " ABC"},
        {QString("abcdef"), "@@@", "abcdef"},
        {QString("abcdef"), "!@@@", "abcdef"},
        {QString("ab"), "(@@@)", "( ab)"},
        {QString(""), "@;\"empty\"", "empty"},
        {QString("5551234567"), "@@@-@@@-@@@@", "555-123-4567"},
        {QString("00123"), "@@@@@@", " 00123"},
        {5551234567.0, "@@@-@@@-@@@@", "555-123-4567"},
    });
}

// Grids format a column's cells with one pattern after another; a pattern's form is kept
// between calls, so each must keep giving its own text whatever was formatted in between.
TEST(VbFormat, PatternsInTurnEachKeepTheirOwnForm)
{
    const double dates[] = {DateSerial(2000, 1, 9) + TimeSerial(9, 5, 0), DateSerial(2024, 12, 31),
                            DateSerial(1999, 2, 3) + TimeSerial(23, 59, 59)};
    struct PCase {
        const char* pattern;
        const char* want[3];
    };
    const PCase cases[] = {
        {"dd/mm/yy", {"09/01/00", "31/12/24", "03/02/99"}},
        {"yyyy-mm-dd hh:nn", {"2000-01-09 09:05", "2024-12-31 00:00", "1999-02-03 23:59"}},
        {"ddddd", {"1/9/2000", "12/31/2024", "2/3/1999"}},
        {"h:nn AM/PM", {"9:05 AM", "12:00 AM", "11:59 PM"}},
        {"mmm d, q", {"Jan 9, 1", "Dec 31, 4", "Feb 3, 1"}},
        {"\\y yy \"and\" y", {"y 00 and 9", "y 24 and 366", "y 99 and 34"}},
        {"Short Date", {"1/9/2000", "12/31/2024", "2/3/1999"}},
    };
    const size_t n = std::size(cases);
    for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < n; ++k) {
            // Rounds 0 and 2 step by three and round 1 goes backwards, so neighbours differ. With
            // 7 rows the step visits 0, 3, 6, 2, 5, 1, 4; a row count divisible by 3 would skip
            // rows.
            const PCase& c = cases[round == 1 ? n - 1 - k : (k * 3) % n];
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(FormatDate(dates[i], c.pattern), QString(c.want[i]))
                    << c.pattern << " date " << i << " round " << round;
        }
    }
}

TEST(VbFormat, SettingsChangeTheNamedForms)
{
    // Formatting once before the change means a form kept for "Short Date" already exists when the
    // settings are replaced.
    EXPECT_EQ(Format(DateSerial(2024, 3, 5), "Short Date"), "3/5/2024");
    FormatSettings s;
    s.shortDate = "dd.mm.yyyy";
    s.currency = "#,##0.00 \"EUR\"";
    SetFormatSettings(s);
    EXPECT_EQ(Format(DateSerial(2024, 3, 5), "Short Date"), "05.03.2024");
    EXPECT_EQ(Format(DateSerial(2024, 3, 5), "ddddd"), "05.03.2024");
    EXPECT_EQ(Format(12.5, "Currency"), "12.50 EUR");
    // Later tests in the same process would otherwise see the changed forms.
    ResetFormatSettings();
    EXPECT_EQ(Format(DateSerial(2024, 3, 5), "ddddd"), "3/5/2024");
    EXPECT_EQ(Format(12.5, "Currency"), "$12.50");
}
