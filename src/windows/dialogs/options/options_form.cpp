/*
 * Drives one reusable tabbed properties dialog whose mode number decides its tabs, caption,
 * buttons and the routines that load and save it. A changed text in the hidden actText control
 * runs Init, which reads the mode from that control's tag, builds the tabs, calls the mode's
 * loader and opens the start tab. Openers therefore set inputs such as StartPage, FormatKind or
 * ConditionsText before that text changes. OK and Apply go through SavePages, while Cancel leaves
 * a mark on CancelButt that OptionsCancelled reads once the modal show has returned. Shown dialogs
 * are held in a stack, and released ones wait in a small list for the next opening.
 */
#include "windows/dialogs/options/options_form.h"

#include "actions/action_hooks.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "data/folder_commands.h"
#include "windows/dialogs/options/calendar_settings.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/options/preference_pages.h"
#include "windows/dialogs/options/export_target_pages.h"
#include "windows/dialogs/options/print_pages.h"
#include "windows/dialogs/wizard/reconnect_page.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/model/form_lookups.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "grids/list_grids.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

// Twips of the frame: the tab strip and the page area inside it.
constexpr double kTabLeft = 120, kTabTop = 120, kTabWidth = 6705, kTabHeight = 3495;
constexpr double kFormWidth = 7065, kFormHeight = 4650;
constexpr double kButtonWidth = 1215, kButtonHeight = 375;

// The caption is given as text group and item; group -1, as in mode 3, makes Init leave the window
// caption alone. The two flags at the end of a row show the Help button and enable Apply. Help is
// set for modes 4, 5, 7 and 11, the ones HelpButt_Click has a topic for, so a new mode with Help
// needs a topic there too.
const std::vector<OptionsModeDef>& ModeTable()
{
    static const std::vector<OptionsModeDef> table = {
        {1, 300, 2, {{"editor", 240, 0, nullptr}}, false, true},
        {2, 1653, 0, {{"areaeditor", 240, 0, nullptr}}, false, false},
        {3,
         -1,
         0,
         {{"rs_gen", 1550, 2, nullptr}, {"rs_lay", 1550, 4, nullptr}, {"rs_prn", 1563, 1, nullptr}},
         false,
         false},
        {4, 250, 0, {{"rootp", 240, 0, nullptr}}, true, true},
        // The format pages follow the kind of the field (below).
        {5, 1590, 0, {}, true, false},
        {6, 152, 0, {{"imf_props", 152, 1, nullptr}}, false, false},
        {7, 1280, 0, {{"fictive", -1, 0, ""}}, true, false},
        {10, 1759, 0, {{"to_props", 1759, 1, nullptr}}, false, false},
        // The record input pages follow the settings (below).
        {11, 193, 2, {}, true, true},
        {12, 2240, 0, {{"fileset", 2240, 1, nullptr}}, false, true},
        {13, 2210, 0, {{"ufprops", 2210, 1, nullptr}}, false, false},
        {14, 305, 1, {{"fonts", 240, 1, nullptr}}, false, true},
        {16, 2500, 0, {{"access", 2500, 0, nullptr}}, false, false},
        {17, 2850, 0, {{"update0", 2850, 1, nullptr}, {"update1", 2850, 2, nullptr}}, false, false},
        {18, 3230, 2, {{"xxx34345", -1, 0, "dsf"}}, false, true},
        {19, 4200, 0, {{"xxx645", -1, 0, "dsfs"}}, false, true},
        {20, 5600, 0, {{"sheet_prop", 5610, 0, nullptr}}, false, true},
    };
    return table;
}

// A literal wins over the text table even when it is empty, which is how mode 7 gets a tab without
// a caption. A negative group without a literal also gives an empty caption.
QString TabCaption(const OptionsTabDef& tab)
{
    if (tab.Literal)
        return QString::fromLatin1(tab.Literal);
    return tab.Group < 0 ? QString() : GetText(tab.Group, tab.Item);
}

// Dialogs in the order they were shown, the topmost last. Entries are plain pointers and own
// nothing; the destructor takes a dying form out.
std::vector<OptionsForm*>& ShownStack()
{
    static std::vector<OptionsForm*> stack;
    return stack;
}

// Released dialogs kept hidden for the next openings: building one costs far more than
// preparing it again.
constexpr size_t kKeptDialogs = 2;
// Used from the back: NewOptionsForm pops the dialog released last. A dialog in this list belongs
// to no opener.
std::vector<OptionsForm*>& KeptDialogs()
{
    static std::vector<OptionsForm*> kept;
    return kept;
}

// A form that is not in the list leaves it unchanged, so callers need not check first.
void Forget(std::vector<OptionsForm*>& list, OptionsForm* f)
{
    list.erase(std::remove(list.begin(), list.end(), f), list.end());
}

// A stored list position: the number when it is one of the list's, else the text unchanged.
QString ListValueOrStored(const QString& stored, int maximum)
{
    // With a maximum of 3, "2" comes back as "2", while "7" and "1.5" fail the range or
    // whole-number test and are returned as stored. Saving a folder thus does not destroy a value
    // this dialog cannot show.
    const double v = ValD(stored);
    if (stored.trimmed().isEmpty())
        return QStringLiteral("0");
    if (v >= 0 && v <= maximum && v == std::floor(v))
        return QString::number(static_cast<int>(v));
    return stored;
}

// A stored check value: "0" or "1", any other stored value unchanged.
QString CheckValueOrStored(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return QStringLiteral("0");
    const double v = ValD(stored);
    if (v == 0 || v == 1)
        return QString::number(static_cast<int>(v));
    return stored;
}

// SaveFolderPage treats these three key lists differently: check keys are normalised to "0" or
// "1", text keys are copied as they are, and block keys are written only for a folder of content
// type 0.
const char* const kCheckKeys[] = {"root_script_run", "root_script_reorder"};
const char* const kTextKeys[] = {"root_script", "root_script_reorder_sc", "root_query", "root_norecmsg",
                                 "root_toolbar"};
