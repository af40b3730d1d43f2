/*
 * Builds and runs the single designer window: the palette, the tree of forms, the property panel
 * and the surface on which a form is laid out. The constructor creates the controls and connects
 * their handlers; Form_Load then places them, hides the pages and sets the texts, so captions and
 * positions can rely on every control array made before. A click in the tree lays out a form
 * through frSet and selects it, and the layout calls back into DesignerHost to disable the
 * controls and fill the title list. Selection is shared through Designer(), the forms through
 * Model(), both addressed by index rather than ID. Closing stores the panel, reorders and prepares
 * the forms, empties the surface and then makes the main window lay out its form again.
 */
#include "windows/designer/designer_form.h"

#include "actions/record_sources.h"
#include "common/list_keys.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "data/element_prep.h"
#include "windows/designer/designer_state.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/designer/form_popup_menu.h"
#include "windows/designer/form_reorder.h"
#include "windows/designer/group_commands.h"
#include "windows/designer/panel_handlers.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "windows/designer/sheet_commands.h"
#include "windows/designer/surface_clicks.h"
#include "windows/designer/surface_commands.h"
#include "windows/designer/surface_grid.h"
#include "windows/designer/surface_mouse.h"
#include "engine/model/element_kind_icons.h"
#include "engine/model/element_kinds.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "grids/list_grids.h"
#include "platform/draw/picture.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_background.h"
#include "windows/render/form_canvas.h"
#include "windows/records/record_window_pool.h"
#include "windows/render/form_layout.h"
#include "windows/render/form_menus.h"
#include "windows/render/record_views.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "startup/font_settings.h"
#include "windows/startup/font_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolBar>
#include <QWidget>

#include <map>

#include <cmath>

namespace {

// Holds the one designer window. Null means that none exists, which is what DesignerWindow,
// DesignerWindowLoaded and ResetDesignerWindow test.
ui::Window::Slot g_slot;

QString T(int group, int item)
{
    return GetText(group, item);
}

// The palette: the bars from top to bottom, and each bar's buttons (key, picture, tool tip
// text; an empty key is a separator, "sep0" a separator with a key).
struct PaletteButton {
    const char* Key;
    const char* Image;
    // The numbers of the tool tip text. ApplyDesignerTexts takes group 0 as the mark of a
    // separator, whatever the key says, so a real button needs a nonzero group.
    int Group, Item;
};
// Index is the bar's place in the EditorBar and EditorLab arrays, not its place on the screen. It
// must stay within 0 to 6, because the constructor connects those numbers and PlaceControls looks
// up its order table with them.
struct PaletteBar {
    int Index;
    int HeadGroup, HeadItem;
    // True makes check buttons, which stay pressed after the click; MakeNoElPrepared releases
    // those whose key begins with "elm".
    bool Toggles;
    std::vector<PaletteButton> Buttons;
};
// Built once, on the first call, and shared by MakePalette, PlaceControls and ApplyDesignerTexts.
// The list stands in screen order, but the position really comes from the order table in
// PlaceControls, so moving a bar means changing both.
const std::vector<PaletteBar>& Palette()
{
    static const std::vector<PaletteBar> bars = {
        {3,
         134,
         3,
         false,
         {{"fnew", "fnew", 75, 1},
          {"fclone", "fclone", 75, 2},
          {"fdel", "fdel", 75, 3},
          {"", "", 0, 0},
          {"fup", "fup", 73, 2},
          {"fdown", "fdown", 73, 2},
          {"", "", 0, 0},
          {"fprop", "fprop", 73, 3}}},
        {4,
         134,
         4,
         false,
         {{"cut", "cut", 1607, 0},
          {"copy", "copy", 1607, 1},
          {"paste", "paste", 1607, 2},
          {"del", "del", 1607, 3}}},
        {0,
         134,
         0,
         true,
         {{"elma0", "2text", 260, 0},
          {"elma1", "2pass", 260, 1},
          {"", "", 0, 0},
          {"elma2", "2number", 260, 2},
          {"elma3", "2formula", 260, 3},
          {"", "", 0, 0},
          {"elma4", "2date", 260, 4},
          {"elma5", "2time", 260, 5}}},
        {2,
         134,
         2,
         true,
         {{"elmb1", "2c", 261, 1},
          {"elmb2", "2m", 261, 2},
          {"elmb4", "2f", 261, 4},
          {"elmb5", "2p", 261, 5},
          {"", "", 0, 0},
          {"elmb13", "2id", 261, 10}}},
        {5,
         134,
         5,
         true,
         {{"elmb0", "2l", 261, 0},
          {"elmb6", "rb", 261, 6},
          {"elmb7", "addat", 261, 7},
          {"", "", 0, 0},
          {"elmb11", "addgr", 261, 8},
          {"elmb12", "stim", 261, 9}}},
        {1,
         134,
         1,
         true,
         {{"elmc0", "2mail", 262, 0},
          {"elmc1", "2url", 262, 1},
          {"sep0", "", 0, 0},
          {"elmc5", "rel2", 262, 5},
          {"", "", 0, 0},
          {"elmc2", "rel1", 262, 2},
          {"elmc3", "rel0", 262, 3},
          {"", "", 0, 0},
          {"elmc4", "rootid", 262, 4}}},
        {6,
         3900,
         1,
         true,
         {{"elmb3", "2i", 261, 3},
          {"elmb15", "file", 3900, 0},
          {"", "", 0, 0},
          {"elmb14", "rtf", 3500, 0},
          {"elmb16", "html", 6500, 0}}},
    };
    return bars;
}

// The property pages' keys in their order, with their texts.
struct PageRow {
    const char* Key;
    int Group, Item;
};
// Both page lists, ElPropList and ElPropList2, are filled from this table, so a page has the same
// key in each.
constexpr PageRow kPageRows[] = {
    {"spec", 140, 1},        {"comm", 140, 0},     {"scal", 130, 0},  {"pos", 130, 1},     {"tabs", 7750, 11},
    {"tooltiptext", 130, 3}, {"onchange", 130, 4}, {"rules", 130, 5}, {"system", 5300, 0},
};

// The design rectangles of the window's areas (twips).
// The palette column: bars wide enough for their largest row of pictures.
constexpr int kPaletteIcon = 24;
constexpr double kPaletteWidth = 3300;
// The panel starts at 3300 + 345 = 3645, just past the border strip, which runs from 3525 to 3625.
// kPanelWidth is also the smallest width that SetPanelWidth allows.
constexpr double kPanelLeft = kPaletteWidth + 345, kPanelWidth = 9735, kPanelHeight = 3015;
// The page list ends at 60 + 3240 = 3300, so the pages begin 60 twips beside it. They end at 480 +
// 2475 = 2955, inside the panel height of 3015.
constexpr double kPageLeft = 3360, kPageTop = 480, kPageWidth = 5535, kPageHeight = 2475;
// The options' key of the property panel's width.
const QString kPanelWidthKey = QStringLiteral("des_panelw");
// Row r of a page stands at 120 + r * 400. Row 5 is the last that fits: 2120 + 330 = 2450, under
// the page height of 2475. Fields end at 2100 + 3300 = 5400, inside the page width of 5535.
constexpr double kRowHeight = 400, kLabelWidth = 1900, kFieldLeft = 2100, kFieldWidth = 3300;

void FillCombo(ui::ComboBox& combo, std::initializer_list<QString> items)
{
    combo.Clear();
    for (const QString& item : items)
        combo.AddItem(item);
}

// Takes the texts first to last, both included, so an entry's list index is its text number minus
// first. With texts 1 to 3, index 0 shows text 1.
void FillTexts(ui::ComboBox& combo, int group, int first, int last)
{
    combo.Clear();
    for (int i = first; i <= last; ++i)
        combo.AddItem(T(group, i));
}

// The widgets of an element control and everything in them take no mouse and no focus:
// on the surface a press is the designer's, never the control's.
void MakeInert(ui::Control& c)
{
    QWidget* w = c.Widget();
    if (!w)
        return;
    w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    w->setFocusPolicy(Qt::NoFocus);
    // The focus policy is not inherited in Qt, so each inner widget, such as the edit inside a
    // combo, has to be set by itself. Widgets that a control creates after this call are not
    // covered until it is called again.
    for (QWidget* child : w->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        child->setFocusPolicy(Qt::NoFocus);
    }
}

}  // namespace

// ---- The host.

DesignerHost::DesignerHost(DesignerForm& window) : FormHost(&window, FormHostKind::Designer), m_window(window)
{}

// Gives null for a handle that has not been created, so the caller can ask without a test of its
// own.
ui::PictureBox* DesignerHost::SelPic(int k)
{
    return m_window.SelPic.Exists(k) ? &m_window.SelPic(k) : nullptr;
}

// With the form itself selected the answer is -1, because the stored element index means something
// only while an element is selected.
int DesignerHost::SelectedElement() const
{
    const DesignerState& d = Designer();
    return d.EdKindNow == kElementForm ? -1 : d.EdElementIndexNow;
}

// The key is built as in SetFormsList, "form" and the form's index. When the tree has no such
// node, the current selection stays.
void DesignerHost::SelectFormNode(int formIndex)
{
    if (ui::TreeNode* node = m_window.FormsList.Node(QStringLiteral("form") + QString::number(formIndex)))
        m_window.FormsList.SetSelectedItem(node);
}

void DesignerHost::MakeNoElPrepared()
{
    m_window.MakeNoElPrepared();
}

void DesignerHost::PlaceSelectionFrame()
{
    ::PlaceSelectionFrame();
}

void DesignerHost::DrawDesignerGrid()
{
    const DesignerGridSetting grid = DesignerGrid();
    // With the grid off only the menu mark is cleared; dots already drawn are not wiped here.
    // Whoever turns the grid off has to redraw the background first, as mnuGrid_Click does.
    if (!grid.On) {
        m_window.mnuGrid.SetChecked(false);
        return;
    }
    // The dot colour is worked out from the surface's present background, so the grid has to be
    // drawn again after that colour changes.
    const QRgb dot = GridDotColour(ui::ToQColor(MainPic.BackColor()).rgb());
    // The dots go straight into the surface's image, so they show only after UpdateCanvas. Drawing
    // the background afterwards would cover them.
    DrawGridDots(MainPic.ImageRef(), MainPic.Width(), MainPic.Height(), grid.StepX, grid.StepY,
                 Globals().TwipsX, Globals().TwipsY, dot);
    MainPic.UpdateCanvas();
    m_window.mnuGrid.SetChecked(true);
}

