/*
 * Draws the record bar and runs its two buttons, attachments and links. DrawRecordBarButtons
 * paints their looks once into a hidden buffer; UpdateRecordBarButtons then copies the fitting
 * pieces to the visible picture as the mouse moves, and opens a menu on release. Hover, pressed
 * state and link offset are shared in g_bar, and a redraw happens when hover or pressed changes.
 * DrawMainRecordBar ties this to a record by setting the offset and forcing a repaint.
 */
#include "windows/mainwin/record_bar.h"

#include "common/colours.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "windows/render/form_menus.h"
#include "windows/render/record_show.h"
#include "windows/render/bar_widths.h"
#include "windows/render/record_titles.h"
#include "windows/render/root_paint.h"
#include "windows/mainwin/record_lists.h"
#include "startup/globals.h"

#include <cmath>

namespace {

RecordBarState g_bar;

// Pixels to twips: at 15 twips per pixel, 40 becomes 600.
double PxX(double n)
{
    return n * Globals().TwipsX;
}
double PxY(double n)
{
    return n * Globals().TwipsY;
}

// The bar's colour is that of the main button bar.
int32_t BarColour(MainForm& w)
{
    // Sampled from the painted button bar itself, five pixels down its left edge. 0xFFFFFFFF means
    // that no colour could be read, and the button face colour stands in.
    const ui::Color c = w.ubBackPic(0).Point(0, PxY(5));
    return c == 0xFFFFFFFF ? static_cast<int32_t>(w.GetButtonFaceColor()) : static_cast<int32_t>(c);
}

// The background of a bar of the kind "recbar" (its left frame line lies outside it), with
// an optional title and icon.
void PaintRecBar(ui::PictureBox& pic, double width, int32_t colour, const QString& text = QString(),
                 const QString& icon = QString(), double xOffset = 0)
{
    int32_t top = 0;
    DrawRecordBar(pic, static_cast<int32_t>(std::lround(RecBarHeight())),
                  static_cast<int32_t>(std::lround(width)), colour, text, icon,
                  static_cast<int32_t>(std::lround(xOffset)), QStringLiteral("recbar"), -1, top);
}

// Copies one button position (twips) from the buffer's stripe onto the visible picture.
void CopyButton(MainForm& w, double toX, double fromX, int stripe)
{
    const double tx = Globals().TwipsX;
    const double ty = Globals().TwipsY;
    // The target is given in twips but the source in pixels. At 15 twips per pixel, fromX = 600
    // and stripe 2 read from pixel 40, 44.
    w.RecLinkPic.PaintPicture(w.RecBarBkPic.Image(), toX, 0, RecBarButtonWidth(), RecBarHeight(),
                              static_cast<int>(std::lround(fromX / tx)),
                              static_cast<int>(std::lround(stripe * RecBarHeight() / ty)),
                              static_cast<int>(std::lround(RecBarButtonWidth() / tx)),
                              static_cast<int>(std::lround(RecBarHeight() / ty)));
}

void PopUpBelowBar(MainForm& w, ui::Menu& menu, double x)
{
    // A point outside the buttons draws both plain before the menu opens, and DoEvents lets that
    // appear. The caller has already stored the released state, so this inner call cannot open a
    // menu again.
    UpdateRecordBarButtons(-1000, 0, 0);
    ui::DoEvents();
    w.PopupMenu(menu, w.RecordBarPic.Left() + w.RecLinkPic.Left() + x + PxX(2),
                w.RecordBarPic.Top() + RecBarHeight() + PxX(2));
}

void PrintCount(ui::PictureBox& pic, int32_t count, double x, double y)
{
    pic.SetCurrentX(x);
    pic.SetCurrentY(y);
    pic.Print(QString::number(count), false);
}

}  // namespace

RecordBarState& RecordBar()
{
    return g_bar;
}

void ResetRecordBar()
{
    g_bar = RecordBarState();
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordBar)

double RecBarHeight()
{
    return PxY(22);
}

double RecBarButtonWidth()
{
    return PxY(40);
}

void DrawBevel(ui::PictureBox& pic, int32_t colour, double x, double y, double width, double height, int mode)
{
    // Mode 0 is the resting look and draws nothing, which lets the stripe number be passed as the
    // mode.
    if (mode != 1 && mode != 2)
        return;
    // Mode 1 is a lighter box with a darker outline, mode 2 a darker box outlined in the bar's own
    // colour.
    const int32_t fill = ShiftColor(colour, mode == 1 ? 20 : -20);
    const int32_t outline = mode == 1 ? ShiftColor(colour, -20) : colour;
    pic.Line(x, y, x + width, y + height, fill, ui::LineBoxFilled);
    pic.Line(x + PxX(1), y + PxY(1), x + width - PxX(1), y + height - PxY(1), outline, ui::LineBox);
    // The four corner points go back to the bar's colour, which makes the box look rounded.
    for (const auto& [cx, cy] : {std::pair{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}})
        pic.PSet(cx, cy, colour);
}

