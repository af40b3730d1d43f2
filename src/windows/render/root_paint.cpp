/*
 * Draws the folder view's bars, head and page into picture boxes, composes the record-count text
 * and lays the whole view out again. Positions are mostly written in pixels and multiplied by the
 * twips per pixel for drawing. The head is painted at once, with DrawRecordBar doing its
 * background and title, while the page takes two steps: PaintRootPage settles which content shows
 * and marks the page as pending, and a paint event then calls DrawRootPage. The folder, the
 * controls and the view's state are shared through Model(), RootPanes() and RootView(), so these
 * must describe the new folder before anything is painted.
 */
#include "windows/render/root_paint.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "common/colours.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/new_records.h"
#include "data/record_links.h"
#include "engine/users/access_levels.h"
#include "engine/model/model_types.h"
#include "engine/users/script_consent.h"
#include "engine/users/users_login.h"
#include "engine/database/view_state.h"
#include "grids/record_grid_rows.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "windows/render/bar_widths.h"
#include "windows/render/form_canvas.h"
#include "windows/render/render_hooks.h"
#include "windows/render/root_arrange.h"
#include "windows/render/root_view.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include <cmath>

double TwipsXValue()
{
    return Globals().TwipsX;
}

double TwipsYValue()
{
    return Globals().TwipsY;
}

double ScreenWidthTwips()
{
    const ScreenTwips s = ScreenSizeTwips();
    const double screen = s.Width > 0 ? s.Width : 1920.0 * TwipsXValue();
    // The bars are made as wide as the screen so that a wider window needs no new ones; a
    // window wider than the primary screen (one across two screens) still gets them whole.
    const ui::Window* window = RootPanes().Window;
    return window ? std::max(screen, window->Width()) : screen;
}

double ScreenHeightTwips()
{
    const ScreenTwips s = ScreenSizeTwips();
    return s.Height > 0 ? s.Height : 1080.0 * TwipsYValue();
}

ToolbarDef& ToolbarSlot(int bar)
{
    if (RootViewCalls().Toolbar)
        return RootViewCalls().Toolbar(bar);
    // Without the hook the caller still gets a bar it can write to and keep a reference to, as the
    // spares are static. A number outside 0 to 2 lands on spare 0, while the hook is given the
    // number as it is.
    static ToolbarDef spare[3];
    return spare[bar < 0 || bar > 2 ? 0 : bar];
}

bool RootChangesAllowed()
{
    const GroupDef* g = CurrentGroup();
    return !g || GetParLong(g->Params, QStringLiteral("block_root")) != 1;
}

namespace {

template <class F, class... A>
void CallIfShown(const F& hook, A&&... args)
{
    if (hook)
        hook(std::forward<A>(args)...);
}

void RefreshGridRows(ui::Grid& grid)
{
    FillVisibleGridRows(grid, true);
}

ui::Color ToUi(int32_t c)
{
    return static_cast<ui::Color>(static_cast<uint32_t>(c));
}

// Lines of a text at x, the first with its top at y, each further one below.
void DrawLines(ui::PictureBox& pic, const QString& text, double x, double y, bool centred)
{
    // Windows line ends are turned into plain ones first, so "a\r\n\r\nb" gives the three lines
    // "a", "" and "b" with no stray carriage return.
    const QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    double top = y;
    for (const QString& line : lines) {
        // An empty line takes the height of "Ag", so a blank line still moves the next one down.
        const double h = pic.TextHeight(line.isEmpty() ? QStringLiteral("Ag") : line);
        pic.SetCurrentX(centred ? (pic.ScaleWidth() - pic.TextWidth(line)) / 2 : x);
        pic.SetCurrentY(top);
        pic.Print(line, false);
        top += h;
    }
}

void ApplyBarFont(ui::PictureBox& pic)
{
    QFont f = pic.Font();
    ApplyFontDescription(Options().Fonts[2], f, &pic);
    pic.SetFont(f);
}

}  // namespace

