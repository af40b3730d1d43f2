/*
 * Runs the print dialog, from a print request to the preview, the printer or a PDF file.
 * PrintAutomatic stores the request in the form and changes a hidden text box, which starts
 * Prepare. From there each list sets off the next: the record source collects records, the form
 * filters them, and the style builds the report. The pages are held in m_pages, while the shown
 * page number lives in the renderer's shared state, so code that draws other pages must put it
 * back. The wait panel's flag and the busy flag keep a second build or request out of a running
 * one.
 */
#include "windows/reports/printer_form.h"

#include "common/colours.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "windows/common/message_hooks.h"
#include "windows/render/refresh_batch.h"
#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/users/abilities.h"
#include "engine/model/form_lookups.h"
#include "engine/users/help_access.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/page_content.h"
#include "platform/draw/recording.h"
#include "platform/draw/recording_part.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_random.h"
#include "reports/chart_data.h"
#include "reports/renderer_state.h"
#include "reports/report_pdf.h"
#include "reports/report_run.h"
#include "reports/text_drawing.h"
#include "windows/reports/picture_box_surface.h"
#include "windows/reports/print_launcher.h"
#include "windows/reports/printer_setup.h"
#include "windows/reports/report_printing.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Measures are in twips. The left column ends at 120 + 3720 = 3840, which leaves a gap of 120
// before the preview.
constexpr double kBackLeft = 3960;
constexpr double kFrameLeft = 120;
constexpr double kFrameWidth = 3720;
constexpr double kFrame1Top = 120;
constexpr double kFrame1Height = 1800;
constexpr double kFrame2Height = 2520;
constexpr double kFrame4Top = 120;
constexpr double kFrame4Height = 540;
constexpr double kBackTop = kFrame4Top + kFrame4Height + 120;
constexpr double kPixel = draw::kTwipsPerScreenPixel;

double NonNegative(double v)
{
    return v < 0 ? 0 : v;
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// value must fit an int32_t, which is why text from outside is tested against 2e9 before it gets
// here.
int32_t RoundHalfEven(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

bool g_reportBusy = false;

// The printer is looked up when the function is called, not when it is stored.
PrintPagesCall DefaultPrintPages()
{
    return [](ReportPages& pages, int32_t first, int32_t last) {
        return PrintReportPages(draw::ThePrinter(), pages, first, last);
    };
}

struct Module {
    PrintPagesCall printPages = DefaultPrintPages();
    bool centered = false;
};
Module& M()
{
    static Module m;
    return m;
}
// Assigning a fresh Module puts back both the print function and the centring flag; the busy flag
// stands outside it and is cleared separately.
void ResetModule()
{
    M() = Module{};
    g_reportBusy = false;
}
ZYM_REGISTER_RESET(kResetWindows, ResetModule)

}  // namespace

bool ReportBusy()
{
    return g_reportBusy;
}
// Remembers the earlier value, so that the end of an inner scope does not mark a still running
// outer one as finished.
ReportBusyScope::ReportBusyScope() : m_was(g_reportBusy)
{
    g_reportBusy = true;
}
ReportBusyScope::~ReportBusyScope()
{
    g_reportBusy = m_was;
}
// Returns true when the caller must give up. The refusal goes to the event report only, without a
// message box.
bool RefuseWhileReportBusy(const QString& what)
{
    if (!g_reportBusy)
        return false;
    ReportEvent(QStringLiteral("%1 was refused: a report is being built or printed").arg(what),
                QStringLiteral("warning"));
    return true;
}

// Hands out a reference, so that the function that prints the pages can be replaced;
// ResetPrintPagesSeam puts the default back.
PrintPagesCall& PrintPagesSeam()
{
    return M().printPages;
}
void ResetPrintPagesSeam()
{
    M().printPages = DefaultPrintPages();
}

// The flag belongs to the module state and not to the form, so it holds for later instances too
// until the module is reset.
bool& PrinterForm::CenteredOnce()
{
    return M().centered;
}

PrinterForm::PrinterForm() : ui::Window(QStringLiteral("PrinterForm"))
{
    actText.Change = [this] { actText_Change(); };
    PrintButt.On(&ui::Control::Click, [this](int index) { PrintButt_Click(index); });
    PdfButt.Click = [this] { PdfButt_Click(); };
    PrinterButt.Click = [this] { PrinterButt_Click(); };
    prnInfoPic.Click = [this] { PrinterButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("printing.htm")); };
    WhereCombo.Click = [this] { WhereCombo_Click(); };
    FormCombo.Click = [this] { FormCombo_Click(); };
    TmpCombo.Click = [this] { TmpCombo_Click(); };
    addText.On(&ui::TextBox::Change, [this](int index) { addText_Change(index); });
    addText.On(&ui::Control::KeyPress, [this](int, int& key) {
        if (key == 13) {
            // Clearing the key stops Enter from being handled any further as a character; it then
            // acts like the update button.
            key = 0;
            addUpdateButt_Click();
        }
    });
    addUpdateButt.Click = [this] { addUpdateButt_Click(); };
    // Scrolling the template fields goes through the full layout, which places them by the bar's
    // value.
    addScroll.Change = [this] { Form_Resize(); };
    addScroll.Scroll = [this] { Form_Resize(); };
    PageButt1.Click = [this] { PageButt_Click(1); };
    PageButt2.Click = [this] { PageButt_Click(2); };
    PageButt3.Click = [this] { PageButt_Click(3); };
    PageButt4.Click = [this] { PageButt_Click(4); };
    ScMinusButt.Click = [this] { ScMinusButt_Click(); };
    ScPlusButt.Click = [this] { ScPlusButt_Click(); };
    GroupButt.Click = [this] { GroupButt_Click(); };
    HScroll1.Change = [this] { PositionPreviewPage(); };
    HScroll1.Scroll = [this] { PositionPreviewPage(); };
    VScroll1.Change = [this] { PositionPreviewPage(); };
    VScroll1.Scroll = [this] { PositionPreviewPage(); };
}

