/*
 * Keeps a formatting strip in step with one rich-text control and applies the strip's input back
 * to it. Activation records the control and its window in the module state; refreshes then copy
 * the selection's format into the widgets, while commands write to the selection and call
 * RaiseChange on the control. Both directions touch the same widgets, so RTFRefreshing is raised
 * while code fills them and the command handlers return early. Lookups of the host's controls are
 * cached and dropped on a reset or when a window's box is filled. Layout and drawing work in
 * twips, and two database settings choose the button set and whether the strip floats or docks.
 */
#include "windows/records/rtf_toolbar.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "platform/draw/color.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "windows/render/form_host.h"
#include "windows/render/record_show.h"
#include "windows/render/render_hooks.h"
#include "windows/reports/slide_form.h"

#include <QFontDatabase>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

// The state is created on the first call and stays at one address, so a reference taken from here
// outlives a reset, which only assigns over it.
RTFModuleState& RTFModule()
{
    static RTFModuleState state;
    return state;
}

namespace {
void ForgetDrawnBoxes();
}  // namespace

void ResetRTFModule()
{
    // The target is a QPointer and the windows are plain pointers, so clearing them releases
    // nothing that a window owns.
    RTFModule() = RTFModuleState();
    // The caches hold raw pointers to the old host's controls and must go together with the state
    // that named that host.
    ForgetDrawnBoxes();
}
ZYM_REGISTER_RESET(kResetWindows, ResetRTFModule)

namespace {

constexpr int kGrey = 150;
// The order of both key lists is relied on elsewhere: the glyphs, the cached buttons and the tip
// texts are all matched by position, 0 to 4 for this bar and 5 to 13 for the next. A key inserted
// here shifts them all.
const char* const kBarKeys[] = {"b", "i", "u", "up", "down"};
const char* const kBar2Keys[] = {"l", "c", "r", "j", "im", "ip", "sm", "sp", "list"};
// The closing "-" is not a size: it is the entry a refresh selects when the selection reports no
// size above zero.
const char* const kSizes[] = {"6",  "8",  "9",  "10", "11", "12", "14", "16", "18",
                              "20", "22", "24", "26", "28", "36", "48", "72", "-"};

// A window's box, by the names of its controls.
struct Box {
    ui::PictureBox* Strip = nullptr;
    ui::ComboBox* FontName = nullptr;
    ui::ComboBox* FontSize = nullptr;
    ui::Toolbar* Bar = nullptr;
    ui::Toolbar* Bar2 = nullptr;
    ui::PictureBox* Cols = nullptr;
    // True only when all six controls were found, so code that has tested a box may use each
    // pointer without a check of its own.
    explicit operator bool() const { return Strip && FontName && FontSize && Bar && Bar2 && Cols; }
};

// Gives null both when the window has no control of that name and when the control is of another
// type.
template <class T>
T* Find(const ui::Window& w, const char* name)
{
    return dynamic_cast<T*>(w.FindControl(QString::fromLatin1(name)));
}

// Searches by name on every call and works for any window, host or not; a null window gives an
// empty box. Code that wants the current host's box uses HostBox, which keeps the result.
Box BoxOf(const ui::Window* w)
{
    if (!w)
        return {};
    return Box{Find<ui::PictureBox>(*w, "RTBox"),       Find<ui::ComboBox>(*w, "RTBoxFontName"),
               Find<ui::ComboBox>(*w, "RTBoxFontSize"), Find<ui::Toolbar>(*w, "RTBoxBar"),
               Find<ui::Toolbar>(*w, "RTBoxBar2"),      Find<ui::PictureBox>(*w, "RTBoxCols")};
}

// The host still stands: a record window may have been closed since.
bool HostLoaded()
{
    // The stored pointer is only compared with the open forms, not followed, because the window it
    // names may already be destroyed.
    const ui::Window* host = RTFModule().RTFHostWindow;
    const auto& forms = ui::Forms();
    return host && std::find(forms.begin(), forms.end(), host) != forms.end();
}

// The host's box and buttons as last found, and what its colour control shows: a refresh
// runs on every selection change and need not search the window's controls by name, nor
// repaint a swatch whose colours did not change. Both belong to one window's widget and are
// found anew when another hosts the box, or when its widget was made again.
struct HostControls {
    const ui::Window* Window = nullptr;
    // Becomes null when the widget is destroyed, so a window that made its widget again is noticed
    // although its own address is unchanged.
    QPointer<QWidget> Widget;
    Box Controls;
    // Fourteen slots, the first bar's five keys and then the second bar's nine; a slot stays null
    // when its bar has no button of that key.
    std::array<ui::ToolbarButton*, std::size(kBarKeys) + std::size(kBar2Keys)> Buttons{};
};
HostControls g_host;

// What DrawColours painted last. The size is kept beside the colours because a resized swatch
// needs painting even when its colours are the same.
struct DrawnSwatch {
    QPointer<QWidget> Widget;
    long long Back = 0;
    int32_t Text = 0;
    double W = -1, H = -1;
};
DrawnSwatch g_swatch;

// After this the next HostBox call searches the window again and the next refresh paints the
// swatch whatever its colours.
void ForgetDrawnBoxes()
{
    g_host = HostControls();
    g_swatch = DrawnSwatch();
}

// Returns the cached controls while host window and widget are both the ones they were found on,
// and otherwise finds them again. The result is empty when no host is open or a control is
// missing, so callers test it before use.
Box HostBox()
{
    if (!HostLoaded())
        return {};
    const ui::Window* host = RTFModule().RTFHostWindow;
    if (g_host.Window != host || !g_host.Widget || g_host.Widget != host->Widget()) {
        g_host = HostControls();
        g_host.Controls = BoxOf(host);
        // Leaving before Window is set keeps an incomplete box out of the cache: the next call
        // searches again and can succeed once the controls exist.
        if (!g_host.Controls)
            return {};
        g_host.Window = host;
        g_host.Widget = host->Widget();
        // One counter runs through both loops, which gives the slots the same numbering as
        // KeyIndex.
        size_t n = 0;
        for (const char* key : kBarKeys)
            g_host.Buttons[n++] = g_host.Controls.Bar->Button(QString::fromLatin1(key));
        for (const char* key : kBar2Keys)
            g_host.Buttons[n++] = g_host.Controls.Bar2->Button(QString::fromLatin1(key));
    }
    return g_host.Controls;
}

bool IsMain(const ui::Window& w)
{
    return w.Name() == QLatin1String("MainForm");
}
bool IsResults(const ui::Window& w)
{
    return w.Name() == QLatin1String("SlideForm");
}

// One pixel in twips, used for line widths and offsets. The floor of 1 keeps them from vanishing
// when the global value is zero.
int Pixel()
{
    return std::max<int>(1, Globals().TwipsY);
}

// Read from the open database's parameters at each call, so the layout and position follow the
// database that is open at that moment.
int32_t Setting(const char* key)
{
    return GetParLong(Model().DatabaseNow.Params, QString::fromLatin1(key));
}

// The toolbar pictures, drawn small so that the bars keep the widths the layout gives them.
const char* const kGlyphs[] = {"B", "I", "U", "x^", "x_", "L", "C", "R", "J", "<", ">", "-", "+", "*"};
// Built once, on the first call, and shared by the bars of every window; the bars are handed its
// address, so it has to live as long as the program.
const ui::ImageList& Pictures()
{
    static ui::ImageList list = [] {
        ui::ImageList l(nullptr, QStringLiteral("RTBoxIm"));
        l.SetImageSize(16, 16);
        int n = 0;
        // n counts on across both key lists to pick the glyph: "down" is 4 and "l" is 5. The 5 and
        // 9 below are the lengths of the two lists and must change with them.
        for (const char* const* keys : {kBarKeys, kBar2Keys})
            for (int k = 0; k < (keys == kBarKeys ? 5 : 9); ++k, ++n) {
                QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::transparent);
                QPainter p(&img);
                QFont f = p.font();
                f.setPixelSize(11);
                f.setBold(n == 0);
                f.setItalic(n == 1);
                f.setUnderline(n == 2);
                p.setFont(f);
                p.setPen(QColor(40, 40, 40));
                p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(kGlyphs[n]));
                // Painting has to be finished before the image is handed to the list.
                p.end();
                // The picture is stored under the button's key, which is the name GivePictures
                // asks for.
                l.Add(QString::fromLatin1(keys[k]), img);
            }
        return l;
    }();
    return list;
}

