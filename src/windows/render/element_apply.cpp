/*
 * Turns a stored element definition into the look of its live control, in one of two modes: the
 * designer, where many kinds show the element's name and cannot be typed in, and run time. frSetEl
 * is the entry: it finds the control's index for the kind, settles visibility, tool tip and
 * pointer, then hands over to one helper per kind, which reads the rest from el.Params. A designer
 * combo is drawn by hand on a picture box, and can be redrawn alone after a resize. Definitions
 * come from the shared Model(), while icons and table styles go through RenderCalls() hooks that
 * may be unset.
 */
#include "windows/render/element_apply.h"

#include "engine/model/element_kinds.h"
#include "common/internal_change.h"
#include "common/number_text_helpers.h"
#include "engine/model/model_types.h"
#include "engine/records/stored_files.h"
#include "common/number_text.h"
#include "platform/draw/dc.h"
#include "platform/draw/picture.h"
#include "platform/vb/vb_random.h"
#include "windows/render/element_controls.h"
#include "engine/model/form_lookups.h"
#include "windows/render/render_hooks.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "common/param_string.h"

#include <QFile>

#include <algorithm>

namespace {

// Starts from the control's present font and writes the description over it, so whatever
// ApplyFontDescription leaves alone is kept.
void ApplyFont(ui::Control& c, const FontDef& font)
{
    QFont f = c.Font();
    ApplyFontDescription(font, f, &c);
    c.SetFont(f);
}

void ApplyColours(ui::Control& c, const ElementDef& el)
{
    c.SetBackColor(static_cast<ui::Color>(el.BackColor));
    c.SetForeColor(static_cast<ui::Color>(el.ForeColor));
}

int BackStyleOf(const ElementDef& el)
{
    return el.Transparent ? 0 : 1;
}

// Null when the control is not a T. The element's Kind alone decides which T a helper asks for, so
// the control passed to frSetEl must be of the class that belongs to that kind.
template <class T>
T* As(ui::Control& c)
{
    return dynamic_cast<T*>(&c);
}

QImage ButtonIcon(const QString& name)
{
    // Without the hook the button gets a null image, and the gap is logged rather than stopping
    // the form from being drawn.
    if (!RenderCalls().IconPicture) {
        ReportEvent(QStringLiteral("IconPicture is not available yet"), QStringLiteral("log"));
        return QImage();
    }
    return RenderCalls().IconPicture(name);
}

}  // namespace

// Code 2 gives appearance 1 with border 1, code 1 gives 0 with 1, and code 0 gives 0 with 0. A
// code outside that range, such as 3, comes out as the flat single line.
void SetControlBorder(ui::Control& control, int16_t code)
{
    control.SetAppearance(code == 2 ? 1 : 0);
    control.SetBorderStyle(code == 0 ? 0 : 1);
}

// The rules run from strongest to weakest: a nonzero ttype settles it at 32000, then initdatetime
// 1 makes tsize win over the format, then the format's own length counts, and 32700 is left when
// there is none. A ten-character format such as 00.00.0000 gives 10, but with initdatetime 1 and
// tsize 40 the result is 40.
int MaxTextLength(const ElementDef& el)
{
    if (GetParLong(el.Params, QStringLiteral("ttype")) != 0)
        return 32000;
    const QString format = GetPar(el.Params, QStringLiteral("tformat"));
    int length = format.size() > 0 ? static_cast<int>(format.size()) : 32700;
    if (GetParLong(el.Params, QStringLiteral("initdatetime")) == 1)
        length = static_cast<int>(LimitValue(GetParLong(el.Params, QStringLiteral("tsize")), 0, 32700));
    return length;
}

