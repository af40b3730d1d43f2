#pragma once
// The form designer window: the element palette and the forms tree on the left, the
// property panel at the top right and, below it, the design surface on which the form
// being designed is laid out with live controls (render/ does the layout, with this window
// as its host). One window for the program, loaded on first use and then only hidden and
// shown; DesignerWindow() reaches it.
//
// The property pages and their controls carry the names the rest of the designer uses:
// PrivateFrame(k) is the page of element kind k - 2 (k = 2..16), PrivateFrame(0) the tab
// order, (1) the form's options, (200) the tool tip, (201) the form's popup menu and (210)
// the system field; the shared pages are PosFrame, ScalingFrame, TabsFrame, DefaultFrame,
// OnChangeFrame, RulesFrame, MultiElFrame and GhFrame.
#include "windows/designer/page_controls.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>

class DesignerForm;

// The design surface as a host of the form layout.
class DesignerHost : public FormHost {
public:
    explicit DesignerHost(DesignerForm& window);
    ui::PictureBox* SelPic(int k) override;
    int SelectedElement() const override;
    void SelectFormNode(int formIndex) override;
    void MakeNoElPrepared() override;
    void PlaceSelectionFrame() override;
    void DrawDesignerGrid() override;
    void FillFormTitleCombo(int formIndex) override;
    void LoadFormToDesigner() override;
    void SelectSheetRow(int sheet) override;
    void ClearTabOrderList() override;
    void AddTabOrderLine(const QString& text, int elementIndex) override;

private:
    DesignerForm& m_window;
};

// A line of a property page: a label beside its control, and the unit after the control; a
// line without a label runs across the page. The pages are laid out from these lines.
struct PageLine {
    ui::Control* Label = nullptr;
    ui::Control* Control = nullptr;
    ui::Control* Unit = nullptr;
    // The label (and the unit) shown exactly while the control is; otherwise the pages'
    // fill decides, as for a label greyed beside a hidden control.
    bool Follows = false;
    // The place the layout gave a label beside its control, and the control's: the labels'
    // column is widened from it to fit the captions.
    bool Beside = false;
    double LabelLeft = 0, LabelWidth = 0, ControlLeft = 0, ControlWidth = 0;
};

class DesignerForm : public ui::Window {
public:
    DesignerForm();
    ~DesignerForm() override;

    // ---- The left column: the palette with its seven bars and their headings, the forms
    // tree, the note under it, and the strip that parts it from the panel.
    ui::PictureBox EditorBarPic{this, "EditorBarPic"};
    PageControls<ui::Toolbar> EditorBar{"EditorBar"};
    PageControls<ui::Label> EditorLab{"EditorLab"};
    ui::ImageList EditorImages{this, "EditorImages"};
    ui::ImageList ListIms{this, "ListIms"};
    ui::TreeView FormsList{this, "FormsList"};
    ui::Label FormRTLab{this, "FormRTLab"};
    ui::PictureBox EditorBorderPic{this, "EditorBorderPic"};

    // ---- The property panel: its header, the page lists, the name box, and the pages.
    ui::PictureBox ElPropPic{this, "ElPropPic"};
    // The grip at the panel's right edge: dragged, it widens the panel; the options keep the
    // width.
    ui::PictureBox PanelGrip{this, "PanelGrip"};
    ui::ListView ElPropList{&ElPropPic, "ElPropList"};
    ui::Grid ElPropList2{&ElPropPic, "ElPropList2"};
    ui::PictureBox NameLab{&ElPropPic, "NameLab"};
    ui::TextBox NameTxt{&ElPropPic, "NameTxt"};
    ui::Label ElPropTabLab{&ElPropPic, "ElPropTabLab"};
    ui::Label ElPropTabText{&ElPropPic, "ElPropTabText"};
    ui::CommandButton WEKedId{&ElPropPic, "WEKedId"};
    ui::ListBox msList{&ElPropPic, "msList"};

