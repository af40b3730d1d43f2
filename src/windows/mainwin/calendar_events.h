#pragma once
// What the user does in a calendar folder's calendar: events dragged and resized into their
// records' date and time fields, records made on empty slots, clicks on events.
#include <QString>

class MainForm;
namespace ui {
struct CalendarEvent;
}

void WireCalendar(MainForm& w);

void xCal_EventDragged(const ui::CalendarEvent& event);
// Whether the drag operation (2 move, 3 and 4 resize) may start; cancel refuses it.
void xCal_EditCheck(int operation, bool& cancel);
void xCal_DblClick();
void xCal_MouseUp(int button, int shift, double x, double y);
// Makes a record of the calendar's form for the selected slot, when the folder allows it.
void CreateCalendarRecord();
// The folder's reaction to a click of the kind ("double" or "right") on the event.
void RunCalendarEventAction(const ui::CalendarEvent& event, const QString& kind);