const char* const kBlockKeys[] = {"root_block_drag", "root_block_delete", "root_block_add",
                                  "root_block_clone", "root_block_reorder"};

QString L(const char* key)
{
    return QString::fromLatin1(key);
}

// Looked for anywhere inside AccessOptions; when found, mode 16 gets its second tab, "accessadd".
const QString kAdditional = QStringLiteral("additional");

}  // namespace

// The result points into the static table and stays valid for the whole run. Numbers without a
// row, such as 8, 9 or 15, give nullptr, which Init reports as an error.
const OptionsModeDef* FindOptionsMode(int16_t mode)
{
    for (const OptionsModeDef& def : ModeTable())
        if (def.Mode == mode)
            return &def;
    return nullptr;
}

// Hooking Init to the Change event of actText is what lets an opener start a mode by writing a
// text. The page groups are built on a reference to this form, so they must not outlive it.
OptionsForm::OptionsForm() : ui::Window(QStringLiteral("OptionsForm"))
{
    actText.Change = [this] { Init(); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    ApplyButt.Click = [this] { ApplyButt_Click(); };
    HelpButt.Click = [this] { HelpButt_Click(); };
    MainTab.Click = [this] { MainTab_Click(); };
    RootIco.Click = [this] { RootIco_Click(); };
    RootCol.Click = [this] { RootCol_Click(); };
    aGrid.MouseUp = [this](int, int, double x, double y) { aGrid_MouseUp(x, y); };
    aButt0.Click = [this] { aButt_Click(0); };
    aButt1.Click = [this] { aButt_Click(1); };
    NoParentAccessCheck.Click = [this] { NoParentAccessCheck_Click(); };
    RuleSetFormCombo.Click = [this] { RuleSetFormCombo_Click(); };
    m_pages = std::make_unique<OptionsPages>(*this);
    m_calendar = std::make_unique<CalendarSettings>(*this);
    m_prefs = std::make_unique<PreferencePages>(*this);
    m_print = std::make_unique<PrintPages>(*this);
    m_reconnect = std::make_unique<ReconnectPage>(*this);
    m_export = std::make_unique<ExportPages>(*this);
}

// Both lists hold bare pointers, so a form that dies by whatever route has to leave them, or a
// later opening would use a dangling one.
OptionsForm::~OptionsForm()
{
    Forget(KeptDialogs(), this);
    Forget(ShownStack(), this);
}

// Puts a reused dialog's inputs back to their starting values before the next opener fills them. A
// new field that carries data for one opening has to be reset here too, or the next opener
// inherits the previous one's value. Init does not do this, because it runs after the opener has
// set its inputs.
void OptionsForm::ResetOpening()
{
    FormatKind = 0;
    RSPars.clear();
    ConditionsText.clear();
    InputRecSettings.clear();
    StartPage = 0;
    AccessPars.clear();
    ParentAccessPars.clear();
    AccessOptions.clear();
    RSLoading = 0;
    ColRulePars.clear();
    ColRuleKey.clear();
    ColRuleFormIndex = 0;
    ColRuleOneColor = 0;
    CalendarFirst = 0;
    SetTag(QString());
    CancelButt.SetTag(QString());
    m_pages->FormatFrame.SetTag(QString());
    m_pages->FormatFormID = 0;
    m_pages->InputRecCombo.SetTag(QString());
    m_pages->SheetFormIndex = -1;
    m_pages->SheetIndex = 0;
}

// Does the layout that is the same for every mode: positions, fixed captions and hidden frames.
// Whatever depends on the mode is left to Init, which runs again for each opening of the same
// form.
void OptionsForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, kFormWidth, kFormHeight);
    SetCaption(GetText(300, 0));
    actText.SetVisible(false);
    MainTab.Move(kTabLeft, kTabTop, kTabWidth, kTabHeight);
    // The page area lies inside the tab control, below its strip: left 150, top 450, width 6615
    // and height 3100 twips. The layout routines of the page groups get the same rectangle, so
    // pages of different groups cover each other exactly.
    const double pageLeft = kTabLeft + 30, pageTop = kTabTop + 330;
    const double pageWidth = kTabWidth - 90, pageHeight = std::max(0.0, kTabHeight - 395);
    // Frames start hidden; MainTab_Click shows the one that belongs to the selected tab.
    for (ui::PictureBox* frame : {&RootFrame1, &AccessFrame, &AccessAddFrame}) {
        frame->Move(pageLeft, pageTop, pageWidth, pageHeight);
        frame->SetBorderStyle(0);
        PrepareControlBackground(*frame);
        frame->SetVisible(false);
    }
    // The conditions page has no tab: it covers the whole page area.
    RuleSetFrame.Move(kTabLeft, kTabTop, kTabWidth, kTabHeight);
    RuleSetFrame.SetBorderStyle(0);
    PrepareControlBackground(RuleSetFrame);
    RuleSetFrame.SetVisible(false);
    LayOutOptionsPages(*this, pageLeft, pageTop, pageWidth, pageHeight);
    LayOutPreferencePages(*this, pageLeft, pageTop, pageWidth, pageHeight);
    LayOutPrintPages(*this, pageLeft, pageTop, pageWidth, pageHeight);
    LayOutExportPages(*this, pageLeft, pageTop, pageWidth, pageHeight);
    LayOutReconnectPage(*this);

    // The folder page.
    RootLab0.Move(120, 195, 1935, 255);
    RootLab0.SetCaption(GetText(251, 0));
    RootNamText.Move(2100, 150, 4320, 315);
    RootLab1.Move(120, 660, 1935, 255);
    RootLab1.SetCaption(GetText(251, 1));
    RootIco.Move(2100, 570, 495, 435);
    RootCol.Move(2700, 630, 735, 315);
    RootCol.SetBorderStyle(0);
    RootHideHeadCheck.Move(3600, 660, 2820, 255);
    ApplyControlColors(RootHideHeadCheck, GetText(6460, 0));
    RootSep.Move(120, 1140, 6300, 315);
    RootSep.SetBorderStyle(0);
    ApplyControlBackground(RootSep, GetText(251, 2), false, true, true, QStringLiteral("arsel"), 0);
    RootInfText.SetMultiLine(true);
    RootInfText.SetScrollBars(2);
    RootInfText.Move(120, 1530, 6300, 1440);
    RootLab3.SetCaption(GetText(245, 0));
    RootToolbarButt.SetCaption(GetText(248, 0));
    for (int i = 0; i < 3; ++i)
        RootToolbarCombo.AddItem(GetText(247, i));
    RootLab3.SetVisible(false);
    RootToolbarCombo.SetVisible(false);
    RootToolbarButt.SetVisible(false);

    // The access pages.
    aSepPic0.Move(120, 120, 6300, 315);
    aSepPic0.SetBorderStyle(0);
    ApplyControlBackground(aSepPic0, GetText(2510, 0), false, true, true, QStringLiteral("arsel"), 0);
    aInfoLab0.Move(240, 570, 4300, 255);
    aButt0.Move(5085, 510, 1335, 375);
    aButt0.SetCaption(GetText(2512, 0));
    NoParentAccessCheck.Move(120, 1020, 6300, 255);
    ApplyControlColors(NoParentAccessCheck, GetText(2520, 0));
    aGrid.Move(120, 1350, 6300, 1140);
    InitAccessGrid(aGrid);
    aInfoLab3.Move(120, 2550, 6300, 450);
    aInfoLab3.SetCaption(GetText(2517, 0));
    aInfoLab1.Move(120, 150, 6300, 255);
    aInfoLab1.SetCaption(GetText(2555, 0));
    aInfoLab2.Move(240, 510, 4700, 1200);
    aButt1.Move(5085, 450, 1335, 375);
    aButt1.SetCaption(GetText(2512, 0));

    // The conditions page.
    RuleSetLab0.Move(120, 90, 6400, 255);
    RuleSetLab1.SetVisible(false);
    RuleSetLab2.Move(120, 480, 1500, 255);
    RuleSetLab2.SetCaption(GetText(1246, 0));
    RuleSetFormCombo.Move(1680, 435, 3300, 315);
    RuleSetFormCombo.SetStyle(2);
    Rules.Place(120, 870, 4860, 2130);
    RuleSetLab3.Move(5130, 870, 1455, 255);
    RuleSetLab3.SetCaption(GetText(1243, 0));
    for (int i = 0; i < 3; ++i)
        Rules.ruleButt1.AddItem(GetText(1245, i));

    CancelButt.SetCancel(true);
    for (ui::CommandButton* b : {&HelpButt, &OkButt, &CancelButt, &ApplyButt})
        b->SetWidth(kButtonWidth), b->SetHeight(kButtonHeight);
    MainTab.ZOrder(1);
}

void OptionsForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box does what Cancel does; the program's own unloading goes through.
    if (unloadMode == ui::vbFormControlMenu) {
        // Refusing the unload keeps the form and its controls alive, so the opener can still read
        // the cancel mark after the modal show returns.
        cancel = 1;
        CancelButt_Click();
    }
}

// Adds the fixed tabs of the table first, then those that depend on the opener's data. Init must
// have cleared the strip before, and FormatKind, InputRecSettings and AccessOptions must already
// hold this opening's values.
void OptionsForm::ApplyTabsOfMode(const OptionsModeDef& def)
{
    for (const OptionsTabDef& tab : def.Tabs)
        MainTab.Add(0, L(tab.Key), TabCaption(tab));
    switch (def.Mode) {
    case 5: {
        // Kinds 1 and 2 get all six format pages; 3, 4 and 5 one each; others none.
        int first = -1, last = -1;
        // Kind 3 gives only "form1", kind 4 only "form2" and kind 5 only "form3", since the page
        // number is the kind less 2. Any other kind leaves first at -1, and the loop below ends
        // before its first step.
        if (FormatKind == 1 || FormatKind == 2)
            first = 0, last = 5;
        else if (FormatKind >= 3 && FormatKind <= 5)
            first = last = FormatKind - 2;
        // The key counts from 0 but the caption items from 1, so "form0" takes item 1 of the
        // group.
        for (int i = first; i >= 0 && i <= last; ++i)
            MainTab.Add(0, QStringLiteral("form") + QString::number(i), GetText(1590, i + 1));
        break;
    }
    case 11:
        // Without this tab the others move up: start page 2 means "inputrec2" when the root tab is
        // present and "inputrec1" when it is not.
        if (GetParLong(InputRecSettings, QStringLiteral("inputrec_no_root")) == 0)
            MainTab.Add(0, QStringLiteral("inputrec0"), GetText(193, 3));
        MainTab.Add(0, QStringLiteral("inputrec2"), GetText(4380, 0));
        MainTab.Add(0, QStringLiteral("inputrec1"), GetText(193, 4));
        break;
    case 16:
        if (AccessOptions.contains(kAdditional))
            MainTab.Add(0, QStringLiteral("accessadd"), GetText(2500, 1));
        break;
    case 17:
        // Replaces the usual OK caption that Init has just set; the next Init puts the usual one
        // back.
        OkButt.SetCaption(GetText(2862, 3));
        break;
    default:
        break;
    }
}

