/*
 * Keeps one chart state that the folder pane, its date bar and the printed page share.
 * PrepareRootChart loads data into that state and DrawRootChart paints it into the pane while
 * recording the same primitives, so preparing comes before drawing. Bar input travels through the
 * date boxes: their change handler stores readable dates in the state and enables the apply
 * button, whose handler prepares the data again and redraws. The printing half renders the same
 * state onto a page, and its paper and dialog functions take the page maker as a parameter.
 */
#include "windows/mainwin/root_chart.h"

#include "actions/action_context.h"
#include "common/param_string.h"
#include "engine/engine_hooks.h"
#include "engine/model/root_element.h"
#include "engine/model/model_types.h"
#include "grids/chart_data.h"
#include "grids/chart_draw.h"
#include "windows/grids/chart_setup_form.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/main_form.h"
#include "windows/render/root_paint.h"
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "reports/report_pages.h"
#include "reports/report_pdf.h"
#include "windows/reports/printer_setup.h"
#include "windows/reports/report_printing.h"
#include "startup/globals.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <cmath>
#include <memory>

namespace {

struct RootChartModule {
    ChartState State;
    // True while the program writes the date boxes: their change handler then does nothing.
    bool TextAuto = false;
    // Never null: a reset or a redraw puts a fresh object here, and RootChartRecording relies on
    // that.
    std::unique_ptr<draw::Recording> Shown = std::make_unique<draw::Recording>();
};
RootChartModule g_chart;

// Room the folder view keeps over the chart for its date controls, in pixels.
constexpr int kDateBand = 40;
// The printed chart's own size: fonts grow to keep their proportion.
const QSizeF kPrintSize(1600, 1200);

int DateBand()
{
    // Without a user range the bar is hidden, so the chart gets the full height of the pane.
    return g_chart.State.UserRange ? kDateBand : 0;
}

int PanePixels(double twips, int twipsPerPixel)
{
    // A divisor below 1 counts as 1 and a negative size becomes 0. For example, 400 twips at 15
    // per pixel give 26.67, rounded to 27.
    return std::max(0, int(std::lround(twips / std::max(1, twipsPerPixel))));
}

}  // namespace

ChartState& RootChartState()
{
    return g_chart.State;
}

void ResetRootChart()
{
    g_chart.State = ChartState{};
    g_chart.TextAuto = false;
    g_chart.Shown = std::make_unique<draw::Recording>();
}

ZYM_REGISTER_RESET(kResetWindows, ResetRootChart)

void ForgetRootChartState()
{
    // The state goes even when no main window is loaded; only the controls below need one.
    g_chart.State = ChartState{};
    if (!MainWindowLoaded())
        return;
    // The bar shows the range of a first show again, typed dates; nothing is applied.
    MainForm& w = MainWindow();
    // Disabled before the list index changes, because RootChartCombo_Click applies the range
    // whenever it finds this button enabled.
    w.RootChartButt(0).SetEnabled(false);
    if (w.RootChartCombo(0).ListCount() > 0)
        w.RootChartCombo(0).SetListIndex(0);
    // Set here as well, since RootChartCombo_Click returns early while the pane is hidden and
    // would leave the boxes as the last choice had them.
    w.RootChartText(0).SetEnabled(true);
    w.RootChartText(1).SetEnabled(true);
}

const draw::Recording& RootChartRecording()
{
    // The reference is good only until the next DrawRootChart or ResetRootChart, which replace the
    // recording.
    return *g_chart.Shown;
}

void ShowRootChartFilter(bool show)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    w.RootChartCombo(0).SetVisible(show);
    for (int i = 0; i <= 2; ++i)
        w.RootChartLab(i).SetVisible(show);
    for (int i = 0; i <= 1; ++i)
        w.RootChartText(i).SetVisible(show);
    w.RootChartButt(0).SetVisible(show);
}

