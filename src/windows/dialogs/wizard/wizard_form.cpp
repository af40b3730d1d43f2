/*
 * Runs the one window that the wizard kinds share: it lays out the frame, shows the page for the
 * current kind and step, and passes Finish on to that kind. A change of actText starts a run: the
 * kind is read from its Tag, the steps are reset, the kind's set-up runs and the first step
 * appears. Next and Back change Steps and then go through ShowStep, which hides every page before
 * it shows one. Calls that reach outside the window, such as opening an address or loading a
 * picture, go through g_calls, whose entries can be replaced.
 */
#include "windows/dialogs/wizard/wizard_form.h"
#include "common/hook_table.h"

#include "engine/users/help_access.h"
#include "common/system_helpers.h"
#include "engine/database/storage_doors.h"
#include "platform/draw/picture.h"
#include "startup/startup_hooks.h"
#include "platform/storage/storage_net.h"
#include "windows/common/window_helpers.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/wizard/form_templates.h"
#include "common/number_text.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <QDesktopServices>
#include <QIcon>
#include <QStyle>
#include <QUrl>

#include <cmath>
#include <initializer_list>
#include "platform/vb/module_reset.h"

namespace {

// The text reaches the program through a file of the program's own temp folder (owner only),
// gone once the program has it open.
bool StartDetachedWithInput(const QString& program, const QStringList& arguments, const QString& input)
{
    const QString folder = GetTempFolder();
    if (folder.isEmpty())
        return false;
    // The folder is joined by plain concatenation, so it has to end with a separator. Qt puts a
    // unique name in place of the X's and removes the file when this object goes out of scope.
    QTemporaryFile in(folder + QStringLiteral("input-XXXXXX"));
    // The program opens the file by its name, so text still waiting in the buffer would be missing
    // from its input; flush writes it out.
    if (!in.open() || in.write(input.toUtf8()) < 0 || !in.flush())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(in.fileName());
    return process.startDetached();
}

WizardWindowCalls DefaultCalls()
{
    WizardWindowCalls c;
    c.OpenUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    c.ShowHelp = [](const QString& page) { ::ShowHelp(page); };
    // Known by its first bytes: asking every image plugin would load them all at the first start.
    c.LoadPicture = [](const QString& path) { return draw::LoadPicture(path); };
    c.ComputerAddresses = [] { return ffGetComputerIPs(); };
    c.StartDetached = StartDetachedWithInput;
    c.CopyDatabase = [](const QString& target) {
        const bool copied = CopyDatabaseFile(target, [](int32_t percent) {
            StartupCalls().ShowProgress(QString::number(percent), GetText(511, 2), false);
        });
        // Runs after a failed copy as well as a successful one, which is why the result is held in
        // a variable.
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        return copied;
    };
    c.ScreenSize = ScreenSizeTwips;
    return c;
}
// A static inside a function is built at the first call, so g_calls below refers to a finished
// table whatever the order of static initialization.
HookTable<WizardWindowCalls>& WizardWindowCallsTable()
{
    static HookTable<WizardWindowCalls> table(
        "WizardWindowCalls", DefaultCalls(),
        {ZYM_HOOK_SEAM(WizardWindowCalls, OpenUrl), ZYM_HOOK_SEAM(WizardWindowCalls, ShowHelp),
         ZYM_HOOK_SEAM(WizardWindowCalls, LoadPicture), ZYM_HOOK_SEAM(WizardWindowCalls, ComputerAddresses),
         ZYM_HOOK_SEAM(WizardWindowCalls, StartDetached), ZYM_HOOK_SEAM(WizardWindowCalls, CopyDatabase),
         ZYM_HOOK_SEAM(WizardWindowCalls, ScreenSize)});
    return table;
}
// This is a reference into the table. ResetWizardWindowHooks assigns through it, so a reference
// handed out by WizardWindowHooks stays valid and sees the new entries.
WizardWindowCalls& g_calls = WizardWindowCallsTable().Calls();

// The frame, in twips: the picture on the left, the header and the pages right of it, the
// buttons along the bottom.
constexpr double kWindowWidth = 7560;
constexpr double kWindowHeight = 4920;
// The page area ends at 2160 + 5280 = 7440, 120 short of the window's width, and at 600 + 3300 =
// 3900, 180 above the buttons.
constexpr double kPageLeft = 2160;
constexpr double kPageTop = 600;
constexpr double kPageWidth = 5280;
constexpr double kPageHeight = 3300;
constexpr double kButtonTop = 4080;
constexpr double kButtonWidth = 1095;
constexpr double kButtonHeight = 375;

constexpr int kEnter = 13;

// Without a desktop icon theme the style's icon is Qt's own picture of it: read that as the
// program reads its pictures, since the style's reader asks every image plugin first and so
// loads them all at the first start.
QImage StandardIcon(QStyle::StandardPixmap which, const QString& builtIn)
{
    if (QIcon::themeName().isEmpty()) {
        const QImage own =
            draw::LoadPicture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + builtIn);
        // A picture that could not be read has size 0 by 0, fails this test and leaves the work to
        // the style.
        if (own.width() == 16 && own.height() == 16)
            return own.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return QApplication::style()->standardIcon(which).pixmap(16, 16).toImage();
}

}  // namespace

