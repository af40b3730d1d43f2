#include "windows/mainwin/user_button_bars.h"
#include "windows/mainwin/menu_table.h"

#include "common/colours.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/key_names.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/mainwin/record_bar.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "windows/render/bar_widths.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

UserButtonBarsState g_bars;

double PxX(double n)
{
    return n * Globals().TwipsX;
}
double PxY(double n)
{
    return n * Globals().TwipsY;
}

bool ValidBar(int16_t bar)
{
    return bar >= 0 && bar < kUserBarCount;
}

int Pixels(double twips, double perPixel)
{
    return static_cast<int>(std::lround(twips / perPixel));
}

// The width a bar is drawn in: the screen's, as the buffer is, or a wider window's.
double DrawingWidth(MainForm& w)
{
    const double screen = ui::ScreenWidth();
    return std::max(screen > 0 ? screen : 0.0, w.ScaleWidth());
}

QStringList CaptionLines(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

double CaptionWidth(const ui::PictureBox& buffer, const QString& caption)
{
    double widest = 0;
    for (const QString& line : CaptionLines(caption))
        widest = std::max(widest, buffer.TextWidth(line));
    return widest;
}

// Where a button's parts sit, from its left edge; its width includes the space after it.
struct ButtonParts {
    double CaptionLeft = 0;
    double Width = 0;
};

ButtonParts MeasureButton(const ui::PictureBox& buffer, const ToolbarButton& b, bool hasMenu)
{
    ButtonParts p;
    double iconArea = 0;
    if (!b.IconName.isEmpty()) {
        iconArea = PxX(21);
        p.Width += iconArea;
    }
    if (!b.Caption.isEmpty()) {
        p.CaptionLeft = iconArea + PxX(2);
        p.Width += CaptionWidth(buffer, b.Caption) + PxX(5);
    }
    if (hasMenu)
        p.Width += PxX(9);
    p.Width += PxX(1);
    return p;
}

void DrawIcon(MainForm& w, ui::PictureBox& buffer, const QString& name, double x, double y)
{
    if (w.MenuIm.IndexOf(name) == 0)
        return;
    w.MenuIm.Draw(buffer.hDC(), name, static_cast<int>(std::lround(buffer.ToPixelX(x))),
                  static_cast<int>(std::lround(buffer.ToPixelY(y))), 1);
}

// One button of one stripe (0 normal, 1 raised, 2 pressed) into the bar's buffer.
void DrawUserButton(MainForm& w, int16_t bar, int stripe, int i)
{
    ui::PictureBox& buffer = w.ubBackPic(bar);
    const ButtonSlot& slot = g_bars.ButtonLayout[static_cast<size_t>(bar)].Slots[static_cast<size_t>(i)];
    const ToolbarButton& b = Toolbars()[static_cast<size_t>(bar)].Buttons[static_cast<size_t>(i)];
    const double h = g_bars.BarHeights[static_cast<size_t>(bar)];
    double top = stripe * h + PxY(2);
    double height = h - PxY(6);
    if (bar == 1) {
        top -= PxY(4);
        height += PxY(2);
    }
    const double offset = stripe == 2 ? PxX(1) : 0;
    const ButtonParts parts = MeasureButton(buffer, b, slot.HasMenu);
    const double x = slot.Left;
    const double width = parts.Width - PxX(1);
    DrawBevel(buffer, g_bars.BaseColour[static_cast<size_t>(bar)], x, top, width, height, stripe);
    if (!b.IconName.isEmpty())
        DrawIcon(w, buffer, b.IconName, x + PxX(3) + offset, top + PxX(3) + PxY(5) + offset);
    if (!b.Caption.isEmpty()) {
        buffer.SetForeColor(0);
        buffer.SetFontTransparent(true);
        double y = top + PxX(4) + PxY(5) + offset;
        for (const QString& line : CaptionLines(b.Caption)) {
            buffer.SetCurrentX(x + parts.CaptionLeft + offset);
            buffer.SetCurrentY(y);
            buffer.Print(line, false);
            y += buffer.TextHeight(line);
        }
    }
    if (slot.HasMenu)
        DrawIcon(w, buffer, QStringLiteral("down"), x + width - PxX(9) + offset, top + PxY(5) + offset);
}

// Two etched lines down a stripe.
void DrawSeparator(ui::PictureBox& buffer, int32_t c, double x, double h, int stripe)
{
    const double top = stripe * h + PxY(5);
    const double bottom = top + h - PxY(16);
    buffer.Line(x, top, x, bottom, ShiftColor(c, -20));
    buffer.Line(x + PxX(1), top, x + PxX(1), bottom, ShiftColor(c, 20));
}

int32_t BarBackground(int16_t bar)
{
    if (bar == 0)
        return static_cast<int32_t>(ui::vbButtonFace);
    if (bar == 1)
        return Model().RootNow.Color;
    return static_cast<int32_t>(ui::RGB(240, 240, 240));
}

void SetBarFont(ui::PictureBox& buffer)
{
    QFont font = buffer.Font();
    ApplyFontDescription(Options().Fonts[1], font, &buffer);
    buffer.SetFont(font);
}

void SetToolTip(int16_t bar, const QString& text)
{
    MainForm& w = MainWindow();
    if (w.ubPic.Exists(bar))
        w.ubPic(bar).SetToolTipText(text);
}

}  // namespace

