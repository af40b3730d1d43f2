/*
 * One window shows three kinds of content: a totals text, query results drawn through a report
 * style, or a rich-text editor. An Init method hides the controls of the other kinds, sets
 * WindowKind and fills its own, and Form_Resize lays the window out by that kind. For results,
 * InitPrint fixes the style, mode and page size, and ShowResultsPage then runs the report and
 * draws what ResultMode asks for. The run and the renderer's settings are shared with other
 * reports, so a run is refused while another is busy. The functions at the end open the window
 * modally.
 */
#include "windows/reports/slide_form.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/record_title.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/objects.h"
#include "platform/draw/recording.h"
#include "platform/print/printer.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "reports/area_layout.h"
#include "reports/chart_data.h"
#include "reports/renderer_state.h"
#include "reports/report_pages.h"
#include "reports/report_run.h"
#include "windows/reports/picture_box_surface.h"
#include "windows/reports/printer_form.h"
#include "windows/reports/printer_setup.h"
#include "windows/reports/report_printing.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

namespace {
// Holds the one window: empty until SlideFormWindow makes it, and again after DiscardSlideForm. As
// a local static it is ready whenever it is first asked for, whatever the start order of other
// statics.
std::unique_ptr<SlideForm>& Slot()
{
    static std::unique_ptr<SlideForm> form;
    return form;
}

constexpr double kPixel = draw::kTwipsPerScreenPixel;
// Twips for one unit of the scroll bar: at value 3 the view starts 1800 twips down the page.
constexpr double kScrollStep = 600;
// The quick print's margin on every side of a page, twips.
constexpr double kPrintMargin = 700;
// A part is cut into at most this many pieces, as a report's record is.
constexpr int64_t kMaxQuickPieces = 1000;

ReportArea& RunArea(int role)
{
    return ReportRun().CurrentAreas[static_cast<size_t>(role)];
}
std::span<const QString> AreaTextsOf(int role)
{
    return ReportRun().Run.AreaTexts[static_cast<size_t>(role)];
}
// The height of a fixed area drawn at the corner; 0 when the style has none in that role.
double MeasureArea(ReportSurface& surface, int role)
{
    if (!HasRunArea(role))
        return 0;
    // The true makes this a measuring call; the drawing helpers below pass false there. As the
    // area starts at y 0, its bottom is also its height.
    return DrawArea(surface, RunArea(role), 0, 0, AreaTextsOf(role), false, true, kBandAll).Bottom;
}
void DrawRunArea(ReportSurface& surface, int role, double x, double y)
{
    if (HasRunArea(role))
        DrawArea(surface, RunArea(role), x, y, AreaTextsOf(role), false, false, kBandAll);
}
void DrawRecordArea(ReportSurface& surface, int32_t r, double x, double y)
{
    DrawArea(surface, RunArea(kRecordArea), x, y, RecordTextsOf(r), false, false, kBandAll);
}
}  // namespace

