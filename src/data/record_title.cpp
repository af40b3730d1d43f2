/*
 * Gives a record's title from its form's title field, else from the form's title template, and an
 * empty text when the form is unknown or has neither.
 */
#include "data/record_title.h"

#include "common/param_string.h"
#include "data/field_text.h"
#include "data/template_fill.h"
#include "engine/model/form_lookups.h"

QString GetRecordTitle(RecordData& record)
{
    const int32_t f = GetFormIndex(record.FormID);
    if (f < 0)
        return QString();
    return GetRecordTitle(record, Model().Forms[f]);
}

QString GetRecordTitle(RecordData& record, const FormDef& form)
{
    // A title field ID whose element is not in the form falls through to the template.
    if (form.TitleFieldID != 0 && GetElementIndex(form.TitleFieldID, form) >= 0)
        return GetFieldText(record, form.TitleFieldID, false, false, QString());
    const QString templ = GetPar(form.Params, QStringLiteral("title_tf"));
    return templ.isEmpty() ? QString() : FillTemplateText(templ, record, nullptr, false);
}
