/*
 * Ties the calendar view of a folder to the records behind its events. The handlers find an
 * event's record by the event's ID, change the record or run the folder's script on it, and then
 * have RefreshEvent set the event again from the record, so the calendar shows what the record
 * holds and not what the mouse did. Which reactions are allowed comes from the xcal_ settings in
 * the current folder's parameters, and which fields hold the dates and times comes from
 * CalendarNow().
 */
#include "windows/mainwin/calendar_events.h"

#include "actions/action_executor.h"
#include "common/param_string.h"
#include "data/new_records.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/access_levels.h"
#include "platform/ui/calendar.h"
#include "startup/date_time_text.h"
#include "startup/text_services.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/root_calendar.h"
#include "windows/records/record_window_pool.h"

namespace {

QString DateText(const QDateTime& t)
{
    return FormatDateParts(QString::number(t.date().year()), QString::number(t.date().month()),
                           QString::number(t.date().day()));
}

QString TimeText(const QDateTime& t)
{
    // Seconds are dropped: 14:07:45 is passed on as 14, 7 and 00.
    return FormatTimeParts(QString::number(t.time().hour()), QString::number(t.time().minute()),
                           QStringLiteral("00"));
}

// The element ID of the calendar form's element at the index; 0 when there is none.
int32_t ElementAt(int16_t index)
{
    const CalendarSettings& s = CalendarNow();
    const ModelState& m = Model();
    if (s.CalFormIndex < 0 || s.CalFormIndex >= m.DatabaseNow.FormCount || index < 0)
        return 0;
    const FormDef& form = m.Forms[size_t(s.CalFormIndex)];
    return index < form.ElementCount ? form.Elements[size_t(index)].ID : 0;
}

QString FolderSetting(const QString& key)
{
    return GetPar(Model().RootNow.Params, key);
}

bool FolderFlag(const char* key)
{
    return GetParLong(Model().RootNow.Params, QLatin1String(key)) == 1;
}

// Reads the event's record again and redraws the event from it.
void RefreshEvent(int32_t id, RecordData& record, bool checkSource)
{
    // An event the calendar does not hold is left alone, so callers need not check first. With
    // checkSource the event is removed when its ID no longer belongs to a record.
    ui::Calendar& cal = MainWindow().xCal;
    const ui::CalendarEvent* shown = cal.Event(id);
    if (!shown)
        return;
    // An action may have deleted the record: the copy in hand still names its folder, so the
    // file is asked.
    if (checkSource && !ElTypeIs(id, kRecordTag)) {
        cal.DeleteEvent(id);
        return;
    }
    ui::CalendarEvent event = *shown;
    SetCalendarEvent(record, event, nullptr, true, checkSource);
}

QWidget* Host()
{
    return MainWindowLoaded() ? MainWindow().Widget() : nullptr;
}

}  // namespace

void xCal_EventDragged(const ui::CalendarEvent& event)
{
    CalendarSettings& s = CalendarNow();
    // Drags reported while the calendar is being filled must not be written back to records.
    if (s.CalFillBusy || !MainWindowLoaded())
        return;
    RecordData record;
    neLoadZqRec(event.ID, record, false, false);
    // Below level 2 the user may not change the record. The event has already moved on screen, so
    // it is set again from the unchanged record, which puts it back.
    if (GetRecordAccessLevelByID(event.ID, false, Model().UserIndexNow) < 2) {
        RefreshEvent(event.ID, record, false);
        return;
    }
    // A setting that points at no element of the form gives field 0 and is skipped, so a form
    // without time fields gets just its dates.
    const auto write = [&record](int16_t index, const QString& value) {
        if (const int32_t field = ElementAt(index))
            SetFieldData(record, field, value, true, false);
    };
    if (MainWindow().xCal.ViewType() != ui::calMonthView) {
        write(s.CalDate1El, DateText(event.Start));
        write(s.CalDate2El, DateText(event.End));
        write(s.CalTime1El, TimeText(event.Start));
        write(s.CalTime2El, TimeText(event.End));
    } else {
        write(s.CalDate1El, DateText(event.Start));
        // In the month view an end at midnight belongs to the day before when the form has an end
        // time field: an event ending on the 5th at 00:00 is stored as ending on the 4th. The time
        // fields are not written in this view, so a drag between days keeps the stored times.
        QDateTime end = event.End;
        if (s.CalTime2El != -1 && end.time() == QTime(0, 0))
            end = end.addDays(-1);
        write(s.CalDate2El, DateText(end));
    }
    // The script runs on the record in hand before SaveRecord, so its changes to that record are
    // saved together with the new dates. Since a script may also delete the record, the refresh
    // then checks that it still exists.
    const bool act = FolderFlag("xcal_actdrag");
    if (act)
        RunActionStr(FolderSetting(QStringLiteral("xcal_actdrag_s")), &record, Host());
    SaveRecord(record, false, false);
    RefreshEvent(event.ID, record, act);
}

