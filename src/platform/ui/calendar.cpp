/*
 * Draws a calendar by day, week or month and turns the pointer into selections, changes of view
 * and edited event times. The widget hands painting and mouse input to Calendar, which holds the
 * events, labels, shown date and selection. Painting and hit tests both work out MakeLayout and
 * PlaceEvents afresh from that state, so what is drawn and what can be pressed agree. A drag runs
 * through Press, DragTo and Release: the stored event changes while the pointer moves, but
 * EventDragged fires only on release. DateNavigator is a separate month picker that makes its
 * QCalendarWidget late.
 */
#include "platform/ui/calendar.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace ui {

namespace {

// Sizes in pixels, shared by the layout, the painting and the hit tests.
constexpr int kBarHeight = 24;
constexpr int kGutter = 48;
constexpr int kDayHead = 20;
constexpr int kRowHeight = 20;
constexpr int kLaneHeight = 18;
constexpr int kBoxHead = 16;
constexpr int kBoxLine = 16;
constexpr int kEdge = 4;
constexpr int kMaxAllDayLanes = 3;

const QColor kPlainEvent(214, 228, 250);
const QColor kEventBorder(70, 90, 130);
const QColor kSelection(190, 215, 245);
const QColor kLines(215, 215, 215);
const QColor kBar(236, 236, 236);

// The last day an event covers: an end on midnight after its start ends the day before.
QDate LastDayOf(const CalendarEvent& e)
{
    // An end that is missing or not after the start counts as the start day alone. Without this an
    // event that starts and ends at the same midnight would end the day before it starts.
    if (!e.End.isValid() || e.End <= e.Start)
        return e.Start.date();
    if (e.End.time() == QTime(0, 0))
        return e.End.date().addDays(-1);
    return e.End.date();
}

bool Covers(const CalendarEvent& e, const QDate& day)
{
    return e.Start.date() <= day && LastDayOf(e) >= day;
}

// Events that take whole days sit in the all-day strip of the day views.
bool InStrip(const CalendarEvent& e)
{
    // A timed event that runs past midnight goes to the strip too: from 22:00 to 01:00 the next
    // day it does, from 22:00 to 00:00 it stays in the grid.
    return e.AllDay || LastDayOf(e) > e.Start.date();
}

QDate MondayOf(const QDate& d)
{
    // Qt numbers Monday 1 and Sunday 7, so a Wednesday goes back 1 - 3 = -2 days and a Monday
    // stays.
    return d.addDays(1 - d.dayOfWeek());
}

}  // namespace

// The widget: draws the view and turns the pointer into presses, drags and releases.
class CalendarSurface : public QWidget {
public:
    explicit CalendarSurface(Calendar* owner) : m_owner(owner)
    {
        setMouseTracking(false);
        // Qt no longer erases the background, so Paint must cover the whole rectangle, as its
        // white fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void SetOwner(Calendar* owner) { m_owner = owner; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        if (m_owner)
            m_owner->Paint(p, rect());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (m_owner)
            m_owner->Press(e->position().toPoint(), e->button());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_owner && (e->buttons() & Qt::LeftButton))
            m_owner->DragTo(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_owner && e->button() == Qt::LeftButton)
            m_owner->Release(e->position().toPoint());
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (m_owner)
            m_owner->Scroll(e->angleDelta().y() > 0 ? -2 : 2);
    }

private:
    // Not owned. Null until the Calendar constructor sets it, so each handler tests it first.
    Calendar* m_owner;
};

// The geometry of one view at one size, in pixels. MakeLayout works it out for each use, so it
// follows every change of events, scale or size. Only the members of the view's own kind are
// filled in: columns, strip and grid for the day views, box rows and columns for the others.
struct Calendar::Layout {
    QRect area;
    QRect bar;
    QRect prev;
    QRect next;
    // Indexed by view number, 0 to 3; null rectangles while the view switch is hidden.
    std::array<QRect, 4> buttons;
    QRect body;
    QDate first;
    int days = 1;
    // The day views.
    int columns = 1;
    QRect dayHead;
    QRect strip;
    int lanes = 1;
    QRect grid;
    int rows = 0;
    int top = 0;  // the first row of the day in view
    // The month and week views.
    int boxRows = 1;
    int boxColumns = 7;

    // Only left and width count in the answer; top and height are zero and callers bring their
    // own.
    QRect Column(int c) const
    {
        const int w = grid.width() / std::max(columns, 1);
        // The last column takes the pixels the division leaves over: a grid 703 wide with 7
        // columns gives six of 100 and a last one of 103.
        return QRect(grid.left() + c * w, 0, c == columns - 1 ? grid.right() - (grid.left() + c * w) + 1 : w,
                     0);
    }
    // Days fill the boxes row by row, so with seven columns day 10 lies in row 1, column 3. The
    // last row and column take the left-over pixels; the + 1 is there because right() and bottom()
    // are the last pixels inside a QRect.
    QRect Box(int day) const
    {
        const int w = body.width() / boxColumns;
        const int h = body.height() / boxRows;
        const int r = day / boxColumns;
        const int c = day % boxColumns;
        return QRect(body.left() + c * w, body.top() + r * h,
                     c == boxColumns - 1 ? body.right() - (body.left() + c * w) + 1 : w,
                     r == boxRows - 1 ? body.bottom() - (body.top() + r * h) + 1 : h);
    }
};

