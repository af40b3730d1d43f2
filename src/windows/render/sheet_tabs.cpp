/*
 * Lays out, paints and tracks the sheet tabs of a form. LayoutSheetTabs decides which sheets the
 * record may show, has ComputeSheetTabs turn the name widths into pixel positions, stores the
 * result by form slot and then paints the bar. DrawSheetTab, DrawSheetTabCaption and
 * UpdateFormsSwitch work from that stored layout, so it has to be made before they have an effect.
 * The tab under the pointer is remembered in the bar's Tag between calls, and a press hands that
 * sheet to SetFormPart.
 */
#include "windows/render/sheet_tabs.h"

#include "common/colours.h"
#include "data/condition_eval.h"
#include "engine/model/rule_sets.h"
#include "engine/model/model_types.h"
#include "windows/render/form_background.h"
#include "windows/render/form_sheets.h"
#include "startup/globals.h"
#include "common/param_string.h"

#include <array>
#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

// Slots 0 to 256, indexed by the form's index in the model.
constexpr int kFormSlotCount = 257;
constexpr int kMaxSheets = 65;

std::array<SheetTabLayout, kFormSlotCount>& Layouts()
{
    static std::array<SheetTabLayout, kFormSlotCount> layouts;
    return layouts;
}

// Sheets that exist: the count, held to the list and to the tab table.
int SheetsOf(const FormDef& form)
{
    // A count of 70 with 80 sheets in the list gives 65; a negative count gives 0.
    int n = std::min<int>(form.SheetCount, static_cast<int>(form.Sheets.size()));
    return std::max(0, std::min(n, kMaxSheets));
}

// Keeps the low 24 bits, the red, green and blue parts, so the result can go into the colour
// arithmetic.
int32_t PixelColour(ui::PictureBox& bar, double x, double y)
{
    return static_cast<int32_t>(bar.Point(x, y) & 0xFFFFFF);
}

}  // namespace

// Each shown tab wants its name's width plus 20 pixels. Names of 80 and 60 want 180 in all; with
// 90 available the scale is 0.5, the widths become 50 and 40, and Left is 0, 51, 92. The list
// visible must be at least as long as nameWidths.
SheetTabLayout ComputeSheetTabs(const std::vector<double>& nameWidths, const std::vector<bool>& visible,
                                double available)
{
    SheetTabLayout out;
    const size_t n = nameWidths.size();
    double total = 0;
    for (size_t i = 0; i < n; ++i)
        if (visible[i])
            total += nameWidths[i] + 20;
    // Tabs are shrunk but not stretched. The test for total > 0 avoids a division by zero when all
    // sheets are hidden.
    out.Scale = total > available && total > 0 ? available / total : 1.0;
    out.Left.assign(n + 1, 0);
    out.Width.assign(n, 0);
    out.Visible = visible;
    for (size_t i = 0; i < n; ++i) {
        int w = 0;
        if (visible[i]) {
            w = static_cast<int>(std::nearbyint((nameWidths[i] + 20) * out.Scale));
            out.Left[i + 1] = out.Left[i] + w + 1;
        } else {
            // A hidden sheet passes its start on unchanged, without the one-pixel gap, so the next
            // shown tab closes up.
            out.Left[i + 1] = out.Left[i];
        }
        out.Width[i] = w;
    }
    return out;
}

int SheetTabAt(const SheetTabLayout& layout, int x, int y)
{
    if (y < 4)
        return -1;
    // Both comparisons are strict: a tab with Left 0 and Width 50 is hit from x = 1 to 49. A
    // hidden sheet, having width 0, can therefore not be hit.
    for (size_t i = 0; i < layout.Width.size(); ++i)
        if (layout.Left[i] < x && x < layout.Left[i] + layout.Width[i])
            return static_cast<int>(i);
    return -1;
}

QString FitSheetCaption(const QString& name, int tabWidth,
                        const std::function<double(const QString&)>& widthOf, int& xShift)
{
    QString text = name;
    bool cut = false;
    // A tab 60 wide takes text narrower than 45. The dots come after the measuring and are not
    // part of it. In a very narrow tab the whole name goes and only the dots remain, while an
    // empty name stays empty.
    while (!text.isEmpty() && !(widthOf(text) < tabWidth - 15)) {
        text.chop(1);
        cut = true;
    }
    xShift = 0;
    if (cut) {
        text += QStringLiteral("...");
        xShift = -4;
    }
    return text;
}

// An index out of range is held to the nearest slot, so -1 reads slot 0; callers that must tell
// the difference check first. The reference points into the shared table and shows the new
// contents after the next layout of that slot.
const SheetTabLayout& SheetTabsOf(int32_t formIndex)
{
    return Layouts().at(static_cast<size_t>(std::clamp(formIndex, 0, kFormSlotCount - 1)));
}

// Empties the slots. Until the next LayoutSheetTabs a form then has no tabs to hit or draw, since
// the drawing checks the index against the stored widths.
void ResetSheetTabs()
{
    Layouts() = {};
}

