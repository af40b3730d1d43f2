// Placement of report elements in the style designer: an element's left (top) edge that
// follows another element's right (bottom) edge, a fixed position on the page, and a width
// or height that follows the content.
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/align_element_chooser.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "reports/element_frame.h"
#include "reports/text_drawing.h"
#include "windows/reports/area_form.h"
#include "windows/reports/area_panel.h"
#include "windows/reports/picture_box_surface.h"
#include "startup/dialog_results.h"
#include "startup/measure_units.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>

namespace {

// Int(x + 0.4999): the whole number a stored edge is compared with.
double Rounded(double v)
{
    // A fraction of exactly one half goes down: 100.5 gives 100, while 100.6 gives 101.
    return std::floor(v + 0.4999);
}

// Clamped before the cast, because converting a double outside the int32 range is undefined in
// C++. With the default rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives
// 4.
int32_t ToLong(double v)
{
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

double ParD(const ReportElement& e, const QString& key)
{
    return ValD(GetPar(e.Pars, key));
}

// Moves element index's edge along one axis; dependents of its far edge first. steps bounds
// the depth, so a circle of references in stored data ends.
bool SetEdge(ReportArea& area, int index, double newStart, double newSize, bool vertical, int steps)
{
    // False means that nothing was written: the index is out of range, or the edge and size
    // already match. The second test also stops the recursion at dependents that need no move.
    if (index < 0 || index >= UsedElements(area))
        return false;
    ReportElement& e = area.Elements[size_t(index)];
    int32_t& start = vertical ? e.Top : e.Left;
    int32_t& size = vertical ? e.Height : e.Width;
    if (start == Rounded(newStart) && size == Rounded(newSize))
        return false;
    // Taken before anything is written, since start and size refer straight into the element and
    // the shift below needs the old far edge.
    const double oldEnd = double(start) + double(size);
    const int32_t id = e.ID;
    if (steps > 0) {
        const QString key = vertical ? QStringLiteral("aligny") : QStringLiteral("alignx");
        // Dependents move by as much as the far edge does and so keep their gap. With start 100
        // and size 200, a new size of 260 gives a shift of 60, and a dependent at 310 goes to 370.
        // If the start moves by 50 and the size shrinks by 50, the shift is 0.
        const double shift = newStart + newSize - oldEnd;
        for (int j = 0; j < UsedElements(area); ++j) {
            // An element that names itself is not its own dependent.
            if (j == index)
                continue;
            const ReportElement& d = area.Elements[size_t(j)];
            if (ParD(d, key) != id)
                continue;
            const double dStart = vertical ? d.Top : d.Left;
            const double dSize = vertical ? d.Height : d.Width;
            // The dependent keeps its size, so its own far edge moves by the same shift and
            // carries its dependents along.
            SetEdge(area, j, dStart + shift, dSize, vertical, steps - 1);
        }
    }
    // Written after the recursion, so if a circle led back to this element, the values of the
    // outermost call are the ones that remain.
    ReportElement& again = area.Elements[size_t(index)];
    (vertical ? again.Top : again.Left) = ToLong(newStart);
    (vertical ? again.Height : again.Width) = ToLong(newSize);
    return true;
}

}  // namespace

bool AreaForm::SetElementX(int index, double newLeft, double newWidth)
{
    // A chain without a circle cannot be longer than the number of elements, so this depth reaches
    // its last dependent.
    return SetEdge(CurArea, index, newLeft, newWidth, false, UsedElements(CurArea));
}

bool AreaForm::SetElementY(int index, double newTop, double newHeight)
{
    return SetEdge(CurArea, index, newTop, newHeight, true, UsedElements(CurArea));
}

void AreaForm::FitVariableSize(int index)
{
    if (index < 0 || index >= UsedElements(CurArea))
        return;
    const ReportElement& e = CurArea.Elements[size_t(index)];
    const bool varx = GetPar(e.Pars, QStringLiteral("varx")) == QLatin1String("1");
    const bool vary = GetPar(e.Pars, QStringLiteral("vary")) == QLatin1String("1");
    if (!varx && !vary)
        return;
    PictureBoxSurface surface(ViewPic);
    // Measured once, with the size the element has now; the height used below therefore belongs to
    // the content as measured before SetElementX changes the width.
    const ElementSize content =
        DrawElement(surface, CurArea, index, 0, 0, e.Width, e.Height, QString(), true, true);
    const ReportElement& m = CurArea.Elements[size_t(index)];
    // The left edge is passed unchanged, so only the right edge moves and elements aligned to it
    // follow. Content 900 wide with margins of 50 and 50 gives 1000.
    if (varx)
        SetElementX(index, m.Left, content.Width + InnerMargin(m.Pars, 0) + InnerMargin(m.Pars, 1));
    const ReportElement& n = CurArea.Elements[size_t(index)];
    if (vary)
        SetElementY(index, n.Top, content.Height + InnerMargin(n.Pars, 2) + InnerMargin(n.Pars, 3));
    if (index == SelEl)
        PlaceHandles();
}

// Follows the references from the selected element, whose new reference must already be stored. If
// element 3 refers to 5 and 5 to 3, the second step is back at 3, and the reference of 3 is
// cleared with a message.
void AreaForm::CheckAlignChain(const QString& key)
{
    if (SelEl < 0 || SelEl >= UsedElements(CurArea))
        return;
    int i = SelEl;
    // A walk longer than the area has elements is a circle that does not pass the selected
    // element; it cannot be closed by this reference, so it ends there.
    for (int step = 0; step <= UsedElements(CurArea); ++step) {
        const double target = ParD(CurArea.Elements[size_t(i)], key);
        // Zero or less counts as no reference, which ends the chain.
        if (target <= 0)
            return;
        const std::optional<int32_t> next = FindAreaElementIndex(CurArea, ToLong(target));
        if (!next)
            return;
        i = *next;
        if (i == SelEl) {
            SetPar(CurArea.Elements[size_t(SelEl)].Pars, key, QString());
            ShowMessage(GetText(1609, 0), kMsgExclamation, QString());
            return;
        }
    }
}

void AreaForm::ElAlignCheck_Click(bool vertical)
{
    if (PanelFilling || !Panel)
        return;
    ReportElement* e = SelectedElement();
    if (!e)
        return;
    ui::CheckBox& box = vertical ? Panel->ElAlignYCheck : Panel->ElAlignXCheck;
    const QString key = vertical ? QStringLiteral("aligny") : QStringLiteral("alignx");
    if (box.Value() == ui::vbChecked) {
        const int32_t current = ToLong(ParD(*e, key));
        // Cleared first, so that a "1" found afterwards comes from this choice and not from an
        // earlier one.
        SetChooserCancelMark(QString());
        const double target = ChooseAlignElement(current, CurArea, GetText(1625, 1), true);
        if (ChooserCancelMark() == QLatin1String("1")) {
            SetChooserCancelMark(QString());
            box.SetValue(ui::vbUnchecked);
            return;
        }
        // Looked up again, because the chooser ran in between and the earlier pointer holds only
        // while the selection and the element array stay as they were.
        ReportElement* again = SelectedElement();
        if (!again)
            return;
        // Choosing the element itself stores nothing, and a reference it already had stays.
        if (ToLong(target) != again->ID)
            SetPar(again->Pars, key, QString::number(ToLong(target)));
        CheckAlignChain(key);
    } else {
        SetPar(e->Pars, key, QString());
    }
    RefreshSelection(false);
}

void AreaForm::ElFixPosCheck_Click()
{
    if (!Panel)
        return;
    ElementPanel& p = *Panel;
    const bool ticked = p.ElFixPosCheck.Value() == ui::vbChecked;
    StorePanelValue(QStringLiteral("absolutepos"), ticked ? QStringLiteral("1") : QStringLiteral("0"), false);
    // While the panel is being filled no questions are asked, but the align boxes are still
    // enabled or disabled at the end to match the tick.
    if (ticked && !PanelFilling) {
        const QString unit = QStringLiteral(" (") + GetUnitName() + QStringLiteral("):");
        const QString x =
            InputText(GetText(1667, 0) + unit, QStringLiteral("0"), false, QString(), false, QString());
        if (DialogResults().DialogResult == QLatin1String("1")) {
            p.ElFixPosCheck.SetValue(ui::vbUnchecked);
            return;
        }
        // Both answers are collected before either coordinate is stored, so cancelling here does
        // not leave a new x beside an old y.
        const QString y =
            InputText(GetText(1667, 1) + unit, QStringLiteral("0"), false, QString(), false, QString());
        if (DialogResults().DialogResult == QLatin1String("1")) {
            p.ElFixPosCheck.SetValue(ui::vbUnchecked);
            return;
        }
        // Written as a Double's text: a short exponent form reads back as a few twips.
        StorePanelValue(QStringLiteral("absoluteposx"), vb::CStr(UnitsToTwips(ZeroIfNegative(ValD(x)))),
                        false);
        // A negative entry counts as zero.
        StorePanelValue(QStringLiteral("absoluteposy"), vb::CStr(UnitsToTwips(ZeroIfNegative(ValD(y)))),
                        false);
        // A fixed position excludes following another element, so both align boxes are unticked
        // here and disabled below.
        p.ElAlignXCheck.SetValue(ui::vbUnchecked);
        p.ElAlignYCheck.SetValue(ui::vbUnchecked);
    }
    const bool free = p.ElFixPosCheck.Value() != ui::vbChecked;
    p.ElAlignXCheck.SetEnabled(free);
    p.ElAlignYCheck.SetEnabled(free);
}

void AreaForm::VarCheck_Click(bool vertical)
{
    if (!Panel)
        return;
    const ui::CheckBox& box = vertical ? Panel->VarYCheck : Panel->VarXCheck;
    // The tick is stored as the box's number; FitVariableSize takes only the text "1" as on.
    StorePanelValue(vertical ? QStringLiteral("vary") : QStringLiteral("varx"), QString::number(box.Value()),
                    false);
}