WizardWindowCalls& WizardWindowHooks()
{
    return g_calls;
}
void ResetWizardWindowHooks()
{
    g_calls = DefaultCalls();
}

WizardForm::WizardForm() : ui::Window(QStringLiteral("WizardForm"))
{
    actText.Change = [this] { actText_Change(); };
    NextButt.Click = [this] { NextButt_Click(); };
    BackButt.Click = [this] { BackButt_Click(); };
    FinButt.Click = [this] { FinButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    GetHelpButt.Click = [this] { GetHelpButt_Click(); };
    WizPic.Click = [this] { WizPic_Click(); };
    // The index is captured by value for each option. A double click or Enter on an option runs
    // Finish directly.
    for (int i = 0; i < 4; ++i) {
        ui::OptionButton& o = WelcomeOpt(i);
        o.Click = [this, i] { WelcomeOpt_Click(i); };
        o.DblClick = [this] { FinButt_Click(); };
        o.KeyPress = [this](int& key) { RunFinishShortcut(key); };
    }
    WelcomeFiles2.GotFocus = [this] { WelcomeFiles2_GotFocus(); };
    WelcomeFiles2.DblClick = [this] { FinButt_Click(); };
    WelcomeFiles2.ItemClick = [this](ui::ListItem*) { WelcomeFiles2_ItemClick(); };
    WelcomeFiles2.KeyPress = [this](int& key) { RunFinishShortcut(key); };
    ClearFilesLab.Click = [this] { ClearFilesLab_Click(); };
    netSaveButt.Click = [this] { netSaveButt_Click(); };
    NetCHelpLab.Click = [this] { NetCHelpLab_Click(); };
    NetSLinkLab0.Click = [this] { NetSLinkLab_Click(0); };
    NetSLinkLab1.Click = [this] { NetSLinkLab_Click(1); };
    for (int i = 0; i < 2; ++i) {
        ui::OptionButton& o = UseWizOpt(i);
        o.Click = [this, i] { UseWizOpt_Click(i); };
        // Shortcuts to Next, whether or not the button is enabled; Next itself never moves
        // past the last step.
        o.DblClick = [this] { NextButt_Click(); };
        o.KeyPress = [this](int& key) {
            if (key != kEnter)
                return;
            key = 0;
            NextButt_Click();
        };
    }
}

// Serves the welcome options and the file list. Keys other than Enter pass through unchanged.
void WizardForm::RunFinishShortcut(int& keyAscii)
{
    if (keyAscii != kEnter)
        return;
    // Taken here, so that no button of the window hears the same Enter.
    keyAscii = 0;
    FinButt_Click();
}

void WizardForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    // Only the size is set here; the position is left as it stands.
    Move(Left(), Top(), kWindowWidth, kWindowHeight);
    // Never shown: the box serves as a trigger, since changing its text runs actText_Change.
    actText.SetVisible(false);

    WizPic.Move(120, 120, 1920, kButtonTop - 240);
    WizPic.SetBorderStyle(0);
    WizPic.SetBackColor(ui::RGB(255, 255, 255));
    const QImage wiz =
        g_calls.LoadPicture(Globals().AppPath + Globals().EngineDir + QStringLiteral("wiz.bmp"));
    // Without the picture file the white background simply stays.
    if (!wiz.isNull())
        WizPic.SetPicture(wiz);

    // The label stays hidden because StepPic draws the caption in its place; SetStepHeader still
    // keeps the label's text up to date.
    StepLab.SetVisible(false);
    StepLab.Move(kPageLeft, 120, kPageWidth, 360);
    StepPic.Move(kPageLeft, 150, kPageWidth, 390);
    StepPic.SetBorderStyle(0);
    // Keeps the printed caption, so that it survives when the window is covered and painted again.
    StepPic.SetAutoRedraw(true);
    QFont headerFont = StepPic.Font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(11);
    StepPic.SetFont(headerFont);
    StepPic.ZOrder(0);

    // Works out to 7560 - 120 - 4380 - 180 = 2880. Four buttons with gaps of 60 then end at 7440,
    // in line with the pages.
    const double buttonsLeft = kWindowWidth - 120 - 4 * kButtonWidth - 3 * 60;
    GetHelpButt.Move(120, kButtonTop, kButtonWidth, kButtonHeight);
    BackButt.Move(buttonsLeft, kButtonTop, kButtonWidth, kButtonHeight);
    NextButt.Move(buttonsLeft + (kButtonWidth + 60), kButtonTop, kButtonWidth, kButtonHeight);
    FinButt.Move(buttonsLeft + 2 * (kButtonWidth + 60), kButtonTop, kButtonWidth, kButtonHeight);
    CancelButt.Move(buttonsLeft + 3 * (kButtonWidth + 60), kButtonTop, kButtonWidth, kButtonHeight);
    GetHelpButt.SetCaption(GetText(5, 1));
    CancelButt.SetCaption(GetText(4, 0));
    FinButt.SetCaption(GetText(1905, 0));
    BackButt.SetCaption(GetText(1905, 1));
    NextButt.SetCaption(GetText(1905, 2));

    for (ui::PictureBox* page : {&WelcomeFrame, &UseWizFrame})
        PlacePage(*page);
    for (int i = 0; i < 4; ++i)
        WelcomeOpt(i).SetCaption(GetText(1940, i + 1));
    WelcomeLab.SetCaption(QStringLiteral("Recent databases:"));
    ClearFilesLab.SetForeColor(ui::RGB(0, 0, 200));
    QFont linkFont = ClearFilesLab.Font();
    linkFont.setUnderline(true);
    ClearFilesLab.SetFont(linkFont);
    ClearFilesLab.SetAlignment(ui::vbRightJustify);
    ClearFilesLab.SetMousePointer(ui::vbArrow);
    m_icons.SetImageSize(16, 16);
    // SetWelcomeFiles picks a row's icon by these key names, so they have to agree with the Icon
    // text of the rows.
    m_icons.Add(QStringLiteral("open"),
                StandardIcon(QStyle::SP_DirOpenIcon, QStringLiteral("diropen-16.png")));
    m_icons.Add(QStringLiteral("filekrx"), StandardIcon(QStyle::SP_FileIcon, QStringLiteral("file-16.png")));
    WelcomeFiles2.SetView(ui::lvwReport);
    WelcomeFiles2.SetHideColumnHeaders(true);
    WelcomeFiles2.AddColumn(QString(), 4500);
    WelcomeFiles2.SetSmallIcons(&m_icons);
    WelcomeFiles2.SetIcons(&m_icons);

    UseWizOpt0.Move(240, 360, 2520, 255);
    UseWizOpt1.Move(240, 720, 2520, 255);
    UseWizOpt0.SetCaption(QStringLiteral("12empty"));
    UseWizOpt1.SetCaption(QStringLiteral("12form"));
    IsWizPic.Move(2880, 240, 2160, 2640);
    IsWizPic.SetBorderStyle(0);
    IsWizPic.SetBackColor(ui::RGB(255, 255, 255));

    // Pages that HideAllPages tests with Made() are not loaded here; the Place functions below
    // position and load them.
    LoadNetPages();
    LoadQueryPage();
    PlacePage(Import.ImportFrame);
    Import.Load();
    LoadTotalsPage();
    LoadChartPages();
    PlacePage(Folder.RootFrame0);
    Folder.Load();
    SetWindowIcon(Widget(), QStringLiteral("M"), true);
}