namespace {

// How each kind of element looks on its control.
void SetImageField(FormHost& host, ui::Control& control, const ElementDef& el, int16_t ci, bool designer)
{
    SetControlBorder(control, el.BorderStyle);
    ui::ImageBox& box = host.SomeImage(ci);
    box.SetStretch(ValD(GetPar(el.Params, QStringLiteral("imsize"))) == 1);
    box.SwitchMode(designer ? 1 : 0);
    box.SetCanFocused(designer ? 0 : 1);
    box.SetBackColor(static_cast<ui::Color>(el.BackColor));
}

void SetLabel(ui::Control& control, const ElementDef& el)
{
    auto* label = As<ui::Label>(control);
    ApplyFont(control, el.Font);
    SetControlBorder(control, el.BorderStyle);
    control.SetAlignment(el.Alignment);
    // The break is added even when mlinetext is empty, so the name stays on the first line either
    // way.
    label->SetCaption(el.Name + QStringLiteral("\r\n") + GetPar(el.Params, QStringLiteral("mlinetext")));
    control.SetBackStyle(BackStyleOf(el));
    ApplyColours(control, el);
}

void SetTextField(ui::Control& control, const ElementDef& el, bool designer)
{
    auto* text = As<ui::TextBox>(control);
    ApplyFont(control, el.Font);
    ApplyColours(control, el);
    {
        // The scope covers the border, limits and text, so that the SetText below runs under the
        // guard too.
        InternalChangeScope guard;
        SetControlBorder(control, el.BorderStyle);
        control.SetAlignment(el.Alignment);
        text->SetPasswordChar(GetParLong(el.Params, QStringLiteral("ttype")) == 1 ? QStringLiteral("*")
                                                                                  : QString());
        text->SetMaxLength(MaxTextLength(el));
        if (designer)
            text->SetLocked(true);
        text->SetText(el.Name);
    }
}

void SetButtonField(FormHost& host, ui::Control& control, const ElementDef& el, int16_t ci, bool designer)
{
    auto* face = As<ui::PictureBox>(control);
    ApplyFont(control, el.Font);
    SetControlBorder(control, el.BorderStyle);
    ApplyColours(control, el);
    face->SetPicture(QImage());
    if (designer) {
        SetButtonElementText(host, ci, el.Name);
    } else if (ValD(GetPar(el.Params, QStringLiteral("doing"))) == kDoingRelationLookup) {
        // This replaces the pointer frSetEl has just set, so the helper has to run after it. A
        // relation lookup keeps the default pointer; other actions get 99, the custom pointer,
        // with its icon file.
        control.SetMousePointer(0);
    } else {
        control.SetMousePointer(99);
        control.SetMouseIcon(Globals().AppPath + QStringLiteral("icons/www.ico"));
    }
}

// An editable combo's name carries a star on the designer.
QString DesignerComboText(const ElementDef& el)
{
    const bool editable = ValD(GetPar(el.Params, QStringLiteral("canedit"))) == 1;
    return editable ? el.Name + QLatin1Char('*') : el.Name;
}

}  // namespace

// Does nothing when the host's form is out of range, when there is no picture for the index, or
// when the element found is not a combo. The range checks come before the indexing they protect.
void RedrawDesignerCombo(FormHost& host, int16_t controlIndex)
{
    const int16_t f = host.FormFormI;
    if (f < 0 || f >= Model().DatabaseNow.FormCount || !host.ComboPic.Exists(controlIndex))
        return;
    const FormDef& form = Model().Forms[f];
    const int16_t e = FindElementOfType(f, kElementCombo, controlIndex);
    if (e < 0 || e >= form.ElementCount || form.Elements[static_cast<size_t>(e)].Kind != kElementCombo)
        return;
    DrawDesignerCombo(host.ComboPic(controlIndex), DesignerComboText(form.Elements[static_cast<size_t>(e)]));
}

double DesignerComboButtonWidth(const ui::PictureBox& pic)
{
    // As wide as the box is high, as a combo's own button is, never more than half the box.
    const double px = Globals().TwipsX;
    // The height is limited in pixels and then turned into twips. At 15 twips a pixel, a box 300
    // high is 20 pixels and gives 300; one 450 high is 30 pixels, cut to 22, and gives 330. A box
    // 400 wide would still get at most 200.
    const double high = std::clamp(pic.ScaleHeight() / Globals().TwipsY, 12.0, 22.0) * px;
    return std::min(high, pic.ScaleWidth() / 2);
}