void PrinterForm::Form_Load()
{
    // Level 2 shows the page at (2 + 1) / 5, or 60 percent.
    ZoomLevel = 2;
    Move(0, 0, 13200, 9600);
    actText.SetVisible(false);

    Frame1.Move(kFrameLeft, kFrame1Top, kFrameWidth, kFrame1Height);
    Frame1.SetBorderStyle(0);
    const std::array<std::pair<ui::Label*, ui::ComboBox*>, 3> rows{
        {{&Label7, &WhereCombo}, {&Label6, &FormCombo}, {&Label5, &TmpCombo}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        // The three rows start at 100, 660 and 1220. The last list ends at 1775, just inside the
        // frame's height of 1800.
        const double top = 100 + 560.0 * double(i);
        rows[i].first->Move(120, top, kFrameWidth - 240, 240);
        rows[i].second->Move(120, top + 240, kFrameWidth - 240, 315);
        rows[i].second->SetStyle(2);
    }

    Frame2.SetBorderStyle(0);
    Frame2.Move(kFrameLeft, kFrame1Top + kFrame1Height + 120, kFrameWidth, kFrame2Height);
    // The second option button is created at run time from the first, so it needs its own place
    // and has to be made visible.
    PrintOpt.Load(1);
    PrintOpt(0).Move(120, 120, kFrameWidth - 240, 285);
    PrintOpt(1).Move(120, 420, kFrameWidth - 240, 285);
    PrintOpt(1).SetVisible(true);
    // Option 0 stands for the whole report; PrintRange reads it.
    PrintOpt(0).SetValue(true);
    prnInfoPic.Move(120, 780, kFrameWidth - 240, 330);
    prnInfoPic.SetBorderStyle(0);
    PrinterButt.Move(120, 1200, kFrameWidth - 240, 375);
    PrintButt(0).Move(120, 1680, 1680, 420);
    PdfButt.Move(1920, 1680, 1680, 420);
    HelpButt.Move(120, 2040 + 60, 1680, 375);
    CancelButt.Move(1920, 2040 + 60, 1680, 375);
    CancelButt.SetCancel(true);

    Frame3.SetBorderStyle(0);
    Fr3Pic.SetBorderStyle(0);
    Fr3Pic.Move(0, 360, kFrameWidth - 300, 1000);
    addLab.Design().Move(120, 60, kFrameWidth - 540, 240);
    addText.Design().Move(120, 300, kFrameWidth - 540, 315);
    addUpdateButt.Move(120, 300, 1800, 375);
    addUpdateButt.SetVisible(false);
    addScroll.Move(kFrameWidth - 300, 360, 255, 1000);
    addScroll.SetVisible(false);

    Frame4.SetBorderStyle(0);
    const std::array<ui::CommandButton*, 4> pageButtons{&PageButt1, &PageButt2, &PageButt3, &PageButt4};
    const char* const pageCaptions[] = {"|<", "<", ">", ">|"};
    for (size_t i = 0; i < pageButtons.size(); ++i) {
        // The page label stands between the backward and the forward pair.
        const double left = 60 + 480.0 * double(i) + (i >= 2 ? 1080 : 0);
        // The lefts are 60, 540, 2100 and 2580, which leaves 1020 to 2070 free for the page label.
        pageButtons[i]->Move(left, 60, 450, 420);
        pageButtons[i]->SetCaption(QString::fromLatin1(pageCaptions[i]));
    }
    PageLab.Move(60 + 960, 150, 1050, 270);
    PageLab.SetAlignment(2);
    ScPlusButt.Move(3120, 60, 1200, 420);
    ScMinusButt.Move(4320, 60, 1200, 420);
    GroupButt.Move(6000, 60, 1800, 420);

    BackPic.SetBorderStyle(1);
    BackPic.SetBackColor(draw::RGB(128, 128, 128));
    PageImage.SetBorderStyle(0);
    PageImage.SetBackColor(draw::RGB(255, 255, 255));
    ShadowX.SetBackColor(draw::RGB(64, 64, 64));
    ShadowY.SetBackColor(draw::RGB(64, 64, 64));
    AlertLab.Move(0, 0, 3600, 600);
    AlertLab.SetAlignment(2);
    AlertLab.SetWordWrap(true);
    AlertLab.SetBackColor(draw::RGB(255, 255, 225));
    AlertLab.SetVisible(false);
    HScroll1.Move(0, 0, 1000, 255);
    VScroll1.Move(0, 0, 255, 1000);

    PWPic.Move(0, 0, 4200, 1200);
    PWPic.SetBorderStyle(1);
    PWLab.Move(240, 160, 3720, 270);
    PWLab.SetAlignment(2);
    PWBar.Move(240, 520, 3000, 300);
    PWLab2.Move(3360, 540, 600, 270);
    PWPic.SetVisible(false);

    SetCaption(GetText(475, 0));
    Label5.SetCaption(GetText(470, 0));
    Label6.SetCaption(GetText(470, 1));
    Label7.SetCaption(GetText(470, 2));
    PrintOpt(0).SetCaption(GetText(479, 1));
    PrintOpt(1).SetCaption(GetText(479, 2));
    PrinterButt.SetCaption(GetText(477, 1));
    prnInfoPic.SetToolTipText(GetText(477, 2));
    addUpdateButt.SetCaption(GetText(1700, 1));
    ScPlusButt.SetCaption(GetText(474, 0));
    ScMinusButt.SetCaption(GetText(474, 1));
    PWLab.SetCaption(GetText(1700, 0));
    PrintButt(0).SetCaption(GetText(479, 0));
    PdfButt.SetCaption(GetText(479, 3));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));

    ApplyControlBackground(Frame1, QString(), false, true, true, QStringLiteral("arsel"), -1);
    ApplyControlBackground(Frame2, QString(), false, true, true, QStringLiteral("arsel"), -1);
    UpdateGroupButton();
    // The hook captures this form, so it has to be removed in Form_QueryUnload before the form
    // goes.
    HookWindow(*this, [this](int delta) { ScrollByWheel(VScroll1, delta); });
    ShowPreviewControls(false);
}

void PrinterForm::Form_Activate()
{
    SafeSetFocus(PrintButt(0));
    if (!CenteredOnce()) {
        CenteredOnce() = true;
        CenterOverMainForm(*this);
    }
}

void PrinterForm::Form_QueryUnload(int&, int)
{
    UnhookWindow(*this);
}

// Only hides the form, so the lists and the built pages are still there afterwards.
void PrinterForm::CancelButt_Click()
{
    Hide();
}

// --- preparation ---

void PrinterForm::actText_Change()
{
    // The text that fired this event is not read; it only signals a request. The request itself is
    // in the tags of the two lists and of the print button.
    const QString source = WhereCombo.Tag();
    // A style tag that is not a number asks for no style.
    const QString styleTag = TmpCombo.Tag().trimmed();
    bool number = false;
    const double style = styleTag.toDouble(&number);
    const int32_t styleID = number && std::abs(style) < 2e9 ? RoundHalfEven(style) : -1;
    const bool printNow = ValD(PrintButt(0).Tag()) == 1;
    Prepare(source, styleID, printNow);
}

