/*
 * Lays out one report area for one record and draws or measures it. DrawArea numbers the data
 * elements, copies the area twice, grows elements to their content in the working copy, then
 * aligns, shifts and draws them one after another. The second copy keeps the design geometry from
 * which growth and alignment are worked out. Both copies and the slot map are shared state, so
 * ResolveElementPosition answers for the area of the latest DrawArea, and a nested DrawArea would
 * overwrite them.
 */
#include "reports/area_layout.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "platform/vb/module_reset.h"
#include "reports/chart_data.h"
#include "reports/element_frame.h"
#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "reports/text_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

AreaLayoutState g_layout;

const QString kAlignX = QStringLiteral("alignx");
const QString kAlignY = QStringLiteral("aligny");
const QString kVarX = QStringLiteral("varx");
const QString kVarY = QStringLiteral("vary");

double Num(const QString& pars, const QString& key)
{
    const double v = ValD(GetPar(pars, key));
    // Infinity and NaN count as 0, so they cannot spread through the position arithmetic.
    return std::isfinite(v) ? v : 0;
}

int32_t Whole(double v)
{
    // Clamped to the 32-bit range first, so an oversized coordinate ends at the limit.
    return DoubleToLong(std::clamp(v, -2147483648.0, 2147483647.0));
}

// The index of the element an alignment key names; none for 0 and for an ID that is not in
// the area (deleted, or pasted from another area).
int Reference(const ReportArea& area, int index, const QString& key)
{
    const double r = Num(area.Elements[std::size_t(index)].Pars, key);
    // The range is tested before the cast below, because converting a double outside the int32_t
    // range is undefined.
    if (r == 0 || r < -2147483648.0 || r > 2147483647.0)
        return -1;
    const std::optional<int32_t> j = FindAreaElementIndex(area, int32_t(std::trunc(r)));
    return j ? *j : -1;
}

// Resolves one axis of element index: the chain of references is followed to its end, then
// placed back from there, each element keeping its design gap to its reference's edge. An
// element met again in the chain keeps its design position, so a circle ends.
double ResolveAxis(int index, bool horizontal)
{
    ReportArea& work = g_layout.WorkArea;
    const ReportArea& orig = g_layout.OrigArea;
    const QString& key = horizontal ? kAlignX : kAlignY;
    auto pos = [&](int e) -> int32_t& {
        ReportElement& el = work.Elements[std::size_t(e)];
        return horizontal ? el.Left : el.Top;
    };
    auto size = [&](const ReportArea& a, int e) {
        const ReportElement& el = a.Elements[std::size_t(e)];
        return horizontal ? el.Width : el.Height;
    };
    auto origPos = [&](int e) {
        const ReportElement& el = orig.Elements[std::size_t(e)];
        return horizontal ? el.Left : el.Top;
    };

    // Most elements are aligned to no other: nothing to follow.
    int j = Reference(work, index, key);
    if (j < 0)
        return pos(index);
    std::vector<int> chain{index};
    std::vector<int> refs;
    const int used = UsedElements(work);
    // The reference is stored before the circle test, so the element that closes a circle still
    // has something to be placed against. With element 1 aligned to 2 and 2 to 1, the chain is 1,
    // 2 and the references are 2, 1.
    while (j >= 0 && int(chain.size()) <= used) {
        refs.push_back(j);
        if (std::find(chain.begin(), chain.end(), j) != chain.end())
            break;
        chain.push_back(j);
        j = Reference(work, chain.back(), key);
    }
    // refs[k] is the reference of chain[k]; the last element of the chain has none, or
    // points back into the chain (at its design position).
    for (int k = int(refs.size()) - 1; k >= 0; --k) {
        // Going backwards means that the reference has its final place before the element that
        // depends on it.
        const int i = chain[std::size_t(k)];
        const int ref = refs[std::size_t(k)];
        // The gap is measured in the design and added to the reference's present edge. A reference
        // at 100 with width 200 and an element at 350 give a gap of 50; if the reference has grown
        // to 300, the element moves to 100 + 300 + 50 = 450.
        const double gap = double(origPos(i)) - origPos(ref) - size(orig, ref);
        pos(i) = Whole(double(pos(ref)) + size(work, ref) + gap);
        // An element without the key counts as placed, so a later chain that meets it stops there
        // and uses its position.
        SetPar(work.Elements[std::size_t(i)].Pars, key, QString());
    }
    return pos(index);
}

}  // namespace

