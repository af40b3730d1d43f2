/*
 * Checks how a date is asked for and where the dialogs are placed. InputDateText and InputDate
 * hand a start date to a picker, which is either a function set in DatePickerHook or, with the
 * hook reset, the DateForm window. Both report through DialogValue in the shared dialog results, 0
 * for a chosen date and 1 for a cancelled one. The fixture resets the hook before and after each
 * test, because the window tests need it unset. The last two tests work on plain coordinates and
 * open no window.
 */
#include "dialog_fixture.h"

#include "windows/dialogs/choosers/date_input.h"

#include <QCalendarWidget>

namespace {

class DateInputTest : public DialogTest {
public:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetDatePickerHook();
    }
    void TearDown() override
    {
        ResetDatePickerHook();
        DialogTest::TearDown();
    }
};

TEST_F(DateInputTest, TextStartsThePickerAndComesBackPadded)
{
    // After a cancel the text comes back exactly as given, even if it is no date. Text that cannot
    // be read makes the picker start at today.
    struct Case {
        const char* text;
        QDate start;  // invalid: today
        bool choose;
        QDate chosen;
        const char* answer;
    } cases[] = {
        {"2024-03-07", QDate(2024, 3, 7), true, QDate(2024, 11, 5), "2024-11-05"},
        {"", QDate(), true, QDate(2025, 1, 31), "2025-01-31"},
        {"not a date", QDate(), false, QDate(), "not a date"},
        {"2024-03-07", QDate(2024, 3, 7), false, QDate(), "2024-03-07"},
    };
    for (const Case& c : cases) {
        QDate seen;
        // The picker receives the start date by reference and overwrites it with the choice.
        // Returning false means cancelled.
        DatePickerHook() = [&](QDate& date) {
            seen = date;
            if (!c.choose)
                return false;
            date = c.chosen;
            return true;
        };
        EXPECT_EQ(InputDateText(QString::fromLatin1(c.text)), QString::fromLatin1(c.answer)) << c.text;
        EXPECT_EQ(seen, c.start.isValid() ? c.start : QDate::currentDate()) << c.text;
        EXPECT_EQ(DialogResults().DialogValue, c.choose ? 0 : 1) << c.text;
    }
}

TEST_F(DateInputTest, DatePartsComeAsYearDayMonth)
{
    DatePickerHook() = [](QDate& date) {
        // One day after 31 December 2023 is 1 January 2024, so day, month and year all have to be
        // taken from the changed date.
        date = date.addDays(1);
        return true;
    };
    const DateParts p = InputDate(31, 12, 2023);
    EXPECT_EQ(p.Year, 2024);
    EXPECT_EQ(p.Day, 1);
    EXPECT_EQ(p.Month, 1);
    EXPECT_EQ(DialogResults().DialogValue, 0);
}

TEST_F(DateInputTest, TheCalendarWindowChoosesOrCancels)
{
    While<DateForm>(QStringLiteral("DateForm"), [](DateForm& f) {
        EXPECT_EQ(f.Calendar()->selectedDate(), QDate(2024, 3, 7));
        f.Calendar()->setSelectedDate(QDate(2024, 3, 9));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(InputDateText(QStringLiteral("2024-03-07")), QStringLiteral("2024-03-09"));
    // The close box counts as a cancel, so "7 March" comes back untouched.
    While<DateForm>(QStringLiteral("DateForm"), [](DateForm& f) { uitest::CloseBox(f); });
    EXPECT_EQ(InputDateText(QStringLiteral("7 March")), QStringLiteral("7 March"));
    EXPECT_EQ(DialogResults().DialogValue, 1);
    While<DateForm>(QStringLiteral("DateForm"), [](DateForm& f) {
        uitest::Click(f.TodayButt);
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("date_input")).isEmpty());
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(InputDateText(QStringLiteral("2020-02-02")), QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(DateInputTest, TheCaptionIsTheCallersUntilItIsCleared)
{
    struct Case {
        QString caption;
        QString shown;
    };
    for (const Case& c : std::vector<Case>{{"Due date", "Due date"}, {"", GetText(4935, 0)}}) {
        // An empty caption brings back the default from the text table.
        SetDateDialogTexts(c.caption);
        QString shown;
        While<DateForm>(QStringLiteral("DateForm"), [&](DateForm& f) {
            shown = f.Caption();
            uitest::CloseBox(f);
        });
        QDate date(2024, 3, 7);
        EXPECT_FALSE(PickDateInWindow(date));
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(DateInputTest, DialogsCentreOverTheMainWindow)
{
    double left = 0, top = 0;
    // The rectangle is left, top, width, height: 1000 + (9000 - 3000) / 2 = 4000 and 500 + (6000 -
    // 2000) / 2 = 2500.
    CenteredOver({1000, 500, 9000, 6000}, 3000, 2000, left, top);
    EXPECT_EQ(left, 4000);
    EXPECT_EQ(top, 2500);
    // Larger than the main window: partly outside it, not clamped.
    CenteredOver({1000, 500, 2000, 1000}, 3000, 2000, left, top);
    EXPECT_EQ(left, 500);
    EXPECT_EQ(top, 0);
}

TEST_F(DateInputTest, ChoosersStandBesideTheFormulaEditor)
{
    struct Case {
        bool visible;
        TwipsRect editor;
        double left, top;
    } cases[] = {
        {true, {1000, 1000, 4000, 3000}, 5000, 1000},
        // At the right edge of the screen: flush against it, over the editor.
        {true, {12000, 1000, 4000, 3000}, 15000 - 2000, 1000},
        // Near the bottom: the bottoms line up.
        {true, {1000, 9500, 4000, 1500}, 5000, 9500 + 1500 - 3000},
        {false, {1000, 1000, 4000, 3000}, (15000 - 2000) / 2.0, (12000 - 3000) / 2.0},
    };
    for (const Case& c : cases) {
        double left = 0, top = 0;
        // The chooser is 2000 by 3000 on a screen of 15000 by 12000. Beside the second editor it
        // would start at 16000, so it goes to 13000. From the top of the third it would end at
        // 12500, so its bottom moves up to the editor's at 11000. With no editor visible it is
        // centred on the screen.
        BesideEditor(c.visible, c.editor, 2000, 3000, 15000, 12000, left, top);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
    }
}

}  // namespace
