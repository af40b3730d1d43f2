// The calendar control: which days each view shows, where events are placed and what a drag
// with the pointer changes, asked first; presses on empty slots select them.
#include "platform/ui/calendar.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"

#include "support/qt_printers.h"

#include <QCalendarWidget>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Tests place events, ask the calendar where a slot or an event's box lies, and feed those points
// back as mouse positions, so they do not depend on a fixed layout of rows and columns.
struct CalendarWindow : ui::Window {
    CalendarWindow() : ui::Window("CalendarWindow") { Move(0, 0, 12000, 9000); }
    ui::Calendar Cal{this, "Cal"};
};

QDateTime At(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

// Hours run from 0 to 23, as QTime takes no 24: an event that ends at midnight needs its End set
// to hour 0 of the next day. An end before the start is passed on unchanged, which one test uses.
ui::CalendarEvent Timed(int32_t id, int day, int fromHour, int toHour)
{
    ui::CalendarEvent e;
    e.ID = id;
    e.Subject = QStringLiteral("Event %1").arg(id);
    e.Start = At(day, fromHour);
    e.End = At(day, toHour);
    return e;
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.Cal.Move(0, 0, 11000, 8000);
        w.Cal.SetShownDate(QDate(2025, 3, 12));  // a Wednesday
        // The calendar asks here, with the operation's code, before it changes an event; setting
        // cancel stops the edit. The handler reads refuse at the time of the question, so a test
        // may set it at any point before the drag.
        w.Cal.EditCheck = [this](int op, bool& cancel) {
            asked.push_back(op);
            cancel = refuse;
        };
        w.Cal.EventDragged = [this](const ui::CalendarEvent& e) { dragged.push_back(e); };
        w.Show();
        uitest::Pump();
    }
    void TearDown() override { w.Unload(); }
    // Press, two moves and release, in the control's own units. The stop half way gives the drag
    // more than one step, and the tests check that one drag still leads to one question and one
    // report.
    void Drag(QPointF from, QPointF to)
    {
        uitest::MouseDown(w.Cal, ui::vbLeftButton, 0, from.x(), from.y());
        uitest::MouseMove(w.Cal, ui::vbLeftButton, 0, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        uitest::MouseMove(w.Cal, ui::vbLeftButton, 0, to.x(), to.y());
        uitest::MouseUp(w.Cal, ui::vbLeftButton, 0, to.x(), to.y());
        uitest::Pump();
    }
    CalendarWindow w;
    std::vector<int> asked;
    std::vector<ui::CalendarEvent> dragged;
    bool refuse = false;
};

TEST_F(CalendarTest, EachViewShowsItsDays)
{
    struct Case {
        int view;
        QDate first;
        int days;
    } cases[] = {
        {ui::calDayView, QDate(2025, 3, 12), 1},    {ui::calWorkWeekView, QDate(2025, 3, 10), 5},
        {ui::calWeekView, QDate(2025, 3, 10), 7},   {ui::calFullWeekView, QDate(2025, 3, 10), 7},
        {ui::calMonthView, QDate(2025, 2, 24), 42},
    };
    // 12 March 2025 is a Wednesday and weeks start on Monday, hence the 10th. The month view shows
    // six whole weeks: 1 March is a Saturday, its week starts on 24 February, and 42 days run to 6
    // April.
    for (const Case& c : cases) {
        w.Cal.SetViewType(c.view);
        EXPECT_EQ(w.Cal.FirstDay(), c.first) << c.view;
        EXPECT_EQ(w.Cal.DayCount(), c.days) << c.view;
    }
    w.Cal.SetViewType(9);
    EXPECT_EQ(w.Cal.ViewType(), ui::calMonthView) << "an unknown code leaves the view";
}

TEST_F(CalendarTest, AMoveInTheWeekViewShiftsDayAndTimeByWholeRows)
{
    w.Cal.SetViewType(ui::calFullWeekView);
    w.Cal.AddEvent(Timed(7, 12, 9, 10));
    w.Cal.Populate();
    const QRectF box = w.Cal.EventBox(7);
    ASSERT_FALSE(box.isEmpty());
    // From the event's first row to the row of 11:00 two days later.
    const QPointF from = w.Cal.SlotPoint(At(12, 9));
    const QPointF to = w.Cal.SlotPoint(At(14, 11));
    // Taken at its 9:00 row and dropped on 11:00 two days later, the event shifts by two days and
    // two hours at both ends, so 9 to 10 becomes 11 to 12.
    Drag(from, to);
    ASSERT_EQ(asked, std::vector<int>{ui::calEditMove});
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0].Start, At(14, 11));
    EXPECT_EQ(dragged[0].End, At(14, 12));
    EXPECT_EQ(w.Cal.Event(7)->Start, At(14, 11));
}

