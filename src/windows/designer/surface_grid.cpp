/*
 * Snaps positions to the designer's grid, draws its dots, and moves and paints the group of
 * selected elements. Positions are in twips and become pixels only when something is painted.
 * While the surface is edited the controls hold the current geometry, and StoreDesignedGeometry
 * copies it into the form. A group move therefore shifts the controls first, stores them next and
 * paints the group picture last, because the picture is drawn from the stored definitions.
 */
#include "windows/designer/surface_grid.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "engine/model/element_kinds.h"
#include "windows/render/element_controls.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <algorithm>
#include <cmath>

// The options are read at each call, so a changed grid setting applies from the next snap on.
DesignerGridSetting DesignerGrid()
{
    const ProgramOptions& o = Options();
    return DesignerGridSetting{o.GridSnap, o.GridX, o.GridY};
}

double SnapToStep(double v, int32_t step, bool on)
{
    if (!on || step <= 0)
        return v;
    // Rounds to the nearest line, halves upward: with step 100, 149 gives 100 and 150 gives 200.
    // Floor keeps this right left of zero, where -160 gives -200; cutting off the fraction would
    // give -100. Dividing by 2.0 keeps the half of an odd step.
    return std::floor((v + step / 2.0) / step) * step;
}

void SnapToGridX(double& x)
{
    x = GridSnappedX(x);
}

void SnapToGridY(double& y)
{
    y = GridSnappedY(y);
}

double GridSnappedX(double x)
{
    const DesignerGridSetting g = DesignerGrid();
    return SnapToStep(x, g.StepX, g.On);
}

double GridSnappedY(double y)
{
    const DesignerGridSetting g = DesignerGrid();
    return SnapToStep(y, g.StepY, g.On);
}