void DrawRecordBar(ui::PictureBox& pic, int32_t height, int32_t width, int32_t backColor, const QString& text,
                   const QString& icon, int32_t xOffset, const QString& kind, int32_t textColor, int32_t& top)
{
    const double tx = TwipsXValue();
    const double ty = TwipsYValue();
    const int32_t dark = ShiftColor(backColor, -50);
    pic.SetAutoRedraw(true);
    pic.SetBackColor(ToUi(backColor));
    pic.Cls();
    const bool openLeft = kind == QLatin1String("recbar") || kind == QLatin1String("statusbar");
    // The frame ends one pixel inside the right and lower edges, or it would fall outside the
    // picture: 4500 twips of width at 15 per pixel put the right line at 4485.
    pic.Line(openLeft ? -100 : 0, top, width - tx, top + height - ty, ToUi(dark), ui::LineBox);
    if (icon.size() >= 2) {
        const QImage image = RenderCalls().IconPicture ? RenderCalls().IconPicture(icon) : QImage();
        if (!image.isNull())
            pic.PaintPicture(image, 6 * tx + xOffset, 3 * ty + top);
    }
    if (kind != QLatin1String("statusbar"))
        ApplyBarFont(pic);
    pic.SetForeColor(ToUi(dark));
    // The caller's top has placed the frame and the icon. From here top is the middle line of the
    // text, 165 twips at 15 per pixel, whatever value came in.
    top = static_cast<int32_t>(std::lround(11 * ty));
    pic.SetFontTransparent(true);
    double h = pic.TextHeight(text);
    // The shadow goes down first, one pixel right of the text and 1.49 pixels lower, so that the
    // text drawn next covers it where they overlap.
    DrawLines(pic, text, 25 * tx + xOffset, top + 1.49 * ty - h / 2, false);
    pic.SetForeColor(ToUi(textColor == -1 ? ContrastColor(backColor) : textColor));
    h = pic.TextHeight(text);
    DrawLines(pic, text, 24 * tx + xOffset, top - h / 2, false);
    pic.SetTag(text);
}

void DrawBranchMark(ui::PictureBox& pic, int32_t color)
{
    const double tx = TwipsXValue();
    const double ty = TwipsYValue();
    const ui::Color d = ToUi(ShiftColor(color, -30));
    const ui::Color l = ToUi(ShiftColor(color, 30));
    pic.Line(14 * tx, 21 * ty, 14 * tx, 34 * ty, d);
    pic.Line(15 * tx, 21 * ty, 15 * tx, 34 * ty, l);
    pic.Line(14 * tx, 34 * ty, 20 * tx, 34 * ty, d);
    pic.Line(15 * tx, 33 * ty, 20 * tx, 33 * ty, l);
}

void DrawRootInfoPane()
{
    RootViewControls& c = RootPanes();
    RootViewState& v = RootView();
    const RootData& root = Model().RootNow;
    // The height is settled before the test for the picture box, so RootHeadHeight follows the
    // folder even when there is no head to paint.
    SetRootHeadHeight();
    if (!c.RootInfPic)
        return;
    ui::PictureBox& head = *c.RootInfPic;
    const double screen = ScreenWidthTwips();
    head.Move(head.Left(), head.Top(), screen, v.RootHeadHeight);
    int32_t top = 0;
    DrawRecordBar(head, static_cast<int32_t>(std::lround(v.RootHeadHeight)),
                  static_cast<int32_t>(std::lround(screen)), root.Color, root.Name, root.Icon, 0, QString(),
                  -1, top);
    NoteBarDrawn(head, screen);
    // The title's click zone is measured in the font the title was drawn with, before the
    // information text below it changes the font.
    v.RootTitleWidth = head.TextWidth(root.Name);
    const int32_t textColour = ContrastColor(root.Color);
    if (v.RootToolbarShown) {
        DrawBranchMark(head, root.Color);
    } else {
        head.SetFontBold(false);
        head.SetForeColor(ToUi(textColour));
        const QString info = GetPar(root.Params, QStringLiteral("info"));
        DrawLines(head, info.trimmed().isEmpty() ? QStringLiteral("Comments:") : info, 6 * TwipsXValue(),
                  23 * TwipsYValue(), false);
    }
    // This also takes back the red that UpdateRecordCountText gives a folder without access, so
    // the count text has to be set after the head is painted.
    if (c.RecNLab)
        c.RecNLab->SetForeColor(ToUi(textColour));
    head.UpdateCanvas();
}

