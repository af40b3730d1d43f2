/*
 * Fills the main window's calendar from the current folder's records and draws it for paper.
 * FillRootCalendar reads the folder's xcal_ parameters into the shared CalendarSettings, then
 * turns each suitable record into an event through FillEvent. SetCalendarEvent uses the same
 * conversion for a single record and relies on the settings the last fill left, so a fill has to
 * come first. RootCalendarPages paints the calendar as it stands on one page, and both the PDF and
 * the print function are given it as their page builder.
 */
#include "windows/mainwin/root_calendar.h"

#include "actions/record_sources.h"
#include "engine/database/database_load.h"
#include "platform/draw/dc.h"
#include "reports/report_pages.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "data/output_template.h"
#include "data/record_title.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "grids/grid_cells.h"
#include "platform/ui/calendar.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/root_chart.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Outlives the fill: the form, the element indexes, the templates and the labels already added are
// needed again when a single event is updated.
CalendarSettings g_calendar;

// The view a folder's first-view setting stands for; -1 leaves the view as it is.
int ViewOfSetting(int32_t setting)
{
    // Settings 1 to 4 run opposite to the calendar's view numbers: 1 gives view 4, 4 gives view 1,
    // and 0 stays 0.
    static const int kViews[] = {0, 4, 3, 2, 1};
    return setting >= 0 && setting <= 4 ? kViews[setting] : -1;
}

QString FieldTextAt(RecordData& record, const FormDef& form, int16_t element)
{
    // An element that is not configured has index -1 and reads as empty text, so callers need no
    // test of their own.
    if (element < 0 || element >= form.ElementCount)
        return QString();
    return GetFieldText(record, form.Elements[size_t(element)].ID, false, false, QString());
}

// A date text read once: most of a fill's time goes into reading dates, and an event's start
// and end are often the same text.
struct DayOfText {
    // A day number whose fraction is the time of day; it has a meaning only when Ok is true.
    double Day = 0;
    bool Ok = false;  // the text is a date
};
DayOfText ReadDay(const QString& text)
{
    DayOfText d;
    d.Ok = !text.isEmpty() && vb::TryCDate(text, d.Day);
    return d;
}

double TimeOfText(const QString& time)
{
    double t = 0;
    if (time.isEmpty() || !vb::TryTimeValue(time, t))
        t = 0;
    // An empty or unreadable time counts as midnight, whatever the failed reading left in t.
    return t;
}

QDateTime DateTimeOf(const DayOfText& day, double time)
{
    // Text that is no date falls back to a fixed day. Otherwise day 44000.75 with time 0.5 gives
    // 44000.5, noon of that day.
    const double d = day.Ok ? day.Day : vb::DateValue(QStringLiteral("1960-01-01"));
    // The date part alone, whatever time the date text carried.
    return vb::ToDateTime(std::floor(d) + time);
}

// Declared ahead because SetCalendarEvent calls it before its body.
void FillEvent(RecordData& record, ui::CalendarEvent& event, const ActionContext* context, bool update,
               bool checkSource, const DayOfText* startRead);

}  // namespace

CalendarSettings& CalendarNow()
{
    return g_calendar;
}

void ResetCalendarSettings()
{
    g_calendar = CalendarSettings{};
}
ZYM_REGISTER_RESET(kResetWindows, ResetCalendarSettings)

QDateTime CalendarDateTime(const QString& date, const QString& time)
{
    return DateTimeOf(ReadDay(date), TimeOfText(time));
}

void SetCalendarEvent(RecordData& record, ui::CalendarEvent& event, const ActionContext* context, bool update,
                      bool checkSource)
{
    // The caller must have set event.ID: FillEvent looks the event up by it and does not fill it
    // in.
    FillEvent(record, event, context, update, checkSource, nullptr);
}

