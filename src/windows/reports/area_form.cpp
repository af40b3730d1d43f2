// The designer window itself: its controls and menus, the command box, load, resize, activate
// and close, the menu commands of its own, the wheel, and the opener.
#include "windows/reports/area_form.h"

#include "common/number_text.h"
#include "windows/common/message_hooks.h"
#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/head_element.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "engine/network_state.h"
#include "platform/vb/module_reset.h"
#include "reports/renderer_state.h"
#include "windows/reports/area_panel.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QAction>
#include <QKeySequence>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Form_Activate raises this only while it is 0, so it holds 0 or 1 and works as the flag that the
// first-time centring and maximizing are done.
int32_t g_activations = 0;

QString T(int group, int item)
{
    return GetText(int16_t(group), int16_t(item));
}

// The icons of the tree, the overview headers and the element buttons that the main window's
// list lacks.
QImage StyleIcon(const QString& key)
{
    // The canvas starts transparent and the branches draw on it by key; a key that matches no
    // branch gives back a blank 16 by 16 image, not an error. A new icon needs a branch here as
    // well as its key in the list in Form_Load.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 80, 120), blue(90, 140, 210);
    p.setPen(ink);
    // Draws centred text with the pen that is current at the call, so the branches that use it
    // leave the ink pen set above in place.
    auto glyph = [&](const QString& text, bool italic) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        font.setBold(true);
        font.setItalic(italic);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    };
    if (key == QLatin1String("ar")) {
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        p.setBrush(blue);
        p.drawRect(5, 3, 6, 3);
        p.drawRect(5, 10, 6, 3);
    } else if (key == QLatin1String("arsel") || key == QLatin1String("arnosel")) {
        p.setPen(Qt::NoPen);
        p.setBrush(key == QLatin1String("arsel") ? QColor(60, 80, 200) : QColor(170, 170, 170));
        p.drawPolygon(QPolygon({QPoint(5, 4), QPoint(11, 8), QPoint(5, 12)}));
    } else if (key == QLatin1String("el_field")) {
        p.setBrush(Qt::white);
        p.drawRect(1, 3, 14, 10);
        p.drawLine(10, 5, 10, 11);
        glyph(QStringLiteral("ab "), false);
    } else if (key == QLatin1String("el_formula")) {
        glyph(QStringLiteral("fx"), true);
    } else if (key == QLatin1String("el_special")) {
        glyph(QStringLiteral("#"), false);
    } else if (key == QLatin1String("el_chart")) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(2, 9, 3, 5);
        p.drawRect(7, 5, 3, 9);
        p.drawRect(12, 2, 3, 12);
    } else if (key == QLatin1String("el_text")) {
        glyph(QStringLiteral("A"), false);
    } else if (key == QLatin1String("el_image")) {
        p.setBrush(QColor(200, 230, 255));
        p.drawRect(1, 2, 14, 12);
        p.setBrush(QColor(70, 150, 90));
        p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(7, 6), QPoint(11, 13)}));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(10, 4, 4, 4);
    } else if (key == QLatin1String("el_figure")) {
        p.setBrush(blue);
        p.drawEllipse(1, 1, 9, 9);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 9, 9);
    } else if (key == QLatin1String("el_front") || key == QLatin1String("el_back")) {
        const bool front = key == QLatin1String("el_front");
        p.setBrush(front ? QColor(200, 200, 200) : blue);
        p.drawRect(1, 1, 9, 9);
        p.setBrush(front ? blue : QColor(200, 200, 200));
        p.drawRect(6, 6, 9, 9);
        if (!front) {
            p.setBrush(blue);
            p.drawRect(1, 1, 9, 9);
        }
    }
    return image;
}

// A missing hook, main window or DebugFrame control counts as not visible. Form_Load then installs
// the wheel hook, so the hook is left out only when the frame is really found and shown.
bool DebugFrameVisible()
{
    const DialogMainWindowHooks& main = DialogMainWindowCalls();
    ui::Window* window = main.MainWindow ? main.MainWindow() : nullptr;
    ui::Control* frame = window ? window->FindControl(QStringLiteral("DebugFrame")) : nullptr;
    return frame && frame->Visible();
}

}  // namespace