    // PrivateFrame(k) by index.
    ui::PictureBox& PrivateFrame(int k);
    ui::PictureBox PrivateFrame0{&ElPropPic, "PrivateFrame", 0};
    ui::PictureBox PrivateFrame1{&ElPropPic, "PrivateFrame", 1};
    ui::PictureBox PrivateFrame2{&ElPropPic, "PrivateFrame", 2};
    ui::PictureBox PrivateFrame3{&ElPropPic, "PrivateFrame", 3};
    ui::PictureBox PrivateFrame4{&ElPropPic, "PrivateFrame", 4};
    ui::PictureBox PrivateFrame5{&ElPropPic, "PrivateFrame", 5};
    ui::PictureBox PrivateFrame6{&ElPropPic, "PrivateFrame", 6};
    ui::PictureBox PrivateFrame7{&ElPropPic, "PrivateFrame", 7};
    ui::PictureBox PrivateFrame8{&ElPropPic, "PrivateFrame", 8};
    ui::PictureBox PrivateFrame9{&ElPropPic, "PrivateFrame", 9};
    ui::PictureBox PrivateFrame10{&ElPropPic, "PrivateFrame", 10};
    ui::PictureBox PrivateFrame11{&ElPropPic, "PrivateFrame", 11};
    ui::PictureBox PrivateFrame12{&ElPropPic, "PrivateFrame", 12};
    ui::PictureBox PrivateFrame13{&ElPropPic, "PrivateFrame", 13};
    ui::PictureBox PrivateFrame14{&ElPropPic, "PrivateFrame", 14};
    ui::PictureBox PrivateFrame15{&ElPropPic, "PrivateFrame", 15};
    ui::PictureBox PrivateFrame16{&ElPropPic, "PrivateFrame", 16};
    ui::PictureBox PrivateFrame200{&ElPropPic, "PrivateFrame", 200};
    ui::PictureBox PrivateFrame201{&ElPropPic, "PrivateFrame", 201};
    ui::PictureBox PrivateFrame210{&ElPropPic, "PrivateFrame", 210};
    ui::PictureBox PosFrame{&ElPropPic, "PosFrame"};
    ui::PictureBox ScalingFrame{&ElPropPic, "ScalingFrame"};
    ui::PictureBox TabsFrame{&ElPropPic, "TabsFrame"};
    ui::PictureBox DefaultFrame{&ElPropPic, "DefaultFrame"};
    ui::PictureBox OnChangeFrame{&ElPropPic, "OnChangeFrame"};
    ui::PictureBox RulesFrame{&ElPropPic, "RulesFrame"};
    ui::PictureBox MultiElFrame{&ElPropPic, "MultiElFrame"};
    ui::PictureBox GhFrame{&ElPropPic, "GhFrame"};
    ui::Label GHLab{&GhFrame, "GHLab"};

    // The common appearance page.
    ui::Label BorderLab{&DefaultFrame, "BorderLab"};
    ui::ComboBox BorderCombo{&DefaultFrame, "BorderCombo"};
    ui::Label ColLab{&DefaultFrame, "ColLab"};
    ui::PictureBox ColPic1{&DefaultFrame, "ColPic1"};
    ui::PictureBox ColPic2{&DefaultFrame, "ColPic2"};
    ui::CheckBox TranspCheck{&DefaultFrame, "TranspCheck"};
    ui::Label AlignLab{&DefaultFrame, "AlignLab"};
    ui::ComboBox AlignCombo{&DefaultFrame, "AlignCombo"};
    ui::Label FontLab{&DefaultFrame, "FontLab"};
    ui::CommandButton FontButt{&DefaultFrame, "FontButt"};
    // The form's background group: shown for the form only.
    ui::PictureBox FormGrPic{&DefaultFrame, "FormGrPic"};
    ui::CommandButton FormBackButt{&FormGrPic, "FormBackButt"};
    ui::CommandButton FormDelBack{&FormGrPic, "FormDelBack"};
    ui::CheckBox FormCheck1{&FormGrPic, "FormCheck1"};