// Puts the form into a known state for a new request and then starts the chain of lists. When
// WhereCombo_Click returns, the report has been built or a message stands in its place, and so the
// print at once can follow directly.
void PrinterForm::Prepare(const QString& source, int32_t styleID, bool printNow)
{
    WhereCombo.SetTag(source);
    // The style travels in this tag until FillStyleList has used it.
    TmpCombo.SetTag(QString::number(styleID));
    // Forgets the style of the previous request, which would otherwise still be preferred in the
    // style list.
    LastStyleId = -1;
    RecordSourceText.clear();
    Copies = 1;

    const bool choices = HasRight(26) && !HideChoiceFrame;
    Frame1.SetVisible(choices);
    // Without the choice frame the lower frames move up into its place, from 2040 to 120.
    const double frame2Top = choices ? kFrame1Top + kFrame1Height + 120 : kFrame1Top;
    Frame2.Move(kFrameLeft, frame2Top, kFrameWidth, kFrame2Height);
    Frame3.Move(kFrameLeft, frame2Top + kFrame2Height + 200, kFrameWidth, Frame3.Height());
    // Holds for one request, so the next one shows the choices again unless it asks as well.
    HideChoiceFrame = false;
    prnInfoPic.SetLeft(120);
    PrintOpt(0).SetLeft(120);
    PrintOpt(1).SetLeft(120);

    SetCaption(GetText(475, 0));
    Label5.SetCaption(GetText(470, 0));
    Label6.SetCaption(GetText(470, 1));
    Label7.SetCaption(GetText(470, 2));

    // A source such as "2;abc" gives the code 2 and the text "abc"; without a semicolon the text
    // is empty.
    const int semi = source.indexOf(QLatin1Char(';'));
    RecordSourceText = semi >= 0 ? source.mid(semi + 1) : QString();
    FillRecordSourceList(WhereCombo, PrintRecord.ID, RecordSourceText, source);
    const double lead = ValD(source);
    // A missing, zero or oversized code becomes 3.
    const int32_t code = lead != 0 && std::abs(lead) < 2e9 ? RoundHalfEven(lead) : 3;
    // A choice that is already selected fires nothing: the preparation always runs it.
    const int before = WhereCombo.ListIndex();
    if (!SelectByItemData(WhereCombo, code) && WhereCombo.ListCount() > 0)
        WhereCombo.SetListIndex(0);
    if (WhereCombo.ListIndex() == before)
        WhereCombo_Click();
    // A value of 100 or more ends the progress; for the wait panel this hides it and enables the
    // lists again.
    ShowReportProgress(200);
    ShowPrintProgress(200);

    if (printNow) {
        // Cleared before printing, so that the next preparation does not print once more by
        // itself.
        PrintButt(0).SetTag(QString());
        // The button is enabled only when the chain above ended with at least one page, so its
        // state serves as the result of the build.
        if (PrintButt(0).Enabled())
            PrintButt_Click(0);
        else
            ReportEvent(
                QStringLiteral("Nothing was printed: the records to print have no report style or no page"),
                QStringLiteral("log"));
    }
}

// --- the three lists ---

void PrinterForm::WhereCombo_Click()
{
    // The wait panel lets events through while it is updated; a click handled then would replace
    // the run that is still in use.
    if (m_working)
        return;
    const int i = WhereCombo.ListIndex();
    const int32_t code = i >= 0 ? WhereCombo.ItemData(i) : 0;
    // The run must hold the context and the record before the records are collected.
    ReportRun().Run.ReportContext = PrintContext;
    ReportRun().Run.ContextRecord = PrintRecord;
    CollectReportRecords(QString::number(code) + QLatin1Char(' ') + RecordSourceText, PrintRecord);

    const ModelState& model = Model();
    // Limited by the size of FormHasRecords as well, so a larger model cannot index past the
    // array.
    const int forms = std::clamp<int>(model.DatabaseNow.FormCount, 0, int(FormHasRecords.size()));
    FormHasRecords.fill(false);
    const ReportRunModule& run = ReportRun();
    for (int32_t r = 0; r < run.ReportRecordCount; ++r) {
        const int32_t f = GetFormIndex(run.ReportRecordForms[static_cast<size_t>(r)]);
        // Records whose form is not found, or lies beyond the limit, add nothing to the list.
        if (f >= 0 && f < forms)
            FormHasRecords[static_cast<size_t>(f)] = true;
    }
    FormCombo.Clear();
    // The list follows the order of the forms in the model and names a form once, however many
    // records it has.
    for (int f = 0; f < forms; ++f)
        if (FormHasRecords[static_cast<size_t>(f)]) {
            FormCombo.AddItem(model.Forms[f].Name);
            FormCombo.SetItemData(FormCombo.NewIndex(), model.Forms[f].ID);
        }
    PageLab.SetCaption(QStringLiteral("-"));
    FormCombo.SetVisible(FormCombo.ListCount() > 0);
    if (FormCombo.ListCount() > 0) {
        // Selecting the first form fires FormCombo_Click, which filters the records and goes on to
        // the style list.
        FormCombo.SetListIndex(0);
    } else {
        // The pages and the run's page count are dropped together, or the old report could still
        // be printed or paged through.
        m_pages.reset();
        ReportRun().Run.PageCount = 0;
        ShowPreviewControls(false);
        AlertLab.SetCaption(GetText(1515, 0));
        Form_Resize();
    }
    ApplyZoom();
}

void PrinterForm::FormCombo_Click()
{
    if (m_working || FormCombo.ListCount() < 1)
        return;
    // The filter comes first, because filling the style list already builds the report from the
    // records left.
    FilterReportRecords(FormCombo.ItemData(std::max(FormCombo.ListIndex(), 0)));
    FillStyleList();
}

// Lists the styles of the chosen form and selects one. A style asked for by the request, or the
// one used last, wins; otherwise it is the first one marked use_by_default, and otherwise the
// first in the list. Selecting it runs the whole build before this method goes on, so the page
// count tested below is that of the new report.
void PrinterForm::FillStyleList()
{
    TmpCombo.Clear();
    int choice = -1;
    const int32_t formID =
        FormCombo.ListCount() > 0 ? FormCombo.ItemData(std::max(FormCombo.ListIndex(), 0)) : 0;
    const double tagValue = ValD(TmpCombo.Tag());
    const ReportTablesState& rt = ReportTables();
    for (int32_t s = 0; s < rt.StyleCount && s < int32_t(rt.Styles.size()); ++s) {
        const ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
        if (ValD(GetPar(style.Pars, QStringLiteral("formid"))) != formID)
            continue;
        // A system style is listed only when it is the one used last or the one the request names.
        if (!(ValD(GetPar(style.Pars, QStringLiteral("is_system"))) == 0 || style.ID == LastStyleId ||
              style.ID == tagValue))
            continue;
        TmpCombo.AddItem(style.Name);
        const int at = TmpCombo.NewIndex();
        TmpCombo.SetItemData(at, style.ID);
        if (style.ID == LastStyleId)
            choice = at;
        // A tag of -1 asks for no particular style. This assignment also replaces a default found
        // earlier, while the default test below gives way to any choice already made.
        if (tagValue != -1 && style.ID == tagValue)
            choice = at;
        if (GetPar(style.Pars, QStringLiteral("use_by_default")) == QLatin1String("1") && choice == -1)
            choice = at;
    }
    if (choice == -1 && TmpCombo.ListCount() > 0)
        choice = 0;
    // The requested style counts once; after a change of form the ordinary choice applies.
    TmpCombo.SetTag(QStringLiteral("-1"));
    if (choice >= 0) {
        // Selecting the entry already selected fires nothing: the build runs all the same.
        if (TmpCombo.ListIndex() == choice)
            TmpCombo_Click();
        else
            TmpCombo.SetListIndex(choice);
        ShowPreviewControls(PageCount() > 0);
        if (PageCount() <= 0) {
            // A report without a page: the message instead, another style may still be chosen.
            TmpCombo.SetVisible(true);
            AlertLab.SetCaption(GetText(1515, 0));
            Form_Resize();
        }
    } else {
        m_pages.reset();
        ReportRun().Run.PageCount = 0;
        ShowPreviewControls(false);
        AlertLab.SetCaption(GetText(1515, 1));
        Form_Resize();
    }
    ApplyZoom();
}