int32_t DesignerActivations()
{
    return g_activations;
}
void ResetDesignerActivations()
{
    g_activations = 0;
}
// After this reset the next activation centres and maximizes the designer again.
ZYM_REGISTER_RESET(kResetWindows, ResetDesignerActivations)

AreaForm& AreaFormWindow()
{
    return ui::Default<AreaForm>();
}

AreaForm::AreaForm() : ui::Window(QStringLiteral("AreaForm"))
{
    BuildControls();
    BuildMenus();
    // WirePanel is handed only the form, so the panel has to be stored in Panel before that call.
    Panel = std::make_unique<ElementPanel>(this, &ViewPic);
    WirePanel(*this);
    BuildEditingControls();
}

// Defaulted here and not in the header because Panel is a unique_ptr to ElementPanel, which the
// header only declares. Deleting it needs the complete type, which area_panel.h brings into this
// file.
AreaForm::~AreaForm() = default;

void AreaForm::BuildControls()
{
    // Positions and sizes are in twips. The ones for the tree, the strip and the page are starting
    // values that Form_Resize adapts to the window.
    Move(0, 0, 15000, 10500);
    actText.SetVisible(false);
    // This handler is how the window is commanded: the caller puts an area ID in the tag and then
    // changes the text.
    actText.Change = [this] { actText_Change(); };
    // Element 0 of a control array comes with its declaration, so the loading starts at 1; the
    // same holds for the other arrays and the menu arrays below.
    for (int i = 1; i <= 3; ++i)
        ArLab.Load(i).SetVisible(true);
    const double left = 60, column = 5400;
    const double tops[] = {60, 1260, 1980, 2700};
    for (int i = 0; i <= 3; ++i)
        ArLab(i).Move(left, tops[i], column, 255);
    AddElBar0.Move(left, 330, column, 420);
    AddElBar1.Move(left, 780, column, 420);
    ElOpBar.Move(left, 1530, column, 420);
    RSBar.Move(left, 2250, column, 420);
    TmpList.Move(left, 2970, column, 6000);
    TmpList.NodeClick = [this](ui::TreeNode* node) { TmpList_NodeClick(node); };
    TmpList.MouseUp = [this](int button, int, double, double) {
        // The tree's context menu is the menu bar's mnuRS itself, so both run the same handlers
        // and show the same captions.
        if (button == ui::vbRightButton)
            PopupMenu(mnuRS);
    };
    RSBar.ButtonClick = [this](ui::ToolbarButton* b) { RSBar_ButtonClick(b->Key()); };
    AddElBar0.ButtonClick = [this](ui::ToolbarButton* b) { AddElBar_ButtonClick(0, b); };
    AddElBar1.ButtonClick = [this](ui::ToolbarButton* b) { AddElBar_ButtonClick(1, b); };
    ElOpBar.ButtonClick = [this](ui::ToolbarButton* b) { ElOpBar_ButtonClick(b); };

    // The right-hand part starts at 60 + 5400 + 120 = 5580 twips. RepOptPic and BackPic both take
    // this left edge, and Form_Resize reads it back from them instead of working it out again.
    const double right = left + column + 120;
    RepOptPic.SetBorderStyle(0);
    RepOptPic.Move(right, 60, 11400, 480);
    RepOptLab0.Move(60, 105, 700, 285);
    RepNameText.Move(780, 60, 3300, 345);
    RepOptLab1.Move(4200, 105, 900, 285);
    RSColCombo.SetStyle(ui::vbComboDropdownList);
    RSColCombo.Move(5100, 60, 1500, 345);
    RepModButt0.Move(6720, 45, 1800, 375);
    RepModButt1.Move(8580, 45, 2400, 375);
    RepNameText.Change = [this] { RepNameText_Change(); };
    RSColCombo.Click = [this] { RSColCombo_Click(); };
    RepModButt0.Click = [this] { ShowRSOptions(1); };
    RepModButt1.Click = [this] { ShowRSOptions(3); };

    BackPic.SetBorderStyle(0);
    BackPic.SetBackColor(ui::RGB(128, 128, 128));
    BackPic.Move(right, 600, 10500, 9300);
    for (int i = 1; i < kAreaRoles; ++i)
        ViewPicB.Load(i).SetVisible(true);
    for (int i = 0; i < kAreaRoles; ++i) {
        ui::PictureBox& b = ViewPicB(i);
        b.SetBorderStyle(0);
        b.SetAutoRedraw(true);
        b.SetBackColor(ui::RGB(255, 255, 255));
        b.SetFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    }
    ViewPicB.On(&ui::Control::Click, [this](int index) { ViewPicB_Click(index); });
    // The click handler receives only the index of the picture, so the last mouse position is kept
    // here for it. MouseDown stores it too, so a press without a move before it still leaves the
    // right point.
    ViewPicB.On(&ui::Control::MouseMove, [this](int, int, int, double x, double y) {
        OverviewMouseX = x;
        OverviewMouseY = y;
    });
    ViewPicB.On(&ui::Control::MouseDown, [this](int, int, int, double x, double y) {
        OverviewMouseX = x;
        OverviewMouseY = y;
    });

    ViewPic.SetBorderStyle(0);
    ViewPic.SetAutoRedraw(true);
    ViewPic.SetBackColor(ui::RGB(255, 255, 255));
    ViewPic.Move(250 + 270, 250 + 270, 10000, 1000);
    GroupPic.Load(1).SetVisible(true);
    for (int i = 0; i < 2; ++i) {
        ui::PictureBox& g = GroupPic(i);
        g.SetBorderStyle(0);
        g.SetBackColor(ui::RGB(0, 160, 0));
        g.SetMousePointer(7);  // north-south
        g.Move(0, 0, 10000, 45);
        g.SetVisible(false);
    }
    GroupPic.On(&ui::Control::MouseDown, [this](int i, int, int, double, double) { GroupPic_MouseDown(i); });
    // Moves are reported with the button state, which the handler needs to tell a drag from the
    // pointer merely passing over the line; the two border labels below are wired the same way.
    GroupPic.On(&ui::Control::MouseMove,
                [this](int i, int button, int, double, double) { GroupPic_MouseMove(i, button); });
    GroupPic.On(&ui::Control::MouseUp, [this](int i, int, int, double, double) { GroupPic_MouseUp(i); });

    YBorderLab.SetBackColor(ui::RGB(0, 0, 160));
    YBorderLab.SetMousePointer(7);
    YBorderLab.Move(0, 850, 10000, 150);
    YBorderLab.MouseDown = [this](int, int, double, double) { YBorderLab_MouseDown(); };
    YBorderLab.MouseMove = [this](int button, int, double, double) { YBorderLab_MouseMove(button); };
    YBorderLab.MouseUp = [this](int, int, double, double) { YBorderLab_MouseUp(); };
    XBorderLab.SetBackColor(ui::RGB(0, 0, 160));
    XBorderLab.SetMousePointer(9);  // west-east
    XBorderLab.MouseDown = [this](int, int, double, double) { XBorderLab_MouseDown(); };
    XBorderLab.MouseMove = [this](int button, int, double, double) { XBorderLab_MouseMove(button); };
    XBorderLab.MouseUp = [this](int, int, double, double) { XBorderLab_MouseUp(); };

    for (ui::PictureBox* ruler : {&GridXPic, &GridYPic, &CorPic}) {
        ruler->SetBorderStyle(0);
        ruler->SetAutoRedraw(true);
        ruler->SetFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    }
    for (ui::LineShape* mark : {&GridXLine1, &GridXLine2, &GridYLine1, &GridYLine2})
        mark->SetBorderColor(ui::RGB(255, 0, 0));
    GridXLine1.SetVisible(false);
    GridXLine2.SetVisible(false);
    GridYLine1.SetVisible(false);
    GridYLine2.SetVisible(false);

    // The visibility of this label is itself the state: MultiSelShown returns it. Hiding it here
    // means the designer starts without a multi-selection, and showing it for any other purpose
    // would turn one on.
    MultiSelLab.SetVisible(false);
    MultiSelLab.SetBackStyle(0);
    MultiSelLab.SetBorderStyle(1);
    for (int i = 1; i < 8; ++i)
        SelPic.Load(i);
    for (int i = 0; i < 8; ++i) {
        SelPic(i).SetBorderStyle(0);
        SelPic(i).SetBackColor(ui::RGB(0, 0, 0));
        SelPic(i).SetVisible(false);
    }

    ViewPicScroll.SetMin(0);
    ViewPicScroll.SetMax(0);
    ViewPicScroll.SetVisible(false);
    ViewPicScroll.Move(0, 0, 255, 1000);
    ViewPicScroll.Change = [this] { ViewPicScroll_Change(); };
    // 315 twips is the 21 pixels that Form_Resize uses, at 15 twips to a pixel. Both bars stop 315
    // short of the far edge, which leaves the corner between them free.
    VScroll1.Move(10500 - 315, 0, 315, 9300 - 315);
    HScroll1.Move(0, 9300 - 315, 10500 - 315, 315);
    VScroll1.SetMax(0);
    HScroll1.SetMax(0);
    VScroll1.Change = [this] { VScroll1_Change(); };
    HScroll1.Change = [this] { HScroll1_Change(); };
}

