/*
 * Asks the user for one action parameter and turns the answer into the text stored for it.
 * EnterParamValue picks the prompt by parameter type; the prompt takes IDs or decoded settings out
 * of the old value, opens choosers through the shared hook table and writes the answer back in the
 * same text form. Some prompts depend on the previous parameter, which names a form, field or
 * folder, so that one has to be filled in first; the input-record prompt also writes to it. What a
 * cancel leaves depends on the prompt: many keep the old value, others give the empty text.
 */
#include "actions/param_prompts.h"
#include "engine/model/element_kinds.h"

#include "actions/param_values.h"
#include "actions/record_sources.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "common/string_list.h"
#include "engine/database/table_style_defaults.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "formula/value_format.h"
#include "platform/vb/module_reset.h"
#include "startup/char_codes.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <algorithm>

#include <cmath>

namespace {

ParamPromptHooks DefaultParamPromptHooks()
{
    ParamPromptHooks h;
    // The value is returned as well as ok being cleared, because LineOfText uses the returned text
    // and does not look at ok.
    h.InputText = [](const QString&, const QString& value, const QString&, bool& ok) {
        ReportMissingHook("InputText");
        ok = false;
        return value;
    };
    h.AskSaveFile = [](const QString&, const QString&) {
        ReportMissingHook("AskSaveFile");
        return QString();
    };
    // Exactly -1, not just any negative number: SortPrompt and TableStylePrompt compare with -1,
    // while the other callers test for below zero.
    h.ChooseForm = [](int32_t, const QString&) {
        ReportMissingHook("ChooseForm");
        return int32_t{-1};
    };
    h.ChooseField = [](int32_t, int32_t, const QString&) {
        ReportMissingHook("BuildFieldList");
        return int32_t{-1};
    };
    h.EditFormula = [](const QString& optionText, int32_t) {
        ReportMissingHook("EditFieldMath");
        return optionText;
    };
    h.EditTextFormula = [](const QString& text, int32_t) {
        ReportMissingHook("ShowTFDialog");
        return text;
    };
    h.ChooseListEntry = [](const QStringList&, const QStringList&, const QString&, const QString&,
                           const QString&) {
        ReportMissingHook("SelectFieldForm");
        return QString();
    };
    h.SelectRoot = [](int32_t) {
        ReportMissingHook("SelectRoot");
        return int32_t{-1};
    };
    h.SelectRootAllowVar = [](const QString& value) {
        ReportMissingHook("SelectRootAllowVar");
        return value;
    };
    // Zero is enough for a cancel here, since RecordSourcePrompt accepts only a query ID above
    // zero.
    h.ChooseQuery = [](int32_t) {
        ReportMissingHook("ChooseQuery");
        return int32_t{0};
    };
    h.InputFormulaText = [](const QString&) {
        ReportMissingHook("InputFormulaText");
        return QString();
    };
    // RelationSource knows the answers 0 and 1; -1 falls through to its last branch and gives up
    // the whole source.
    h.InputChoice = [](const QStringList&) {
        ReportMissingHook("InputValue");
        return int32_t{-1};
    };
    h.ChooseStarListItem = [](const QString&, const QString& value) {
        ReportMissingHook("ChooseStarListItem");
        return value;
    };
    h.ChooseDataFormat = [](int16_t, int16_t current, QString&) {
        ReportMissingHook("ChooseDataFormat");
        return current;
    };
    h.ChooseReportStyle = [](int32_t current) {
        ReportMissingHook("ChooseReportStyle");
        return current;
    };
    h.SelectScript = [](int32_t current) {
        ReportMissingHook("SelectScript");
        return current;
    };
    h.InputRecord = [](int32_t current) {
        ReportMissingHook("InputRecordIntoRoot");
        return QString::number(current);
    };
    h.ChooseTextOutput = [](const QString& current) {
        ReportMissingHook("ChooseTextOutput");
        return current;
    };
    h.ChooseImportDefinition = [](bool, int32_t current) {
        ReportMissingHook("ChooseImportDefinition");
        return current;
    };
    h.EditInputRecordSettings = [](const QString& settings, int16_t) {
        ReportMissingHook("EditInputRecordSettings");
        return settings;
    };
    h.ShowSortChooser = [](const QString& sort, int32_t) {
        ReportMissingHook("ShowSortChooser");
        return sort;
    };
    h.EditTableStyle = [](const QString& style) {
        ReportMissingHook("SelectTabbedItem");
        return style;
    };
    h.EditFileSet = [](const QString& fileSet) {
        ReportMissingHook("EditFileSet");
        return fileSet;
    };
    // With false, ConditionsPrompt returns the original text and ignores the rule set.
    h.EditConditions = [](RuleSet&) {
        ReportMissingHook("EditConditionsInOptions");
        return false;
    };
    h.ChooseParseTemplate = [](int32_t current) {
        ReportMissingHook("ChooseParseTemplate");
        return current;
    };
    h.ChooseMailFolder = [](const QString& value) {
        ReportMissingHook("OutlookInputFolder");
        return value;
    };
    // Not a dialog but a lookup: the column number serves as the caption, so captions and keys
    // stay equally long in TableColumnPrompt.
    h.TableColumnTitle = [](const QString&, int32_t, int32_t columnID) {
        ReportMissingHook("GetTableColumnTitle");
        return QString::number(columnID);
    };
    return h;
}

// The table is a function-local static, built on first use, so it is ready even when another
// file's start-up code asks for it early. A new member of ParamPromptHooks needs a default above
// and an entry in this list.
HookTable<ParamPromptHooks>& Hooks()
{
    static HookTable<ParamPromptHooks> table("ParamPromptHooks", DefaultParamPromptHooks(),
                                             {ZYM_HOOK(ParamPromptHooks, InputText),
                                              ZYM_HOOK(ParamPromptHooks, AskSaveFile),
                                              ZYM_HOOK(ParamPromptHooks, ChooseForm),
                                              ZYM_HOOK(ParamPromptHooks, ChooseField),
                                              ZYM_HOOK(ParamPromptHooks, EditFormula),
                                              ZYM_HOOK(ParamPromptHooks, EditTextFormula),
                                              ZYM_HOOK(ParamPromptHooks, ChooseListEntry),
                                              ZYM_HOOK(ParamPromptHooks, SelectRoot),
                                              ZYM_HOOK(ParamPromptHooks, SelectRootAllowVar),
                                              ZYM_HOOK(ParamPromptHooks, ChooseQuery),
                                              ZYM_HOOK(ParamPromptHooks, InputFormulaText),
                                              ZYM_HOOK(ParamPromptHooks, InputChoice),
                                              ZYM_HOOK(ParamPromptHooks, ChooseStarListItem),
                                              ZYM_HOOK(ParamPromptHooks, ChooseDataFormat),
                                              ZYM_HOOK(ParamPromptHooks, ChooseReportStyle),
                                              ZYM_HOOK(ParamPromptHooks, SelectScript),
                                              ZYM_HOOK(ParamPromptHooks, InputRecord),
                                              ZYM_HOOK(ParamPromptHooks, ChooseTextOutput),
                                              ZYM_HOOK(ParamPromptHooks, ChooseImportDefinition),
                                              ZYM_HOOK(ParamPromptHooks, EditInputRecordSettings),
                                              ZYM_HOOK(ParamPromptHooks, ShowSortChooser),
                                              ZYM_HOOK(ParamPromptHooks, EditTableStyle),
                                              ZYM_HOOK(ParamPromptHooks, EditFileSet),
                                              ZYM_HOOK(ParamPromptHooks, EditConditions),
                                              ZYM_HOOK(ParamPromptHooks, ChooseParseTemplate),
                                              ZYM_HOOK(ParamPromptHooks, ChooseMailFolder),
                                              ZYM_HOOK(ParamPromptHooks, TableColumnTitle)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

int32_t NumberOf(const QString& value)
{
    // The clamp comes before the cast because converting a double outside the 32-bit range is
    // undefined.
    return static_cast<int32_t>(ClampToLong(ValD(value)));
}

bool FormExistsWithId(int32_t formID)
{
    return GetFormIndex(formID) >= 0;
}

// Translates a field parameter type into the filter name that ChooseField receives. The names are
// passed on letter for letter, so their spelling must stay in step with the chooser; types without
// a case of their own share the default filter.
QString FieldFilter(int16_t type)
{
    switch (type) {
    case DT_FIELD:
        return QStringLiteral("simple");
    case DT_FIELD_EDITABLE_MR:
        return QStringLiteral("editable+mr");
    case DT_FIELD_MR:
        return QStringLiteral("mr");
    case DT_FIELD_REL:
        return QStringLiteral("onlyrel");
    case DT_FIELD_ROOT:
        return QStringLiteral("root_field");
    case DT_FIELD_SPELL:
        return QStringLiteral("spelltext");
    case DT_FIELD_IMAGE:
        return QStringLiteral("image");
    default:
        return QStringLiteral("selctable_field");
    }
}

// Asks for the form first, because the field list depends on it. A cancel at either step returns
// the old value whole, so a new form is never paired with an old field.
QString FieldRefPrompt(int16_t type, const QString& value)
{
    ParamPromptHooks& h = ParamPrompts();
    const int32_t form = h.ChooseForm(FieldRefFormId(value), QString());
    if (form < 0)
        return value;
    const int32_t field = h.ChooseField(form, FieldRefElementId(value), FieldFilter(type));
    if (field < 0)
        return value;
    // The field comes first and the form second: field 7 of form 3 is written "7 3".
    return QStringLiteral("%1 %2").arg(field).arg(form);
}

// The form a formula is written for, from the previous parameter: a form ID, or a field
// reference whose form part names the form.
int32_t FormulaFormIndex(const QString& previous)
{
    const double n = ValD(previous);
    // Writing the number back and comparing tells a plain ID from a reference: "12" comes back
    // unchanged and can be a form ID, while "7 3" does not and is read below as field 7 of form 3.
    if (previous == QString::number(std::trunc(n), 'f', 0) && FormExistsWithId(static_cast<int32_t>(n)))
        return GetFormIndex(static_cast<int32_t>(n));
    const int32_t form = FieldRefFormId(previous);
    return FormExistsWithId(form) ? GetFormIndex(form) : -1;
}

// Tries the reading as a field reference first and as a plain form ID second, the opposite order
// to FormulaFormIndex. It also returns an ID with 0 for none, where that one returns an index with
// -1, because the two editors expect different things.
int32_t TextFormulaFormId(const QString& previous)
{
    const int32_t refForm = FieldRefFormId(previous);
    if (FormExistsWithId(refForm))
        return refForm;
    const int32_t n = NumberOf(previous);
    return FormExistsWithId(n) ? n : 0;
}

// Builds the source text for related records from a form, a relation field and, for some fields, a
// choice of records. Form 3 and field 7 give the source code followed by " - REL_FORM3 REL_FIELD7
// REL_RECSall". A cancel at any step gives the empty text, which RecordSourcePrompt passes on as
// the new value.
QString RelationSource()
{
    ParamPromptHooks& h = ParamPrompts();
    const ModelState& m = Model();
    const int32_t current = m.FormIndexNow >= 0 ? m.Forms[m.FormIndexNow].ID : 0;
    const int32_t form = h.ChooseForm(current, QString());
    if (form < 0)
        return QString();
    const int32_t field = h.ChooseField(form, 0, QStringLiteral("onlyrel"));
    if (field < 0)
        return QString();
    QString ending = QStringLiteral(" REL_RECSall");
    const int32_t formIndex = GetFormIndex(form);
    const int16_t e = formIndex >= 0 ? GetElementIndex(field, m.Forms[formIndex]) : int16_t{-1};
    // Only a multi-record field can have a selection, so only then is the user asked whether all
    // or the selected records are meant. Other fields keep the ending for all.
    if (e >= 0 && m.Forms[formIndex].Elements[static_cast<size_t>(e)].Kind == kElementMultiRecord) {
        const int32_t answer = h.InputChoice({GetText(3035, 0), GetText(3035, 1), GetText(3035, 2)});
        if (answer == 0)
            ending = QStringLiteral(" REL_RECSall");
        else if (answer == 1)
            ending = QStringLiteral(" REL_RECSsel");
        else
            return QString();
    }
    return QStringLiteral("%1 - REL_FORM%2 REL_FIELD%3").arg(kSourceRelated).arg(form).arg(field) + ending;
}

// Offers the record sources allowed for the parameter type, then asks for whatever the chosen
// source still needs. A cancel in the list keeps the old value, but a cancel in the dialog that
// follows gives the empty text.
QString RecordSourcePrompt(int16_t type, const QString& value, const QString& note)
{
    QStringList keys, captions;
    for (const RecordSourceEntry& entry : kRecordSourceEntries) {
        // The plain type offers every entry of the table; the variable and set types offer only
        // the entries flagged for them.
        const bool offered = type == DT_RECORD_SOURCE ||
                             (type == DT_RECORD_SOURCE_VAR && entry.ForVariable) ||
                             (type == DT_RECORD_SOURCE_SET && entry.ForSet);
        if (!offered)
            continue;
        // Keys are the code behind a four-character prefix, which mid(4) strips again below: code
        // 5 becomes "ffff5" and then 5. Keys and captions must be added together, as they are
        // matched by position.
        keys << QStringLiteral("ffff%1").arg(entry.Code);
        // The codes that open a further dialog say so.
        captions << GetText(type == DT_RECORD_SOURCE ? 3990 : 3992, entry.Code) +
                        (entry.AsksFurther ? QStringLiteral("...") : QString());
    }
    // The source code is read from the first two characters only, so a code may have at most two
    // digits: "12 Q 40" preselects 12.
    const int current = ClampedInt32(ValD(value.left(2)));
    ParamPromptHooks& h = ParamPrompts();
    const QString chosen =
        h.ChooseListEntry(keys, captions, QStringLiteral("ffff%1").arg(current), note, QString());
    if (chosen.isEmpty())
        return value;
    const int code = ClampedInt32(ValD(chosen.mid(4)));
    switch (code) {
    case kSourceFolder: {
        // The folder number inside the old value is preselected. The answer must be above zero and
        // an existing folder, otherwise the source becomes empty.
        const int32_t root =
            h.SelectRoot(NumberOf(FormatByFormatString(value, QStringLiteral("text FROM F ;"))));
        return root > 0 && IsRootEl(root) ? QStringLiteral("%1 F %2").arg(kSourceFolder).arg(root)
                                          : QString();
    }
    case kSourceQuery: {
        const int32_t query =
            h.ChooseQuery(NumberOf(FormatByFormatString(value, QStringLiteral("text FROM Q ;"))));
        return query > 0 ? QStringLiteral("%1 Q %2").arg(kSourceQuery).arg(query) : QString();
    }
    case kSourceVariable: {
        const QString name = h.InputFormulaText(QString());
        return name.isEmpty() ? QString() : QString::number(kSourceVariable) + QStringLiteral(" - ") + name;
    }
    case kSourceRelated:
        return RelationSource();
    // The remaining sources need no further detail, so the bare code is the whole value.
    default:
        return QString::number(code);
    }
}

QString LineOfText(const QString& value, const QString& filter)
{
    bool ok = false;
    return ParamPrompts().InputText(GetText(499, 0), value, filter, ok);
}

// The settings of a record input dialog, the folder taken from the previous parameter and
// written back into it.
QString InputRecordSettingsPrompt(const QString& value, QString& previous)
{
    // The settings are stored encoded, so they are decoded before any key is read or set and
    // encoded again at the end. The folder is put in before the dialog and read back after it,
    // since mode 1 lets the user change it there.
    QString settings = DecodeText(value);
    SetPar(settings, QStringLiteral("inputrec_rootid"), previous);
    settings = ParamPrompts().EditInputRecordSettings(settings, 1);
    previous = GetPar(settings, QStringLiteral("inputrec_rootid"));
    return EncodeText(settings);
}

// The settings of a record choice among the records of the form the previous parameter names:
// a new form starts from its default table style.
QString RecordChoicePrompt(const QString& value, const QString& previous)
{
    QString settings = DecodeText(value);
    // A table style belongs to one form. When the form named by the previous parameter differs
    // from the stored one, the old style is replaced, because its columns would refer to the other
    // form.
    if (GetPar(settings, QStringLiteral("inputrec_formid")) != previous) {
        SetPar(settings, QStringLiteral("inputrec_formid"), previous);
        QString style;
        InitTableStyle(style, NumberOf(previous), 0, 1, QStringLiteral("N-N-M"));
        // The style is a parameter string inside another one, so it is encoded on its own here and
        // once more with the whole settings on return.
        SetPar(settings, QStringLiteral("inputrec_ts"), EncodeText(style));
    }
    SetPar(settings, QStringLiteral("inputrec_rootid"), QStringLiteral("3"));
    // These switches are set on each call, whatever the stored settings held. Mode 0 below keeps
    // the folder fixed, so nothing is written back to the previous parameter.
    for (const char* key :
         {"inputrec_ts_use", "inputrec_no_root", "inputrec_blockfolder", "inputrec_blocknew"})
        SetPar(settings, QLatin1String(key), QStringLiteral("1"));
    return EncodeText(ParamPrompts().EditInputRecordSettings(settings, 0));
}

QString SortPrompt(const QString& value)
{
    ParamPromptHooks& h = ParamPrompts();
    // The number read from the old sort text preselects the form. A cancel here gives the empty
    // text, while a cancel in the sort chooser returns the old sort.
    const int32_t form = h.ChooseForm(NumberOf(value), GetText(1315, 0));
    if (form == -1)
        return QString();
    return h.ShowSortChooser(value, form);
}

QString TableStylePrompt(const QString& value)
{
    ParamPromptHooks& h = ParamPrompts();
    QString style;
    // An unset style starts from the first database style made for the chosen form, or from an
    // empty one if there is none. A value already set is decoded and edited directly, without
    // asking for a form.
    if (value.isEmpty()) {
        const int32_t form = h.ChooseForm(0, QString());
        if (form == -1)
            return QString();
        const DatabaseDef& db = Model().DatabaseNow;
        // The smaller of the stored count and the real list size limits the loop, so a count that
        // is too high cannot read past the end.
        const int32_t n = std::min<int32_t>(db.TableStyleCount, static_cast<int32_t>(db.TableStyles.size()));
        for (int32_t i = 0; i < n; ++i) {
            const QString& candidate = db.TableStyles[static_cast<size_t>(i)];
            if (GetParLong(candidate, QStringLiteral("ts_form_id")) == form) {
                style = candidate;
                break;
            }
        }
    } else {
        style = DecodeText(value);
    }
    const QString edited = h.EditTableStyle(style);
    // A cancelled dialog leaves an unset style unset.
    if (value.isEmpty() && edited == style && style.isEmpty())
        return QString();
    // A style found for the form is stored even if the dialog returned it unchanged; only an empty
    // one stays unset.
    return EncodeText(edited);
}

// The styles from the third slot on; the first two are the program's own.
QString TableStyleIdPrompt(const QString& value)
{
    const DatabaseDef& db = Model().DatabaseNow;
    QStringList keys, captions;
    const int32_t n = std::min<int32_t>(db.TableStyleCount, static_cast<int32_t>(db.TableStyles.size()));
    for (int32_t i = 2; i < n; ++i) {
        const QString& style = db.TableStyles[static_cast<size_t>(i)];
        // The key carries the style's ID, not its slot, so the stored value does not depend on the
        // style's position in the list.
        keys << QStringLiteral("ffff") + QString::number(GetParLong(style, QStringLiteral("ts_id")));
        captions << GetPar(style, QStringLiteral("ts_name"));
    }
    const QString chosen = ParamPrompts().ChooseListEntry(keys, captions, QStringLiteral("ffff") + value,
                                                          QString(), GetText(853, 0));
    if (chosen.isEmpty())
        return value;
    return QString::number(static_cast<int32_t>(ClampToLong(ValD(chosen.mid(4)))));
}

QString ConditionsPrompt(const QString& value)
{
    // The dialog works on a rule set parsed from the value. On a cancel the original text is
    // returned rather than written out anew, so it stays exactly as it was.
    RuleSet conditions = ConditionsFromString(value, false);
    if (!ParamPrompts().EditConditions(conditions))
        return value;
    return ConditionsToString(conditions);
}

// A column of the table a multi-record field shows: the field comes from the previous
// parameter, the columns from the table style in the field's settings.
QString TableColumnPrompt(const QString& value, const QString& previous)
{
    // Without a known form and field in the previous parameter there is no table to take columns
    // from, and the value becomes empty.
    const int32_t formIndex = GetFormIndex(FieldRefFormId(previous));
    if (formIndex < 0)
        return QString();
    const FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    const int16_t e = GetElementIndex(FieldRefElementId(previous), form);
    if (e < 0)
        return QString();
    const QString style = form.Elements[static_cast<size_t>(e)].Params;
    const int32_t tableForm = static_cast<int32_t>(GetParLong(style, QStringLiteral("ts_form_id")));
    const int32_t count = static_cast<int32_t>(GetParLong(style, QStringLiteral("ts_col_n")));
    ParamPromptHooks& h = ParamPrompts();
    QStringList keys, captions;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t column = static_cast<int32_t>(GetParLong(style, QStringLiteral("ts_col_id%1").arg(i)));
        // A column whose field the table's form does not have is left out, so it cannot be chosen.
        if (!FormHasField(tableForm, column))
            continue;
        keys << QStringLiteral("ffff") + QString::number(column);
        captions << h.TableColumnTitle(style, tableForm, column);
    }
    // An empty value is replaced by a reference to field 0, which preselects the key "ffff0".
    const QString current = value.isEmpty() ? QStringLiteral("0 0") : value;
    const QString chosen = h.ChooseListEntry(
        keys, captions, QStringLiteral("ffff") + QString::number(FieldRefElementId(current)), QString(),
        GetText(853, 0));
    if (chosen.isEmpty())
        return value;
    // Written as a field reference, column first. The form is the one the table shows, not the
    // form that holds the multi-record field.
    return QStringLiteral("%1 %2").arg(static_cast<int32_t>(ClampToLong(ValD(chosen.mid(4))))).arg(tableForm);
}

}  // namespace

ParamPromptHooks& ParamPrompts()
{
    return Hooks().Calls();
}

void InstallParamPromptHooks(const ParamPromptHooks& calls)
{
    Hooks().Install(calls);
}

void ResetParamPromptHooks()
{
    Hooks().Reset();
}

// Field-reference types are handled before the switch and have no case in it. The previous
// parameter is passed by reference because the input-record prompt replaces it; the other prompts
// only read it.
QString EnterParamValue(int16_t parameterType, const QString& value, const QString& list, QString& previous,
                        const QString& note)
{
    ParamPromptHooks& h = ParamPrompts();
    if (HoldsFieldRef(parameterType))
        return FieldRefPrompt(parameterType, value);
    switch (parameterType) {
    case DT_TEXT:
        return LineOfText(value, QString());
    case DT_FILE:
        // Every file: the filter pair of the file dialogs, "*" where the original had "*.*".
        return LineOfText(value, QStringLiteral("All Files|*"));
    case DT_DB_FILE:
        return LineOfText(value, Globals().OpenFileFilter);
    case DT_SAVE_FILE: {
        // Both the empty text and the word "cancel" count as a cancel and keep the old path.
        const QString path = h.AskSaveFile(QStringLiteral("*"), value);
        return path.isEmpty() || path == QLatin1String("cancel") ? value : path;
    }
    case DT_ROOT_ID:
        return h.SelectRootAllowVar(value);
    case DT_FORM_ID: {
        const int32_t form = h.ChooseForm(NumberOf(value), QString());
        return form < 0 ? value : QString::number(form);
    }
    case DT_QUERY_ID:
        return QString::number(h.ChooseQuery(NumberOf(value)));
    case DT_FORMULA:
    case DT_FORMULA_NO_FORM: {
        // The editor gets a form index here, not an ID; -1 stands for a formula without a form.
        // The value is stored with character codes, so it is decoded for the editor and encoded
        // again afterwards.
        const int32_t formIndex = parameterType == DT_FORMULA ? FormulaFormIndex(previous) : -1;
        return EncodeCharCodes(h.EditFormula(DecodeCharCodes(value), formIndex));
    }
    case DT_TEXT_FORMULA_FORM:
    case DT_TEXT_FORMULA_FORM_LINE:
        return h.EditTextFormula(value, TextFormulaFormId(previous));
    case DT_FORM_TEXT_FORMULA: {
        // The value holds a form and a formula together. A cancel of the form keeps both;
        // otherwise the old formula is opened for the chosen form, even if that form is a new one.
        const int32_t form = h.ChooseForm(FormIdOfFormTextFormula(value), QString());
        if (form < 0)
            return value;
        return JoinFormTextFormula(form, h.EditTextFormula(FormulaOfFormTextFormula(value), form));
    }
    case DT_TEXT_FORMULA:
    case DT_TEXT_FORMULA_LINE:
        return h.EditTextFormula(value, 0);
    case DT_RECORD_SOURCE:
    case DT_RECORD_SOURCE_VAR:
    case DT_RECORD_SOURCE_SET:
        return RecordSourcePrompt(parameterType, value, note);
    case DT_VARIABLE:
        return h.InputFormulaText(value);
    case DT_LIST_ITEM:
        return h.ChooseStarListItem(list, value);
    case DT_DATA_FORMAT: {
        // The index before the first ":". The loaded format table is one group, whatever
        // template the previous parameter names.
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        // "3:0.00" gives index 3, and a value without a colon gives 0. The number is limited to
        // the 16-bit range before the cast, so a large one cannot wrap around.
        const int16_t current =
            colon < 0
                ? int16_t{0}
                : static_cast<int16_t>(std::clamp(ClampedInt32(ValD(value.left(colon))), -32768, 32767));
        QString text;
        const int16_t chosen = h.ChooseDataFormat(0, current, text);
        // Index and format text are joined by the first colon, so the format text may contain
        // colons of its own without disturbing the index.
        return QString::number(chosen) + QLatin1Char(':') + text;
    }
    case DT_REPORT_STYLE:
        return QString::number(h.ChooseReportStyle(NumberOf(value)));
    case DT_SCRIPT_ID: {
        // With no script stored there is nothing to choose, and the value stays.
        const int32_t script = h.SelectScript(NumberOf(value));
        return script < 0 ? value : QString::number(script);
    }
    case DT_REC_ID:
        return h.InputRecord(NumberOf(value));
    case DT_TEXTOUT:
        return h.ChooseTextOutput(value);
    case DT_IMPORT_ID:
    case DT_EXPORT_ID:
        // One chooser serves both types; its first argument is true for import and false for
        // export definitions.
        return QString::number(h.ChooseImportDefinition(parameterType == DT_IMPORT_ID, NumberOf(value)));
    case DT_INPUT_REC:
        return InputRecordSettingsPrompt(value, previous);
    case DT_REC_CHOICE:
        return RecordChoicePrompt(value, previous);
    case DT_SORT:
        return SortPrompt(value);
    case DT_TABLE_STYLE:
        return TableStylePrompt(value);
    case DT_TABLE_STYLE_ID:
        return TableStyleIdPrompt(value);
    case DT_FILE_SET:
        return h.EditFileSet(value);
    case DT_CONDITIONS:
        return ConditionsPrompt(value);
    case DT_PARSER_ID:
        return QString::number(h.ChooseParseTemplate(NumberOf(value)));
    case DT_OUTLOOK_FOLDER:
        return h.ChooseMailFolder(value);
    case DT_TABLE_COLUMN:
        return TableColumnPrompt(value, previous);
    default:
        return QString();
    }
}

// Ties the hook table to the reset of the actions group, so hooks installed earlier do not outlive
// that reset.
ZYM_REGISTER_RESET(kResetActions, ResetParamPromptHooks)