namespace {
// These pages keep their frames' borders; they are hidden until their step shows them.
void PlaceFrames(std::initializer_list<ui::PictureBox*> frames)
{
    for (ui::PictureBox* frame : frames) {
        frame->Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        frame->SetVisible(false);
    }
}
}  // namespace

// The form is not needed here, but the parameter gives this function the same shape as those that
// call PlacePage on it.
void WizardForm::PlaceTextOutputPage(WizardForm&, TextOutputPage& page)
{
    PlaceFrames({&page.toFrame});
    page.Load();
}

void WizardForm::PlaceFieldOrderPage(WizardForm&, FieldOrderPage& page)
{
    PlaceFrames({&page.FormFieldsFrame});
    page.Load();
}

void WizardForm::PlaceOutputTemplatePage(WizardForm&, OutputTemplatePage& page)
{
    PlaceFrames({&page.newTOFrame});
    page.Load();
}

void WizardForm::PlaceReportStylePages(WizardForm&, ReportStylePage& page)
{
    PlaceFrames({&page.tmpFrame0, &page.tmpFrame1, &page.tmpFrame2});
    page.Load();
}

// These frames go through PlacePage, which takes away their border, unlike PlaceFrames.
void WizardForm::PlaceRecordTypePages(WizardForm& w, RecordTypePage& page)
{
    for (ui::PictureBox* frame : {&page.frFrame0, &page.frFrame1, &page.frFrame2})
        w.PlacePage(*frame);
    page.Load();
}

void WizardForm::PlaceNewDatabasePages(WizardForm& w, NewDatabasePage& page)
{
    for (ui::PictureBox* frame : {&page.NewDBFrame0, &page.NewDBFrame1, &page.NewDBFrame3})
        w.PlacePage(*frame);
    page.Load();
}

void WizardForm::PlaceRulePage(WizardForm& w, RulePage& page)
{
    w.PlacePage(page.RuleFrame);
    page.Load();
}

void WizardForm::PlaceParserFieldPage(WizardForm& w, ParserFieldPage& page)
{
    w.PlacePage(page.psFrame);
    page.Load();
}

void WizardForm::PlaceTextImportPages(WizardForm& w, TextImportPage& page)
{
    for (ui::PictureBox* frame : {&page.NewPSFrame0, &page.NewPSFrame1, &page.NewPSFrame2})
        w.PlacePage(*frame);
    page.Load();
}