void PrepareRootChart(ActionContext& context)
{
    ChartState& s = g_chart.State;
    // Runs before the bar is touched: UserRange, DateFrom and DateTo are read from the state only
    // after this call.
    ChartPrepareData(Model().RootNow.Params, s, &context, 0);
    ShowRootChartFilter(s.UserRange);
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    w.RootChartButt(0).SetEnabled(false);
    w.RootChartCombo(0).SetWidth(2000);
    w.RootChartText(0).SetWidth(1500);
    w.RootChartText(1).SetWidth(1500);
    if (s.UserRange) {
        // Without this guard, writing the boxes would count as user input and enable the apply
        // button that was just disabled.
        g_chart.TextAuto = true;
        w.RootChartText(0).SetText(s.DateFrom);
        w.RootChartText(1).SetText(s.DateTo);
        g_chart.TextAuto = false;
    }
}

namespace {

// A text centred across the pane with its top at the given height.
void CentredText(draw::DC& dc, int width, int height, int top, const QString& text)
{
    draw::Rect r{0, top, width, height};
    dc.SetBkMode(draw::TRANSPARENT);
    dc.SetTextColor(draw::RGB(0, 0, 0));
    // DT_NOPREFIX keeps an ampersand in a message as a plain character instead of underlining the
    // next letter.
    dc.DrawText(text, r, draw::DT_CENTER | draw::DT_WORDBREAK | draw::DT_NOPREFIX);
}

QString FailureText(const ChartState& s)
{
    return GetText(3430, 2) + QStringLiteral("\n\n") + s.SavedError + QStringLiteral("\n\n") +
           GetText(3430, 3);
}

void LayOutFilterBar(MainForm& w)
{
    // A running left edge, advanced by each control's current width plus a gap. With the combo at
    // the 2000 that PrepareRootChart sets, the next label starts 2600 to the right of the combo's
    // left edge.
    double left = 120;
    w.RootChartLab(0).Move(left, 140);
    left += w.RootChartLab(0).Width() + 120;
    w.RootChartCombo(0).SetLeft(left);
    left += w.RootChartCombo(0).Width() + 600;
    w.RootChartLab(1).Move(left, 140);
    left += w.RootChartLab(1).Width() + 120;
    w.RootChartText(0).SetLeft(left);
    left += w.RootChartText(0).Width() + 600;
    w.RootChartLab(2).Move(left, 140);
    left += w.RootChartLab(2).Width() + 120;
    w.RootChartText(1).SetLeft(left);
    left += w.RootChartText(1).Width() + 240;
    w.RootChartButt(0).Move(left, 80, 1200, w.RootChartButt(0).Height());
}

}  // namespace

void DrawRootChart()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    ui::PictureBox& pane = w.RootChartPic;
    const int tx = Globals().TwipsX, ty = Globals().TwipsY;
    const int width = PanePixels(pane.Width(), tx), height = PanePixels(pane.Height(), ty);
    // A pane without area keeps its former picture and recording.
    if (width <= 0 || height <= 0)
        return;
    ChartState& s = g_chart.State;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    // Replaced before the device context is attached, so the recording holds this drawing alone
    // and not the previous one as well.
    g_chart.Shown = std::make_unique<draw::Recording>();
    draw::DC dc(&picture);
    dc.SetRecording(g_chart.Shown.get());
    g_chart.Shown->SetPageGeometry(QSize(width, height), draw::kScreenDpi);
    // Messages start 400 twips above the middle: a pane 600 pixels high at 15 twips per pixel
    // gives 300 - 27 = 273.
    const int textTop = height / 2 - PanePixels(400, ty);
    if (s.SampleShown) {
        // A chart whose data failed shows why, not the sample.
        CentredText(dc, width, height, textTop, FailureText(s));
        pane.SetPicture(picture);
        // The bar goes away with the chart; PrepareRootChart shows it again once it runs with a
        // user range.
        ShowRootChartFilter(false);
        return;
    }
    ChartDraw(dc, QRect(0, 0, width, height), Model().RootNow.Params, s, DateBand());
    // The grey line along the left edge is drawn after the chart so that the chart cannot cover
    // it.
    dc.SelectPen(draw::CreatePen(draw::PS_SOLID, 1, draw::RGB(170, 170, 170)));
    dc.MoveTo(0, 0);
    dc.LineTo(0, height);
    if (s.UserRange) {
        LayOutFilterBar(w);
        // The strip starts at 1 to leave the edge line visible, and its 34 pixels fit within the
        // 40 that DateBand keeps free of the chart.
        dc.FillRect(draw::Rect{1, 0, width, 34}, draw::CreateSolidBrush(draw::RGB(225, 225, 225)));
    }
    if (s.RangeEmpty)
        CentredText(dc, width, height, textTop, GetText(3435, 0));
    pane.SetPicture(picture);
}