SlideForm::SlideForm() : ui::Window(QStringLiteral("SlideForm"))
{
    static const char* const kCommands[] = {"add", "new", "remove"};
    // Element 0 of each menu array is there from the start; 1 and 2 must be loaded before the next
    // loop can set their captions.
    for (int i = 1; i <= 2; ++i) {
        mnuGridMMR2.Load(i);
        mnuQueryPopupMenu2.Load(i);
    }
    for (int i = 0; i <= 2; ++i) {
        mnuGridMMR2(i).SetCaption(GetText(4550, i));
        mnuQueryPopupMenu2(i).SetCaption(GetText(4650, i));
    }
    mnuGridMMRView.SetCaption(GetText(4550, 3));
    mnuGridMMRView2(0).SetVisible(false);
    // Never on a menu bar: they are shown only as pop-ups.
    mnuGridMMR.SetVisible(false);
    mnuQueryPopupMenu.SetVisible(false);
    // A click only leaves its command word in the parent menu's tag: index 1 leaves "new". Other
    // indexes leave the tag as it was.
    mnuGridMMR2.Click = [this](int index) {
        if (index >= 0 && index <= 2)
            mnuGridMMR.SetTag(QString::fromLatin1(kCommands[index]));
    };
    // Two tags are set: the command "view" on mnuGridMMR, and the clicked item's own tag on
    // mnuGridMMRView to tell which view was picked.
    mnuGridMMRView2.Click = [this](int index) {
        mnuGridMMR.SetTag(QStringLiteral("view"));
        mnuGridMMRView.SetTag(mnuGridMMRView2(index).Tag());
    };
    mnuQueryPopupMenu2.Click = [this](int index) { mnuQueryPopupMenu.SetTag(QString::number(index)); };
    mnuSummary.SetCaption(GetText(1670, 0));
    mnuPrint.SetCaption(GetText(1670, 1));
    mnuRefresh.SetCaption(GetText(1670, 2));
    mnuClose.SetCaption(GetText(1670, 3));
    mnuRename.SetCaption(GetText(1670, 4));
    mnuPrint.Click = [this] { mnuPrint_Click(); };
    mnuRename.Click = [this] { mnuRename_Click(); };
    mnuRefresh.Click = [this] { mnuRefresh_Click(); };
    mnuClose.Click = [this] { Unload(); };
    mnuSummary.SetVisible(false);
    OutPic.SetBorderStyle(0);
    OutPic.SetBackColor(draw::RGB(255, 255, 255));
    OutPic.SetVisible(false);
    // A click on a slide goes one page on; after the last one ShowResultsPage starts again at the
    // first.
    OutPic.Click = [this] {
        if (ResultMode == QLatin1String("slide"))
            ShowResultsPage(SlidePage + 1, false);
    };
    VScroll1.Move(0, 0, 255, 1000);
    VScroll1.SetVisible(false);
    // Scroll comes while the thumb is dragged and Change when the value settles. Both go to
    // Form_Resize because that is where the page is moved, or the sheet redrawn, for the bar's
    // value.
    VScroll1.Change = [this] { Form_Resize(); };
    VScroll1.Scroll = [this] { Form_Resize(); };
    // The window sees keys before the focused control does; without this Form_KeyDown would miss
    // the paging keys while a control has the focus.
    SetKeyPreview(true);
    // The totals line their values up by spaces, so the font must be fixed-pitch wherever
    // Courier New itself is missing.
    TotalsText.SetFont(draw::FixedPitchFont(QStringLiteral("Courier New"), 0));
    TotalsText.SetMultiLine(true);
    TotalsText.SetScrollBars(3);
    TotalsText.SetVisible(false);

    // The rich-text kind.
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(8, 0));
    // The result is the plain text, character 8 and the rich text, the form InitRTF takes apart
    // again. The cleared Cancel tag is the sign of OK. The window is hidden, not unloaded, so that
    // EditRichTextValue can still read both.
    OkButt.Click = [this] {
        EditedText = SomeRTF.Text() + QChar(8) + SomeRTF.TextRTF();
        CancelButt.SetTag(QString());
        Hide();
    };
    CancelButt.Click = [this] { Hide(); };
    CancelButt.SetCancel(true);
    // The hook table is asked at each event, not once here, so calls installed after the window
    // was made are used too.
    RTBoxBar.ButtonClick = [](ui::ToolbarButton* b) {
        SlideRichTextCalls().ToolbarClick(b->Key(), b->Value());
    };
    RTBoxBar2.ButtonClick = [](ui::ToolbarButton* b) {
        SlideRichTextCalls().ToolbarClick(b->Key(), b->Value());
    };
    RTBoxCols.MouseUp = [](int button, int, double x, double) {
        SlideRichTextCalls().ColourButton(button, x);
    };
    RTBoxFontName.Click = [] { SlideRichTextCalls().FontNameChange(); };
    RTBoxFontSize.Click = [] { SlideRichTextCalls().FontSizeChange(); };
    SomeRTF.SelChange = [] { SlideRichTextCalls().Refresh(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&RTBox, &SomeRTF, &ButtonsPic})
        c->SetVisible(false);
}

// The window is used again for different kinds, so each Init method calls this before it shows its
// own controls; otherwise those of the last kind would stay on screen.
void SlideForm::HideModeControls()
{
    OutPic.SetVisible(false);
    VScroll1.SetVisible(false);
    mnuSummary.SetVisible(false);
    TotalsText.SetVisible(false);
    mnuQueryPopupMenu.SetVisible(false);
    RTBox.SetVisible(false);
    SomeRTF.SetVisible(false);
    ButtonsPic.SetVisible(false);
}

bool SlideForm::InitTotals(const QString& text)
{
    HideModeControls();
    SetCaption(GetText(6110, 0));
    WindowKind = QStringLiteral("totals");
    // Size and place are set only while the window is hidden, so new totals do not move a window
    // the user has already placed.
    if (!Visible()) {
        constexpr double kWidth = 8000;
        constexpr double kHeight = 4000;
        Move((ui::ScreenWidth() - kWidth) / 2, (ui::ScreenHeight() - kHeight) / 2, kWidth, kHeight);
    }
    TotalsText.SetText(text);
    TotalsText.SetVisible(true);
    // Called outright because a visible window is not moved above, and so may get no resize event
    // to fit the text box.
    Form_Resize();
    return false;
}

