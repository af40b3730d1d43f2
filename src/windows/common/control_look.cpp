/*
 * Draws the dialogs' panels, heading strips, edges and colour buttons, and keeps in State() what
 * the drawing calls share. Preparing a panel records its colour under its handle; controls
 * standing on it look that colour up later, so the panel must come first. Icons come from an image
 * list reached through an installed callback, and without it the drawing goes on with no icon.
 * Positions are in twips, with pixel counts converted by PxX and PxY.
 */
#include "windows/common/control_look.h"

#include "common/colours.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/system_helpers.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <algorithm>
#include <unordered_map>

namespace {

// What a colour button was last drawn with, and the stamp its surface had then.
struct ColorFace {
    uint64_t Stamp = 0;
    int32_t Color = 0;
    bool Arrow = false;
    double Width = 0;
    double Height = 0;
    bool operator==(const ColorFace&) const = default;
};

struct LookState {
    QString Params;
    std::function<ui::ImageList*()> Images;
    // The address serves only as a key and is not followed here, so an entry may outlive its box.
    std::unordered_map<const ui::PictureBox*, ColorFace> ColorFaces;
};
LookState& State()
{
    static LookState s;
    return s;
}
void ResetControlLook()
{
    // Replaces the whole state, so after a reset the panels have to be recorded and the image
    // callback installed again.
    State() = LookState{};
}

constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr long long kButtonShadow = 0x80000010;
constexpr long long k3DHighlight = 0x80000014;

double PxX(double n)
{
    // With 15 twips to the pixel, for example, PxX(14) is 210.
    return n * Globals().TwipsX;
}
double PxY(double n)
{
    return n * Globals().TwipsY;
}

QString LookKey(long handle)
{
    return QString::number(handle) + QStringLiteral("pic");
}

// The handle of the panel the control stands on; 0 when it stands on its window itself.
long PanelHandle(const ui::Control& control)
{
    const ui::Container* container = control.GetContainer();
    if (!container || container == control.ParentWindow())
        return 0;
    // Only the direct container is looked at; one that is no control has no handle to look up and
    // gives 0.
    const auto* panel = dynamic_cast<const ui::Control*>(container);
    return panel ? panel->hWnd() : 0;
}

int32_t RecordedColor(long handle)
{
    // 0 stands for no panel, and both callers apply only a colour above 0.
    return handle ? ClampedInt32(ValD(GetPar(State().Params, LookKey(handle)))) : 0;
}

void RecordPanel(ui::PictureBox& picture)
{
    // The box's own handle is the key, the same one PanelHandle finds for a control placed
    // directly on this box.
    SetPar(State().Params, LookKey(picture.hWnd()),
           QString::number(static_cast<uint32_t>(picture.BackColor())));
}

// Draws the image of the list transparently at a point of the picture (twips); false when
// the list has no such image.
bool DrawListImage(ui::PictureBox& picture, const QString& key, double x, double y)
{
    ui::ImageList* images = State().Images ? State().Images() : nullptr;
    // An index of 0 means that the list lacks the key.
    if (!images || images->IndexOf(key) == 0)
        return false;
    // The list draws on the device context in pixels, so the twips are converted first.
    images->Draw(picture.hDC(), key, static_cast<int>(picture.ToPixelX(x)),
                 static_cast<int>(picture.ToPixelY(y)), 1);
    picture.UpdateCanvas();
    return true;
}

void SetCaptionOf(ui::Control& control, const QString& caption)
{
    // The caption setter belongs to the single classes, so the kind is tried in turn; a control of
    // another kind is left as it is.
    if (auto* c = dynamic_cast<ui::Label*>(&control))
        c->SetCaption(caption);
    else if (auto* b = dynamic_cast<ui::CommandButton*>(&control))
        b->SetCaption(caption);
    else if (auto* t = dynamic_cast<ui::ToggleButton*>(&control))
        t->SetCaption(caption);
    else if (auto* f = dynamic_cast<ui::Frame*>(&control))
        f->SetCaption(caption);
}

void SetPictureOf(ui::Control& control, const QImage& picture)
{
    if (auto* p = dynamic_cast<ui::PictureBox*>(&control))
        p->SetPicture(picture);
    else if (auto* i = dynamic_cast<ui::Image*>(&control))
        i->SetPicture(picture);
    else if (auto* b = dynamic_cast<ui::CommandButton*>(&control))
        b->SetPicture(picture);
}

// Five lines along an edge in the strip's own colour shifted lighter and darker.
void DrawEdge(ui::PictureBox& strip, bool vertical)
{
    // The strip is stretched to the screen's full height or width first, so the lines are long
    // enough for a window of any size up to the screen.
    strip.SetAutoRedraw(true);
    if (vertical)
        strip.SetHeight(ui::ScreenHeight());
    else
        strip.SetWidth(ui::ScreenWidth());
    strip.Cls();
    // Read after Cls, so that an edge drawn earlier doesn't get into the base colour.
    const int32_t c = static_cast<int32_t>(strip.Point(0, 0));
    const int shifts[] = {10, 20, -40, -20, -10};
    for (int k = 0; k < 5; ++k) {
        const long long color = ShiftColor(c, shifts[k]);
        if (vertical) {
            // The first shift lies 5 pixels from the right side and the last 1 pixel from it, so
            // the shades run from the inside outwards.
            const double x = strip.Width() - PxX(5 - k);
            strip.Line(x, 0, x, strip.Height(), color);
        } else {
            const double y = strip.Height() - PxY(5 - k);
            strip.Line(0, y, strip.Width(), y, color);
        }
    }
}

}  // namespace