QString DesignerComboCaption(const ui::PictureBox& pic, const QString& caption)
{
    // The 5 pixels are the 3 at which DrawDesignerCombo starts the text plus 2 before the button.
    // At 15 twips a pixel, a box 1500 wide with a 300 button leaves 1125.
    const double room = pic.ScaleWidth() - DesignerComboButtonWidth(pic) - 5 * Globals().TwipsX;
    if (pic.TextWidth(caption) <= room)
        return caption;
    const QString dots(QChar(0x2026));
    QString shown = caption;
    // Measured with the dots on, so the result fits as a whole. The empty check ends the loop when
    // even the dots are too wide, or room is negative; the dots alone are then returned.
    while (!shown.isEmpty() && pic.TextWidth(shown + dots) > room)
        shown.chop(1);
    return shown + dots;
}

void DrawDesignerCombo(ui::PictureBox& pic, const QString& caption)
{
    pic.Cls();
    const double px = Globals().TwipsX;
    const double py = Globals().TwipsY;
    const double w = pic.ScaleWidth();
    const double h = pic.ScaleHeight();
    const double button = DesignerComboButtonWidth(pic);
    pic.SetCurrentX(3 * px);
    // Centres the text vertically; text taller than the box starts at the top edge instead of
    // above it.
    pic.SetCurrentY(std::max(0.0, (h - pic.TextHeight(caption)) / 2));
    pic.Print(DesignerComboCaption(pic, caption));
    // The drop-down button at the right edge, with its arrow.
    pic.Line(w - button, 0, w, h, ui::RGB(225, 225, 225), ui::LineBoxFilled);
    // Drawn after the filled face, which would otherwise cover this dividing line.
    pic.Line(w - button, 0, w - button, h, ui::RGB(160, 160, 160));
    draw::DC& dc = pic.hDC();
    {
        const draw::DC::HeldPainter held(dc);
        // The picture box measures in twips but the DC in pixels, hence the divisions. A button of
        // 300 twips at 15 a pixel gives a = 4: an arrow 8 pixels wide, from 2 above the centre to
        // 2 below. Small buttons keep a at 3.
        const int cx = static_cast<int>((w - button / 2) / px);
        const int cy = static_cast<int>(h / 2 / py);
        const int a = std::max(3, static_cast<int>(button / px / 5));
        dc.SelectPen(draw::CreatePen(draw::PS_SOLID, 1, draw::RGB(60, 60, 60)));
        dc.SelectBrush(draw::CreateSolidBrush(draw::RGB(60, 60, 60)));
        dc.Polygon({QPoint(cx - a, cy - a / 2), QPoint(cx + a, cy - a / 2), QPoint(cx, cy + (a + 1) / 2)});
    }
    // Comes after the block so that the held painter is released before the canvas is updated.
    pic.UpdateCanvas();
}

namespace {

// Both the real combo and its designer picture get the font, whichever mode is used. The guard
// lives to the end of the function, so FillComboElement runs under it as well.
void SetComboField(FormHost& host, ui::Control& control, const ElementDef& el, int16_t formIndex,
                   int16_t elementIndex, int16_t ci, bool designer)
{
    ui::ComboBox& combo = host.SomeCombo(ci);
    ui::PictureBox& pic = host.ComboPic(ci);
    ApplyFont(combo, el.Font);
    ApplyFont(pic, el.Font);
    InternalChangeScope guard;
    ApplyColours(control, el);
    if (designer) {
        // The height is read after the font was set on the combo, and must be copied before
        // drawing, because the button width and the text position follow from it.
        pic.SetHeight(combo.Height());
        DrawDesignerCombo(pic, DesignerComboText(el));
    } else if (GetParLong(el.Params, QStringLiteral("combo_type")) != 1) {
        FillComboElement(host, formIndex, elementIndex, Model().RecordNow);
    }
}

void SetFlagField(FormHost& host, ui::Control& control, const ElementDef& el, int16_t ci)
{
    InternalChangeScope guard;
    ApplyFont(control, el.Font);
    ui::CheckBox& flag = host.SomeFlag(ci);
    flag.SetAppearance(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("fstyle")))));
    flag.SetAlignment(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("boxalign")))));
    flag.SetCaption(el.Name);
    ApplyColours(control, el);
}

void SetMultiLineText(FormHost& host, ui::Control& control, const ElementDef& el, int16_t ci, bool designer)
{
    ApplyFont(control, el.Font);
    SetControlBorder(control, el.BorderStyle);
    control.SetAlignment(el.Alignment);
    ApplyColours(control, el);
    ui::TextBox& box = host.SomeTextM(ci);
    box.SetMaxLength(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("tlimit")))));
    if (designer) {
        box.SetText(el.Name);
        box.SetLocked(true);
    }
}