// The buttons and sizes that each window's box is given.
void GiveButtons(Box& b)
{
    // Buttons are added only to an empty bar, so the function can run again for the same window
    // without doubling them.
    if (b.Bar->Count() == 0) {
        for (const char* key : kBarKeys)
            b.Bar->Add(0, QString::fromLatin1(key), QString::fromLatin1(key), ui::tbrCheck);
    }
    if (b.Bar2->Count() == 0) {
        for (const char* key : kBar2Keys) {
            const QString k = QString::fromLatin1(key);
            // These four each do one step per click and hold no state; the others are check
            // buttons, whose pressed state a refresh sets from the selection.
            const bool push = k == u"im" || k == u"ip" || k == u"sm" || k == u"sp";
            b.Bar2->Add(0, k, k, push ? ui::tbrDefault : ui::tbrCheck);
        }
    }
    // Captions are cleared so that the buttons show pictures alone. Buttons are numbered from 1.
    for (ui::Toolbar* bar : {b.Bar, b.Bar2})
        for (int i = 1; i <= bar->Count(); ++i)
            bar->Button(i)->SetCaption(QString());
    if (b.FontSize->ListCount() == 0)
        for (const char* size : kSizes)
            b.FontSize->AddItem(QString::fromLatin1(size));
    // Only an unusable width is replaced: 0 or 3000 becomes 2000, while 1800 is kept along with
    // its height. The size list below follows the same rule with 900 and 700.
    if (b.FontName->Width() <= 0 || b.FontName->Width() > 2400)
        b.FontName->Move(b.FontName->Left(), b.FontName->Top(), 2000, 315);
    if (b.FontSize->Width() <= 0 || b.FontSize->Width() > 900)
        b.FontSize->Move(b.FontSize->Left(), b.FontSize->Top(), 700, 315);
    // Only the height is settled for the first bar here; LayoutRTFBox gives it a width that
    // depends on the button set.
    b.Bar->Move(b.Bar->Left(), b.Bar->Top(), b.Bar->Width(), 360);
    b.Bar2->Move(b.Bar2->Left(), b.Bar2->Top(), 3800, 360);
    b.Cols->Move(b.Cols->Left(), b.Cols->Top(), 600, 360);
}

