#pragma once
// The properties dialog: one window that edits one thing at a time, chosen by a mode number
// (a folder, access rights, a condition list, formats, preferences, ...). A mode decides the
// caption, the tabs and which of Help and Apply are usable; its page fills the controls and
// its save writes them back. Every opening gets a dialog of its own; the dialogs shown are
// kept on a stack, so one opened from a page of another sits beside it. After the modal show
// the cancel mark is the tag of CancelButt ("1" after Cancel or the close box).
#include "windows/dialogs/rule_panel.h"
#include "engine/model/rule_sets.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct OptionsPages;
struct CalendarSettings;
struct PreferencePages;
struct PrintPages;
struct ReconnectPage;
struct ExportPages;

// One tab of a mode: its key and the text of its caption (group -1: an empty caption).
struct OptionsTabDef {
    const char* Key;
    int Group;
    int Item;
    const char* Literal;  // a caption of its own instead of a text
};
// One mode of the dialog as the frame prepares it.
struct OptionsModeDef {
    int16_t Mode;
    int CaptionGroup;  // -1: the caption stays as it was
    int CaptionItem;
    std::vector<OptionsTabDef> Tabs;
    bool Help;
    bool Apply;
};
// The listed modes; nullptr for an unlisted one (8, 9, 15, outside 1..20).
const OptionsModeDef* FindOptionsMode(int16_t mode);

class OptionsForm : public ui::Window {
public:
    OptionsForm();
    ~OptionsForm() override;
    // What one opening handed over goes, so that a dialog used again starts as a new one.
    void ResetOpening();

    // What the openers hand over and read back.
    int16_t FormatKind = 0;
    QString RSPars;
    int16_t DialogMode = 0;
    QString ConditionsText;
    QString InputRecSettings;
    int16_t StartPage = 0;
    QString AccessPars;
    QString ParentAccessPars;
    QString AccessOptions;
    int16_t RSLoading = 0;
    QString ColRulePars;
    QString ColRuleKey;
    int16_t ColRuleFormIndex = 0;
    int16_t ColRuleOneColor = 0;
    int16_t CalendarFirst = 0;