// Rebuilds the dialog for the mode in actText's tag. The same form may have served another mode
// before, so buttons, tabs, height and the untabbed frames are reset first. The order then
// matters: tabs are added before the loader runs, the loader may still change caption or
// StartPage, and the start tab is chosen after that.
void OptionsForm::Init()
{
    CancelButt.SetTag(QString());
    HelpButt.SetVisible(false);
    ApplyButt.SetVisible(true);
    ApplyButt.SetEnabled(true);
    m_refused = false;
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    ApplyButt.SetCaption(GetText(9, 0));
    MainTab.Clear();
    // Without this, MainTab_Click would take an equal key from the previous opening as already
    // shown and return before switching the frames.
    m_tabShown = false;
    // The value is clamped before the cast because converting an out-of-range double to a 16-bit
    // integer is undefined. A tag of 40000 becomes 32767, which no table row has, and ends in the
    // error message.
    DialogMode = static_cast<int16_t>(std::clamp(ValD(actText.Tag()), -32768.0, 32767.0));
    // Zero means no height was remembered yet. The first Init records it, and later ones return to
    // it, so a height changed for one mode does not carry over to the next.
    if (m_savedHeight == 0)
        m_savedHeight = Height();
    MainTab.SetHeight(kTabHeight);
    MainTab.SetVisible(true);
    SetHeight(m_savedHeight);
    // These frames are switched by mode here, as no tab click would bring the conditions frame up
    // or take it away.
    RuleSetFrame.SetVisible(DialogMode == 7);
    m_pages->ColRuleFrame.SetVisible(DialogMode == 18);
    m_reconnect->ReconnectFrame.SetVisible(false);
    StopReconnect(*this);

    // Centred on the main window; a dialog opened from another sits beside the one beneath.
    const std::vector<OptionsForm*>& shown = ShownStack();
    OptionsForm* beneath = nullptr;
    // Runs to the end on purpose: the last match is the dialog shown most recently, apart from
    // this one.
    for (OptionsForm* f : shown)
        if (f != this)
            beneath = f;
    if (beneath) {
        Move(beneath->Left() + 600, beneath->Top() + 600);
    } else if (ui::Window* main = ui::FindForm(QStringLiteral("MainForm")); main && main->Visible()) {
        Move(main->Left() + (main->Width() - Width()) / 2, main->Top() + (main->Height() - Height()) / 2);
    } else {
        Move((ui::ScreenWidth() - Width()) / 2, (ui::ScreenHeight() - Height()) / 2);
    }

    // While this is set, RuleSetFormCombo_Click neither asks its question nor clears conditions,
    // so the loader can select an entry in the list freely.
    m_loading = true;
    const OptionsModeDef* def = FindOptionsMode(DialogMode);
    if (!def) {
        ShowMessage(QStringLiteral("Error: Options"), kMsgOkOnly, QString());
    } else {
        // Set before the loader runs, so a loader can replace it; LoadFolderPage adds the folder's
        // name this way.
        if (def->CaptionGroup >= 0)
            SetCaption(GetText(def->CaptionGroup, def->CaptionItem));
        ApplyTabsOfMode(*def);
        HelpButt.SetVisible(def->Help);
        ApplyButt.SetEnabled(def->Apply);
        bool loaded = true;
        switch (DialogMode) {
        case 1:
        case 2:
        case 14:
            loaded = LoadEditorOptionsPage(*this);
            break;
        case 3:
            loaded = LoadRecordSetPrintPages(*this);
            break;
        case 4:
            LoadFolderPage();
            break;
        case 5:
            loaded = LoadValueFormatPage(*this);
            break;
        case 6:
            loaded = LoadImageFieldPage(*this);
            break;
        case 7:
            LoadConditionsPage();
            break;
        case 10:
            loaded = LoadExportTargetPages(*this);
            break;
        case 11:
            loaded = LoadInputRecordPages(*this);
            break;
        case 12:
            loaded = LoadFileSetPage(*this);
            break;
        case 13:
            loaded = LoadUserFunctionPage(*this);
            break;
        case 17:
            loaded = LoadUpdatePages(*this);
            break;
        case 18:
            loaded = LoadColorRulesPage(*this);
            break;
        case 19:
            loaded = LoadReconnectPage(*this);
            break;
        case 20:
            loaded = LoadSheetPage(*this);
            break;
        // Mode 16 comes here because InitAccess has already filled the access page before calling
        // Init.
        default:
            break;
        }
        if (!loaded) {
            // A loader that returns false turns the opening into a cancel: with the tag at "1",
            // OptionsCancelled answers true although the user never pressed Cancel.
            m_refused = true;
            CancelButt.SetTag(QStringLiteral("1"));
        }
    }
    if (DialogMode == 7)
        MainTab.SetVisible(false);

    // A start page beyond the mode's tabs shows the last; a mode without tabs shows none.
    if (MainTab.Count() > 0) {
        // With three tabs, a StartPage of 5 selects tab 3 and a StartPage of 0, the value after a
        // reset, selects tab 1.
        const int page = std::clamp<int>(StartPage >= 1 ? StartPage : 1, 1, MainTab.Count());
        MainTab.SetSelectedItem(page);
    }
    // Consumed here, so a later Init on the same form opens on the first tab unless StartPage is
    // set again.
    StartPage = 0;
    // In a mode without tabs nothing was selected above, and this call is what hides a page left
    // visible by the previous mode.
    MainTab_Click();
    // Comes after the loader because the buttons are measured from the window's current height.
    PlaceButtons();
    m_loading = false;
}

// Lines the buttons up with the tab control's right edge at 6825 twips, 90 apart: OK starts at
// 3000, Cancel at 4305 and Apply at 5610. Help stays at the left edge.
void OptionsForm::PlaceButtons()
{
    const double top = ScaleHeight() - kButtonHeight - 100;
    const double right = kTabLeft + kTabWidth;
    HelpButt.Move(kTabLeft, top);
    ApplyButt.Move(right - kButtonWidth, top);
    CancelButt.Move(right - 2 * kButtonWidth - 90, top);
    OkButt.Move(right - 3 * kButtonWidth - 180, top);
}

// Asks the page groups one after another and takes the first frame found, so a tab key must be
// unique across them. A null result matches no frame in MainTab_Click, which then hides them all.
ui::PictureBox* OptionsForm::FrameOfKey(const QString& key)
{
    if (key == QLatin1String("rootp"))
        return &RootFrame1;
    if (key == QLatin1String("access"))
        return &AccessFrame;
    if (key == QLatin1String("accessadd"))
        return &AccessAddFrame;
    if (ui::PictureBox* frame = PreferencePageOfKey(*this, key))
        return frame;
    if (ui::PictureBox* frame = PrintPageOfKey(*this, key))
        return frame;
    if (ui::PictureBox* frame = ExportPageOfKey(*this, key))
        return frame;
    return OptionsPageOfKey(*this, key);
}

