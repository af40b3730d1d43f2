#pragma once
// The calendar of a calendar folder (content type 3), drawn in the folder's pane: one event
// per record of the folder's calendar form, placed by its date and time fields.
#include <QDateTime>
#include <QString>

#include <cstdint>

class ReportPages;
struct ActionContext;
struct RecordData;
namespace ui {
struct CalendarEvent;
}

// What the shown calendar folder configures, read by the fill and by the calendar's event
// handlers; element indexes are -1 where the form has no such field.
struct CalendarSettings {
    int32_t CalFormIndex = -1;
    int16_t CalDate1El = -1;
    int16_t CalDate2El = -1;
    int16_t CalTime1El = -1;
    int16_t CalTime2El = -1;
    int16_t CalSubjectEl = -1;
    QString CalBodyTemplate;
    QString CalBody2Template;
    // True while the program itself changes events: the calendar's echoes are ignored then.
    bool CalFillBusy = false;
    // The colours added as labels (key the colour, value "1"); kept for the program's run,
    // as the calendar keeps its labels.
    QString CalLabelsUsed;
};
CalendarSettings& CalendarNow();
void ResetCalendarSettings();

// The date plus the time; an empty or invalid time is midnight, an empty date 1960-01-01.
QDateTime CalendarDateTime(const QString& date, const QString& time);
// Fills the folder's calendar with the events of its record source.
void FillRootCalendar(ActionContext& context);
// Fills one event from the record; with update the calendar redraws it; with checkSource a
// record that left the folder's calendar source is taken out of the calendar instead.
void SetCalendarEvent(RecordData& record, ui::CalendarEvent& event, const ActionContext* context, bool update,
                      bool checkSource);

// The shown calendar as it prints: the heading (the database's calendar header text, else
// the folder's name) over the view, on one page of the size.
ReportPages RootCalendarPages(double widthTwips, double heightTwips);
// That page on A4 as a PDF file; false when it could not be written.
bool WriteRootCalendarPdf(const QString& path);
// The print command of a calendar folder whose calendar shows.
void PrintRootCalendar();