namespace {

// True from a request to draw the page until the paint event that answers it; several requests
// before one paint lead to a single drawing.
bool g_pagePending = false;

// The folder page's drawing: the no-records text, or the no-access panel.
void DrawRootPage()
{
    RootViewControls& c = RootPanes();
    // Asked again here because the page may have been hidden between the request and the paint.
    if (!c.RootsPic || !c.RootsPic->Visible())
        return;
    RootData& root = Model().RootNow;
    const int32_t kind = GetParLong(root.Params, QStringLiteral("root_content_type"));
    ui::PictureBox& page = *c.RootsPic;
    page.SetAutoRedraw(true);
    page.Cls();
    const int16_t level = GetRootAccessLevel(root, -1, 0);
    const double tx = TwipsXValue();
    const double ty = TwipsYValue();
    const double w = page.ScaleWidth() / tx;
    const double h = page.ScaleHeight() / ty;
    if (level >= 1) {
        // Only content type 0 has a text here; for the other types the page is left cleared. With
        // h at 400 the two standard lines start at 185 and 203 pixels.
        if (kind == 0) {
            const QString own = GetPar(root.Params, QStringLiteral("root_norecmsg"));
            if (own.isEmpty()) {
                DrawLines(page, GetText(620, 0), 0, (h / 2 - 15) * ty, true);
                DrawLines(page, GetText(620, 1), 0, (h / 2 + 3) * ty, true);
            } else {
                DrawLines(page, own, 0, (h / 2 - 15) * ty, true);
            }
        }
        return;
    }
    // The panel is 330 by 100 pixels. A page of 800 by 600 gives x0 and y0 of 250, so the frame
    // runs from 235 to 565 across and from 245 to 345 down.
    const double x0 = w / 2 - 150;
    const double y0 = h / 2 - 50;
    // The filled title strip comes before the outline, which shares its top and side edges and
    // would otherwise be painted over.
    page.Line((x0 - 15) * tx, (y0 - 5) * ty, (x0 + 315) * tx, (y0 + 14) * ty, ui::RGB(230, 230, 230),
              ui::LineBoxFilled);
    page.Line((x0 - 15) * tx, (y0 - 5) * ty, (x0 + 315) * tx, (y0 + 95) * ty, ui::RGB(200, 200, 200),
              ui::LineBox);
    const QImage lock =
        RenderCalls().IconPicture ? RenderCalls().IconPicture(QStringLiteral("lock")) : QImage();
    if (!lock.isNull())
        page.PaintPicture(lock, (x0 - 13) * tx, (y0 - 3) * ty);
    page.SetFontTransparent(true);
    page.SetForeColor(ui::RGB(0, 0, 0));
    DrawLines(page, GetText(253, 1), (x0 + 4) * tx, (y0 - 1) * ty, false);
    DrawLines(page, GetText(253, 4) + QStringLiteral("\r\n") + GetPar(root.Params, QStringLiteral("info")),
              (x0 + 4) * tx, (y0 + 16) * ty, false);
    const QString denied = GetText(254, 2);
    page.SetForeColor(ui::RGB(255, 0, 0));
    page.SetCurrentX((x0 * tx) + (300 * tx - page.TextWidth(denied)) / 2);
    page.SetCurrentY((y0 + 45) * ty);
    page.Print(denied, false);
}

// The page is drawn when it is next painted, at the size it then has: the main window's
// layout passes it through several sizes first, and drawing at each would make the page's
// picture anew for every one of them.
class PagePaintWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && g_pagePending) {
            // Cleared before drawing, so that a paint brought about by the drawing itself does not
            // start another.
            g_pagePending = false;
            DrawRootPage();
        }
        return false;
    }
};

void DrawRootPageAtNextPaint(ui::PictureBox& page)
{
    // The pointer turns null when the canvas is destroyed, so a later canvas gets a watch of its
    // own even at the same address. The watch is a child of its canvas and is deleted with it.
    static QPointer<QWidget> watched;
    QWidget* canvas = page.ClientWidget();
    // Without a canvas there is no paint event to wait for.
    if (!canvas) {
        DrawRootPage();
        return;
    }
    if (canvas != watched) {
        canvas->installEventFilter(new PagePaintWatch(canvas));
        watched = canvas;
    }
    g_pagePending = true;
}

}  // namespace