// The number at the start of the source picks the title. A case that finds none, such as source 1
// while the current record's ID is -1, falls back to the time of day, for example "14:05:09", so
// the caption is not left empty.
QString ResultsTitle(const QString& source)
{
    ModelState& m = Model();
    QString title;
    switch (ClampedInt32(ValD(source))) {
    case 1:
        if (m.RecordNow.ID != -1)
            title = GetRecordTitle(m.RecordNow);
        break;
    case 2:
        title = m.RootNow.Name;
        break;
    case 3:
        title = GetText(3990, 3);
        break;
    case 4:
    case 6:
    case 7:
        title = QStringLiteral("Query Results");
        break;
    case 5:
        title = source.mid(4).trimmed();
        break;
    default:
        break;
    }
    if (title.isEmpty())
        title = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    return title;
}

// Sets up the window for one style and mode and makes the first run, but does not show it; false
// means there is nothing to show. An empty title is filled in and so handed back to the caller.
bool SlideForm::InitPrint(int32_t styleID, const QString& mode, QString& source, QString& title)
{
    if (RefuseWhileReportBusy(QStringLiteral("The query-results window")))
        return false;
    HideModeControls();
    OutPic.SetVisible(true);
    VScroll1.SetVisible(true);
    mnuSummary.SetVisible(true);
    WindowKind = QStringLiteral("print");
    // What the frame takes beyond the client area. It is used later to get from a page size to a
    // window size and back.
    BorderWidth = Width() - ScaleWidth();
    BorderHeight = Height() - ScaleHeight();
    ResultMode = mode;
    StyleID = styleID;
    RecordSource = source;
    if (title.isEmpty())
        title = ResultsTitle(source);
    SetCaption(title);
    StyleIndex = FindRSIndex(styleID, true).value_or(-1);
    if (StyleIndex == -1) {
        ShowMessage(GetText(558, 0), kMsgExclamation, QString());
        return false;
    }
    const QString& pars = ReportTables().Styles[static_cast<size_t>(StyleIndex)].Pars;
    StyleFormID = ClampedInt32(ValD(GetPar(pars, QStringLiteral("formid"))));
    // Written as a negated range so that a value that is not a number also fails it. Zero,
    // negative and huge widths become 10000 twips.
    double w = ValD(GetPar(pars, QStringLiteral("width")));
    if (!(w > 0 && w < 1e6))
        w = 10000;
    const double screenH = ui::ScreenHeight();
    if (mode == QLatin1String("slide")) {
        SetWindowState(ui::vbMaximized);
        // The window is the screen's size once shown; a hidden one does not know it yet.
        const double clientW = ui::ScreenWidth() - BorderWidth;
        const double clientH = ui::ScreenHeight() - BorderHeight;
        // Centred, with 100 twips free above and below: a client width of 20000 and a style of
        // 10000 put the slide at 5000. A style wider than the screen starts at 0, so its left edge
        // stays visible.
        OutPic.Move(std::max(0.0, (clientW - w) / 2), 100, w, std::max(kPixel, clientH - 200));
    } else if (mode == QLatin1String("summary")) {
        OutPic.Move(0, 0, w, screenH);
        SetBackColor(ui::vbButtonFace);
    } else if (mode == QLatin1String("report")) {
        OutPic.Move(0, 0, w, 32000);
    } else if (mode == QLatin1String("print")) {
        OutPic.Move(0, 0, w, 0.7 * screenH);
    }
    // The size the run is laid out for. Slide and print keep this height; for summary and report
    // it is only a first value, which RunResultsPipeline replaces with the measured height.
    PageWidth = OutPic.Width();
    PageHeight = OutPic.Height();
    SlidePage = 0;
    SetReportDrawFlags(false, false);
    return ShowResultsPage(0, true);
}

