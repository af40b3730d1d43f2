/*
 * Turns the "tabo" numbers in the element parameters into a gapless order and applies it to the
 * controls of a shown form. AssignTabOrder settles the order and writes changed numbers back into
 * the model; SetTabIndexes carries the result to the controls and, on request, to the host's list.
 * AutoTabOrder just rewrites the numbers from the positions, so the controls follow after the next
 * SetTabIndexes. The first focus reads the numbers as they stand, without renumbering.
 */
#include "windows/render/tab_order.h"

#include <algorithm>
#include <utility>
#include "startup/event_report.h"
#include "engine/model/element_kinds.h"

#include "windows/dialogs/safe_focus.h"
#include "engine/model/model_types.h"
#include "common/number_text.h"
#include "platform/vb/vb_number.h"
#include "windows/render/element_controls.h"
#include "common/param_string.h"

namespace {

// Limits the value before vb::CInt sees it, so a parameter of 40000 gives 32767 instead of leaving
// the 16-bit range.
int16_t TabNumber(const ElementDef& el)
{
    const double v = ValD(GetPar(el.Params, QStringLiteral("tabo")));
    if (v <= -32768)
        return -32768;
    if (v >= 32767)
        return 32767;
    return static_cast<int16_t>(vb::CInt(v));
}

bool OnSheet(const FormDef& form, const ElementDef& el, int16_t sheetIndex)
{
    // A SheetID of 0, or a form without sheets, puts the element on whichever sheet is shown.
    if (el.SheetID == 0 || form.SheetCount == 0)
        return true;
    return sheetIndex >= 0 && sheetIndex < form.SheetCount &&
           static_cast<size_t>(sheetIndex) < form.Sheets.size() &&
           el.SheetID == form.Sheets[static_cast<size_t>(sheetIndex)].ID;
}

}  // namespace

bool IsTabFocusable(int16_t kind)
{
    return kind != kElementLabel && kind != kElementShape && kind != kElementStaticImage;
}

// Works through the numbers from 0 up. With "tabo" 0, 0, 5 the first element takes 0; none is left
// with 1, so the second is renumbered to 1 and the third then to 2. The element to renumber is the
// first unplaced one in form order, not the one with the lowest number.
std::vector<int16_t> AssignTabOrder(FormDef& form)
{
    const int n = form.ElementCount;
    std::vector<int> t(static_cast<size_t>(n));
    std::vector<bool> done(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i)
        t[static_cast<size_t>(i)] = TabNumber(form.Elements[static_cast<size_t>(i)]);
    std::vector<int16_t> order;
    int cur = 0;
    for (;;) {
        int found = -1;
        for (int i = 0; i < n && found < 0; ++i)
            if (IsTabFocusable(form.Elements[static_cast<size_t>(i)].Kind) && !done[static_cast<size_t>(i)] &&
                t[static_cast<size_t>(i)] == cur)
                found = i;
        if (found >= 0) {
            order.push_back(static_cast<int16_t>(found));
            done[static_cast<size_t>(found)] = true;
            ++cur;
            continue;
        }
        int next = -1;
        for (int j = 0; j < n && next < 0; ++j)
            if (IsTabFocusable(form.Elements[static_cast<size_t>(j)].Kind) && !done[static_cast<size_t>(j)])
                next = j;
        if (next < 0)
            break;
        // The definition in memory takes the new number; it reaches the file with the next
        // save of the forms.
        SetPar(form.Elements[static_cast<size_t>(next)].Params, QStringLiteral("tabo"), QString::number(cur));
        // The next pass finds this element under cur and places it, so the loop is sure to end.
        t[static_cast<size_t>(next)] = cur;
    }
    return order;
}

void AutoTabOrder(FormDef& form, int mode)
{
    std::vector<std::pair<int64_t, size_t>> keyed;
    const size_t n = std::min(form.Elements.size(), static_cast<size_t>(std::max<int>(form.ElementCount, 0)));
    for (size_t i = 0; i < n; ++i) {
        const ElementDef& el = form.Elements[i];
        if (el.Kind == kElementLabel)
            continue;
        // Widened to 64 bits for the product with 1000. The key is a sum: in mode 0, Left 120 and
        // Top 3000 give 123000, which sorts after Left 121 and Top 0 with 121000.
        const int64_t left = el.Left, top = el.Top;
        keyed.emplace_back(mode == 0 ? left * 1000 + top : top * 1000 + left, i);
    }
    // Of equal keys the element earlier in the form comes first.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t pos = 0; pos < keyed.size(); ++pos)
        SetPar(form.Elements[keyed[pos].second].Params, QStringLiteral("tabo"), QString::number(pos));
}

void SetTabIndexes(FormHost& host, bool listOrder)
{
    if (host.FormFormI < 0)
        return;
    FormDef& form = Model().Forms[host.FormFormI];
    if (listOrder)
        host.ClearTabOrderList();
    const std::vector<int16_t> order = AssignTabOrder(form);
    for (size_t pos = 0; pos < order.size(); ++pos) {
        const int16_t i = order[pos];
        if (listOrder)
            host.AddTabOrderLine(
                QStringLiteral("%1 - %2").arg(pos + 1).arg(form.Elements[static_cast<size_t>(i)].Name), i);
        // An element without a control still uses up its position.
        if (ui::Control* c = GetElementControl(host, i))
            c->SetTabIndex(static_cast<int>(pos) + 1);
    }
}

int16_t FirstFocusElement(const FormDef& form, int16_t sheetIndex)
{
    if (form.ElementCount <= 0)
        return -1;
    int best = 32000;
    // Ties keep the earlier element because the comparison is strict; 0, the first element, is
    // returned when no element qualifies.
    int16_t chosen = 0;
    for (int16_t i = 0; i < form.ElementCount; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        const int t = TabNumber(el);
        if (OnSheet(form, el, sheetIndex) && t < best && el.Kind != kElementLabel) {
            best = t;
            chosen = i;
        }
    }
    return chosen;
}

void FocusFirstElement()
{
    FormHost* host = MainFormHost();
    if (!host || host->ListOnlyResultMode() || host->FormFormI < 0)
        return;
    const int16_t chosen = FirstFocusElement(Model().Forms[host->FormFormI], host->FormFormPart);
    if (chosen < 0)
        return;
    try {
        if (ui::Control* c = GetElementControl(*host, chosen))
            SafeSetFocus(*c);
    } catch (...) {
        // A control that cannot take the focus keeps it where it was.
        ReportCaughtError(QStringLiteral("tab order"));
    }
}