void PaintRootPage()
{
    RootViewControls& c = RootPanes();
    RootData& root = Model().RootNow;
    const bool queryMode = RootView().QueryResultMode;
    const int32_t kind = GetParLong(root.Params, QStringLiteral("root_content_type"));
    bool calendarShown = false;
    if (c.RootsPic && c.RootsPic->Visible()) {
        if (GetRootAccessLevel(root, -1, 0) >= 1) {
            // Query results take the place of the folder's own content, so calendar, chart and web
            // page are hidden in that mode.
            calendarShown = kind == 3 && !queryMode;
            CallIfShown(RootViewCalls().ShowCalendar, calendarShown);
            if (c.RootChartPic)
                c.RootChartPic->SetVisible(kind == 4 && !queryMode);
            if (c.RootWB)
                c.RootWB->SetVisible(kind == 1 && !queryMode);
        } else {
            // The panel stands alone: no page of the folder is shown past it.
            if (c.RootWB)
                c.RootWB->SetVisible(false);
            if (c.RootChartPic)
                c.RootChartPic->SetVisible(false);
            CallIfShown(RootViewCalls().ShowCalendar, false);
        }
        DrawRootPageAtNextPaint(*c.RootsPic);
    }
    // calendarShown is still false when the page is hidden or closed to the user, so the dates go
    // away with the calendar.
    CallIfShown(RootViewCalls().ShowDates,
                GetParLong(root.Params, QStringLiteral("xcal_showdates")) == 1 && calendarShown);
    if (c.RootsPic)
        c.RootsPic->UpdateCanvas();
}

// Takes the cases in turn: no access, no records, then records. The third of 120 records, with 45
// grid rows and 2 subfolders, gives "3/120(45)" after the first label, then a comma, the second
// label and 2.
QString RecordCountText(int32_t gridRows, bool& noAccess)
{
    const RootData& root = Model().RootNow;
    noAccess = root.LoadState != 0;
    if (noAccess)
        return GetText(253, 0);
    if (root.RecordCount == 0)
        return GetText(90, 0) + QLatin1Char(' ') + QString::number(root.SubRootCount);
    QString text = GetText(90, 1) + QLatin1Char(' ');
    const RecordData& now = Model().RecordNow;
    // An ID below 4 is not taken as a chosen record, so the text then gives the total alone,
    // without a place.
    if (now.ID == -1 || now.ID < 4)
        text += QString::number(root.RecordCount);
    else
        text +=
            // The place in the folder as shown, whose order a sort changes before it is saved.
            QString::number(FindRecordInRoot(now.ID, root) + 1) + QLatin1Char('/') +
            QString::number(root.RecordCount);
    if (gridRows != root.RecordCount)
        text += QLatin1Char('(') + QString::number(gridRows) + QLatin1Char(')');
    if (root.SubRootCount > 0)
        text += QStringLiteral(", ") + GetText(90, 0) + QLatin1Char(' ') + QString::number(root.SubRootCount);
    return text;
}

void UpdateRecordCountText()
{
    RootViewControls& c = RootPanes();
    bool noAccess = false;
    const QString text = RecordCountText(c.MainGrid ? c.MainGrid->RowCount() : 0, noAccess);
    if (!c.RecNLab)
        return;
    if (noAccess)
        c.RecNLab->SetForeColor(ui::RGB(255, 0, 0));
    c.RecNLab->SetCaption(text);
}

void RunRootScript(ActionContext& context)
{
    const QString& params = Model().RootNow.Params;
    if (ValD(GetPar(params, QStringLiteral("root_script_run"))) != 1)
        return;
    // It runs as a nested action, which passes by the check the runner makes for actions of
    // its own; it is still one of the database's scripts that run by themselves.
    if (!AutomaticScriptsAllowed())
        return;
    const RootViewControls& c = RootPanes();
    RunAction(GetPar(params, QStringLiteral("root_script")), Model().RecordNow,
              c.Window ? c.Window->Widget() : nullptr, context, false, true);
}

void RefreshRootView(bool noRedraw)
{
    if (noRedraw)
        return;
    ArrangeRootView(false);
    RootViewControls& c = RootPanes();
    if (c.Host && !Globals().NoDatabase)
        SetFormCanvas(*c.Host, false);
    // The database's button bar goes with the database.
    if (c.ubPic && c.ubPic->Exists(0))
        (*c.ubPic)(0).SetVisible(MainView().ToolbarShown && !Globals().NoDatabase);
    if (RootViewCalls().PlaceSidePanels)
        RootViewCalls().PlaceSidePanels();
    // The main list is not among these grids; frSetRoot refreshes that one itself.
    for (ui::Grid* grid : {c.ReportList, c.MReportList})
        if (grid && grid->RowCount() > 0)
            RefreshGridRows(*grid);
    if (c.Host && RenderCalls().PlaceRTFBox)
        RenderCalls().PlaceRTFBox(*c.Host);
}

void SelectRootNode()
{
    RootViewHooks& hooks = RootViewCalls();
    if (hooks.EnsureRootNode && !hooks.EnsureRootNode(Model().RootNow.ID))
        return;
    if (hooks.SelectRootNode)
        hooks.SelectRootNode(Model().RootNow.ID);
}
