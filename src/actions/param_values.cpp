// The display texts of stored action parameter values, one line each, for the action editor,
// the script's action descriptions and the dialogs that show a chosen value.
#include "actions/param_values.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/string_list.h"
#include "data/conditions.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/records/sort_levels.h"
#include "formula/value_format.h"
#include "startup/char_codes.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

// Shown for an ID that finds no folder, query, script or table style. A form, field, record,
// report style or import or export definition that is not found gives the empty text instead.
const QString kUnknown = QStringLiteral("???");

// The clamp comes before the cast, because converting a double outside the range of int32_t is
// undefined in C++.
int32_t NumberOf(const QString& value)
{
    return static_cast<int32_t>(ClampToLong(ValD(value)));
}

// The pointer leads into the model's own list of forms and is null for an unknown ID. Use it at
// once and do not keep it across a change of the forms.
const FormDef* FormOfId(int32_t formID)
{
    const int32_t index = GetFormIndex(formID);
    return index >= 0 ? &Model().Forms[index] : nullptr;
}

QString FormName(int32_t formID)
{
    const FormDef* form = FormOfId(formID);
    return form ? form->Name : QString();
}

// The field's name when the form has it, else nothing.
const ElementDef* FieldOf(int32_t formID, int32_t fieldID)
{
    const FormDef* form = FormOfId(formID);
    if (!form || !FormHasField(formID, fieldID))
        return nullptr;
    // A negative index is turned into null before the cast to size_t, which would make it a huge
    // subscript.
    const int16_t index = GetElementIndex(fieldID, *form);
    return index >= 0 ? &form->Elements[static_cast<size_t>(index)] : nullptr;
}

// Form "Orders" with field "Date" gives "Orders: Date". An unknown form or field gives the empty
// text, which DescribeRecordSource tests for to fall back on its general wording.
QString DescribeField(int32_t formID, int32_t fieldID)
{
    const ElementDef* field = FieldOf(formID, fieldID);
    return field ? FormName(formID) + QStringLiteral(": ") + field->Name : QString();
}

QString DescribeFieldRef(const QString& value)
{
    return DescribeField(FieldRefFormId(value), FieldRefElementId(value));
}

// The slot of the first entry of a table of parameter strings whose ID under idKey is id;
// the table ends at its count or its first empty entry.
int32_t SlotInTable(const std::vector<QString>& table, int32_t count, const QString& idKey, int32_t id)
{
    // The lower of the two limits holds, so a count larger than the vector cannot read past its
    // end, and a zero or negative count skips the loop and gives -1.
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(table.size()));
    for (int32_t i = 0; i < n; ++i) {
        const QString& entry = table[static_cast<size_t>(i)];
        // An entry behind a gap is not found even when it lies within the count: with slots 0 and
        // 2 filled and 1 empty, the ID in slot 2 gives -1.
        if (entry.isEmpty())
            break;
        if (GetParLong(entry, idKey) == id)
            return i;
    }
    return -1;
}

// The caller chooses the text for a missing ID through none; an entry that is found answers with
// what it holds under nameKey.
QString NameInTable(const std::vector<QString>& table, int32_t count, const QString& idKey, int32_t id,
                    const QString& nameKey, const QString& none)
{
    const int32_t slot = SlotInTable(table, count, idKey, id);
    return slot < 0 ? none : GetPar(table[static_cast<size_t>(slot)], nameKey);
}

QString QueryName(int32_t id, const QString& none)
{
    const DatabaseDef& db = Model().DatabaseNow;
    // Both the stored count and the vector's size bound the search. An ID of 0 means no query
    // here, so it gives none even if an entry carries 0.
    for (int32_t i = 0; i < db.QueryCount && i < static_cast<int32_t>(db.Queries.size()); ++i)
        if (db.Queries[static_cast<size_t>(i)].ID == id && id != 0)
            return db.Queries[static_cast<size_t>(i)].Name;
    return none;
}