QString& LookParams()
{
    return State().Params;
}

void SetLookImages(std::function<ui::ImageList*()> images)
{
    // Keeps the callback and not the list: the list is asked for at each use, so one that is
    // loaded later is still found.
    State().Images = std::move(images);
}

ui::ImageList* LookImages()
{
    return State().Images ? State().Images() : nullptr;
}

void DrawColorButton(ui::PictureBox& picture, int32_t color, bool noArrow)
{
    // The property pages draw their colour buttons at every selection; a button that shows
    // this colour at this size, untouched since, is not drawn again. Stamps are never
    // reused, so a box made anew at the same address is drawn.
    ColorFace face{picture.Stamp(), color, !noArrow, picture.Width(), picture.Height()};
    const auto last = State().ColorFaces.find(&picture);
    // Stamp, colour, arrow, width and height must all agree; a resized button is drawn again even
    // in the same colour.
    if (last != State().ColorFaces.end() && last->second == face)
        return;
    picture.SetAutoRedraw(true);
    picture.SetBackColor(static_cast<ui::Color>(color));
    picture.SetBorderStyle(0);
    picture.Cls();
    picture.SetDrawWidth(1);
    const double w = picture.Width();
    const double h = picture.Height();
    // A black frame on the outer edge and a white one a pixel further in, around the colour set as
    // the background.
    picture.Line(0, 0, w - PxX(1), h - PxY(1), kBlack, ui::LineBox);
    picture.Line(PxX(1), PxY(1), w - PxX(2), h - PxY(2), kWhite, ui::LineBox);
    if (picture.SetMouseIcon(Globals().AppPath + QStringLiteral("icons/www.ico")))
        picture.SetMousePointer(ui::vbCustom);
    // Without the list's arrow (not loaded yet) the button is drawn again next time.
    if (!noArrow && !DrawListImage(picture, QStringLiteral("down"), w - PxX(14), h / 2 - PxY(2))) {
        State().ColorFaces.erase(&picture);
        return;
    }
    // The stamp is taken again after the drawing, which may have changed it; with the one read at
    // the start the next call might not recognise the button.
    face.Stamp = picture.Stamp();
    State().ColorFaces[&picture] = face;
}

void ShowIconPreview(ui::Control& control, const QString& iconName)
{
    ui::ImageList* images = State().Images ? State().Images() : nullptr;
    // An empty name or a missing list gives an empty image, which replaces the preview shown
    // before.
    SetPictureOf(control, !iconName.isEmpty() && images ? images->Picture(iconName) : QImage());
    // Only a control more than twice as wide as high gets the caption: 700 by 300 does, 600 by 300
    // does not.
    if (2 * control.Height() < control.Width())
        SetCaptionOf(control, GetText(848, 0));
}

void ApplyFormLook(ui::PictureBox& strip)
{
    DrawEdge(strip, true);
}

void ApplyControlsLook(ui::PictureBox& strip)
{
    DrawEdge(strip, false);
}