void SetListField(FormHost& host, ui::Control& control, const ElementDef& el, int16_t ci)
{
    ApplyFont(control, el.Font);
    ApplyColours(control, el);
    ui::ListBox& list = host.SomeP(ci);
    // Here fstyle counts the other way round from the flag: 0 gives appearance 1 and 1 gives
    // appearance 0.
    list.SetAppearance(1 - ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("fstyle")))));
    // Emptied first, so applying the element again does not double the items.
    list.Clear();
    const QString items = GetPar(el.Params, QStringLiteral("liststr"));
    // Splitting an empty string yields one empty item, which would show as a blank row. Blank
    // lines inside the list are kept as rows.
    if (!items.isEmpty())
        for (const QString& item : items.split(QStringLiteral("\r\n")))
            list.AddItem(item);
}

void SetActionButton(ui::Control& control, const ElementDef& el, bool designer)
{
    auto* button = As<ui::IconButton>(control);
    ApplyFont(control, el.Font);
    ApplyColours(control, el);
    // A hidden caption is passed on as an empty one, which also makes the icon below sit in the
    // centre instead of left of the text.
    const QString caption = GetParLong(el.Params, QStringLiteral("hide_caption")) == 0 ? el.Name : QString();
    button->SetCaption(caption);
    const QString icon = GetPar(el.Params, QStringLiteral("ico"));
    if (icon.isEmpty()) {
        button->SetPicture(QImage());
        if (!designer)
            button->SetPictureAlignment(ui::PictureCentred);
    } else {
        if (!designer)
            button->SetPictureAlignment(caption.isEmpty() ? ui::PictureCentred : ui::PictureLeftOfCaption);
        button->SetPicture(ButtonIcon(icon));
    }
}

void SetMultiRecordList(FormHost& host, const ElementDef& el, int16_t ci)
{
    // Without the hook the list keeps the style it has, and a log entry is written.
    if (RenderCalls().ApplyTableStyle)
        RenderCalls().ApplyTableStyle(host, host.SomeMR2(ci), el.Params);
    else
        ReportEvent(QStringLiteral("ApplyTableStyle is not available yet"), QStringLiteral("log"));
}

void SetActionText(FormHost& host, ui::Control& control, const ElementDef& el, int16_t ci, bool designer)
{
    ui::TextBox& box = host.SomeAT(ci);
    ApplyFont(control, el.Font);
    ApplyColours(control, el);
    SetControlBorder(control, el.BorderStyle);
    control.SetAlignment(el.Alignment);
    box.SetText(designer ? el.Name : QString());
    // Written in both modes, so a box locked by the designer is unlocked when applied at run time.
    box.SetLocked(designer);
}

void SetShape(FormHost& host, ui::Control& control, const ElementDef& el, bool designer)
{
    ui::Shape* target = As<ui::Shape>(control);
    // On the designer the look goes to a second shape laid exactly over the control, and the
    // control itself is left unstyled. Its visibility is copied, so ApplyElementVisibility must
    // have run before, as it does in frSetEl.
    if (designer) {
        ui::Shape& over = host.SomeGrR(control.Index());
        over.Move(control.Left(), control.Top(), control.Width(), control.Height());
        over.SetVisible(control.Visible());
        target = &over;
    }
    target->SetFillColor(static_cast<ui::Color>(vb::Rnd() * 255));
    target->SetShape(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("gr_shape")))));
    // The stored width counts from zero: 0 draws a border of 1, 2 a border of 3.
    target->SetBorderWidth(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("gr_borderwidth")))) + 1);
    target->SetBorderStyle(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("gr_borderstyle")))));
    target->SetBackStyle(BackStyleOf(el));
    target->SetBackColor(static_cast<ui::Color>(el.BackColor));
    target->SetBorderColor(static_cast<ui::Color>(el.ForeColor));
}

