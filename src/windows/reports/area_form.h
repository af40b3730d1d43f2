#pragma once
// The report-style designer: the styles of the database in a tree by record type, the current
// style's name and columns above the page, one area of the style drawn on a sheet by the
// renderer that prints it, with rulers, grid, column guides, the group lines and the handles of
// the page width and the area height, and the style's other areas stacked dimmed above and
// below it. The window is driven through its hidden command box: the tag holds an area ID, a
// fresh text runs the command.
#include "engine/report_model/report_model.h"
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What the properties dialog's report-style mode shows and gives back. The designer fills it,
// the dialog shows it, and the designer reads it when it was not cancelled.
struct StyleOptionsDialog {
    QString Caption;
    QString Pars;  // the style's settings; the dialog's own controls edit them
    int StartTab = 1;
    bool Filling = false;
    QString RSText;
    QString prnInfoText;
    // The elements of the edited area's form: IDs and captions; the selected entry.
    std::vector<int32_t> GroupIDs;
    QStringList GroupCaptions;
    int GroupIndex = -1;
    int RSGroupCheck = 0, RSSortCheck = 0, RSGroupBreakCheck = 0;
    QString RSDefCaption, RSSysCaption;
    int RSDefCheck = 0, RSSysCheck = 0, TitleCheck = 0, OneRecPageCheck = 0;
    int ColIndex = 0, ColOpt = 0;
    QString RSSortCaption;
    std::array<QString, 4> marText, marLab;
    bool Cancelled = true;  // the cancel button's tag "1"
};
// Shows the dialog modally; unset, the properties dialog of the program (whose report-style
// mode reports that it is not available, which counts as cancelled).
using StyleOptionsShower = std::function<void(StyleOptionsDialog&)>;
void SetStyleOptionsShower(StyleOptionsShower shower);
void ResetStyleOptionsShower();

// Opens the designer modally on the area (-1: the first area of the current form) and unloads
// it afterwards; refused on a shared database and without full access.
void OpenReportStyleDesigner(int32_t areaID);

// The designer's activations since the program started.
int32_t DesignerActivations();
void ResetDesignerActivations();

struct ElementPanel;

class AreaForm : public ui::Window {
public:
    AreaForm();
    ~AreaForm() override;

    // Designer state.
    ReportArea CurArea;
    int32_t CurAreaIndex = -1;
    int32_t CurRSIndex = -1;
    int CurAreaSlot = 0;
    std::array<int, kAreaRoles> AreaOrder{3, 0, 5, 1, 4, 2};
    int SelEl = -1;
    double ViewTop = 0;
    std::array<double, kAreaRoles> AreaViewTop{};
    std::array<int, kAreaRoles> AreaScrollValue{};
    double MaxViewHeight = 12000;
    int32_t OverviewRowH = 270;
    bool PageRebuild = false;
    bool PanelFilling = false;
    double GridStep = 0;
    int ClipCount = 0;
    // Page view and drags.
    int32_t OtherAreasHeight = 0;
    int32_t OtherAreasRight = -1;
    bool NoScrollEvent = false;
    int32_t XRulerDown = 0, YRulerDown = 0, YRulerPos = 0;
    // Overview.
    int32_t LastStyleId = 0;
    int32_t LastAreaIndex = 0;
    double OverviewMouseX = 0, OverviewMouseY = 0;
    // How many overview pictures the last DrawStyleOverview drew again.
    int OverviewRedraws = 0;

    // The command box.
    ui::TextBox actText{this, "actText"};
    void actText_Change();

    // Style list.
    void LoadArea(int32_t areaID, bool refill);
    void FillRSList(int32_t styleID, bool noLoad);
    void AddRSNode(int32_t styleIndex);
    void RSBar_ButtonClick(const QString& key);
    void CloneRS();
    void DeleteCurrentRS();
    void MoveRS(int direction);
    void TmpList_NodeClick(ui::TreeNode* node);
    void RepNameText_Change();

    // Style options.
    void ShowRSOptions(int page);
    void SetRepOpts();
    void RSColCombo_Click();

    // Page view.
    void RefreshSelection(bool noRedraw);
    void RedrawPage();
    void SetPageFrame();
    void PlaceHandles();
    void SetAreaScrollBar();
    void ViewPicScroll_Change();
    void VScroll1_Change();
    void HScroll1_Change();
    int GetElementAt(double x, double y) const;

    // Group lines and edge handles.
    void GroupPic_MouseDown(int i);
    void GroupPic_MouseMove(int i, int button);
    void GroupPic_MouseUp(int i);
    void XBorderLab_MouseDown();
    void XBorderLab_MouseMove(int button);
    void XBorderLab_MouseUp();
    void YBorderLab_MouseDown();
    void YBorderLab_MouseMove(int button);
    void YBorderLab_MouseUp();

    // Overview.
    void DrawStyleOverview(bool reset);
    int32_t DrawOverviewArea(ui::PictureBox& picture, int slot);
    void ScrollStyleOverview();
    void ViewPicB_Click(int index);