    // Position, scaling and sheets.
    PageControls<ui::Label> ScButt{"ScButt"};
    PageControls<ui::CommandButton> ScFrameHelp{"ScFrameHelp"};
    PageControls<ui::Label> ScLab{"ScLab"};
    ui::PictureBox LayoutPic{&ScalingFrame, "LayoutPic"};
    PageControls<ui::Label> PosLab{"PosLab"};
    PageControls<ui::ComboBox> posCombo{"posCombo"};
    ui::PictureBox EditHelpPic{&PosFrame, "EditHelpPic"};
    // An element's left, top, width and height (0 to 3), in the form's units.
    PageControls<ui::Label> PosSizeLab{"PosSizeLab"};
    PageControls<ui::TextBox> PosSizeText{"PosSizeText"};
    PageControls<ui::Label> PosUnitLab{"PosUnitLab"};
    PageControls<ui::ListView> tabList{"tabList"};
    PageControls<ui::Grid> tabList2{"tabList2"};
    PageControls<ui::CommandButton> tabMoveButt{"tabMoveButt"};
    ui::CommandButton tabNameButt{&TabsFrame, "tabNameButt"};
    ui::CommandButton tabDelButt{&TabsFrame, "tabDelButt"};
    ui::CommandButton tabAddButt{&TabsFrame, "tabAddButt"};
    // The tab order page (also the hidden sort list of the layout).
    ui::ListBox TabOrdList{&PrivateFrame0, "TabOrdList"};
    PageControls<ui::CommandButton> tabOrdButt{"tabOrdButt"};

    // Rules and the system field.
    PageControls<ui::ComboBox> evCombo{"evCombo"};
    PageControls<ui::CommandButton> evButt{"evButt"};
    PageControls<ui::Label> evLab{"evLab"};
    PageControls<ui::Label> RuleLab{"RuleLab"};
    ui::CheckBox evSystemCheck{&PrivateFrame210, "evSystemCheck"};
    PageControls<ui::Label> SysLab{"SysLab"};
    PageControls<ui::ComboBox> SysCombo{"SysCombo"};

    // Events: five rows of a caption, a choice and a script button, and the note that the
    // element has none (ocLab(100)).
    PageControls<ui::Label> ocLab{"ocLab"};
    PageControls<ui::ComboBox> ocCombo{"ocCombo"};
    PageControls<ui::CommandButton> ocButt{"ocButt"};
    ui::CommandButton oc2Butt{&OnChangeFrame, "oc2Butt"};

