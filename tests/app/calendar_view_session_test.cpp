// A user opens the demo database's calendar folder "Due dates": the month view of the tasks'
// due dates with the done ones in grey, a day picked in the date navigator, a task dragged to
// another day and a task made by a double click on an empty day. The program ends and starts
// again: both are in the file.
#include "user_session.h"

#include "common/param_string.h"
#include "data/field_text.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_store.h"
#include "windows/mainwin/root_calendar.h"

#include <QCalendarWidget>

namespace {

class CalendarViewSession : public UserSession {
protected:
    static const ui::CalendarEvent* EventNamed(const QString& subject)
    {
        for (const ui::CalendarEvent& e : MainWindow().xCal.Events())
            if (e.Subject == subject)
                return &e;
        return nullptr;
    }
    static QDateTime Day(int month, int day) { return QDateTime(QDate(2024, month, day), QTime(0, 0)); }
    static void Drag(ui::Calendar& cal, QPointF from, QPointF to)
    {
        uitest::MouseDown(cal, ui::vbLeftButton, 0, from.x(), from.y());
        uitest::MouseMove(cal, ui::vbLeftButton, 0, to.x(), to.y());
        uitest::MouseUp(cal, ui::vbLeftButton, 0, to.x(), to.y());
        uitest::Pump();
    }
    // The record's due date as stored.
    static QString DueOf(int32_t recordID)
    {
        RecordData r;
        neLoadZqRec(recordID, r, false, false);
        const int32_t index = GetFormIndex(r.FormID);
        if (index < 0)
            return QString();
        const FormDef& form = Model().Forms[size_t(index)];
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[size_t(e)].Name == QLatin1String("Due"))
                return GetFieldText(r, form.Elements[size_t(e)].ID, false, true, QString());
        return QString();
    }
};

TEST_F(CalendarViewSession, TasksAreShownMovedAndMadeInTheCalendarAndTheFileKeepsThem)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Due dates")));
    MainForm& w = MainWindow();
    ui::Calendar& cal = w.xCal;
    ASSERT_TRUE(cal.Visible());
    EXPECT_TRUE(w.xDates.Visible());
    EXPECT_EQ(cal.ViewType(), ui::calMonthView);
    EXPECT_EQ(cal.EventCount(), 40);

    // The navigator's day brings its month.
    QCalendarWidget* navigator = w.xDates.Month();
    navigator->setSelectedDate(QDate(2024, 3, 15));
    emit navigator->clicked(QDate(2024, 3, 15));
    uitest::Pump();
    EXPECT_EQ(cal.ShownDate(), QDate(2024, 3, 15));
    Look(QStringLiteral("calendar_demo_march"));

    // January's tasks are all done: grey, through the folder's colour rule.
    const ui::CalendarEvent* first = EventNamed(QStringLiteral("Task 1"));
    ASSERT_TRUE(first);
    EXPECT_NE(first->Label, 0);
    EXPECT_EQ(cal.LabelColour(first->Label), QColor(200, 200, 200));
    const ui::CalendarEvent* open = EventNamed(QStringLiteral("Task 3"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Label, 0);
    EXPECT_EQ(open->Start, Day(3, 15));
    EXPECT_TRUE(open->AllDay);

    const QRectF box = cal.EventBox(open->ID);
    ASSERT_FALSE(box.isEmpty());
    Drag(cal, box.center(), cal.SlotPoint(Day(3, 20)));
    ASSERT_TRUE(EventNamed(QStringLiteral("Task 3")));
    EXPECT_EQ(EventNamed(QStringLiteral("Task 3"))->Start, Day(3, 20));
    const int32_t moved = EventNamed(QStringLiteral("Task 3"))->ID;

    // A double click on an empty day makes a task there.
    const QPointF empty = cal.SlotPoint(Day(3, 27));
    ASSERT_EQ(cal.HitTest(empty.x(), empty.y()).EventID, 0);
    uitest::DblClickAt(cal, empty.x(), empty.y());
    EXPECT_EQ(cal.EventCount(), 41);
    Look(QStringLiteral("calendar_demo_moved_and_made"));

    // File > Print writes the month shown.
    ASSERT_TRUE(cal.Visible());
    EXPECT_TRUE(PrintedToPdf(QStringLiteral("calendar-folder-print")));

    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(DueOf(moved), QStringLiteral("2024-03-20"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Due dates")));
    EXPECT_EQ(MainWindow().xCal.EventCount(), 41);
    bool made = false;
    for (const ui::CalendarEvent& e : MainWindow().xCal.Events())
        made = made || e.Start == Day(3, 27);
    EXPECT_TRUE(made);
    ExpectQuietSession();
}

}  // namespace