void DrawBevelFrame(ui::PictureBox& pic, int32_t colour)
{
    // One pixel less than the size, so that the right and bottom lines fall inside the picture.
    const double right = pic.Width() - PxX(1);
    const double bottom = pic.Height() - PxY(1);
    const int32_t light = ShiftColor(colour, 20);
    const int32_t dark = ShiftColor(colour, -20);
    pic.Line(0, 0, right, 0, light);
    pic.Line(0, 0, 0, bottom, light);
    pic.Line(0, bottom, right, bottom, dark);
    pic.Line(right, 0, right, bottom, dark);
}

void DrawRecordBarButtons()
{
    MainForm& w = MainWindow();
    const int32_t c = BarColour(w);
    const double bw = RecBarButtonWidth();
    const double h = RecBarHeight();
    w.RecLinkPic.Move(0, 0, 2 * bw, h);
    w.RecLinkPic.SetAutoRedraw(true);
    // The empty bar with its dividing line is painted here first, because its image becomes the
    // background of each stripe below.
    PaintRecBar(w.RecLinkPic, 2 * bw, c);
    w.RecLinkPic.Line(bw - PxX(1), 0, bw - PxX(1), h, ShiftColor(c, -50));
    ui::PictureBox& buffer = w.RecBarBkPic;
    buffer.SetAutoRedraw(true);
    buffer.Move(0, 0, 2 * bw, 3 * h);
    buffer.SetBackColor(static_cast<ui::Color>(c));
    buffer.Cls();
    // Stripe 0 is the resting look, 1 hovered and 2 pressed; at 22 pixels each they start at 0, 22
    // and 44. In the pressed stripe the icons move one pixel right and down.
    for (int r = 0; r < 3; ++r) {
        const double y0 = r * h;
        const double off = r == 2 ? PxX(1) : 0;
        buffer.PaintPicture(w.RecLinkPic.Image(), 0, y0);
        DrawBevel(buffer, c, PxX(1), y0 + PxY(2), PxX(36), PxY(18), r);
        DrawBevel(buffer, c, PxX(1) + bw, y0 + PxY(2), PxX(36), PxY(18), r);
        // The image list draws in pixels on the device context, so the twips are converted here.
        const auto at = [&](const char* key, double x, double y) {
            w.MenuIm.Draw(buffer.hDC(), QLatin1String(key), static_cast<int>(std::lround(buffer.ToPixelX(x))),
                          static_cast<int>(std::lround(buffer.ToPixelY(y))), 1);
        };
        at("attach", PxX(3) + off, y0 + PxY(6) + off);
        at("link", bw + PxX(4) + off, y0 + PxY(6) + off);
        at("down", PxX(28) + off, y0 + PxY(5) + off);
        at("down", bw + PxX(28) + off, y0 + PxY(5) + off);
    }
    buffer.UpdateCanvas();
    // No button is hovered in the fresh picture, and the flag below spares later records this
    // drawing.
    g_bar.RecBarHover = -1;
    w.RecordBarDrawn = true;
}