// Does more than its name says: it first makes the new controls inert, then rebuilds the title
// list, and it may change the form's TitleFieldID. formIndex must be a valid place in
// Model().Forms.
void DesignerHost::FillFormTitleCombo(int formIndex)
{
    // The last step of every layout on the designer: the controls just laid out take no
    // press of their own.
    for (int16_t kind = 0; kind <= kLastElementKind; ++kind) {
        const int16_t loaded = frGetObjN(*this, kind);
        for (int16_t j = 0; j < loaded; ++j) {
            // A combo element can have a second control, ComboPic, at the same index, and a shape
            // can have SomeGrR. Each must be made inert too, or it would catch presses meant for
            // the designer.
            if (kind == kElementCombo) {
                MakeInert(SomeCombo(j));
                if (ComboPic.Exists(j))
                    MakeInert(ComboPic(j));
            } else if (ui::Control* c = frGetObj(*this, kind, j)) {
                MakeInert(*c);
            }
            if (kind == kElementShape && SomeGrR.Exists(j))
                MakeInert(SomeGrR(j));
        }
    }
    // The title field list: the form's elements with their IDs. Filling it writes nothing;
    // only a title field that no longer exists is replaced, by the first text field.
    ui::ComboBox& combo = m_window.FormTitleCombo;
    FormDef& form = Model().Forms[formIndex];
    // While this flag is up, FormTitleCombo_Click stores nothing, so setting the list index below
    // is not taken for the user's choice. A return added between here and the closing call would
    // leave the combo ignoring the user.
    m_window.FillingTitleCombo(true);
    // One filling of the list, not one per element.
    QStringList names;
    QList<int> ids;
    for (int16_t i = 0; i < form.ElementCount; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        // Elements with a kind outside the known range are left out, so a list place need not
        // equal the element's index. That is why the ID travels with each name and is what gets
        // compared.
        if (el.Kind < 0 || el.Kind > kLastElementKind)
            continue;
        names << el.Name;
        ids << el.ID;
    }
    combo.SetItems(names, ids);
    int chosen = -1;
    for (int k = 0; k < combo.ListCount() && chosen < 0; ++k)
        if (combo.ItemData(k) == form.TitleFieldID)
            chosen = k;
    // Reached when the stored title field is not in the list. The first text field's ID is written
    // into the form; a form without a text field keeps its stored ID and shows no choice, as
    // chosen stays -1.
    if (chosen < 0) {
        for (int16_t i = 0; i < form.ElementCount; ++i) {
            const ElementDef& el = form.Elements[static_cast<size_t>(i)];
            if (el.Kind == kElementText) {
                form.TitleFieldID = el.ID;
                // The list is searched again because skipped elements shift the places: if element
                // 0 was left out, element 1 stands at place 0.
                for (int k = 0; k < combo.ListCount(); ++k)
                    if (combo.ItemData(k) == el.ID)
                        chosen = k;
                break;
            }
        }
    }
    combo.SetListIndex(chosen);
    m_window.FillingTitleCombo(false);
}

// Lays out the host's current form again and selects the form itself, so an earlier element
// selection is given up. A negative FormFormI means no form is laid out, and nothing happens.
void DesignerHost::LoadFormToDesigner()
{
    if (FormFormI < 0)
        return;
    frSet(*this, FormFormI, true);
    SelectElementControl(kElementForm, 0);
}

void DesignerHost::SelectSheetRow(int sheet)
{
    // The sheet list marks its rows by the key "tabi" and the sheet number, so the row is found by
    // key and not by its position.
    if (m_window.tabList2.Exists(0))
        SetListGridItemState(m_window.tabList2(0), QStringLiteral("tabi") + QString::number(sheet),
                             QStringLiteral("select"), true);
}

void DesignerHost::ClearTabOrderList()
{
    m_window.TabOrdList.Clear();
}

void DesignerHost::AddTabOrderLine(const QString& text, int elementIndex)
{
    m_window.TabOrdList.AddItem(text);
    // The element's index is kept with the line so that the line can be traced back to its
    // element. NewIndex gives the place where the text really went, so the two stay together
    // wherever the list inserts.
    m_window.TabOrdList.SetItemData(m_window.TabOrdList.NewIndex(), elementIndex);
}

// ---- The window.

DesignerForm& DesignerWindow()
{
    if (!g_slot.window) {
        auto* w = new DesignerForm();
        w->AdoptBy(&g_slot);
        // The slot is filled before Load. Code run during loading that calls DesignerWindow() then
        // gets this window instead of creating a second one.
        g_slot.window = w;
        w->Load();
    }
    return *static_cast<DesignerForm*>(g_slot.window);
}

bool DesignerWindowLoaded()
{
    return g_slot.window != nullptr;
}

// Turns a page number into its member. The valid numbers are 0 to 16, 200, 201 and 210; they have
// gaps, so loops over all pages list them one by one. Any other number throws std::out_of_range.
ui::PictureBox& DesignerForm::PrivateFrame(int k)
{
    switch (k) {
    case 0:
        return PrivateFrame0;
    case 1:
        return PrivateFrame1;
    case 2:
        return PrivateFrame2;
    case 3:
        return PrivateFrame3;
    case 4:
        return PrivateFrame4;
    case 5:
        return PrivateFrame5;
    case 6:
        return PrivateFrame6;
    case 7:
        return PrivateFrame7;
    case 8:
        return PrivateFrame8;
    case 9:
        return PrivateFrame9;
    case 10:
        return PrivateFrame10;
    case 11:
        return PrivateFrame11;
    case 12:
        return PrivateFrame12;
    case 13:
        return PrivateFrame13;
    case 14:
        return PrivateFrame14;
    case 15:
        return PrivateFrame15;
    case 16:
        return PrivateFrame16;
    case 200:
        return PrivateFrame200;
    case 201:
        return PrivateFrame201;
    case 210:
        return PrivateFrame210;
    default:
        throw std::out_of_range(
            QStringLiteral("Control array element 'PrivateFrame(%1)' doesn't exist").arg(k).toStdString());
    }
}

DesignerForm::DesignerForm() : ui::Window(QStringLiteral("DesignerForm"))
{
    // These three calls come first because the code below indexes the arrays they fill:
    // FolderCheck, ScFrameHelp and EditorBar must exist before their handlers can be set.
    MakePalette();
    MakePages();
    MakeMenus();
    for (int k = 0; k < 8; ++k)
        SelPic.Add(&Host.BackPic, k);
    // The group picture draws its own frame over its whole rectangle.
    msSelPic.SetBorderStyle(0);
    for (int k = 0; k < 4; ++k) {
        HLinePic.Add(&Host.MainPic, k);
        VLinePic.Add(&Host.MainPic, k);
    }
    // The palette's pictures at a size a pointer hits well: drawn three times as large and
    // taken down to it, so that their letters stay clear.
    EditorImages.SetImageSize(kPaletteIcon, kPaletteIcon);
    for (const QString& key : ElementKindIconKeys())
        EditorImages.Add(key, ElementKindIcon(key, 3 * 16));

    FormsList.NodeClick = [this](ui::TreeNode* node) { FormsList_NodeClick(node); };
    FormsList.MouseUp = [this](int button, int shift, double x, double y) {
        FormsList_MouseUp(button, shift, x, y);
    };
    // Only the form nodes can be renamed in place. The root's key does not begin with "form", so
    // its edit is cancelled before it starts.
    FormsList.BeforeLabelEdit = [this](int& cancel) {
        ui::TreeNode* node = FormsList.SelectedItem();
        if (!node || !node->Key().startsWith(QLatin1String("form")))
            cancel = 1;
    };
    FormsList.AfterLabelEdit = [this](int& cancel, QString& name) { FormsList_AfterLabelEdit(cancel, name); };
    mnuForm2.Click = [this](int index) { mnuForm2_Click(index); };
    FormTitleCombo.Click = [this] { FormTitleCombo_Click(); };
    // Handlers in a control array are set for each member, with its index captured by value, so
    // every check box reports its own number.
    for (int i : FolderCheck.Indexes())
        FolderCheck(i).Click = [this, i] { FolderCheck_Click(i); };
    mnuGrid.Click = [this] { mnuGrid_Click(); };
    // The grip follows the pointer; its release keeps the width for the next designer.
    PanelGrip.MouseDown = [this](int button, int, double x, double) {
        // Left() + x turns the position inside the grip into one in the window. The grip itself
        // moves while it is dragged, so x alone would not measure the pointer's way. The value -1
        // stands for no drag and is also set when another button is pressed.
        m_gripFrom = button == ui::vbLeftButton ? PanelGrip.Left() + x : -1;
        m_gripWidth = ElPropPic.Width();
    };
    PanelGrip.MouseMove = [this](int button, int, double x, double) {
        // The new width is the width at the press plus the pointer's way since then. Pressed at
        // 13420 with a panel of 9735, a pointer at 13920 asks for 10235; SetPanelWidth then
        // applies its limits.
        if (button == ui::vbLeftButton && m_gripFrom >= 0)
            SetPanelWidth(m_gripWidth + PanelGrip.Left() + x - m_gripFrom);
    };
    PanelGrip.MouseUp = [this](int, int, double, double) {
        // A release that ends no drag stores nothing, so a plain right click on the grip leaves
        // the saved width alone.
        if (m_gripFrom < 0)
            return;
        m_gripFrom = -1;
        // The width shown is stored, rounded to whole twips. In a narrow window this can be less
        // than the width asked for by the drag.
        SetPar(OptionsModule().OptionsParams, kPanelWidthKey,
               QString::number(std::lround(ElPropPic.Width())));
    };
    ConnectPageHandlers(*this);
    MakePanelControls(*this);
    ConnectPanelHandlers(*this);
    ConnectSheetHandlers(*this);
    ConnectFormPopupPage(*this);
    ConnectGroupHandlers(*this);
    ConnectSurfaceClicks(*this);
    mnuDBMode.Click = [this] { CloseDesigner(); };
    mnuDesHelp2.Click = [](int) { ShowHelp(QStringLiteral("forms_designer.htm")); };
    WireDesignSurface(*this);
    // Button 0 opens the help page. Buttons 1 and 2, one on the scaling page and one on the
    // position page, both lead back to the form's own properties.
    for (int i : ScFrameHelp.Indexes())
        ScFrameHelp(i).Click = [i] {
            if (i == 0)
                ShowHelp(QStringLiteral("form_editor.htm#layout"));
            else
                SelectElementControl(kElementForm, 0);
        };
    // The bars 0 to 6 all come from Palette(), so each index exists here although the bars are
    // still empty; their buttons are added in ApplyDesignerTexts.
    for (int b = 0; b <= 6; ++b)
        EditorBar(b).ButtonClick = [b](ui::ToolbarButton* button) {
            if (button)
                EditorBar_ButtonClick(static_cast<int16_t>(b), button->Key());
        };
}

