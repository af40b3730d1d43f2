#include "windows/dialogs/choosers/element_list.h"

#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"

void FillElementList(ui::ComboBox& list, int32_t formID, int32_t selectedID, bool hideSystem, bool clearFirst)
{
    const int32_t index = GetFormIndex(formID);
    if (index < 0) {
        if (clearFirst)
            list.Clear();
        return;
    }
    const FormDef& form = Model().Forms[index];
    // Put in at once: a form of hundreds of fields fills several lists of a dialog.
    QStringList names;
    QList<int> ids;
    int selected = -1;
    for (int e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e) {
        const ElementDef& element = form.Elements[static_cast<size_t>(e)];
        if (!FieldKeepsValue(element, true) || (hideSystem && element.IsSystem))
            continue;
        if (element.ID == selectedID)
            selected = int(names.size());
        names << element.Name;
        ids << element.ID;
    }
    // A sorted list puts each entry in its own place: the choice is found by its ID there.
    if (list.Sorted()) {
        if (clearFirst)
            list.Clear();
        list.AddItems(names, ids);
        for (int i = 0; selected >= 0 && i < list.ListCount(); ++i)
            if (list.ItemData(i) == selectedID) {
                list.SetListIndex(i);
                break;
            }
        return;
    }
    if (clearFirst) {
        list.SetItems(names, ids, selected);
        return;
    }
    const int first = list.ListCount();
    list.AddItems(names, ids);
    if (selected >= 0)
        list.SetListIndex(first + selected);
}