    // Element commands.
    void AddElBar_ButtonClick(int bar, ui::ToolbarButton* button);
    void ElOpBar_ButtonClick(ui::ToolbarButton* button);
    void BringToFront();
    void SendToBack();
    void ClearMultiSel();
    void UpdatePasteState();

    // Property panel, placement, charts and record source.
    std::unique_ptr<ElementPanel> Panel;  // its controls (area_panel.h)
    void FillElementPanel();
    void UpdatePanelSections();
    void UpdateMultiSelControls();
    // Writes key = value into the selected element, or into every member of a shown
    // multi-selection; unless noRefresh, fits, redraws and refills. Nothing while filling.
    void StorePanelValue(const QString& key, const QString& value, bool noRefresh);
    // Change Text: the selected element's main editor, by its kind.
    void ChangeText();
    // Sets the element's left and width (top and height), first moving the elements that
    // follow its right (bottom) edge by the edge's move; false when nothing changes.
    bool SetElementX(int index, double newLeft, double newWidth);
    bool SetElementY(int index, double newTop, double newHeight);
    // Gives an auto-sized element the measured size of its content plus its margins.
    void FitVariableSize(int index);
    // Clears the reference just set under key ("alignx", "aligny") when it closes a circle.
    void CheckAlignChain(const QString& key);
    void ElAlignCheck_Click(bool vertical);
    void ElFixPosCheck_Click();
    void VarCheck_Click(bool vertical);
    // Asks the details of the record source in pars; false when left incomplete.
    bool ChangeRecSource(QString& pars, bool askField);
    // A new chart element: the wizard's settings (false when cancelled: add nothing), then
    // written into the appended element with the defaults of a new chart.
    bool AskChartWizard(QString& settings);
    void WriteChartContent(ReportElement& element, const QString& settings);
    void ChartButt_Click(int index);
    // The caption of the property panel's first row (one element, or several).
    void ShowPanelCaption(const QString& caption);
    // The element SelEl, nullptr without one.
    ReportElement* SelectedElement();
    // The mouse editing's, called from the panel: the special value chosen (-1 when
    // cancelled) among those of the category ("" all); the members of a multi-selection lined
    // up on its frame ("ax1" .. "ay3").
    int ChooseSpecialValue(int defaultIndex, const QString& category);
    void AlignMultiSel(const QString& key);

    // Mouse editing and element operations.
    // The selection: none, one element (SelEl), or several (the frame shown, their flags in
    // DesignMarks().SelectedElements, SelEl the lowest of them).
    bool MultiSelShown() const { return MultiSelLab.Visible(); }
    void SelectReportElements(const std::vector<ReportElement>& list);
    std::vector<ReportElement> CollectReportSelection() const;
    void MoveMultiSel(double dx, double dy);
    void SnapToGrid(double& v) const;
    double SnappedValue(double v) const;
    void SetDragLinePics(bool show, const ui::Control& target);
    void ViewPic_MouseDown(int button, int shift, double x, double y);
    void ViewPic_MouseMove(int button, int shift, double x, double y);
    void ViewPic_MouseUp(int button, int shift, double x, double y);
    void ViewPic_DblClick();
    void ViewPic_KeyUp(int keyCode, int shift);
    void ViewPic_DragDrop(double x, double y);
    void SelPic_MouseDown(int index);
    void SelPic_MouseMove(int index, int button);
    void SelPic_MouseUp(int index);
    void MultiSelLab_MouseDown();
    void MultiSelLab_MouseMove(int button);
    void MultiSelLab_MouseUp(int button);
    void AddReportElement(int kind, const QString& text);
    void CopyReportElements();
    void CutReportElements();
    void PasteReportElements();
    void DeleteReportElements(bool quiet);
    int32_t DownX = 0, DownY = 0, DownLeft = 0, DownTop = 0;
    bool ElementDragging = false;
    double BandX1 = 0, BandY1 = 0, BandX2 = 0, BandY2 = 0;
    int32_t MultiDownX = 0, MultiDownY = 0, MultiLabLeft = 0, MultiLabTop = 0;
    bool MultiMoving = false;
    double HandleDownX = 0, HandleDownY = 0, LastHandleX = 0, LastHandleY = 0;
    bool HandlePreview = false;
    int32_t ClipFormId = 0, ClipAreaId = 0;
    std::vector<ReportElement> ClipElements;

    // The style being edited, nullptr without one.
    ReportStyle* CurStyle();
    // Writes the working copy back into its table entry.
    void StoreCurArea();