Calendar::Calendar(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new CalendarSurface(nullptr)), m_date(QDate::currentDate())
{
    // The surface has to exist before the base constructor runs, when there is no finished
    // Calendar to point to, so the owner is set here.
    static_cast<CalendarSurface*>(m_widget.data())->SetOwner(this);
    m_viewCaptions = {QStringLiteral("Day"), QStringLiteral("Work week"), QStringLiteral("Week"),
                      QStringLiteral("Month")};
    m_selBegin = QDateTime(m_date, QTime(8, 0));
    m_selEnd = m_selBegin.addSecs(m_scale * 60);
}

// --- the data store ---

void Calendar::RemoveAllEvents()
{
    // Neither this nor AddEvent asks for a repaint, unlike ChangeEvent and DeleteEvent: after
    // filling the store, call Populate once to show the result.
    m_events.clear();
    m_positions.clear();
    m_dragID = 0;
}

// m_positions maps an event ID to its index in m_events, and the two must be kept in step. The
// pointer holds only until the vector next grows or shrinks.
CalendarEvent* Calendar::Find(int32_t id)
{
    const auto it = m_positions.find(id);
    return it == m_positions.end() ? nullptr : &m_events[it->second];
}

void Calendar::AddEvent(const CalendarEvent& event)
{
    // A known ID is overwritten in place, so IDs stay unique and the event keeps its place in the
    // drawing order.
    if (CalendarEvent* e = Find(event.ID)) {
        *e = event;
        return;
    }
    m_positions[event.ID] = m_events.size();
    m_events.push_back(event);
}

bool Calendar::ChangeEvent(const CalendarEvent& event)
{
    CalendarEvent* e = Find(event.ID);
    if (!e)
        return false;
    *e = event;
    Populate();
    return true;
}

void Calendar::DeleteEvent(int32_t id)
{
    if (!Find(id))
        return;
    // Erasing moves every later event down one, so the index map is made anew: with IDs 5, 6 and 7
    // at 0, 1 and 2, deleting 6 puts 7 at position 1.
    m_events.erase(m_events.begin() + std::ptrdiff_t(m_positions[id]));
    m_positions.clear();
    for (size_t i = 0; i < m_events.size(); ++i)
        m_positions[m_events[i].ID] = i;
    if (m_dragID == id)
        m_dragID = 0;
    Populate();
}

const CalendarEvent* Calendar::Event(int32_t id) const
{
    const auto it = m_positions.find(id);
    return it == m_positions.end() ? nullptr : &m_events[it->second];
}

// Only queues a repaint. Qt merges several requests into one paint, and the layout is worked out
// when that paint comes.
void Calendar::Populate()
{
    if (m_widget)
        m_widget->update();
}

void Calendar::AddLabel(int32_t id, QColor colour, const QString&)
{
    m_labels[id] = colour;
}

// An unknown ID gives an invalid colour, which Paint replaces with the plain event colour.
QColor Calendar::LabelColour(int32_t id) const
{
    const auto it = m_labels.find(id);
    return it == m_labels.end() ? QColor() : it->second;
}

// --- the view ---

void Calendar::SetViewType(int view)
{
    if (view < calDayView || view > calFullWeekView)
        return;
    m_view = view;
    Populate();
}

void Calendar::SetTimeScale(int minutes)
{
    // Rows that divide the day evenly, the steps the calendar settings offer among them;
    // anything else keeps half hours.
    static const int kScales[] = {1, 2, 3, 5, 6, 10, 15, 20, 30, 60, 120};
    m_scale = std::find(std::begin(kScales), std::end(kScales), minutes) != std::end(kScales) ? minutes : 30;
    // A new scale brings 08:00 back to the top: row 16 with 30-minute rows, row 4 with 120-minute
    // rows.
    m_topRow = 8 * 60 / m_scale;
    Populate();
}

void Calendar::SetViewSwitchVisible(bool visible)
{
    m_switchVisible = visible;
    Populate();
}

void Calendar::SetViewCaptions(const QStringList& captions)
{
    for (int i = 0; i < std::min<int>(4, captions.size()); ++i)
        m_viewCaptions[i] = captions[i];
    Populate();
}

void Calendar::SetShownDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_date = date;
    Populate();
}

// The month view starts on the Monday on or before the 1st, so it may begin in the month before:
// when the 1st is a Thursday, three earlier days come first.
QDate Calendar::FirstDay() const
{
    switch (m_view) {
    case calWorkWeekView:
    case calWeekView:
    case calFullWeekView:
        return MondayOf(m_date);
    case calMonthView:
        return MondayOf(QDate(m_date.year(), m_date.month(), 1));
    default:
        return m_date;
    }
}

int Calendar::DayCount() const
{
    switch (m_view) {
    case calWorkWeekView:
        return 5;
    case calWeekView:
    case calFullWeekView:
        return 7;
    case calMonthView:
        // Six weeks hold any month: at most 6 days come before the 1st, and 6 + 31 = 37 is within
        // 42.
        return 42;
    default:
        return 1;
    }
}