void AreaForm::BuildMenus()
{
    mnuExit.Click = [this] { mnuExit_Click(); };
    for (int i = 1; i <= 6; ++i)
        mnuEdit2.Load(i);
    // Items 2 to 5 stand for buttons 1 to 4 of ElOpBar, whose numbering starts at 1: item 4 gives
    // Button(3), paste. Items 1 and 6 are separators and fall through. The button test covers a
    // click before Form_Load has filled the bar.
    mnuEdit2.Click = [this](int i) {
        if (i == 0)
            ChangeText();
        else if (i >= 2 && i <= 5 && ElOpBar.Button(i - 1))
            ElOpBar_ButtonClick(ElOpBar.Button(i - 1));
    };
    mnuElFront.Click = [this] { BringToFront(); };
    mnuElBack.Click = [this] { SendToBack(); };
    for (int i = 1; i <= 7; ++i)
        mnuRS2.Load(i);
    // Menu items count from 0 and toolbar buttons from 1, so item 7 runs Button(8), "props". The
    // menu has no commands of its own; it passes on the key of the button, and separators are
    // ignored.
    mnuRS2.Click = [this](int i) {
        if (ui::ToolbarButton* b = RSBar.Button(i + 1); b && b->Style() != ui::tbrSeparator)
            RSBar_ButtonClick(b->Key());
    };
    for (int i = 1; i <= 7; ++i)
        mnuAddEl.Load(i);
    // Same pairing as above, with the first element bar: item 0 is Button(1), the field. The
    // button itself is passed on, since its tag holds the element kind.
    mnuAddEl.Click = [this](int i) {
        if (ui::ToolbarButton* b = AddElBar0.Button(i + 1); b && b->Style() != ui::tbrSeparator)
            AddElBar_ButtonClick(0, b);
    };
    mnuOptions.Click = [this] { mnuOptions_Click(); };
    mnuGrid.Click = [this] { mnuGrid_Click(); };
    mnuHelp2.Click = [] { ShowHelp(QStringLiteral("area_editor.htm")); };
}