void UpdateRecordBarButtons(double x, double y, int16_t pressed)
{
    ModelState& m = Model();
    if (m.RecordNow.ID == -1 || m.ImportSourceOpen || !MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    int32_t files = 0;
    int32_t links = 0;
    RecordLinkCounts(m.RecordNow, files, links);
    // -1 keeps the pressed state as stored.
    const int16_t p = pressed == -1 ? g_bar.RecBarPressed : pressed;
    const double bw = RecBarButtonWidth();
    // With buttons 600 wide, x = 650 gives 1. Points outside the picture or the bar's height
    // become -1, no button.
    int16_t hover = static_cast<int16_t>(std::floor(x / bw));
    if (x > w.RecLinkPic.Width() - PxX(1) || x < 0 || y > RecBarHeight() || y < 0)
        hover = -1;
    // Mouse moves within one button end here, which avoids copying and printing on each of them.
    if (hover == g_bar.RecBarHover && p == g_bar.RecBarPressed)
        return;
    g_bar.RecBarHover = hover;
    const double offset = g_bar.LinkOffset;
    // The first place shows the piece at the link offset: the attachment button at 0, or the link
    // button when the offset is one button width. Both places are reset to the resting look before
    // the hovered one is drawn.
    CopyButton(w, 0, offset, 0);
    CopyButton(w, bw, bw, 0);
    if (hover == 0)
        CopyButton(w, 0, offset, p + 1);
    else if (hover == 1)
        CopyButton(w, bw, bw, p + 1);
    // The link button counts as hovered in its own place, or in the first place when it has been
    // shifted there.
    const bool overLinks = hover == 1 || (hover == 0 && offset >= 1);
    // Going from pressed to released over a button is the click. The button under the pointer at
    // release decides, so a press dragged from the first to the second opens the second's menu.
    if (g_bar.RecBarPressed == 1 && p == 0) {
        if (hover == 0 && offset == 0) {
            // Stored before the menu opens, because PopUpBelowBar calls this function again. That
            // inner call also redraws the buttons and counts, so returning here leaves nothing
            // undrawn.
            g_bar.RecBarPressed = p;
            PopUpBelowBar(w, w.mnuAtts, 0);
            return;
        }
        if (overLinks) {
            g_bar.RecBarPressed = p;
            PopUpBelowBar(w, w.mnuRecLinks, bw - offset);
            return;
        }
    }
    // The copied pieces carry icons but no numbers, so the counts are printed anew after each copy
    // and shift by a pixel with a pressed button.
    ui::PictureBox& pic = w.RecLinkPic;
    pic.SetFontBold(false);
    pic.SetFontSize(8);
    pic.SetForeColor(0);
    if (files > 0) {
        const double a = hover == 0 && offset == 0 ? p * PxX(1) : 0;
        PrintCount(pic, files, PxX(12) + a, PxY(4) + a);
    }
    if (links > 0) {
        const double b = overLinks ? p * PxX(1) : 0;
        PrintCount(pic, links, bw - offset + PxX(13) + b, PxY(4) + b);
    }
    pic.UpdateCanvas();
    g_bar.RecBarPressed = p;
}

void DrawMainRecordBar(const QString& title, const QString& icon, int indicatorWidth, int32_t files,
                       int32_t links)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    if (!w.RecordBarDrawn)
        DrawRecordBarButtons();
    const double indicator = PxX(indicatorWidth);
    if (indicator > 0) {
        // With links but no files the link button moves into the first place, so a single place is
        // enough to show it.
        g_bar.LinkOffset = links > 0 && files == 0 ? RecBarButtonWidth() : 0;
        w.RecLinkPic.Move(0, 0, indicator, RecBarHeight());
        w.RecLinkPic.SetAutoRedraw(true);
        w.RecLinkPic.Cls();
        // Two calls force a repaint: the update skips an unchanged state, so the point goes onto
        // the first button and then outside. One of the two is bound to differ from the stored
        // hover.
        UpdateRecordBarButtons(50, 50, 0);
        UpdateRecordBarButtons(-500, 50, 0);
        w.RecLinkPic.SetAutoRedraw(false);
        w.RecLinkPic.SetVisible(true);
    } else {
        w.RecLinkPic.SetVisible(false);
    }
    ui::PictureBox& bar = w.RecordBarPic;
    // As wide as the screen rather than the window, so widening the window does not uncover an
    // unpainted part.
    bar.SetWidth(ScreenWidthTwips());
    // The indicator's width is passed as the offset for the title and icon; without buttons it is
    // 0.
    PaintRecBar(bar, bar.Width(), BarColour(w), title, icon, indicator);
    NoteBarDrawn(bar, bar.Width());
}

void ShowMainAttachmentMenus(FormHost& host, const AttachmentMenus& menus)
{
    // Other hosts are ignored, since these menus belong to the main window.
    if (!host.IsMainWindow() || !MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const int files = menus.FileCount;
    const int links = static_cast<int>(menus.LinkIDs.size());
    // The two menus are greyed out when empty, while their separator lines disappear.
    w.mnuAtts.SetEnabled(files >= 1);
    w.mnuRecLinks.SetEnabled(links >= 1);
    w.mnuLine34555.SetVisible(files >= 1);
    w.mnuLine345.SetVisible(links >= 1);
    ShowAttachmentItems(w.mnuAtt2, w.mnuRecLinks2, menus);
}

void ShowRecordAccessText(const QString& text, int32_t colour)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    w.RecInfoLab.SetForeColor(static_cast<ui::Color>(colour));
    w.RecInfoLab.SetCaption(text);
    w.RecInfoLab.SetVisible(true);
}

void ShowRecordCommands(int32_t /*formID*/)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    w.mnuMainField.SetEnabled(true);
    if (w.mnuRootAct.Exists(7))
        w.mnuRootAct(7).SetEnabled(true);
    w.mnuAddFiles.SetEnabled(true);
    w.RecordBarPic.SetVisible(true);
}

void WireRecordBar(MainForm& w)
{
    // Press, move and release differ in the state they pass. A move with the left button held
    // passes 1, so dragging keeps the pressed look and does not count as a release.
    w.RecLinkPic.MouseDown = [](int, int, double x, double y) { UpdateRecordBarButtons(x, y, 1); };
    w.RecLinkPic.MouseMove = [](int button, int, double x, double y) {
        UpdateRecordBarButtons(x, y, button == ui::vbLeftButton ? 1 : 0);
    };
    w.RecLinkPic.MouseUp = [](int, int, double x, double y) { UpdateRecordBarButtons(x, y, 0); };
}

void InstallMainRecordShowHooks()
{
    // The tables are changed in place, so hooks not named here keep their values.
    RecordBarHooks& bar = RecordBarCalls();
    bar.DrawRecordBar = DrawMainRecordBar;
    bar.ShowAttachmentMenus = ShowMainAttachmentMenus;
    RecordShowHooks& show = RecordShowCalls();
    show.ShowRecordCommands = ShowRecordCommands;
    show.ShowAccessText = ShowRecordAccessText;
    show.UpdateRecordMenuCaptions = [] {
        if (MainWindowLoaded())
            SetRecordMenuVisibility();
    };
    show.SetStatusLamp = SetStatusLamp;
    show.ShowNearestRecord = LeaveInaccessibleRecord;
}