// Takes the report from records to a finished layout: collect, filter, load the style, fill the
// charts, run, measure. The order matters, as each step works on the run state that the steps
// before it left. Painting is left to ShowResultsPage, except that Form_Resize draws the sheet of
// the report mode.
bool SlideForm::RunResultsPipeline(bool sizeWindow)
{
    if (RefuseWhileReportBusy(QStringLiteral("A refresh of the query results")))
        return false;
    // Looked up again by ID, since the style's slot in the table may have moved since the last
    // run.
    const int32_t i = FindRSIndex(StyleID, true).value_or(-1);
    if (i == -1) {
        ShowMessage(GetText(558, 0), kMsgExclamation, QString());
        return false;
    }
    StyleIndex = i;
    // Comes after the busy check, which would otherwise refuse this very run, and lasts until the
    // method returns.
    ReportBusyScope busy;
    ReportRunModule& run = ReportRun();
    // Runs after the first use the IDs kept from it, so paging and refreshing stay on the same
    // records even when the current record has changed. A first run that found nothing leaves the
    // count at 0, and the next one collects again.
    if (KeptRecordCount != 0) {
        ClearReportRecords();
        for (int32_t k = 0; k < KeptRecordCount && k < int32_t(KeptRecordIDs.size()); ++k)
            AddReportRecord(KeptRecordIDs[static_cast<size_t>(k)]);
        FilterReportRecords(StyleFormID);
    } else {
        CollectReportRecords(RecordSource, Model().RecordNow);
        FilterReportRecords(StyleFormID);
        KeptRecordCount = run.Run.RecordCount;
        // RecordIDs may be longer than the number of records in use, so only the first RecordCount
        // entries are kept, and never more than the list holds.
        KeptRecordIDs.assign(
            run.Run.RecordIDs.begin(),
            run.Run.RecordIDs.begin() +
                std::min<size_t>(size_t(std::max(KeptRecordCount, 0)), run.Run.RecordIDs.size()));
    }
    LoadCurrentRS(StyleIndex);
    SetReportDrawFlags(false, false);
    FillReportCharts(ResultMode == QLatin1String("summary"));
    // Takes the drawing of the layout and measuring passes and is thrown away; what the user sees
    // is drawn later from the run state.
    draw::Recording scratch;
    PageCanvas screen(&scratch, PageWidth, std::max(PageHeight, kPixel), false);
    RunReport(screen, int32_t(std::lround(std::max(PageHeight, kPixel))));
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    double height = OutPic.Height();
    if (ResultMode == QLatin1String("summary")) {
        m_summaryHeight = MeasureArea(screen, kSummaryArea);
        height = m_summaryHeight + 2 * kPixel;
    } else if (ResultMode == QLatin1String("report")) {
        // The sheet is never made as one picture: only where each part starts is kept, and
        // each scroll draws the parts in view.
        m_titleHeight = MeasureArea(screen, kTitleArea);
        m_summaryHeight = MeasureArea(screen, kSummaryArea);
        // Entry r is the top of record r, and the last entry is the top of the summary. A title of
        // 500 and records of 300 and 400 give 500, 800, 1200; with a summary of 200 the sheet is
        // 1400 high.
        m_sheetTops.assign(1, m_titleHeight);
        m_sheetTops.reserve(size_t(std::max(run.Run.RecordCount, 0)) + 2);
        double y = m_titleHeight;
        for (int32_t r = 0; r < run.Run.RecordCount && r < int32_t(run.Run.RecordHeights.size()); ++r) {
            y += run.Run.RecordHeights[static_cast<size_t>(r)];
            m_sheetTops.push_back(y);
        }
        SheetHeight = y + m_summaryHeight;
        height = SheetHeight + 10 * kPixel;
    }
    if (ResultMode == QLatin1String("summary") || ResultMode == QLatin1String("report")) {
        PageHeight = height;
        // In report mode the picture box is only the view, as high as the window, while PageHeight
        // keeps the height of the whole sheet for the scroll range.
        OutPic.SetHeight(ResultMode == QLatin1String("report") ? std::max(kPixel, ScaleHeight()) : height);
    }
    // The window is fitted to the page and centred, but takes at most 80 percent of the screen's
    // height; the scroll bar reaches the rest. Slides keep their maximized window.
    if (sizeWindow && ResultMode != QLatin1String("slide")) {
        const double width = PageWidth + BorderWidth + VScroll1.Width() + 2 * kPixel;
        const double windowHeight =
            std::clamp(PageHeight + BorderHeight + 10 * kPixel, 1.0, 0.8 * ui::ScreenHeight());
        Move((ui::ScreenWidth() - width) / 2, (ui::ScreenHeight() - windowHeight) / 2, width, windowHeight);
        // The move has changed the client height, so the view is fitted to it again.
        if (ResultMode == QLatin1String("report"))
            OutPic.SetHeight(std::max(kPixel, ScaleHeight()));
    }
    // PageHeight may have changed, so the scroll range and the page's position are worked out
    // anew.
    Form_Resize();
    return true;
}

// Draws the page into a recording first and then paints that onto an image of the picture box's
// size in pixels, so the box holds a finished picture.
void SlideForm::PaintSlide(int32_t page, double height)
{
    draw::Recording rec;
    {
        PageCanvas canvas(&rec, PageWidth, height, false);
        Renderer().CurrentPage = page;
        DrawReportPage(canvas, page, false, int32_t(std::lround(height)));
    }
    // At least one pixel each way, because an image of no size cannot be painted on.
    QImage image(std::max(1, int(std::lround(OutPic.Width() / kPixel))),
                 std::max(1, int(std::lround(OutPic.Height() / kPixel))), QImage::Format_RGB32);
    image.fill(Qt::white);
    // A recording without a resolution would mean a division by zero below; the page then stays
    // white. Otherwise the scale brings it to 96 dots per inch: one recorded at 192 is painted at
    // 0.5.
    if (rec.Dpi() > 0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw::PaintRecording(painter, rec, 0, 96.0 / rec.Dpi());
    }
    OutPic.SetPicture(image);
}