void AreaForm::Form_Load()
{
    CurArea = ReportArea{};
    CurArea.Elements.resize(1);
    ViewTop = 0;

    SetCaption(T(1550, 0));
    const int arTexts[] = {0, 1, 2, 3};
    for (int i = 0; i <= 3; ++i)
        ArLab(i).SetCaption(T(1554, arTexts[i]));
    RepOptLab0.SetCaption(T(1554, 4));
    RepOptLab1.SetCaption(T(1554, 5));
    RepModButt0.SetCaption(T(1554, 6));
    RepModButt1.SetCaption(T(1554, 7));
    mnuEd.SetCaption(T(1554, 8));
    mnuExit.SetCaption(T(1554, 9));
    mnuEdit.SetCaption(T(1554, 10));
    mnuEdit2(0).SetCaption(T(1554, 11));
    mnuEdit2(1).SetCaption(QStringLiteral("-"));
    mnuEdit2(6).SetCaption(QStringLiteral("-"));
    mnuZOrder.SetCaption(T(1620, 3));
    mnuElFront.SetCaption(T(1620, 1));
    mnuElBack.SetCaption(T(1620, 2));
    mnuRS.SetCaption(T(1554, 12));
    mnuEl2.SetCaption(T(1554, 13));
    mnuTools.SetCaption(T(1554, 14));
    mnuOptions.SetCaption(T(1554, 15));
    mnuGrid.SetCaption(T(1554, 16));
    mnuHelp.SetCaption(T(1554, 17));
    mnuHelp2.SetCaption(T(1554, 18));

    // The tree shows the main window's icons, with the designer's own beside them.
    if (const DialogMainWindowHooks& main = DialogMainWindowCalls(); main.MenuImages)
        if (const ui::ImageList* images = main.MenuImages())
            Icons.CopyFrom(*images);
    // IndexOf gives 0 for a key that is not in the list, so an icon copied from the main window
    // under the same key wins over the drawn one. The copy therefore has to come before this loop,
    // and the whole list before the buttons below that name their icons by key.
    for (const char* key : {"ar", "arsel", "arnosel", "el_field", "el_formula", "el_special", "el_chart",
                            "el_text", "el_image", "el_figure", "el_front", "el_back"})
        if (Icons.IndexOf(QLatin1String(key)) == 0)
            Icons.Add(QLatin1String(key), StyleIcon(QLatin1String(key)));
    TmpList.SetImageList(&Icons);
    AddElBar0.SetImageList(&Icons);
    ElOpBar.SetImageList(&Icons);

    // The shortcut keys of the menus.
    const std::pair<ui::Menu*, QKeySequence> shortcuts[] = {
        {&mnuRS2(0), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {&mnuRS2(7), QKeySequence(Qt::CTRL | Qt::Key_P)},
        {&mnuEdit2(0), QKeySequence(Qt::Key_F2)},
        {&mnuEdit2(2), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {&mnuEdit2(3), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {&mnuEdit2(4), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {&mnuOptions, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {&mnuGrid, QKeySequence(Qt::CTRL | Qt::Key_G)}};
    // A menu without an action gets no shortcut and is passed over.
    for (const auto& [menu, key] : shortcuts)
        if (QAction* action = menu->Action())
            action->setShortcut(key);

    // Column counts 1 to 4, stored as col_n 0 to 3.
    RSColCombo.Clear();
    for (int i = 1; i <= 4; ++i)
        RSColCombo.AddItem(T(1568, i));

    // Element kinds of the add bar, in the order of its buttons; 0 stands for the separator.
    const int16_t kinds[] = {kReportField, kReportFormula, kReportSpecial, kReportChart,
                             -1,           kReportText,    kReportImage,   kReportFigure};
    const char* keys[] = {"field", "formula", "special", "chart", "sep", "text", "image", "figure"};
    for (int i = 0; i < 8; ++i) {
        // A negative kind marks the separator. It keeps its place in the numbering, so index i
        // picks the same entry in kinds, keys, the text group and mnuAddEl: i = 5 is the text
        // element in all four.
        const bool separator = kinds[i] < 0;
        ui::ToolbarButton* b =
            AddElBar0.Add(0, QLatin1String(keys[i]), QString(), separator ? ui::tbrSeparator : ui::tbrDefault,
                          separator ? QString() : QStringLiteral("el_") + QLatin1String(keys[i]));
        if (!separator) {
            b->SetToolTipText(T(1610, i));
            b->SetTag(QString::number(kinds[i]));
        }
        mnuAddEl(i).SetCaption(separator ? QStringLiteral("-") : T(1610, i));
    }
    const char* specials[] = {"d", "n", "u", "t"};
    for (int i = 0; i < 4; ++i)
        AddElBar1.Add(0, QLatin1String(specials[i]), T(3010, i))->SetToolTipText(T(3010, i));
    // These four have to stay the first buttons of the bar in this order, because mnuEdit2 reaches
    // them by position; front and back are added behind them. UpdatePasteState finds the third by
    // its key "paste".
    const char* ops[] = {"cut", "copy", "paste", "delete"};
    for (int i = 0; i < 4; ++i) {
        ElOpBar.Add(0, QLatin1String(ops[i]), T(1607, i))->SetToolTipText(T(1607, i));
        mnuEdit2(i + 2).SetCaption(T(1607, i));
    }
    ElOpBar.Add(0, QStringLiteral("front"), QString(), ui::tbrDefault, QStringLiteral("el_front"))
        ->SetToolTipText(T(1620, 1));
    ElOpBar.Add(0, QStringLiteral("back"), QString(), ui::tbrDefault, QStringLiteral("el_back"))
        ->SetToolTipText(T(1620, 2));
    // The order is shared with mnuRS2, which finds its button by position, and with the shortcuts
    // above: Ctrl+N sits on item 0, "new", and Ctrl+P on item 7, "props". Moving an entry here
    // moves what those keys do.
    const char* styles[] = {"new", "clone", "delete", "sep1", "up", "down", "sep2", "props"};
    for (int i = 0; i < 8; ++i) {
        const bool separator = i == 3 || i == 6;
        ui::ToolbarButton* b = RSBar.Add(0, QLatin1String(styles[i]), separator ? QString() : T(1553, i),
                                         separator ? ui::tbrSeparator : ui::tbrDefault);
        if (!separator)
            b->SetToolTipText(T(1553, i));
        mnuRS2(i).SetCaption(separator ? QStringLiteral("-") : T(1553, i));
    }

    ClipCount = 0;
    // Runs after the bar and the menu are filled, so that paste starts out disabled in both.
    UpdatePasteState();
    LoadPanel(*this);

    // The wheel scrolls the area when it is taller than the sheet, the page otherwise.
    if (!DebugFrameVisible()) {
        HookWindow(*this, [this](int delta) { Wheel(delta); });
        // Remembered so that Form_QueryUnload removes the hook only if it was installed, and only
        // once.
        m_hooked = true;
    }
}

void AreaForm::Wheel(int delta)
{
    if (ViewPicScroll.Visible() && ViewPicScroll.Enabled())
        ScrollByWheel(ViewPicScroll, delta);
    else
        ScrollByWheel(VScroll1, delta);
}

// Starts a fresh session on the area whose ID is in the tag. Both indices go to -1 before
// LoadArea: with CurAreaIndex at -1 StoreCurArea does nothing, so a working copy left from an
// earlier session cannot be written over a table entry.
void AreaForm::actText_Change()
{
    SetReportDrawFlags(false, false);
    AreaOrder = {3, 0, 5, 1, 4, 2};
    MaxViewHeight = 12000;
    // 18 pixels in twips; at 15 twips to a pixel this is 270, the value the member starts with.
    OverviewRowH = 18 * Globals().TwipsY;
    CurAreaIndex = -1;
    CurRSIndex = -1;
    PurgeOrphanAreas();
    // The tag is text, so it is read as a number, rounded to a whole one and kept within the
    // int32_t range. A tag of -1 reaches LoadArea as -1.
    LoadArea(ClampedInt32(std::nearbyint(ValD(actText.Tag()))), true);
    actText.SetTag(QStringLiteral("0"));
}

void AreaForm::Form_Resize()
{
    const double tx = Globals().TwipsX, ty = Globals().TwipsY;
    const double w = std::round(ScaleWidth()), h = std::round(ScaleHeight());
    // The absolute value keeps the height from going negative in a very low window: with h = 3000,
    // a top of 2970 and 15 twips to a pixel, 3000 - 2970 - 135 = -105 becomes 105.
    TmpList.SetHeight(std::abs(h - TmpList.Top() - 9 * tx));
    // A narrow window puts the strip's two buttons on a second row and narrows the name box,
    // so that everything stays in reach.
    const double strip = w - RepOptPic.Left();
    // In one row the last button ends at 8820 + 2700 = 11520, which just fits into 11700.
    const bool twoRows = strip < 11700;
    // The combo box ends at 3300 + nameWidth, so strip - 3540 leaves 240 twips free at its right.
    // A strip of 6000 gives a name box of 2460 and a combo box ending at 5760. Under 4740 the name
    // box stays at 1200 and the combo box no longer keeps that margin.
    const double nameWidth = twoRows ? std::clamp(strip - 3540, 1200.0, 3300.0) : 3300;
    RepNameText.SetWidth(nameWidth);
    RepOptLab1.SetLeft(900 + nameWidth);
    RSColCombo.SetLeft(1800 + nameWidth);
    RepModButt0.Move(twoRows ? 60 : 6720, twoRows ? 480 : 45, 2000, 375);
    RepModButt1.Move(twoRows ? 2160 : 8820, twoRows ? 480 : 45, 2700, 375);
    RepOptPic.Move(RepOptPic.Left(), RepOptPic.Top(), std::max(strip, 1000.0), twoRows ? 900 : 480);
    // 60 twips below the strip: 60 + 900 + 60 with two rows, 60 + 480 + 60 with one. It is set
    // before backHeight is worked out, which reads this top.
    BackPic.SetTop(twoRows ? 1020 : 600);
    // Never falls below 1000. With 5000 twips left beside the panel the width is 5000; with only
    // 400 left it is |400 - 1000| + 1000 = 1600. The height follows the same rule.
    const double backWidth = std::abs(w - BackPic.Left() - kElementPanelWidth - 1000) + 1000;
    const double backHeight = std::abs(h - BackPic.Top() - 1000) + 1000;
    BackPic.Move(BackPic.Left(), BackPic.Top(), backWidth, backHeight);
    VScroll1.Move(backWidth - 21 * tx, 0, VScroll1.Width(), backHeight - 21 * ty);
    // The height is the width of the vertical bar, so both bars are equally thick.
    HScroll1.Move(0, backHeight - 21 * ty, backWidth - 21 * tx, VScroll1.Width());
    // These come last because BackPic and the scroll bars have their new sizes only now.
    PlacePanel(*this);
    PlaceHandles();
    SetPageFrame();
}

void AreaForm::Form_Activate()
{
    SafeSetFocus(ViewPic);
    // Only the first activation places the window; later ones leave its position and state as the
    // user has them.
    if (g_activations == 0) {
        CenterOverMainForm(*this);
        SetWindowState(ui::vbMaximized);
        ++g_activations;
    }
}

// Closing from the window's own close box with a database open saves and hides but cancels the
// unload. The hidden window ends the modal Show in OpenReportStyleDesigner, which then calls
// Unload; that second pass skips the first branch and removes the wheel hook. Without a database
// nothing is saved and the unload goes ahead.
void AreaForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode == ui::vbFormControlMenu && !Globals().NoDatabase) {
        // CurArea is a copy, so its last edits have to be back in the tables before SaveHeadEl
        // runs.
        StoreCurArea();
        cancel = 1;
        SaveHeadEl(Model().DatabaseNow);
        Hide();
        return;
    }
    if (m_hooked) {
        UnhookWindow(*this);
        m_hooked = false;
    }
}

// Takes the same path as the close box. With a database open that call has already saved and
// hidden the window and set cancel, so the Hide here is reached only without one.
void AreaForm::mnuExit_Click()
{
    int cancel = 0;
    Form_QueryUnload(cancel, ui::vbFormControlMenu);
    if (!cancel)
        Hide();
}

void AreaForm::mnuGrid_Click()
{
    Options().ReportGridShown = !Options().ReportGridShown;
    SetPageFrame();
}

void AreaForm::mnuOptions_Click()
{
    ShowOptionsForm(2, false);
    SetPageFrame();
    UnloadOptionsForm();
}

// The index is checked against the count and the vector's length, since the two are kept
// separately. The pointer leads into the vector, so it must not be kept across anything that adds
// or removes styles.
ReportStyle* AreaForm::CurStyle()
{
    ReportTablesState& rt = ReportTables();
    if (CurRSIndex < 0 || CurRSIndex >= rt.StyleCount || CurRSIndex >= int32_t(rt.Styles.size()))
        return nullptr;
    return &rt.Styles[size_t(CurRSIndex)];
}

// Edits go to CurArea and reach the table only through this copy, so it has to run before
// CurAreaIndex changes or the tables are saved. With no current area, index -1, it does nothing.
void AreaForm::StoreCurArea()
{
    ReportTablesState& rt = ReportTables();
    if (CurAreaIndex >= 0 && CurAreaIndex < rt.AreaCount && CurAreaIndex < int32_t(rt.Areas.size()))
        rt.Areas[size_t(CurAreaIndex)] = CurArea;
}

// Both tests allow a call while the button or the menu item does not exist yet. Whatever changes
// ClipCount has to call this, or paste keeps its old state.
void AreaForm::UpdatePasteState()
{
    const bool any = ClipCount > 0;
    if (ui::ToolbarButton* paste = ElOpBar.Button(QStringLiteral("paste")))
        paste->SetEnabled(any);
    if (mnuEdit2.Exists(4))
        mnuEdit2(4).SetEnabled(any);
}

void OpenReportStyleDesigner(int32_t areaID)
{
    // The three checks come before any table is read; failing one ends the call with no window
    // opened.
    if (Product().EngineAbilities[50] == 0)
        return;
    if (!IsNotNetworked(false))
        return;
    if (!CheckFullAccess(true))
        return;
    // A reference, not a copy, so the search below also sees a style that the wizard has just
    // added.
    const ReportTablesState& rt = ReportTables();
    if (rt.StyleCount <= 0 || rt.AreaCount <= 0) {
        // 6 is the Yes answer, as in the Windows message box; any other answer ends the call.
        if (ShowMessage(GetText(1551, 0), kMsgYesNo + kMsgQuestion, QString()) != 6)
            return;
        // The designer opens with the new style below; the wizard does not offer to open it.
        if (!ShowWizard(3, QString(), QStringLiteral("noteditor")))
            return;
    }
    int32_t open = areaID;
    const ModelState& m = Model();
    const int16_t formIndex = m.FormIndexNow;
    // With -1 the first area in table order that belongs to the current form is taken. If there is
    // no valid current form, or it has no area, open stays -1 and LoadArea receives that.
    if (areaID == -1 && formIndex >= 0 && formIndex < m.DatabaseNow.FormCount) {
        const int32_t formID = m.Forms[formIndex].ID;
        for (int32_t a = 0; a < rt.AreaCount && a < int32_t(rt.Areas.size()); ++a)
            if (rt.Areas[size_t(a)].FormID == formID) {
                open = rt.Areas[size_t(a)].ID;
                break;
            }
    }
    // Asked again while it is up (the wizard run from its own New): the area is loaded into
    // it, the edited one written back first, instead of a second modal show.
    if (ui::Window* shown = ui::FindForm(QStringLiteral("AreaForm")); shown && shown->Visible()) {
        // The cast relies on the window name: "AreaForm" is the name the constructor of AreaForm
        // gives itself, so no other window class may use it.
        static_cast<AreaForm*>(shown)->LoadArea(open, true);
        return;
    }
    AreaForm& designer = AreaFormWindow();
    // The tag goes first, because changing the text runs actText_Change, which reads it. The fresh
    // token makes the text differ from the last one, so the command also runs when the same area
    // is asked for twice.
    designer.actText.SetTag(QString::number(open));
    designer.actText.SetText(FreshDialogToken());
    designer.Show(ui::vbModal);
    // Show returns once the window is hidden. Unloading it then means the next opening goes
    // through Form_Load again.
    designer.Unload();
}