DesignerForm::~DesignerForm() = default;

void DesignerForm::MakePalette()
{
    for (const PaletteBar& bar : Palette()) {
        EditorBar.Add(&EditorBarPic, bar.Index);
        EditorLab.Add(&EditorBarPic, bar.Index);
    }
}

// Creates the array members under the page that shows them. Placing and texts come later and use
// the same numbers, so an index changed here must be changed in PlaceControls and
// ApplyDesignerTexts as well.
void DesignerForm::MakePages()
{
    // Shared pages.
    for (int i : {0, 1, 2})
        ScFrameHelp.Add(i == 2 ? &PosFrame : &ScalingFrame, i);
    for (int i = 0; i < 6; ++i)
        ScButt.Add(&ScalingFrame, i);
    ScLab.Add(&ScalingFrame, 6);
    PosLab.Add(&PosFrame, 0);
    PosLab.Add(&PosFrame, 1);
    posCombo.Add(&PosFrame, 1);
    for (int i = 0; i < 4; ++i) {
        PosSizeLab.Add(&PosFrame, i);
        PosSizeText.Add(&PosFrame, i);
        PosUnitLab.Add(&PosFrame, i);
    }
    // Index 0 of both sheet lists belongs to the sheets page, index 1 to the position page, where
    // an element is given its sheet.
    tabList.Add(&TabsFrame, 0);
    tabList2.Add(&TabsFrame, 0);
    tabList.Add(&PosFrame, 1);
    tabList2.Add(&PosFrame, 1);
    tabMoveButt.Add(&TabsFrame, 0);
    tabMoveButt.Add(&TabsFrame, 1);
    tabOrdButt.Add(&PrivateFrame0, 2);
    tabOrdButt.Add(&PrivateFrame0, 3);
    for (int i = 0; i < 2; ++i) {
        evCombo.Add(&RulesFrame, i);
        evButt.Add(&RulesFrame, i);
    }
    // The even labels, 0 and 2, stand before the rule's choice; the odd ones, 1 and 3, take the
    // full line below it.
    for (int i = 0; i < 4; ++i)
        evLab.Add(&RulesFrame, i);
    RuleLab.Add(&RulesFrame, 0);
    for (int i = 0; i < 2; ++i) {
        SysLab.Add(&PrivateFrame210, i);
        SysCombo.Add(&PrivateFrame210, i);
    }
    // The event rows; the load makes rows 1 to 4 from row 0.
    ocLab.Add(&OnChangeFrame, 0);
    ocCombo.Add(&OnChangeFrame, 0);
    ocButt.Add(&OnChangeFrame, 0);
    // Number 100 is the note under the event rows. It lies far from the row numbers 0 to 4, so the
    // loops over the rows do not touch it.
    ocLab.Add(&OnChangeFrame, 100);
    // Kind pages.
    ICombo2.Add(&PrivateFrame2, 0);
    ImFButt.Add(&PrivateFrame2, 0);
    ILab2.Add(&PrivateFrame2, 0);
    ILab2.Add(&PrivateFrame2, 1);
    LLab1.Add(&PrivateFrame3, 1);
    LText1.Add(&PrivateFrame3, 1);
    for (int i = 0; i < 3; ++i)
        TLabel2.Add(&PrivateFrame4, i);
    TMathCombo.Add(&PrivateFrame4, 0);
    for (int i : {0, 1, 2})
        BLab.Add(&PrivateFrame5, i);
    for (int i = 0; i < 3; ++i)
        BButt.Add(&PrivateFrame5, i);
    for (int i = 0; i < 3; ++i)
        CLab.Add(&PrivateFrame6, i);
    FLab.Add(&PrivateFrame7, 0);
    MLab1.Add(&PrivateFrame8, 0);
    MLab1.Add(&PrivateFrame8, 1);
    for (int i : {1, 2})
        RBLab.Add(&PrivateFrame10, i);
    RBButt2.Add(&PrivateFrame10, 0);
    RBButt2.Add(&PrivateFrame10, 2);
    // BLab and BButt run on across pages: labels 0 to 2 and buttons 0 to 2 are on PrivateFrame5,
    // labels 3 and 4 and buttons 3 to 5 on PrivateFrame11, and button 6 on DefaultFrame. The index
    // alone tells which page is meant.
    BLab.Add(&PrivateFrame11, 3);
    BLab.Add(&PrivateFrame11, 4);
    for (int i : {3, 4, 5})
        BButt.Add(&PrivateFrame11, i);
    RBButt2.Add(&PrivateFrame12, 3);
    RBLab.Add(&PrivateFrame12, 3);
    RBLab.Add(&PrivateFrame12, 5);
    RBCombo.Add(&PrivateFrame12, 0);
    // The line style stands on the look page.
    for (int i : {0, 1, 2}) {
        grLab.Add(i == 2 ? &DefaultFrame : &PrivateFrame13, i);
        GrCombo.Add(i == 2 ? &DefaultFrame : &PrivateFrame13, i);
    }
    stImLab.Add(&PrivateFrame14, 0);
    StImButt.Add(&PrivateFrame14, 0);
    for (int i = 0; i < 3; ++i)
        RTFLab.Add(&PrivateFrame15, i);
    for (int i = 0; i < 3; ++i)
        RTFCombo.Add(&PrivateFrame15, i);
    HTMLLab.Add(&PrivateFrame16, 0);
    HTMLCombo.Add(&PrivateFrame16, 0);
    HTMLText.Add(&PrivateFrame16, 0);
    HTMLText.Add(&PrivateFrame16, 1);
    FormPicLab.Add(&PrivateFrame1, 0);
    FormPicLab.Add(&PrivateFrame1, 1);
    FolderCheck.Add(&PrivateFrame1, 0);
    FolderCheck.Add(&PrivateFrame1, 1);
    LText1.Add(&PrivateFrame200, 0);
    LLab1.Add(&PrivateFrame200, 0);
    LLab1.Add(&PrivateFrame200, 2);
    FormPopupMenuLabel.Add(&PrivateFrame201, 0);
    FormPopupMenuButt.Add(&PrivateFrame201, 0);
    BButt.Add(&DefaultFrame, 6);
    // The boxes of texts that run over several lines.
    for (ui::TextBox* box : {&LText1(0), &LText1(1), &PText1, &HTMLText(0)})
        box->SetMultiLine(true);
}

// Item 0 of these menu arrays is there already, and only the further ones are loaded. The loops
// that set captions in ApplyDesignerTexts count on exactly these numbers.
void DesignerForm::MakeMenus()
{
    for (int i = 1; i <= 3; ++i)
        mnuFrEdit2.Load(i);
    for (int i = 1; i <= 2; ++i)
        mnuForm2.Load(i);
    mnuEpMisc.Load(1);
    for (int i = 1; i <= 2; ++i) {
        mnuEpTextA2.Load(i);
        mnuEpBorder2.Load(i);
    }
    mnuOrder2.Load(1);
    mnuOther2.Load(1);
}

// Puts a label, a control and an optional unit on one line and records them in m_lines, which
// FitPageLabels and ShowFollowingLabels read later. Label and unit may be null. Callers set
// Follows on the returned line in the same statement, before another line is added.
PageLine& DesignerForm::LineAt(ui::Control* label, ui::Control& control, ui::Control* unit, double left,
                               double top, double labelWidth, double controlWidth, double unitWidth,
                               double height)
{
    double x = left;
    if (label) {
        label->Move(x, top + 30, labelWidth - 60, 300);
        x += labelWidth;
    }
    control.Move(x, top, controlWidth, height);
    // A unit that is a label is set 30 twips lower and 300 high, like the line's own label, so
    // that the texts line up. A button or another control keeps the line's top and a height of
    // 330.
    if (unit)
        unit->Move(x + controlWidth + 60, unit->Kind() == QLatin1String("Label") ? top + 30 : top,
                   unitWidth - 60, unit->Kind() == QLatin1String("Label") ? 300 : 330);
    PageLine line{label, &control, unit, false};
    if (label) {
        // The original measures are kept, not only applied, so FitPageLabels can work from them
        // each time it runs and the widening does not add up. Lines without a label stay unmarked
        // and are passed over there.
        line.Beside = true;
        line.LabelLeft = left;
        line.LabelWidth = labelWidth;
        line.ControlLeft = x;
        line.ControlWidth = controlWidth;
    }
    m_lines.push_back(line);
    return m_lines.back();
}