AreaLayoutState& AreaLayout()
{
    return g_layout;
}

void ResetAreaLayout()
{
    g_layout = AreaLayoutState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetAreaLayout)

QString GetDataElementText(std::span<const QString> values, const std::vector<int32_t>& slotMap, int index)
{
    if (index < 0 || std::size_t(index) >= slotMap.size())
        return QString();
    const int32_t slot = slotMap[std::size_t(index)];
    // Slots count from 1, so slot 3 reads values[2] and slot 0 means that the element has no
    // value.
    if (slot <= 0 || std::size_t(slot) > values.size())
        return QString();
    return values[std::size_t(slot) - 1];
}

void ResolveElementPosition(int index, double& x, double& y, const QString& axis)
{
    // The index has to exist in both copies; otherwise x and y stay as the caller set them.
    if (index < 0 || index >= UsedElements(g_layout.WorkArea) ||
        std::size_t(index) >= g_layout.OrigArea.Elements.size())
        return;
    if (axis != QLatin1String("y"))
        x = ResolveAxis(index, true);
    if (axis != QLatin1String("x"))
        y = ResolveAxis(index, false);
}

AreaExtent DrawArea(ReportSurface& surface, ReportArea& area, double originX, double originY,
                    std::span<const QString> values, bool design, bool measureOnly, int32_t bandMode)
{
    AreaExtent extent;
    // An element count beyond the list marks an inconsistent area: nothing is drawn and the extent
    // is 0 by 0.
    if (area.ElementCount > int(area.Elements.size()))
        return extent;
    const int count = UsedElements(area);

    std::vector<int32_t>& slotMap = g_layout.Slots;
    // In design the zeros remain, which gives every element an empty text.
    slotMap.assign(std::size_t(count), 0);
    if (!design) {
        int32_t slot = 0;
        // Numbers the data elements in order: if elements 1 and 4 hold values, they get slots 1
        // and 2. The values must come in this same order.
        for (int i = FindNextDataElement(area, 0); i >= 0; i = FindNextDataElement(area, i + 1))
            slotMap[std::size_t(i)] = ++slot;
    }
    for (int i = 0; i < count; ++i) {
        ReportElement& el = area.Elements[std::size_t(i)];
        // Done before the copies are taken, so that both start from the corrected positions.
        el.Left = std::max(el.Left, 0);
        el.Top = std::max(el.Top, 0);
    }
    g_layout.WorkArea = area;
    g_layout.OrigArea = area;
    ReportArea& work = g_layout.WorkArea;
    const ReportArea& orig = g_layout.OrigArea;

    // Twips per pixel come from the surface: a page of paper is the printer.
    surface.SetScaleMode(1);
    RendererState& r = Renderer();
    r.TargetTwipsPerPixelX = surface.TwipsPerPixelX();
    r.TargetTwipsPerPixelY = surface.TwipsPerPixelY();
    if (surface.IsPaper())
        surface.SetFontTransparent(true);
    // In design the device values are those of the screen even when the surface is paper.
    const bool printer = surface.IsPaper() && !design;
    r.DeviceTwipsPerPixelX = printer ? surface.TwipsPerPixelX() : draw::kTwipsPerScreenPixel;
    r.DeviceTwipsPerPixelY = printer ? surface.TwipsPerPixelY() : draw::kTwipsPerScreenPixel;

    if (!design) {
        // Page clipping is off while sizes are measured and put back afterwards, so the measured
        // size does not depend on the page piece being drawn. This whole pass comes before any
        // alignment, which needs the final widths and heights.
        const bool clip = r.PageClipOn;
        r.PageClipOn = false;
        for (int i = 0; i < count; ++i) {
            // Refers to the untouched copy, because the growth keys are taken out of the working
            // copy below.
            const QString& pars = orig.Elements[std::size_t(i)].Pars;
            const bool growX = GetPar(pars, kVarX) == QLatin1String("1");
            const bool growY = GetPar(pars, kVarY) == QLatin1String("1");
            if (!growX && !growY)
                continue;
            ReportElement& el = work.Elements[std::size_t(i)];
            const ElementSize size = DrawElement(surface, work, i, el.Left, el.Top, el.Width, el.Height,
                                                 GetDataElementText(values, slotMap, i), design, true);
            if (growX) {
                // The measured content excludes the inner margins: content 1200 wide with margins
                // of 60 on both sides gives a width of 1320.
                el.Width = Whole(double(size.Width) + InnerMargin(pars, 0) + InnerMargin(pars, 1));
                SetPar(el.Pars, kVarX, QString());
            }
            if (growY) {
                el.Height = Whole(double(size.Height) + InnerMargin(pars, 2) + InnerMargin(pars, 3));
                SetPar(el.Pars, kVarY, QString());
            }
        }
        r.PageClipOn = clip;
    }

    // The group bands belong to the record area; the other areas draw every element in place.
    const ReportRunModule& run = ReportRun();
    const bool recordArea = area.ID == run.CurrentStyle.AreaIDs[kRecordArea];
    const double gl0 = recordArea ? Num(run.CurrentStyle.Pars, QStringLiteral("group_line0")) : 0;
    const double gl1 = recordArea ? Num(run.CurrentStyle.Pars, QStringLiteral("group_line1")) : 0;
    // The caller's band mode counts for the record area alone.
    const int32_t mode = recordArea ? bandMode : kBandAll;
    const bool headerBand = mode == 6 || mode == kBandHeader;
    const bool footerBand = mode == 6 || mode == kBandFooter;
    bool hasHeader = false;
    if (recordArea)
        for (int i = 0; i < count && !hasHeader; ++i)
            hasHeader = work.Elements[std::size_t(i)].Top < gl0;
    const bool groupsOnly = recordArea && Renderer().GroupsOnly && !design;

    double right = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        const ReportElement& el = work.Elements[std::size_t(i)];
        const double top = el.Top;
        // The comparisons are strict, so an element lying exactly on a group line belongs to the
        // middle band.
        const bool inHeader = recordArea && top < gl0;
        const bool inFooter = recordArea && top > gl1;
        if (mode != kBandAll && ((inHeader && !headerBand) || (inFooter && !footerBand)))
            continue;
        if (groupsOnly && !inHeader && !inFooter)
            continue;
        double x = el.Left, y = el.Top;
        ResolveElementPosition(i, x, y, QString());
        // Without a header band to draw, the rest moves up by its height: with group_line0 at 600,
        // an element at 700 is placed at 100.
        if (recordArea && !((design || hasHeader) && (headerBand || mode == kBandAll)))
            y -= gl0;
        // The middle band is left out here, so the footer closes the hole: with lines at 600 and
        // 2000, a footer element at 2100 moves up by 1400 to 700.
        if (groupsOnly && el.Top > gl1)
            y -= gl1 - gl0;
        // Taken before the page piece and absolute positions are applied, so the extent describes
        // the whole laid-out area and not the part on one page.
        right = std::max(right, x + el.Width);
        bottom = std::max(bottom, y + el.Height);
        if (r.PageClipOn)
            y -= double(r.PieceIndex) * (double(r.BodyHeight) - kPieceOverlap);
        double px = originX + x, py = originY + y;
        if (!design && GetPar(el.Pars, QStringLiteral("absolutepos")) == QLatin1String("1")) {
            // Replaces the origin too: the position counts from the surface's own zero point.
            px = Whole(Num(el.Pars, QStringLiteral("absoluteposx")));
            py = Whole(Num(el.Pars, QStringLiteral("absoluteposy")));
        }
        if (!measureOnly)
            DrawElement(surface, area, i, Whole(px), Whole(py), el.Width, el.Height,
                        GetDataElementText(values, slotMap, i), design, false);
    }
    extent.Right = Whole(right);
    extent.Bottom = Whole(bottom);
    return extent;
}