// Shows the frame of the selected tab and hides the others by comparing pointers. A new group of
// pages needs its frames walked here as well as a lookup in FrameOfKey; otherwise its pages stay
// visible under other tabs or never appear.
void OptionsForm::MainTab_Click()
{
    // Keeps a click raised during the switch itself from starting a second switch inside the
    // first.
    if (m_switching)
        return;
    m_switching = true;
    const int selected = MainTab.SelectedItem();
    // Tabs count from 1; 0 means none is selected and gives an empty key.
    const QString key = selected > 0 ? MainTab.Key(selected) : QString();
    // Selecting the first tab already ran the switch; Init's own call then changes nothing
    // (the record-set tab would ask for its record type twice).
    if (m_tabShown && key == m_shownTabKey) {
        m_switching = false;
        return;
    }
    m_tabShown = true;
    m_shownTabKey = key;
    ui::PictureBox* shown = FrameOfKey(key);
    for (ui::PictureBox* frame : {&RootFrame1, &AccessFrame, &AccessAddFrame})
        frame->SetVisible(frame == shown);
    for (ui::PictureBox* frame : m_pages->TabFrames())
        frame->SetVisible(frame == shown);
    for (ui::PictureBox* frame : PreferenceFrames(*this))
        frame->SetVisible(frame == shown);
    for (ui::PictureBox* frame : PrintFrames(*this))
        frame->SetVisible(frame == shown);
    for (ui::PictureBox* frame : ExportFrames(*this))
        frame->SetVisible(frame == shown);
    // Runs while m_switching is still set, so a tab event raised by the format page is ignored.
    if (key.startsWith(QLatin1String("form")))
        ShowValueFormatTab(*this, key);
    m_switching = false;
}

// Stores the current mode's pages for OK and Apply alike and returns true for every mode. Modes
// without a case have nothing stored at this point; for mode 16, the access handlers have already
// put each change into AccessPars.
bool OptionsForm::SavePages()
{
    switch (DialogMode) {
    case 1:
    case 2:
    case 14:
        SaveEditorOptionsPage(*this);
        break;
    case 4:
        SaveFolderPage();
        break;
    case 5:
        SaveValueFormatPage(*this);
        break;
    case 7:
        // The conditions control edits m_rules directly, so turning that set back into text is
        // enough; the opener then reads ConditionsText.
        ConditionsText = ConditionsToString(m_rules);
        break;
    case 11:
        SaveInputRecordPages(*this);
        break;
    case 20:
        SaveSheetPage(*this);
        break;
    default:
        break;
    }
    return true;
}

void OptionsForm::OkButt_Click()
{
    if (!SavePages())
        return;
    // The folder itself was written; only its calendar keys wait for a record type.
    if (DialogMode == 4 && m_calendar->NotSaved)
        ShowMessage(GetText(3121, 0), kMsgExclamation, QString());
    // Hiding ends the modal show but keeps the form loaded, so the opener can still read its
    // fields. The cancel mark is empty since Init, which is what makes this a confirmation.
    Hide();
}

// Saves and leaves the dialog open. For a folder this is final: a later Cancel sets its mark but
// does not take the saved folder back.
void OptionsForm::ApplyButt_Click()
{
    SavePages();
}