// Widens label columns to their longest caption at the cost of the controls beside them. It takes
// two passes, because a column's growth depends on all its lines: first the widest text and the
// least spare room are gathered, then the lines are moved.
void DesignerForm::FitPageLabels()
{
    constexpr double kShortestControl = 1500, kLabelGap = 60;
    const double px = Globals().TwipsX;
    // A column: the labels of one page that the layout put at one left edge and width.
    struct Column {
        // Labels belong together when page, left edge and width all agree. The comparison is
        // needed because the column is the key of an ordered map.
        const ui::Container* Page;
        double Left, Width;
        auto operator<=>(const Column&) const = default;
    };
    std::map<Column, double> widest;
    std::map<Column, double> room;
    const auto columnOf = [](const PageLine& line) {
        return Column{line.Label->GetContainer(), line.LabelLeft, line.LabelWidth};
    };
    for (const PageLine& line : m_lines) {
        auto* label = dynamic_cast<ui::Label*>(line.Label);
        if (!line.Beside || !label)
            continue;
        const Column c = columnOf(line);
        // Text width in pixels turned into twips, with the gap and three pixels to spare. At 15
        // twips a pixel, a caption of 140 pixels needs 2100 + 60 + 45 = 2205.
        const double text = TextAdvance(label->Font(), label->Caption()) * px + kLabelGap + 3 * px;
        widest[c] = std::max(widest[c], text);
        const double spare = line.ControlWidth - kShortestControl;
        // The narrowest control sets the limit for its whole column. The entry is tested for
        // first, since a fresh one would start at 0 and hold the minimum there for good.
        room[c] = room.count(c) ? std::min(room[c], spare) : spare;
    }
    for (const PageLine& line : m_lines) {
        if (!line.Beside || !dynamic_cast<ui::Label*>(line.Label))
            continue;
        const Column c = columnOf(line);
        // A need of 2205 against a label width of 1980 grows the column by 225, if the controls
        // have that to spare. The inner maximum keeps the upper bound from falling below 0: the
        // 1000 wide size boxes are already under 1500, so their labels do not grow.
        const double grow = std::clamp(widest[c] - line.LabelWidth, 0.0, std::max(0.0, room[c]));
        line.Label->Move(line.LabelLeft, line.Label->Top(), line.LabelWidth + grow - kLabelGap,
                         line.Label->Height());
        // The control moves right and shrinks by the same amount, so its right edge stays and a
        // unit behind it need not be moved.
        line.Control->Move(line.ControlLeft + grow, line.Control->Top(), line.ControlWidth - grow,
                           line.Control->Height());
    }
    // The event rows are placed directly and not through LineAt, so they are missing from m_lines
    // and need a fitting of their own.
    FitEventRows();
}

void DesignerForm::FitEventRows()
{
    // Label, choice and script button; the button gives up the room, down to its caption.
    constexpr double kChoiceWidth = 1600, kButtonGap = 100, kShortestButton = 1100, kLabelGap = 60;
    const double px = Globals().TwipsX;
    double label = kLabelWidth, entry = 0, button = 0, frame = 0;
    for (int i = 0; i <= 4; ++i) {
        // Rows 1 to 4 are created only in ApplyDesignerTexts, while SetPanelWidth already calls
        // this from PlaceControls. Until then row 0 is fitted alone.
        if (!ocLab.Exists(i) || !ocCombo.Exists(i) || !ocButt.Exists(i))
            continue;
        label = std::max(label, TextAdvance(ocLab(i).Font(), ocLab(i).Caption()) * px + kLabelGap + 3 * px);
        QComboBox* box = ocCombo(i).Combo();
        for (int n = 0; n < box->count(); ++n)
            entry = std::max(entry, TextAdvance(box->font(), box->itemText(n)) * px);
        button = std::max(button, (TextAdvance(ocButt(i).Font(), ocButt(i).Caption()) + 16) * px);
        // What the box keeps around its text: its frame and arrow, the edit's margins.
        QStyleOptionComboBox option;
        option.initFrom(box);
        // The rectangle is only a sample to ask the style with. What counts is the difference
        // between the whole box and its edit field, plus 6 pixels for the edit's margins.
        option.rect = QRect(0, 0, 200, 24);
        option.editable = true;
        option.frame = box->hasFrame();
        const QRect edit =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        frame = std::max(frame, (option.rect.width() - edit.width() + 6) * px);
    }
    const double right = OnChangeFrame.Width() - 120;
    // Here the constant is an upper limit: a longer caption reserves no more than 1100, while a
    // shorter one reserves just what it needs.
    button = std::min(button, kShortestButton);
    // The label may grow only so far that the smallest choice, the gap and the button still fit on
    // the line.
    label = std::min(label, right - 120 - kChoiceWidth - kButtonGap - button);
    // With a page of 6315, right is 6195; a label of 1900 leaves a room of 6195 - 120 - 1900 - 100
    // = 4075. If the button needs 900, the choice gets 4075 - 1100 = 2975, and up to 3175 when an
    // entry is longer than that.
    const double room = right - 120 - label - kButtonGap;
    // The choice takes what the button does not need, at least its longest entry.
    const double choice =
        std::min(room - button, std::max({kChoiceWidth, entry + frame, room - kShortestButton}));
    for (int i = 0; i <= 4; ++i) {
        if (!ocLab.Exists(i) || !ocCombo.Exists(i) || !ocButt.Exists(i))
            continue;
        ocLab(i).Move(120, ocLab(i).Top(), label - kLabelGap, ocLab(i).Height());
        ocCombo(i).Move(120 + label, ocCombo(i).Top(), choice, ocCombo(i).Height());
        // The button takes whatever is left up to the right edge, so the buttons of all rows end
        // in one line.
        const double left = 120 + label + choice + kButtonGap;
        ocButt(i).Move(left, ocButt(i).Top(), right - left, ocButt(i).Height());
        // Too long an entry all the same shows its start, not its end.
        if (QLineEdit* edit = ocCombo(i).Combo()->lineEdit(); edit && !edit->hasFocus())
            edit->setCursorPosition(0);
    }
}

// Remembers measured widths for each font and text, because dragging the grip runs FitEventRows
// again with every pointer move and would measure the same entries each time.
int DesignerForm::TextAdvance(const QFont& font, const QString& text)
{
    // Entry texts come from the database: the kept widths are let go before they grow large.
    constexpr qsizetype kKept = 4096;
    QHash<QString, int>& widths = m_textAdvances[font];
    if (const auto found = widths.constFind(text); found != widths.constEnd())
        return *found;
    // The limit counts for one font: when 4096 texts are kept, the next new text empties that
    // font's store and starts it again. A cleared width is simply measured anew.
    if (widths.size() >= kKept)
        widths.clear();
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    widths.insert(text, advance);
    return advance;
}

// The pages that take the panel look and follow the panel's width. MultiElFrame is not among them:
// it keeps its width from PlaceControls and gets a titled background in ApplyDesignerTexts. A new
// page must be added here to be stretched with the others.
std::vector<ui::PictureBox*> DesignerForm::PageFrames()
{
    std::vector<ui::PictureBox*> out{&GhFrame,         &PosFrame,       &DefaultFrame, &OnChangeFrame,
                                     &RulesFrame,      &ScalingFrame,   &TabsFrame,    &PrivateFrame200,
                                     &PrivateFrame201, &PrivateFrame210};
    for (int k = 0; k <= 16; ++k)
        out.push_back(&PrivateFrame(k));
    return out;
}

// Places a line by row number. A unit's width is taken from the control, so the right edge stays
// the same: with a unit of 420 the control runs from 2100 to 4980 and the unit from 5040 to 5400.
// Without a label the control starts at 120 and takes the full 5280.
PageLine& DesignerForm::Line(ui::Control* label, ui::Control& control, int row, double height,
                             ui::Control* unit, double unitWidth)
{
    const double top = 120 + row * kRowHeight;
    const double across = kFieldLeft + kFieldWidth - 120;
    const double room = unit ? unitWidth : 0;
    if (label)
        return LineAt(label, control, unit, 120, top, kFieldLeft - 120, kFieldWidth - room, room, height);
    return LineAt(nullptr, control, unit, 120, top, 0, across - room, room, height);
}

// For controls that need the page's whole width. room is kept free beside the label for a small
// button: with 480 the label ends at 120 + 4800 = 4920, before the button at 4980.
PageLine& DesignerForm::LineAbove(ui::Control& label, double labelHeight, ui::Control& control, int row,
                                  double height, double room)
{
    const double top = 120 + row * kRowHeight;
    const double across = kFieldLeft + kFieldWidth - 120;
    label.Move(120, top, across - room, labelHeight);
    control.Move(120, top + labelHeight + 60, across, height);
    // Such a line is not marked as lying beside its control, so FitPageLabels leaves its label
    // alone.
    m_lines.push_back({&label, &control, nullptr, false});
    return m_lines.back();
}

// Brings the labels and units of the marked lines in step with their controls, so it has to run
// after the visibility of the controls has changed.
void DesignerForm::ShowFollowingLabels()
{
    for (const PageLine& line : m_lines) {
        if (!line.Follows)
            continue;
        bool shown = false;
        // One label may serve several controls in the same place, so it is shown when any of them
        // is visible. Looking at its own line alone could hide a label that another control still
        // needs. A unit belongs to its own control only.
        for (const PageLine& other : m_lines)
            if (other.Label == line.Label && other.Control->Visible())
                shown = true;
        if (line.Label)
            line.Label->SetVisible(shown);
        if (line.Unit)
            line.Unit->SetVisible(line.Control->Visible());
    }
}

