#include "actions/element_value_list.h"

#include "common/param_string.h"
#include "data/folder_commands.h"
#include "engine/model/form_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "startup/text_table.h"

bool EditElementValueList(int16_t formIndex, int32_t elementID, RecordData& record)
{
    ModelState& m = Model();
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return false;
    FormDef& form = m.Forms[formIndex];
    const int16_t e = GetElementIndex(elementID, form);
    if (e < 0)
        return false;
    ElementDef& element = form.Elements[static_cast<size_t>(e)];
    QString key;
    QString caption;
    switch (GetParLong(element.Params, QStringLiteral("combo_type"))) {
    case 0:
        key = QStringLiteral("liststr");
        caption = GetText(2650, 1);
        break;
    case 1: {
        const QString value = zqGetData(record, GetParLong(element.Params, QStringLiteral("base_on")));
        key = QStringLiteral("liststr_") + value;
        caption = GetText(5490, 0) + QLatin1Char(' ') + value;
        break;
    }
    default:
        return true;
    }
    bool ok = false;
    const QString edited = FolderCommandCalls().InputText(caption, GetPar(element.Params, key), true, ok);
    if (!ok)
        return false;
    SetPar(element.Params, key, edited);
    SaveFormsEl();
    return true;
}