QString FolderName(int32_t id, const QString& none)
{
    // The ID is checked before the load, so zero, negative and unknown IDs give none without a
    // folder being read.
    if (id <= 0 || !IsRootEl(id))
        return none;
    RootData root;
    LoadRootEl(id, root, 0, false);
    return root.Name;
}

QString DescribeRecord(int32_t id)
{
    if (!IsRecAvailable(id))
        return QString();
    const EngineHooks& h = EngineCalls();
    // The hook is tested before the call, so a program that has not set it gets the empty text.
    return h.GetRecordTitleByID ? h.GetRecordTitleByID(id) : QString();
}

QString DescribeTextOutput(const QString& value)
{
    if (!IsValidFormItemRef(value))
        return QString();
    const int16_t formIndex = GetFormItemRefFormIndex(value);
    const int16_t index = GetFormItemRefIndex(value);
    if (formIndex < 0)
        return QString();
    const FormDef& form = Model().Forms[formIndex];
    return index < static_cast<int16_t>(form.Templates.size())
               ? form.Templates[static_cast<size_t>(index)].Name
               : QString();
}

QString Taken(const QString& value, const char* format)
{
    return FormatByFormatString(value, QString::fromLatin1(format));
}

// The first two characters give the kind, and the rest is read by a rule for that kind. Kinds
// without a case of their own show just the general text for the kind.
QString DescribeRecordSource(const QString& value)
{
    const int kind = ClampedInt32(ValD(value.left(2)));
    QString text = GetText(3990, kind);
    switch (kind) {
    case 5:
        // A variable name starts at the fifth character: "5   Total" is kind 5 and ends in ":
        // [$Total]".
        return GetText(473, 0) + QStringLiteral(": [$") + value.mid(4).trimmed() + QLatin1Char(']');
    case 8: {
        const int32_t form = NumberOf(Taken(value, "text FROMREL_FORM;UPTO ;"));
        const int32_t field = NumberOf(Taken(value, "text FROMREL_FIELD;UPTO ;"));
        const QString described = DescribeField(form, field);
        // When the form or field no longer exists, the kind's general text loaded above is
        // returned.
        if (described.isEmpty())
            return text;
        text = described;
        if (Taken(value, "text FROMREL_RECS;") == QLatin1String("sel"))
            text += QStringLiteral(" (") + GetText(3035, 3) + QLatin1Char(')');
        return text;
    }
    case 9:
        return ReplaceStar(GetText(473, 1), FolderName(NumberOf(Taken(value, "text FROM F ;")), kUnknown));
    case 10:
        return ReplaceStar(GetText(473, 2), QueryName(NumberOf(Taken(value, "text FROM Q ;")), kUnknown));
    default:
        return text;
    }
}

// Lists the fields in level order, with " desc" after a descending one, as in "Name, Date desc".
// An unknown form, or levels with no field that still exists, leave the text empty and so give the
// default wording at the end.
QString DescribeSort(const QString& value)
{
    const SortLevels levels = ParseSortString(value);
    QString text;
    if (FormOfId(levels.FormID)) {
        // The second limit keeps the subscripts within the fixed number of levels, whatever count
        // was parsed.
        for (int i = 0; i < levels.Count && i < kMaxSortLevels; ++i) {
            const ElementDef* field = FieldOf(levels.FormID, levels.Fields[static_cast<size_t>(i)]);
            if (!field)
                continue;
            if (i > 0)
                text += QStringLiteral(", ");
            text += field->Name;
            if (levels.Descending[static_cast<size_t>(i)])
                text += QStringLiteral(" desc");
        }
    }
    return text.isEmpty() ? GetText(1312, 0) : text;
}

