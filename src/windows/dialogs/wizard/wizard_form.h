#pragma once
// The wizard window: a fixed frame (wizard picture, step header, Back, Next, Finish, Cancel,
// help) around the pages of the running kind. It is hidden, never closed, between uses, so
// each kind's set-up fills everything its pages show.
#include "windows/dialogs/wizard/welcome_page.h"
#include "windows/dialogs/wizard/wizard_field_order.h"
#include "windows/dialogs/wizard/wizard_output_template.h"
#include "windows/dialogs/wizard/wizard_report_style.h"
#include "windows/dialogs/wizard/wizard_text_output.h"
#include "windows/dialogs/wizard/wizard_chart.h"
#include "windows/dialogs/wizard/wizard_totals.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_import.h"
#include "windows/dialogs/wizard/wizard_folder.h"
#include "windows/dialogs/wizard/wizard_new_database.h"
#include "windows/dialogs/wizard/wizard_record_type.h"
#include "windows/dialogs/wizard/wizard_rule.h"
#include "windows/dialogs/wizard/wizard_parser_field.h"
#include "windows/dialogs/wizard/wizard_text_import.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class WizardForm;

// A page that is made, placed and loaded at its first use: most runs of the window show one
// kind, and the start shows only the welcome page.
template <class Page>
class WizardPage {
public:
    WizardPage(WizardForm& form, void (*place)(WizardForm&, Page&)) : m_form(form), m_place(place) {}
    Page& Get()
    {
        if (!m_page) {
            m_page = std::make_unique<Page>(m_form);
            m_place(m_form, *m_page);
        }
        return *m_page;
    }
    Page* operator->() { return &Get(); }
    operator Page&() { return Get(); }
    bool Made() const { return m_page != nullptr; }

private:
    WizardForm& m_form;
    void (*m_place)(WizardForm&, Page&);
    std::unique_ptr<Page> m_page;
};

class WizardForm : public ui::Window {
public:
    WizardForm();

    // Public variables that the launcher sets for some kinds.
    QString psParSS;
    int16_t psFieldIndex = 0;
    int16_t tsGroupLevel = 0;
    int16_t toType = 0;
    int16_t NewPSSourceType = 0;
    QString NewPSAssoc;

    // Refills the recent-database list of the welcome page.
    void SetWelcomeFiles();
    // Brings the picture of the template-or-manual page in line with the choice.
    void SetUseWizPic();

    // Frame state.
    WizardSteps Steps;
    bool AutoFinish = false;
    const std::vector<WelcomeRow>& WelcomeRowsShown() const { return m_rows; }

