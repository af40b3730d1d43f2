#pragma once
// A calendar of events: day, work-week, week, month and full-week views, a time scale in the
// day views, coloured labels, events moved and resized by dragging (each drag asked first),
// a selection of time slots, and a date navigator. The drawing is one routine, so the same
// picture prints.
#include "platform/ui/control.h"

#include <QColor>
#include <QDateTime>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class QCalendarWidget;
class QPainter;

namespace ui {

struct CalendarEvent {
    int32_t ID = 0;
    QString Subject;
    QString Body;
    QString Body2;
    QDateTime Start;
    QDateTime End;
    bool AllDay = false;
    int32_t Label = 0;
};

// The view codes the folders store.
enum CalendarViewType {
    calDayView = 0,
    calWorkWeekView = 1,
    calWeekView = 2,
    calMonthView = 3,
    calFullWeekView = 4
};
// The edit operations a drag asks for.
enum CalendarEditOperation { calEditMove = 2, calEditResizeBegin = 3, calEditResizeEnd = 4 };

struct CalendarHit {
    int32_t EventID = 0;  // 0 on an empty slot
    QDateTime SlotBegin;
    QDateTime SlotEnd;
    bool AllDay = false;
    bool InView = false;  // false over the header
};

class Calendar : public Control {
public:
    Calendar(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Calendar"); }

    // --- the data store; Populate redraws from it ---
    void RemoveAllEvents();
    // Adds the event, or replaces the one with its ID.
    void AddEvent(const CalendarEvent& event);
    // Tells the calendar that the event of that ID changed; false when there is none.
    bool ChangeEvent(const CalendarEvent& event);
    void DeleteEvent(int32_t id);
    const CalendarEvent* Event(int32_t id) const;
    int EventCount() const { return static_cast<int>(m_events.size()); }
    const std::vector<CalendarEvent>& Events() const { return m_events; }
    void Populate();

    void AddLabel(int32_t id, QColor colour, const QString& name);
    int LabelCount() const { return static_cast<int>(m_labels.size()); }
    QColor LabelColour(int32_t id) const;

    // --- the view ---
    int ViewType() const { return m_view; }
    // Codes outside 0..4 leave the view as it is; the same code redraws it.
    void SetViewType(int view);
    int TimeScale() const { return m_scale; }  // minutes a row of the day views stands for
    void SetTimeScale(int minutes);
    bool ViewSwitchVisible() const { return m_switchVisible; }
    void SetViewSwitchVisible(bool visible);
    // The captions of the view-switch buttons, in the order of the view codes 0..3.
    void SetViewCaptions(const QStringList& captions);
    QDate ShownDate() const { return m_date; }
    void SetShownDate(const QDate& date);
    // The first day and the number of days the view shows.
    QDate FirstDay() const;
    int DayCount() const;
    // The caption of the range shown ("January 2025", a day, or a span of days).
    QString RangeCaption() const;

    // --- hits and the selection ---
    // In the control's units (those of its mouse events).
    CalendarHit HitTest(double x, double y) const;
    // Where the mouse was last pressed, in the control's units.
    double LastMouseX() const { return m_lastX; }
    double LastMouseY() const { return m_lastY; }
    QDateTime SelectionBegin() const { return m_selBegin; }
    QDateTime SelectionEnd() const { return m_selEnd; }
    bool SelectionAllDay() const { return m_selAllDay; }
    void SetSelection(const QDateTime& begin, const QDateTime& end, bool allDay);
    // The box of an event's first appearance, and of a view-switch button, in the control's
    // units; empty when not shown.
    QRectF EventBox(int32_t id) const;
    QRectF ViewButtonBox(int view) const;
    // A point inside the slot that begins at the time (the day's box in the month and week
    // views), in the control's units.
    QPointF SlotPoint(const QDateTime& time) const;

    // Draws the current view into the rectangle (pixels of the painter); without the bar of
    // buttons and the range's caption when printed.
    void Paint(QPainter& painter, const QRect& area, bool withBar = true) const;

    // Asked before a drag starts; setting cancel refuses it.
    std::function<void(int operation, bool& cancel)> EditCheck;
    // A drag changed the event (already changed in the store).
    std::function<void(const CalendarEvent& event)> EventDragged;
    // The user switched the view or moved to other days.
    std::function<void()> ViewChanged;

private:
    friend class CalendarSurface;
    struct Layout;
    struct Placed {
        int32_t ID;
        QRect Box;
        bool Timed;  // in a day view's time grid
    };
    Layout MakeLayout(const QRect& area) const;
    std::vector<Placed> PlaceEvents(const Layout& l) const;
    CalendarHit HitAt(const QPoint& p) const;
    int EventAt(const QPoint& p, int* zone) const;
    void Press(const QPoint& p, Qt::MouseButton button);
    void DragTo(const QPoint& p);
    void Release(const QPoint& p);
    void Scroll(int rows);
    QPoint ToPixels(double x, double y) const;
    QRectF ToUnits(const QRect& r) const;
    bool DayViews() const
    {
        return m_view == calDayView || m_view == calWorkWeekView || m_view == calFullWeekView;
    }

    CalendarEvent* Find(int32_t id);
    std::vector<CalendarEvent> m_events;
    std::unordered_map<int32_t, size_t> m_positions;  // event ID -> index in m_events
    std::map<int32_t, QColor> m_labels;
    QStringList m_viewCaptions;
    int m_view = calDayView;
    int m_scale = 30;
    int m_topRow = 16;  // the first row of the time grid in view
    bool m_switchVisible = true;
    QDate m_date;
    QDateTime m_selBegin, m_selEnd;
    bool m_selAllDay = false;
    double m_lastX = 0, m_lastY = 0;

    // The drag in progress.
    int32_t m_dragID = 0;
    int m_dragOp = 0;
    QDateTime m_dragFrom;  // the time under the pointer at the press
    CalendarEvent m_dragOriginal;
    bool m_selecting = false;
};

// The date navigator beside the calendar: a month of days to pick one from. Its month is
// made when it is first shown, since most windows that have one never show it.
class DateNavigator : public Control {
public:
    DateNavigator(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("DateNavigator"); }
    QDate Date() const;
    void SetDate(const QDate& date);
    // The month, made now if it was not yet.
    QCalendarWidget* Month();
    // The user picked a day.
    std::function<void(const QDate& date)> DatePicked;

private:
    QCalendarWidget* m_calendar = nullptr;
    QDate m_date;  // the day to select once the month is made
};

}  // namespace ui
