/*
 * Sorts each form's elements by a text key made from their tab order and moves them, in that
 * order, back into the form's element list.
 */
#include "windows/designer/form_reorder.h"

#include "common/param_string.h"
#include "common/sort_tables.h"

#include <algorithm>
#include <vector>

// Padding makes the text sort agree with the numbers: 7 becomes "000007" and 12 becomes "000012",
// while plain "12" would come before "7".
QString TabOrderKey(const ElementDef& element)
{
    return QString::number(GetParLong(element.Params, QStringLiteral("tabo")))
        .rightJustified(6, QLatin1Char('0'));
}

void ReorderByTabOrder(FormDef& form)
{
    const int32_t n = std::min<int32_t>(form.ElementCount, static_cast<int32_t>(form.Elements.size()));
    if (n <= 1)
        return;
    QStringList keys;
    keys.reserve(n);
    for (int32_t e = 0; e < n; ++e)
        keys << TabOrderKey(form.Elements[static_cast<size_t>(e)]);
    std::vector<int32_t> order;
    SortRowsMultiKey({keys}, n, order, 1, {false});
    // Elements pass through a second list, because moving them in place would overwrite ones still
    // waiting for their turn.
    std::vector<ElementDef> scratch;
    scratch.reserve(static_cast<size_t>(n));
    for (int32_t e = 0; e < n; ++e)
        scratch.push_back(std::move(form.Elements[static_cast<size_t>(order[static_cast<size_t>(e)])]));
    std::move(scratch.begin(), scratch.end(), form.Elements.begin());
}

void ReorderAllFormsByTabOrder()
{
    ModelState& m = Model();
    for (int32_t f = 0; f < m.DatabaseNow.FormCount; ++f)
        ReorderByTabOrder(m.Forms[f]);
}