void DesignerForm::PlaceControls()
{
    // Emptied first, because every Line and LineAt call below adds to it; without this a second
    // placing would keep each line twice.
    m_lines.clear();
    // The left column.
    // Bars 3, 4, 0, 2, 5, 1, 6 from the top, each under its heading.
    constexpr double kBarHeight = kPaletteIcon * 15 + 150, kBarStep = kBarHeight + 330;
    const int order[] = {2, 5, 3, 0, 1, 4, 6};  // by bar index: its place from the top
    for (const PaletteBar& bar : Palette()) {
        // A bar is 24 * 15 + 150 = 510 high and the step is 840. Bar 5 is fifth from the top, so
        // it stands at 360 + 4 * 840 = 3720, with its heading in the 270 twips above.
        const double top = 360 + order[bar.Index] * kBarStep;
        EditorBar(bar.Index).Move(120, top, kPaletteWidth - 120, kBarHeight);
        EditorLab(bar.Index).Move(120, top - 270, kPaletteWidth - 120, 270);
    }
    // The tree begins under the last bar: that bar ends at 360 + 6 * 840 + 510 = 5910, and the
    // tree starts at 6060.
    const double listTop = 360 + 7 * kBarStep - 180;
    EditorBarPic.Move(0, 0, kPaletteWidth + 120, listTop);
    FormsList.Move(120, listTop, kPaletteWidth - 120, 2400);
    FormRTLab.Move(120, listTop + 2460, kPaletteWidth - 120, 1095);
    EditorBorderPic.Move(kPaletteWidth + 225, 0, 100, 8175);

    // The property panel, as wide as the user left it.
    ElPropPic.Move(kPanelLeft, 0, kPanelWidth, kPanelHeight);
    PanelGrip.SetBorderStyle(0);
    PanelGrip.SetMousePointer(ui::vbSizeWE);
    // SetPanelWidth raises a stored value that is zero or too small to the design width. It also
    // places the grip, so the grip needs no Move here.
    SetPanelWidth(GetParLong(OptionsModule().OptionsParams, kPanelWidthKey));
    // The three lists share one rectangle and take turns, so showing two together would cover one
    // of them.
    ElPropList.Move(60, kPageTop, 3240, kPageHeight);
    ElPropList2.Move(60, kPageTop, 3240, kPageHeight);
    msList.Move(60, kPageTop, 3240, kPageHeight);
    NameLab.Move(kPageLeft, 60, 900, 330);
    NameTxt.Move(kPageLeft + 960, 60, 3000, 330);
    ElPropTabLab.Move(kPageLeft + 4080, 90, 600, 300);
    ElPropTabText.Move(kPageLeft + 4680, 90, 900, 300);
    WEKedId.Move(kPageLeft + 5640, 60, 1300, 360);
    // All pages lie on the same spot beside the list, and one at a time is shown. This is their
    // design width; SetPanelWidth stretches them when Form_Resize runs.
    auto page = [](ui::PictureBox& p) { p.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight); };
    for (ui::PictureBox* p : {&PosFrame, &ScalingFrame, &TabsFrame, &DefaultFrame, &OnChangeFrame,
                              &RulesFrame, &MultiElFrame, &GhFrame})
        page(*p);
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 200, 201, 210})
        page(PrivateFrame(k));
    GHLab.Move(240, 240, kPageWidth - 480, 900);

    // Common appearance; the form's background group below the font.
    Line(&BorderLab, BorderCombo, 0);
    // Two colour boxes share the field's width: the first runs from 2100 to 3660, the second from
    // 3780 to 5340. Only the first goes through LineAt.
    LineAt(&ColLab, ColPic1, nullptr, 120, 120 + kRowHeight, kFieldLeft - 120, 1560, 0, 330);
    ColPic2.Move(kFieldLeft + 1680, 120 + kRowHeight, 1560, 330);
    Line(&AlignLab, AlignCombo, 2);
    Line(&FontLab, FontButt, 3);
    LineAt(nullptr, TranspCheck, nullptr, 120, 120 + 4 * kRowHeight, 0, kLabelWidth, 0, 330);
    // A group for the form's background, two rows high: 400 + 330 = 730. The three controls below
    // are placed relative to it, not to the page.
    FormGrPic.Move(kFieldLeft, 120 + 4 * kRowHeight, kFieldWidth, 730);
    FormGrPic.SetBorderStyle(0);
    FormCheck1.Move(0, 0, kFieldWidth, 330);
    FormBackButt.Move(0, kRowHeight, kFieldWidth - 1100, 330);
    FormDelBack.Move(kFieldWidth - 1040, kRowHeight, 1040, 330);
    // This line style, the button after it and the lower half of FormGrPic all use row 5, so no
    // two of them can be shown together without overlapping.
    Line(&grLab(2), GrCombo(2), 5).Follows = true;
    Line(nullptr, BButt(6), 5);

    // Scaling.
    for (int i = 0; i < 6; ++i)
        ScButt(i).Move(120 + (i % 3) * 900, 120 + (i / 3) * 500, 840, 420);
    LayoutPic.Move(2940, 120, 1200, 900);
    ScLab(6).Move(120, 1140, 3000, 300);
    ScFrameHelp(0).Move(120, 1500, 1500, 360);
    ScFrameHelp(1).Move(1740, 1500, 2400, 360);
    // Position: the form's layout mode, or an element's place, size and sheet.
    Line(&PosLab(0), posCombo(1), 0).Follows = true;
    EditHelpPic.Move(120, 120 + kRowHeight, 1800, 600);
    ScFrameHelp(2).Move(120, 120 + 3 * kRowHeight + 60, kFieldLeft - 240, 360);
    for (int i = 0; i < 4; ++i) {
        // Four pairs in two columns, filled row by row: pair 3 stands at 120 + 2700 = 2820 across
        // and 120 + 400 = 520 down.
        const double left = 120 + (i % 2) * 2700, top = 120 + (i / 2) * kRowHeight;
        LineAt(&PosSizeLab(i), PosSizeText(i), &PosUnitLab(i), left, top, 900, 1000, 700, 330).Follows = true;
    }
    LineAt(&PosLab(1), tabList2(1), nullptr, 120, 120 + 2 * kRowHeight, kLabelWidth, kFieldWidth, 0, 1200)
        .Follows = true;
    tabList(1).Move(kFieldLeft, 120 + 2 * kRowHeight, kFieldWidth, 1200);

    // Sheets and tab order.
    tabList(0).Move(120, 120, 3000, 2100);
    tabList2(0).Move(120, 120, 3000, 2100);
    tabAddButt.Move(3240, 120, 2100, 360);
    tabDelButt.Move(3240, 540, 2100, 360);
    tabNameButt.Move(3240, 960, 2100, 360);
    tabMoveButt(0).Move(3240, 1380, 1020, 360);
    tabMoveButt(1).Move(4320, 1380, 1020, 360);
    TabOrdList.Move(120, 120, 3000, 2100);
    tabOrdButt(2).Move(3240, 120, 2100, 360);
    tabOrdButt(3).Move(3240, 540, 2100, 360);

    // Rules and the system field.
    for (int i = 0; i < 2; ++i) {
        evLab(2 * i).Move(120, 150 + i * 900, kLabelWidth, 300);
        evCombo(i).Move(kFieldLeft, 120 + i * 900, 1600, 330);
        evButt(i).Move(kFieldLeft + 1700, 120 + i * 900, 1600, 330);
        evLab(2 * i + 1).Move(120, 510 + i * 900, kFieldLeft + kFieldWidth - 120, 300);
    }
    RuleLab(0).Move(120, 1980, kFieldLeft + kFieldWidth - 120, 300);
    for (int i = 0; i < 2; ++i)
        Line(&SysLab(i), SysCombo(i), i);
    Line(nullptr, evSystemCheck, 2);

    // Events: row 0 here, rows 1 to 4 at load.
    ocLab(0).Move(120, 150, kLabelWidth, 300);
    ocCombo(0).Move(kFieldLeft, 120, 1600, 330);
    ocButt(0).Move(kFieldLeft + 1700, 120, 1600, 330);
    ocLab(100).Move(120, 2100, kFieldLeft + kFieldWidth - 120, 300);
    oc2Butt.Move(kFieldLeft + 1700, 2100, 1600, 330);

    // Kind pages.
    Line(&ILab2(0), ICombo2(0), 0);
    LineAbove(ILab2(1), 600, ImFButt(0), 1);
    Line(&LLab1(1), LText1(1), 0, 1500);
    Line(&TLabel2(0), TFormatText, 0, 330, &TFormatButt, 420);
    Line(&TSizeLab, TSizeText, 1).Follows = true;
    Line(&TLabel2(2), TMathCombo(0), 1);
    Line(nullptr, MathElDisableCheck, 2);
    TLabel2(1).Move(120, 120 + 2 * kRowHeight + 30, kFieldLeft + kFieldWidth - 120, 600);
    Line(nullptr, TFormatButt1, 4);
    Line(&BEmptyLab, bEmptyText, 0);
    // Row 1 has one label and three possible controls: a button, a text box and a choice. They are
    // alternatives in the same place.
    Line(&BLab(0), BButt(0), 1);
    Line(&BLab(0), BText, 1);
    Line(&BLab(0), FileExtCombo, 1);
    Line(&BLab(1), BButt(1), 2);
    Line(&BLab(2), BButt(2), 3).Follows = true;
    Line(&CLab(0), cSortCombo, 0);
    Line(&CLab(1), CEditList, 1);
    Line(nullptr, CCheck1, 2);
    CLab(2).Move(120, 120 + 3 * kRowHeight + 30, kFieldLeft + kFieldWidth - 120, 300);
    Line(&FLab(0), FText, 0, 330, &FButt(0), 420);
    Line(nullptr, FCheck1, 1);
    Line(nullptr, FCheck2, 2);
    Line(&MLab1(0), MText1, 0);
    Line(&MLab1(1), MTextSpellCombo, 1);
    Line(&Plab1, PText1, 0, 1200);
    Line(nullptr, PCheck1, 4);
    Line(&RBLab(1), RBButt2(0), 0, 330, &RBButt2(1), 1300);
    Line(&RBLab(2), RBButt2(2), 1);
    Line(nullptr, RBHideCaptionCheck, 3);
    Line(&BLab(4), BButt(4), 0);
    Line(&BLab(3), RelSetLab, 1);
    Line(nullptr, OneWayCheck, 2);
    Line(&MRInputLab, BButt(3), 3);
    Line(nullptr, BButt(5), 4);
    Line(&RBLab(5), RBCombo(0), 0);
    Line(&RBLab(3), RBButt2(3), 1);
    for (int i = 0; i < 2; ++i)
        Line(&grLab(i), GrCombo(i), i);
    Line(&stImLab(0), StImButt(0), 0);
    for (int i = 0; i < 3; ++i)
        Line(&RTFLab(i), RTFCombo(i), i);
    Line(&HTMLLab(0), HTMLCombo(0), 0);
    // Both text boxes sit under the same label, one tall for several lines and one of a single
    // line, so only one of them can be visible at a time.
    LineAbove(HTMLLab(1), 300, HTMLText(0), 1, 1000, 480);
    LineAbove(HTMLLab(1), 300, HTMLText(1), 1, 330, 480);
    HTMLButt(0).Move(kFieldLeft + kFieldWidth - 420, 120 + kRowHeight, 420, 300);
    Line(&FormPicLab(0), FormPic, 0);
    Line(&FormPicLab(1), FormTitleCombo, 1);
    Line(nullptr, FolderCheck(0), 2);
    Line(nullptr, FormFolderButt, 3);
    Line(nullptr, FolderCheck(1), 4);
    Line(&LLab1(0), LText1(0), 0, 900);
    LLab1(2).Move(120, 120 + 3 * kRowHeight, kFieldLeft + kFieldWidth - 120, 600);
    FormPopupMenuList.Move(120, 120, 2400, 2100);
    FormPopupMenuLabel(0).Move(2640, 120, 2700, 300);
    FormPopupMenuButt(0).Move(2640, 480, 2100, 360);
    FormPopupMenuOneTimeCheck.Move(2640, 900, 2700, 330);
    mLabel1.Move(240, 360, kPageWidth - 480, 300);
    mLabel2.Move(240, 720, kPageWidth - 480, 300);
    PlacePanelControls(*this);

    // The surface starts below the panel, at 3120 against its height of 3015. This is only the
    // starting size; Form_Resize fits it to the window.
    Host.PlaceFormArea(kPanelLeft + 120, 3120, 7695, 5655);
}