// Also reached from the close box. Modes with something running or pending are wound up first,
// then the mark is set before Hide, because the opener continues as soon as the modal show ends.
void OptionsForm::CancelButt_Click()
{
    if (DialogMode == 2)
        CancelAreaEditorPage(*this);
    if (DialogMode == 19)
        StopReconnect(*this);
    if (DialogMode == 10)
        StopSmtpTest(*this);
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

void OptionsForm::HelpButt_Click()
{
    QString topic;
    switch (DialogMode) {
    case 4:
        topic = QStringLiteral("folderprops.htm");
        break;
    case 5: {
        const int selected = MainTab.SelectedItem();
        // The number in the tab's key picks the topic, not the tab's position. A field of kind 5
        // has the single tab "form3", so it opens topics[3], "format_math.htm", although that tab
        // is the first.
        const int32_t page = selected > 0 ? KeyToId(MainTab.Key(selected)) : 0;
        static const char* const topics[] = {"format_math.htm", "format_date.htm", "format_date.htm",
                                             "format_math.htm", "format_text.htm", "format_rset.htm"};
        if (page >= 0 && page <= 5)
            topic = L(topics[page]);
        break;
    }
    case 7:
        topic = QStringLiteral("rule.htm");
        break;
    case 11:
        topic = QStringLiteral("record_sel.htm");
        break;
    default:
        break;
    }
    // Modes without a topic leave the text empty, and nothing opens.
    if (!topic.isEmpty())
        ShowHelp(topic);
}

// --- The folder page ---

void OptionsForm::LoadFolderPage()
{
    ModelState& m = Model();
    RootData& root = m.RootNow;
    CalendarFirst = 0;
    SetCaption(GetText(250, 0) + QStringLiteral(": ") + root.Name);
    RootNamText.SetText(root.Name);
    m_rootColor = root.Color;
    DrawColorButton(RootCol, m_rootColor, false);
    RootIco.SetTag(root.Icon);
    ShowIconPreview(RootIco, root.Icon);
    RootInfText.SetText(GetPar(root.Params, QStringLiteral("info")));
    // Only a stored 1 ticks the box. Another value, say "5", shows as unticked but survives a save
    // as long as the user leaves the box alone.
    RootHideHeadCheck.SetValue(
        ValD(GetPar(root.Params, QStringLiteral("root_hide_head"))) == 1 ? ui::vbChecked : ui::vbUnchecked);
    // An empty content type is settled at once in the folder, whatever the dialog ends with.
    const QString type = QStringLiteral("root_content_type");
    if (GetPar(root.Params, type).isEmpty())
        SetPar(root.Params, type,
               GetPar(root.Params, QStringLiteral("html_text")).isEmpty() ? QStringLiteral("0")
                                                                          : QStringLiteral("1"));
    // Taken after the content type is settled, so the copy has one too. From here on changes go to
    // the copy, and the folder's own parameters stay as they are until a save.
    m_rootPars = root.Params;
    // Type 2 needs an existing query. If the stored one is gone the user is asked for another, and
    // if that does not exist either the copy falls back to type 0.
    if (GetParLong(m_rootPars, type) == 2) {
        const int32_t stored = GetParLong(m_rootPars, QStringLiteral("root_query"));
        if (!QueryExists(stored)) {
            const int32_t chosen = ChooseQuery(stored);
            SetPar(m_rootPars, QStringLiteral("root_query"), QString::number(chosen));
            if (!QueryExists(chosen))
                SetPar(m_rootPars, type, QStringLiteral("0"));
        }
    }
    // With no record type stored, the one picked from the source is saved before the dialog
    // shows.
    m_calendar->NotSaved = false;
    if (GetParLong(m_rootPars, type) == 3 && LoadCalendarSettings(*this, m_rootPars)) {
        StartPage = 2;
        // Init has already set DialogMode to 4, so this ends in SaveFolderPage. That reads name,
        // icon, info and the check box back from the controls, which is why they must be filled
        // before this point.
        ApplyButt_Click();
    }
}

// Writes the page into Model().RootNow, stores the folder and then updates the tree and the main
// view. Parameters are set key by key, so keys of the folder that this page does not know are
// kept.
void OptionsForm::SaveFolderPage()
{
    ModelState& m = Model();
    RootData& root = m.RootNow;
    QString& pars = root.Params;
    const QString& held = m_rootPars;
    // A form that still exists stays the folder's record type, also when it is hidden.
    const int32_t recType = GetParLong(held, QStringLiteral("root_rectype"));
    SetPar(pars, QStringLiteral("root_rectype"),
           QString::number(recType != 0 && GetFormIndex(recType) >= 0 ? recType : 0));
    root.Name = RootNamText.Text();
    root.Color = m_rootColor;
    root.Icon = RootIco.Tag();
    SetPar(pars, QStringLiteral("info"), RootInfText.Text());
    SetPar(pars, QStringLiteral("html_text"), GetPar(held, QStringLiteral("html_text")));
    const QString storedHead = GetPar(held, QStringLiteral("root_hide_head"));
    // The box is compared with what the stored value showed, to tell whether the user changed it.
    // A stored "5" with the box still unticked stays "5"; ticking it stores "1".
    const bool headShown = ValD(storedHead) == 1;
    const bool headTicked = RootHideHeadCheck.Value() == ui::vbChecked;
    SetPar(pars, QStringLiteral("root_hide_head"),
           headTicked == headShown ? CheckValueOrStored(storedHead) : QString::number(headTicked ? 1 : 0));
    for (const char* key : kCheckKeys)
        SetPar(pars, L(key), CheckValueOrStored(GetPar(held, L(key))));
    for (const char* key : kTextKeys)
        SetPar(pars, L(key), GetPar(held, L(key)));
    const QString type = GetPar(held, QStringLiteral("root_content_type"));
    SetPar(pars, QStringLiteral("root_content_type"), ListValueOrStored(type, 3));
    SetPar(pars, QStringLiteral("root_toolbar_show"),
           ListValueOrStored(GetPar(held, QStringLiteral("root_toolbar_show")), 2));
    SetPar(pars, QStringLiteral("root_layout"),
           ListValueOrStored(GetPar(held, QStringLiteral("root_layout")), 2));
    // Without a record type the calendar keys stay as stored; the rest of the folder is saved.
    m_calendar->NotSaved = false;
    // The flag is cleared just before, so what OkButt_Click finds in it belongs to this save and
    // not to an earlier Apply.
    if (ValD(type) == 3)
        SaveCalendarSettings(*this, pars);
    // For other content types the block keys keep whatever the folder already had.
    if (ValD(type) == 0)
        for (const char* key : kBlockKeys)
            SetPar(pars, L(key), CheckValueOrStored(GetPar(held, L(key))));
    // The calendar save may have changed the parameters too; taking them over lets a second Apply
    // start from what was just stored.
    m_rootPars = pars;
    // The folder is stored first; the calls after it work with a root whose new name, colour and
    // icon are already in place.
    SaveRootEl(root.ID, root, false);
    FolderCommandCalls().UpdateFolderTreeNode(root);
    if (m.RecordNow.ID != -1)
        ActionCalls().ApplyCurrentRecordAccess();
    EngineCalls().frSetRoot(root.ID, m.RecordNow.ID, false);
}

// The button's tag carries the icon name between the chooser, the preview and SaveFolderPage,
// which reads it from there.
void OptionsForm::RootIco_Click()
{
    const QString name = SelectIcon(RootIco.Tag(), true);
    RootIco.SetTag(name);
    ShowIconPreview(RootIco, name);
}

void OptionsForm::RootCol_Click()
{
    // The casts change only the signedness for the colour chooser; the 32 bits stay the same.
    m_rootColor = static_cast<int32_t>(ChooseColor(static_cast<uint32_t>(m_rootColor)));
    DrawColorButton(RootCol, m_rootColor, false);
    ShowIconPreview(RootIco, RootIco.Tag());
}

// --- The access pages ---

void OptionsForm::InitAccess(const QString& accessPars, const QString& parentPars, const QString& caption,
                             const QString& options)
{
    AccessPars = accessPars;
    ParentAccessPars = parentPars;
    AccessOptions = options;
    aGrid.RemoveAllRows();
    const ModelState& m = Model();
    const QChar sep(8);
    // Rows are added in the order of Model().Groups without skipping any; aGrid_MouseUp relies on
    // this when it takes grid row 1 for group 0.
    for (int32_t g = 0; g < m.GroupCount && g < static_cast<int32_t>(m.Groups.size()); ++g) {
        const GroupDef& group = m.Groups[static_cast<size_t>(g)];
        // Levels are stepped: 1 ticks read, 2 ticks read and write. A group with ID 7 and "!g7" at
        // 2 gets the row 1, 1 and its name, while a missing entry gives 0, 0.
        const double level = ValD(GetPar(AccessPars, QStringLiteral("!g") + QString::number(group.ID)));
        const int row = aGrid.AddRow(QString::number(level >= 1 ? 1 : 0) + sep +
                                         QString::number(level >= 2 ? 1 : 0) + sep + group.Name,
                                     QString(sep));
        // Administrator groups have full access whatever their row says: read-only.
        if (group.AccessLevel == 3)
            for (int cell = 0; cell < 2; ++cell)
                aGrid.EditCellLook(row - 1, cell).Locked = true;
    }
    UpdateAccess();
    Init();
    // Must follow Init, which sets the caption from the mode table.
    SetCaption(caption);
    const GroupDef* current = CurrentGroup();
    // The user stored under "!o" can be changed only by someone whose current group has access
    // level 3; without a current group the button is disabled.
    aButt0.SetEnabled(current && current->AccessLevel == 3);
}

// Shows AccessPars in the controls. The flag is raised because setting the check box may raise its
// Click, whose handler would write "!c" and call this function again.
void OptionsForm::UpdateAccess()
{
    m_internalChange = true;
    const int16_t user = FindUserIndex(GetParLong(AccessPars, QStringLiteral("!o")));
    const ModelState& m = Model();
    aInfoLab0.SetCaption(user >= 0 && user < static_cast<int16_t>(m.Users.size())
                             ? m.Users[static_cast<size_t>(user)].Login
                             : QString());
    aInfoLab2.SetCaption(GroupNamesFromList(GetPar(AccessPars, QStringLiteral("!hide"))));
    const bool custom = GetPar(AccessPars, QStringLiteral("!c")) == QLatin1String("1");
    NoParentAccessCheck.SetValue(custom ? ui::vbChecked : ui::vbUnchecked);
    // The grid is only hidden, not emptied, when the object has no rights of its own.
    aGrid.SetVisible(custom);
    m_internalChange = false;
}

void OptionsForm::NoParentAccessCheck_Click()
{
    if (m_internalChange)
        return;
    // The "!g" levels stay in AccessPars when the box is unticked, so ticking it again brings the
    // same rights back.
    SetPar(AccessPars, QStringLiteral("!c"),
           NoParentAccessCheck.Value() == ui::vbChecked ? QStringLiteral("1") : QStringLiteral("0"));
    UpdateAccess();
}

// Button 0 picks the user kept under "!o", the other the groups kept under "!hide". The choice
// goes into AccessPars at once, and the captions are then redrawn from there.
void OptionsForm::aButt_Click(int index)
{
    if (index == 0)
        SetPar(AccessPars, QStringLiteral("!o"),
               QString::number(SelectUser(GetParLong(AccessPars, QStringLiteral("!o")))));
    else
        SetPar(AccessPars, QStringLiteral("!hide"), SelectGroup(GetPar(AccessPars, QStringLiteral("!hide"))));
    UpdateAccess();
}

// Toggles the clicked read or write cell, keeps the two consistent and writes the group's level
// into AccessPars straight away, without waiting for OK.
void OptionsForm::aGrid_MouseUp(double x, double y)
{
    const ui::GridHit hit = aGrid.HitTest(x, y);
    if (hit.area != ui::sgHitCell || hit.index <= 0 || hit.column < 1 || hit.column > aGrid.ColumnCount())
        return;
    const QString key = aGrid.Column(hit.column).Key;
    const bool read = key == QLatin1String("read"), write = key == QLatin1String("write");
    if (!read && !write)
        return;
    // Cell looks count rows and columns from 0, cell values and hits count rows from 1. A cell
    // without a look of its own counts as unlocked.
    const ui::GridCellLook* look = aGrid.CellLook(hit.index - 1, hit.column - 1);
    if (look && look->Locked)
        return;
    const ModelState& m = Model();
    const int group = hit.index - 1;
    if (group < 0 || group >= m.GroupCount || group >= static_cast<int>(m.Groups.size()))
        return;
    const int readCell = aGrid.ColumnNumber(QStringLiteral("read")) - 1;
    const int writeCell = aGrid.ColumnNumber(QStringLiteral("write")) - 1;
    const int clicked = hit.column - 1;
    // Anything but 1 counts as off, so an empty cell turns on with the first click.
    const int value = 1 - (aGrid.CellValue(hit.index, clicked).toInt() == 1 ? 1 : 0);
    aGrid.SetCellValue(hit.index, clicked, value);
    // Write includes read. From an empty row, ticking write sets both cells and stores "2";
    // unticking read then clears both and stores an empty level.
    if (write && value == 1)
        aGrid.SetCellValue(hit.index, readCell, 1);
    if (read && value == 0)
        aGrid.SetCellValue(hit.index, writeCell, 0);
    const bool canWrite = aGrid.CellValue(hit.index, writeCell).toInt() == 1;
    const bool canRead = aGrid.CellValue(hit.index, readCell).toInt() == 1;
    const QString level = canWrite ? QStringLiteral("2") : canRead ? QStringLiteral("1") : QString();
    SetPar(AccessPars, QStringLiteral("!g") + QString::number(m.Groups[static_cast<size_t>(group)].ID),
           level);
}

// --- The conditions page ---

void OptionsForm::LoadConditionsPage()
{
    RuleSetLab0.SetCaption(GetText(1241, 0));
    RuleSetLab1.SetCaption(GetText(1241, 1));
    RuleSetLab2.SetCaption(GetText(1246, 0));
    RuleSetLab3.SetCaption(GetText(1243, 0));
    m_rules = ConditionsFromString(ConditionsText, false);
    RuleSetFormCombo.Clear();
    RuleSetFormCombo.AddItem(GetText(1242, 1));
    RuleSetFormCombo.SetItemData(0, 0);
    FillFormList(RuleSetFormCombo, m_rules.FormID, true);
    // Falls back to the first entry when the conditions name no form or the list has no selection
    // for it.
    if (m_rules.FormID < 1 || RuleSetFormCombo.ListIndex() < 0)
        RuleSetFormCombo.SetListIndex(0);
    // The first kind of condition can be added only while a record type is chosen;
    // RuleSetFormCombo_Click repeats this after each change.
    Rules.ruleButt1.SetItemEnabled(0, RuleSetFormCombo.ListIndex() > 0);
    // The control gets a pointer to m_rules, not a copy, so the user's edits land in the set that
    // SavePages turns into text.
    Rules.Show(&m_rules);
}

// An ID below 1 selects the first entry, and so does one that is not in the list.
void OptionsForm::SelectRuleSetForm(int32_t formID)
{
    for (int i = 0; i < RuleSetFormCombo.ListCount(); ++i)
        if (RuleSetFormCombo.ItemData(i) == formID || (i == 0 && formID < 1)) {
            RuleSetFormCombo.SetListIndex(i);
            return;
        }
    RuleSetFormCombo.SetListIndex(0);
}

// Changing the record type drops the existing conditions. With a Count above 1 the user is asked
// first, and No and Cancel both restore the old entry; with a smaller Count the new form is taken
// without a question and Count stays as it is.
void OptionsForm::RuleSetFormCombo_Click()
{
    const int selected = RuleSetFormCombo.ListIndex();
    if (!m_loading && selected >= 0) {
        const int32_t formID = RuleSetFormCombo.ItemData(selected);
        if (formID != m_rules.FormID) {
            if (m_rules.Count > 1 &&
                ShowMessage(GetText(1242, 0), kMsgYesNoCancel + kMsgQuestion, QString()) != kMsgYes) {
                // Selecting the old entry may raise this handler again; the IDs then agree, so the
                // question is not repeated.
                SelectRuleSetForm(m_rules.FormID);
                return;
            }
            if (m_rules.Count > 1)
                m_rules.Count = 0;
            m_rules.FormID = formID;
            Rules.Refill();
        }
    }
    Rules.ruleButt1.SetItemEnabled(0, RuleSetFormCombo.ListIndex() > 0);
}

// --- Opening ---

const std::vector<OptionsForm*>& ShownOptionsForms()
{
    return ShownStack();
}

// Returns the mode of the topmost dialog, or 0, a number no mode has, when none is shown.
int16_t ShownOptionsMode()
{
    const std::vector<OptionsForm*>& shown = ShownStack();
    return shown.empty() ? 0 : shown.back()->DialogMode;
}

// Takes a kept dialog if one is still loaded and hidden, and otherwise builds a new one; entries
// that fail the test are dropped from the list. The caller has the dialog to itself until it gives
// it back with ReleaseOptionsForm.
OptionsForm* NewOptionsForm()
{
    std::vector<OptionsForm*>& kept = KeptDialogs();
    while (!kept.empty()) {
        OptionsForm* f = kept.back();
        kept.pop_back();
        if (f->IsLoaded() && !f->Visible()) {
            f->ResetOpening();
            return f;
        }
    }
    return ui::New<OptionsForm>();
}

// Read the results before calling this, since the dialog may be unloaded here or reset for another
// opener. It is kept only if loaded, hidden, not yet in the list and while fewer than two are
// waiting; a double entry would hand one form to two openers.
void ReleaseOptionsForm(OptionsForm* dialog)
{
    std::vector<OptionsForm*>& kept = KeptDialogs();
    if (dialog->IsLoaded() && !dialog->Visible() && kept.size() < kKeptDialogs &&
        std::find(kept.begin(), kept.end(), dialog) == kept.end()) {
        kept.push_back(dialog);
        return;
    }
    Forget(kept, dialog);
    dialog->Unload();
}

void UnloadOptionsForm()
{
    // Works on a copy with the list already emptied: a form destroyed by Unload removes itself
    // from the list, which would upset a loop running over the list itself.
    const std::vector<OptionsForm*> kept = KeptDialogs();
    KeptDialogs().clear();
    for (OptionsForm* f : kept)
        f->Unload();
}

namespace {

// A shown dialog keeps its pages: a second request for it is refused before anything changes.
bool RefusedAsShown(const OptionsForm& dialog)
{
    // Checked before actText is touched, because a new Init would replace the pages the user is
    // working on.
    if (!dialog.Visible())
        return false;
    if (MessageBoxes().Beep)
        MessageBoxes().Beep();
    ShowMessage(QStringLiteral("12 Options form already showed."), kMsgExclamation, QString());
    return true;
}

}  // namespace

// Shows a dialog whose Init has already run, and returns when it is hidden. A page refused by its
// loader is not shown at all, and the caller sees that as a cancel.
void ShowPreparedOptionsDialog(OptionsForm& dialog)
{
    if (RefusedAsShown(dialog) || dialog.PageRefused())
        return;
    std::vector<OptionsForm*>& stack = ShownStack();
    stack.push_back(&dialog);
    dialog.Show(ui::vbModal);
    // Removed by pointer rather than popped, so the right entry goes whatever the order in which
    // nested dialogs end.
    Forget(stack, &dialog);
}

void ShowOptionsDialog(OptionsForm& dialog, int16_t mode)
{
    if (RefusedAsShown(dialog))
        return;
    // The tag must come before the text, because changing the text runs Init, which reads the mode
    // from the tag. The token gives a new text each time, so Change fires even when the same mode
    // is opened again.
    dialog.actText.SetTag(QString::number(mode));
    dialog.actText.SetText(FreshDialogToken());
    ShowPreparedOptionsDialog(dialog);
}

// Meaningful between the end of the show and the next Init or reset, both of which clear the mark.
// A page refused while loading also counts as cancelled.
bool OptionsCancelled(const OptionsForm& dialog)
{
    return dialog.CancelButt.Tag() == QLatin1String("1");
}