QString Calendar::RangeCaption() const
{
    // The C locale keeps day and month names in English whatever the system's language is.
    const QLocale c = QLocale::c();
    // The month is taken from the shown date, as FirstDay may lie in the month before.
    if (m_view == calMonthView)
        return c.toString(m_date, QStringLiteral("MMMM yyyy"));
    const QDate first = FirstDay();
    if (DayCount() == 1)
        return c.toString(first, QStringLiteral("dddd, d MMMM yyyy"));
    const QDate last = first.addDays(DayCount() - 1);
    return c.toString(first, QStringLiteral("d MMM")) + QStringLiteral(" - ") +
           c.toString(last, QStringLiteral("d MMM yyyy"));
}

Calendar::Layout Calendar::MakeLayout(const QRect& area) const
{
    Layout l;
    l.area = area;
    l.bar = QRect(area.left(), area.top(), area.width(), kBarHeight);
    l.prev = QRect(area.left() + 4, area.top() + 3, 20, kBarHeight - 6);
    l.next = QRect(l.prev.right() + 4, l.prev.top(), 20, l.prev.height());
    if (m_switchVisible) {
        int right = area.right() - 4;
        // Placed from the right edge leftward, so buttons[0] ends up leftmost; Paint ends the
        // range caption just before it.
        for (int v = 3; v >= 0; --v) {
            const int w = std::max(
                48, QFontMetrics(m_widget ? m_widget->font() : QFont()).horizontalAdvance(m_viewCaptions[v]) +
                        14);
            l.buttons[size_t(v)] = QRect(right - w + 1, area.top() + 3, w, kBarHeight - 6);
            right -= w + 3;
        }
    }
    l.body =
        QRect(area.left(), area.top() + kBarHeight, area.width(), std::max(0, area.height() - kBarHeight));
    l.first = FirstDay();
    l.days = DayCount();
    if (DayViews()) {
        l.columns = l.days;
        // The strip is as high as the fullest day in view needs, from one lane up to
        // kMaxAllDayLanes, and all columns share that height.
        int lanes = 1;
        for (int d = 0; d < l.days; ++d) {
            const QDate day = l.first.addDays(d);
            const int n = int(std::count_if(m_events.begin(), m_events.end(), [&](const CalendarEvent& e) {
                return InStrip(e) && Covers(e, day);
            }));
            lanes = std::max(lanes, n);
        }
        l.lanes = std::min(lanes, kMaxAllDayLanes);
        l.dayHead =
            QRect(l.body.left() + kGutter, l.body.top(), std::max(0, l.body.width() - kGutter), kDayHead);
        l.strip =
            QRect(l.dayHead.left(), l.dayHead.bottom() + 1, l.dayHead.width(), 4 + l.lanes * kLaneHeight);
        const int top = l.strip.bottom() + 2;
        l.grid = QRect(l.dayHead.left(), top, l.dayHead.width(), std::max(0, l.body.bottom() - top + 1));
        // One row more than fits whole, so that the row cut off at the bottom is drawn too: a grid
        // 410 high gives 20 + 1 = 21.
        l.rows = l.grid.height() / kRowHeight + 1;
        // The wanted top row is limited here because the height may have changed since it was set.
        // With 48 half-hour rows and l.rows 21 the last top is 48 - 21 + 1 = 28, which leaves rows
        // 28 to 47 in the 20 whole rows.
        l.top = std::clamp(m_topRow, 0, std::max(0, 1440 / m_scale - l.rows + 1));
    } else {
        l.boxRows = m_view == calMonthView ? 6 : 1;
        l.boxColumns = 7;
        // Leaves room for the weekday names, which Paint draws just above the body.
        l.body.adjust(0, kDayHead, 0, 0);
    }
    return l;
}