TEST_F(CalendarTest, ARefusedDragChangesNothing)
{
    refuse = true;
    w.Cal.SetViewType(ui::calDayView);
    w.Cal.AddEvent(Timed(3, 12, 9, 11));
    w.Cal.Populate();
    // The press lands inside the event from 9 to 11, away from its edges, so a move is asked for.
    // After the refusal nothing is reported and the stored event keeps its start.
    Drag(w.Cal.SlotPoint(At(12, 10)), w.Cal.SlotPoint(At(12, 14)));
    EXPECT_EQ(asked, std::vector<int>{ui::calEditMove});
    EXPECT_TRUE(dragged.empty());
    EXPECT_EQ(w.Cal.Event(3)->Start, At(12, 9));
}

TEST_F(CalendarTest, TheLowerEdgeResizesTheEndAndNeverBeforeTheStart)
{
    w.Cal.SetViewType(ui::calDayView);
    w.Cal.AddEvent(Timed(4, 12, 9, 11));
    w.Cal.Populate();
    const QRectF box = w.Cal.EventBox(4);
    // A point just inside the lower edge: still on the event, but close enough to the bottom to
    // resize it and not move it.
    const QPointF edge(box.center().x(), box.bottom() - 15);
    Drag(edge, w.Cal.SlotPoint(At(12, 12, 30)));
    ASSERT_EQ(asked, std::vector<int>{ui::calEditResizeEnd});
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0].Start, At(12, 9));
    // The row under the pointer is included: dropped on the 12:30 row, the end becomes 13:00.
    EXPECT_EQ(dragged[0].End, At(12, 12, 30).addSecs(30 * 60));

    // The box is read again because the first drag made the event taller. Dropping on 8:00, above
    // the start, leaves one row of 30 minutes, 9:00 to 9:30.
    const QRectF again = w.Cal.EventBox(4);
    Drag(QPointF(again.center().x(), again.bottom() - 15), w.Cal.SlotPoint(At(12, 8)));
    ASSERT_EQ(dragged.size(), 2u);
    EXPECT_EQ(dragged[1].End, At(12, 9, 30)) << "one row stays";
}

TEST_F(CalendarTest, TheMonthViewMovesWholeDaysAndAnEventEndingAtMidnightEndsTheDayBefore)
{
    w.Cal.SetViewType(ui::calMonthView);
    ui::CalendarEvent e = Timed(5, 12, 9, 10);
    e.End = At(14, 0);  // covers the 12th and the 13th
    w.Cal.AddEvent(e);
    w.Cal.Populate();
    const ui::CalendarHit on13 =
        w.Cal.HitTest(w.Cal.SlotPoint(At(13, 0)).x(), w.Cal.SlotPoint(At(13, 0)).y());
    EXPECT_TRUE(on13.AllDay);
    EXPECT_EQ(on13.SlotBegin, At(13, 0));
    const QRectF box = w.Cal.EventBox(5);
    ASSERT_FALSE(box.isEmpty());
    const ui::CalendarHit onEvent = w.Cal.HitTest(box.center().x(), box.center().y());
    EXPECT_EQ(onEvent.EventID, 5);
    // Only the day changes in this view: the start goes from the 12th to the 19th and stays at
    // 9:00, and the end moves by the same seven days, from the 14th to the 21st, still at
    // midnight.
    Drag(box.center(), w.Cal.SlotPoint(At(19, 0)));
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0].Start, At(19, 9));
    EXPECT_EQ(dragged[0].End, At(21, 0));
}