// Removes blanks at the end only. Unlike QString::trimmed it leaves leading blanks, tabs and line
// breaks, so DescribeConditions can close up the text before a bracket without touching its start.
QString RightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// Builds the conditions from left to right, joined by connectors and brackets, and with withForm
// set wraps them as "Form And (...)". An unknown form drops the wrapping but keeps the conditions.
QString DescribeConditions(const QString& value, bool withForm)
{
    if (value.isEmpty())
        return QString();
    RuleSet set = ConditionsFromString(value, false);
    const FormDef* form = withForm ? FormOfId(set.FormID) : nullptr;
    QString r;
    if (form)
        r = form->Name + QStringLiteral(" And (");
    const int c = set.Count;
    // The condition in slot 0 is never written out, so a count below 2 means there are none. A
    // count of 3 stands for two conditions, in slots 1 and 2.
    if (c < 2) {
        r = r.trimmed() + GetText(2600, 2);
    } else {
        for (int i = 0; i < c && i < static_cast<int>(set.Conditions.size()); ++i) {
            const RuleCondition& entry = set.Conditions[static_cast<size_t>(i)];
            if (i > 0)
                r += ConditionText(set.FormID, entry) + QLatin1Char(' ');
            // Closing brackets follow their condition directly, so the blank added after the
            // condition is trimmed first.
            r = RightTrimmed(r) +
                GetIndent(0, GetParLong(entry.Params, QStringLiteral("br_c")), QStringLiteral(")"));
            // The connector belongs to the condition before it, so the last one gets none. With a
            // count of 3, slot 1 writes a connector and slot 2 does not.
            if (i > 0 && i < c - 1)
                r += QLatin1Char(' ') +
                     GetText(2600, GetParLong(entry.Params, QStringLiteral("isor")) == 1 ? 1 : 0);
            // The opening brackets stored with a condition stand after its connector and so
            // enclose the next condition. Closing brackets, connector, opening brackets is the
            // order that yields "A) and (B".
            if (i > 0)
                r = RightTrimmed(r) + QLatin1Char(' ') +
                    GetIndent(0, GetParLong(entry.Params, QStringLiteral("br_o")), QStringLiteral("("));
        }
    }
    r = r.trimmed();
    // Closes the bracket opened with the form's name, so both tests of form must stay the same.
    if (form)
        r += QLatin1Char(')');
    // Without the form, a set with no conditions shows as empty; with it, the wording for no
    // conditions stays visible.
    if (!withForm && r == GetText(2600, 2))
        return QString();
    return r;
}

}  // namespace

// DT_TABLE_COLUMN is left out although its value is read as a field reference too;
// DescribeParamValue adds it by itself.
bool HoldsFieldRef(int32_t parameterType)
{
    switch (parameterType) {
    case DT_FIELD:
    case DT_FIELD_EDITABLE_MR:
    case DT_FIELD_MR:
    case DT_FIELD_REL:
    case DT_FIELD_ROOT:
    case DT_FIELD_SPELL:
    case DT_FIELD_IMAGE:
    case DT_FIELD_SELECTABLE:
        return true;
    default:
        return false;
    }
}

int32_t TableStyleSlotById(int32_t id)
{
    const DatabaseDef& db = Model().DatabaseNow;
    return SlotInTable(db.TableStyles, db.TableStyleCount, QStringLiteral("ts_id"), id);
}

QString JoinFormTextFormula(int32_t formID, const QString& formula)
{
    // The fixed width replaces a separator: form 42 is stored as "42" and four blanks, then the
    // formula. leftJustified pads but does not cut, so the split works for IDs of up to six
    // characters.
    return QString::number(formID).leftJustified(kFormIdWidth, QLatin1Char(' ')) + formula;
}

int32_t FormIdOfFormTextFormula(const QString& value)
{
    return NumberOf(value.left(kFormIdWidth));
}

QString FormulaOfFormTextFormula(const QString& value)
{
    // A value of six characters or fewer has no formula and gives the empty text. Blanks at the
    // start of the formula are kept.
    return value.mid(kFormIdWidth);
}