    // Controls.
    ui::ControlArray<ui::Label> ArLab{this, "ArLab", 0};
    ui::TreeView TmpList{this, "TmpList"};
    ui::Toolbar RSBar{this, "RSBar"};
    ui::Toolbar AddElBar0{this, "AddElBar", 0};
    ui::Toolbar AddElBar1{this, "AddElBar", 1};
    ui::Toolbar ElOpBar{this, "ElOpBar"};
    ui::PictureBox RepOptPic{this, "RepOptPic"};
    ui::Label RepOptLab0{&RepOptPic, "RepOptLab", 0};
    ui::Label RepOptLab1{&RepOptPic, "RepOptLab", 1};
    ui::TextBox RepNameText{&RepOptPic, "RepNameText"};
    ui::ComboBox RSColCombo{&RepOptPic, "RSColCombo"};
    ui::CommandButton RepModButt0{&RepOptPic, "RepModButt", 0};
    ui::CommandButton RepModButt1{&RepOptPic, "RepModButt", 1};
    ui::PictureBox BackPic{this, "BackPic"};
    ui::ControlArray<ui::PictureBox> ViewPicB{&BackPic, "ViewPicB", 0};
    ui::PictureBox ViewPic{&BackPic, "ViewPic"};
    ui::ControlArray<ui::PictureBox> GroupPic{&ViewPic, "GroupPic", 0};
    ui::Label YBorderLab{&ViewPic, "YBorderLab"};
    ui::PictureBox GridXPic{&BackPic, "GridXPic"};
    ui::PictureBox GridYPic{&BackPic, "GridYPic"};
    ui::LineShape GridXLine1{&GridXPic, "GridXLine1"};
    ui::LineShape GridXLine2{&GridXPic, "GridXLine2"};
    ui::LineShape GridYLine1{&GridYPic, "GridYLine1"};
    ui::LineShape GridYLine2{&GridYPic, "GridYLine2"};
    ui::PictureBox CorPic{&BackPic, "CorPic"};
    ui::Label XBorderLab{&BackPic, "XBorderLab"};
    ui::VScrollBar ViewPicScroll{&BackPic, "ViewPicScroll"};
    ui::ControlArray<ui::PictureBox> SelPic{&BackPic, "SelPic", 0};
    ui::Label MultiSelLab{&ViewPic, "MultiSelLab"};
    ui::Shape SelShape{&ViewPic, "SelShape"};
    ui::Label DragLab{&ViewPic, "DragLab"};
    ui::ControlArray<ui::PictureBox> DragLinePic{&BackPic, "DragLinePic", 0};
    ui::VScrollBar VScroll1{&BackPic, "VScroll1"};
    ui::HScrollBar HScroll1{&BackPic, "HScroll1"};
    ui::ImageList Icons{this, "Icons"};

    // Menus.
    ui::Menu mnuEd{this, "mnuEd", "Editor"};
    ui::Menu mnuExit{&mnuEd, "mnuExit", "Exit"};
    ui::Menu mnuEdit{this, "mnuEdit", "Edit"};
    ui::MenuArray mnuEdit2{&mnuEdit, "mnuEdit2", "Change Text"};
    ui::Menu mnuZOrder{&mnuEdit, "mnuZOrder", "ZOrder"};
    ui::Menu mnuElFront{&mnuZOrder, "mnuElFront", "BringToFront"};
    ui::Menu mnuElBack{&mnuZOrder, "mnuElBack", "SendToBack"};
    ui::Menu mnuRS{this, "mnuRS", "Areas"};
    ui::MenuArray mnuRS2{&mnuRS, "mnuRS2", "Create new"};
    ui::Menu mnuEl2{this, "mnuEl2", "Elements"};
    ui::MenuArray mnuAddEl{&mnuEl2, "mnuAddEl", "Field"};
    ui::Menu mnuTools{this, "mnuTools", "Tools"};
    ui::Menu mnuOptions{&mnuTools, "mnuOptions", "Options"};
    ui::Menu mnuGrid{&mnuTools, "mnuGrid", "Grid"};
    ui::Menu mnuHelp{this, "mnuHelp", "Help"};
    ui::Menu mnuHelp2{&mnuHelp, "mnuHelp2", "Help"};

    void mnuExit_Click();
    void mnuGrid_Click();
    void mnuOptions_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void BuildControls();
    void BuildMenus();
    // The steps of FillElementPanel for the selected element, whose parameters SelPars holds.
    QString& SelPars();
    void ShowElementColours(ElementPanel& p);
    void ShowElementPlacement(ElementPanel& p, int16_t cls);
    void ShowElementTextStyle(ElementPanel& p);
    void ShowElementBackground(ElementPanel& p);
    void ShowContentControls(ElementPanel& p, int16_t kind, int16_t cls);
    void ShowInnerMargins(ElementPanel& p);
    void ShowSpecialCaptions(ElementPanel& p);
    void ShowBorderSides(ElementPanel& p);
    void ShowElementByKind(ElementPanel& p, int16_t kind);
    void EnableForSelection(ElementPanel& p, bool multi, int16_t cls);
    void BuildEditingControls();
    void Wheel(int delta);
    void DrawRulers();
    bool RedrawPass(int pass);
    bool m_hooked = false;
    bool m_settingOptions = false;
    bool m_shown = false;
};

// The one designer window, loaded on first use.
AreaForm& AreaFormWindow();