// Builds the report for the selected style. The style is loaded and its charts filled, a run that
// is thrown away lays the report out, and then the pages are made and the first one is shown. The
// template fields are collected last, from the areas that were just loaded. The printer, grouping
// and typed text handlers come back here whenever the report itself has to change.
void PrinterForm::TmpCombo_Click()
{
    if (m_working)
        return;
    if (TmpCombo.ListCount() < 1) {
        Form_Resize();
        return;
    }
    // Until the method ends, further print requests through PrintAutomatic are refused.
    ReportBusyScope busy;
    ShowReportProgress(0);
    const int32_t styleID = TmpCombo.ItemData(std::max(TmpCombo.ListIndex(), 0));
    // Remembered so that refilling the list for the same form comes back to this style.
    LastStyleId = styleID;
    SetReportDrawFlags(true, false);
    const std::optional<int32_t> index = FindRSIndex(styleID);
    if (!index || !LoadCurrentRS(*index)) {
        // The style went since the list was filled.
        ShowReportProgress(200);
        ShowPrintProgress(200);
        m_pages.reset();
        ReportRun().Run.PageCount = 0;
        ShowPreviewControls(false);
        AlertLab.SetCaption(GetText(1515, 1));
        ShowMessage(GetText(558, 0), kMsgExclamation, QString());
        Form_Resize();
        return;
    }
    ShowReportProgress(25);
    FillReportCharts(false);
    ShowReportProgress(50);
    draw::Printer& printer = draw::ThePrinter();
    m_pageWidth = printer.Width();
    m_pageHeight = printer.Height();
    if (!(m_pageWidth > 0 && m_pageHeight > 0)) {
        // Without a printer the pages take the style's paper, as its PDF file will.
        const QSizeF paper = PaperTwips(
            ClampedInt32(ValD(GetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("prn_size")))),
            ClampedInt32(ValD(GetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("prn_orient")))));
        m_pageWidth = paper.width();
        m_pageHeight = paper.height();
    }
    {
        // The drawing of this run is discarded at the end of the block; it is needed for the
        // report state it leaves, from which MakePages makes the pages.
        draw::Recording scratch;
        PageCanvas measure(&scratch, m_pageWidth, m_pageHeight, true);
        RunReport(measure, RoundHalfEven(m_pageHeight));
    }
    MakePages();
    // The build has taken in all the stored texts, so printing needs no further build until
    // something is typed.
    m_typedSinceBuild = false;
    ShowReportProgress(99);
    Renderer().CurrentPage = 0;
    RenderPreviewPage();
    UpdateGroupButton();
    ShowReportProgress(200);
    ShowPrintProgress(200);

    // Template fields: the special elements of kind 0, each (area, position) once.
    int n = 0;
    // One area can serve in several roles; without this set its elements would get a field for
    // each role.
    std::set<std::pair<int32_t, int>> seen;
    const ReportRunModule& run = ReportRun();
    {
        // While this object lives, setting a text does not count as typing, so addText_Change
        // leaves the stored texts and m_typedSinceBuild alone.
        ui::ProgrammaticChange filling(m_fillingFields);
        for (int a = 0; a < kAreaRoles; ++a) {
            const int32_t areaID = run.CurrentStyle.AreaIDs[static_cast<size_t>(a)];
            if (areaID <= 0)
                continue;
            const ReportArea& area = run.CurrentAreas[static_cast<size_t>(a)];
            for (int e = 0; e < UsedElements(area); ++e) {
                const ReportElement& el = area.Elements[static_cast<size_t>(e)];
                if (el.Kind != kReportSpecial || ValD(GetPar(el.Pars, QStringLiteral("spec"))) != 0)
                    continue;
                if (!seen.insert({areaID, e}).second || n >= kMaxTemplateFields)
                    continue;
                // Fields are created when first needed and used again by later builds.
                if (!addText.Exists(n)) {
                    addText.Load(n);
                    addLab.Load(n);
                }
                // One digit for the role, three spaces, then the element's position: role 2 and
                // position 15 give "2   15". addText_Change cuts the tag at exactly these places,
                // so the two must be changed together.
                addText(n).SetTag(QString::number(a) + QStringLiteral("   ") + QString::number(e));
                addText(n).SetText(GetPar(el.Pars, QStringLiteral("spectext")));
                addLab(n).SetCaption(GetPar(el.Pars, QStringLiteral("specname")) + QLatin1Char(':'));
                addText(n).SetVisible(true);
                addLab(n).SetVisible(true);
                ++n;
            }
        }
    }
    // Fields left from a style with more of them are hidden. LayTemplateFields counts the visible
    // ones from 0 up to the first gap.
    for (int k = n; addText.Exists(k); ++k) {
        addText(k).SetVisible(false);
        addLab(k).SetVisible(false);
    }
    m_fieldCount = n;
    addUpdateButt.SetVisible(n > 0);
    DrawPrinterInfo();
    ApplyZoom();
    Form_Resize();
}

// --- template fields ---

void PrinterForm::addText_Change(int index)
{
    // Only typing by the user goes on from here, not the filling of the fields during a build.
    if (m_working || m_fillingFields || !addText.Exists(index))
        return;
    const QString tag = addText(index).Tag();
    const int slot = ClampedInt32(ValD(tag.left(1)));
    const int position = ClampedInt32(ValD(tag.mid(4)));
    if (slot < 0 || slot >= kAreaRoles)
        return;
    const std::optional<int32_t> area =
        FindAreaIndex(ReportRun().CurrentStyle.AreaIDs[static_cast<size_t>(slot)]);
    if (!area)
        return;
    // The text goes into the stored area and not into the copy the current run draws from. The
    // preview changes when the update button copies the area over, or with the next build.
    ReportArea& stored = ReportTables().Areas[static_cast<size_t>(*area)];
    if (position < 0 || position >= UsedElements(stored))
        return;
    SetPar(stored.Elements[static_cast<size_t>(position)].Pars, QStringLiteral("spectext"),
           addText(index).Text());
    // Printing and PDF output look at this flag and build the report again first.
    m_typedSinceBuild = true;
}