// The pictures are drawn when a box is first shown: drawing them loads three faces of the
// font that a start without a rich-text box never needs.
void GivePictures(const Box& b)
{
    for (ui::Toolbar* bar : {b.Bar, b.Bar2}) {
        // A bar that already has its list is passed over, which makes this cheap to call each time
        // a strip is placed.
        if (bar->Images())
            continue;
        bar->SetImageList(&Pictures());
        for (int i = 1; i <= bar->Count(); ++i)
            bar->Button(i)->SetImage(bar->Button(i)->Key());
    }
}

// Position of a key across both lists: "im" is the fifth key of the second, so 5 + 4 = 9. An
// unknown key gives -1. Comparing the row pointer with kBarKeys tells which list's length applies.
int KeyIndex(const char* key)
{
    int n = 0;
    for (const char* const* keys : {kBarKeys, kBar2Keys})
        for (size_t k = 0; k < (keys == kBarKeys ? std::size(kBarKeys) : std::size(kBar2Keys)); ++k, ++n)
            if (std::strcmp(keys[k], key) == 0)
                return n;
    return -1;
}

// Null for an empty box or an unknown key. A box that is not the cached host's, or a slot left
// null in the cache, falls through to a search by key in the first bar and then the second.
ui::ToolbarButton* Button(const Box& b, const char* key)
{
    if (!b)
        return nullptr;
    // The host's buttons are known by the order of their keys.
    if (b.Bar == g_host.Controls.Bar && b.Bar2 == g_host.Controls.Bar2)
        if (const int n = KeyIndex(key); n >= 0 && g_host.Buttons[size_t(n)])
            return g_host.Buttons[size_t(n)];
    if (ui::ToolbarButton* x = b.Bar->Button(QString::fromLatin1(key)))
        return x;
    return b.Bar2->Button(QString::fromLatin1(key));
}

// The compact set gives the first bar 1200 twips for its three buttons: with the style's
// margins and spacing around each the third would go behind the overflow button, so the
// compact bar packs its buttons edge to edge; the full set has room for the style's own.
void PackButtons(ui::Toolbar& bar, bool packed)
{
    QToolBar* q = bar.Bar();
    QLayout* layout = q->layout();
    // Without a layout there is nothing to pack and the bar keeps its look.
    if (!layout)
        return;
    // The unpacked values are read back from the style instead of being remembered, so a bar
    // packed for the compact set regains its normal spacing when the full set is laid out.
    const QStyle* style = q->style();
    const int margin = packed ? 0
                              : style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, q) +
                                    style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, q);
    const int spacing = packed ? 0 : style->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, q);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
}

// A key without a button is ignored, so callers can set the whole range of values without testing
// what the bar holds.
void SetValue(const Box& b, const char* key, int value)
{
    if (ui::ToolbarButton* x = Button(b, key))
        x->SetValue(value);
}

void SetEnabled(const Box& b, const char* key, bool enabled)
{
    if (ui::ToolbarButton* x = Button(b, key))
        x->SetEnabled(enabled);
}

// The target, when a command may change it: not while the box is filled, nor on a locked
// box (the toolbar of a locked box is disabled; its keys must do nothing either).
ui::RichTextBox* Editable()
{
    RTFModuleState& m = RTFModule();
    // The target turns null by itself when its control is destroyed, so this test also covers a
    // control closed with its window.
    if (m.RTFRefreshing || !m.RTFTarget)
        return nullptr;
    if (m.RTFTarget->Locked())
        return nullptr;
    return m.RTFTarget.data();
}

// Selects the entry of the list that is text, when there is one; false otherwise.
bool SelectEntry(ui::ComboBox& list, const QString& text)
{
    // A refresh mostly finds the entry already chosen: no walk through a long font list.
    const int now = list.ListIndex();
    if (now >= 0 && list.List(now) == text)
        return true;
    // With duplicate entries the first match wins. When nothing matches, the current choice is
    // left alone and false is returned.
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) {
            if (list.ListIndex() != i)
                list.SetListIndex(i);
            return true;
        }
    return false;
}