// Each call runs the whole report again, also when only the page changes, and then draws by mode.
// False means that the run was refused or the style is gone, and the old picture stays.
bool SlideForm::ShowResultsPage(int32_t page, bool sizeWindow)
{
    if (!RunResultsPipeline(sizeWindow))
        return false;
    OutPic.SetPicture(QImage());
    OutPic.Cls();
    ReportRunModule& run = ReportRun();
    if (ResultMode == QLatin1String("slide")) {
        const int32_t count = run.Run.PageCount;
        // Paging goes round: of 5 slides, page 5 becomes 0 and page -1 becomes 4. With no slides
        // the second test can give -1, which the maximum below turns into 0.
        if (page > count - 1)
            page = 0;
        if (page < 0)
            page = count - 1;
        SlidePage = std::max(page, 0);
        if (count > 0)
            PaintSlide(SlidePage, PageHeight);
    } else if (ResultMode == QLatin1String("print")) {
        // The run is laid out by now, so these zeros do not alter its page breaks. They stay in
        // the loaded style, which mnuPrint_Click reads right after its call of this method.
        for (const char* key : {"margin2", "margin3", "margin0"})
            SetPar(run.CurrentStyle.Pars, QLatin1String(key), QStringLiteral("0"));
        if (run.Run.PageCount > 0)
            PaintSlide(0, OutPic.Height());
    } else if (ResultMode == QLatin1String("report")) {
        // The run has already drawn the sheet through Form_Resize, but the clearing above wiped
        // it.
        DrawWholeReport(kScrollStep * VScroll1.Value());
    } else if (ResultMode == QLatin1String("summary")) {
        PictureBoxSurface surface(OutPic);
        DrawRunArea(surface, kSummaryArea, 0, 0);
    }
    return true;
}

// Draws the strip of the sheet that begins at top, in twips from the sheet's start. Positions on
// the box are sheet positions less top, so a part cut by the upper edge gets a negative y.
void SlideForm::DrawWholeReport(double top)
{
    OutPic.Cls();
    if (m_sheetTops.empty())
        return;
    PictureBoxSurface surface(OutPic);
    const double bottom = top + OutPic.Height();
    if (m_titleHeight > 0 && top < m_titleHeight)
        DrawRunArea(surface, kTitleArea, 0, -top);
    // The first record whose bottom lies below the top of the view, then those in view.
    const int32_t records = int32_t(m_sheetTops.size()) - 1;
    // Entry r + 1 is the bottom of record r, so the search starts at the second entry. With tops
    // 500, 800, 1200 and a view from 900 it finds 1200, entry 2, which is record 1. When no record
    // ends below the view's top, r equals records and the loop does not run.
    auto it = std::upper_bound(m_sheetTops.begin() + 1, m_sheetTops.end(), top);
    for (int32_t r = int32_t(it - m_sheetTops.begin()) - 1; r < records; ++r) {
        const double y = m_sheetTops[static_cast<size_t>(r)];
        if (y >= bottom)
            break;
        DrawRecordArea(surface, r, 0, y - top);
    }
    const double summaryTop = m_sheetTops.back();
    if (m_summaryHeight > 0 && summaryTop < bottom)
        DrawRunArea(surface, kSummaryArea, 0, summaryTop - top);
}