void PrepareFormBackground(ui::PictureBox& picture, ui::Control& host)
{
    picture.SetBorderStyle(0);
    picture.SetBackColor(static_cast<ui::Color>(ThemedBackColor()));
    // The panel is inset to leave the host's border and caption free. A host 300 high would give
    // -95, which becomes 0.
    picture.Move(host.Left() + 30, host.Top() + 330, host.Width() - 90, ZeroIfNegative(host.Height() - 395));
    // Has to follow SetBackColor, since the recorded colour is read back from the box.
    RecordPanel(picture);
}

void PrepareControlBackground(ui::PictureBox& picture)
{
    picture.SetBackColor(static_cast<ui::Color>(ThemedBackColor()));
    RecordPanel(picture);
}

void ApplyControlColors(ui::Control& control, const QString& caption)
{
    SetCaptionOf(control, caption);
    const int32_t c = RecordedColor(PanelHandle(control));
    if (c > 0)
        control.SetBackColor(static_cast<ui::Color>(c));
}

void ApplyControlBackground(ui::PictureBox& picture, const QString& caption, bool flat, bool noIcon,
                            bool framed, const QString& iconName, int32_t textColor)
{
    picture.SetAutoRedraw(true);
    const int32_t c = RecordedColor(PanelHandle(picture));
    // A strip on a panel takes over the panel's colour and records it under its own handle.
    // PanelHandle looks up one level only, so this is what lets controls on the strip match as
    // well; outer panels must be done before inner ones.
    if (c > 0) {
        picture.SetBackColor(static_cast<ui::Color>(c));
        RecordPanel(picture);
    }
    picture.SetBorderStyle(0);
    picture.Cls();
    picture.SetDrawWidth(1);
    double x = framed ? PxX(5) : 0;
    if (!noIcon) {
        DrawListImage(picture, iconName, x + PxX(1), PxY(1));
        // The caption moves right even if the list had no such image. In a framed group with a
        // usual icon it starts at 5 + 18 = 23 pixels.
        x += iconName == QLatin1String("arsel") ? PxX(14) : PxX(18);
    }
    double m = PxY(5);
    double s = x;
    if (!caption.isEmpty()) {
        // The rule runs at half the caption's height and starts 4 pixels behind its end; without a
        // caption it lies 5 pixels down and starts where the text would.
        m = static_cast<int>(picture.TextHeight(caption) / 2);
        s = x + picture.TextWidth(caption) + PxX(4);
    }
    const double w = picture.Width();
    const double h = picture.Height();
    if (!flat) {
        // A shadow line with a highlight line one pixel below it makes the rule look etched; the
        // frame pairs its lines likewise.
        picture.Line(s, m, w - PxX(1), m, kButtonShadow);
        picture.Line(s, m + PxY(1), w - PxX(1), m + PxY(1), k3DHighlight);
    }
    if (framed) {
        picture.Line(PxX(2), m, PxX(2), h - PxY(3), kButtonShadow);
        picture.Line(PxX(3), m, PxX(3), h - PxY(3), k3DHighlight);
        // Only a short stub at the left corner, from pixel 2 to 6; the rest of the top edge is the
        // rule above, which a flat group goes without.
        picture.Line(PxX(2), m, PxX(6), m, kButtonShadow);
        picture.Line(PxX(3), m + PxY(1), PxX(6), m + PxY(1), k3DHighlight);
        picture.Line(w - PxX(1), m, w - PxX(1), h - PxY(3), kButtonShadow);
        picture.Line(w - PxX(2), m + PxY(1), w - PxX(2), h - PxY(3), k3DHighlight);
        picture.Line(PxX(2), h - PxY(3), w, h - PxY(3), kButtonShadow);
        picture.Line(PxX(3), h - PxY(4), w - PxX(1), h - PxY(4), k3DHighlight);
    }
    if (!caption.isEmpty()) {
        // The text colour is meant for this caption only, so the picture's own is kept and put
        // back after printing.
        const ui::Color fore = picture.ForeColor();
        if (textColor != -1)
            picture.SetForeColor(static_cast<ui::Color>(textColor));
        picture.SetCurrentX(x);
        picture.SetCurrentY(0);
        picture.Print(caption, false);
        picture.SetForeColor(fore);
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetControlLook)
