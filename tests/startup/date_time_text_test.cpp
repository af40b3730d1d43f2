#include "startup/date_time_text.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The clock stands on 2025-06-01 and the short date form is the United States one, unless a
// test sets another.
class DateTimeText : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::SetClock([] { return QDateTime(QDate(2025, 6, 1), QTime(10, 0)); });
        SetShortDateForm(QStringLiteral("m/d/yyyy"));
    }
    void TearDown() override
    {
        vb::SetClock(nullptr);
        vb::ResetFormatSettings();
    }
};

struct Case {
    const char* text;
    bool ok;
    const char* result;
};

using Normalizer = bool (*)(const QString&, QString&);

void ExpectNormalized(Normalizer normalize, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString out = QStringLiteral("stale");
        EXPECT_EQ(normalize(QString::fromUtf8(c.text), out), c.ok);
        EXPECT_EQ(out, QString::fromUtf8(c.result));
    }
}

void ExpectDates(std::initializer_list<Case> cases)
{
    ExpectNormalized(NormalizeDateText, cases);
}

TEST_F(DateTimeText, DatesInTheStoredFormAndFromTyping)
{
    ExpectDates({
        {"2024-1-5", true, "2024-01-05"},
        {"2024-01-05", true, "2024-01-05"},
        {"1234-56-78", true, "1234-56-78"},  // the stored shape passes unchecked
        {"45000", true, "2023-03-15"},
        {"1", true, "1899-12-31"},
        {"45000.75", true, "2023-03-15"},  // a serial's time of day is dropped
        {"   ", false, ""},
        {"", false, ""},
        {"abc", false, ""},
        {"5.3.2024", true, "2024-03-05"},  // dots are day first whatever the form
        {"3/5/2024", true, "2024-03-05"},  // the short date form: month first
        {"5-3-2024", true, "2024-05-03"},
        {"13/5/2024", true, "2024-05-13"},  // no month 13: day first
        {"1.2.29", true, "2029-02-01"},
        {"1.2.30", true, "1930-02-01"},
        {"1.2.00", true, "2000-02-01"},
        {"5.3.", true, "2025-03-05"},  // day and month alone: this year
        {"32.1.2024", false, ""},
        {"29.2.2023", false, ""},
        {"5 March 2024", true, "2024-03-05"},
        {"March 5, 2024", true, "2024-03-05"},
        {"5-Mar-24", true, "2024-03-05"},
        {"Tuesday, 5 March 2024", true, "2024-03-05"},
        {"march 2024", true, "2024-03-01"},
        {"2024-03-01 10:00", true, "2024-03-01"},
        {"1.3.2024 13:05:09", true, "2024-03-01"},
        {"2024-03-01T13:05", true, "2024-03-01"},
        {"9:30", false, ""},  // a time alone is no date
        {"5 Smarch 2024", false, ""},
    });
}

TEST_F(DateTimeText, TheShortDateFormDecidesTheOrderOfSlashes)
{
    SetShortDateForm(QStringLiteral("dd/mm/yyyy"));
    ExpectDates({
        {"3/5/2024", true, "2024-05-03"},
        {"3-5-2024", true, "2024-05-03"},
        {"2024/3/5", true, "2024-03-05"},  // a year written first always leads
    });
    EXPECT_EQ(vb::FormatDate(vb::DateSerial(2024, 5, 3), QStringLiteral("Short Date")),
              QStringLiteral("03/05/2024"));
}

TEST_F(DateTimeText, AnEmptyFormFollowsTheLocale)
{
    SetShortDateForm(QString());
    EXPECT_EQ(ShortDateForm(), LocaleShortDateForm());
    // Qt's month letter is written in the Format notation.
    EXPECT_FALSE(ShortDateForm().contains(u'M'));
    EXPECT_TRUE(ShortDateForm().contains(u'm'));
}

TEST_F(DateTimeText, TimesAsHoursOrAsTyped)
{
    ExpectNormalized(NormalizeTimeText,
                     {
                         {"7.5", true, "07:30:00"},
                         {"-1", true, "23:00:00"},
                         {"-0.5", true, "23:30:00"},
                         {"24", true, "00:00:00"},
                         {"48", true, "00:00:00"},
                         {"25.5", true, "01:30:00"},
                         {"47.99", true, "23:59:24"},
                         {"23.999999", true, "00:00:00"},  // the seconds carry into minutes, hours, the day
                         {"13,5", true, "13:30:00"},       // a decimal comma reads like a point
                         {"48.01", false, ""},
                         {"-24", false, ""},
                         {"abc", true, "00:00:00"},  // no number is the number 0
                         {"9:30", true, "09:30:00"},
                         {"1:05:09 PM", true, "13:05:09"},
                         {"12:34:56", true, "12:34:56"},
                         {"99:99:99", true, "99:99:99"},  // the stored shape passes unchecked
                         {"25:00", false, ""},
                         {"  ", false, ""},
                     });
}

TEST(DateTimeParts, ZerosOnlyOnTheLeftAndOnlyUpToTheWidth)
{
    EXPECT_EQ(PadZeros(QStringLiteral("123"), 2), QStringLiteral("123"));
    EXPECT_EQ(PadZeros(QStringLiteral("-5"), 2), QStringLiteral("-5"));
    EXPECT_EQ(PadZeros(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(FormatDateParts(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2")),
              QStringLiteral("0005-01-02"));
    EXPECT_EQ(FormatDateParts(QStringLiteral("12345"), QStringLiteral("1"), QStringLiteral("1")),
              QStringLiteral("12345-01-01"));
    EXPECT_EQ(FormatTimeParts(QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("0")),
              QStringLiteral("07:05:00"));
}

}  // namespace
