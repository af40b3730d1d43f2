// What a report element shows: its caption, the form its field comes from, and the class of
// its value.
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

// The field element's field in the form it belongs to; nullptr when it is not there.
const ElementDef* FieldOf(const ReportElement& element, int32_t areaFormID)
{
    // The element's own settings decide the form first, then the ID under "field" is looked up on
    // that form. The pointer goes into the model's element array, so it is for use at once, not
    // for keeping across changes to the form.
    const int32_t formIndex = GetFormIndex(GetRecSourceForm(element, areaFormID));
    if (formIndex < 0)
        return nullptr;
    const FormDef& form = Model().Forms[formIndex];
    const int16_t index = GetElementIndex(GetParLong(element.Pars, QStringLiteral("field")), form);
    return index >= 0 ? &form.Elements[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// The area's form is the default. A nonzero rec_source switches to the form ID stored in the
// element itself, which FieldOf then looks up like any other.
int32_t GetRecSourceForm(const ReportElement& element, int32_t formID)
{
    if (ValD(GetPar(element.Pars, QStringLiteral("rec_source"))) == 0)
        return formID;
    return GetParLong(element.Pars, QStringLiteral("rec_source_form"));
}

bool FieldHoldsStoredFile(const ElementDef& field)
{
    // A button field counts only when its "doing" setting is kDoingFile; other button fields hold
    // plain values.
    return field.Kind == kElementImage || (field.Kind == kElementButtonField &&
                                           GetParLong(field.Params, QStringLiteral("doing")) == kDoingFile);
}

bool IsStoredFileField(const ReportElement& element, int32_t areaFormID)
{
    if (element.Kind != kReportField)
        return false;
    const ElementDef* field = FieldOf(element, areaFormID);
    return field && FieldHoldsStoredFile(*field);
}

// Figures out the class from the element kind alone, except for field elements, where the kind of
// the field on the form decides.
int16_t GetElementValueKind(const ReportArea& area, int elementIndex)
{
    if (elementIndex < 0 || elementIndex >= UsedElements(area))
        return 0;
    const ReportElement& e = area.Elements[static_cast<size_t>(elementIndex)];
    switch (e.Kind) {
    case kReportImage:
    case kReportFigure:
    case kReportChart:
        return 2;
    case kReportField: {
        // A field no longer on its form counts as a label.
        const ElementDef* field = FieldOf(e, area.FormID);
        const int16_t kind = field ? field->Kind : static_cast<int16_t>(kElementLabel);
        if (kind == kElementImage)
            return 1;
        if (kind == kElementMultiRecord)
            return 3;
        if (kind == kElementRichText)
            return 4;
        return 0;
    }
    default:
        return 0;
    }
}

QString GetElementCaption(int elementIndex, const ReportArea& area, const QString& mode)
{
    // An index outside the used elements, such as -1 for no selection, gives an empty caption even
    // in "tip" mode.
    if (elementIndex < 0 || elementIndex >= UsedElements(area))
        return QString();
    const ReportElement& e = area.Elements[static_cast<size_t>(elementIndex)];
    QString caption, prefix;
    switch (e.Kind) {
    case kReportText:
        caption = GetPar(e.Pars, QStringLiteral("text"));
        prefix = QStringLiteral("TEXT: ");
        break;
    case kReportField: {
        // A field that is not on its form leaves the caption empty, yet the tip still shows "DATA:
        // ".
        const ElementDef* field = FieldOf(e, area.FormID);
        caption = field ? field->Name : QString();
        prefix = QStringLiteral("DATA: ");
        break;
    }
    case kReportFormula:
        caption = GetMathSourceText(e.Formula);
        prefix = QStringLiteral("MATH: ");
        break;
    case kReportSpecial: {
        // Specials 0 and 8 show the text stored in "specname" and 14 shows "specvar". The rest of
        // 1 to 13 come from text table 1505 without their first character: n = 3 gives entry 3
        // from its second character on. Other numbers leave the caption empty.
        const int32_t n = GetParLong(e.Pars, QStringLiteral("spec"));
        if (n == 0 || n == 8)
            caption = GetPar(e.Pars, QStringLiteral("specname"));
        else if (n == 14)
            caption = GetPar(e.Pars, QStringLiteral("specvar"));
        else if (n > 0 && n < 15)
            caption = GetText(1505, n).mid(1);
        prefix = QStringLiteral("SPEC: ");
        break;
    }
    case kReportImage:
        caption = GetText(1506, 0);
        prefix = QStringLiteral("IMAG: ");
        break;
    case kReportFigure:
        caption = GetText(1506, 1);
        prefix = QStringLiteral("FIGU: ");
        break;
    // Charts and unknown kinds get neither caption nor prefix, so their tip is empty too.
    default:
        break;
    }
    if (mode == QLatin1String("tip"))
        return prefix + caption;
    return caption;
}

// Goes from form ID to form, from "field" to the element on it, and from that element's
// rel_rectype to the linked form's index. rec_source is not read here, so formID must already be
// the form that owns the field. A missing form or field ends the search with -1.
int16_t GetRelatedFormIndex(const QString& pars, int32_t formID)
{
    const int32_t formIndex = GetFormIndex(formID);
    if (formIndex < 0)
        return -1;
    const FormDef& form = Model().Forms[formIndex];
    const int16_t index = GetElementIndex(GetParLong(pars, QStringLiteral("field")), form);
    if (index < 0)
        return -1;
    const ElementDef& field = form.Elements[static_cast<size_t>(index)];
    return static_cast<int16_t>(GetFormIndex(GetParLong(field.Params, QStringLiteral("rel_rectype"))));
}