// Runs the results again first, so that the shared run state belongs to this window and the
// heights used below are fresh. A failed run has already shown its message.
void SlideForm::mnuPrint_Click()
{
    if (!ShowResultsPage(SlidePage, false))
        return;
    // A run of no pages (no records) has nothing for the paper: said so, not blamed on the
    // printer. The sheet and the summary always carry the caption.
    const bool pagedModes = ResultMode == QLatin1String("slide") || ResultMode == QLatin1String("print");
    if (pagedModes && ReportRun().Run.PageCount <= 0) {
        ShowMessage(GetText(1515, 0), kMsgExclamation, QString());
        return;
    }
    draw::Printer& printer = draw::ThePrinter();
    if (!printer.Available()) {
        ShowMessage(GetText(767, 0), kMsgExclamation, QString());
        return;
    }
    // Busy only while printing: the window's own run afterwards is no second report.
    std::optional<ReportBusyScope> busy(std::in_place);
    // Must come before the width and height are read, since the style's printer settings can
    // change both.
    ApplyPrinterSettings(ReportRun().CurrentStyle.Pars);
    const double width = printer.Width();
    const double height = printer.Height();
    const QString caption = Caption();
    bool printed = false;
    if (pagedModes) {
        // The run's pages, laid out again for the paper.
        SetReportDrawFlags(true, false);
        {
            // Only the layout is wanted here: it fills the run state with page breaks for the
            // paper, from which the pages are then made.
            draw::Recording scratch;
            PageCanvas paper(&scratch, width, height, true);
            RunReport(paper, int32_t(std::lround(height)));
        }
        ReportPages pages = CurrentReportPages(width, height);
        printed = PrintReportPages(printer, pages, 0, pages.PageCount() - 1);
    } else {
        // The caption, then the sheet's parts (or the summary) one below another; a part
        // that would cross the bottom margin starts a new page.
        struct Part {
            int role;
            int32_t record;
            double height;
        };
        std::vector<Part> parts;
        ReportRunModule& run = ReportRun();
        if (ResultMode == QLatin1String("report")) {
            // The title goes in even when the style has none; a height of 0 makes the placing loop
            // skip it.
            parts.push_back({kTitleArea, -1, m_titleHeight});
            for (int32_t r = 0; r < run.Run.RecordCount && r < int32_t(run.Run.RecordHeights.size()); ++r)
                parts.push_back({kRecordArea, r, double(run.Run.RecordHeights[static_cast<size_t>(r)])});
        }
        parts.push_back({kSummaryArea, -1, m_summaryHeight});
        // Where a part lies on its page; a part taller than the page goes on over the next
        // pages in overlapping pieces, as the report's split records do.
        struct Placed {
            size_t part;
            double y;
            int32_t piece;  // -1: the part whole
        };
        const double bodyTop = kPrintMargin;
        const double bodyBottom = height - kPrintMargin;
        // How far each further piece of a tall part moves on: the body's height less the overlap,
        // so the strip at a page break is printed on both pages.
        const double step = bodyBottom - bodyTop - kPieceOverlap;
        std::vector<std::vector<Placed>> pageParts(1);
        // The 400 twips leave room for the caption, which is printed on the first page only; later
        // pages start at the margin.
        const double first = kPrintMargin + 400;
        double y = first;
        for (size_t k = 0; k < parts.size(); ++k) {
            const double h = parts[k].height;
            if (h <= 0)
                continue;
            // With the body ending at 15300, a part of 2000 at y 14000 would end at 16000, so it
            // goes to the top of a new page. A page that holds no part yet is not left, as that
            // would put out an empty one.
            if (y + h > bodyBottom && !pageParts.back().empty()) {
                pageParts.emplace_back();
                y = kPrintMargin;
            }
            // On paper too short for a piece to move on, the part is placed whole, which also
            // keeps a zero or negative step out of the division below.
            if (y + h <= bodyBottom || step <= 0) {
                pageParts.back().push_back({k, y, -1});
                y += h;
                continue;
            }
            // One piece here plus as many as the rest needs. With a step of 14000 and the body
            // ending at 15300, a part of 30000 at y 700 has 15400 left over, which makes 2 + 1 = 3
            // pieces.
            const int64_t pieces =
                std::min<int64_t>(int64_t(std::ceil((y + h - bodyBottom) / step)) + 1, kMaxQuickPieces);
            for (int32_t q = 0; q < pieces; ++q) {
                if (q > 0)
                    pageParts.emplace_back();
                // Each piece keeps the same y; the piece number is what tells the renderer which
                // stretch of the part to draw.
                pageParts.back().push_back({k, y, q});
            }
            // The next part follows where the last piece ends: 700 + 30000 - 2 * 14000 = 2700. The
            // cap matters when the piece limit cut the part short, as y would then lie below the
            // body.
            y = std::min(y + h - double(pieces - 1) * step, bodyBottom);
        }
        // Called when a page is wanted, which is during the printing below. It refers to parts,
        // pageParts and caption, so they must outlive the pages.
        ReportPages pages(int32_t(pageParts.size()), width, height, [&](ReportSurface& page, int32_t p) {
            if (p == 0) {
                page.SetCurrentX(kPrintMargin);
                page.SetCurrentY(kPrintMargin);
                page.Print(caption);
            }
            RendererState& r = Renderer();
            for (const Placed& placed : pageParts[static_cast<size_t>(p)]) {
                const Part& part = parts[placed.part];
                // Clipping is on only for pieces; a whole part has piece -1 and is drawn
                // unclipped, with piece index 0. These settings must be in place before the part
                // is drawn.
                r.PageClipOn = placed.piece >= 0;
                r.RecordSplit = placed.piece >= 0;
                r.PieceIndex = std::max(placed.piece, 0);
                r.BodyTop = int32_t(bodyTop);
                r.FooterTop = int32_t(bodyBottom);
                r.BodyHeight = r.FooterTop - r.BodyTop;
                if (part.role == kRecordArea)
                    DrawRecordArea(page, part.record, kPrintMargin, placed.y);
                else
                    DrawRunArea(page, part.role, kPrintMargin, placed.y);
            }
            // The renderer's state is shared, so the split settings are put back; otherwise the
            // next drawing would be clipped as if it were a piece.
            r.PageClipOn = false;
            r.RecordSplit = false;
            r.PieceIndex = 0;
        });
        pages.Title = caption;
        printed = PrintReportPages(printer, pages, 0, pages.PageCount() - 1);
    }
    if (!printed) {
        ReportEvent(QStringLiteral("The query results were not printed on %1").arg(printer.DeviceName()),
                    QStringLiteral("warning"));
        ShowMessage(GetText(767, 0), kMsgExclamation, QString());
    }
    // Released before the window's own run, which RunResultsPipeline would refuse while a report
    // is busy.
    busy.reset();
    // The window shows its own run again.
    SetReportDrawFlags(false, false);
    ShowResultsPage(SlidePage, false);
}