// A quick refresh: the stored areas replace the run's copies and the pages are drawn again, but
// the report is not laid out anew. m_typedSinceBuild therefore stays set, and printing still does
// the complete build.
void PrinterForm::addUpdateButt_Click()
{
    ReportRunModule& run = ReportRun();
    for (int a = 0; a < kAreaRoles; ++a) {
        const int32_t id = run.CurrentStyle.AreaIDs[static_cast<size_t>(a)];
        if (id == -1)
            continue;
        if (const std::optional<int32_t> area = FindAreaIndex(id))
            run.CurrentAreas[static_cast<size_t>(a)] = ReportTables().Areas[static_cast<size_t>(*area)];
    }
    // The same pages again, drawn with the texts as they are now.
    if (m_pages)
        MakePages();
    RenderPreviewPage();
}

// Replaces m_pages with pages for the current run. The old pages hand over their spare layouts
// first, as they are destroyed by the replacement.
void PrinterForm::MakePages()
{
    ReportPages pages = CurrentReportPages(m_pageWidth, m_pageHeight);
    if (m_pages)
        pages.TakeSpareLayouts(*m_pages);
    m_pages.emplace(std::move(pages));
    // ApplyZoom compares this counter, so new pages are painted even when the page number and the
    // zoom are the same.
    ++m_pagesMade;
}

// Does a full build if text was typed since the last one. The build goes back to the first page,
// so the page shown before is selected again, held within a count that may have become smaller.
void PrinterForm::ApplyTypedTemplates()
{
    if (!m_typedSinceBuild)
        return;
    const int32_t page = CurrentPage();
    TmpCombo_Click();
    if (PageCount() > 0 && page != CurrentPage()) {
        Renderer().CurrentPage = std::clamp(page, 0, PageCount() - 1);
        RenderPreviewPage();
    }
}

// --- printing ---

bool PrinterForm::CheckPrinterReady()
{
    draw::Printer& printer = draw::ThePrinter();
    if (printer.Available() && printer.Width() > 0 && printer.Height() > 0)
        return true;
    ShowMessage(GetText(767, 0), kMsgExclamation, QString());
    return false;
}

// The first and last page, counted from 0 and both included: all of a report of five pages is 0 to
// 4. With the other option both are the page shown.
std::pair<int32_t, int32_t> PrinterForm::PrintRange() const
{
    if (!PrintOpt(0).Value())
        return {CurrentPage(), CurrentPage()};
    return {0, PageCount() - 1};
}

void PrinterForm::PrintButt_Click(int)
{
    if (m_working || !m_pages)
        return;
    ApplyTypedTemplates();
    // Tested again, because the build just done may have ended without a page.
    if (!m_pages || PageCount() <= 0)
        return;
    // Drawing for the printer changes the shared page number; this value restores it afterwards.
    const int32_t shown = CurrentPage();
    if (!CheckPrinterReady())
        return;
    ReportBusyScope busy;
    ApplyPrinterSettings(ReportRun().CurrentStyle.Pars);
    draw::Printer& printer = draw::ThePrinter();
    printer.SetCopies(std::max(Copies, 1));
    const std::pair<int32_t, int32_t> range = PrintRange();
    const int32_t first = range.first, last = range.second;
    const int32_t count = PageCount();
    const double height = m_pageHeight;
    // Progress by the page about to be drawn, as the pages are recorded for the printer.
    ReportPages pages(count, m_pageWidth, m_pageHeight,
                      [count, height, first, last](ReportSurface& page, int32_t p) {
                          // The share is taken of the whole report: page index 3 of 10 shows 30
                          // percent. A single page shows no progress.
                          if (first != last)
                              ShowReportProgress(RoundHalfEven(double(p) / double(count) * 100.0));
                          Renderer().CurrentPage = p;
                          DrawReportPage(page, p, true, RoundHalfEven(height));
                      });
    // These pages are made anew for the printer, so paper, orientation and title are carried over
    // from the preview's pages.
    pages.PaperSize = m_pages->PaperSize;
    pages.Orientation = m_pages->Orientation;
    pages.Title = m_pages->Title;
    // Goes through the replaceable function; the callback above runs for the pages as they are
    // needed.
    const bool printed = PrintPagesSeam()(pages, first, last);
    Renderer().CurrentPage = shown;
    ShowReportProgress(200);
    ShowPrintProgress(200);
    if (!printed) {
        // A failure is both logged with the printer's name and shown to the user; the preview is
        // restored either way.
        ReportEvent(QStringLiteral("The report was not printed on %1").arg(printer.DeviceName()),
                    QStringLiteral("warning"));
        ShowMessage(GetText(767, 0), kMsgExclamation, QString());
    }
    RenderPreviewPage();
    ShowPreviewControls(true);
    ApplyZoom();
}

void PrinterForm::PdfButt_Click()
{
    if (m_working || !m_pages)
        return;
    QString path =
        ui::ShowSave(GetText(479, 4), GetText(479, 5), QString(), m_pages->Title, QStringLiteral("pdf"));
    // A cancelled dialog is recognised by an empty path or by the word cancel.
    if (path.isEmpty() || path == QLatin1String("cancel"))
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // After the file dialog, so that cancelling it does not cost a build.
    ApplyTypedTemplates();
    if (!m_pages || PageCount() <= 0)
        return;
    ReportBusyScope busy;
    const int32_t shown = CurrentPage();
    const std::pair<int32_t, int32_t> range = PrintRange();
    WriteReportPdf(*m_pages, range.first, range.second, path);
    // Writing the file may draw pages and so move the shared page number.
    Renderer().CurrentPage = shown;
    RenderPreviewPage();
}

void PrinterForm::PrinterButt_Click()
{
    if (m_working || TmpCombo.ListCount() < 1)
        return;
    const int32_t styleID = TmpCombo.ItemData(std::max(TmpCombo.ListIndex(), 0));
    if (const std::optional<int32_t> index = FindRSIndex(styleID)) {
        // A reference, so the dialog works on the stored style and its settings stay there for
        // later reports.
        QString& pars = ReportTables().Styles[static_cast<size_t>(*index)].Pars;
        if (ShowPrintDialog(pars) != 0) {
            const double copies = ValD(GetPar(pars, QStringLiteral("prn_copies")));
            // Anything outside 1 to 999, including a missing value, counts as one copy.
            Copies = copies >= 1 && copies <= 999 ? RoundHalfEven(copies) : 1;
        }
    }
    // The paper size or orientation may differ now, so the report is laid out again.
    TmpCombo_Click();
}

// --- the wait panel ---