namespace {

// startRead: the start date's text already read by the caller (null: read here).
void FillEvent(RecordData& record, ui::CalendarEvent& event, const ActionContext* context, bool update,
               bool checkSource, const DayOfText* startRead)
{
    CalendarSettings& s = CalendarNow();
    ModelState& m = Model();
    // Without a valid form index from a fill, the event is left untouched.
    if (!MainWindowLoaded() || s.CalFormIndex < 0 || s.CalFormIndex >= m.DatabaseNow.FormCount)
        return;
    ui::Calendar& cal = MainWindow().xCal;
    // Both ways out below clear this flag; a new return has to do the same.
    s.CalFillBusy = true;
    const QString source = GetPar(m.RootNow.Params, QStringLiteral("xcal_recs"));
    // A changed record may have dropped out of the folder's source, and then its event is removed
    // instead of updated.
    if (checkSource && !RecordInSource(source, m.RecordNow, context, record)) {
        cal.DeleteEvent(event.ID);
        s.CalFillBusy = false;
        return;
    }
    const FormDef& form = m.Forms[size_t(s.CalFormIndex)];
    // Decided by the start time alone: no start-time element makes an all-day event, even when an
    // end-time element is set.
    event.AllDay = s.CalTime1El == -1;
    const DayOfText startDay = startRead ? *startRead : ReadDay(FieldTextAt(record, form, s.CalDate1El));
    const double startTime = s.CalTime1El == -1 ? 0 : TimeOfText(FieldTextAt(record, form, s.CalTime1El));
    event.Start = DateTimeOf(startDay, startTime);
    // An end date that is empty or no date is the start's.
    DayOfText endDay = startDay;
    // The same index for both means that no end date is configured or that it is the same element,
    // so the text is not read a second time.
    if (s.CalDate2El != s.CalDate1El) {
        const DayOfText read = ReadDay(FieldTextAt(record, form, s.CalDate2El));
        if (read.Ok)
            endDay = read;
    }
    // Three cases: no element gives midnight, the start's own element gives the start time,
    // another element is read. With a start of 9:00 and no end-time element, FillRootCalendar has
    // made both indexes equal, and the end time is 9:00 too.
    const double endTime = s.CalTime2El == -1 ? 0
                                              : (s.CalTime2El == s.CalTime1El
                                                     ? startTime
                                                     : TimeOfText(FieldTextAt(record, form, s.CalTime2El)));
    event.End = DateTimeOf(endDay, endTime);
    event.Subject = s.CalSubjectEl < 0 ? GetRecordTitle(record) : FieldTextAt(record, form, s.CalSubjectEl);
    event.Body = FillOutputTemplate(s.CalBodyTemplate, record, QString(), QString(), QString(), false, false,
                                    context, true);
    event.Body2 = FillOutputTemplate(s.CalBody2Template, record, QString(), QString(), QString(), false,
                                     false, context, true);
    // -1 stands for a colour that no rule has set.
    int32_t back = -1, fore = -1;
    int16_t rules = 0;
    MatchColourRule(record, m.RootNow.Params, 1, back, fore, rules);
    if (back != -1 || fore != -1) {
        for (int32_t colour : {back, fore}) {
            const QString key = QString::number(colour);
            // CalLabelsUsed serves as a set keyed by the colour number, so a colour is added to
            // the calendar once. It is kept from one fill to the next and emptied by
            // ResetCalendarSettings.
            if (GetPar(s.CalLabelsUsed, key) == QLatin1String("1"))
                continue;
            cal.AddLabel(colour, ui::ToQColor(colour), QString());
            SetPar(s.CalLabelsUsed, key, QStringLiteral("1"));
        }
        event.Label = back;
    } else {
        event.Label = 0;
    }
    // For an event the calendar already holds. During a fill the caller adds the event itself.
    if (update)
        cal.ChangeEvent(event);
    s.CalFillBusy = false;
}

}  // namespace

