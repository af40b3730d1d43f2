// Pasting the designer's clipboard into the form being designed.
#include "windows/designer/clipboard.h"
#include "windows/designer/create_element.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/element_clipboard.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "windows/render/form_layout.h"
#include "startup/message_box.h"
#include "windows/render/element_controls.h"
#include "startup/text_table.h"
#include "common/number_text_helpers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>

namespace {

bool IsLookup(const ElementDef& el)
{
    return el.Kind == kElementButtonField && GetParLong(el.Params, QStringLiteral("doing")) == 4;
}

// Whether a look-up may take its values through the element of that ID of the form.
bool LookupRelationHolds(const FormDef& form, int32_t relationID, bool& missing)
{
    missing = !FormHasField(form.ID, relationID);
    if (missing)
        return false;
    const int16_t i = GetElementIndex(relationID, form);
    if (i < 0)
        return false;
    const ElementDef& rel = form.Elements[static_cast<size_t>(i)];
    return rel.Kind == kElementMultiRecord ||
           (rel.Kind == kElementButtonField && GetParLong(rel.Params, QStringLiteral("doing")) == 3);
}

// A name no other element of the form has: the name with the next free number at its end
// ("City" gives "City1", "City1" gives "City2").
QString FreeElementName(const FormDef& form, int16_t self, const QString& name)
{
    const auto taken = [&](const QString& candidate) {
        for (int16_t i = 0; i < form.ElementCount; ++i)
            if (i != self &&
                form.Elements[static_cast<size_t>(i)].Name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!taken(name))
        return name;
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    const QString stem = name.left(digits);
    bool ok = false;
    int64_t n = name.mid(digits).toLongLong(&ok);
    if (!ok || n < 0 || n > INT32_MAX)
        n = 0;
    for (int64_t next = n + 1; next < int64_t(n) + 100000; ++next) {
        const QString candidate = stem + QString::number(next);
        if (!taken(candidate))
            return candidate;
    }
    return name;
}

}  // namespace

std::vector<int32_t> PasteIntoForm(int32_t formIndex, const std::vector<ElementDef>& clipboard,
                                   const QStringList& names, int32_t sheetID)
{
    std::vector<int32_t> pasted;
    ModelState& m = Model();
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return pasted;
    FormDef& form = m.Forms[formIndex];
    // Old ID to the ID the copy has in this form.
    std::map<int32_t, int32_t> renumbered;
    std::vector<std::pair<int32_t, QString>> lookups;
    // Counted once: a paste of thousands would count the form's elements for each one.
    std::array<int32_t, kLastElementKind + 1> ofKind{};
    for (int16_t k = 0; k <= kLastElementKind; ++k)
        ofKind[static_cast<size_t>(k)] = CountElementsOfType(formIndex, k);
    for (size_t i = 0; i < clipboard.size(); ++i) {
        const ElementDef& copy = clipboard[i];
        if (copy.Kind < 0 || copy.Kind > kLastElementKind ||
            !CanAddElementOfKind(formIndex, copy.Kind, false, ofKind[static_cast<size_t>(copy.Kind)]))
            break;
        ++ofKind[static_cast<size_t>(copy.Kind)];
        const int16_t at = form.ElementCount;
        InitFormFields(formIndex, at, copy.Kind);
        const int32_t fresh = form.Elements[static_cast<size_t>(at)].ID;
        // A copied ID stays only where no element of the form has it and it lies at or above
        // the form's next ID, so that no value left in records under that ID shows in it.
        const bool used = GetElementIndex(copy.ID, form) >= 0;
        ElementDef& el = form.Elements[static_cast<size_t>(at)];
        el = copy;
        if (used || copy.ID < fresh) {
            el.ID = fresh;
            // A form whose counter fell behind its elements (a damaged file) still gets an
            // ID no element has.
            while (GetElementIndex(el.ID, form) >= 0 && form.NextElementID < INT32_MAX)
                el.ID = form.NextElementID++;
            // No ID is left above the form's highest: the paste stops, as at the limit.
            if (GetElementIndex(el.ID, form) >= 0)
                break;
        }
        // A form saved with IDs or places at the edge of 32 bits (a damaged file) stays
        // within them.
        if (el.ID >= form.NextElementID)
            form.NextElementID = el.ID <= INT32_MAX - 5 ? el.ID + 5 : INT32_MAX;
        renumbered[copy.ID] = el.ID;
        el.Left = int32_t(std::min<int64_t>(int64_t(el.Left) + 200, INT32_MAX));
        el.Top = int32_t(std::min<int64_t>(int64_t(el.Top) + 200, INT32_MAX));
        if (form.SheetCount > 0)
            el.SheetID = sheetID;
        // A field's name names its values; a label's or a button's is its caption.
        if (FieldKeepsValue(el, false))
            el.Name = FreeElementName(form, at, el.Name);
        ++form.ElementCount;
        const QString name =
            i < static_cast<size_t>(names.size()) ? names[static_cast<qsizetype>(i)] : QString();
        if (IsLookup(el)) {
            lookups.emplace_back(el.ID, name);
            continue;
        }
        SetFormListName(form, el.ID, name);
        pasted.push_back(el.ID);
    }
    // Look-ups last, their relation field followed to its copy when it came along.
    for (const auto& [id, name] : lookups) {
        const int16_t at = GetElementIndex(id, form);
        if (at < 0)
            continue;
        ElementDef& el = form.Elements[static_cast<size_t>(at)];
        const int32_t relation = GetParLong(el.Params, QStringLiteral("rel2_rel"));
        if (const auto found = renumbered.find(relation); found != renumbered.end())
            SetPar(el.Params, QStringLiteral("rel2_rel"), QString::number(found->second));
        bool missing = false;
        if (LookupRelationHolds(form, GetParLong(el.Params, QStringLiteral("rel2_rel")), missing)) {
            SetFormListName(form, id, name);
            pasted.push_back(id);
            continue;
        }
        if (missing)
            ShowMessage(GetText(195, 0), kMsgExclamation, QString());
        form.Elements.erase(form.Elements.begin() + at);
        --form.ElementCount;
    }
    return pasted;
}

void PasteElements()
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    const int32_t formIndex = w.Host.FormFormI;
    if (formIndex < 0 || formIndex >= Model().DatabaseNow.FormCount)
        return;
    StoreElementProperties();
    const DesignerState& d = Designer();
    const FormDef& form = Model().Forms[formIndex];
    const int32_t sheetID =
        form.SheetCount > 0 && w.Host.FormFormPart >= 0 && w.Host.FormFormPart < form.SheetCount
            ? form.Sheets[static_cast<size_t>(w.Host.FormFormPart)].ID
            : 0;
    const std::vector<ElementDef> clipboard(
        d.EdClipboard.begin(),
        d.EdClipboard.begin() + std::min<size_t>(d.EdClipboard.size(),
                                                 static_cast<size_t>(std::max<int>(d.EdClipboardCount, 0))));
    const std::vector<int32_t> ids = PasteIntoForm(formIndex, clipboard, d.EdClipboardNames, sheetID);
    // Laid out and selected even when a limit stopped the paste half way.
    PrepareAllElements();
    frSet(w.Host, formIndex, true);
    std::vector<ElementDef> pasted;
    for (const int32_t id : ids) {
        const int16_t i = GetElementIndex(id, Model().Forms[formIndex]);
        if (i >= 0)
            pasted.push_back(Model().Forms[formIndex].Elements[static_cast<size_t>(i)]);
    }
    SelectElements(pasted);
}
