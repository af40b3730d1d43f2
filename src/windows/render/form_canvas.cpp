#include "windows/render/form_canvas.h"
#include "startup/event_report.h"
#include "engine/model/element_kinds.h"

#include "windows/dialogs/safe_focus.h"
#include "engine/model/model_types.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_apply.h"
#include "platform/ui/window.h"
#include "windows/render/render_hooks.h"
#include "startup/globals.h"
#include "common/param_string.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kScrollStep = 150;

// A whole number, a half going to the even neighbour.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

QString ViewKey(FormHost& host, const ui::Control& c)
{
    return QString::number(host.hWnd()) + QString::number(c.hWnd());
}

}  // namespace

CanvasPlacement ComputeFormCanvas(const CanvasInput& in)
{
    CanvasPlacement out;
    const double W = in.FormWidth, H = in.FormHeight;
    double dx = W + 3 * in.TwipsX - in.BackWidth;
    double dy = H + 3 * in.TwipsY + in.TopOffset - in.BackHeight;
    const bool needH = dx > 0, needV = dy > 0;
    if (needH)
        dy += in.HScrollHeight;
    if (needV)
        dx += in.VScrollWidth;
    // One scroll bar can make the other necessary.
    if (dx > 0 && !needH)
        dy += in.HScrollHeight;
    if (dy > 0 && !needV)
        dx += in.VScrollWidth;

    out.Width = W;
    out.Height = H;
    if (in.Designer) {
        out.HLeft = in.BackLeft + 2 * in.TwipsX;
        out.HTop = in.BackTop + in.BackHeight - in.TwipsY - in.HScrollHeight;
        out.HWidth = std::max(0.0, in.BackWidth - 4 * in.TwipsX - in.VScrollWidth);
        out.VLeft = in.BackLeft + in.BackWidth - in.TwipsX - in.VScrollWidth;
        out.VTop = in.BackTop + 2 * in.TwipsY;
        out.VHeight = std::max(0.0, in.BackHeight - 4 * in.TwipsX - in.HScrollHeight);
        out.HVisible = out.VVisible = true;
        out.VMax = static_cast<int>(std::floor(std::max(0.0, (1.2 * H - in.BackHeight) / kScrollStep))) + 2;
        out.HMax = static_cast<int>(std::floor(std::max(0.0, (1.2 * W - in.BackWidth) / kScrollStep))) + 2;
        const int hv = std::min(in.HValue, out.HMax), vv = std::min(in.VValue, out.VMax);
        out.Left = kScrollStep - kScrollStep * hv;
        out.Top = in.FormsSwitchHeight + kScrollStep - kScrollStep * vv;
        return out;
    }

    out.HVisible = dx > 0;
    if (out.HVisible)
        out.HMax = RoundEven(dx / kScrollStep + 1);
    out.VVisible = dy > 0;
    if (out.VVisible)
        out.VMax = RoundEven(dy / kScrollStep + 1);

    const double t = in.TopOffset;
    double left = 0, top = t;
    if (in.LayoutMode == 1) {
        left = in.BackWidth / 2 - W / 2 - 30;
        if (left < 150)
            left = 150;
        top = in.BackHeight / 2 - H / 2 + t / 2 - 2 * in.TwipsY;
        if (top < 150)
            top = t + 150;
    }
    // Scrolling replaces centring.
    if (out.HVisible)
        left = -kScrollStep * std::min(in.HValue, out.HMax);
    if (out.VVisible)
        top = t - kScrollStep * std::min(in.VValue, out.VMax) + 15;
    out.Left = left;
    out.Top = top;
    out.Fit = in.LayoutMode == 2;
    return out;
}

double FitScale(double available, double designExtent)
{
    if (designExtent <= 0)
        return 1.0;
    return std::fabs(available / designExtent);
}

void FitOneAxis(double& position, double& size, int mode, double s, double p, double z, double newExtent,
                double oldExtent)
{
    switch (mode) {
    case 0:
        position = s * p;
        size = s * z;
        break;
    case 1:
        position = p;
        size = std::max(0.0, z + newExtent - oldExtent);
        break;
    case 2:
        position = p;
        size = std::max(0.0, s * z + (s - 1) * p);
        break;
    case 3:
        position = s * p;
        size = std::max(0.0, (newExtent - s * p) - (oldExtent - z - p));
        break;
    case 4:
        position = p;
        size = z;
        break;
    case 5:
        position = p + newExtent - oldExtent;
        size = z;
        break;
    case 6:
        position = s * p + (s * z - z) / 2;
        size = z;
        break;
    default:
        break;
    }
}