void FillRootCalendar(ActionContext& context)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    ui::Calendar& cal = w.xCal;
    ModelState& m = Model();
    CalendarSettings& s = CalendarNow();
    const QString& pars = m.RootNow.Params;
    cal.RemoveAllEvents();
    cal.SetViewCaptions({GetText(3081, 0), GetText(3081, 1), GetText(3081, 2), GetText(3081, 3)});
    cal.SetViewSwitchVisible(GetParLong(pars, QStringLiteral("xcal_hideviewswitch")) == 0);
    // A form that is not found leaves a negative index: all element indexes become -1 and the
    // calendar stays empty.
    s.CalFormIndex = GetFormIndex(GetParLong(pars, QStringLiteral("xcal_form")));
    const FormDef* form = s.CalFormIndex >= 0 ? &m.Forms[size_t(s.CalFormIndex)] : nullptr;
    const auto element = [&](const char* key) -> int16_t {
        return form ? GetElementIndex(GetParLong(pars, QLatin1String(key)), *form) : int16_t(-1);
    };
    s.CalDate1El = element("xcal_date1");
    s.CalDate2El = element("xcal_date2");
    s.CalTime1El = element("xcal_time1");
    s.CalTime2El = element("xcal_time2");
    s.CalSubjectEl = element("xcal_subject");
    s.CalBodyTemplate = GetPar(pars, QStringLiteral("xcal_body"));
    s.CalBody2Template = GetPar(pars, QStringLiteral("xcal_body2"));
    // After the lookups, a missing end takes the start's index: with the start date at 3 and no
    // end date, both are 3. FillEvent recognises the equal indexes and reuses the start's value.
    if (s.CalDate2El == -1)
        s.CalDate2El = s.CalDate1El;
    if (s.CalTime2El == -1)
        s.CalTime2El = s.CalTime1El;
    const std::vector<int32_t> ids =
        GetRecordsOfSource(GetPar(pars, QStringLiteral("xcal_recs")), m.RecordNow, &context);
    cal.SetTimeScale(int(GetParLong(pars, QStringLiteral("xcal_timescale"))));
    // The folder's first view is applied once for the window, so a view the user picks later
    // survives a refill. The flag is set even when the setting names no view.
    if (!w.CalendarViewSet) {
        const int view = ViewOfSetting(GetParLong(pars, QStringLiteral("xcal_defview")));
        if (view >= 0)
            cal.SetViewType(view);
        w.CalendarViewSet = true;
    }
    if (form) {
        const int32_t formID = form->ID;
        for (int32_t id : ids) {
            RecordData record;
            neLoadZqRec(id, record, false, false);
            // The source can contain records of other forms, and the element indexes fit this form
            // alone.
            if (record.FormID != formID)
                continue;
            // A record without a start date is passed over silently, unlike one whose text is no
            // date.
            const QString start = FieldTextAt(record, *form, s.CalDate1El);
            if (start.isEmpty())
                continue;
            const DayOfText startDay = ReadDay(start);
            // The first unreadable date ends the fill with one message that names the element,
            // instead of a message for each record. Events added before it stay. The index is
            // valid here, since a text that is not empty came from that element.
            if (!startDay.Ok) {
                ShowMessage(ReplaceStar(GetText(3080, 0), form->Elements[size_t(s.CalDate1El)].Name),
                            kMsgExclamation);
                break;
            }
            ui::CalendarEvent event;
            event.ID = id;
            // No source check, as the IDs came from that source, and no update, as the event is
            // not in the calendar until AddEvent. The start date already read is handed on.
            FillEvent(record, event, &context, false, false, &startDay);
            cal.AddEvent(event);
        }
    }
    cal.Populate();
    if (cal.EventCount() == 0)
        cal.SetViewType(cal.ViewType());
}

// --- printing ---

namespace {

// The calendar is laid out at this width on paper, as on a screen of that size.
constexpr double kPrintLayoutWidth = 1000;

}  // namespace

ReportPages RootCalendarPages(double widthTwips, double heightTwips)
{
    // The drawing function reads the window, the title and the events when it runs, so the page
    // shows the calendar as it is at that moment.
    ReportPages pages(1, widthTwips, heightTwips, [](ReportSurface& page, int32_t) {
        draw::DC* dc = page.GetDC();
        if (!dc || !MainWindowLoaded())
            return;
        const QSize size = dc->Size();
        // The width is a divisor just below, so an empty page must leave here.
        if (size.isEmpty())
            return;
        // Laid out as on a screen of the layout's width, drawn at twice that for the paper.
        const int height = int(kPrintLayoutWidth * size.height() / size.width());
        // A page of 2100 by 2970 gives a layout height of 1414 and a sheet of 2000 by 2828 pixels.
        QImage sheet(int(2 * kPrintLayoutWidth), 2 * height, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        // From here on coordinates are in layout units, 1000 across, whatever the sheet's pixels.
        p.scale(2, 2);
        QFont heading(QStringLiteral("DejaVu Sans"));
        heading.setPixelSize(21);  // 16 points on the layout's 96 pixels an inch
        p.setFont(heading);
        // The database's own header text comes first, the folder's name when it is empty; the
        // range shown follows in either case.
        QString title = DatabaseLoad().CalendarHeaderText;
        if (title.isEmpty())
            title = Model().RootNow.Name;
        title += QStringLiteral(": ") + MainWindow().xCal.RangeCaption();
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, int(kPrintLayoutWidth), 40), Qt::AlignLeft | Qt::AlignVCenter, title);
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(12);
        p.setFont(body);
        // Starts 8 units below the 40-unit title. A height of 1414 leaves 1366 for the calendar,
        // and a very flat page still gets 100.
        MainWindow().xCal.Paint(p, QRect(0, 48, int(kPrintLayoutWidth), std::max(100, height - 48)), false);
        // Ended before the sheet is copied to the page, so that the drawing on it is complete.
        p.end();
        dc->StretchImage(0, 0, size.width(), size.height(), sheet, 0, 0, sheet.width(), sheet.height());
    });
    pages.Title = Model().RootNow.Name;
    return pages;
}

bool WriteRootCalendarPdf(const QString& path)
{
    // The builder is passed, not finished pages, so the page size is chosen by the function that
    // writes them.
    return WriteFolderPagesPdf(RootCalendarPages, path);
}

void PrintRootCalendar()
{
    PrintFolderPagesThroughDialog(RootCalendarPages);
}