// --- the date-range bar ---

namespace {

// TextAuto stays false here on purpose of the flow: the boxes' change handler has to run, as it
// carries the dates into the state and enables the apply button.
void WriteDates(MainForm& w, double first, double last)
{
    w.RootChartText(0).SetText(ChartDateText(first));
    w.RootChartText(1).SetText(ChartDateText(last));
}

double FirstOfMonth(double d)
{
    return vb::DateSerial(vb::Year(d), vb::Month(d), 1);
}

}  // namespace

void RootChartCombo_Click(MainForm& w)
{
    if (!w.RootChartPic.Visible())
        return;
    const int k = w.RootChartCombo(0).ListIndex();
    const double today = std::floor(vb::Date());
    bool custom = false;
    switch (k) {
    case 0:
        custom = true;
        break;
    case 1:
        // Both ends count, so today - 9 to today is ten days; the next two choices give 30 and 50
        // in the same way.
        WriteDates(w, today - 9, today);
        break;
    case 2:
        WriteDates(w, today - 29, today);
        break;
    case 3:
        WriteDates(w, today - 49, today);
        break;
    case 4: {
        // Back from yesterday: the last day of the last whole week, then its first day.
        double last = 0, first = 0;
        // Day numbers follow the system's first day of the week. With weeks from Monday and today
        // a Wednesday, the scan passes Tuesday and Monday, takes Sunday (today - 3) as last and
        // Monday (today - 9) as first. The longest way back is 13 days, when today is itself day
        // 7, so 22 is enough.
        for (double d = today - 1; d >= today - 22; --d) {
            const int day = vb::Weekday(d, vb::vbUseSystemDayOfWeek);
            if (last == 0 && day == 7)
                last = d;
            else if (last != 0 && day == 1) {
                first = d;
                break;
            }
        }
        if (last != 0 && first != 0)
            WriteDates(w, first, last);
        break;
    }
    case 5: {
        // The day before the first of this month is the last of the previous one, whatever its
        // length: from 15 March 2024 this gives 29 February, then 1 February.
        const double last = FirstOfMonth(today) - 1;
        WriteDates(w, FirstOfMonth(last), last);
        break;
    }
    case 6: {
        const double last = vb::DateSerial(vb::Year(today), 1, 1) - 1;
        WriteDates(w, vb::DateSerial(vb::Year(last), 1, 1), last);
        break;
    }
    case 7:
        // The month's last day is found as the first of the next month less one day, which also
        // carries December over into January.
        WriteDates(w, FirstOfMonth(today), vb::DateAdd(QStringLiteral("m"), 1, FirstOfMonth(today)) - 1);
        break;
    case 8:
        WriteDates(w, vb::DateSerial(vb::Year(today), 1, 1), vb::DateSerial(vb::Year(today), 12, 31));
        break;
    case 9:
        // A span wide enough to act as no limit for ordinary dates.
        WriteDates(w, vb::DateSerial(1000, 1, 1), vb::DateSerial(2500, 1, 1));
        break;
    default:
        break;
    }
    // Only choice 0 lets the user type; the computed ranges lock both boxes.
    w.RootChartText(0).SetEnabled(custom);
    w.RootChartText(1).SetEnabled(custom);
    // Enabled here means that a date has been stored and not yet applied, so a computed range
    // takes effect at once, while a choice that wrote nothing recomputes nothing.
    if (w.RootChartButt(0).Enabled())
        RootChartButt_Click(w);
}