void DesignerForm::Form_Load()
{
    // The window gets its design size before the controls are placed, because SetPanelWidth reads
    // the window's inner width.
    Move(Left(), Top(), kDesignWidth, kDesignHeight);
    PlaceControls();
    // The pages start hidden; the property list shows one at a time.
    for (ui::PictureBox* p : {&PosFrame, &ScalingFrame, &TabsFrame, &DefaultFrame, &OnChangeFrame,
                              &RulesFrame, &MultiElFrame, &GhFrame})
        p->SetVisible(false);
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 200, 201, 210})
        PrivateFrame(k).SetVisible(false);
    ElPropList.SetVisible(false);
    // Every member of a group is a marked row.
    msList.SetMultiSelect(ui::vbMultiSelectSimple);
    msList.SetVisible(false);
    msPic.SetVisible(false);
    msSelPic.SetVisible(false);
    WEKedId.SetVisible(false);
    TabOrdList.SetVisible(true);
    for (int k = 0; k < 8; ++k)
        SelPic(k).SetVisible(false);
    for (int k = 0; k < 4; ++k) {
        HLinePic(k).SetVisible(false);
        VLinePic(k).SetVisible(false);
        // One pixel of colour, no frame: grey across the surface, dark grey inside.
        const int level = k < 2 ? 128 : 64;
        for (ui::PictureBox* line : {&HLinePic(k), &VLinePic(k)}) {
            line->SetBorderStyle(0);
            line->SetBackColor(ui::RGB(level, level, level));
        }
    }
    // The popup menus are not on the menu bar.
    mnuElPopup.SetVisible(false);

    // 1. to 3.
    FormPopupMenuLabel(0).SetCaption(T(4600, 1));
    FormPopupMenuButt(0).SetCaption(T(612, 1));
    FormPopupMenuOneTimeCheck.SetCaption(T(613, 0));
    mnuOrder.SetCaption(T(1620, 3));
    mnuOrder2(0).SetCaption(T(1620, 1));
    mnuOrder2(1).SetCaption(T(1620, 2));
    PendingEditCommand = -1;
    PendingOtherCommand.clear();
    MultiElFrame.ZOrder(0);
    // 4. The panel look of every page.
    for (ui::PictureBox* p : PageFrames())
        ApplyControlBackground(*p, QString(), false, true, true, QStringLiteral("arsel"), 0);
    // 5. to 13.
    SysLab(0).SetCaption(T(5310, 0));
    SysLab(1).SetCaption(T(5310, 1));
    FillTexts(SysCombo(0), 5312, 0, 2);
    FillTexts(SysCombo(1), 5314, 0, 2);
    MLab1(1).SetVisible(true);
    MTextSpellCombo.SetVisible(true);
    RBLab(5).SetCaption(T(3965, 0));
    FillTexts(RBCombo(0), 3965, 1, 2);
    FillTexts(FileExtCombo, 3910, 0, 4);
    HTMLLab(0).SetCaption(T(6510, 0));
    FillTexts(HTMLCombo(0), 6515, 0, 1);
    FillTexts(RTFCombo(0), 3510, 0, 2);
    FillTexts(RTFCombo(1), 3520, 0, 1);
    RBLab(1).SetCaption(T(612, 3));
    RBLab(2).SetCaption(T(612, 4));
    ApplyFontDescription(Options().Fonts[3], Host.FormsSwitch.Widget());
    TLabel2(2).SetCaption(T(3994, 0));
    FillTexts(TMathCombo(0), 3994, 1, 2);
    // 14. The tree takes the form icons of the main window.
    if (const ui::ImageList* images = DialogMainWindowCalls().MenuImages())
        FormsList.SetImageList(images);
    // The pictures come before the nodes, as the nodes refer to them by name. Without a main
    // window's image list the tree is filled all the same.
    SetFormsList();
    // 15.
    ApplyDesignerTexts();
    // 16. to 25.
    WEKedId.SetEnabled(false);
    // Replaces the caption T(1350, 2) that ApplyDesignerTexts gave this button a moment ago, so
    // this line has to stay after that call.
    RBButt2(3).SetCaption(T(612, 1));
    mnuMR.SetCaption(T(2935, 0));
    msPic.Cls();
    FormDemoPicture = draw::LoadPicture(Globals().AppPath + QStringLiteral("icons/formdemo.gif"));
    RTFLab(0).SetCaption(T(3500, 1));
    RTFLab(1).SetCaption(T(3500, 2));
    RTFLab(2).SetCaption(T(3500, 3));
    FLab(0).SetCaption(T(1613, 3));
    ApplyFormLook(EditorBorderPic);
    LayoutPic.SetPicture(draw::LoadPicture(Globals().AppPath + QStringLiteral("icons/el_layout.gif")));
    for (int i = 0; i < 2; ++i)
        FillTexts(evCombo(i), 2645, 0, 3);
    evLab(0).SetCaption(T(2647, 0));
    evLab(2).SetCaption(T(2647, 1));
    RBHideCaptionCheck.SetCaption(T(2705, 0));
    CEditList.SetCaption(T(2650, 0));
    evSystemCheck.SetCaption(T(2670, 2));
    // 27. Palette bar 3 is shown (the others are too: they all stand on the palette).
    for (int b = 0; b <= 6; ++b) {
        EditorBar(b).SetVisible(true);
        // Nine buttons and their gaps fit the palette's width, as the pictures are small.
        EditorBar(b).Bar()->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    }
    // The header is drawn in its own bold font; the panel's controls keep the window's.
    QFont plain = QApplication::font();
    // Setting an attribute to its own value looks idle, but it marks it as explicitly set. Qt lets
    // a widget take unmarked font attributes from its parent, and the panel's own font is made
    // bold for the header in frSetFormInfo.
    plain.setFamily(plain.family());
    plain.setPointSizeF(plain.pointSizeF());
    plain.setBold(false);
    for (ui::Control* c : Controls())
        if (c->GetContainer() == &ElPropPic)
            c->SetFont(plain);
    // Paste waits for something copied.
    UpdatePasteButton();
}