void WizardForm::actText_Change()
{
    // A "1" left by CancelButt_Click would make this run look cancelled as well.
    CancelButt.SetTag(QString());
    // Cleared before the set-up, because SetUpConnect may turn it on again for a link file.
    AutoFinish = false;
    // The kind has to be in place before any set-up runs: handlers such as UseWizOpt_Click and
    // FieldOrderPage::FFCombo_Click choose their work by it.
    Steps.WizKind = static_cast<int16_t>(std::lround(ValD(actText.Tag())));
    Steps.StepNow = 0;
    SetEnabled(true);
    // Set ahead of the kind's own set-up, so that a later call of SetWizardTitle can replace it.
    m_windowTitle = GetText(1910, Steps.WizKind);
    SetCaption(m_windowTitle);
    CancelButt.SetEnabled(true);
    if (Steps.WizKind == kWizardWelcome)
        SetUpWelcome();
    else if (Steps.WizKind == kWizardConnect)
        SetUpConnect();
    else if (Steps.WizKind == kWizardShare)
        SetUpShare();
    else if (Steps.WizKind == kWizardQuery)
        SetUpQuery();
    else if (Steps.WizKind == kWizardImport)
        Import.SetUp();
    else if (Steps.WizKind == kWizardTextOutput)
        TextOutput->SetUp();
    else if (Steps.WizKind == kWizardTextOutputTemplate)
        OutputTemplate->SetUp();
    else if (Steps.WizKind == kWizardReportStyle)
        ReportStyle->SetUp();
    else if (Steps.WizKind == kWizardGroupTotals)
        SetUpGroupTotals();
    else if (Steps.WizKind == kWizardChartEdit || Steps.WizKind == kWizardChartNew)
        SetUpChart();
    else if (Steps.WizKind == kWizardRecordType)
        RecordType->SetUp();
    else if (Steps.WizKind == kWizardNewDatabase)
        NewDatabase->SetUp();
    else if (Steps.WizKind == kWizardFolder)
        Folder.SetUp();
    else if (Steps.WizKind == kWizardRule)
        Rule->SetUp();
    else if (Steps.WizKind == kWizardParserField)
        ParserField->SetUp();
    else if (Steps.WizKind == kWizardTextImport)
        TextImport->SetUp();
    // Every kind ends with the choice to build from a form or template, its effects applied
    // even when it was chosen already.
    UseWizOpt1.SetValue(true);
    UseWizOpt_Click(1);
    // Comes last, when the set-up and the option have settled what the step depends on.
    ShowStep();
}

// All pages occupy the same rectangle, so a frame left out here would stay visible together with
// the next page. A new page needs its line both here and in ShowStep.
void WizardForm::HideAllPages()
{
    WelcomeFrame.SetVisible(false);
    UseWizFrame.SetVisible(false);
    NetCFrame.SetVisible(false);
    NetSFrame.SetVisible(false);
    QueryFrame.SetVisible(false);
    Import.ImportFrame.SetVisible(false);
    if (TextOutput.Made())
        TextOutput->toFrame.SetVisible(false);
    if (FieldOrder.Made())
        FieldOrder->FormFieldsFrame.SetVisible(false);
    if (OutputTemplate.Made())
        OutputTemplate->newTOFrame.SetVisible(false);
    if (ReportStyle.Made())
        for (ui::PictureBox* page :
             {&ReportStyle->tmpFrame0, &ReportStyle->tmpFrame1, &ReportStyle->tmpFrame2})
            page->SetVisible(false);
    GroupFrame.SetVisible(false);
    ChartFrame0.SetVisible(false);
    ChartFrame1.SetVisible(false);
    // A page not made yet has nothing shown.
    if (RecordType.Made())
        for (ui::PictureBox* page : {&RecordType->frFrame0, &RecordType->frFrame1, &RecordType->frFrame2})
            page->SetVisible(false);
    if (NewDatabase.Made())
        for (ui::PictureBox* page :
             {&NewDatabase->NewDBFrame0, &NewDatabase->NewDBFrame1, &NewDatabase->NewDBFrame3})
            page->SetVisible(false);
    Folder.RootFrame0.SetVisible(false);
    if (Rule.Made())
        Rule->RuleFrame.SetVisible(false);
    if (ParserField.Made())
        ParserField->psFrame.SetVisible(false);
    if (TextImport.Made())
        for (ui::PictureBox* page :
             {&TextImport->NewPSFrame0, &TextImport->NewPSFrame1, &TextImport->NewPSFrame2})
            page->SetVisible(false);
    // Hidden by default; the rule page shows it again in ShowStep.
    GetHelpButt.SetVisible(false);
}