void RootChartText_Change(MainForm& w, int index)
{
    if (g_chart.TextAuto || index < 0 || index > 1)
        return;
    double date = 0;
    // Half-typed or unreadable text leaves the stored date and the button as they were, so the
    // state keeps the last readable date.
    if (!ReadChartDate(w.RootChartText(index).Text(), date))
        return;
    (index == 0 ? g_chart.State.DateFrom : g_chart.State.DateTo) = ChartDateText(date);
    w.RootChartButt(0).SetEnabled(true);
}

void RootChartText_DblClick(MainForm& w, int index)
{
    if (index < 0 || index > 1)
        return;
    double date = 0;
    // Puts back the last date that was accepted, which undoes unreadable typing in the box.
    if (ReadChartDate(index == 0 ? g_chart.State.DateFrom : g_chart.State.DateTo, date))
        w.RootChartText(index).SetText(ChartDateText(date));
}

void RootChartButt_Click(MainForm& w)
{
    ChartState& s = g_chart.State;
    // Month and year charts widen the range to whole months and years.
    const int snap = s.IsDate && (s.DateInterval == 1 || s.DateInterval == 2) ? s.DateInterval : 0;
    double from = 0, to = 0;
    // Both stored dates must be readable, otherwise the range is used unwidened. The new texts
    // reach the state through the boxes' change handler, before ChartPrepareData reads it.
    if (snap != 0 && ReadChartDate(s.DateFrom, from) && ReadChartDate(s.DateTo, to)) {
        if (snap == 1) {
            w.RootChartText(0).SetText(ChartDateText(FirstOfMonth(from)));
            // For a month chart, 10 February to 5 April 2024 becomes 1 February to 30 April.
            w.RootChartText(1).SetText(
                ChartDateText(vb::DateAdd(QStringLiteral("m"), 1, FirstOfMonth(to)) - 1));
        } else {
            w.RootChartText(0).SetText(ChartDateText(vb::DateSerial(vb::Year(from), 1, 1)));
            w.RootChartText(1).SetText(ChartDateText(vb::DateSerial(vb::Year(to), 12, 31)));
        }
    }
    ActionContext context;
    ChartPrepareData(Model().RootNow.Params, s, &context, 5);
    DrawRootChart();
    // Comes last because the widening above writes the boxes and so enables the button again.
    w.RootChartButt(0).SetEnabled(false);
}

void WireRootChart(MainForm& w)
{
    // The handlers hold the form by reference, so it has to outlive its wired controls.
    w.RootChartCombo.On(&ui::ComboBox::Click, [&w](int) { RootChartCombo_Click(w); });
    w.RootChartText.On(&ui::TextBox::Change, [&w](int index) { RootChartText_Change(w, index); });
    w.RootChartText.On(&ui::Control::DblClick, [&w](int index) { RootChartText_DblClick(w, index); });
    w.RootChartButt.On(&ui::CommandButton::Click, [&w](int) { RootChartButt_Click(w); });
    w.RootChartPic.MouseUp = [&w](int button, int, double, double) {
        // The same command as the folder menu's, and only for whom the menu offers it.
        if (button == 2 && RootChangesAllowed())
            mnuRootAct_Click(w, 3);
    };
}

// --- the chart's settings ---

void EditRootChart()
{
    RootData& root = Model().RootNow;
    // The dialog works on a copy, so cancelling leaves the folder's parameters untouched.
    QString pars = root.Params;
    if (!EditChartSettings(pars))
        return;
    // Only the chart's own keys come back; the folder's others stay as they are.
    QStringList names, values;
    int count = 0;
    SplitPars(pars, names, values, count);
    QString chart;
    for (int i = 0; i < count; ++i)
        if (names[i].startsWith(QLatin1String("cd_")))
            SetPar(chart, names[i], values[i]);
    MergePars(chart, root.Params);
    // Saved after the merge, so the stored folder has the new keys before frSetRoot shows it
    // again.
    SaveRootEl(root.ID, root, false);
    EngineCalls().frSetRoot(root.ID, 0, false);
}

