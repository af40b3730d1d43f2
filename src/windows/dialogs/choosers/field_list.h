#pragma once
// Choosing one field of a form in the field chooser, filtered by what the caller needs; and
// the "table" kind, a check list of the form's fields that become its record-table columns.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The filter kinds, by the kind text or the parameter type code of the action catalogue.
enum class FieldFilter {
    None,
    Simple,
    Editable,
    EditableOrMulti,
    MultiRecord,
    OnlyRelation,
    FolderField,
    SpellText,
    Image,
    Selectable,
    Combo,
    Import,
    Table
};
// kindCode -1 takes the kind text; any other code decides alone (unknown codes: no filter).
FieldFilter ResolveFieldFilter(const QString& kindText, int16_t kindCode);
// Whether the filter lets the element through (before the value and title tests).
bool FieldFilterAdmits(FieldFilter filter, const FormDef& form, const ElementDef& element);

// The chooser's lists for a form and a filter; the special entries of "import" and "table"
// included. The form's two extra record-table columns are FormFlag6 and FormFlag7.
struct FieldEntries {
    QStringList Names, Keys, Icons;
    int Count = 0;
};
FieldEntries BuildFieldEntries(const FormDef& form, FieldFilter filter);
// Writes the ticked keys (joined by CR LF) back as the form's record-table columns.
void ApplyTableColumns(FormDef& form, const QString& tickedKeys);

// Shows the fields of the form with the current one preselected and answers the chosen
// field's ID (the given one after a cancel, 0 for "None"). Under "table" the answer is 0 and
// the ticks become the record-table columns. caption "" takes the default title.
int32_t BuildFieldList(int32_t formId, int32_t currentFieldId, const QString& caption, const QString& prompt,
                       const QString& kindText, int16_t kindCode);