void DrawColours(ui::PictureBox& cols, const ui::RichTextSelection& sel)
{
    const double w = cols.ScaleWidth(), h = cols.ScaleHeight();
    // A back colour of 0 is painted as white.
    const long long back = sel.BackColor == 0 ? draw::RGB(255, 255, 255) : sel.BackColor;
    DrawnSwatch& drawn = g_swatch;
    // The null test on the widget makes the first call paint, and likewise the first after the
    // cache was dropped or the widget destroyed.
    if (drawn.Widget && drawn.Widget == cols.Widget() && drawn.Back == back && drawn.Text == sel.Color &&
        drawn.W == w && drawn.H == h)
        return;
    drawn = DrawnSwatch{cols.Widget(), back, sel.Color, w, h};
    cols.Cls();
    cols.Line(0, 0, w, h, back, ui::LineBoxFilled);
    // The frame stops 20 units short of the right and bottom edges so that its lines fall inside
    // the control.
    cols.Line(0, 0, w - 20, h - 20, draw::RGB(kGrey, kGrey, kGrey), ui::LineBox);
    if (sel.Color != -1) {
        // The text colour fills the left part over the back colour. With a scale width of 600 it
        // ends near 273, just short of the middle, where RTFColourButton divides the two colours.
        cols.Line(60, 40, w / 2.2, h - 60, sel.Color, ui::LineBoxFilled);
    } else {
        // Several colours: blue, red and grey stripes from left to right.
        cols.Line(60, 40, w / 2.2, h - 60, draw::RGB(kGrey, kGrey, kGrey), ui::LineBoxFilled);
        // Each stripe covers the left of the one before, so the widest must be drawn first. At
        // width 600 grey reaches 273, red 200 and blue 120.
        cols.Line(60, 40, w / 3, h - 60, draw::RGB(255, 100, 100), ui::LineBoxFilled);
        cols.Line(60, 40, w / 5, h - 60, draw::RGB(100, 100, 255), ui::LineBoxFilled);
    }
}

// The tips name each button in the language of the texts loaded now.
void SetTips(const Box& b)
{
    // The count runs on from the first bar into the second, so texts 0 to 4 and 5 to 13 follow the
    // order of the keys, and 14 belongs to the swatch.
    int n = 0;
    for (ui::Toolbar* bar : {b.Bar, b.Bar2})
        for (int i = 1; i <= bar->Count(); ++i, ++n)
            bar->Button(i)->SetToolTipText(GetText(8300, n));
    b.Cols->SetToolTipText(GetText(8300, 14));
}

void Activate(ui::RichTextBox& box, ui::Window& window, FormHost* host)
{
    if (Box b = BoxOf(&window))
        SetTips(b);
    RTFModuleState& m = RTFModule();
    // The whole state is set before the two calls below, which read their target and host from it
    // and would otherwise still serve the previous window.
    m.RTFTarget = &box;
    m.RTFHostWindow = &window;
    // Null for a window without a form area; the floating placement is then skipped, as it needs
    // the form's offsets.
    m.RTFHostForm = host;
    // Kept as a number so that the record hook can tell whether the control it speaks of is the
    // current target.
    m.RTFTargetHwnd = box.hWnd();
    RefreshRTFToolbar();
    PlaceRTFBox(window);
}

}  // namespace

void FillRTFFontList(ui::Window& window)
{
    Box b = BoxOf(&window);
    if (!b)
        return;
    GiveButtons(b);
    // GiveButtons may just have added buttons, and slots cached before that would still be null.
    ForgetDrawnBoxes();
    // Cleared first, so a repeated call replaces the list instead of extending it. The "-" added
    // at the end is what a refresh selects when the selection has no one font name.
    b.FontName->Clear();
    b.FontName->AddItems(QFontDatabase::families() << QStringLiteral("-"), {});
    LayoutRTFBox(window);
}

void LayoutRTFBox(ui::Window& window)
{
    Box b = BoxOf(&window);
    if (!b)
        return;
    ui::ComboBox& name = *b.FontName;
    ui::ComboBox& size = *b.FontSize;
    // Sets the controls out from left to right, each from the edge of the one before, so the order
    // of the moves matters. With widths 2000 and 700 the size list starts at 2120 and the first
    // bar at 2880.
    name.Move(60, name.Top(), name.Width(), name.Height());
    size.Move(name.Left() + name.Width() + 60, size.Top(), size.Width(), size.Height());
    b.Bar->Move(size.Left() + size.Width() + 60, b.Bar->Top(), b.Bar->Width(), b.Bar->Height());
    b.Strip->Move(b.Strip->Left(), b.Strip->Top(), b.Strip->Width(), IsMain(window) ? 430 : 470);
    // 0 is the full set and 1 the compact one. Any other value matches neither branch and keeps
    // the positions given above.
    const int32_t butt = Setting("rtfbox_butt");
    // With the same widths x is 2120 + 700 + 120 = 2940. Both sets start their first bar there,
    // four pixels from the top.
    const double x = size.Left() + size.Width() + 120, y = 4.0 * Pixel();
    auto lists = [&] {
        name.Move(name.Left(), y, name.Width(), name.Height());
        size.Move(size.Left(), y, size.Width(), size.Height());
    };
    // The compact set hides these two, which leaves bold, italic and underline on the first bar.
    auto upDown = [&](bool visible) {
        for (const char* key : {"up", "down"})
            if (ui::ToolbarButton* btn = b.Bar->Button(QString::fromLatin1(key)))
                btn->SetVisible(visible);
    };
    if (butt == 0) {
        b.Bar->Move(x, y, 2000, b.Bar->Height());
        b.Cols->Move(b.Bar->Left() + b.Bar->Width(), y, b.Cols->Width(), b.Cols->Height());
        // Carrying on from x = 2940: the first bar ends at 4940, a swatch of 600 ends at 5540, and
        // this bar starts at 5630. At its width of 3800 the strip becomes 9550 wide.
        b.Bar2->Move(b.Bar->Left() + b.Bar->Width() + b.Cols->Width() + 90, y, b.Bar2->Width(),
                     b.Bar2->Height());
        lists();
        b.Strip->Move(b.Strip->Left(), b.Strip->Top(), b.Bar2->Left() + b.Bar2->Width() + 120,
                      b.Strip->Height());
        b.Bar2->SetVisible(true);
        PackButtons(*b.Bar, false);
        upDown(true);
    } else if (butt == 1) {
        PackButtons(*b.Bar, true);
        // From x = 2940 the bar ends at 4140 and a swatch of 600 at 4740, so the strip is cut to
        // 4860 and ends where the hidden second bar would begin.
        b.Bar->Move(x, y, 1200, b.Bar->Height());
        b.Cols->Move(b.Bar->Left() + b.Bar->Width(), y, b.Cols->Width(), b.Cols->Height());
        b.Bar2->SetVisible(false);
        lists();
        b.Strip->Move(b.Strip->Left(), b.Strip->Top(), b.Cols->Left() + b.Cols->Width() + 120,
                      b.Strip->Height());
        upDown(false);
    }
}