    // The kind pages.
    PageControls<ui::ComboBox> ICombo2{"ICombo2"};
    PageControls<ui::CommandButton> ImFButt{"ImFButt"};
    PageControls<ui::Label> ILab2{"ILab2"};
    ui::TextBox TFormatText{&PrivateFrame4, "TFormatText"};
    ui::CommandButton TFormatButt{&PrivateFrame4, "TFormatButt"};
    // The formula of a calculated field, named by its caption.
    ui::CommandButton TFormatButt1{&PrivateFrame4, "TFormatButt", 1};
    PageControls<ui::Label> TLabel2{"TLabel2"};
    ui::TextBox TSizeText{&PrivateFrame4, "TSizeText"};
    ui::Label TSizeLab{&PrivateFrame4, "TSizeLab"};
    ui::CheckBox MathElDisableCheck{&PrivateFrame4, "MathElDisableCheck"};
    PageControls<ui::ComboBox> TMathCombo{"TMathCombo"};
    ui::TextBox bEmptyText{&PrivateFrame5, "bEmptyText"};
    ui::Label BEmptyLab{&PrivateFrame5, "BEmptyLab"};
    PageControls<ui::Label> BLab{"BLab"};
    PageControls<ui::CommandButton> BButt{"BButt"};
    ui::TextBox BText{&PrivateFrame5, "BText"};
    ui::ComboBox FileExtCombo{&PrivateFrame5, "FileExtCombo"};
    PageControls<ui::Label> CLab{"CLab"};
    ui::CheckBox CCheck1{&PrivateFrame6, "CCheck1"};
    ui::CommandButton CEditList{&PrivateFrame6, "CEditList"};
    ui::ComboBox cSortCombo{&PrivateFrame6, "cSortCombo"};
    ui::TextBox FText{&PrivateFrame7, "FText"};
    ui::CheckBox FCheck1{&PrivateFrame7, "FCheck1"};
    ui::CheckBox FCheck2{&PrivateFrame7, "FCheck2"};
    PageControls<ui::Label> FLab{"FLab"};
    PageControls<ui::Label> MLab1{"MLab1"};
    ui::TextBox MText1{&PrivateFrame8, "MText1"};
    ui::ComboBox MTextSpellCombo{&PrivateFrame8, "MTextSpellCombo"};
    ui::Label Plab1{&PrivateFrame9, "Plab1"};
    ui::TextBox PText1{&PrivateFrame9, "PText1"};
    ui::CheckBox PCheck1{&PrivateFrame9, "PCheck1"};
    PageControls<ui::Label> RBLab{"RBLab"};
    PageControls<ui::CommandButton> RBButt2{"RBButt2"};
    ui::CheckBox RBHideCaptionCheck{&PrivateFrame10, "RBHideCaptionCheck"};
    PageControls<ui::ComboBox> RBCombo{"RBCombo"};
    ui::Label RelSetLab{&PrivateFrame11, "RelSetLab"};
    ui::CheckBox OneWayCheck{&PrivateFrame11, "OneWayCheck"};
    ui::Label MRInputLab{&PrivateFrame11, "MRInputLab"};
    PageControls<ui::Label> grLab{"grLab"};
    PageControls<ui::ComboBox> GrCombo{"GrCombo"};
    PageControls<ui::Label> stImLab{"stImLab"};
    PageControls<ui::CommandButton> StImButt{"StImButt"};
    PageControls<ui::Label> RTFLab{"RTFLab"};
    PageControls<ui::ComboBox> RTFCombo{"RTFCombo"};
    PageControls<ui::Label> HTMLLab{"HTMLLab"};
    PageControls<ui::ComboBox> HTMLCombo{"HTMLCombo"};
    PageControls<ui::TextBox> HTMLText{"HTMLText"};
    // The form's own page.
    PageControls<ui::Label> FormPicLab{"FormPicLab"};
    ui::CommandButton FormPic{&PrivateFrame1, "FormPic"};
    ui::CommandButton FormFolderButt{&PrivateFrame1, "FormFolderButt"};
    PageControls<ui::CheckBox> FolderCheck{"FolderCheck"};
    ui::ComboBox FormTitleCombo{&PrivateFrame1, "FormTitleCombo"};
    // Tool tip, label text and the form's popup menu.
    PageControls<ui::TextBox> LText1{"LText1"};
    PageControls<ui::Label> LLab1{"LLab1"};
    ui::ListBox FormPopupMenuList{&PrivateFrame201, "FormPopupMenuList"};
    PageControls<ui::Label> FormPopupMenuLabel{"FormPopupMenuLabel"};
    PageControls<ui::CommandButton> FormPopupMenuButt{"FormPopupMenuButt"};
    ui::CheckBox FormPopupMenuOneTimeCheck{&PrivateFrame201, "FormPopupMenuOneTimeCheck"};
    ui::Toolbar FormPopupButts{&PrivateFrame201, "FormPopupButts"};
    ui::TextBox FormPopupMenuText{&PrivateFrame201, "FormPopupMenuText"};
    // The group page.
    ui::Label mLabel1{&MultiElFrame, "mLabel1"};
    ui::Label mLabel2{&MultiElFrame, "mLabel2"};
    PageControls<ui::CommandButton> AlignButt2{"AlignButt2"};
    // Buttons of the kind pages that open an editor.
    PageControls<ui::CommandButton> FButt{"FButt"};
    PageControls<ui::CommandButton> HTMLButt{"HTMLButt"};
    ui::CommandButton SysConvertButt{&PrivateFrame210, "SysConvertButt"};