// Gives the event boxes in drawing order. An event that covers several days gets a box on each, so
// an ID can come up more than once.
std::vector<Calendar::Placed> Calendar::PlaceEvents(const Layout& l) const
{
    std::vector<Placed> placed;
    if (DayViews()) {
        const int top = l.top;
        for (int c = 0; c < l.columns; ++c) {
            const QDate day = l.first.addDays(c);
            const QRect col = l.Column(c);
            // Whole-day events in lanes of the strip.
            int lane = 0;
            for (const CalendarEvent& e : m_events) {
                // Lanes are given out for each day in store order, so an event of several days can
                // sit in a different lane on each. Events past the last lane get no box.
                if (!InStrip(e) || !Covers(e, day) || lane >= l.lanes)
                    continue;
                placed.push_back({e.ID,
                                  QRect(col.left() + 2, l.strip.top() + 2 + lane * kLaneHeight,
                                        col.width() - 4, kLaneHeight - 2),
                                  false});
                ++lane;
            }
            // Timed events side by side where they overlap.
            std::vector<const CalendarEvent*> timed;
            for (const CalendarEvent& e : m_events)
                if (!InStrip(e) && e.Start.date() == day)
                    timed.push_back(&e);
            // The lane search below needs the events by start. The sort is stable, so events with
            // the same start keep the store's order and do not trade places.
            std::stable_sort(timed.begin(), timed.end(), [](const CalendarEvent* a, const CalendarEvent* b) {
                return a->Start < b->Start;
            });
            std::vector<QDateTime> laneEnds;
            std::vector<int> laneOf;
            for (const CalendarEvent* e : timed) {
                const QDateTime end = std::max(e->End, e->Start);
                // An event takes the first lane whose last event has ended by its start, or else
                // opens a new lane. Events at 9-11, 10-12 and 11-12 get lanes 0, 1 and 0, since an
                // end equal to the next start is no overlap.
                size_t k = 0;
                while (k < laneEnds.size() && laneEnds[k] > e->Start)
                    ++k;
                if (k == laneEnds.size())
                    laneEnds.push_back(end);
                else
                    laneEnds[k] = end;
                laneOf.push_back(int(k));
            }
            const int lanesUsed = std::max<int>(1, int(laneEnds.size()));
            // All timed events of the day share one width, set by the number of lanes. It never
            // goes below 8 pixels, so many lanes can run past the column's edge.
            const int w = std::max(8, (col.width() - 4) / lanesUsed);
            for (size_t i = 0; i < timed.size(); ++i) {
                const CalendarEvent& e = *timed[i];
                // More lanes than the column holds: the ones past its edge are left out, not
                // laid over the next days, where a press would take them for those days' events.
                const int left = col.left() + 2 + laneOf[i] * w;
                if (laneOf[i] > 0 && left + w - 2 > col.right())
                    continue;
                const int startMin = e.Start.time().msecsSinceStartOfDay() / 60000;
                // Events that reach into a second day went to the strip, so a later end date here
                // means midnight at the end of this day. Its clock time would read as 0, hence
                // 1440.
                const int endMin = e.End.date() > day
                                       ? 1440
                                       : std::max(startMin, e.End.time().msecsSinceStartOfDay() / 60000);
                // Multiplying before dividing keeps parts of a row: with 30-minute rows and top 16
                // (08:00), a start at 09:15 lies (555 - 480) * 20 / 30 = 50 pixels below the
                // grid's top. A start before the top row gives a negative offset.
                const int y0 = l.grid.top() + (startMin - top * m_scale) * kRowHeight / m_scale;
                // An event without length is drawn as a thin box at its start.
                const int y1 =
                    std::max(y0 + 6, l.grid.top() + (endMin - top * m_scale) * kRowHeight / m_scale);
                placed.push_back({e.ID, QRect(left, y0, w - 2, y1 - y0), true});
            }
        }
    } else {
        for (int d = 0; d < l.days; ++d) {
            const QDate day = l.first.addDays(d);
            const QRect box = l.Box(d);
            int line = 0;
            // The event lines that fit under the date: a box 84 high holds (84 - 16 - 2) / 16 = 4.
            // Paint repeats this sum for its "+n" note, so the two must change together.
            const int fits = std::max(0, (box.height() - kBoxHead - 2) / kBoxLine);
            for (const CalendarEvent& e : m_events) {
                if (!Covers(e, day))
                    continue;
                if (line < fits)
                    placed.push_back({e.ID,
                                      QRect(box.left() + 2, box.top() + kBoxHead + line * kBoxLine,
                                            box.width() - 4, kBoxLine - 2),
                                      false});
                ++line;
            }
        }
    }
    return placed;
}