UserButtonBarsState& UserButtonBars()
{
    return g_bars;
}

void ResetUserButtonBars()
{
    g_bars = UserButtonBarsState();
}

ZYM_REGISTER_RESET(kResetWindows, ResetUserButtonBars)

int32_t ButtonFaceTint()
{
    MainForm& w = MainWindow();
    w.BuffPic.SetAutoRedraw(true);
    w.BuffPic.SetBackColor(ui::vbButtonFace);
    w.BuffPic.Line(0, 0, w.BuffPic.ScaleWidth(), w.BuffPic.ScaleHeight(), ui::vbButtonFace,
                   ui::LineBoxFilled);
    ui::Color face = w.BuffPic.Point(PxX(1), PxY(1));
    if (face == 0xFFFFFFFF)
        face = ui::FromQColor(ui::ToQColor(ui::vbButtonFace));
    return ShiftColor(static_cast<int32_t>(face), 5);
}

void DrawUserButtonBar(int16_t bar)
{
    if (!ValidBar(bar) || !MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const auto b = static_cast<size_t>(bar);
    const ToolbarDef& def = Toolbars()[b];
    const double h = PxY(bar == 1 ? 30 : 35);
    g_bars.BarHeights[b] = h;
    const double screenW = DrawingWidth(w);

    ui::PictureBox& buffer = w.ubBackPic(bar);
    buffer.SetAutoRedraw(true);
    SetBarFont(buffer);
    buffer.Move(0, 0, screenW, 3 * h);
    buffer.SetBackColor(static_cast<ui::Color>(BarBackground(bar)));
    const auto base = static_cast<int32_t>(buffer.Point(0, PxY(5)));
    buffer.Cls();
    const int32_t face = bar == 0 ? ShiftColor(base, 5) : base;
    buffer.Line(0, 0, screenW, 3 * h, face, ui::LineBoxFilled);
    const int32_t c = static_cast<int32_t>(buffer.Point(0, PxY(5)));
    g_bars.BaseColour[b] = c;

    ButtonBarLayout& layout = g_bars.ButtonLayout[b];
    layout = LayOutButtonBar(
        def, screenW, PxX(1),
        [&def](int i) { return IsAllowedForGroups(def.Buttons[static_cast<size_t>(i)].ItemParams, false); },
        [&](int i, bool hasMenu) {
            return MeasureButton(buffer, def.Buttons[static_cast<size_t>(i)], hasMenu).Width;
        });
    for (int stripe = 0; stripe < 3; ++stripe) {
        for (int i = 0; i < def.ButtonCount && i < static_cast<int>(layout.Slots.size()); ++i)
            if (layout.Slots[static_cast<size_t>(i)].Width > 0)
                DrawUserButton(w, bar, stripe, i);
        for (double x : layout.SeparatorX)
            DrawSeparator(buffer, c, x, h, stripe);
    }

    ui::PictureBox& pic = w.ubPic(bar);
    // The folder view places the folder's and the query's bars inside its heads, in the
    // height it gives them; the main bar spans the window's top.
    if (bar == 0)
        pic.Move(0, 0, screenW, h);
    pic.SetAutoRedraw(true);
    pic.PaintPicture(buffer.Image(), 0, 0, screenW, h, 0, 0, Pixels(screenW, PxX(1)), Pixels(h, PxY(1)));
    pic.SetAutoRedraw(false);
    NoteBarDrawn(pic, screenW);
    if (layout.LaidOut == 0)
        pic.SetHeight(0);
    g_bars.Hover[b].HoverIndex = -1;
    // The bar's hot keys may take a standard key of the menus.
    ApplyStandardShortcuts(w);
}

int16_t HitTestButton(int16_t bar, double x, double y)
{
    if (!ValidBar(bar))
        return -1;
    const auto b = static_cast<size_t>(bar);
    if (y >= g_bars.BarHeights[b])
        return -1;
    const ButtonBarLayout& layout = g_bars.ButtonLayout[b];
    const int count = std::min<int>(Toolbars()[b].ButtonCount, static_cast<int>(layout.Slots.size()));
    for (int i = 0; i < count; ++i) {
        const ButtonSlot& s = layout.Slots[static_cast<size_t>(i)];
        if (s.Left < x && x < s.Left + s.Width)
            return static_cast<int16_t>(i);
    }
    return -1;
}

void ShowButtonState(int16_t bar, int16_t index, int stripe)
{
    if (!ValidBar(bar) || index < 0 || index >= kBarEntries || !MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const ButtonSlot& s = g_bars.ButtonLayout[static_cast<size_t>(bar)].Slots[static_cast<size_t>(index)];
    const double h = g_bars.BarHeights[static_cast<size_t>(bar)];
    ui::PictureBox& pic = w.ubPic(bar);
    pic.PaintPicture(w.ubBackPic(bar).Image(), s.Left, 0, s.Width, h, Pixels(s.Left, PxX(1)),
                     Pixels(stripe * h, PxY(1)), Pixels(s.Width, PxX(1)), Pixels(h, PxY(1)));
    pic.UpdateCanvas();
}

QString ButtonToolTip(const ToolbarButton& button)
{
    QString keys = HotKeyToText(static_cast<uint16_t>(button.HotKey));
    if (!keys.isEmpty())
        keys = QStringLiteral("  (") + keys + QStringLiteral(")");
    return button.HintText + keys;
}

void UpdateHover(int16_t bar, double x, double y, int buttons)
{
    if (!ValidBar(bar))
        return;
    BarHover& hv = g_bars.Hover[static_cast<size_t>(bar)];
    hv.HoverActive = true;
    hv.LastMouseX = x;
    hv.LastMouseY = y;
    const int16_t i = HitTestButton(bar, x, y);
    if (i == hv.HoverIndex && buttons == hv.LastMouseButton)
        return;
    ShowButtonState(bar, hv.HoverIndex, 0);
    hv.HoverIndex = i;
    hv.LastMouseButton = buttons;
    ShowButtonState(bar, i, buttons == 0 ? 1 : 2);
    SetToolTip(bar,
               i == -1 ? QString()
                       : ButtonToolTip(Toolbars()[static_cast<size_t>(bar)].Buttons[static_cast<size_t>(i)]));
}

void ClearHover(int16_t bar)
{
    if (!ValidBar(bar))
        return;
    BarHover& hv = g_bars.Hover[static_cast<size_t>(bar)];
    if (!hv.HoverActive)
        return;
    ShowButtonState(bar, hv.HoverIndex, 0);
    hv.HoverActive = false;
    hv.HoverIndex = -1;
    hv.LastMouseX = -1;
    hv.LastMouseY = -1;
    SetToolTip(bar, QString());
}

void ClearHoverOutside(const QWidget* underMouse)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    for (int k : w.ubPic.Indexes()) {
        const ui::PictureBox& pic = w.ubPic(k);
        const bool under =
            underMouse && (underMouse == pic.Widget() || pic.Widget()->isAncestorOf(underMouse));
        if (!under && pic.Visible())
            ClearHover(static_cast<int16_t>(k));
    }
    const QWidget* links = w.RecLinkPic.Widget();
    if (!underMouse || (underMouse != links && !links->isAncestorOf(underMouse)))
        UpdateRecordBarButtons(-1000, 0, -1);
}

void ReleaseUserButton(int16_t bar, int buttons)
{
    if (!ValidBar(bar))
        return;
    const BarHover& hv = g_bars.Hover[static_cast<size_t>(bar)];
    UpdateHover(bar, hv.LastMouseX, hv.LastMouseY, buttons);
    if (buttons == 0 && hv.HoverIndex != -1)
        ClickUserButton(bar, hv.HoverIndex);
}