void PrinterForm::ShowPrintProgress(int32_t percent)
{
    // Below 100 the panel is up and the click handlers are blocked by m_working; 100 or more takes
    // it down. Callers pass 200 to end it, and a path that leaves this out would keep the dialog
    // locked.
    if (percent < 100) {
        m_working = true;
        PWPic.SetVisible(true);
        PWPic.ZOrder(0);
        PWBar.SetValue(std::clamp(percent, 0, 100));
        PWLab2.SetCaption(QString::number(percent) + QLatin1Char('%'));
        WhereCombo.SetEnabled(false);
        FormCombo.SetEnabled(false);
        TmpCombo.SetEnabled(false);
        // Lets the panel paint itself during long work. The flag and the disabled lists are set
        // before this, because events handled here could otherwise start another build.
        if (Visible())
            ui::DoEvents();
    } else {
        m_working = false;
        PWPic.SetVisible(false);
        WhereCombo.SetEnabled(true);
        FormCombo.SetEnabled(true);
        TmpCombo.SetEnabled(true);
    }
}

// --- the preview ---

int32_t PrinterForm::CurrentPage() const
{
    return Renderer().CurrentPage;
}
int32_t PrinterForm::PageCount() const
{
    return m_pages ? m_pages->PageCount() : 0;
}

// Brings the page number into range and updates the label and buttons; the painting itself is left
// to ApplyZoom. The label counts from 1, so index 0 of 5 pages reads 1/5.
void PrinterForm::RenderPreviewPage()
{
    const int32_t count = PageCount();
    if (count <= 0) {
        PageLab.SetCaption(QStringLiteral("-"));
        return;
    }
    Renderer().CurrentPage = std::clamp(CurrentPage(), 0, count - 1);
    PageLab.SetCaption(QString::number(CurrentPage() + 1) + QLatin1Char('/') + QString::number(count));
    UpdatePageButtons();
    ApplyZoom();
}

void PrinterForm::ApplyZoom()
{
    // The print button is enabled only with pages to show, so it also tells whether zooming makes
    // sense.
    const bool printable = PrintButt(0).Enabled();
    ScMinusButt.SetEnabled(printable && ZoomLevel > 0);
    ScPlusButt.SetEnabled(printable && ZoomLevel < 4);
    const int32_t shownPage = std::clamp(CurrentPage(), 0, std::max(PageCount() - 1, 0));
    const PaintedPage wanted{m_pagesMade, shownPage, ZoomLevel};
    // The page is painted again only when the pages, the page or the zoom changed.
    if (m_pages && PageCount() > 0 && !(wanted == m_painted)) {
        m_painted = wanted;
        // Levels 0 to 4 give 20, 40, 60, 80 and 100 percent.
        const double zoom = (ZoomLevel + 1) / 5.0;
        const double width = m_pageWidth * zoom;
        const double height = m_pageHeight * zoom;
        // A page 11906 twips wide at 60 percent is 7143.6 twips, and at 15 twips to the pixel that
        // makes 476 pixels. The lower limit of 1 avoids an empty image.
        const QSize pixels(std::max(1, int(std::lround(width / kPixel))),
                           std::max(1, int(std::lround(height / kPixel))));
        m_pixels = pixels;
        // An empty part marks that nothing of the new page is painted yet. Without it, placing the
        // page below would make PositionPreviewPage paint too early, before the part in view is
        // known.
        m_paintedPart = QRect();
        PageImage.Move(PageImage.Left(), PageImage.Top(), width, height);
        // Placed first: the part in view is painted now, the rest when it comes into view.
        UpdatePreviewScrollRange();
        const draw::Recording& rec = m_pages->PageToPaint(shownPage);
        // Printing and PDF draw the page again; the preview keeps only what it shows.
        Renderer().CurrentPage = shownPage;
        const QRect shown = ShownPagePart();
        // If no part is in view, for instance before the window has its size, the whole page is
        // painted.
        PaintPreviewPage(rec, shown.isEmpty() ? QRect(QPoint(0, 0), pixels) : shown);
        return;
    }
    UpdatePreviewScrollRange();
}

// The part of the page image inside the preview area, in the image's pixels.
QRect PrinterForm::ShownPagePart() const
{
    const QWidget* page = PageImage.Canvas();
    const QWidget* area = BackPic.Canvas();
    if (!page || !area)
        return {};
    // The view's rectangle is moved into the page's coordinates and cut to the page: a page at
    // (-200, -300) shows its pixels from (200, 300) onwards.
    return area->rect().translated(-page->mapTo(area, QPoint(0, 0))) & QRect(QPoint(0, 0), m_pixels);
}

// The page painted straight into the box's own image at the size shown: no canvas of the
// whole page at its printed size, no scaled copy, no picture copied in. Only what reaches
// `part` is painted, and its pixels are those of the whole page. A page kept from before
// with the same content, zoom and size is shown as it was painted instead.
void PrinterForm::PaintPreviewPage(const draw::Recording& rec, const QRect& part)
{
    QImage& image = PageImage.ImageRef();
    KeptPage want;
    // The key describes everything that affects the pixels, so pages are recognised by content and
    // not by number. Going back to an earlier page or zoom can then use the kept image.
    want.content = draw::PageContent(rec, 0);
    want.zoom = m_painted.zoom;
    want.pixels = m_pixels;
    want.imageSize = image.size();
    // System colours of the page are the palette's.
    want.palette = QGuiApplication::palette().cacheKey();
    const auto same =
        std::find_if(m_kept.begin(), m_kept.end(), [&](const KeptPage& k) { return k.SameAs(want); });
    // A kept image serves only if it covers the part now wanted.
    if (same != m_kept.end() && same->part.contains(part)) {
        // Moves the match to the front and leaves the others in order, so the end of the list is
        // the page unused for longest.
        std::rotate(m_kept.begin(), same, same + 1);
        image = m_kept.front().image;
        m_paintedPart = m_kept.front().part;
        PageImage.UpdateUncovered({&HScroll1, &VScroll1});
        return;
    }
    // The same page with too small a part is replaced by the image about to be painted.
    if (same != m_kept.end())
        m_kept.erase(same);
    if (!image.isDetached()) {
        // Shared with a kept page: painted into an image of its own, the one of the page kept
        // longest when the list is full (its memory is warm), else a new one.
        QImage own;
        if (m_kept.size() >= kKeptPages) {
            own = std::move(m_kept.back().image);
            m_kept.pop_back();
        }
        // A reused image must match in size and format and must not be shared with anyone, or
        // painting would alter or copy another picture.
        if (own.size() != image.size() || own.format() != image.format() || !own.isDetached())
            own = QImage(image.size(), image.format());
        image = std::move(own);
    }
    const double zoom = (m_painted.zoom + 1) / 5.0;
    // The page is white even when the recording has no resolution and nothing is painted on it.
    image.fill(Qt::white);
    if (rec.Dpi() > 0) {
        // The painter must end with this block: copying a QImage that is still being painted on
        // makes a full copy instead of sharing it.
        QPainter painter(&image);
        painter.setClipRect(QRect(QPoint(0, 0), m_pixels));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The screen has 1440 / 15 = 96 dots per inch. At 60 percent a recording of 600 dots per
        // inch is scaled by 96 * 0.6 / 600 = 0.096.
        const double scale = (1440.0 / kPixel) * zoom / rec.Dpi();
        if (part.contains(QRect(QPoint(0, 0), m_pixels)))
            draw::PaintRecording(painter, rec, 0, scale);
        else
            draw::PaintRecordingPart(painter, rec, 0, scale, part);
    }
    ++m_pagesPainted;
    m_paintedPart = part;
    // From here the box and the kept page share one image, which the isDetached test finds at the
    // next painting.
    want.image = image;
    want.part = part;
    m_kept.insert(m_kept.begin(), std::move(want));
    if (m_kept.size() > kKeptPages)
        m_kept.pop_back();
    // The scroll bars stand over the page and paint all of their area themselves.
    PageImage.UpdateUncovered({&HScroll1, &VScroll1});
}