void WizardForm::ShowStep()
{
    HideAllPages();
    // A kind with one page keeps this 1. A kind with several steps has to set its own count while
    // it shows its step, because SetStepHeader reads the value afterwards.
    Steps.StepCount = 1;
    if (Steps.WizKind == kWizardWelcome && Steps.StepNow == 0)
        WelcomeFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardConnect)
        NetCFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardShare)
        NetSFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardQuery)
        QueryFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardImport)
        Import.ImportFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardTextOutput)
        TextOutput->Show();
    else if (Steps.WizKind == kWizardTextOutputTemplate)
        OutputTemplate->ShowStep();
    else if (Steps.WizKind == kWizardReportStyle)
        ReportStyle->ShowStep();
    else if (Steps.WizKind == kWizardGroupTotals)
        GroupFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardChartEdit || Steps.WizKind == kWizardChartNew)
        ShowChartStep();
    else if (Steps.WizKind == kWizardRecordType)
        RecordType->ShowStep();
    else if (Steps.WizKind == kWizardNewDatabase)
        NewDatabase->ShowStep();
    else if (Steps.WizKind == kWizardFolder)
        Folder.RootFrame0.SetVisible(true);
    else if (Steps.WizKind == kWizardRule) {
        Rule->RuleFrame.SetVisible(true);
        GetHelpButt.SetVisible(true);
    } else if (Steps.WizKind == kWizardParserField)
        ParserField->psFrame.SetVisible(true);
    else if (Steps.WizKind == kWizardTextImport)
        TextImport->ShowStep();
    // Has to follow the choice of page: with a StepCount of 1 still in place, step 0 of a longer
    // wizard would get Finish enabled and Next disabled.
    SetStepHeader();
    // Runs after the header, because SetStepHeader sets the buttons and the focus anew and would
    // undo what the page changed earlier.
    if (Steps.WizKind == kWizardRecordType)
        RecordType->AfterStepHeader();
}

void WizardForm::SetStepHeader()
{
    const StepHeader h = MakeStepHeader(Steps, m_windowTitle);
    NextButt.SetEnabled(h.NextEnabled);
    // The text output page looks after its own Finish button, so its state is left alone here.
    if (Steps.WizKind != kWizardTextOutput)
        FinButt.SetEnabled(h.FinishEnabled);
    BackButt.SetEnabled(h.BackEnabled);
    if (Steps.WizKind == kWizardWelcome)
        SetCaption(SoftNamePlain());
    StepLab.SetCaption(h.Caption);
    // The caption is drawn twice, light grey one unit down and right first, for a shadow.
    StepPic.Cls();
    // The text is measured in the font set by Form_Load. The extra four pixels leave room for the
    // shadow, which reaches 15 twips further right.
    StepPic.SetWidth(StepPic.TextWidth(h.Caption) + 4 * Globals().TwipsX);
    StepPic.SetForeColor(ui::RGB(200, 200, 200));
    StepPic.SetCurrentX(15);
    StepPic.SetCurrentY(15);
    StepPic.Print(h.Caption);
    StepPic.SetForeColor(ui::RGB(0, 0, 0));
    StepPic.SetCurrentX(0);
    StepPic.SetCurrentY(0);
    StepPic.Print(h.Caption);
    StepPic.SetVisible(!h.Caption.isEmpty());
    // Comes after the buttons are enabled, since a disabled button cannot take the focus.
    SafeSetFocus(h.FocusOnFinish ? FinButt : NextButt);
}

void WizardForm::NextButt_Click()
{
    // At the last step nothing below runs, so a shortcut pressed there does not call AfterNext
    // again.
    if (!StepNext(Steps))
        return;
    // StepNow already holds the new step when AfterNext runs, and ShowStep comes after it, so a
    // page can still react before anything is displayed.
    if (Steps.WizKind == kWizardTextOutputTemplate)
        OutputTemplate->AfterNext();
    else if (Steps.WizKind == kWizardReportStyle)
        ReportStyle->AfterNext();
    else if (Steps.WizKind == kWizardNewDatabase)
        NewDatabase->AfterNext();
    else if (Steps.WizKind == kWizardTextImport)
        TextImport->AfterNext();
    ShowStep();
}

void WizardForm::BackButt_Click()
{
    // The value of UseWizOpt0 tells StepBack that the empty start was chosen, so it can jump back
    // over the steps that Next left out.
    StepBack(Steps, UseWizOpt0.Value());
    ShowStep();
}