void ActivateRTFBox(ui::RichTextBox& box, FormHost& host)
{
    // A form area without a window activates nothing, and the earlier target and host stay.
    if (ui::Window* w = host.HostWindow())
        Activate(box, *w, &host);
}

void ActivateRTFBox(ui::RichTextBox& box, ui::Window& window)
{
    Activate(box, window, nullptr);
}

void PlaceRTFBox(ui::Window& window)
{
    RTFModuleState& m = RTFModule();
    // 0 floats the strip over the target and 1 docks it at the top of the window. Any other value
    // leaves visible false below, so the strip is hidden.
    int32_t mode = Setting("rtfbox_pos");
    // A docked strip stays on view without a target; a floating one has nothing to stand beside.
    if (mode != 1 && !IsRTFBoxAlive())
        return;
    // Only the current host's strip is placed, so a call for another window changes nothing there.
    if (&window != m.RTFHostWindow || !HostLoaded())
        return;
    if (window.Name() == QLatin1String("DesignerForm"))
        return;
    // The results window has no form area to float over, so its strip is docked whatever the
    // setting says.
    if (IsResults(window))
        mode = 1;
    Box b = BoxOf(&window);
    if (!b)
        return;
    ui::PictureBox& box = *b.Strip;
    ui::RichTextBox* t = m.RTFTarget.data();
    bool visible = false;
    const long long grey = draw::RGB(kGrey, kGrey, kGrey);
    if (mode == 0 && m.RTFHostForm && t) {
        const FormHost& host = *m.RTFHostForm;
        // Turns a position inside the form area into one in the window, by adding the offsets of
        // the two pictures that hold the element.
        const double origin = host.MainPic.Top() + host.BackPic.Top();
        // Directly above the element: with Top 1000, origin 500 and a strip 470 high, the strip
        // goes to 1030.
        double top = t->Top() + origin - box.Height();
        if (top < host.BackPic.Top())
            top = host.BackPic.Top();
        // The strip may cover the element when held at the top of the form area, but not pass its
        // lower edge. With Top -800, height 600 and origin 500 the limit is -170, so a strip held
        // at 400 is moved out of sight above the window.
        if (top > t->Top() + t->Height() + origin - box.Height())
            top = -box.Height();
        box.Move(t->Left() + host.MainPic.Left() + host.BackPic.Left(), top, box.Width(), box.Height());
        box.Cls();
        const double w = box.Width(), h = box.Height(), px = Pixel();
        // Lines along the top, left and right; the lower side, which meets the element, gets none.
        box.Line(0, 0, w - px, 0, grey);
        box.Line(0, 0, 0, h, grey);
        box.Line(w - px, 0, w - px, h, grey);
        visible = t->Visible();
        EnableRTFToolbar(!t->Locked());
        box.ZOrder(0);
    } else if (mode == 1) {
        const double px = Pixel();
        if (!IsMain(window)) {
            box.Move(0, 0, window.ScaleWidth(), box.Height());
            box.Cls();
            box.Line(0, box.Height() - px, box.Width(), box.Height() - px, grey);
        } else {
            ui::Control* bar = window.FindControl(QStringLiteral("ubPic"), 0);
            // Overlaps the bar above by one pixel: with a bar 600 high and a pixel of 15 twips,
            // the strip starts at 585. The bar is then raised so that it covers the shared row.
            box.Move(0, (bar ? bar->Height() : 0) - px, window.ScaleWidth(), box.Height());
            if (bar)
                bar->ZOrder(0);
            box.Cls();
        }
        visible = true;
        // A target that no longer answers leaves the strip enabled, as on the results window.
        EnableRTFToolbar(!t || (t->Visible() && !t->Locked()));
    }
    // Comes before the strip is shown, so that its buttons do not appear blank.
    if (visible)
        GivePictures(b);
    box.SetVisible(visible);
    // Docked in the main window, the strip must stay below the bar that was raised over their
    // shared pixel row; elsewhere it has to come in front of the form.
    if (visible && !(mode == 1 && IsMain(window)))
        box.ZOrder(0);
}

