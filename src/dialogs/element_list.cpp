#include "dialogs/element_list.h"

#include "engine/element_lookups.h"
#include "engine/form_lookups.h"
#include "engine/model_types.h"

void FillElementList(ui::ComboBox& list, int32_t formID, int32_t selectedID, bool hideSystem, bool clearFirst)
{
    if (clearFirst)
        list.Clear();
    const int32_t index = GetFormIndex(formID);
    if (index < 0)
        return;
    const FormDef& form = Model().Forms[index];
    for (int e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e) {
        const ElementDef& element = form.Elements[static_cast<size_t>(e)];
        if (!FieldKeepsValue(element, true) || (hideSystem && element.IsSystem))
            continue;
        list.AddItem(element.Name);
        list.SetItemData(list.NewIndex(), element.ID);
        if (element.ID == selectedID)
            list.SetListIndex(list.NewIndex());
    }
}