    // The request carriers: the kind in the tag of actText, parameter 1 in the tag of WizPic,
    // parameter 2 in the window's tag; the tag of CancelButt is "1" after a cancel.
    ui::TextBox actText{this, "actText"};
    ui::PictureBox WizPic{this, "WizPic"};
    ui::Label StepLab{this, "StepLab"};
    ui::PictureBox StepPic{this, "StepPic"};
    ui::CommandButton BackButt{this, "BackButt"};
    ui::CommandButton NextButt{this, "NextButt"};
    ui::CommandButton FinButt{this, "FinButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton GetHelpButt{this, "GetHelpButt"};

    // The welcome page (kind 0).
    ui::PictureBox WelcomeFrame{this, "WelcomeFrame", 0};
    ui::OptionButton WelcomeOpt0{&WelcomeFrame, "WelcomeOpt", 0};
    ui::OptionButton WelcomeOpt1{&WelcomeFrame, "WelcomeOpt", 1};
    ui::OptionButton WelcomeOpt2{&WelcomeFrame, "WelcomeOpt", 2};
    ui::OptionButton WelcomeOpt3{&WelcomeFrame, "WelcomeOpt", 3};
    ui::Label WelcomeLab{&WelcomeFrame, "WelcomeLab"};
    ui::Label ClearFilesLab{&WelcomeFrame, "ClearFilesLab"};
    ui::ListView WelcomeFiles2{&WelcomeFrame, "WelcomeFiles2"};
    ui::OptionButton& WelcomeOpt(int i) { return *m_welcomeOpt[static_cast<size_t>(i)]; }

    // The template-or-manual choice shared by the wizards that make a new object.
    ui::PictureBox UseWizFrame{this, "UseWizFrame"};
    ui::OptionButton UseWizOpt0{&UseWizFrame, "UseWizOpt", 0};
    ui::OptionButton UseWizOpt1{&UseWizFrame, "UseWizOpt", 1};
    ui::PictureBox IsWizPic{&UseWizFrame, "IsWizPic"};
    ui::OptionButton& UseWizOpt(int i) { return i == 0 ? UseWizOpt0 : UseWizOpt1; }

    // The connect page (kind 6).
    ui::PictureBox NetCFrame{this, "NetCFrame"};
    ui::Label netCLab0{&NetCFrame, "netCLab", 0};
    // Made editable when their page is first set up (PrepareNetPages), not at the start.
    ui::ComboBox netCCombo0{&NetCFrame, "netCCombo", 0, ui::vbComboDropdownList};
    ui::Label netCLab4{&NetCFrame, "netCLab", 4};
    ui::ComboBox netCCombo1{&NetCFrame, "netCCombo", 1, ui::vbComboDropdownList};
    ui::Label netCLab3{&NetCFrame, "netCLab", 3};
    ui::Label netCLab2{&NetCFrame, "netCLab", 2};
    ui::TextBox NetCText1{&NetCFrame, "NetCText", 1};
    ui::Label netCLab1{&NetCFrame, "netCLab", 1};
    ui::TextBox NetCText0{&NetCFrame, "NetCText", 0};
    ui::Label NetCLogLab{&NetCFrame, "NetCLogLab"};
    ui::Label netSaveButt{&NetCFrame, "netSaveButt"};
    ui::Label NetCHelpLab{&NetCFrame, "NetCHelpLab"};
    ui::PictureBox LogIcoPic{&NetCFrame, "LogIcoPic"};

    // The share page (kind 9).
    ui::PictureBox NetSFrame{this, "NetSFrame"};
    ui::Label netSLab0{&NetSFrame, "netSLab", 0};
    ui::ComboBox netSPort{&NetSFrame, "netSPort", -1, ui::vbComboDropdownList};
    ui::CheckBox netSCheck0{&NetSFrame, "netSCheck", 0};
    ui::CheckBox netSCheck1{&NetSFrame, "netSCheck", 1};
    ui::Label netSIPsLab0{&NetSFrame, "netSIPsLab", 0};
    ui::Label netSIPsLab1{&NetSFrame, "netSIPsLab", 1};
    ui::Label NetSLinkLab0{&NetSFrame, "NetSLinkLab", 0};
    ui::Label NetSLinkLab1{&NetSFrame, "NetSLinkLab", 1};

    // The query page (kind 16).
    ui::PictureBox QueryFrame{this, "QueryFrame"};
    ui::Label qLab3{&QueryFrame, "qLab", 3};
    ui::Label qLab0{&QueryFrame, "qLab", 0};
    ui::TextBox qText0{&QueryFrame, "qText", 0};
    ui::Label qLab1{&QueryFrame, "qLab", 1};
    ui::ComboBox qCombo0{&QueryFrame, "qCombo", 0, ui::vbComboDropdownList};
    ui::Label qLab2{&QueryFrame, "qLab", 2};
    ui::ComboBox qCombo1{&QueryFrame, "qCombo", 1, ui::vbComboDropdownList};
    ui::PictureBox qPic0{&QueryFrame, "qPic", 0};
    // Running a text output (kind 7), the field order page and a new template (kind 8).
    WizardPage<TextOutputPage> TextOutput{*this, PlaceTextOutputPage};
    WizardPage<FieldOrderPage> FieldOrder{*this, PlaceFieldOrderPage};
    WizardPage<OutputTemplatePage> OutputTemplate{*this, PlaceOutputTemplatePage};
    WizardPage<ReportStylePage> ReportStyle{*this, PlaceReportStylePages};
    // The import page (kind 14), and what the update command drives it by.
    ImportPage Import{*this};
    // A press of the page's button of that number, as by the user.
    void EmulateImportButtClick(int index);
    // Ends the import of the window: what came over is re-pointed and shown.
    void zymImportOnClose();
    // The record type (kind 4), new database (kind 5) and folder (kind 17) wizards.
    WizardPage<RecordTypePage> RecordType{*this, PlaceRecordTypePages};
    WizardPage<NewDatabasePage> NewDatabase{*this, PlaceNewDatabasePages};
    FolderPage Folder{*this};
    // The condition page (kind 10).
    WizardPage<RulePage> Rule{*this, PlaceRulePage};
    // A field of a parse template (kind 13) and a new template from a sample text (kind 19).
    WizardPage<ParserFieldPage> ParserField{*this, PlaceParserFieldPage};
    WizardPage<TextImportPage> TextImport{*this, PlaceTextImportPages};
    // Rebuilds the text import page's association list.
    void SetNewPSList() { TextImport->SetNewPSList(); }
    // The kind's own title, shown as the window's caption and a one-step caption.
    void SetWizardTitle(const QString& title);
    // The group totals page (kind 15) and the chart pages (kinds 11, 12: data 0, type 1).
    ui::PictureBox GroupFrame{this, "GroupFrame"};
    GroupTotalsControls Group{&GroupFrame};
    ui::PictureBox ChartFrame0{this, "ChartFrame", 0};
    ui::PictureBox ChartFrame1{this, "ChartFrame", 1};
    ChartControls Chart{&ChartFrame0, &ChartFrame1};
    void GroupFieldCombo_Click(int index);
    void GroupOpCombo_Click(int index);
    void GroupTitleText_Change(int index);
    void GroupCheck_Click();
    void ChartTypeOpt_Click(int index);
    void chartFormCombo_Click();
    void chartArgCombo_Click();
    void ChartValCombo_Click(int index);
    void SelectChartSort(int index);
    // The chart's parameter string being edited; Finish hands it to the caller.
    const QString& ChartParSS() const { return m_chartParSS; }

    // Handlers, as the user's gestures reach them.
    void actText_Change();
    void ShowStep();
    void NextButt_Click();
    void BackButt_Click();
    void FinButt_Click();
    void CancelButt_Click();
    void GetHelpButt_Click();
    void WizPic_Click();
    void WelcomeOpt_Click(int index);
    void WelcomeFiles2_GotFocus();
    void WelcomeFiles2_ItemClick();
    void ClearFilesLab_Click();
    void UseWizOpt_Click(int index);
    void netSaveButt_Click();
    void NetCHelpLab_Click();
    void NetSLinkLab_Click(int index);
    void qCombo_Click(int index);

    // The way chosen on the welcome page, -1 when none.
    int WelcomeWayChosen() const;
    // The current row of the recent list (0 the entry that asks for a file), -1 when none.
    int WelcomeRowNow() const;

    // The size of the pages' area.
    static double PageWidth();
    static double PageHeight();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void SetStepHeader();
    void HideAllPages();
    void SetUpWelcome();
    bool FinishWelcome();
    void PlaceWelcome(const WelcomeLayout& layout);
    void RunFinishShortcut(int& keyAscii);
    void LoadNetPages();
    // What the connect and share pages need only when one of them is set up.
    void PrepareNetPages();
    bool m_netPagesReady = false;
    void SetNetAddressList();
    void SetUpConnect();
    bool FinishConnect();
    void SetUpShare();
    bool FinishShare();
    void LoadQueryPage();
    void SetUpQuery();
    bool FinishQuery();
    // Puts a page in the pages' area, hidden until its step shows it.
    void PlacePage(ui::PictureBox& page);
    static void PlaceTextOutputPage(WizardForm& w, TextOutputPage& page);
    static void PlaceFieldOrderPage(WizardForm& w, FieldOrderPage& page);
    static void PlaceOutputTemplatePage(WizardForm& w, OutputTemplatePage& page);
    static void PlaceReportStylePages(WizardForm& w, ReportStylePage& page);
    static void PlaceRecordTypePages(WizardForm& w, RecordTypePage& page);
    static void PlaceNewDatabasePages(WizardForm& w, NewDatabasePage& page);
    static void PlaceRulePage(WizardForm& w, RulePage& page);
    static void PlaceParserFieldPage(WizardForm& w, ParserFieldPage& page);
    static void PlaceTextImportPages(WizardForm& w, TextImportPage& page);
    void LoadTotalsPage();
    void SetUpGroupTotals();
    void LoadChartPages();
    void SetUpChart();
    void ShowChartStep();
    void ShowChartValueLists(bool all);

    std::array<ui::OptionButton*, 4> m_welcomeOpt{&WelcomeOpt0, &WelcomeOpt1, &WelcomeOpt2, &WelcomeOpt3};
    std::vector<WelcomeRow> m_rows;
    ui::ImageList m_icons{this, "WelcomeIcons"};
    QString m_windowTitle;
    bool m_groupFilling = false;
    QString m_chartParSS;
};

// What the window calls outside itself; each defaults to the real operation.
struct WizardWindowCalls {
    // Opens the product's web address (only web addresses reach it).
    std::function<void(const QString& url)> OpenUrl;
    std::function<void(const QString& page)> ShowHelp;
    // Loads a picture file; a missing or unreadable file gives an empty picture.
    std::function<QImage(const QString& path)> LoadPicture;
    // This computer's network addresses joined by "|".
    std::function<QString()> ComputerAddresses;
    // Starts the program on its own with the arguments and the text on its standard input;
    // false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments, const QString& input)>
        StartDetached;
    // Copies the open database to the file, with the progress shown; false when it failed.
    std::function<bool(const QString& target)> CopyDatabase;
    // The primary screen's size in twips, which a new database's first form is laid out for.
    std::function<ScreenTwips()> ScreenSize;
};
WizardWindowCalls& WizardWindowHooks();
void ResetWizardWindowHooks();