// The sheet's own colour counts only while its sheet_col_use parameter is 1; a colour left in
// sheet_col is otherwise ignored.
int32_t GetSheetTabColor(int32_t formIndex, int16_t sheet, int32_t defaultColour)
{
    const FormDef& form = Model().Forms[formIndex];
    const QString n = QString::number(sheet);
    if (GetParLong(form.Params, QStringLiteral("sheet_col_use") + n) == 1)
        return GetParLong(form.Params, QStringLiteral("sheet_col") + n);
    return defaultColour;
}

// Does the layout and the painting in one pass. A form slot out of range or a form without sheets
// leaves both the bar and the stored layout as they were.
void LayoutSheetTabs(FormHost& host, RecordData& record)
{
    const int16_t f = host.FormFormI;
    if (f < 0 || f >= kFormSlotCount)
        return;
    const FormDef& form = Model().Forms[f];
    const int count = SheetsOf(form);
    if (count == 0)
        return;
    ui::PictureBox& bar = host.FormsSwitch;
    bar.SetAutoRedraw(true);
    // The bar is cleared to the button face first because the base colour below may be read from
    // its pixel at (0, 0).
    bar.SetBackColor(ui::vbButtonFace);
    bar.Cls();
    // A plain-coloured form lends its colour to the tabs; others take the button face.
    const int32_t baseColour =
        FormPlacement(form) == 2 && !FormUsesSystemColor(form) ? form.FormBackColor : PixelColour(bar, 0, 0);
    std::vector<double> widths(static_cast<size_t>(count));
    std::vector<bool> visible(static_cast<size_t>(count), true);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The designer shows all sheets, whatever their rules. Elsewhere a sheet is tested against
        // the record only when its rule is switched on, and otherwise stays visible.
        if (!host.IsDesigner() && GetParLong(form.Params, QStringLiteral("sheet_rule_use") + n) == 1) {
            const RuleSet rules =
                ConditionsFromString(GetPar(form.Params, QStringLiteral("sheet_rule") + n), false);
            bool ofThisRecord = true;
            RuleEvalState state = EvalQueryConditions(rules, record, {}, false, nullptr, ofThisRecord);
            visible[static_cast<size_t>(i)] = RecordMatchesFilter(record, state, nullptr);
        }
        widths[static_cast<size_t>(i)] = bar.TextWidth(form.Sheets[static_cast<size_t>(i)].Name);
    }
    // The room is the record pane's width less 150 twips, in pixels: 6150 twips at 15 per pixel
    // leave 400.
    SheetTabLayout layout =
        ComputeSheetTabs(widths, visible, (host.BackPic.Width() - 150) / Globals().TwipsX);
    layout.BaseColor = baseColour;
    // Stored before the drawing, because DrawSheetTab and DrawSheetTabCaption fetch the layout
    // from the table.
    Layouts()[static_cast<size_t>(f)] = layout;
    bar.Cls();
    const int current = host.FormFormPart;
    for (int i = 0; i < count; ++i)
        if (layout.Visible[static_cast<size_t>(i)] && i != current)
            DrawSheetTab(host, static_cast<int16_t>(i),
                         GetSheetTabColor(f, static_cast<int16_t>(i), ShiftColor(baseColour, -10)));
    // The order makes the overlap: the other tabs are drawn first, then this edge and strip cover
    // their feet, and the current tab comes last so that it breaks through the edge and joins the
    // strip.
    const double w = bar.ScaleWidth();
    bar.Line(0, 23, w, 23, ShiftColor(baseColour, -30));
    bar.Line(0, 24, w, 54, ShiftColor(baseColour, -60), ui::LineBoxFilled);
    if (current >= 0 && current < count)
        DrawSheetTab(host, static_cast<int16_t>(current),
                     GetSheetTabColor(f, static_cast<int16_t>(current), baseColour));
    bar.SetAutoRedraw(false);
}

void DrawSheetTabs(FormHost& host, RecordData& record)
{
    LayoutSheetTabs(host, record);
}