void PrinterForm::UpdatePageButtons()
{
    const bool notFirst = CurrentPage() != 0;
    const bool notLast = CurrentPage() != PageCount() - 1;
    PageButt1.SetEnabled(notFirst);
    PageButt2.SetEnabled(notFirst);
    PageButt3.SetEnabled(notLast);
    PageButt4.SetEnabled(notLast);
}

void PrinterForm::PageButt_Click(int which)
{
    if (m_working || PageCount() <= 0)
        return;
    int32_t page = CurrentPage();
    switch (which) {
    case 1:
        page = 0;
        break;
    case 2:
        page -= 1;
        break;
    case 3:
        page += 1;
        break;
    default:
        page = PageCount() - 1;
        break;
    }
    // Steps before the first or after the last page are held at the ends.
    Renderer().CurrentPage = std::clamp(page, 0, PageCount() - 1);
    RenderPreviewPage();
}

void PrinterForm::ScMinusButt_Click()
{
    if (ZoomLevel > 0)
        --ZoomLevel;
    ApplyZoom();
}
void PrinterForm::ScPlusButt_Click()
{
    if (ZoomLevel < 4)
        ++ZoomLevel;
    ApplyZoom();
}

// Works out how far the preview can scroll. The extra 1500 twips leave room around the page at the
// far end, and a page well inside the view gets 0 steps, which PositionPreviewPage takes as the
// sign to centre it.
void PrinterForm::UpdatePreviewScrollRange()
{
    const auto range = [](double page, double area) {
        const double steps = std::floor((page - area + 1500) / kScrollStep);
        return steps < 0 ? 0 : int(std::min(steps, 32767.0));
    };
    // During the first build the page box is still hidden, so having pages is enough for a scroll
    // range.
    const bool shown = PageImage.Visible() || (m_pages && PageCount() > 0);
    HScroll1.SetMax(shown ? range(PageImage.Width(), BackPic.Width()) : 0);
    VScroll1.SetMax(shown ? range(PageImage.Height(), BackPic.Height()) : 0);
    PositionPreviewPage();
}

void PrinterForm::PositionPreviewPage()
{
    double left = 0, top = 0;
    if (HScroll1.Max() == 0)
        left = (BackPic.Width() - PageImage.Width() - VScroll1.Width()) / 2;
    else
        left = kScrollStep - HScroll1.Value() * kScrollStep;
    if (VScroll1.Max() == 0)
        top = (BackPic.Height() - PageImage.Height() - HScroll1.Height()) / 2;
    else
        top = kScrollStep - VScroll1.Value() * kScrollStep;
    PageImage.Move(left, top, PageImage.Width(), PageImage.Height());
    PositionPageShadows();
    // Scrolled or widened beyond what was painted: the whole page, once.
    const QRect shown = ShownPagePart();
    // An empty painted part means ApplyZoom is still at work and will paint by itself. The page
    // number comes from m_painted, since that is the page the box holds, even if another has been
    // selected since.
    if (!m_paintedPart.isNull() && !shown.isEmpty() && !m_paintedPart.contains(shown) && m_pages &&
        m_painted.page >= 0 && m_painted.page < PageCount())
        PaintPreviewPage(m_pages->Page(m_painted.page), QRect(QPoint(0, 0), m_pixels));
}

void PrinterForm::PositionPageShadows()
{
    const double left = PageImage.Left(), top = PageImage.Top();
    const double width = PageImage.Width(), height = PageImage.Height();
    // Both shadows overlap the page by 20 and stick out by 50 twips, and they start 50 further
    // along its edge, which makes the page appear raised.
    ShadowX.Move(left + width - 20, top + 50, 70, height);
    ShadowY.Move(left + 50, top + height - 20, width, 70);
}

// Switches between the preview with its controls and the message in AlertLab, so one of the two is
// visible. The enabled state of the print button set here is read by Prepare and ApplyZoom.
void PrinterForm::ShowPreviewControls(bool show)
{
    PageImage.SetVisible(show);
    ShadowX.SetVisible(show);
    ShadowY.SetVisible(show);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&PageButt1, &PageButt2, &PageButt3, &PageButt4, &ScPlusButt,
                                             &ScMinusButt, &PrinterButt, &PrintButt(0), &PdfButt})
        c->SetEnabled(show);
    prnInfoPic.SetVisible(show);
    PrintOpt(0).SetEnabled(show);
    PrintOpt(1).SetEnabled(show);
    Frame3.SetVisible(show);
    TmpCombo.SetVisible(show);
    AlertLab.SetVisible(!show);
    if (show)
        UpdatePageButtons();
    else
        PageLab.SetCaption(QStringLiteral("-"));
}

void PrinterForm::UpdateGroupButton()
{
    const int32_t groupBy =
        RoundHalfEven(ValD(GetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("group_by"))));
    // Showing only the groups needs a style that groups and at least one record.
    GroupButt.SetEnabled(groupBy != 0 && ReportRun().Run.RecordCount >= 1);
    GroupButt.SetCaption(GetText(485, Renderer().GroupsOnly ? 1 : 0));
}

void PrinterForm::GroupButt_Click()
{
    if (m_working)
        return;
    Renderer().GroupsOnly = !Renderer().GroupsOnly;
    // The number and content of the pages change with the setting, so the report is built again.
    TmpCombo_Click();
}