QRgb GridDotColour(QRgb surface)
{
    // The division drops the remainder, so a sum of 452 averages 150 and still counts as dark.
    const int average = (qRed(surface) + qGreen(surface) + qBlue(surface)) / 3;
    return average > 150 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

int64_t DrawGridDots(QImage& image, double widthTwips, double heightTwips, int32_t stepX, int32_t stepY,
                     double twipsX, double twipsY, QRgb colour)
{
    if (stepX <= 0 || stepY <= 0 || twipsX <= 0 || twipsY <= 0 || image.isNull())
        return 0;
    // The dots are written as 32-bit pixels straight into the rows, so an image of another format
    // is replaced by a converted one, in the caller's variable too.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Only the dots that fall on the picture are visited: a surface larger than its picture
    // costs nothing beyond it.
    const double right = std::min(widthTwips, (w - 1) * twipsX);
    // The limits also keep the writes inside the image: 100 rows at 15 twips each give at most
    // 1485, which falls on row 99, the last one.
    const double bottom = std::min(heightTwips, (h - 1) * twipsY);
    int64_t dots = 0;
    // The dot is made opaque whatever alpha the colour came with.
    const QRgb pixel = colour | 0xff000000u;
    for (double y = 0; y <= bottom; y += stepY) {
        const int py = static_cast<int>(y / twipsY);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (double x = 0; x <= right; x += stepX) {
            line[static_cast<int>(x / twipsX)] = pixel;
            // Dots are counted, not pixels: with a step of 10 twips and 15 twips to the pixel, the
            // dots at 0 and 10 both set pixel 0.
            ++dots;
        }
    }
    return dots;
}

GroupBox MeasureGroup(const FormDef& form, const std::vector<int16_t>& flags)
{
    // The box starts inside out, its left at 50000 and its right at -50000, so a member within
    // that range sets all four sides. A left still greater than the right means that nothing was
    // measured.
    GroupBox box;
    // The flag list may be shorter or longer than the element list; elements without a flag count
    // as not selected.
    const size_t n = std::min(flags.size(), form.Elements.size());
    for (size_t i = 0; i < n && static_cast<int>(i) < form.ElementCount; ++i) {
        if (flags[i] == 0)
            continue;
        const ElementDef& el = form.Elements[i];
        box.Left = std::min(box.Left, el.Left);
        box.Top = std::min(box.Top, el.Top);
        box.Right = std::max(box.Right, el.Left + el.Width);
        box.Bottom = std::max(box.Bottom, el.Top + el.Height);
    }
    return box;
}

namespace {

// The grid line at or before v, and the one at or after it.
double StepDown(double v, int32_t step, bool on)
{
    // A value already on a line stays there, in this function and in StepUp.
    return on && step > 0 ? std::floor(v / step) * step : v;
}
double StepUp(double v, int32_t step, bool on)
{
    return on && step > 0 ? std::ceil(v / step) * step : v;
}

}  // namespace

GroupPlace SnappedGroupPlace(const GroupBox& box, const DesignerGridSetting& grid)
{
    // Out to the grid lines around the box: a frame snapped to the nearest line would cut
    // through the members at its edges and leave their outer parts outside the picture.
    GroupPlace place;
    place.Left = StepDown(box.Left, grid.StepX, grid.On);
    place.Top = StepDown(box.Top, grid.StepY, grid.On);
    // The size is taken from the widened left edge, not from the box. With step 100, a box from
    // 130 to 430 gives left 100 and width 500 - 100 = 400; rounding the right edge to the nearest
    // line would cut off its last 30 twips.
    place.Width = StepUp(box.Right, grid.StepX, grid.On) - place.Left;
    place.Height = StepUp(box.Bottom, grid.StepY, grid.On) - place.Top;
    return place;
}

namespace {

draw::Font DrawFontOf(const FontDef& f)
{
    draw::Font font;
    font.name = f.Name;
    // A size of 0 or less falls back to 8.
    font.size = f.Size > 0 ? f.Size : 8;
    font.SetBold(f.Bold);
    font.italic = f.Italic;
    return font;
}

void Frame(draw::DC& dc, const draw::Rect& r, draw::ColorRef colour)
{
    dc.FrameRect(r, draw::CreateSolidBrush(colour));
}

}  // namespace

namespace {

void PaintGroupMember(draw::DC& dc, const ElementDef& el, const draw::Rect& r, bool seeThrough,
                      const QString& name)
{
    // A see-through member skips the fill, so the surface picture already on dc shows behind its
    // name.
    if (!seeThrough)
        dc.FillRect(r, draw::CreateSolidBrush(static_cast<draw::ColorRef>(el.BackColor)));
    if (el.BorderStyle == 0) {
        // A member without a border is outlined in blue, so that its extent can still be seen in
        // the group picture.
        Frame(dc, r, draw::RGB(0, 0, 255));
    } else {
        Frame(dc, r, draw::RGB(0, 0, 0));
        if (el.BorderStyle == 2) {
            Frame(dc, draw::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, draw::RGB(255, 255, 255));
            dc.SelectPen(draw::CreatePen(draw::PS_SOLID, 1, draw::RGB(128, 128, 128)));
            // The grey lines run over the bottom and right sides of the white frame, one pixel
            // inside the black one, which leaves white at the top and left for a raised look.
            dc.MoveTo(r.left + 1, r.bottom - 2);
            dc.LineTo(r.right - 2, r.bottom - 2);
            dc.LineTo(r.right - 2, r.top);
        }
    }
    unsigned int align = el.Alignment == 1   ? draw::DT_RIGHT
                         : el.Alignment == 2 ? draw::DT_CENTER
                                             : draw::DT_LEFT;
    // Action buttons get their own double frame over whatever border was drawn and are centred,
    // whatever their alignment says.
    if (el.Kind == kElementActionButton) {
        Frame(dc, r, draw::RGB(0, 0, 0));
        Frame(dc, draw::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, draw::RGB(128, 128, 128));
        align = draw::DT_CENTER;
    }
    dc.SelectFont(DrawFontOf(el.Font));
    dc.SetTextColor(static_cast<draw::ColorRef>(el.ForeColor));
    dc.SetBkMode(draw::TRANSPARENT);
    // The text rectangle is the member's moved by one pixel right and down, which is why the kept
    // part is one pixel larger on those sides.
    draw::Rect text{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    dc.DrawText(name, text, align | draw::DT_NOPREFIX);
}

// Everything a member's picture is drawn from, but its place.
void MemberKey(QByteArray& key, const ElementDef& el, const draw::Rect& r, bool seeThrough,
               const QString& name)
{
    // Whatever PaintGroupMember reads from the element must also be in this key, or an outdated
    // picture would be copied after a change. The length of the font name is included because the
    // two names follow each other without a separator: "AB" then "C" would otherwise equal "A"
    // then "BC".
    const int32_t facts[] = {r.Width(),      r.Height(),   el.BackColor,   el.ForeColor,
                             el.BorderStyle, el.Alignment, el.Kind,        seeThrough,
                             el.Font.Size,   el.Font.Bold, el.Font.Italic, int32_t(el.Font.Name.size())};
    key.clear();
    key.append(reinterpret_cast<const char*>(facts), sizeof facts);
    // A QString holds 16-bit units, so the byte count is twice its size.
    key.append(reinterpret_cast<const char*>(el.Font.Name.constData()), el.Font.Name.size() * 2);
    key.append(reinterpret_cast<const char*>(name.constData()), name.size() * 2);
}

}  // namespace

void PaintGroupSelection(draw::DC& dc, const QImage& surface, const FormDef& form,
                         const std::vector<int16_t>& flags, const GroupPlace& place, bool showIDs,
                         double twipsX, double twipsY, draw::KeptParts* kept)
{
    // The group picture has its own origin at the place's corner; x0 and y0 are that corner on the
    // surface image, from which the background is taken.
    const int x0 = static_cast<int>(place.Left / twipsX);
    const int y0 = static_cast<int>(place.Top / twipsY);
    const int w = static_cast<int>(place.Width / twipsX);
    const int h = static_cast<int>(place.Height / twipsY);
    dc.FillRect(draw::Rect{0, 0, w, h}, draw::CreateSolidBrush(draw::RGB(255, 255, 255)));
    if (!surface.isNull())
        dc.StretchImage(0, 0, w, h, surface, x0, y0, w, h);
    QByteArray key;
    const size_t n = std::min(flags.size(), form.Elements.size());
    for (size_t i = 0; i < n && static_cast<int>(i) < form.ElementCount; ++i) {
        if (flags[i] == 0)
            continue;
        const ElementDef& el = form.Elements[i];
        draw::Rect r{static_cast<int>((el.Left - place.Left) / twipsX),
                     static_cast<int>((el.Top - place.Top) / twipsY), 0, 0};
        // The width is converted by itself, not as the difference of two converted edges, so a
        // member keeps its pixel size wherever it stands. At 15 twips to the pixel a width of 100
        // is always 6; converted edges would give 6 at left 15 but 7 at left 20, and the kept
        // picture would no longer match.
        r.right = r.left + static_cast<int>(el.Width / twipsX);
        r.bottom = r.top + static_cast<int>(el.Height / twipsY);
        const bool seeThrough = el.Kind == kElementShape || (el.Kind == kElementLabel && el.Transparent);
        const QString name = showIDs ? QString::number(el.ID) : el.Name;
        // A member drawn again as it was, over the same pixels around it, is copied back: its
        // name reaches one pixel past its right and bottom edges; the system's colours
        // change with the desktop.
        if (!kept || r.Width() < 3 || r.Height() < 3 || draw::IsSystemColorRef(el.BackColor) ||
            draw::IsSystemColorRef(el.ForeColor)) {
            PaintGroupMember(dc, el, r, seeThrough, name);
            continue;
        }
        MemberKey(key, el, r, seeThrough, name);
        // An opaque member fills its whole rectangle, so the pixels beneath do not affect its
        // picture. A see-through one passes an empty rectangle, since its picture depends on them.
        dc.DrawKeptPart(*kept, key, seeThrough ? draw::Rect{} : r,
                        draw::Rect{r.left, r.top, r.right + 1, r.bottom + 1},
                        [&] { PaintGroupMember(dc, el, r, seeThrough, name); });
    }
    // The outer frame comes last, so members at the edges cannot cover it.
    Frame(dc, draw::Rect{0, 0, w, h}, draw::RGB(0, 0, 255));
}

void StoreDesignedGeometry(FormHost& host)
{
    if (host.FormFormI < 0 || host.FormFormI >= Model().DatabaseNow.FormCount)
        return;
    FormDef& form = Model().Forms[host.FormFormI];
    form.Width = static_cast<int32_t>(std::lround(host.MainPic.Width()));
    form.Height = static_cast<int32_t>(std::lround(host.MainPic.Height()));
    // A sheet position outside the form's list gives ID 0, and then only the elements that belong
    // to no particular sheet are stored.
    const int32_t shownSheet = host.FormFormPart >= 0 && host.FormFormPart < form.SheetCount &&
                                       static_cast<size_t>(host.FormFormPart) < form.Sheets.size()
                                   ? form.Sheets[static_cast<size_t>(host.FormFormPart)].ID
                                   : 0;
    for (int16_t i = 0; i < form.ElementCount && static_cast<size_t>(i) < form.Elements.size(); ++i) {
        ElementDef& el = form.Elements[static_cast<size_t>(i)];
        // Elements of other sheets keep their stored geometry, as the surface is not showing them.
        if (el.SheetID != 0 && el.SheetID != shownSheet)
            continue;
        // Kinds outside the table have no control and keep what they hold.
        if (el.Kind < 0 || el.Kind > kLastElementKind)
            continue;
        ui::Control* c = GetElementControl(host, i);
        if (!c)
            continue;
        el.Left = static_cast<int32_t>(std::lround(c->Left()));
        el.Top = static_cast<int32_t>(std::lround(c->Top()));
        el.Width = static_cast<int32_t>(std::lround(c->Width()));
        el.Height = static_cast<int32_t>(std::lround(c->Height()));
    }
}

void StoreDesignedGeometry()
{
    StoreDesignedGeometry(DesignerWindow().Host);
}

// Shifts the group without snapping or limiting it; dx and dy are used as the caller gives them.
void MoveSelectedElements(double dx, double dy)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    if (host.FormFormI < 0)
        return;
    const FormDef& form = Model().Forms[host.FormFormI];
    for (int16_t i = 0; i < form.ElementCount; ++i) {
        if (!IsGroupMember(i))
            continue;
        ui::Control* c = GetElementControl(host, i);
        if (!c)
            continue;
        c->Move(c->Left() + dx, c->Top() + dy);
        // A shape and its partner share the control index, and the partner has to be moved here
        // because the loop reaches only the element's own control.
        if (form.Elements[static_cast<size_t>(i)].Kind == kElementShape && host.SomeGrR.Exists(c->Index())) {
            ui::Shape& partner = host.SomeGrR(c->Index());
            partner.Move(partner.Left() + dx, partner.Top() + dy);
        }
    }
    DesignerState& d = Designer();
    // The box takes only the whole part of the step: with dx 7.5 the controls move 7.5 but the box
    // 7. Whole twips keep the two together.
    d.EdBoxLeft += static_cast<int32_t>(dx);
    d.EdBoxRight += static_cast<int32_t>(dx);
    d.EdBoxTop += static_cast<int32_t>(dy);
    d.EdBoxBottom += static_cast<int32_t>(dy);
    // Storing comes before drawing, because the picture reads each member's place from its
    // definition and would otherwise show the old one.
    StoreDesignedGeometry(host);
    DrawGroupSelection();
    PlaceSelectionFrame();
}

void DrawGroupSelection()
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    if (host.FormFormI < 0)
        return;
    const FormDef& form = Model().Forms[host.FormFormI];
    GroupPlace place;
    // The place is read from the picture control itself, so that control must already have its
    // position and size when this runs.
    place.Left = w.msSelPic.Left();
    place.Top = w.msSelPic.Top();
    place.Width = w.msSelPic.Width();
    place.Height = w.msSelPic.Height();
    w.msSelPic.Cls();
    draw::DC& dc = w.msSelPic.hDC();
    {
        // The painter is held for the whole picture and let go at the end of this block, before
        // the canvas is updated.
        const draw::DC::HeldPainter held(dc);
        // Kept for the next picture: moving the group draws the same members again.
        static draw::KeptParts kept;
        PaintGroupSelection(dc, host.MainPic.Image(), form, Designer().EdSelFlags, place, w.WEKedId.Visible(),
                            Globals().TwipsX, Globals().TwipsY, &kept);
    }
    w.msSelPic.UpdateCanvas();
}