// Sets the captions that do not depend on the selection. It also adds the palette buttons, fills
// the page lists and creates event rows 1 to 4, so it is part of building the window and not just
// a change of texts.
void DesignerForm::ApplyDesignerTexts()
{
    // The palette: headings, buttons and their tool tips.
    for (const PaletteBar& bar : Palette()) {
        ui::Toolbar& tb = EditorBar(bar.Index);
        tb.SetImageList(&EditorImages);
        tb.Clear();
        for (const PaletteButton& b : bar.Buttons) {
            const QString key = QString::fromLatin1(b.Key);
            // A separator keeps its key, so "sep0" can be found by name later, while the ones with
            // an empty key cannot.
            if (b.Group == 0) {
                tb.Add(0, key, QString(), ui::tbrSeparator);
                continue;
            }
            ui::ToolbarButton* button = tb.Add(0, key, QString(), bar.Toggles ? ui::tbrCheck : ui::tbrDefault,
                                               QString::fromLatin1(b.Image));
            button->SetToolTipText(T(b.Group, b.Item));
        }
        EditorLab(bar.Index).SetCaption(T(bar.HeadGroup, bar.HeadItem));
    }
    // The page lists.
    ElPropList.Clear();
    for (const PageRow& row : kPageRows)
        ElPropList.Add(0, QString::fromLatin1(row.Key), T(row.Group, row.Item), QStringLiteral("prop"),
                       QStringLiteral("prop"));
    // List items count from 1, so this is the first page in kPageRows.
    if (ui::ListItem* first = ElPropList.Item(1))
        ElPropList.SetSelectedItem(first);
    InitListGrid(ElPropList2, 1.35f, QString());
    for (const PageRow& row : kPageRows)
        AddListGridItem(ElPropList2, QString::fromLatin1(row.Key), T(row.Group, row.Item),
                        QStringLiteral("prop"));
    // Every row whole in the list's height: rows a little lower rather than the last one cut.
    if (QTableView* view = ElPropList2.View()) {
        // With 165 pixels, a frame of 1 and nine rows, 163 / 9 gives 18 whole pixels for each row.
        // Rounding down matters, as a part of a pixel too much in each row would cut the last one.
        // At least one row is assumed, so an empty list does not divide by zero.
        const int inside = view->height() - 2 * view->frameWidth();
        const int rows = std::max(1, ElPropList2.RowCount());
        if (rows * ui::TwipsToPixelsY(ElPropList2.DefaultRowHeight()) > inside)
            ElPropList2.SetDefaultRowHeight(std::floor(inside / rows) * Globals().TwipsY);
    }

    // Kind pages.
    tabOrdButt(2).SetCaption(T(133, 0));
    tabOrdButt(3).SetCaption(T(133, 1));
    FormPicLab(0).SetCaption(T(200, 0));
    FormPicLab(1).SetCaption(T(2950, 0));
    FolderCheck(0).SetCaption(T(2922, 1));
    FolderCheck(1).SetCaption(T(2922, 0));
    ILab2(0).SetCaption(T(185, 0));
    ImFButt(0).SetCaption(T(154, 1));
    FillTexts(ICombo2(0), 185, 1, 2);
    LLab1(1).SetCaption(T(205, 1));
    CLab(0).SetCaption(T(5470, 0));
    CLab(1).SetCaption(T(5470, 1));
    FillTexts(cSortCombo, 179, 0, 2);
    FCheck1.SetCaption(T(208, 0));
    FCheck2.SetCaption(T(208, 1));
    MLab1(0).SetCaption(T(203, 0));
    MLab1(1).SetCaption(T(203, 1));
    FillTexts(MTextSpellCombo, 204, 0, 1);
    Plab1.SetCaption(T(207, 0));
    PCheck1.SetCaption(T(208, 0));
    RBButt2(0).SetCaption(T(25, 1));
    RBButt2(2).SetCaption(T(1350, 2));
    OneWayCheck.SetCaption(T(194, 1));
    BButt(5).SetCaption(T(1451, 0));
    RBButt2(3).SetCaption(T(1350, 2));
    RBLab(3).SetCaption(T(1350, 3));
    grLab(0).SetCaption(T(215, 0));
    grLab(2).SetCaption(T(215, 1));
    FillTexts(GrCombo(0), 216, 0, 5);
    FillCombo(GrCombo(1),
              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
               QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
               QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    // An entry's index equals the number it begins with. In the list above, which starts at 1, the
    // index is one less than the number shown.
    FillCombo(GrCombo(2), {QStringLiteral("0 - Transparent"), QStringLiteral("1 - Solid"),
                           QStringLiteral("2 - Dash"), QStringLiteral("3 - Dot"),
                           QStringLiteral("4 - Dash-Dot"), QStringLiteral("5 - Dash-Dot-Dot")});
    stImLab(0).SetCaption(T(1617, 2));
    grLab(1).SetCaption(T(7750, 9));
    BEmptyLab.SetCaption(T(7750, 1));
    TSizeLab.SetCaption(T(7750, 2));
    BLab(3).SetCaption(T(7750, 3));
    MRInputLab.SetCaption(T(193, 2) + QStringLiteral(":"));
    FormDelBack.SetCaption(T(7750, 0));
    TFormatButt.SetCaption(QStringLiteral("..."));
    for (int i = 0; i < 4; ++i) {
        PosSizeLab(i).SetCaption(T(7750, 4 + i));
        PosUnitLab(i).SetCaption(T(7750, 8));
    }
    StImButt(0).SetCaption(T(848, 0));
    FillTexts(RTFCombo(2), 204, 0, 1);
    LLab1(0).SetCaption(T(205, 0));
    LLab1(2).SetCaption(T(205, 2));

    // Common and shared panels.
    GHLab.SetCaption(T(172, 0));
    RuleLab(0).SetCaption(T(137, 1));
    for (int i = 0; i < 3; ++i)
        ScFrameHelp(i).SetCaption(T(136, i));
    PosLab(0).SetCaption(T(184, 0));
    PosLab(1).SetCaption(T(182, 2));
    ScLab(6).SetCaption(T(131, 2));
    FillTexts(posCombo(1), 209, 1, 3);
    NameLab.Cls();
    NameLab.Print(T(155, 0));
    BorderLab.SetCaption(T(160, 0) + QStringLiteral(":"));
    FillTexts(BorderCombo, 160, 1, 3);
    TranspCheck.SetCaption(T(170, 2));
    AlignLab.SetCaption(T(175, 0) + QStringLiteral(":"));
    FillTexts(AlignCombo, 175, 1, 3);
    FontButt.SetCaption(T(210, 3));
    FormCheck1.SetCaption(T(200, 1));
    ColLab.SetCaption(T(170, 0));
    BButt(6).SetCaption(T(1451, 0));
    FormDelBack.SetToolTipText(T(1430, 1));
    tabAddButt.SetCaption(T(135, 0));
    tabDelButt.SetCaption(T(135, 1));
    tabNameButt.SetCaption(T(135, 2));
    tabMoveButt(0).SetToolTipText(T(100, 2) + T(104, 1) + T(102, 0));
    tabMoveButt(1).SetToolTipText(T(100, 2) + T(104, 1) + T(102, 1));
    ocLab(100).SetCaption(T(1190, 0));
    ocButt(0).SetCaption(T(1350, 5));
    for (int i = 1; i <= 4; ++i) {
        const double top = ocLab(0).Top() + 400 * i;
        // The braces create the row's three controls, and the loop then gives each the left edge
        // and size of its counterpart in row 0. Row 0 therefore has to be placed before this runs.
        for (auto* made : std::initializer_list<ui::Control*>{&ocButt.Add(&OnChangeFrame, i),
                                                              &ocLab.Add(&OnChangeFrame, i),
                                                              &ocCombo.Add(&OnChangeFrame, i)}) {
            ui::Control& model = made == &ocButt(i)  ? static_cast<ui::Control&>(ocButt(0))
                                 : made == &ocLab(i) ? static_cast<ui::Control&>(ocLab(0))
                                                     : static_cast<ui::Control&>(ocCombo(0));
            made->Move(model.Left(), top, model.Width(), model.Height());
            made->SetVisible(true);
        }
        ocButt(i).SetCaption(ocButt(0).Caption());
    }
    // Comes after the loop, because only now do all five rows exist.
    ConnectEventRows(*this);
    ApplyControlBackground(MultiElFrame, T(1605, 0), false, true, true, QStringLiteral("arsel"), 0);
    mLabel1.SetCaption(T(1606, 0));
    mLabel2.SetCaption(T(1606, 1));
    FormRTLab.SetCaption(T(156, 0));
    FormRTLab.SetVisible(true);

    // Menus.
    auto dots = [](const QString& text) {
        // Drops the text's last character, whatever it is, and puts dots in its place: "Rule:"
        // becomes "Rule...". An empty text gives the dots alone.
        return text.left(std::max<qsizetype>(text.size() - 1, 0)) + QStringLiteral("...");
    };
    mnuEpFont.SetCaption(T(211, 0));
    mnuEpMisc(1).SetCaption(T(1618, 0));
    mnuEpMisc(0).SetCaption(T(1618, 1));
    mnuEpSheetP.SetCaption(T(184, 2));
    mnuEpTextA.SetCaption(T(175, 0));
    mnuEpBorder.SetCaption(T(160, 0));
    for (int i = 0; i < 3; ++i) {
        // Text 0 of each group is the submenu's own title, so item i takes text i + 1.
        mnuEpTextA2(i).SetCaption(T(175, i + 1));
        mnuEpBorder2(i).SetCaption(T(160, i + 1));
    }
    mnuOther.SetCaption(T(130, 5));
    mnuOther2(0).SetCaption(dots(T(2647, 0)));
    mnuOther2(1).SetCaption(dots(T(2647, 1)));
    mnuAddLabel(1).SetCaption(T(132, 1));
    mnuDesHelp.SetCaption(T(55, 0));
    mnuDesHelp2(0).SetCaption(T(55, 0));
    mnuEditFile.SetCaption(T(20, 0));
    mnuDBMode.SetCaption(T(23, 1));
    mnuForms.SetCaption(T(73, 0));
    for (int i = 0; i < 3; ++i)
        mnuForm2(i).SetCaption(T(75, i + 1));
    for (int i = 0; i < 4; ++i)
        mnuFrEdit2(i).SetCaption(T(1607, i));
    mnuFrEdit.SetCaption(T(1620, 0));
    mnuEditOpt.SetCaption(T(50, 0));
    mnuEditOpt2(0).SetCaption(T(23, 0) + QStringLiteral("..."));
    mnuGrid.SetCaption(T(40, 1));
}

void DesignerForm::SetPanelWidth(double width)
{
    // The width asked for is kept apart from the width shown. In a window 15000 wide, at 15 twips
    // a pixel, inside is 15000 - 3645 - 105 - 30 = 11220, so a wish of 12000 shows as 11220 and
    // comes back in full once the window is wide enough. A window too narrow even for kPanelWidth
    // does not shrink the panel further.
    m_panelWidth = std::clamp(width, kPanelWidth, 40000.0);
    // Shown within the window: a narrower window keeps the width for when it is wider again.
    const double grip = 105;
    const double inside = ScaleWidth() - kPanelLeft - grip - 2 * Globals().TwipsX;
    width = std::min(m_panelWidth, std::max(kPanelWidth, inside));
    ElPropPic.SetWidth(width);
    // The pages take the panel's width beside the list, so that the event choices have room.
    const double page = std::max(kPageWidth, width - kPageLeft - 60);
    // A page's background is made for its width, so it is drawn again when the width changes.
    // Pages that already fit are skipped, which spares the work on each further call.
    for (ui::PictureBox* p : PageFrames())
        if (p->Width() != page) {
            p->SetWidth(page);
            ApplyControlBackground(*p, QString(), false, true, true, QStringLiteral("arsel"), 0);
        }
    // Must follow the loop above, since it reads the new width of OnChangeFrame.
    FitEventRows();
    PanelGrip.Move(kPanelLeft + width, 0, grip, kPanelHeight);
    PanelGrip.ZOrder(0);
    PlacePropertyPageTitle(*this);
}

void DesignerForm::Form_Resize()
{
    // A minimized window has no useful size; fitting to it would squeeze the tree and the surface
    // to their limits.
    if (WindowState() == ui::vbMinimized)
        return;
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const double px = Globals().TwipsX;
    const double py = Globals().TwipsY;
    FormRTLab.SetTop(h - FormRTLab.Height());
    // The tree fills the space between its top and the note at the window's bottom. fabs keeps the
    // height from going negative when the window is lower than the tree's top.
    FormsList.SetHeight(std::fabs(h - FormsList.Top() - FormRTLab.Height() - 2 * py));
    const double backWidth = LimitValue(w - Host.BackPic.Left() - 2 * px, 300, 20000);
    const double backHeight = LimitValue(h - Host.BackPic.Top() - 2 * py, 300, 20000);
    // The area is set before SetFormCanvas, which fits the form's canvas into it. LimitValue keeps
    // each side between 300 and 20000 twips.
    Host.PlaceFormArea(Host.BackPic.Left(), Host.BackPic.Top(), backWidth, backHeight);
    SetFormCanvas(Host, true);
    // Passes the width asked for, not the one shown, so a panel cut short by a narrow window grows
    // back here.
    SetPanelWidth(m_panelWidth);
}

void DesignerForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The window's own close button only hides the designer: the unload is cancelled and the
    // window stays for the next use. An unload from code, as in ResetDesignerWindow, does the
    // closing steps and goes through.
    if (unloadMode == ui::vbFormControlMenu) {
        cancel = 1;
        CloseDesigner();
        return;
    }
    RunClosingSteps();
}

void DesignerForm::RunClosingSteps()
{
    // The panel's values, then every form in tab order with its derived data built again,
    // then the surface emptied.
    StoreElementProperties();
    ReorderAllFormsByTabOrder();
    PrepareAllElements();
    UnloadFormControls(Host);
    for (int k = 0; k < 8; ++k)
        SelPic(k).SetVisible(false);
    msSelPic.SetVisible(false);
    // The controls on the surface have just been unloaded, so the selection falls back to the form
    // and the remembered control is dropped. A pointer kept here would lead to a control that is
    // gone.
    Designer().EdKindNow = kElementForm;
    Designer().EdControlNow = nullptr;
}