QString DescribeParamValue(int32_t parameterType, const QString& value)
{
    const DatabaseDef& db = Model().DatabaseNow;
    // Field references are answered before the switch, which is why their types have no case
    // below.
    if (HoldsFieldRef(parameterType) || parameterType == DT_TABLE_COLUMN)
        return DescribeFieldRef(value);
    switch (parameterType) {
    case DT_TEXT:
    case DT_FILE:
    case DT_DB_FILE:
    case DT_SAVE_FILE:
    case DT_TEXT_FORMULA_FORM:
    case DT_TEXT_FORMULA:
    case DT_TEXT_FORMULA_LINE:
    case DT_TEXT_FORMULA_FORM_LINE:
        return value;
    case DT_DATA_FORMAT: {
        // Only the first colon separates, so later ones stay in the text: "x:a:b" shows "a:b".
        // Without a colon nothing is shown.
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        return colon < 0 ? QString() : value.mid(colon + 1);
    }
    case DT_ROOT_ID:
        // A folder is stored either as a number or as "vari" and a variable's name: "variTotal"
        // shows "[$Total]".
        if (value.startsWith(QLatin1String("vari")))
            return QStringLiteral("[$") + value.mid(4) + QLatin1Char(']');
        return FolderName(NumberOf(value), kUnknown);
    case DT_REC_ID:
        return DescribeRecord(NumberOf(value));
    case DT_FORM_ID:
        return FormName(NumberOf(value));
    case DT_QUERY_ID:
        return QueryName(NumberOf(value), kUnknown);
    case DT_TEXTOUT:
        return DescribeTextOutput(value);
    case DT_IMPORT_ID:
    case DT_EXPORT_ID:
        return NameInTable(db.ImExDefs, db.ImExCount, QStringLiteral("id"), NumberOf(value),
                           QStringLiteral("name"), QString());
    case DT_FORMULA:
    case DT_FORMULA_NO_FORM:
        // The value is stored as character codes, so it must be decoded before the formula's
        // source text can be taken from it.
        return GetMathSourceText(DecodeCharCodes(value));
    case DT_FORM_TEXT_FORMULA:
        return FormulaOfFormTextFormula(value);
    case DT_RECORD_SOURCE:
    case DT_RECORD_SOURCE_VAR:
    case DT_RECORD_SOURCE_SET:
        return DescribeRecordSource(value);
    case DT_INPUT_REC:
    case DT_REC_CHOICE:
        return QStringLiteral("Custom...");
    case DT_SORT:
        return DescribeSort(value);
    case DT_TABLE_STYLE:
        return value.isEmpty() ? QStringLiteral("Default") : QStringLiteral("Custom...");
    case DT_REPORT_STYLE: {
        const int32_t id = NumberOf(value);
        // The index is used only when the search found one, and an ID of 0 counts as no style.
        if (const std::optional<int32_t> index = FindRSIndex(id); index && id != 0)
            return ReportTables().Styles[static_cast<size_t>(*index)].Name;
        return QString();
    }
    case DT_TABLE_STYLE_ID:
        return NameInTable(db.TableStyles, db.TableStyleCount, QStringLiteral("ts_id"), NumberOf(value),
                           QStringLiteral("ts_name"), kUnknown);
    case DT_VARIABLE:
        return QStringLiteral("[$") + value + QLatin1Char(']');
    case DT_SCRIPT_ID: {
        const int32_t id = NumberOf(value);
        for (const UserFunction& f : Model().UserFunctions)
            if (f.ID == id && id != 0)
                return f.Name;
        return kUnknown;
    }
    case DT_CONDITIONS:
    case DT_CONDITIONS_PLAIN:
        // The two types share one stored form and differ only in whether the form's name frames
        // the text.
        return DescribeConditions(value, parameterType == DT_CONDITIONS);
    case DT_PARSER_ID:
        return NameInTable(db.Parsers, db.ParserCount, QStringLiteral("id"), NumberOf(value),
                           QStringLiteral("name"), QStringLiteral("?"));
    case DT_OUTLOOK_FOLDER: {
        // The text shown ends at the first line break; a value without one is treated as unknown.
        const qsizetype end = value.indexOf(QStringLiteral("\r\n"));
        return end < 0 ? kUnknown : value.left(end);
    }
    case DT_LIST_ITEM:
        // The first five characters are not shown, and a value no longer than that gives the empty
        // text.
        return value.mid(5);
    default:
        return QString();
    }
}