void EnableRTFToolbar(bool enable)
{
    Box b = HostBox();
    if (!b)
        return;
    // The results window keeps its strip enabled whatever the caller asks.
    const bool e = IsResults(*RTFModule().RTFHostWindow) ? true : enable;
    for (ui::Toolbar* bar : {b.Bar, b.Bar2})
        for (int i = 1; i <= bar->Count(); ++i)
            bar->Button(i)->SetEnabled(e);
    b.FontName->SetEnabled(e);
    b.FontSize->SetEnabled(e);
    b.Cols->SetEnabled(e);
    // The swatch is hidden, not just greyed, while the strip is disabled.
    b.Cols->SetVisible(e);
    // An empty font name means the strip has not been filled from a selection yet. The refresh
    // does not call back into this function, so the two cannot loop.
    if (e && b.FontName->Text().isEmpty())
        RefreshRTFToolbar();
}

void RefreshRTFToolbar()
{
    RTFModuleState& m = RTFModule();
    Box b = HostBox();
    if (!b || !m.RTFTarget)
        return;
    ui::RichTextBox& t = *m.RTFTarget;
    // The earlier value is put back at the end, so a refresh that runs inside another guarded
    // stretch does not lower the flag too soon.
    const bool was = m.RTFRefreshing;
    // Must be up before the first list or button is touched; otherwise filling the strip could
    // come back as commands and reformat the selection it was read from.
    m.RTFRefreshing = true;
    const ui::RichTextSelection sel = t.SelFormat();
    // Size: the first entry of the same whole points; a size not listed is added.
    if (sel.FontSize > 0) {
        // Sizes are compared without their fraction: a selection of 10.5 points matches the entry
        // "10".
        const int whole = int(sel.FontSize);
        bool found = false;
        // The chosen entry is tried first, which spares the walk while the size is unchanged. The
        // "-" entry is no number and cannot match.
        if (const int now = b.FontSize->ListIndex(); now >= 0) {
            bool number = false;
            const double v = b.FontSize->List(now).toDouble(&number);
            found = number && int(v) == whole;
        }
        for (int i = 0; i < b.FontSize->ListCount() && !found; ++i) {
            bool number = false;
            const double v = b.FontSize->List(i).toDouble(&number);
            if (number && int(v) == whole) {
                if (b.FontSize->ListIndex() != i)
                    b.FontSize->SetListIndex(i);
                found = true;
            }
        }
        if (!found) {
            // A size of 13, for example, goes in after the "-" and is selected there; it stays in
            // the list for later selections.
            b.FontSize->AddItem(QString::number(whole));
            b.FontSize->SetListIndex(b.FontSize->ListCount() - 1);
        }
    } else {
        SelectEntry(*b.FontSize, QStringLiteral("-"));
    }
    // A name the list lacks leaves it as it is.
    SelectEntry(*b.FontName, sel.FontName.value_or(QStringLiteral("-")));
    // An attribute without a value shows as not pressed, the same as one that is off.
    SetValue(b, "b", sel.Bold.value_or(false) ? 1 : 0);
    SetValue(b, "i", sel.Italic.value_or(false) ? 1 : 0);
    SetValue(b, "u", sel.Underline.value_or(false) ? 1 : 0);
    SetEnabled(b, "im", sel.Indent > 0);
    // The codes are 1 left, 2 right, 3 centred and 4 justified, which is not the order of the
    // buttons. Any other value leaves all four unpressed.
    const int a = sel.Alignment;
    SetValue(b, "l", a == 1 ? 1 : 0);
    SetValue(b, "r", a == 2 ? 1 : 0);
    SetValue(b, "c", a == 3 ? 1 : 0);
    SetValue(b, "j", a == 4 ? 1 : 0);
    SetValue(b, "list", sel.Bullet.value_or(false) ? 1 : 0);
    // Only the sign counts here: above zero presses "up", below zero "down", and zero or no value
    // neither.
    const int offset = sel.Offset.value_or(0);
    SetValue(b, "up", offset > 0 ? 1 : 0);
    SetValue(b, "down", offset < 0 ? 1 : 0);
    DrawColours(*b.Cols, sel);
    m.RTFRefreshing = was;
}

void ResetRichTextBox(ui::RichTextBox& box)
{
    box.SetText(QString());
    box.SetTextRTF(QString());
    // The typography option has no counterpart here.
    SetRTFSelBackColor(box, -1);
    box.SetBulletIndent(150);
    // Makes the emptied control the target but leaves the host window as it was; the strip moves
    // to another window only through activation.
    RTFModule().RTFTarget = &box;
}

bool IsRTFBoxAlive()
{
    return !RTFModule().RTFTarget.isNull();
}