void DesignerForm::CloseDesigner()
{
    RunClosingSteps();
    Hide();
    // The main window shows the forms as they are now: its form index may name another form
    // after a form was moved or deleted, so the record's form is laid out again.
    ModelState& m = Model();
    // Clearing both, and the pane's own form index below, keeps the next frSetRoot from taking an
    // old index for the form already shown.
    m.FormIDNow = 0;
    m.FormIndexNow = -1;
    const DialogMainWindowHooks& main = DialogMainWindowCalls();
    // Without a main window or an open database there is nothing to refresh, and the designer is
    // just hidden.
    if (main.MainWindow() && !Globals().NoDatabase) {
        main.BuildNewRecordMenu();
        main.BuildQueryMenu();
        if (FormHost* pane = MainFormHost())
            pane->FormFormI = -1;
        frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
        // A record window under the designer, opened by a button of its form, maps its boxes
        // to the fields by their places in the form, which the designer may have changed.
        LayOutShownRecordWindowsAgain();
    }
}

// The node keys hold the form's index, not its ID, so the tree must be filled again whenever forms
// are added, deleted or moved; otherwise a click would open another form. Without a database it
// returns before clearing and the tree stays as it was.
void DesignerForm::SetFormsList()
{
    if (Globals().NoDatabase)
        return;
    FormsList.Clear();
    const bool icons = DialogMainWindowCalls().MainWindow() != nullptr;
    const QString rootIcon = QStringLiteral("<ico>root");
    if (icons)
        MainWindowCalls().LoadIconToList(rootIcon);
    FormsList.AddRoot(QStringLiteral("xxxx0"), T(145, 1), icons ? rootIcon : QString());
    const ModelState& m = Model();
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const FormDef& form = m.Forms[i];
        // An icon is loaded into the list before a node names it. Without a main window no icons
        // are asked for, and the nodes get an empty name.
        if (icons && !form.Icon.isEmpty())
            MainWindowCalls().LoadIconToList(form.Icon);
        FormsList.Add(QStringLiteral("xxxx0"), ui::tvwChild, QStringLiteral("form") + QString::number(i),
                      form.Name, icons ? form.Icon : QString());
    }
    if (ui::TreeNode* root = FormsList.Node(QStringLiteral("xxxx0")))
        root->SetExpanded(true);
}

// Draws the panel's header: picture and name of the selected element, or of the form when no valid
// element is selected. It clears the old header first, so with no form laid out the header stays
// empty.
void DesignerForm::frSetFormInfo()
{
    ElPropPic.Cls();
    const ModelState& m = Model();
    const int16_t f = Host.FormFormI;
    if (f < 0 || f >= m.DatabaseNow.FormCount)
        return;
    QFont font;
    ApplyFontDescription(Options().Fonts[2], font, &ElPropPic);
    font.setBold(true);
    ElPropPic.SetFont(font);
    ElPropPic.SetForeColor(ui::RGB(0, 0, 0));
    const FormDef& form = m.Forms[f];
    const DesignerState& d = Designer();
    const double px = Globals().TwipsX;
    const double py = Globals().TwipsY;
    QImage icon;
    QString name;
    if (d.EdKindNow != kElementForm && d.EdElementIndexNow >= 0 && d.EdElementIndexNow < form.ElementCount) {
        const ElementDef& el = form.Elements[static_cast<size_t>(d.EdElementIndexNow)];
        icon = ElementKindIcon(ElementKindCode(el));
        name = el.Name;
    } else {
        const ui::ImageList* images = DialogMainWindowCalls().MenuImages();
        // Pictures count from 1, so a result above 0 means the list has this icon. Otherwise the
        // header shows the name alone.
        if (images && images->IndexOf(form.Icon) > 0)
            icon = images->Picture(form.Icon);
        name = form.Name;
    }
    if (!icon.isNull())
        ElPropPic.PaintPicture(icon, 8 * px, 9 * py);
    ElPropPic.SetCurrentX(26 * px);
    ElPropPic.SetCurrentY(10 * py);
    // A long name is cut with dots short of the name box's label, where it stands whole.
    const int room = static_cast<int>((NameLab.Left() - 34 * px) / px);
    ElPropPic.Print(QFontMetrics(font).elidedText(name, Qt::ElideRight, std::max(room, 0)));
}

// Ends the state in which a chosen element waits to be placed. PlaceHerePic being visible is what
// marks that state, so a call at any other time does nothing.
void DesignerForm::MakeNoElPrepared()
{
    if (!Host.PlaceHerePic.Visible())
        return;
    for (int b = 0; b <= 6; ++b) {
        ui::Toolbar& bar = EditorBar(b);
        // Buttons count from 1. Only the element buttons are released; the form and edit commands
        // have other keys.
        for (int i = 1; i <= bar.Count(); ++i)
            if (ui::ToolbarButton* button = bar.Button(i);
                button && button->Key().startsWith(QLatin1String("elm")))
                button->SetValue(0);
    }
    Host.PlaceHerePic.SetVisible(false);
    Host.MainPic.SetMousePointer(0);
    // Labels and static images carry a pointer of their own while an element waits, so setting the
    // surface's pointer back is not enough.
    for (int16_t j = 0; j < frGetObjN(Host, kElementLabel); ++j)
        Host.SomeLabel(j).SetMousePointer(0);
    for (int16_t j = 0; j < frGetObjN(Host, kElementStaticImage); ++j)
        Host.SomeStIm(j).SetMousePointer(0);
}

// Raises each side to at least 150 twips, which is 10 pixels at 15 twips a pixel. There is no
// upper limit here.
void DesignerForm::frCheckSize(double& width, double& height)
{
    width = std::max(width, 150.0);
    height = std::max(height, 150.0);
}

void DesignerForm::FormsList_NodeClick(ui::TreeNode* node)
{
    if (!node || !node->Key().startsWith(QLatin1String("form")))
        return;
    // The key's number is the form's index, so "form3" gives 3. It is checked against the form
    // count because the tree may be older than the model.
    const int32_t i = KeyToId(node->Key());
    if (i < 0 || i >= Model().DatabaseNow.FormCount)
        return;
    frSet(Host, i, true);
    SelectElementControl(kElementForm, 0);
}

void DesignerForm::FormsList_AfterLabelEdit(int& cancel, QString& name)
{
    // A name typed in the tree renames the form as the name box does; an empty one renames
    // nothing.
    ui::TreeNode* node = FormsList.SelectedItem();
    const int32_t i = node && node->Key().startsWith(QLatin1String("form")) ? KeyToId(node->Key()) : -1;
    if (i < 0 || i >= Model().DatabaseNow.FormCount || name.trimmed().isEmpty()) {
        cancel = 1;
        return;
    }
    FormDef& form = Model().Forms[i];
    // An edit left unchanged (the editor closes as the focus moves on) renames nothing.
    if (name == form.Name)
        return;
    const DesignerState& d = Designer();
    // If this form's own page is on the panel, the new name goes through the name box, so box and
    // form do not end up with different names.
    if (d.EdSelKind == kElementForm && d.EdFormIndex == i) {
        NameTxt.SetText(name);
    } else {
        // Another object's pages are on the panel: they are stored first, and stay.
        StoreElementProperties();
        form.Name = CheckNameChars(name);
    }
    // Hands the stored name back to the tree, as CheckNameChars may have changed what was typed.
    // In the first branch this relies on the name box having updated the form during SetText.
    name = form.Name;
}

void DesignerForm::FormsList_MouseUp(int button, int, double x, double y)
{
    if (button != ui::vbRightButton)
        return;
    ui::TreeNode* node = FormsList.HitTest(x, y);
    if (!node)
        return;
    const bool formNode = node->Key().startsWith(QLatin1String("form"));
    // The commands act on the form laid out: the clicked form is laid out and chosen first,
    // so that what the menu does is done to the form the user pointed at.
    if (formNode)
        FormsList_NodeClick(node);
    // A form node offers items 1 and 2, copying and deleting; the root offers only item 0, making
    // a new form.
    if (formNode)
        mnuForm2(0).SetVisible(false);
    else {
        mnuForm2(1).SetVisible(false);
        mnuForm2(2).SetVisible(false);
    }
    PopupMenu(mnuForms);
    // Shown again after the popup closes, since the next right click hides items anew and would
    // otherwise find some still hidden from this one.
    for (int i = 0; i < 3; ++i)
        mnuForm2(i).SetVisible(true);
}

// Sends the menu item as a click on the matching button of palette bar 3, so menu and palette run
// the same command. The keys must stay the same as in Palette().
void DesignerForm::mnuForm2_Click(int index)
{
    static const char* const keys[] = {"fnew", "fclone", "fdel"};
    if (index < 0 || index > 2)
        return;
    EditorBar_ButtonClick(3, QString::fromLatin1(keys[index]));
}

// Stores the chosen element's ID, not its list place, so the title field survives a change in the
// elements' order.
void DesignerForm::FormTitleCombo_Click()
{
    if (m_fillingTitleCombo || Host.FormFormI < 0)
        return;
    const int at = FormTitleCombo.ListIndex();
    if (at < 0)
        return;
    Model().Forms[Host.FormFormI].TitleFieldID = FormTitleCombo.ItemData(at);
}

void DesignerForm::FolderCheck_Click(int)
{
    // Either check box leads here, but only the first one decides whether the folder button can be
    // used.
    FormFolderButt.SetEnabled(FolderCheck(0).Value() == 1);
}

void DesignerForm::mnuGrid_Click()
{
    ProgramOptions& o = Options();
    // The same switch governs snapping and the visible grid. The background is drawn next, which
    // removes the old dots, and DrawDesignerGrid then adds new ones if the grid is on and sets the
    // menu mark.
    o.GridSnap = !o.GridSnap;
    DrawFormBackground(Host);
    Host.DrawDesignerGrid();
}

void DesignerForm::MainPic_MouseDown(int button, int shift, double x, double y)
{
    SurfaceMouseDown(button, shift, x, y);
}

void ResetDesignerWindow()
{
    if (g_slot.window) {
        // The unload mode must be the one for code: with the close button's mode, Form_QueryUnload
        // would cancel and only hide the window. The pending deletes are then carried out at once,
        // so that they are not left for later.
        g_slot.window->Unload(ui::vbFormCode);
        ui::detail::FlushPendingWindowDeletes();
    }
}
