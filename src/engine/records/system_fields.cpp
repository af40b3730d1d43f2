/*
 * Resolves a field reference to a field ID by stripping its delimiters, then trying the fixed
 * system names, then the elements of the given form. A system name therefore wins over a form
 * element of the same name, and needs no valid form.
 */
#include "engine/records/system_fields.h"

#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"

#include <algorithm>

namespace {

struct SystemFieldName {
    const char* name;
    int32_t id;
};

// "_root" and "_folder" name the same field: the program calls a folder a root.
constexpr SystemFieldName kSystemFields[] = {
    {"_id", kFieldRecordId},
    {"_root id", kFieldFolderId},
    {"_folder_id", kFieldFolderId},
    {"_root", kFieldFolder},
    {"_folder", kFieldFolder},
    {"_created_dt", kFieldCreated},
    {"_created_user", kFieldCreatedBy},
    {"_updated_dt", kFieldUpdated},
    {"_updated_user", kFieldUpdatedBy},
    {"_owner", kFieldOwnerLogin},
    {"_position", kFieldPosition},
    {"_access", kFieldAccess},
    {"_file_n", kFieldFileCount},
    {"_link_n", kFieldLinkCount},
    {"_find", kFieldSearch},
};

}  // namespace

int32_t ParseSystemFieldName(int16_t formIndex, const QString& reference)
{
    QString name = reference;
    // Drops one character at each end, so "[_ID]" becomes "_ID" and is then lowered to match the
    // table.
    if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('|')))
        name = name.mid(1, name.size() - 2);
    name = name.toLower();
    for (const SystemFieldName& f : kSystemFields)
        if (name == QLatin1String(f.name))
            return f.id;
    // Form index i lies in slot i + 1, so 5 slots allow the indices -1 to 3.
    if (formIndex < -1 || formIndex + 1 >= int(Model().Forms.Slots.size()))
        return -1;
    const FormDef& form = Model().Forms[formIndex];
    // The count is held between 0 and the elements present, so the loop stays inside the list.
    const size_t used =
        std::min<size_t>(size_t(std::max<int16_t>(form.ElementCount, 0)), form.Elements.size());
    for (size_t i = 0; i < used; ++i) {
        const ElementDef& el = form.Elements[i];
        if (el.Name.compare(name, Qt::CaseInsensitive) == 0 && FieldKeepsValue(el, false))
            return el.ID;
    }
    return -1;
}