// The new name is more than the window's caption: for a sheet or summary it is also printed at the
// top of the first page and becomes the title of the pages.
void SlideForm::mnuRename_Click()
{
    bool ok = false;
    const QString answer = InputText(GetText(1671, 0), Caption(), false, ok);
    if (ok)
        SetCaption(answer);
}

// Redraws the records kept from the first run, so a record that has come to match the query since
// then does not appear until the window is opened anew.
void SlideForm::mnuRefresh_Click()
{
    ShowResultsPage(SlidePage, false);
}

void SlideForm::Form_KeyDown(int& keyCode, int)
{
    // ResultMode keeps its last value when the window later shows totals or rich text, so the kind
    // has to be tested too.
    if (ResultMode != QLatin1String("slide") || WindowKind != QLatin1String("print"))
        return;
    // Page Down, Right: the next slide; Page Up, Left: the one before.
    if (keyCode == 34 || keyCode == 39)
        ShowResultsPage(SlidePage + 1, false);
    else if (keyCode == 33 || keyCode == 37)
        ShowResultsPage(SlidePage - 1, false);
}

// InitPrint does not clear the kept records, so without this the next source would be shown with
// the records of the one before.
void SlideForm::Form_Unload(int&)
{
    // A window opened again is a new window: it collects its records anew.
    KeptRecordCount = 0;
    KeptRecordIDs.clear();
    m_sheetTops.clear();
}

bool SlideForm::InitRTF(const QString& text, const QString& title)
{
    HideModeControls();
    SetCaption(title);
    SomeRTF.SetVisible(true);
    WindowKind = QStringLiteral("rtf");
    // The tag "1" means not confirmed, and only the OK button clears it.
    CancelButt.SetTag(QStringLiteral("1"));
    SomeRTF.SetTextRTF(QString());
    SomeRTF.SetText(QString());
    // The first character 8 parts the plain text from the rich text. Without one, the whole value
    // is plain text.
    const int mark = text.indexOf(QChar(8));
    // A rich part that cannot be read shows the plain part.
    if (mark >= 0 && !SomeRTF.SetTextRTF(text.mid(mark + 1)))
        SomeRTF.SetText(text.left(mark));
    else if (mark < 0 && !text.isEmpty())
        SomeRTF.SetText(text);
    EditedText = text;
    SlideRichTextCalls().Prepare(SomeRTF, *this);
    ButtonsPic.SetVisible(true);
    Move(ui::ScreenWidth() / 4, ui::ScreenHeight() / 4, ui::ScreenWidth() / 2, ui::ScreenHeight() / 2);
    Form_Resize();
    return true;
}

void SlideForm::Form_Activate()
{
    // The focus is set here because a control can take it only once its window is shown, which is
    // after InitRTF.
    if (WindowKind == QLatin1String("rtf"))
        SafeSetFocus(SomeRTF);
}

void SlideForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box of the editor is its Cancel; the window stays loaded for the caller.
    if (unloadMode == ui::vbFormControlMenu && WindowKind == QLatin1String("rtf")) {
        // Stops the unload. The Cancel tag is still "1", so the caller gets its old text back.
        cancel = 1;
        Hide();
    }
}