void SetStaticImage(ui::Control& control, const ElementDef& el)
{
    auto* box = As<ui::ImageBox>(control);
    box->SetStretch(true);
    SetControlBorder(control, el.BorderStyle);
    control.SetBackColor(static_cast<ui::Color>(el.BackColor));
    const QString picture = GetPar(el.Params, QStringLiteral("stim_pic"));
    // With no picture named, or a file that cannot be opened, the box keeps the picture it has.
    if (!picture.isEmpty()) {
        const int32_t id = GetLibraryPictureID(picture, false);
        const QString file = ExtractFileEl(id, QStringLiteral("pic.bmp"), QString(), QString());
        // The stored file keeps its own format whatever the el.Name it was written under.
        QFile in(file);
        if (!file.isEmpty() && in.open(QIODevice::ReadOnly))
            box->SetPicture(draw::LoadPictureFromMemory(in.readAll()));
    }
    // Sends the image to the back, so that controls overlapping it stay visible.
    control.ZOrder(1);
}

void SetRichText(ui::Control& control, const ElementDef& el, bool designer)
{
    auto* box = As<ui::RichTextBox>(control);
    control.SetBackColor(static_cast<ui::Color>(el.BackColor));
    box->SetLocked(designer);
    ApplyFont(control, el.Font);
    if (designer) {
        box->SetText(el.Name);
    } else {
        // The box is emptied before the selection font is set, so the font lands on the insertion
        // point of an empty box and not on old text.
        box->SetText(QString());
        box->SetTextRTF(QString());
        box->SetSelFontName(el.Font.Name);
        box->SetSelBold(el.Font.Bold);
        box->SetSelFontSize(el.Font.Size);
        box->SetSelItalic(el.Font.Italic);
    }
}

}  // namespace

// elementIndex must exist in the form, as at() throws otherwise; formIndex must be valid on entry.
// On a main window whose root form is hidden nothing is touched or logged.
void frSetEl(FormHost& host, int16_t formIndex, ui::Control& control, int16_t elementIndex, bool designer)
{
    if (host.IsMainWindow() && host.RootFormHidden())
        return;
    const ElementDef& el = Model().Forms[formIndex].Elements.at(static_cast<size_t>(elementIndex));
    const int16_t kind = el.Kind;
    const int16_t ci = GetElementControlIndex(formIndex, kind, elementIndex);
    // The list is disabled while visibility is applied and enabled straight after, whatever its
    // state was before.
    if (kind == kElementMultiRecord)
        host.SomeMR2(ci).SetEnabled(false);
    WriteLog(QStringLiteral("frSetEl. i=%1,i2 = %2").arg(ci).arg(kind));
    ApplyElementVisibility(host, Model().RecordNow, control, elementIndex);
    if (kind == kElementMultiRecord)
        host.SomeMR2(ci).SetEnabled(true);
    control.SetToolTipText(GetPar(el.Params, QStringLiteral("tip")).trimmed());
    // These four kinds keep their own pointer. The switch must follow this step, because a button
    // field sets a different pointer at run time.
    if (kind != kElementMultiRecord && kind != kElementShape && kind != kElementStaticImage &&
        kind != kElementHtml)
        control.SetMousePointer(designer ? 1 : 0);

    switch (kind) {
    case kElementImage:
        SetImageField(host, control, el, ci, designer);
        break;
    case kElementLabel:
        SetLabel(control, el);
        break;
    case kElementText:
        SetTextField(control, el, designer);
        break;
    case kElementButtonField:
        SetButtonField(host, control, el, ci, designer);
        break;
    case kElementCombo:
        SetComboField(host, control, el, formIndex, elementIndex, ci, designer);
        break;
    case kElementFlag:
        SetFlagField(host, control, el, ci);
        break;
    case kElementMultiText:
        SetMultiLineText(host, control, el, ci, designer);
        break;
    case kElementList:
        SetListField(host, control, el, ci);
        break;
    case kElementActionButton:
        SetActionButton(control, el, designer);
        break;
    case kElementMultiRecord:
        SetMultiRecordList(host, el, ci);
        break;
    case kElementActionText:
        SetActionText(host, control, el, ci, designer);
        break;
    case kElementShape:
        SetShape(host, control, el, designer);
        break;
    case kElementStaticImage:
        SetStaticImage(control, el);
        break;
    case kElementRichText:
        SetRichText(control, el, designer);
        break;
    // Kinds without a case, such as kElementHtml, get no more than the visibility and tool tip set
    // above.
    default:
        break;
    }
    WriteLog(QStringLiteral("frSetEl End"));
}