void TakeRTFBoxBack(FormHost& host)
{
    ui::Window* w = host.HostWindow();
    // Nothing to do when this window already hosts the strip, so the target chosen there is not
    // replaced by its first box.
    if (!w || RTFModule().RTFHostWindow == w)
        return;
    // Element 0 is preferred and the template element is the fallback. With neither, the strip
    // stays with its present window.
    ui::RichTextBox* box = host.SomeRTF.Exists(0) ? &host.SomeRTF(0) : nullptr;
    if (!box && host.SomeRTF.Exists(kElementTemplateIndex))
        box = &host.SomeRTF(kElementTemplateIndex);
    if (box)
        ActivateRTFBox(*box, host);
}

// ---- Commands

void RTFToolbarClick(const QString& key, int value)
{
    RTFModuleState& m = RTFModule();
    // A button set by a refresh may arrive here as a click and must not be applied to the text.
    if (m.RTFRefreshing)
        return;
    Box b = HostBox();
    ui::RichTextBox* t = Editable();
    // Bold, italic and underline take back the press: a value of 1 is set to 0 and the reverse.
    if (!t) {
        // A locked box: a key that toggled its button gives the button back.
        if (m.RTFTarget && (key == u"b" || key == u"u" || key == u"i"))
            if (ui::ToolbarButton* x = Button(b, key.toLatin1().constData()))
                x->SetValue(value == 1 ? 0 : 1);
        return;
    }
    const int32_t ls = GetRTFLineSpacing(*t);
    const bool on = value == 1;
    const ui::RichTextSelection sel = t->SelFormat();
    // A selection without one size reports none above zero, so the control's own size property
    // supplies the base for the raised and lowered offsets.
    const double size = sel.FontSize > 0 ? sel.FontSize : t->SelFontSize();
    if (key == u"b") {
        t->SetSelBold(on);
    } else if (key == u"i") {
        t->SetSelItalic(on);
    } else if (key == u"u") {
        t->SetSelUnderline(on);
    } else if (key == u"up") {
        // The offset grows with the text: 12 points give 72 and 10.5 give 63. Releasing the button
        // sets it to 0.
        t->SetSelCharOffset(on ? int(std::lround(size * 6)) : 0);
        // Text cannot be raised and lowered at once, so pressing one button releases the other.
        SetValue(b, "down", 0);
    } else if (key == u"down") {
        t->SetSelCharOffset(on ? -int(std::lround(size * 6)) : 0);
        SetValue(b, "up", 0);
    } else if (key == u"l" || key == u"r" || key == u"c" || key == u"j") {
        // The four act as one group: all are released and the clicked one pressed, so clicking the
        // pressed button leaves it down. The flag keeps these changes from being taken as further
        // clicks.
        m.RTFRefreshing = true;
        for (const char* k : {"l", "c", "r", "j"})
            SetValue(b, k, 0);
        SetValue(b, key.toLatin1().constData(), 1);
        SetRTFParaAlignment(*t, key == u"l" ? 1 : key == u"r" ? 2 : key == u"c" ? 3 : 4);
        // Lowered outright, since the test at the top has shown that it was down on entry.
        m.RTFRefreshing = false;
    } else if (key == u"im") {
        const int32_t indent = GetRTFSelIndent(*t);
        // Steps of 300 that stop at zero: 650 goes to 350, then 50, then 0, and the button is
        // disabled with that last step.
        if (indent < 300) {
            t->SetSelIndent(0);
            SetEnabled(b, "im", false);
        } else {
            t->SetSelIndent(indent - 300);
        }
    } else if (key == u"ip") {
        t->SetSelIndent(GetRTFSelIndent(*t) + 300);
        SetEnabled(b, "im", true);
    } else if (key == u"list") {
        t->SetSelBullet(on);
    } else if (key == u"sm") {
        // The floor of 25 before the subtraction keeps the result at 20 or more: 30 gives 25,
        // while 20 stays 20.
        SetRTFLineSpacing(*t, std::max(ls, 25) - 5);
    } else if (key == u"sp") {
        // Values below 20 count as 20, so the first step up from 0 gives 25.
        SetRTFLineSpacing(*t, std::max(ls, 20) + 5);
    } else {
        return;
    }
    // Reached only after a known key; an unknown one has returned without reporting a change.
    t->RaiseChange();
}

void RTFFontNameChange()
{
    Box b = HostBox();
    ui::RichTextBox* t = Editable();
    if (!b || !t || b.FontSize->Text() == QLatin1String("-"))
        return;
    const QString name = b.FontName->Text();
    // Empty and "-" describe the selection and are not fonts, so they are not applied.
    if (name.isEmpty() || name == QLatin1String("-"))
        return;
    t->SetSelFontName(name);
    t->RaiseChange();
}

void RTFFontSizeChange()
{
    Box b = HostBox();
    ui::RichTextBox* t = Editable();
    if (!b || !t)
        return;
    bool number = false;
    // Works on the text, so a typed size counts as well as a listed one. The "-" fails the
    // conversion and changes nothing.
    const double points = b.FontSize->Text().toDouble(&number);
    if (!number || points <= 0)
        return;
    // Larger entries are cut to the limit: 2000 is applied as 1638.
    t->SetSelFontSize(std::min(points, 1638.0));
    t->RaiseChange();
}