void WizardForm::FinButt_Click()
{
    // Blocks the window while the kind finishes, so that a second click or key cannot start
    // another Finish in between.
    SetEnabled(false);
    // The results of the Finish calls are not used here: hiding the window after success, or
    // leaving it open for another try, is up to each kind.
    if (Steps.WizKind == kWizardWelcome)
        FinishWelcome();
    else if (Steps.WizKind == kWizardConnect)
        FinishConnect();
    else if (Steps.WizKind == kWizardShare)
        FinishShare();
    else if (Steps.WizKind == kWizardQuery)
        FinishQuery();
    else if (Steps.WizKind == kWizardImport) {
        // The import is closed down on Finish as well as in CancelButt_Click, each time before the
        // window hides.
        zymImportOnClose();
        Hide();
    } else if (Steps.WizKind == kWizardTextOutput)
        TextOutput->Finish();
    else if (Steps.WizKind == kWizardTextOutputTemplate)
        OutputTemplate->Finish();
    else if (Steps.WizKind == kWizardReportStyle)
        ReportStyle->Finish();
    else if (Steps.WizKind == kWizardGroupTotals)
        Hide();
    else if (Steps.WizKind == kWizardRecordType)
        RecordType->Finish();
    else if (Steps.WizKind == kWizardNewDatabase)
        NewDatabase->Finish();
    else if (Steps.WizKind == kWizardFolder)
        Folder.Finish();
    else if (Steps.WizKind == kWizardRule)
        Rule->Finish();
    else if (Steps.WizKind == kWizardParserField)
        ParserField->Finish();
    else if (Steps.WizKind == kWizardTextImport)
        TextImport->Finish();
    else if (Steps.WizKind == kWizardChartEdit || Steps.WizKind == kWizardChartNew) {
        // Only Finish hands the edited copy over. After a cancel, Pars keeps the value it had.
        ChartWizard().Pars = m_chartParSS;
        Hide();
    }
    // Also needed when the kind refused to finish, because the page is then still open for the
    // user.
    SetEnabled(true);
}

void WizardForm::CancelButt_Click()
{
    // Marks the run as cancelled. Finish does not touch the Tag, so it is still empty after a
    // normal end.
    CancelButt.SetTag(QStringLiteral("1"));
    if (Steps.WizKind == kWizardImport)
        zymImportOnClose();
    Hide();
}

void WizardForm::EmulateImportButtClick(int index)
{
    Import.ImportButt_Click(index);
}

void WizardForm::zymImportOnClose()
{
    Import.zymImportOnClose();
}

void WizardForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the close box is turned into a cancel; an unload for another reason goes ahead.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // Stops the unload, so the window is hidden by CancelButt_Click and not destroyed, and can be
    // used for another run.
    cancel = 1;
    // A disabled Cancel button means the wizard may not be left just now; the close box then only
    // brings a message.
    if (CancelButt.Enabled())
        CancelButt_Click();
    else
        ShowMessage(GetText(3985, 0), kMsgInformation, QString());
}

void WizardForm::GetHelpButt_Click()
{
    if (Steps.WizKind == kWizardRule)
        g_calls.ShowHelp(QStringLiteral("reports.htm"));
    else if (Steps.WizKind == 11)
        g_calls.ShowHelp(QStringLiteral("charts.htm#p1"));
}

void WizardForm::WizPic_Click()
{
    const QString url = ProductUrlPlain();
    // The address is passed on to the desktop, which would also open other schemes, so anything
    // but http or https with a host is only logged.
    if (!IsWebAddress(url)) {
        ReportEvent(QStringLiteral("The product's address is no web address: ") + url, QStringLiteral("log"));
        return;
    }
    g_calls.OpenUrl(url);
}

void WizardForm::Form_Activate()
{
    // Giving the list the focus also selects WelcomeOpt2, through WelcomeFiles2_GotFocus.
    if (Steps.WizKind == kWizardWelcome && m_rows.size() > 1)
        SafeSetFocus(WelcomeFiles2);
    if (AutoFinish) {
        // Cleared before Finish: connecting runs DoEvents, and a further activation during it
        // would otherwise start a second Finish.
        AutoFinish = false;
        FinButt_Click();
    }
    // SetUseWizPic does nothing while its page is hidden, so a picture put off earlier gets
    // another chance here.
    SetUseWizPic();
}

// --- the network pages ---

namespace {

void MakeLink(ui::Label& label)
{
    label.SetForeColor(ui::RGB(0, 0, 200));
    QFont font = label.Font();
    font.setUnderline(true);
    label.SetFont(font);
    label.SetMousePointer(ui::vbArrow);
}

void FillPorts(ui::ComboBox& combo)
{
    combo.Clear();
    // Offers five ports. The first is the same number as kDefaultNetPort, so the two have to
    // change together.
    for (int p = 6420; p <= 6424; ++p)
        combo.AddItem(QString::number(p));
    combo.SetText(QStringLiteral("6420"));
}

}  // namespace

// Gives a page the common rectangle and leaves it hidden until ShowStep brings it up.
void WizardForm::PlacePage(ui::PictureBox& page)
{
    page.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    page.SetBorderStyle(0);
    page.SetVisible(false);
}
double WizardForm::PageWidth()
{
    return kPageWidth;
}
double WizardForm::PageHeight()
{
    return kPageHeight;
}