// Lays out the controls for the kind shown. It is also called straight from the scroll bar and
// after each run, so it must work from the present sizes and scroll value alone.
void SlideForm::Form_Resize()
{
    const double cw = ScaleWidth();
    const double ch = ScaleHeight();
    if (WindowKind == QLatin1String("totals")) {
        TotalsText.Move(0, 0, cw, ch);
    } else if (WindowKind == QLatin1String("print")) {
        VScroll1.SetEnabled(true);
        VScroll1.SetVisible(true);
        VScroll1.SetMin(0);
        // One step more than the full steps in the hidden part, so the page's end can be reached:
        // a page of 5000 in a window of 3000 hides 2000, which gives 4 steps or 2400 twips. The
        // clamp keeps a short page at 0 and the value within an int.
        const double steps = std::floor((PageHeight - ch + kScrollStep) / kScrollStep);
        VScroll1.SetMax(int(std::clamp(steps, 0.0, 2e9)));
        VScroll1.Move(cw - VScroll1.Width(), 0, VScroll1.Width(), ch);
        const double left = (cw - VScroll1.Width() - OutPic.Width()) / 2;
        if (ResultMode == QLatin1String("report")) {
            // The view is the window's height; the sheet moves under it.
            if (std::abs(OutPic.Height() - ch) > 1 && ch > 0)
                OutPic.Move(left, 0, OutPic.Width(), ch);
            else
                OutPic.Move(left, 0);
            DrawWholeReport(kScrollStep * VScroll1.Value());
        } else {
            // The page is one picture here and is itself moved up behind the window: scroll value
            // 2 puts its top at -1200.
            OutPic.Move(left, -kScrollStep * VScroll1.Value());
        }
    } else if (WindowKind == QLatin1String("rtf")) {
        constexpr double kButtons = 600;
        const double w = ScaleWidth(), h = ScaleHeight();
        // Goes first, because it may set the height of the tool strip that is read next, and the
        // text box starts below that.
        SlideRichTextCalls().Place(*this);
        const double strip = RTBox.Height();
        SomeRTF.Move(0, strip, w, std::max(0.0, h - strip - kButtons));
        ButtonsPic.Move(0, std::max(0.0, h - kButtons), w, kButtons);
        OkButt.Move(std::max(0.0, w - 3240), 120, 1500, 375);
        CancelButt.Move(std::max(0.0, w - 1620), 120, 1500, 375);
    }
}

SlideForm& SlideFormWindow()
{
    if (!Slot())
        Slot() = std::make_unique<SlideForm>();
    return *Slot();
}

void DiscardSlideForm()
{
    Slot().reset();
}

ZYM_REGISTER_RESET(kResetWindows, DiscardSlideForm)

bool ShowQueryResultsWindow(int32_t styleID, const QString& mode, QString& source, ActionContext& context)
{
    if (RefuseWhileReportBusy(QStringLiteral("The query-results window")))
        return false;
    // Set before InitPrint, which already runs the report, but after the busy check, so that a
    // report under way does not have its context replaced.
    ReportRun().Run.ReportContext = context;
    SlideForm& window = SlideFormWindow();
    QString title;
    if (!window.InitPrint(styleID, mode, source, title))
        return false;
    window.Show(ui::vbModal);
    return true;
}

namespace {
void RichTextBoxMissing()
{
    ReportEvent(QStringLiteral("The shared rich-text box is not available yet"), QStringLiteral("log"));
}

// The calls used until others are installed: each just logs an event, so the editor still opens
// and takes text, without formatting tools.
SlideRichTextHooks RichTextDefaults()
{
    SlideRichTextHooks h;
    h.Prepare = [](ui::RichTextBox&, ui::Window&) { RichTextBoxMissing(); };
    h.Place = [](ui::Window&) { RichTextBoxMissing(); };
    h.Refresh = RichTextBoxMissing;
    h.ToolbarClick = [](const QString&, int) { RichTextBoxMissing(); };
    h.ColourButton = [](int, double) { RichTextBoxMissing(); };
    h.FontNameChange = RichTextBoxMissing;
    h.FontSizeChange = RichTextBoxMissing;
    return h;
}
}  // namespace

SlideRichTextHooks& SlideRichTextCalls()
{
    static HookTable<SlideRichTextHooks> table(
        "SlideRichTextHooks", RichTextDefaults(),
        {ZYM_HOOK(SlideRichTextHooks, Prepare), ZYM_HOOK(SlideRichTextHooks, Place),
         ZYM_HOOK(SlideRichTextHooks, Refresh), ZYM_HOOK(SlideRichTextHooks, ToolbarClick),
         ZYM_HOOK(SlideRichTextHooks, ColourButton), ZYM_HOOK(SlideRichTextHooks, FontNameChange),
         ZYM_HOOK(SlideRichTextHooks, FontSizeChange)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(SlideRichTextCalls)

QString EditRichTextValue(const QString& caption, const QString& text, bool readOnly, bool& ok)
{
    SlideForm& form = SlideFormWindow();
    form.SomeRTF.SetLocked(readOnly);
    form.InitRTF(text, caption);
    form.Show(ui::vbModal);
    // Cancel, Esc and the close box all leave the tag at "1", so each of them gives ok false and
    // the text as it came in.
    ok = form.CancelButt.Tag() != QLatin1String("1");
    return ok ? form.EditedText : text;
}

ZYM_REGISTER_RESET(kResetWindows, DiscardSlideForm)