void RTFColourButton(int button, double x)
{
    Box b = HostBox();
    ui::RichTextBox* t = Editable();
    if (!b || !t)
        return;
    bool changed = false;
    // The left half of the swatch edits the text colour and the right half the back colour,
    // matching the way DrawColours paints it.
    if (x < b.Cols->Width() / 2) {
        const int32_t start = GetRTFSelColor(*t);
        // A negative colour means the selection has several, and the dialog then opens on 0, which
        // is black.
        ui::Color c = start < 0 ? 0 : ui::Color(start);
        // A cancelled dialog applies nothing.
        if (ui::ShowColorDialog(c)) {
            // Only the low 24 bits, the colour itself, are passed on.
            t->SetSelColor(int32_t(c & 0xFFFFFF));
            changed = true;
        }
    } else if (button != 1) {
        // On the right half, any button but the first applies -1 without opening a dialog.
        SetRTFSelBackColor(*t, -1);
        changed = true;
    } else {
        ui::Color c = ui::Color(GetRTFSelBackColor(*t));
        if (ui::ShowColorDialog(c)) {
            SetRTFSelBackColor(*t, int32_t(c & 0xFFFFFF));
            changed = true;
        }
    }
    // Runs before RaiseChange, so the swatch already shows the new colour when the change is
    // reported.
    RefreshRTFToolbar();
    if (changed)
        t->RaiseChange();
}

void RTFShortcutKey(int keyCode, int shift)
{
    // The shift value must be exactly 2, so Ctrl together with another modifier is ignored.
    if (shift != 2 || (keyCode != 'B' && keyCode != 'U'))
        return;
    Box b = HostBox();
    ui::ToolbarButton* x = Button(b, keyCode == 'B' ? "b" : "u");
    if (!x)
        return;
    // The button is flipped first because the click handler takes the new value as the state to
    // apply. On a locked target that handler flips it back.
    x->SetValue(x->Value() == 1 ? 0 : 1);
    RTFToolbarClick(x->Key(), x->Value());
}

// ---- Format functions

void SetRTFParaAlignment(ui::RichTextBox& box, int16_t alignment)
{
    // Takes the codes that GetRTFParaAlignment returns: 1 left, 2 right, 3 centred, 4 justified.
    box.SetParaAlignment(alignment);
}

int16_t GetRTFParaAlignment(ui::RichTextBox& box)
{
    return int16_t(box.SelFormat().Alignment);
}

int32_t GetRTFLineSpacing(ui::RichTextBox& box)
{
    return box.SelFormat().LineSpacing;
}

void SetRTFLineSpacing(ui::RichTextBox& box, int32_t value)
{
    box.SetLineSpacing(value);
}

int32_t GetRTFSelColor(ui::RichTextBox& box)
{
    // Can be -1 for a selection of several colours, so callers test the sign before using it as a
    // colour.
    return box.SelFormat().Color;
}

void SetRTFSelBackColor(ui::RichTextBox& box, int32_t colour)
{
    box.SetSelBackColor(colour);
}

int32_t GetRTFSelBackColor(ui::RichTextBox& box)
{
    return box.SelFormat().BackColor;
}

QString GetRTFSelFontName(ui::RichTextBox& box)
{
    // A selection without one font name gives "-", the same text as the closing entry of the font
    // list.
    return box.SelFormat().FontName.value_or(QStringLiteral("-"));
}

int32_t GetRTFSelIndent(ui::RichTextBox& box)
{
    return box.SelFormat().Indent;
}

void InstallRTFToolbarHooks()
{
    RenderCalls().ResetRichTextBox = ResetRichTextBox;
    RenderCalls().PlaceRTFBox = [](FormHost& host) {
        if (ui::Window* w = host.HostWindow())
            PlaceRTFBox(*w);
    };
    RecordShowCalls().EnableRTFToolbar = [](FormHost& host, int16_t controlIndex, bool enabled) {
        // Existence is tested before the element is indexed. The handle test then lets only the
        // current target switch the strip, so other elements of the form cannot disable it.
        if (host.SomeRTF.Exists(controlIndex) &&
            host.SomeRTF(controlIndex).hWnd() == RTFModule().RTFTargetHwnd)
            EnableRTFToolbar(enabled);
    };
    SlideRichTextHooks& s = SlideRichTextCalls();
    // The box must be filled and laid out before activation, which sets the tips on its buttons
    // and reads the selection into its lists.
    s.Prepare = [](ui::RichTextBox& box, ui::Window& window) {
        FillRTFFontList(window);
        LayoutRTFBox(window);
        ActivateRTFBox(box, window);
        if (Box b = BoxOf(&window)) {
            GivePictures(b);
            b.Strip->SetVisible(true);
        }
        RefreshRTFToolbar();
        EnableRTFToolbar(true);
    };
    s.Place = [](ui::Window& window) { PlaceRTFBox(window); };
    s.Refresh = RefreshRTFToolbar;
    s.ToolbarClick = RTFToolbarClick;
    s.ColourButton = RTFColourButton;
    s.FontNameChange = RTFFontNameChange;
    s.FontSizeChange = RTFFontSizeChange;
}