// --- printing ---

ReportPages RootChartPages(double widthTwips, double heightTwips)
{
    // The drawing function captures nothing: it reads the chart state and the folder's parameters
    // at the moment the page is drawn.
    ReportPages pages(1, widthTwips, heightTwips, [](ReportSurface& page, int32_t) {
        draw::DC* dc = page.GetDC();
        if (!dc)
            return;
        // Nine tenths of the page width, four to three, at the top left.
        const QSize size = dc->Size();
        // The height follows from the width, not from the page's height: a page 1000 dots wide
        // gives a chart of 900 by 675.
        const int w = int(std::lround(0.9 * size.width())), h = int(std::lround(0.75 * 0.9 * size.width()));
        // The paper says what the pane says: why a chart failed rather than its sample, and
        // that a range holds no records.
        const ChartState& s = g_chart.State;
        const double dpi = dc->DpiY() > 0 ? dc->DpiY() : draw::kScreenDpi;
        // The same 400 twips as in the pane, turned into dots at 1440 twips per inch: 167 at 600
        // dpi.
        const int textTop = h / 2 - int(std::lround(400 * dpi / 1440));
        if (s.SampleShown) {
            CentredText(*dc, w, h, textTop, FailureText(s));
            return;
        }
        ChartDraw(*dc, QRect(0, 0, w, h), Model().RootNow.Params, g_chart.State, DateBand(), kPrintSize);
        if (s.RangeEmpty)
            CentredText(*dc, w, h, textTop, GetText(3435, 0));
    });
    pages.Title = Model().RootNow.Name;
    return pages;
}

bool WriteFolderPagesPdf(const FolderPagesOfSize& pagesOfSize, const QString& path, int paperSize,
                         int orientation)
{
    const int paper = paperSize != 0 ? paperSize : draw::vbPRPSA4;
    // Anything but landscape, the default 0 included, counts as portrait.
    const int turned = orientation == draw::vbPRORLandscape ? draw::vbPRORLandscape : draw::vbPRORPortrait;
    // Measured for the paper and orientation that are set on the pages below, so the layout and
    // the written sheet agree.
    const QSizeF sheet = PaperTwips(paper, turned);
    ReportPages pages = pagesOfSize(sheet.width(), sheet.height());
    pages.PaperSize = paper;
    pages.Orientation = turned;
    return WriteReportPdf(pages, 0, 0, path);
}

void PrintFolderPagesThroughDialog(const FolderPagesOfSize& pagesOfSize)
{
    ui::PrintDialogRequest request;
    if (!ui::ShowPrintDialog(request))
        return;
    // The paper, orientation and copies chosen in the dialog are those printed on.
    if (request.printToFile && !request.outputFile.isEmpty()) {
        WriteFolderPagesPdf(pagesOfSize, request.outputFile, request.paperSize, request.orientation);
        return;
    }
    draw::Printer& printer = draw::ThePrinter();
    // The printer is selected before the dialog's choices are applied, so that they land on the
    // chosen device.
    if (!request.printerName.isEmpty())
        printer.SetCurrentPrinter(request.printerName);
    ApplyPrintDialogChoices(printer, request);
    // Made only now, because the paper and orientation just applied decide the printer's width and
    // height.
    ReportPages pages = pagesOfSize(printer.Width(), printer.Height());
    // A sheet of no size has been told of already; any other failure is told here, as the
    // print dialog of reports tells it.
    if (!PrintReportPages(printer, pages, 0, 0) && printer.Width() > 0 && printer.Height() > 0) {
        ReportEvent(QStringLiteral("The folder was not printed on %1").arg(printer.DeviceName()),
                    QStringLiteral("warning"));
        ShowMessage(GetText(767, 0), kMsgExclamation, QString());
    }
}

bool WriteRootChartPdf(const QString& path)
{
    return WriteFolderPagesPdf(RootChartPages, path);
}

void PrintRootChart()
{
    PrintFolderPagesThroughDialog(RootChartPages);
}