    // ---- The design surface: the form area (BackPic with MainPic, the scroll bars and the
    // sheet bar), and on it the handles, the guide lines, the rubber band and the group
    // picture.
    DesignerHost Host{*this};
    PageControls<ui::PictureBox> SelPic{"SelPic"};
    PageControls<ui::PictureBox> HLinePic{"HLinePic"};
    PageControls<ui::PictureBox> VLinePic{"VLinePic"};
    ui::PictureBox msPic{&Host.MainPic, "msPic"};
    ui::PictureBox msSelPic{&Host.MainPic, "msSelPic"};
    ui::TimerControl MiscTimer{this, "MiscTimer"};

    // ---- Menus.
    ui::Menu mnuEditFile{this, "mnuEditFile", "File"};
    ui::Menu mnuDBMode{&mnuEditFile, "mnuDBMode", "Exit"};
    ui::Menu mnuFrEdit{this, "mnuFrEdit", "Edit"};
    ui::MenuArray mnuFrEdit2{&mnuFrEdit, "mnuFrEdit2", "Cut"};
    ui::Menu mnuForms{this, "mnuForms", "Forms"};
    ui::MenuArray mnuForm2{&mnuForms, "mnuForm2", "Add Form"};
    ui::Menu mnuEditOpt{this, "mnuEditOpt", "Options"};
    ui::MenuArray mnuEditOpt2{&mnuEditOpt, "mnuEditOpt2", "Options"};
    ui::Menu mnuGrid{&mnuEditOpt, "mnuGrid", "Grid"};
    ui::Menu mnuDesHelp{this, "mnuDesHelp", "Help"};
    ui::MenuArray mnuDesHelp2{&mnuDesHelp, "mnuDesHelp2", "help"};
    // The element's popup menu.
    ui::Menu mnuElPopup{this, "mnuElPopup", "Element"};
    ui::Menu mnuEpFont{&mnuElPopup, "mnuEpFont", "Font..."};
    ui::MenuArray mnuEpMisc{&mnuElPopup, "mnuEpMisc", "BackColor"};
    ui::Menu mnuEpTextA{&mnuElPopup, "mnuEpTextA", "Alignment"};
    ui::MenuArray mnuEpTextA2{&mnuEpTextA, "mnuEpTextA2", "Left"};
    ui::Menu mnuEpBorder{&mnuElPopup, "mnuEpBorder", "Border"};
    ui::MenuArray mnuEpBorder2{&mnuEpBorder, "mnuEpBorder2", "None"};
    ui::Menu mnuOrder{&mnuElPopup, "mnuOrder", "Order"};
    ui::MenuArray mnuOrder2{&mnuOrder, "mnuOrder2", "Front"};
    ui::Menu mnuOther{&mnuElPopup, "mnuOther", "Other"};
    ui::MenuArray mnuOther2{&mnuOther, "mnuOther2", "Visibility..."};
    ui::Menu mnuEpSheetP{&mnuElPopup, "mnuEpSheetP", "Sheet"};
    ui::MenuArray mnuEpSheet{&mnuEpSheetP, "mnuEpSheet", "All sheets"};
    ui::Menu mnuMR{&mnuElPopup, "mnuMR", "Relation"};
    ui::MenuArray mnuAddLabel{&mnuElPopup, "mnuAddLabel", "Add label", 1};

    // ---- Window state read and written by the layout and the rest of the designer.
    ui::Control* DragControl = nullptr;
    int16_t PendingEditCommand = -1;
    QString PendingOtherCommand;
    QImage FormDemoPicture;