void WizardForm::LoadNetPages()
{
    for (ui::PictureBox* page : {&NetCFrame, &NetSFrame})
        PlacePage(*page);
    // Connect: the server, then the login, one field a row.
    constexpr double labelWidth = 2400, fieldLeft = 2520, fieldWidth = 2640, row = 400;
    // Puts a label and its field on one row, the label 45 twips lower. Fields are 315 high and
    // rows 400 apart, which leaves a gap of 85.
    const auto place = [&](ui::Control& label, ui::Control& field, double top) {
        label.Move(120, top + 45, labelWidth, 255);
        field.Move(fieldLeft, top, fieldWidth, 315);
    };
    place(netCLab0, netCCombo0, 120);
    place(netCLab4, netCCombo1, 120 + row);
    netCLab3.Move(120, 120 + 2.5 * row, kPageWidth - 240, 255);
    QFont heading = netCLab3.Font();
    heading.setBold(true);
    netCLab3.SetFont(heading);
    // Fractions of a row make the space around the heading: it stands at 120 + 2.5 * 400 = 1120,
    // and the user name at 1440.
    place(netCLab2, NetCText1, 120 + 3.3 * row);
    place(netCLab1, NetCText0, 120 + 4.3 * row);
    NetCText0.SetPasswordChar(QStringLiteral("*"));
    NetCLogLab.Move(120, 120 + 5.6 * row, kPageWidth - 240, 255);
    NetCLogLab.SetVisible(false);
    netSaveButt.Move(120, kPageHeight - 600, kPageWidth - 240, 255);
    NetCHelpLab.Move(120, kPageHeight - 300, kPageWidth - 240, 255);
    LogIcoPic.Move(kPageWidth - 600, 120 + 3.3 * row, 480, 480);
    LogIcoPic.SetBorderStyle(0);
    LogIcoPic.SetVisible(false);
    MakeLink(netSaveButt);
    MakeLink(NetCHelpLab);
    netCLab0.SetCaption(GetText(1980, 0));
    netCLab4.SetCaption(GetText(1866, 0));
    netCLab3.SetCaption(GetText(1980, 3));
    netCLab2.SetCaption(GetText(1980, 2));
    netCLab1.SetCaption(GetText(1980, 1));
    netSaveButt.SetCaption(GetText(1857, 2));
    NetCHelpLab.SetCaption(GetText(2550, 1));

    // Share: the port, the two options, the addresses, the links.
    place(netSLab0, netSPort, 120);
    netSCheck0.Move(120, 120 + 1.2 * row, kPageWidth - 240, 285);
    netSCheck1.Move(120, 120 + 2 * row, kPageWidth - 240, 285);
    netSIPsLab0.Move(120, 120 + 3 * row, kPageWidth - 240, 255);
    // The box for the addresses runs from 1640 to 2540, which keeps it clear of the first link at
    // 2700. Wrapping lets a longer text use that height.
    netSIPsLab1.Move(360, 120 + 3.8 * row, kPageWidth - 480, 900);
    netSIPsLab1.SetWordWrap(true);
    NetSLinkLab0.Move(120, kPageHeight - 600, kPageWidth - 240, 255);
    NetSLinkLab1.Move(120, kPageHeight - 300, kPageWidth - 240, 255);
    MakeLink(NetSLinkLab0);
    MakeLink(NetSLinkLab1);
    netSLab0.SetCaption(GetText(1866, 1));
    netSCheck0.SetCaption(GetText(1852, 1));
    netSCheck1.SetCaption(GetText(1852, 2));
    NetSLinkLab0.SetCaption(GetText(2550, 3));
    NetSLinkLab1.SetCaption(GetText(2550, 2));
}

// Editable combo boxes and the pictures cost the start more than anything else of the two
// pages, which most users never open; they are made once, before either page is first set up.
void WizardForm::PrepareNetPages()
{
    if (m_netPagesReady)
        return;
    // Later calls return at once, so the port lists are not refilled and a port entered in an
    // earlier run is kept.
    m_netPagesReady = true;
    LogIcoPic.SetPicture(
        QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32).toImage());
    netCCombo0.SetStyle(ui::vbComboDropdown);
    netCCombo1.SetStyle(ui::vbComboDropdown);
    FillPorts(netCCombo1);
    netSPort.SetStyle(ui::vbComboDropdown);
    FillPorts(netSPort);
}

// --- template-or-manual choice ---

void WizardForm::UseWizOpt_Click(int)
{
    // Called for either option; the picture follows UseWizOpt1's value, not the index.
    SetUseWizPic();
    // The template wizard's steps follow the choice.
    if (Steps.WizKind == kWizardTextOutputTemplate)
        ShowStep();
}

void WizardForm::SetWizardTitle(const QString& title)
{
    // The stored title has to change along with the window's, because MakeStepHeader uses it as
    // the step caption of a one-step kind.
    m_windowTitle = title;
    SetCaption(title);
}

void WizardForm::SetUseWizPic()
{
    const int n = UseWizOpt1.Value() ? 1 : 0;
    // The Tag holds the number of the picture now shown and is empty before the first one, so the
    // file is read again only when the choice changes.
    if (!IsWizPic.Tag().isEmpty() && std::lround(ValD(IsWizPic.Tag())) == n)
        return;
    // Returns with the Tag unchanged, so that the next call with the page visible still loads the
    // picture.
    if (!UseWizFrame.Visible())
        return;
    // With UseWizOpt1 chosen, n is 1 and the file is icons/wiz1.gif.
    const QImage picture = g_calls.LoadPicture(Globals().AppPath + QStringLiteral("icons/wiz") +
                                               QString::number(n) + QStringLiteral(".gif"));
    IsWizPic.SetPicture(picture);
    IsWizPic.SetTag(QString::number(n));
}

