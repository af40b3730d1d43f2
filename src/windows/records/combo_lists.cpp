/*
 * Maintains the values a combo element offers, which are kept as text in the element's own
 * parameters and so are shared by the records of the form. ListKey picks the setting from
 * combo_type, and an empty key means there is no such text to change. A value the user enters goes
 * to the record through SetFieldData, while a longer list is saved with the form through
 * SaveFormsEl.
 */
#include "windows/records/combo_lists.h"

#include "common/internal_change.h"
#include "actions/element_value_list.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/users/access_levels.h"
#include "engine/model/forms_element.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_fill.h"
#include "windows/render/field_events.h"
#include "startup/dialog_results.h"
#include "startup/text_table.h"

namespace {

// Gives -1 when no element has the ID. The form index is not checked here, so EditComboValues
// rejects negative ones first.
int16_t ElementIndexOf(int16_t formIndex, int32_t fieldID)
{
    const FormDef& form = Model().Forms[formIndex];
    for (int16_t i = 0; i < form.ElementCount && static_cast<size_t>(i) < form.Elements.size(); ++i)
        if (form.Elements[static_cast<size_t>(i)].ID == fieldID)
            return i;
    return -1;
}

// The setting that holds the list the combo shows for the record; empty when its entries
// come from records, which are not edited as text.
QString ListKey(const ElementDef& el, RecordData& record)
{
    // Type 1 keeps a separate list for each value of the base_on field: with Oslo in that field
    // the key is liststr_Oslo.
    switch (GetParLong(el.Params, QStringLiteral("combo_type"))) {
    case 0:
        return QStringLiteral("liststr");
    case 1:
        return QStringLiteral("liststr_") +
               zqGetData(record, GetParLong(el.Params, QStringLiteral("base_on")));
    default:
        return QString();
    }
}

void ShowComboAgain(FormHost& host, int16_t formIndex, int16_t e, RecordData& record)
{
    // The scope lasts to the end of the function and so covers both calls. The list is filled
    // first, so that the record's value is set against the new entries.
    InternalChangeScope quiet;
    FillComboElement(host, formIndex, e, record);
    SetControlsFromRecord(host, record, formIndex,
                          Model().Forms[formIndex].Elements[static_cast<size_t>(e)].ID);
}

}  // namespace

void EditComboValues(int16_t formIndex, int32_t fieldID, RecordData& record, FormHost& host)
{
    if (formIndex < 0)
        return;
    const int16_t e = ElementIndexOf(formIndex, fieldID);
    if (e < 0)
        return;
    ElementDef& el = Model().Forms[formIndex].Elements[static_cast<size_t>(e)];
    if (!ListKey(el, record).isEmpty()) {
        EditElementValueList(formIndex, fieldID, record);
    } else if (GetParLong(el.Params, QStringLiteral("combo_type")) >= 2 && CanEditRecord(record, false)) {
        // Values from records are no list of the form's own: the entry takes a new value for
        // this record instead.
        const QString value = InputText(GetText(207, 2), zqGetData(record, fieldID), false, QString(), false,
                                        QStringLiteral("text"));
        // Result 1 means the input was cancelled. Any other result stores the answer, even an
        // empty one, whereas AddComboValue drops an empty answer.
        if (DialogResults().DialogResult != QLatin1String("1")) {
            SetFieldData(record, fieldID, value, false, false);
            ShowComboAgain(host, formIndex, e, record);
            FieldOnChange(host, record, fieldID, QString());
            return;
        }
    }
    // Also after a cancel: the combo stands on the editing entry and shows the value again.
    ShowComboAgain(host, formIndex, e, record);
}

void AddComboValue(FormHost& host, RecordData& record, int16_t controlIndex)
{
    const int16_t f = host.FormFormI;
    if (f < 0 || !CanEditRecord(record, false))
        return;
    const int16_t e = FindElementOfType(f, 4, controlIndex);
    if (e < 0)
        return;
    const QString answer =
        InputText(GetText(207, 2), QString(), false, QString(), false, QStringLiteral("text"));
    if (answer.isEmpty() || DialogResults().DialogResult == QLatin1String("1"))
        return;
    ui::ComboBox& combo = host.SomeCombo(controlIndex);
    // An answer that exactly equals an entry ends the command before the form or the record is
    // changed.
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == answer)
            return;
    ElementDef& el = Model().Forms[f].Elements[static_cast<size_t>(e)];
    const QString key = ListKey(el, record);
    if (key.isEmpty())
        return;
    // The list holds one value per line, so the answer is appended after a line break, and the
    // form elements are saved at once.
    SetPar(el.Params, key, GetPar(el.Params, key) + QStringLiteral("\r\n") + answer);
    SaveFormsEl();
    // The entry that stands for editing the list stays the last one.
    const int last = combo.ListCount() - 1;
    // Item data 1 marks the editing entry. If it stands at index 2, the new value is inserted at 2
    // and the editing entry moves to 3; without it the index is -1.
    combo.AddItem(answer, last >= 0 && combo.ItemData(last) == 1 ? last : -1);
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i).trimmed() == answer.trimmed()) {
            combo.SetListIndex(i);
            break;
        }
    SetFieldData(record, el.ID, answer, false, false);
}

void ComboElementKeyPress(FormHost& host, RecordData& record, int16_t controlIndex, int16_t keyCode)
{
    // 13 is Enter. Other keys, and combos whose canedit setting is not 1, are left alone.
    if (keyCode != 13 || host.FormFormI < 0)
        return;
    const int16_t e = FindElementOfType(host.FormFormI, 4, controlIndex);
    if (e >= 0 && GetParLong(Model().Forms[host.FormFormI].Elements[static_cast<size_t>(e)].Params,
                             QStringLiteral("canedit")) == 1)
        AddComboValue(host, record, controlIndex);
}