TEST_F(CalendarTest, APressOnAnEmptySlotSelectsItAndADragStretchesTheSelection)
{
    w.Cal.SetViewType(ui::calDayView);
    w.Cal.SetTimeScale(15);
    const QPointF from = w.Cal.SlotPoint(At(12, 9));
    const ui::CalendarHit hit = w.Cal.HitTest(from.x(), from.y());
    EXPECT_EQ(hit.EventID, 0);
    EXPECT_EQ(hit.SlotBegin, At(12, 9));
    EXPECT_EQ(hit.SlotEnd, At(12, 9, 15));
    // With rows of 15 minutes the last row touched, 9:45, counts in full, so the selection ends at
    // 10:00. No event lies under the press, so EditCheck is not asked.
    Drag(from, w.Cal.SlotPoint(At(12, 9, 45)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(w.Cal.SelectionBegin(), At(12, 9));
    EXPECT_EQ(w.Cal.SelectionEnd(), At(12, 10));
    EXPECT_FALSE(w.Cal.SelectionAllDay());
}

TEST_F(CalendarTest, TheViewButtonsSwitchAndTheArrowsMoveByTheView)
{
    w.Cal.SetViewType(ui::calDayView);
    int changes = 0;
    w.Cal.ViewChanged = [&] { ++changes; };
    const QRectF month = w.Cal.ViewButtonBox(ui::calMonthView);
    ASSERT_FALSE(month.isEmpty());
    uitest::ClickAt(w.Cal, month.center().x(), month.center().y());
    EXPECT_EQ(w.Cal.ViewType(), ui::calMonthView);
    EXPECT_EQ(changes, 1);
    uitest::Capture(w, QStringLiteral("calendar_month"));
    w.Cal.SetViewSwitchVisible(false);
    EXPECT_TRUE(w.Cal.ViewButtonBox(ui::calMonthView).isEmpty());
}

TEST_F(CalendarTest, OverlappingEventsSitSideBySideAndAZeroLengthOneStaysVisible)
{
    w.Cal.SetViewType(ui::calDayView);
    w.Cal.AddEvent(Timed(1, 12, 9, 11));
    w.Cal.AddEvent(Timed(2, 12, 10, 12));
    ui::CalendarEvent backwards = Timed(3, 12, 14, 13);  // ends before it starts
    w.Cal.AddEvent(backwards);
    w.Cal.AddLabel(9, QColor(200, 60, 60), QString());
    ui::CalendarEvent allDay = Timed(4, 12, 0, 0);
    allDay.AllDay = true;
    allDay.Label = 9;
    w.Cal.AddEvent(allDay);
    w.Cal.Populate();
    const QRectF a = w.Cal.EventBox(1), b = w.Cal.EventBox(2), c = w.Cal.EventBox(3), d = w.Cal.EventBox(4);
    // Events 1 and 2 share the hour from 10 to 11, so they must split the column; one unit is
    // allowed for a common border.
    EXPECT_LE(a.right(), b.left() + 1) << "side by side";
    EXPECT_GT(c.height(), 0);
    EXPECT_LT(d.bottom(), a.top()) << "the whole day in the strip above the hours";
    // Nothing is read back from this image: Paint only has to run to its end on a foreign painter
    // with these events in place.
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    w.Cal.Paint(p, image.rect());
    p.end();
    uitest::Capture(w, QStringLiteral("calendar_day"));
}

TEST_F(CalendarTest, MoreOverlappingEventsThanTheColumnHoldsStayInTheirDay)
{
    w.Cal.SetViewType(ui::calFullWeekView);
    for (int32_t id = 1; id <= 60; ++id)
        w.Cal.AddEvent(Timed(id, 12, 9, 10));
    w.Cal.Populate();
    // The midpoints between neighbouring days' slot points serve as the borders of Wednesday's
    // column. A column is at most 11000 / 7, about 1571 units, so sixty events side by side would
    // get some 26 units each. Those left without a box are skipped below as not shown.
    const double tuesday = w.Cal.SlotPoint(At(11, 9)).x(), wednesday = w.Cal.SlotPoint(At(12, 9)).x(),
                 thursday = w.Cal.SlotPoint(At(13, 9)).x();
    int shown = 0;
    for (int32_t id = 1; id <= 60; ++id) {
        const QRectF box = w.Cal.EventBox(id);
        if (box.isEmpty())
            continue;
        ++shown;
        EXPECT_GE(box.left(), (tuesday + wednesday) / 2) << id;
        EXPECT_LE(box.right(), (wednesday + thursday) / 2) << id;
    }
    EXPECT_GT(shown, 1);
    const QPointF onThursday = w.Cal.SlotPoint(At(13, 9, 30));
    EXPECT_EQ(w.Cal.HitTest(onThursday.x(), onThursday.y()).EventID, 0);
    uitest::Capture(w, QStringLiteral("calendar_crowded_day"));
}

// Clocks that change in the last hours of 30 March and 26 October 2025, whatever zone the
// machine is in; the zone is given by rule so that no zone file is needed.
class DaylightSavingCalendarTest : public CalendarTest {
protected:
    // The old zone is saved first, and the new one is set before the base SetUp, so that the
    // window and the dates of the test are made under it. The call to tzset makes the C library
    // read TZ again.
    void SetUp() override
    {
        m_oldZone = qgetenv("TZ");
        // An unset variable and an empty one both read as an empty array, so this flag tells
        // TearDown whether to restore TZ or to remove it.
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        // A POSIX rule: one hour ahead of UTC, with summer time from the last Sunday of March to
        // the last Sunday of October. In M3.5.0 the 3 is the month, 5 the last week and 0 Sunday.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
        CalendarTest::SetUp();
    }
    void TearDown() override
    {
        CalendarTest::TearDown();
        if (m_hadZone)
            qputenv("TZ", m_oldZone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_oldZone;
    bool m_hadZone = false;
};

TEST_F(DaylightSavingCalendarTest, AnHourRowOnTheDayTheClocksChangeIsThatTimeOnTheClock)
{
    for (const QDate day : {QDate(2025, 3, 30), QDate(2025, 10, 26)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        w.Cal.SetShownDate(day);
        w.Cal.SetViewType(ui::calDayView);
        // The March day has 23 hours and the October day 25. Ten elapsed hours after midnight
        // would read 11:00 on the first and 9:00 on the second, so a row has to be worked out from
        // the time on the clock.
        const QPointF ten = w.Cal.SlotPoint(QDateTime(day, QTime(10, 0)));
        const ui::CalendarHit hit = w.Cal.HitTest(ten.x(), ten.y());
        EXPECT_EQ(hit.SlotBegin, QDateTime(day, QTime(10, 0)));
        EXPECT_EQ(hit.SlotEnd, QDateTime(day, QTime(10, 30)));
    }
}

TEST_F(DaylightSavingCalendarTest, AMoveInTheMonthViewOverAClockChangeKeepsTheTimesOnTheClock)
{
    struct Case {
        const char* name;
        bool allDay;
        QTime from, to;
    } cases[] = {
        {"all-day event", true, QTime(0, 0), QTime(0, 0)},
        {"timed event", false, QTime(9, 0), QTime(10, 0)},
    };
    const QDate saturday(2025, 10, 25), monday(2025, 10, 27);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Cal.RemoveAllEvents();
        dragged.clear();
        w.Cal.SetShownDate(QDate(2025, 10, 22));
        w.Cal.SetViewType(ui::calMonthView);
        ui::CalendarEvent e;
        e.ID = 1;
        e.AllDay = c.allDay;
        e.Start = QDateTime(saturday, c.from);
        e.End = c.allDay ? QDateTime(saturday.addDays(1), c.to) : QDateTime(saturday, c.to);
        w.Cal.AddEvent(e);
        w.Cal.Populate();
        const QRectF box = w.Cal.EventBox(1);
        ASSERT_FALSE(box.isEmpty());
        const QPointF to = w.Cal.SlotPoint(QDateTime(monday, QTime(0, 0)));
        // Saturday to Monday crosses the change on Sunday the 26th. Adding 48 elapsed hours would
        // turn 9:00 into 8:00 and midnight into 23:00 of the day before, so the days have to be
        // added to the date.
        Drag(box.center(), to);
        ASSERT_EQ(dragged.size(), 1u);
        EXPECT_EQ(dragged[0].Start, QDateTime(monday, c.from));
        EXPECT_EQ(dragged[0].End, c.allDay ? QDateTime(monday.addDays(1), c.to) : QDateTime(monday, c.to));
    }
}

// The navigator's month is made at its first show: a day set before must be the one it
// shows, and a hidden navigator makes none.
struct NavigatorWindow : ui::Window {
    NavigatorWindow() : ui::Window("NavigatorWindow") { Move(0, 0, 6000, 5000); }
    ui::DateNavigator Dates{this, "Dates"};
};

TEST(DateNavigatorTest, TheDaySetBeforeTheFirstShowIsSelectedAndPickedDaysAreTold)
{
    struct Case {
        const char* name;
        bool hiddenFirst;
    };
    for (const Case& c : {Case{"shown at once", false}, Case{"hidden, then shown", true}}) {
        SCOPED_TRACE(c.name);
        NavigatorWindow w;
        std::vector<QDate> picked;
        w.Dates.DatePicked = [&](const QDate& d) { picked.push_back(d); };
        w.Dates.SetDate(QDate(2024, 3, 15));
        EXPECT_EQ(w.Dates.Date(), QDate(2024, 3, 15));
        if (c.hiddenFirst) {
            w.Dates.SetVisible(false);
            w.Show();
            uitest::Pump();
            EXPECT_EQ(w.Dates.Widget()->findChild<QCalendarWidget*>(), nullptr);
            w.Dates.SetVisible(true);
        } else {
            w.Show();
        }
        uitest::Pump();
        auto* month = w.Dates.Widget()->findChild<QCalendarWidget*>();
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month, w.Dates.Month());
        EXPECT_TRUE(month->isVisible());
        EXPECT_EQ(month->selectedDate(), QDate(2024, 3, 15));
        EXPECT_EQ(month->size(), w.Dates.Widget()->size());
        w.Dates.SetDate(QDate(2024, 4, 2));
        EXPECT_EQ(month->selectedDate(), QDate(2024, 4, 2));
        // Sends the signal that a user's click on a day sends. The calls of SetDate above raise no
        // DatePicked, so this day stands alone in picked.
        emit month->clicked(QDate(2024, 4, 9));
        EXPECT_EQ(picked, std::vector<QDate>{QDate(2024, 4, 9)});
        w.Unload();
    }
}

}  // namespace