void xCal_EditCheck(int operation, bool& cancel)
{
    const CalendarSettings& s = CalendarNow();
    switch (operation) {
    case ui::calEditMove:
        cancel = !FolderFlag("xcal_dragmove");
        break;
    case ui::calEditResizeBegin:
    case ui::calEditResizeEnd:
        // A record that holds one point in time has nothing to stretch.
        cancel =
            !FolderFlag("xcal_dragresize") || (s.CalDate1El == s.CalDate2El && s.CalTime1El == s.CalTime2El);
        break;
    default:
        // Edits other than moving and resizing are refused.
        cancel = true;
        break;
    }
}

namespace {

void ClickAtMouse(const QString& kind)
{
    ui::Calendar& cal = MainWindow().xCal;
    const ui::CalendarHit hit = cal.HitTest(cal.LastMouseX(), cal.LastMouseY());
    if (!hit.InView)
        return;
    if (hit.EventID == 0) {
        CreateCalendarRecord();
        return;
    }
    if (const ui::CalendarEvent* e = cal.Event(hit.EventID)) {
        // A copy is taken because the action can end in RefreshEvent deleting this event from the
        // calendar while the caller still needs its ID.
        const ui::CalendarEvent event = *e;
        RunCalendarEventAction(event, kind);
    }
}

}  // namespace

void xCal_DblClick()
{
    if (MainWindowLoaded())
        ClickAtMouse(QStringLiteral("double"));
}

void xCal_MouseUp(int button, int, double, double)
{
    if (button == ui::vbRightButton && MainWindowLoaded())
        ClickAtMouse(QStringLiteral("right"));
}

void CreateCalendarRecord()
{
    if (!FolderFlag("xcal_create"))
        return;
    ui::Calendar& cal = MainWindow().xCal;
    const CalendarSettings& s = CalendarNow();
    ModelState& m = Model();
    const QDateTime begin = cal.SelectionBegin();
    const QDateTime end = cal.SelectionEnd();
    QString presets;
    const auto preset = [&presets](int16_t index, const QString& value) {
        // Presets are collected as "el" plus the element ID, so element 12 gets its value under
        // el12. Unset fields add nothing.
        if (const int32_t field = ElementAt(index))
            SetPar(presets, QStringLiteral("el") + QString::number(field), EncodeText(value));
    };
    // Where start and end are one field, the start is written last and wins.
    preset(s.CalDate2El, DateText(end));
    preset(s.CalDate1El, DateText(begin));
    preset(s.CalTime2El, TimeText(end));
    preset(s.CalTime1El, TimeText(begin));
    if (s.CalFormIndex < 0 || s.CalFormIndex >= m.DatabaseNow.FormCount)
        return;
    const int32_t formID = m.Forms[size_t(s.CalFormIndex)].ID;
    // Made quietly: the user stays in the calendar, where the new event appears.
    RecordData made = NewRecord(int32_t(GetParLong(m.RootNow.Params, QStringLiteral("xcal_create_root"))),
                                formID, m.UserIndexNow, true, false, presets, false);
    // No record was made, so no event may be added: its ID would lead the later handlers nowhere.
    if (made.ID < 1)
        return;
    ui::CalendarEvent event;
    event.ID = made.ID;
    SetCalendarEvent(made, event, nullptr, false, false);
    cal.AddEvent(event);
    cal.Populate();
}

void RunCalendarEventAction(const ui::CalendarEvent& event, const QString& kind)
{
    // The kind is part of the setting's name: "double" reads xcal_actdouble, and its script is
    // under xcal_actdouble_s. The value 1 runs the script, 2 opens the record in the editor, and
    // other values do nothing.
    const QString key = QStringLiteral("xcal_act") + kind;
    const int32_t what = int32_t(GetParLong(Model().RootNow.Params, key));
    RecordData record;
    if (what == 1) {
        neLoadZqRec(event.ID, record, false, false);
        RunActionStr(FolderSetting(key + QStringLiteral("_s")), &record, Host());
        SaveRecord(record, false, false);
        RefreshEvent(event.ID, record, true);
    } else if (what == 2) {
        OpenRecordsEditor(MainWindowLoaded() ? &MainWindow() : nullptr, {event.ID}, event.ID, QString());
        // The record is read after the editor call, so that changes already saved there reach the
        // event.
        neLoadZqRec(event.ID, record, false, false);
        RefreshEvent(event.ID, record, true);
    }
}

void WireCalendar(MainForm& w)
{
    w.xCal.SetVisible(false);
    w.xDates.SetVisible(false);
    w.xCal.EventDragged = xCal_EventDragged;
    w.xCal.EditCheck = xCal_EditCheck;
    w.xCal.DblClick = xCal_DblClick;
    w.xCal.MouseUp = xCal_MouseUp;
    // The two controls follow each other: a changed view moves the date picker, and a picked date
    // moves the calendar.
    w.xCal.ViewChanged = [&w] { w.xDates.SetDate(w.xCal.ShownDate()); };
    w.xDates.DatePicked = [&w](const QDate& d) { w.xCal.SetShownDate(d); };
    // Wide enough for a month of days; the folder view keeps this width beside the calendar.
    w.xDates.Move(0, 0, 2850, 3000);
}