    // ---- Public operations.
    // Rebuilds the forms tree from the forms table (nothing without a database).
    void SetFormsList();
    // Draws the icon and the name of what the property panel shows into its header.
    void frSetFormInfo();
    // Drops an element prepared in the palette but not yet placed.
    void MakeNoElPrepared();
    // Keeps a window or control at least 150 twips wide and high.
    static void frCheckSize(double& width, double& height);
    // Lays out the two rows of the rules page for their chosen modes.
    void SetEVControls();
    void FormPopupUpdateFieldsVisiblity();
    // Runs the closing steps (store the panel, reorder every form by tab order, rebuild the
    // elements' derived data, unload the element controls) and hides the window.
    void CloseDesigner();
    // The closing steps without hiding the window: the program's end runs them too.
    void RunClosingSteps();
    // While the layout fills FormTitleCombo its clicks write nothing.
    void FillingTitleCombo(bool filling) { m_fillingTitleCombo = filling; }

    // Handlers.
    void FormsList_NodeClick(ui::TreeNode* node);
    void FormsList_MouseUp(int button, int shift, double x, double y);
    void FormsList_AfterLabelEdit(int& cancel, QString& name);
    void mnuForm2_Click(int index);
    void FormTitleCombo_Click();
    void FolderCheck_Click(int index);
    void mnuGrid_Click();
    void MainPic_MouseDown(int button, int shift, double x, double y);

    // The geometry the window was designed with (twips), for its first show.
    static constexpr double kDesignWidth = 13800;
    static constexpr double kDesignHeight = 9090;

    // Every line of the property pages, as they were laid out.
    const std::vector<PageLine>& PageLines() const { return m_lines; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    // The panel at the width (twips), never narrower than designed; the grip and the title
    // strip follow.
    void SetPanelWidth(double width);
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void MakePages();
    void MakePalette();
    void MakeMenus();
    void ApplyDesignerTexts();
    void PlaceControls();
    // Place a line of a page and keep it in the table of lines: the label on the left of the
    // control (or above it, across the page), the unit after it.
    PageLine& Line(ui::Control* label, ui::Control& control, int row, double height = 330,
                   ui::Control* unit = nullptr, double unitWidth = 900);
    PageLine& LineAbove(ui::Control& label, double labelHeight, ui::Control& control, int row,
                        double height = 330, double room = 0);
    PageLine& LineAt(ui::Control* label, ui::Control& control, ui::Control* unit, double left, double top,
                     double labelWidth, double controlWidth, double unitWidth, double height);

public:
    // Shows the labels and units that follow their controls.
    void ShowFollowingLabels();
    // Widens each page's column of labels to its longest caption, the controls beside them
    // giving up the room (down to a short control), so that no caption is cut.
    void FitPageLabels();

private:
    // The event rows across their page: each choice wide enough for its longest entry.
    void FitEventRows();
    // The pages beside the page list with the panel's plain look, as wide as it leaves them.
    std::vector<ui::PictureBox*> PageFrames();
    // A text's advance in a font, in pixels, measured once: a selection fits the page's
    // captions several times over, and the captions seldom change.
    int TextAdvance(const QFont& font, const QString& text);
    std::vector<PageLine> m_lines;
    QHash<QFont, QHash<QString, int>> m_textAdvances;
    // True while FormTitleCombo is filled by the layout: its clicks then write nothing.
    bool m_fillingTitleCombo = false;
    // The grip's press: where it was (twips of the window; -1 none) and the panel's width.
    double m_gripFrom = -1;
    double m_gripWidth = 0;
    // The width the user gave the panel (twips).
    double m_panelWidth = 0;
};

// The window, loaded on first use.
DesignerForm& DesignerWindow();
// True once the window exists (its controls may be used only then).
bool DesignerWindowLoaded();
// Unloads the window (tests).
void ResetDesignerWindow();