    // The frame.
    ui::TabStrip MainTab{this, "MainTab"};
    ui::TextBox actText{this, "actText"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton ApplyButt{this, "ApplyButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};

    // The folder page "rootp".
    ui::PictureBox RootFrame1{this, "RootFrame1"};
    ui::Label RootLab0{&RootFrame1, "RootLab", 0};
    ui::TextBox RootNamText{&RootFrame1, "RootNamText"};
    ui::Label RootLab1{&RootFrame1, "RootLab", 1};
    ui::CommandButton RootIco{&RootFrame1, "RootIco"};
    ui::PictureBox RootCol{&RootFrame1, "RootCol"};
    ui::CheckBox RootHideHeadCheck{&RootFrame1, "RootHideHeadCheck"};
    ui::PictureBox RootSep{&RootFrame1, "RootSep"};
    ui::TextBox RootInfText{&RootFrame1, "RootInfText"};
    ui::Label RootLab3{&RootFrame1, "RootLab", 3};
    ui::ComboBox RootToolbarCombo{&RootFrame1, "RootToolbarCombo"};
    ui::CommandButton RootToolbarButt{&RootFrame1, "RootToolbarButt"};

    // The access pages "access" and "accessadd".
    ui::PictureBox AccessFrame{this, "AccessFrame"};
    ui::PictureBox aSepPic0{&AccessFrame, "aSepPic", 0};
    ui::Label aInfoLab0{&AccessFrame, "aInfoLab", 0};
    ui::CommandButton aButt0{&AccessFrame, "aButt", 0};
    ui::CheckBox NoParentAccessCheck{&AccessFrame, "NoParentAccessCheck"};
    ui::Grid aGrid{&AccessFrame, "aGrid"};
    ui::Label aInfoLab3{&AccessFrame, "aInfoLab", 3};
    ui::PictureBox AccessAddFrame{this, "AccessAddFrame"};
    ui::Label aInfoLab1{&AccessAddFrame, "aInfoLab", 1};
    ui::Label aInfoLab2{&AccessAddFrame, "aInfoLab", 2};
    ui::CommandButton aButt1{&AccessAddFrame, "aButt", 1};

    // The conditions page: no tab, the frame covers the page area.
    ui::PictureBox RuleSetFrame{this, "RuleSetFrame"};
    ui::Label RuleSetLab0{&RuleSetFrame, "RuleSetLab", 0};
    ui::Label RuleSetLab1{&RuleSetFrame, "RuleSetLab", 1};
    ui::Label RuleSetLab2{&RuleSetFrame, "RuleSetLab", 2};
    ui::Label RuleSetLab3{&RuleSetFrame, "RuleSetLab", 3};
    ui::ComboBox RuleSetFormCombo{&RuleSetFrame, "RuleSetFormCombo"};
    RulePanel Rules{&RuleSetFrame};

    // Prepares the dialog for the mode in the tag of actText.
    void Init();
    // The access pages on the settings: rows of the groups, then Init for mode 16.
    void InitAccess(const QString& accessPars, const QString& parentPars, const QString& caption,
                    const QString& options);
    // Shows AccessPars on the access pages.
    void UpdateAccess();

    void OkButt_Click();
    void ApplyButt_Click();
    void CancelButt_Click();
    void HelpButt_Click();
    void MainTab_Click();
    void RootIco_Click();
    void RootCol_Click();
    void aGrid_MouseUp(double x, double y);
    void aButt_Click(int index);
    void NoParentAccessCheck_Click();
    void RuleSetFormCombo_Click();

    // The page frames by tab key; nullptr for a key whose page is not built.
    ui::PictureBox* FrameOfKey(const QString& key);
    // The working condition list of the conditions page.
    RuleSet& WorkingRules() { return m_rules; }
    // The colour of the folder page's colour box.
    int32_t RootColor() const { return m_rootColor; }
    // True when the mode's page refused to load (its page is not available yet).
    bool PageRefused() const { return m_refused; }
    // The pages that other editors borrow (options_pages.h).
    OptionsPages& Pages() { return *m_pages; }
    // The calendar settings of a calendar folder (mode 4).
    CalendarSettings& Calendar() { return *m_calendar; }
    // The preferences, the print settings of a report style and the reconnect prompt.
    PreferencePages& Prefs() { return *m_prefs; }
    PrintPages& Print() { return *m_print; }
    ReconnectPage& Reconnect() { return *m_reconnect; }
    // A text-output template's pages (mode 10).
    ExportPages& Export() { return *m_export; }
    // True while Init fills the pages: their change handlers then do nothing.
    bool Loading() const { return m_loading; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    bool SavePages();
    void LoadFolderPage();
    void SaveFolderPage();
    void LoadConditionsPage();
    void SelectRuleSetForm(int32_t formID);
    void ApplyTabsOfMode(const OptionsModeDef& def);
    void PlaceButtons();

    bool m_loading = false;
    bool m_internalChange = false;
    bool m_switching = false;
    bool m_refused = false;
    bool m_tabShown = false;
    QString m_shownTabKey;
    double m_savedHeight = 0;
    int32_t m_rootColor = 0;
    RuleSet m_rules;
    std::unique_ptr<OptionsPages> m_pages;
    std::unique_ptr<CalendarSettings> m_calendar;
    std::unique_ptr<PreferencePages> m_prefs;
    std::unique_ptr<PrintPages> m_print;
    std::unique_ptr<ReconnectPage> m_reconnect;
    std::unique_ptr<ExportPages> m_export;
    // The folder's settings that no control shows, as they were read.
    QString m_rootPars;
};

// The dialogs shown now, the first opened first.
const std::vector<OptionsForm*>& ShownOptionsForms();
// The mode of the dialog shown on top; 0 when none is shown.
int16_t ShownOptionsMode();
// A dialog for one opening: one that an earlier opening released, prepared anew, or a new
// one, so that nested openings never run out of dialogs.
OptionsForm* NewOptionsForm();
// Hands the dialog back after its opener read it; a few are kept hidden for the next
// openings, the others unloaded.
void ReleaseOptionsForm(OptionsForm* dialog);
// Prepares the dialog for the mode and shows it modally. A dialog already shown is refused
// (a beep and the warning) and left as it was; a mode whose page is not available yet
// answers as a cancel without showing.
void ShowOptionsDialog(OptionsForm& dialog, int16_t mode);
// Shows a dialog that its opener prepared itself; refused as above when it is shown.
void ShowPreparedOptionsDialog(OptionsForm& dialog);
// True when the last show of the dialog ended with Cancel (or was refused).
bool OptionsCancelled(const OptionsForm& dialog);

// The launchers.
// The access pages on the settings; true and the settings replaced when confirmed ("!o"
// given as "1" when it was empty); false and the settings as they were after a cancel.
bool ShowOptionsAccess(QString& accessPars, const QString& parentPars, const QString& caption,
                       const QString& options);
// The conditions page on the list; true and the list rebuilt from the edited text when
// confirmed, false and the list as it was after a cancel.
bool EditConditionsInOptions(RuleSet& conditions);
// The format frame's Tag carries the format in and out in mode 5, the record-type combo's Tag
// the flag of mode 11.
// The value format of a kind (100: a field without a format, refused with a message); the
// format held when the dialog closed.
QString EditValueFormat(const QString& format, int16_t kind);
// The settings of a record input dialog, the record type changeable with flag 1.
QString EditInputRecordSettings(const QString& settings, int16_t flag);
// Unloads the dialogs kept for later openings.
void UnloadOptionsForm();

// The user chosen through the field chooser; the given ID after a cancel.
int32_t SelectUser(int32_t currentUserID);
// The ticked groups as a blank-separated id list; the given list after a cancel.
QString SelectGroup(const QString& groupIDs);

// Pages of the modes that come later: each loads its page (false: not available yet, and the
// opening answers as a cancel) or saves it.
bool LoadEditorOptionsPage(OptionsForm& dialog);    // modes 1, 2, 14
void SaveEditorOptionsPage(OptionsForm& dialog);    // modes 1, 2, 14
bool LoadRecordSetPrintPages(OptionsForm& dialog);  // mode 3
bool LoadValueFormatPage(OptionsForm& dialog);      // mode 5
void SaveValueFormatPage(OptionsForm& dialog);      // mode 5
bool LoadImageFieldPage(OptionsForm& dialog);       // mode 6
bool LoadExportTargetPages(OptionsForm& dialog);    // mode 10
bool LoadInputRecordPages(OptionsForm& dialog);     // mode 11
void SaveInputRecordPages(OptionsForm& dialog);     // mode 11
bool LoadFileSetPage(OptionsForm& dialog);          // mode 12
bool LoadUserFunctionPage(OptionsForm& dialog);     // mode 13
bool LoadUpdatePages(OptionsForm& dialog);          // mode 17
bool LoadColorRulesPage(OptionsForm& dialog);       // mode 18
bool LoadReconnectPage(OptionsForm& dialog);        // mode 19
bool LoadSheetPage(OptionsForm& dialog);            // mode 20
void SaveSheetPage(OptionsForm& dialog);            // mode 20