MainScrollBarsPlacement ComputeMainScrollBars(const MainScrollBarsInput& in)
{
    MainScrollBarsPlacement out;
    const double px = in.TwipsX, py = in.TwipsY;
    double x = in.BackWidth - in.VWidth - 4 * px;
    double length = in.BackHeight - 3 * py - in.TopOffset - (in.HVisible ? in.HHeight : 0);
    if (length < 1) {
        length = 1;
        x = -20000;
    }
    out.VLeft = x + in.BackLeft + 4 * px;
    out.VTop = in.TopOffset + in.BackTop;
    out.VHeight = length + 2 * py;

    double hx = 0, y = in.BackHeight - in.HHeight - 50;
    double width = 0;
    if (in.VVisible)
        width = in.BackWidth - in.VWidth - 4 * px;
    else if (in.BackWidth > 4 * px)
        width = in.BackWidth - 3 * px;
    if (width < 1 || length < 10) {
        width = 1;
        y = -20000;
    }
    out.HLeft = hx + in.BackLeft + 1 * px;
    out.HTop = y + in.BackTop + 3 * py;
    out.HWidth = width + 4 * px;

    out.CornerVisible = in.VVisible && in.HVisible;
    out.CornerLeft = out.HWidth;
    out.CornerTop = out.VHeight + in.TopOffset;
    return out;
}

double MainTopBarsHeight(const MainBands& b)
{
    double h = 0;
    if (b.ButtonBarShown)
        h += b.ButtonBarHeight;
    if (b.LogoVisible)
        h += b.LogoHeight;
    if (b.RtfBoxPos == 1)
        h += b.RtfBoxHeight;
    return h;
}

double MainStatusHeight(const MainBands& b)
{
    return b.StatusVisible ? b.StatusHeight : 0;
}

double HostTopOffset(FormHost& host)
{
    double t = host.IsMainWindow() ? host.RecordBarHeight() : 0;
    if (host.FormsSwitch.Visible())
        t += 25.0 * Globals().TwipsY;
    return t;
}

void SetFormCanvas(FormHost& host, bool designer)
{
    if (host.IsMainWindow() && host.RootFormHidden()) {
        host.HScroll1.SetVisible(false);
        host.VScroll1.SetVisible(false);
        return;
    }
    if (host.FormFormI == -1)
        return;
    const FormDef& form = Model().Forms[host.FormFormI];
    CanvasInput in;
    in.FormWidth = form.Width;
    in.FormHeight = form.Height;
    in.BackLeft = host.BackPic.Left();
    in.BackTop = host.BackPic.Top();
    in.BackWidth = host.BackPic.Width();
    in.BackHeight = host.BackPic.Height();
    in.HScrollHeight = host.HScroll1.Height();
    in.VScrollWidth = host.VScroll1.Width();
    in.TopOffset = HostTopOffset(host);
    in.FormsSwitchHeight = host.FormsSwitch.Height();
    in.LayoutMode = form.LayoutMode;
    in.HValue = host.HScroll1.Value();
    in.VValue = host.VScroll1.Value();
    in.Designer = designer;
    in.TwipsX = Globals().TwipsX;
    in.TwipsY = Globals().TwipsY;
    const CanvasPlacement p = ComputeFormCanvas(in);

    if (designer) {
        host.HScroll1.Move(p.HLeft, p.HTop, p.HWidth, host.HScroll1.Height());
        host.VScroll1.Move(p.VLeft, p.VTop, host.VScroll1.Width(), p.VHeight);
    }
    host.HScroll1.SetVisible(p.HVisible);
    if (p.HVisible)
        host.HScroll1.SetMax(p.HMax);
    host.VScroll1.SetVisible(p.VVisible);
    if (p.VVisible)
        host.VScroll1.SetMax(p.VMax);
    if (!designer && host.IsMainWindow())
        PlaceFormScrollBars(host);

    double width = p.Width, height = p.Height;
    if (p.Fit) {
        width = ui::ScreenWidth();
        height = ui::ScreenHeight();
        FitElementsToCanvas(host, host.FormFormI, false);
    }
    host.MainPic.Move(p.Left, p.Top, width, height);

    if (designer) {
        host.PlaceSelectionFrame();
        const double tx = Globals().TwipsX;
        host.PlaceHerePic.Move(10 * tx, height - host.PlaceHerePic.Height() - 10 * tx,
                               std::max(0.0, width - 20 * tx), host.PlaceHerePic.Height());
    } else if (RenderCalls().PlaceRTFBox) {
        RenderCalls().PlaceRTFBox(host);
    }
}