void Calendar::Paint(QPainter& p, const QRect& paintArea, bool withBar) const
{
    if (!withBar) {
        p.save();
        p.setClipRect(paintArea);
        // The area is raised by the bar's height and clipped to what was asked for, so the bar
        // falls outside and the body fills the area exactly.
        Paint(p, paintArea.adjusted(0, -kBarHeight, 0, 0), true);
        p.restore();
        return;
    }
    const QRect area = paintArea;
    const Layout l = MakeLayout(area);
    const QLocale c = QLocale::c();
    p.save();
    p.fillRect(area, Qt::white);
    p.fillRect(l.bar, kBar);
    p.setPen(Qt::black);
    p.drawRect(l.prev.adjusted(0, 0, -1, -1));
    p.drawText(l.prev, Qt::AlignCenter, QStringLiteral("<"));
    p.drawRect(l.next.adjusted(0, 0, -1, -1));
    p.drawText(l.next, Qt::AlignCenter, QStringLiteral(">"));
    const int captionRight = m_switchVisible ? l.buttons[0].left() - 4 : l.bar.right() - 4;
    p.drawText(QRect(l.next.right() + 10, l.bar.top(), std::max(0, captionRight - l.next.right() - 10),
                     l.bar.height()),
               Qt::AlignVCenter | Qt::AlignLeft, RangeCaption());
    if (m_switchVisible)
        for (int v = 0; v < 4; ++v) {
            const QRect b = l.buttons[size_t(v)];
            // calFullWeekView has no button of its own and lights the one of calWeekView.
            const bool current = m_view == v || (v == calWeekView && m_view == calFullWeekView);
            p.fillRect(b, current ? kSelection : QColor(250, 250, 250));
            p.drawRect(b.adjusted(0, 0, -1, -1));
            p.drawText(b, Qt::AlignCenter, m_viewCaptions[v]);
        }

    const std::vector<Placed> placed = PlaceEvents(l);
    if (DayViews()) {
        const int totalRows = 1440 / m_scale;
        const int top = l.top;
        // Events scrolled out of view still have boxes above or below the body; the clip keeps
        // them off the bar until the restore at the end.
        p.setClipRect(l.body);
        for (int col = 0; col < l.columns; ++col) {
            const QRect x = l.Column(col);
            const QDate day = l.first.addDays(col);
            p.setPen(Qt::black);
            // The longest form of the day that fits its column.
            const QFontMetrics metrics(p.font());
            QString head;
            for (const char* form : {"ddd d MMM", "ddd d", "d"}) {
                head = c.toString(day, QLatin1String(form));
                if (metrics.horizontalAdvance(head) + 4 <= x.width())
                    break;
            }
            p.drawText(QRect(x.left(), l.dayHead.top(), x.width(), l.dayHead.height()), Qt::AlignCenter,
                       head);
            // The selection's end is exclusive: an end at 00:00 on this day does not reach into
            // it.
            if (m_selBegin.isValid() && m_selBegin.date() <= day && m_selEnd.isValid() &&
                (m_selEnd.date() > day || (m_selEnd.date() == day && m_selEnd.time() > QTime(0, 0)))) {
                if (m_selAllDay) {
                    p.fillRect(QRect(x.left(), l.strip.top(), x.width(), l.strip.height()), kSelection);
                } else if (m_selBegin.date() == day) {
                    // A selection of times is drawn only in the column of the day it begins on,
                    // down to midnight if it ends later.
                    const int from = m_selBegin.time().msecsSinceStartOfDay() / 60000;
                    const int to =
                        m_selEnd.date() > day ? 1440 : m_selEnd.time().msecsSinceStartOfDay() / 60000;
                    p.fillRect(QRect(x.left(), l.grid.top() + (from - top * m_scale) * kRowHeight / m_scale,
                                     x.width(), (to - from) * kRowHeight / m_scale),
                               kSelection);
                }
            }
        }
        p.setPen(kLines);
        // The day ends at midnight: no rows below it when the whole day fits.
        const int rowsShown = std::min(l.rows, totalRows - top);
        const int gridBottom = l.grid.top() + rowsShown * kRowHeight;
        for (int r = 0; r <= rowsShown; ++r) {
            const int y = l.grid.top() + r * kRowHeight;
            p.drawLine(l.grid.left(), y, l.grid.right(), y);
            const int minutes = (top + r) * m_scale;
            if (minutes < 1440 && minutes % 60 == 0) {
                p.setPen(Qt::black);
                p.drawText(QRect(l.body.left(), y, kGutter - 4, kRowHeight), Qt::AlignRight | Qt::AlignTop,
                           QStringLiteral("%1:00").arg(minutes / 60, 2, 10, QLatin1Char('0')));
                p.setPen(kLines);
            }
        }
        for (int col = 0; col <= l.columns; ++col) {
            // One line more than there are columns: the last closes the grid at its right edge.
            const int xpos = col == l.columns ? l.grid.right() : l.Column(col).left();
            p.drawLine(xpos, l.dayHead.top(), xpos, std::min(l.body.bottom(), gridBottom));
        }
        p.drawLine(l.strip.left(), l.strip.bottom(), l.strip.right(), l.strip.bottom());
    } else {
        for (int d = 0; d < 7; ++d) {
            const QRect b = l.Box(d);
            p.setPen(Qt::black);
            p.drawText(QRect(b.left(), l.body.top() - kDayHead, b.width(), kDayHead), Qt::AlignCenter,
                       c.dayName(d + 1, QLocale::ShortFormat));
        }
        for (int d = 0; d < l.days; ++d) {
            const QRect b = l.Box(d);
            const QDate day = l.first.addDays(d);
            const bool outside = m_view == calMonthView && day.month() != m_date.month();
            if (m_selAllDay && m_selBegin.isValid() && m_selBegin.date() <= day && m_selEnd.date() > day)
                p.fillRect(b, kSelection);
            else if (outside)
                p.fillRect(b, QColor(246, 246, 246));
            p.setPen(kLines);
            p.drawRect(b.adjusted(0, 0, -1, -1));
            p.setPen(outside ? QColor(140, 140, 140) : QColor(Qt::black));
            p.drawText(b.adjusted(3, 0, -3, 0), Qt::AlignTop | Qt::AlignRight,
                       day.day() == 1 || d == 0 ? c.toString(day, QStringLiteral("d MMM"))
                                                : QString::number(day.day()));
        }
    }
    // Drawn in list order after the background and the selection, so a later box covers an earlier
    // one; EventAt searches from the end to match.
    for (const Placed& e : placed) {
        const CalendarEvent* ev = Event(e.ID);
        if (!ev)
            continue;
        const QColor label = ev->Label != 0 ? LabelColour(ev->Label) : QColor();
        p.fillRect(e.Box, label.isValid() ? label : kPlainEvent);
        p.setPen(kEventBorder);
        p.drawRect(e.Box.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        QString text = ev->Subject;
        // Timed events get their start time before the subject, in the day views only when the box
        // is lower than 2 * 20 = 40 pixels.
        if (!InStrip(*ev) && (!DayViews() || e.Box.height() < 2 * kRowHeight))
            text = c.toString(ev->Start.time(), QStringLiteral("HH:mm")) + u' ' + text;
        if (DayViews() && e.Timed && !ev->Body.isEmpty())
            text += u'\n' + ev->Body;
        p.drawText(e.Box.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    if (!DayViews())
        for (int d = 0; d < l.days; ++d) {
            const QRect b = l.Box(d);
            const QDate day = l.first.addDays(d);
            const int fits = std::max(0, (b.height() - kBoxHead - 2) / kBoxLine);
            // Counted over the store, because PlaceEvents leaves out what does not fit: seven
            // events in a box of four lines show "+3".
            const int n = int(std::count_if(m_events.begin(), m_events.end(),
                                            [&](const CalendarEvent& e) { return Covers(e, day); }));
            if (n > fits)
                p.drawText(b.adjusted(3, 0, -3, -1), Qt::AlignBottom | Qt::AlignRight,
                           QStringLiteral("+%1").arg(n - fits));
        }
    p.restore();
}

// --- hits ---

int Calendar::EventAt(const QPoint& pt, int* zone) const
{
    const Layout l = MakeLayout(m_widget ? m_widget->rect() : QRect());
    const std::vector<Placed> placed = PlaceEvents(l);
    // The last drawn lies on top.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (!it->Box.contains(pt))
            continue;
        // The zone is 1 near the event's beginning, 2 near its end and 0 between; Press makes a
        // resize or a move of it. Time runs downward in the grid, so timed boxes have their edges
        // at top and bottom, the others at left and right. Without a hit the zone is left unset.
        if (zone) {
            *zone = 0;
            if (it->Timed) {
                // A box too short for two edges and a middle is all middle: taken, it moves.
                const bool edges = it->Box.height() > 3 * kEdge;
                if (edges && pt.y() < it->Box.top() + kEdge)
                    *zone = 1;
                else if (edges && pt.y() > it->Box.bottom() - kEdge)
                    *zone = 2;
            } else if (pt.x() < it->Box.left() + kEdge) {
                *zone = 1;
            } else if (pt.x() > it->Box.right() - kEdge) {
                *zone = 2;
            }
        }
        return it->ID;
    }
    // 0 stands for no event, as it does in m_dragID, so a usable event ID is never 0.
    return 0;
}

// Finds the slot under the point and the event on it, if there is one. InView stays false on the
// bar, the day heads and the hour gutter.
CalendarHit Calendar::HitAt(const QPoint& pt) const
{
    CalendarHit hit;
    const Layout l = MakeLayout(m_widget ? m_widget->rect() : QRect());
    if (!l.body.contains(pt))
        return hit;
    if (DayViews()) {
        if (pt.x() < l.grid.left() || pt.y() < l.strip.top())
            return hit;
        int col = 0;
        while (col < l.columns - 1 && pt.x() > l.Column(col).right())
            ++col;
        const QDate day = l.first.addDays(col);
        hit.InView = true;
        if (pt.y() <= l.strip.bottom()) {
            hit.AllDay = true;
            hit.SlotBegin = QDateTime(day, QTime(0, 0));
            hit.SlotEnd = QDateTime(day.addDays(1), QTime(0, 0));
        } else {
            const int totalRows = 1440 / m_scale;
            const int top = l.top;
            // With top 16, a point 50 pixels down is in row 16 + 50 / 20 = 18, which is 09:00 with
            // 30-minute rows. The limit matters when the grid is higher than the rows left in the
            // day: a point below midnight gives the last slot.
            const int row = std::clamp(top + (pt.y() - l.grid.top()) / kRowHeight, 0, totalRows - 1);
            // The rows are times on the clock: counted in seconds from midnight they would be
            // an hour off after a daylight-saving change.
            hit.SlotBegin = QDateTime(day, QTime(0, 0).addSecs(row * m_scale * 60));
            // QTime wraps at midnight, so adding up to the end of the last row would give 00:00 of
            // the same day, before the slot begins.
            hit.SlotEnd = row + 1 == totalRows
                              ? QDateTime(day.addDays(1), QTime(0, 0))
                              : QDateTime(day, QTime(0, 0).addSecs((row + 1) * m_scale * 60));
        }
    } else {
        for (int d = 0; d < l.days; ++d)
            if (l.Box(d).contains(pt)) {
                const QDate day = l.first.addDays(d);
                hit.InView = true;
                hit.AllDay = true;
                hit.SlotBegin = QDateTime(day, QTime(0, 0));
                hit.SlotEnd = QDateTime(day.addDays(1), QTime(0, 0));
                break;
            }
    }
    if (hit.InView)
        hit.EventID = EventAt(pt, nullptr);
    return hit;
}

// Without a container the coordinates are taken as twips.
QPoint Calendar::ToPixels(double x, double y) const
{
    Container* c = GetContainer();
    return QPoint(TwipsToPixelsX(x * (c ? c->UnitTwipsX() : 1.0)),
                  TwipsToPixelsY(y * (c ? c->UnitTwipsY() : 1.0)));
}

// right() and bottom() are the last pixels inside, so 1 is added to reach the outer edge.
QRectF Calendar::ToUnits(const QRect& r) const
{
    return QRectF(QPointF(ScaleX(r.left()), ScaleY(r.top())),
                  QPointF(ScaleX(r.right() + 1), ScaleY(r.bottom() + 1)));
}

CalendarHit Calendar::HitTest(double x, double y) const
{
    return HitAt(ToPixels(x, y));
}

void Calendar::SetSelection(const QDateTime& begin, const QDateTime& end, bool allDay)
{
    m_selBegin = begin;
    m_selEnd = end;
    m_selAllDay = allDay;
    Populate();
}

QRectF Calendar::EventBox(int32_t id) const
{
    // For an event of several days this is its box on the first day in view that has one; an event
    // without a box gives an empty rectangle.
    const Layout l = MakeLayout(m_widget ? m_widget->rect() : QRect());
    for (const Placed& p : PlaceEvents(l))
        if (p.ID == id)
            return ToUnits(p.Box);
    return {};
}

QRectF Calendar::ViewButtonBox(int view) const
{
    if (!m_switchVisible || view < 0 || view > 3)
        return {};
    return ToUnits(MakeLayout(m_widget ? m_widget->rect() : QRect()).buttons[size_t(view)]);
}

QPointF Calendar::SlotPoint(const QDateTime& time) const
{
    const Layout l = MakeLayout(m_widget ? m_widget->rect() : QRect());
    // A date outside the view gives a null point. A time that is merely scrolled away still gives
    // a point, outside the visible rows.
    const int d = int(l.first.daysTo(time.date()));
    if (d < 0 || d >= l.days)
        return {};
    if (DayViews()) {
        const int top = l.top;
        const int row = time.time().msecsSinceStartOfDay() / 60000 / m_scale;
        const QRect col = l.Column(d);
        return ToUnits(QRect(col.left() + col.width() / 2,
                             l.grid.top() + (row - top) * kRowHeight + kRowHeight / 2, 1, 1))
            .topLeft();
    }
    const QRect b = l.Box(d);
    // The event lines end at least 4 pixels above the box's last pixel, so a point 3 above it
    // misses them and hits the bare day.
    return ToUnits(QRect(b.center().x(), b.bottom() - 3, 1, 1)).topLeft();
}

// --- the pointer ---

void Calendar::Press(const QPoint& pt, Qt::MouseButton button)
{
    m_lastX = ScaleX(pt.x());
    m_lastY = ScaleY(pt.y());
    // Any new press, with whatever button, ends a drag or selection still under way.
    m_dragID = 0;
    m_selecting = false;
    const Layout l = MakeLayout(m_widget->rect());
    if (l.bar.contains(pt)) {
        if (button != Qt::LeftButton)
            return;
        // The work week shows five days but moves by seven: Monday plus 5 is the Saturday of the
        // same week, and FirstDay would go back to the same Monday.
        const int step = m_view == calMonthView ? 0 : DayCount() == 5 ? 7 : DayCount();
        if (l.prev.contains(pt) || l.next.contains(pt)) {
            const int sign = l.prev.contains(pt) ? -1 : 1;
            m_date = m_view == calMonthView ? m_date.addMonths(sign) : m_date.addDays(sign * step);
        } else {
            for (int v = 0; v < 4 && m_switchVisible; ++v)
                if (l.buttons[size_t(v)].contains(pt))
                    m_view = v;
        }
        Populate();
        if (ViewChanged)
            ViewChanged();
        return;
    }
    const CalendarHit hit = HitAt(pt);
    if (!hit.InView)
        return;
    int zone = 0;
    const int32_t id = EventAt(pt, &zone);
    if (id != 0) {
        if (button != Qt::LeftButton)
            return;
        // EditCheck learns which operation the press would start and can refuse it through cancel.
        // m_dragID is then still 0, so the moves that follow do nothing.
        const int op = zone == 0 ? calEditMove : zone == 1 ? calEditResizeBegin : calEditResizeEnd;
        bool cancel = false;
        if (EditCheck)
            Fire("EditCheck", EditCheck, op, cancel);
        if (cancel)
            return;
        m_dragID = id;
        m_dragOp = op;
        // The slot pressed, not the event's start: DragTo measures the shift from here, so an
        // event taken in its middle does not jump to the pointer.
        m_dragFrom = hit.SlotBegin;
        // A copy, because the stored event changes with each move while the shift is always
        // applied to the original.
        m_dragOriginal = *Event(id);
        return;
    }
    // A press on an empty slot selects it; a right press keeps a selection it falls inside.
    if (button != Qt::LeftButton && m_selBegin <= hit.SlotBegin && hit.SlotEnd <= m_selEnd &&
        m_selAllDay == hit.AllDay)
        return;
    SetSelection(hit.SlotBegin, hit.SlotEnd, hit.AllDay);
    m_selecting = button == Qt::LeftButton;
}

void Calendar::DragTo(const QPoint& pt)
{
    const CalendarHit hit = HitAt(pt);
    if (m_selecting) {
        // The selection keeps the beginning of the pressed slot and moves only its end; slots that
        // end at or before that beginning are ignored, and so is crossing between whole days and
        // times.
        if (hit.InView && hit.AllDay == m_selAllDay && hit.SlotEnd > m_selBegin)
            SetSelection(m_selBegin, hit.SlotEnd, m_selAllDay);
        return;
    }
    if (m_dragID == 0 || !hit.InView || !hit.SlotBegin.isValid())
        return;
    // A whole-day event moves by days, whatever row the pointer is on; by calendar days, so
    // that a daylight-saving change between keeps its times on the clock.
    const bool byDays = !DayViews() || InStrip(m_dragOriginal);
    const qint64 days = m_dragFrom.date().daysTo(hit.SlotBegin.date());
    const qint64 delta = m_dragFrom.secsTo(hit.SlotBegin);
    const auto shifted = [&](const QDateTime& t) { return byDays ? t.addDays(days) : t.addSecs(delta); };
    CalendarEvent e = m_dragOriginal;
    // The shortest length a resize leaves. With 30-minute rows, an event from 09:00 to 10:00 whose
    // end is pulled up to 08:00 ends at 09:30. By days, beginning and end may meet.
    const qint64 least = byDays ? 0 : qint64(m_scale) * 60;
    switch (m_dragOp) {
    case calEditMove:
        e.Start = shifted(m_dragOriginal.Start);
        e.End = shifted(m_dragOriginal.End);
        break;
    case calEditResizeBegin:
        e.Start = std::min(shifted(m_dragOriginal.Start), m_dragOriginal.End.addSecs(-least));
        break;
    default:
        e.End = std::max(shifted(m_dragOriginal.End), m_dragOriginal.Start.addSecs(least));
        break;
    }
    // The store is changed at once so that the repaint shows the event where it is dragged;
    // Release compares it with the original.
    if (CalendarEvent* stored = Find(e.ID))
        *stored = e;
    Populate();
}

void Calendar::Release(const QPoint& pt)
{
    if (m_selecting) {
        m_selecting = false;
        return;
    }
    if (m_dragID == 0)
        return;
    // Takes in the final pointer position. This must come before m_dragID is cleared, since DragTo
    // does nothing without it.
    DragTo(pt);
    const int32_t id = m_dragID;
    m_dragID = 0;
    const CalendarEvent* e = Event(id);
    if (!e || (e->Start == m_dragOriginal.Start && e->End == m_dragOriginal.End))
        return;
    // A copy, so a handler that adds or deletes events does not pull the argument from under
    // itself.
    const CalendarEvent changed = *e;
    if (EventDragged)
        Fire("EventDragged", EventDragged, changed);
}

void Calendar::Scroll(int rows)
{
    if (!DayViews())
        return;
    const Layout l = MakeLayout(m_widget->rect());
    // The same upper limit as in MakeLayout. Were it higher, scrolling on at the end of the day
    // would add up unseen rows that must be scrolled back first.
    m_topRow = std::clamp(m_topRow + rows, 0, std::max(0, 1440 / m_scale - l.rows + 1));
    Populate();
}

// --- the date navigator ---

namespace {
// Holds the navigator's month and makes it at its first show.
class NavigatorHost : public QWidget {
public:
    std::function<void()> Shown;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Shown is emptied before it is called, so it runs once, and Month can clear it meanwhile
        // without destroying the function that is running.
        if (Shown)
            std::exchange(Shown, {})();
    }
};
}  // namespace

DateNavigator::DateNavigator(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new NavigatorHost), m_date(QDate::currentDate())
{
    auto* host = static_cast<NavigatorHost*>(m_widget.data());
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The QCalendarWidget is made at the first show or the first call of Month, whichever comes
    // first.
    host->Shown = [this] { Month(); };
}

QCalendarWidget* DateNavigator::Month()
{
    if (m_calendar)
        return m_calendar;
    auto* host = static_cast<NavigatorHost*>(m_widget.data());
    host->Shown = nullptr;
    m_calendar = new QCalendarWidget(host);
    m_calendar->setLocale(QLocale::c());
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Narrow beside the calendar: one letter a weekday.
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // Until now m_date held the date; from here on the widget does, and Date and SetDate turn to
    // it.
    m_calendar->setSelectedDate(m_date);
    host->layout()->addWidget(m_calendar);
    WatchWidget(m_calendar);
    // Qt sends clicked for the user's mouse only, so a date set through SetDate does not fire
    // DatePicked.
    QObject::connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        if (DatePicked)
            Fire("DatePicked", DatePicked, d);
    });
    // A child added to a parent already on screen stays hidden until it is shown itself; otherwise
    // it appears together with the parent.
    if (host->isVisible())
        m_calendar->show();
    return m_calendar;
}

QDate DateNavigator::Date() const
{
    return m_calendar ? m_calendar->selectedDate() : m_date;
}

void DateNavigator::SetDate(const QDate& date)
{
    if (!date.isValid())
        return;
    if (m_calendar)
        m_calendar->setSelectedDate(date);
    else
        m_date = date;
}

}  // namespace ui
