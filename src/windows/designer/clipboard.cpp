// The designer's clipboard: the selected elements copied, cut and deleted.
#include "windows/designer/clipboard.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/element_clipboard.h"
#include "windows/designer/selection.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "windows/designer/property_panel.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {

bool FormShownOnDesigner(int16_t& formIndex)
{
    if (!DesignerWindowLoaded())
        return false;
    formIndex = static_cast<int16_t>(DesignerWindow().Host.FormFormI);
    return formIndex >= 0 && formIndex < Model().DatabaseNow.FormCount;
}

}  // namespace

void CollectSelectedElements(std::vector<ElementDef>& list, QStringList& names)
{
    list.clear();
    names.clear();
    int16_t f = -1;
    if (!FormShownOnDesigner(f))
        return;
    const FormDef& form = Model().Forms[f];
    const DesignerState& d = Designer();
    const auto take = [&](int32_t i) {
        if (i < 0 || i >= form.ElementCount || i >= static_cast<int32_t>(form.Elements.size()))
            return;
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        list.push_back(el);
        names << GetFormListName(form, el.ID);
    };
    if (DesignerWindow().msSelPic.Visible()) {
        for (int32_t i = 0; i < form.ElementCount; ++i)
            if (IsGroupMember(i))
                take(i);
    } else if (d.EdKindNow != kElementForm) {
        take(d.EdElementIndexNow);
    }
}

void CopySelectedElements()
{
    StoreElementProperties();
    DesignerState& d = Designer();
    CollectSelectedElements(d.EdClipboard, d.EdClipboardNames);
    d.EdClipboardCount = static_cast<int16_t>(d.EdClipboard.size());
    UpdatePasteButton();
}

void CutSelectedElements()
{
    CopySelectedElements();
    DeleteSelectedElements();
}

void DeleteSelectedElements()
{
    int16_t f = -1;
    if (!FormShownOnDesigner(f))
        return;
    StoreElementProperties();
    std::vector<ElementDef> list;
    QStringList names;
    CollectSelectedElements(list, names);
    // The selection leaves the elements before any goes, so that nothing is stored into the
    // element that takes a removed one's place.
    SelectElementControl(kElementForm, 0);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Looked up anew: each removal moves the last element into the freed place.
        int16_t index = GetElementIndex(it->ID, Model().Forms[f]);
        if (index >= 0)
            RemoveFormElement(f, index);
    }
    PrepareAllElements();
    frSet(DesignerWindow().Host, f, true);
    SelectElementControl(kElementForm, 0);
}

bool RemoveFormElement(int16_t formIndex, int16_t& elementIndex)
{
    ModelState& m = Model();
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return false;
    FormDef& form = m.Forms[formIndex];
    if (elementIndex < 0 || elementIndex >= form.ElementCount ||
        elementIndex >= static_cast<int16_t>(form.Elements.size()))
        return false;
    const ElementDef el = form.Elements[static_cast<size_t>(elementIndex)];
    if (el.Kind == kElementText && CountElementsOfType(formIndex, kElementText) == 1) {
        ShowMessage(GetText(640, 0), kMsgExclamation, QString());
        return false;
    }
    for (int16_t i = 0; i < form.ElementCount; ++i) {
        const ElementDef& other = form.Elements[static_cast<size_t>(i)];
        if (i != elementIndex && GetParLong(other.Params, QStringLiteral("rel2_rel")) == el.ID &&
            !GetPar(other.Params, QStringLiteral("rel2_rel")).isEmpty()) {
            ShowMessage(ReplaceStar(GetText(554, 2), other.Name), kMsgInformation, QString());
            return false;
        }
    }
    if (FieldKeepsValue(el, true) && ShowMessage(ReplaceStar(GetText(670, 0), el.Name),
                                                 kMsgOkCancel + kMsgExclamation, QString()) != kMsgOk)
        return false;
    const auto last = static_cast<size_t>(form.ElementCount - 1);
    form.Elements[static_cast<size_t>(elementIndex)] = form.Elements[last];
    form.Elements[last] = ElementDef{};
    --form.ElementCount;
    if (form.TitleFieldID == el.ID) {
        const int16_t first = FindElementOfType(formIndex, kElementText, 0);
        if (first >= 0 && first < form.ElementCount &&
            form.Elements[static_cast<size_t>(first)].Kind == kElementText)
            form.TitleFieldID = form.Elements[static_cast<size_t>(first)].ID;
    }
    return true;
}