void ScrollFormArea()
{
    FormHost* host = MainFormHost();
    if (!host)
        return;
    SetFormCanvas(*host, false);
    if (host->HostWindow() && !SafeFocus().SuppressFocus) {
        try {
            host->HostWindow()->SetFocus();
        } catch (...) {
            // A window that cannot take the focus leaves it where it is.
            ReportCaughtError(QStringLiteral("form canvas"));
        }
    }
}

void FitElementsToCanvas(FormHost& host, int32_t, bool designer)
{
    if (host.IsMainWindow() && host.RootFormHidden())
        return;
    const int16_t f = host.FormFormI;
    if (f < 0)
        return;
    FormDef& form = Model().Forms[f];
    constexpr double m = 30;
    const double W = form.Width, H = form.Height;
    RenderState& rs = Render();
    double availW = 0, availH = 0;
    const bool fit = !designer && form.LayoutMode == 2;
    if (!fit) {
        rs.FitScaleX = rs.FitScaleY = 1.0f;
    } else {
        availW = host.BackPic.Width() - 2 * m - (host.VScroll1.Visible() ? host.VScroll1.Width() : 0);
        availH = host.BackPic.Height() - HostTopOffset(host) - 2 * m -
                 (host.HScroll1.Visible() ? host.HScroll1.Height() : 0);
        rs.FitScaleX = static_cast<float>(FitScale(availW, W));
        rs.FitScaleY = static_cast<float>(FitScale(availH, H));
    }
    for (int16_t i = 0; i < form.ElementCount; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        ui::Control* c = GetElementControl(host, i);
        if (!c)
            continue;
        double left = el.Left, width = el.Width, top = el.Top, height = el.Height;
        if (fit) {
            FitOneAxis(left, width, el.HorizontalFit, rs.FitScaleX, el.Left, el.Width, availW, W);
            FitOneAxis(top, height, el.VerticalFit, rs.FitScaleY, el.Top, el.Height, availH, H);
        }
        // A window smaller than the form never shrinks the controls; the scroll bars take over.
        if (rs.FitScaleX < 1) {
            left = el.Left;
            width = el.Width;
        }
        if (rs.FitScaleY < 1) {
            top = el.Top;
            height = el.Height;
        }
        if (el.Kind == kElementText && c->Height() > height) {
            const int16_t index = c->Index();
            auto& texts = host.SomeText;
            const QString text = texts(index).Text();
            if (index != texts.DesignIndex()) {
                texts.Unload(index);
                texts.Load(index);
                c = &texts(index);
                frSetEl(host, f, *c, i, designer);
                texts(index).SetText(text);
            }
        }
        const QString key = ViewKey(host, *c);
        if (el.Kind == kElementMultiRecord && GetParLong(rs.ElementViewState, key + QLatin1Char('v')) == -1) {
            c->Move(left, -height - 200, width, height);
            SetPar(rs.ElementViewState, key + QLatin1Char('t'), QString::number(top, 'f', 0));
        } else if (el.Kind == kElementCombo) {
            c->Move(left, top, width, c->Height());
        } else {
            c->Move(left, top, width, height);
        }
    }
}

void PlaceFormScrollBars(FormHost& host)
{
    MainScrollBarsInput in;
    in.BackLeft = host.BackPic.Left();
    in.BackTop = host.BackPic.Top();
    in.BackWidth = host.BackPic.Width();
    in.BackHeight = host.BackPic.Height();
    in.VWidth = host.VScroll1.Width();
    in.HHeight = host.HScroll1.Height();
    in.VVisible = host.VScroll1.Visible();
    in.HVisible = host.HScroll1.Visible();
    in.TopOffset = HostTopOffset(host);
    in.TwipsX = Globals().TwipsX;
    in.TwipsY = Globals().TwipsY;
    const MainScrollBarsPlacement p = ComputeMainScrollBars(in);
    host.VScroll1.Move(p.VLeft, p.VTop, host.VScroll1.Width(), p.VHeight);
    host.HScroll1.Move(p.HLeft, p.HTop, p.HWidth, host.HScroll1.Height());
    host.CornerPic.SetVisible(p.CornerVisible);
    if (p.CornerVisible)
        host.CornerPic.Move(p.CornerLeft, p.CornerTop);
}