// --- welcome page ---

void WizardForm::SetWelcomeFiles()
{
    // The list is filled in the order of m_rows, and WelcomeRowNow depends on that to turn a
    // selected item into an index. Whatever changes one has to rebuild the other.
    m_rows = WelcomeRows(Options().RecentFiles);
    WelcomeFiles2.Clear();
    for (const WelcomeRow& row : m_rows)
        WelcomeFiles2.Add(0, row.Key, row.Text, row.Icon, row.Icon);
    // Items count from 1, so this selects the first row; an empty list is left without a
    // selection.
    if (WelcomeFiles2.Count() > 0)
        WelcomeFiles2.SetSelectedItem(WelcomeFiles2.Item(1));
    if (m_rows.size() == 1)
        WelcomeOpt1.SetValue(true);
    ClearFilesLab.SetVisible(m_rows.size() > 1);
    ClearFilesLab.SetCaption(GetText(2965, 0));
    WelcomeFiles2.Refresh();
}

void WizardForm::PlaceWelcome(const WelcomeLayout& l)
{
    for (int i = 0; i < 4; ++i) {
        const TwipsRect& r = l.Option[static_cast<size_t>(i)];
        WelcomeOpt(i).Move(r.Left, r.Top, r.Width, r.Height);
    }
    WelcomeLab.Move(l.RecentLabel.Left, l.RecentLabel.Top, l.RecentLabel.Width, l.RecentLabel.Height);
    ClearFilesLab.Move(l.ClearLabel.Left, l.ClearLabel.Top, l.ClearLabel.Width, l.ClearLabel.Height);
    WelcomeFiles2.Move(l.List.Left, l.List.Top, l.List.Width, l.List.Height);
}

void WizardForm::SetUpWelcome()
{
    // The rows have to be read first, because the layout below depends on how many there are.
    SetWelcomeFiles();
    WelcomeOpt_Click(1);
    const bool restricted = WelcomeRestricted();
    const WelcomeLayout l = LayOutWelcome(restricted, Product().ShareAllowed, m_rows.size() > 1);
    PlaceWelcome(l);
    for (int i = 0; i < 4; ++i)
        WelcomeOpt(i).SetVisible(l.OptionVisible[static_cast<size_t>(i)]);
    if (restricted)
        WelcomeOpt_Click(2);
    // The layout has the last word on the link and overrides what SetWelcomeFiles decided.
    ClearFilesLab.SetVisible(l.ClearVisible);
    // Overrides WelcomeOpt1, which SetWelcomeFiles selects when there is just one row.
    WelcomeOpt2.SetValue(true);
}

void WizardForm::WelcomeOpt_Click(int)
{
    // The focus moves only when the file list is the chosen way; the index of the clicked option
    // plays no part.
    if (WelcomeOpt2.Value())
        SafeSetFocus(WelcomeFiles2);
}

void WizardForm::WelcomeFiles2_GotFocus()
{
    // Clicking into the list or reaching it by keyboard also chooses the option that goes with it,
    // so Finish acts on the row.
    WelcomeOpt2.SetValue(true);
}

void WizardForm::WelcomeFiles2_ItemClick()
{
    // The example and the demo open with one click; a recent file waits for Finish.
    const int row = WelcomeRowNow();
    // The range is tested before m_rows is indexed, since WelcomeRowNow gives -1 without a
    // selection.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
        !IsDeliveredRow(m_rows[static_cast<size_t>(row)]))
        return;
    // Needed before Finish, which asks WelcomeWayChosen which option is set.
    WelcomeOpt2.SetValue(true);
    FinButt_Click();
}

void WizardForm::ClearFilesLab_Click()
{
    ClearRecentFiles();
    // Rebuilds m_rows and the list together from the shortened recent files, and hides the link if
    // one row or none is left.
    SetWelcomeFiles();
}

int WizardForm::WelcomeWayChosen() const
{
    for (int i = 0; i < 4; ++i) {
        if (m_welcomeOpt[static_cast<size_t>(i)]->Value())
            return i;
    }
    // No option is set; WelcomeFinish receives the -1 as it is.
    return -1;
}

int WizardForm::WelcomeRowNow() const
{
    const ui::ListItem* item = WelcomeFiles2.SelectedItem();
    // Item indexes count from 1 and m_rows from 0, so the first item gives 0.
    return item ? item->Index() - 1 : -1;
}

bool WizardForm::FinishWelcome()
{
    const bool opened = WelcomeFinish(WelcomeWayChosen(), WelcomeRowNow(), m_rows);
    if (opened) {
        // Hidden only once something has been opened; after a failure the choices stay as the user
        // left them.
        Hide();
        Globals().ActivateMainPending = true;
        return true;
    }
    // The page stays for another choice.
    if (IsModal())
        SetVisible(true);
    return false;
}

ZYM_REGISTER_RESET(kResetWindows, ResetWizardWindowHooks)