void DrawSheetTab(FormHost& host, int16_t i, int32_t colour)
{
    const SheetTabLayout& layout = SheetTabsOf(host.FormFormI);
    if (i < 0 || static_cast<size_t>(i) >= layout.Width.size() || !layout.Visible[static_cast<size_t>(i)])
        return;
    ui::PictureBox& bar = host.FormsSwitch;
    const bool current = i == host.FormFormPart;
    int left = layout.Left[static_cast<size_t>(i)], w = layout.Width[static_cast<size_t>(i)], top = 4;
    // The current tab is one pixel higher and reaches over its neighbours: Left 51 and Width 40
    // become 50 and 43.
    if (current) {
        top = 3;
        left -= 1;
        w += 3;
    }
    // Tabs start at row 3 or lower, so the pixel at (0, 0) still has the bar's bare colour. It is
    // used to blank the tab's top left corner.
    const long long bg = PixelColour(bar, 0, 0);
    const int hb = kSheetBarHeight;
    auto c = [](int32_t v) { return static_cast<long long>(v); };
    bar.Line(left + 1, top + 1, left + w - 1, hb + 10, c(colour), ui::LineBoxFilled);
    bar.Line(left, top, left + w - 2, hb + 2, c(ShiftColor(colour, 50)), ui::LineBox);
    if (!current)
        bar.Line(left + 1, top + 1, left + w - 2, hb, c(ShiftColor(colour, 10)), ui::LineBox);
    bar.Line(left, top, left + 1, top + 1, bg, ui::LineBox);
    bar.PSet(left + 1, top + 1, c(ShiftColor(colour, 50)));
    bar.Line(left + w - 3, top + 2, left + w - 2, hb, c(colour), ui::LineBox);
    if (!current)
        bar.Line(left + w - 1, top + 2, left + w - 1, hb, c(ShiftColor(colour, -50)));
    bar.Line(left + w, top + 2, left + w, hb, c(ShiftColor(colour, -100)));
    bar.PSet(left + w - 1, top + 1, c(ShiftColor(colour, -100)));
    // Six rows fading downwards, lightened by 100, 80, 60, 40, 20 and 0.
    if (current)
        for (int k = 0; k <= 5; ++k)
            bar.Line(left + 1, top + k + 1, left + w, top + k + 1, c(LightenColor(colour, (5 - k) * 20)));
    // The caption goes last, as it picks its ink from the pixels of the finished tab.
    DrawSheetTabCaption(host, i, false);
}

// Redraws just the text, so the highlight can change without painting the tab again. A sheet of
// -1, meaning no tab, is accepted and does nothing.
void DrawSheetTabCaption(FormHost& host, int16_t i, bool highlighted)
{
    if (i < 0 || host.FormFormI < 0)
        return;
    const SheetTabLayout& layout = SheetTabsOf(host.FormFormI);
    const FormDef& form = Model().Forms[host.FormFormI];
    if (static_cast<size_t>(i) >= layout.Width.size() || !layout.Visible[static_cast<size_t>(i)])
        return;
    ui::PictureBox& bar = host.FormsSwitch;
    const bool current = i == host.FormFormPart;
    int x = layout.Left[static_cast<size_t>(i)] + 8, offset = 0;
    if (current) {
        x += 1;
        offset = -1;
    }
    int shift = 0;
    const QString text = FitSheetCaption(
        form.Sheets[static_cast<size_t>(i)].Name, layout.Width[static_cast<size_t>(i)],
        [&](const QString& t) { return bar.TextWidth(t); }, shift);
    x += shift;
    // Sampled one pixel left of the text, where the tab's fill shows, so the ink contrasts with
    // the colour really painted there.
    const int32_t bg = PixelColour(bar, x - 1, 5 + offset);
    const int32_t ink = ContrastColor(bg);
    const double top = (kSheetBarHeight - bar.TextHeight(text)) / 2 + offset;
    const ui::Color fore = bar.ForeColor();
    auto print = [&](double px, double py, int32_t colour) {
        bar.SetForeColor(static_cast<ui::Color>(colour));
        bar.SetCurrentX(px);
        bar.SetCurrentY(py);
        bar.Print(text);
    };
    // A second copy one pixel down and right lies under the text: darker as the highlight's
    // shadow, or in the fill colour to wipe out an earlier shadow. It must be printed before the
    // text itself.
    if (!current)
        print(x + 1, top + 1, highlighted ? ShiftColor(bg, -100) : bg);
    print(x, top, ink);
    bar.SetForeColor(fore);
}

// Compares the tab under the pointer with the one in the bar's Tag and redraws the two captions
// only when they differ, so moving within one tab causes no drawing.
void UpdateFormsSwitch(FormHost& host, RecordData& record, int x, int y, bool click)
{
    const int16_t f = host.FormFormI;
    if (f < 0 || SheetsOf(Model().Forms[f]) == 0)
        return;
    const SheetTabLayout& layout = SheetTabsOf(f);
    const int hit = SheetTabAt(layout, x, y);
    ui::PictureBox& bar = host.FormsSwitch;
    const int was = bar.Tag().toInt();
    if (hit != was) {
        DrawSheetTabCaption(host, static_cast<int16_t>(was), false);
        DrawSheetTabCaption(host, static_cast<int16_t>(hit), true);
        bar.SetTag(QString::number(hit));
    }
    const FormDef& form = Model().Forms[f];
    // The tip gives the full name only when the tabs were shrunk, since names may then be cut;
    // otherwise it is cleared.
    bar.SetToolTipText(hit >= 0 && layout.Scale != 1 ? form.Sheets[static_cast<size_t>(hit)].Name
                                                     : QString());
    // Tag equals the current hit by now, so a press beside the tabs finds -1 and switches nothing.
    if (click && bar.Tag() != QLatin1String("-1"))
        SetFormPart(host, record, static_cast<int16_t>(bar.Tag().toInt()), false);
}

ZYM_REGISTER_RESET(kResetWindows, ResetSheetTabs)