namespace {

ButtonFaceDrawn FaceDrawing(FormHost& host, const ui::PictureBox& face, int16_t controlIndex)
{
    auto rgb = [](ui::Color c) { return ui::ToQColor(c).rgba(); };
    ButtonFaceDrawn d{.Stamp = face.Stamp(),
                      .Text = face.Tag(),
                      .Picture = face.Picture().cacheKey(),
                      .Pixels = face.Canvas() ? face.Canvas()->size() : QSize(),
                      .Width = face.ScaleWidth(),
                      .Height = face.ScaleHeight(),
                      .Twips = Globals().TwipsX,
                      .ScaleMode = face.ScaleMode(),
                      .Border = face.BorderStyle(),
                      .Appearance = face.Appearance(),
                      .DrawMode = face.DrawMode(),
                      .DrawWidth = face.DrawWidth(),
                      .FillStyle = face.FillStyle(),
                      .Font = face.Font(),
                      .Back = rgb(face.BackColor()),
                      .Fore = rgb(face.ForeColor()),
                      .Fill = rgb(face.FillColor()),
                      .FontTransparent = face.FontTransparent()};
    if (host.FormFormI >= 0 && !d.Text.isEmpty() && face.Picture().height() < 1) {
        d.Element = FindElementOfType(host.FormFormI, kElementButtonField, controlIndex);
        if (d.Element >= 0)
            d.Alignment = Model().Forms[host.FormFormI].Elements.at(static_cast<size_t>(d.Element)).Alignment;
    }
    return d;
}

}  // namespace

void DrawButtonElement(FormHost& host, ui::PictureBox& face, int16_t controlIndex)
{
    // A record after record shows the same on many faces; their drawing stays.
    ButtonFaceDrawn drawing = FaceDrawing(host, face, controlIndex);
    ButtonFaceDrawn& last = host.ButtonFacesDrawn[controlIndex];
    if (drawing == last)
        return;
    try {
        face.Cls();
        const bool focusFrame = face.FontUnderline();
        face.SetFontUnderline(false);
        int b = face.BorderStyle() == 1 ? 1 : 0;
        if (face.Appearance() == 1)
            b *= 2;
        const double inset = (2 * b + 1) * Globals().TwipsX;
        const double w = face.ScaleWidth(), h = face.ScaleHeight();
        const QImage& pic = face.Picture();
        if (pic.height() >= 1) {
            face.Line(0, 0, w, h, face.BackColor(), ui::LineBoxFilled);
            const double pw = face.Surface::ScaleX(pic.width(), ui::vbPixels, face.ScaleMode());
            const double ph = face.Surface::ScaleY(pic.height(), ui::vbPixels, face.ScaleMode());
            const double s = std::min(w / pw, h / ph);
            face.PaintPicture(pic, (w - pw * s) / 2, (h - ph * s) / 2, pw * s, ph * s);
        } else if (host.FormFormI >= 0 && !face.Tag().isEmpty()) {
            // The face's element, found once for the drawing's inputs.
            const ElementDef& el =
                Model().Forms[host.FormFormI].Elements.at(static_cast<size_t>(drawing.Element));
            // The lines through one painter, not one opened for each.
            const draw::DC::HeldPainter held(face.hDC());
            // Most faces show one line: drawn without splitting it.
            const QString& tag = face.Tag();
            const QStringList lines =
                tag.contains(u"\r\n") ? tag.split(QStringLiteral("\r\n")) : QStringList();
            const qsizetype count = lines.isEmpty() ? 1 : lines.size();
            const double lineH = face.TextHeight(QStringLiteral("Ag"));
            double y = std::max(0.0, (h - lineH * count) / 2);
            for (qsizetype n = 0; n < count; ++n) {
                const QString& line = lines.isEmpty() ? tag : lines[n];
                // A line's width is measured only where it places the line.
                double x = inset + 2 * Globals().TwipsX;
                if (el.Alignment == ui::vbRightJustify)
                    x = w - face.TextWidth(line) - inset - 2 * Globals().TwipsX;
                else if (el.Alignment == ui::vbCenter)
                    x = (w - face.TextWidth(line)) / 2;
                face.SetCurrentX(x);
                face.SetCurrentY(y);
                face.Print(line);
                y += lineH;
            }
        }
        if (focusFrame) {
            face.SetDrawStyle(ui::vbDot);
            face.Line(0, 0, w - inset, h - inset, face.ForeColor(), ui::LineBox);
            face.SetDrawStyle(ui::vbSolid);
        }
        face.SetFontUnderline(focusFrame);
        drawing.Stamp = face.Stamp();
        last = std::move(drawing);
    } catch (...) {
        // A face that cannot be drawn stays as it is.
        ReportCaughtError(QStringLiteral("form canvas"));
    }
}