void PrinterForm::DrawPrinterInfo()
{
    const QString name = draw::ThePrinter().DeviceName();
    // The printer's name and the box's size together tell whether the drawing is still right; when
    // neither changed it is left as it is.
    const QString drawn = name + QLatin1Char('|') + QString::number(prnInfoPic.Width()) + QLatin1Char('x') +
                          QString::number(prnInfoPic.Height());
    if (drawn == m_printerInfoDrawn)
        return;
    m_printerInfoDrawn = drawn;
    prnInfoPic.Cls();
    // The box's colour as drawn, not the system colour it names.
    const int32_t back = int32_t(prnInfoPic.Point(0, 5 * kPixel));
    const double width = prnInfoPic.Width();
    const double height = prnInfoPic.Height();
    for (int i = 1; i <= 3; ++i) {
        // The shift goes 10, 5, 0 from the edge inwards, so the three lines at the top and at the
        // bottom fade into the background.
        const long long colour = ShiftColor(back, 5 * (3 - i));
        prnInfoPic.Line(0, (i - 1) * kPixel, std::min(width, 500.0 * kPixel), (i - 1) * kPixel, colour);
        prnInfoPic.Line(0, height - i * kPixel, std::min(width, 500.0 * kPixel), height - i * kPixel, colour);
    }
    PictureBoxSurface surface(prnInfoPic);
    // The grey copy goes first and one pixel lower to the right; the blue text over it then seems
    // to cast a shadow.
    DrawTextLines(surface, 2 * kPixel, 2 * kPixel, name, QString(), int32_t(draw::RGB(100, 100, 100)), 0);
    DrawTextLines(surface, 1 * kPixel, 1 * kPixel, name, QString(), int32_t(draw::RGB(0, 0, 255)), 0);
}

// --- layout ---

void PrinterForm::Form_Resize()
{
    const double cw = ScaleWidth();
    const double ch = ScaleHeight();
    // The preview area comes first, as the message, the scroll bars and the scroll range are
    // computed from its size. Widths are held at zero or more for a very small window.
    BackPic.Move(kBackLeft, kBackTop, NonNegative(cw - kBackLeft - 100), NonNegative(ch - kBackTop - 100));
    AlertLab.Move((BackPic.Width() - AlertLab.Width()) / 2, (BackPic.Height() - AlertLab.Height()) / 2);
    VScroll1.Move(NonNegative(BackPic.Width() - VScroll1.Width() - kPixel), 0, VScroll1.Width(),
                  NonNegative(BackPic.Height() - HScroll1.Height() - kPixel));
    HScroll1.Move(0, NonNegative(BackPic.Height() - HScroll1.Height() - kPixel),
                  NonNegative(BackPic.Width() - VScroll1.Width() - kPixel), HScroll1.Height());
    Frame4.Move(kBackLeft, kFrame4Top, NonNegative(cw - kBackLeft), kFrame4Height);
    // The two zoom buttons share what the page buttons and the group button leave: a client width
    // of 13200 gives (13200 - 3960 - 3120 - 100 - 1800 - 100) / 2 = 2060.
    const double half = NonNegative((cw - kBackLeft - ScPlusButt.Left() - 100 - GroupButt.Width() - 100) / 2);
    ScPlusButt.SetWidth(half);
    ScMinusButt.Move(ScPlusButt.Left() + half - kPixel, ScMinusButt.Top(), NonNegative(half - 2 * kPixel),
                     ScMinusButt.Height());
    GroupButt.SetLeft(cw - kBackLeft - GroupButt.Width() - 100 - 2 * kPixel);
    Frame3.SetHeight(NonNegative(ch - Frame3.Top() - 100));
    Fr3Pic.SetHeight(NonNegative(Frame3.Height() - Fr3Pic.Top() - 100));
    PWPic.Move((cw - PWPic.Width()) / 2, (ch - PWPic.Height()) / 2);
    UpdatePreviewScrollRange();
    LayTemplateFields();
    const QSizeF frame3(Frame3.Width(), Frame3.Height());
    // This method also runs for each scroll of the fields, so the frame's background is applied
    // again only when its size has changed.
    if (frame3 != m_frame3Drawn) {
        m_frame3Drawn = frame3;
        ApplyControlBackground(Frame3, GetText(476, 0), false, true, true, QStringLiteral("arsel"), -1);
    }
}

// Places the visible fields one below the other, each label 240 above its box and the update
// button after the last. The bar moves them by whole rows.
void PrinterForm::LayTemplateFields()
{
    int count = 0;
    while (addText.Exists(count) && addText(count).Visible())
        ++count;
    const double scroll = addScroll.Value();
    for (int k = 0; k < count; ++k) {
        const double top = 300 + kFieldRow * k - kFieldRow * scroll;
        addText(k).SetTop(top);
        addLab(k).SetTop(top - 240);
    }
    addUpdateButt.SetTop(300 + kFieldRow * count - kFieldRow * scroll);
    if (count == 0) {
        addScroll.SetVisible(false);
        return;
    }
    const double overflow = kFieldRow * count + addUpdateButt.Height() + 1100 - Frame3.Height();
    addScroll.SetVisible(overflow > 0);
    addScroll.SetHeight(NonNegative(Frame3.Height() - addScroll.Top() - 100));
    // Any started row counts as a full step, so the update button can be scrolled into view.
    addScroll.SetMax(overflow > 0 ? int(std::floor(overflow / kFieldRow)) + 1 : 0);
}

// --- the one dialog and its callers ---

PrinterForm& PrinterFormWindow()
{
    return ui::Default<PrinterForm>();
}

// Looks through the list of forms by name and does not call PrinterFormWindow, so asking leaves
// the default instance alone.
bool PrinterFormLoaded()
{
    for (ui::Window* w : ui::Forms())
        if (w->Name() == QLatin1String("PrinterForm") && w->IsLoaded())
            return true;
    return false;
}

void PrintAutomatic(ActionContext& context, RecordData& record, const QString& recordSource,
                    int32_t reportStyleID, int32_t printNow, bool hideChoices)
{
    if (RefuseWhileReportBusy(QStringLiteral("A print request")))
        return;
    PrinterForm& form = PrinterFormWindow();
    // The context, record and tags must be complete before actText changes below, since that
    // change runs the whole preparation at once.
    form.PrintContext = context;
    form.PrintRecord = record;
    form.WhereCombo.SetTag(recordSource);
    form.TmpCombo.SetTag(QString::number(reportStyleID));
    // A PDF file can always be written, so the dialog opens without a printer; a print at
    // once needs somewhere to print.
    if (printNow != 0 && !CheckPrinter() && !draw::ThePrinter().Available()) {
        ShowMessage(GetText(1567, 1), kMsgExclamation, QString());
        return;
    }
    // Only ever set here; Prepare clears it after use.
    if (hideChoices)
        form.HideChoiceFrame = true;
    form.PrintButt(0).SetTag(QString::number(printNow));
    // The text has to differ from the previous one, because setting the same text again fires no
    // change. The time of day, a random number and the second make a repeat unlikely.
    form.actText.SetText(QString::number(vb::Timer(), 'f', 3) + QString::number(vb::Rnd()) +
                         QString::number(QDateTime::currentDateTime().time().second()));
    // The report is already built when the dialog appears. A print at once has also finished by
    // then, without the form being shown.
    if (printNow == 0) {
        FlushRefreshBatch();
        form.Show(ui::vbModal);
    }
}
