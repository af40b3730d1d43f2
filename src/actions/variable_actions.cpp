// Actions that give a script variable a value: computed from a formula or a text template, or
// asked of the user: a date, a file, a line or a page of text, an item of a list, or a whole
// record through its form.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/arm_window_calls.h"
#include "actions/list_prompt.h"
#include "actions/script_state.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "data/folder_commands.h"
#include "data/template_fill.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "formula/calc_fields.h"
#include "platform/vb/vb_date.h"
#include "startup/small_launchers.h"
#include "startup/char_codes.h"
#include "startup/date_time_text.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

QString Expand(ArmCall& call, int k)
{
    return FillTemplateText(call.Pars[static_cast<size_t>(k)], call.Rec, &call.Ctx, true);
}

void Store(ArmCall& call, const QString& value)
{
    SetVariable(call.Ctx, call.Pars[0], value);
}

// A formula or template written for another existing form is reported; the value is still
// taken, as stored scripts rely on it.
void CheckForm(ArmCall& call)
{
    const auto formID = ClampedInt32(ValD(call.Pars[1]));
    if (formID == call.Rec.FormID || !FormExists(formID))
        return;
    const int32_t index = GetFormIndex(formID);
    const QString name = index >= 0 ? Model().Forms[index].Name : QString::number(formID);
    ScriptError(ReplaceStar(GetText(1357, 1), name));
}

QString FormulaValue(ArmCall& call, const QString& codes)
{
    const CompiledFormula formula = GetFieldMath(DecodeCharCodes(codes));
    return CalcFieldValue(call.Rec, -1, formula, &call.Ctx);
}

QString PrefixOf(const QString& mode)
{
    return mode.left(3);
}

void AskFile(ArmCall& call)
{
    QString title = Expand(call, 1);
    if (title.size() < 2)
        title = GetText(1066, 2);
    QString filter = Expand(call, 2);
    // The desktop's choosers know no "*.*": every file is "*".
    if (filter.trimmed().isEmpty() || filter.trimmed() == QLatin1String("*.*"))
        filter = QStringLiteral("*");
    QString path;
    if (StartupCalls().AskOpenFile)
        path = StartupCalls().AskOpenFile(filter, title, false, QString());
    else
        ReportMissingHook("AskOpenFile");
    Store(call, path == QLatin1String("cancel") ? QString() : path);
}

// The line prompt, masked for "pas", or the multi-line editor for "txt"; a cancel keeps the
// default text.
void AskText(ArmCall& call)
{
    const QString prompt = Expand(call, 1);
    const QString defaultText = Expand(call, 2);
    const QString kind = PrefixOf(call.Pars[3]);
    bool ok = false;
    QString text;
    if (kind == QLatin1String("txt"))
        text = FolderCommandCalls().InputText(prompt, defaultText, true, ok);
    else if (StartupCalls().InputText)
        text = StartupCalls().InputText(prompt, defaultText, kind == QLatin1String("pas"), ok);
    else
        ReportMissingHook("InputText");
    Store(call, ok ? text : defaultText);
}

void AskDate(ArmCall& call)
{
    const QString start = Expand(call, 1);
    QString caption = call.Pars[3];
    if (caption.isEmpty())
        caption = InputDatePrompt();
    QDate date;
    if (!ParseLenientDate(start, date))
        date = vb::DatePartOf(vb::Now());
    if (!ArmWindowCalls().ChooseDate(date, caption)) {
        Store(call, QString());
        return;
    }
    Store(call, FormatDateParts(QString::number(date.year()), QString::number(date.month()),
                                QString::number(date.day())));
}

void AskRecord(ArmCall& call)
{
    ActionRunCounters& counters = ActionRun();
    // A pending scripted close of the input window may run while it is open.
    counters.ActionRunning = false;
    const auto formID = ClampedInt32(ValD(call.Pars[1]));
    if (GetFormIndex(formID) >= 0)
        ArmWindowCalls().InputRecord(formID, call.Pars[0], call.Ctx, Expand(call, 2));
    else
        SetVariable(call.Ctx, call.Pars[0], QString());
    counters.ActionRunning = true;
}

}  // namespace

void RunVariablePromptActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("var_date"))
        AskDate(call);
    else if (code == QLatin1String("var_list"))
        Store(call, PromptFromList(Expand(call, 1), Expand(call, 2), call.Pars[3]));
    else if (code == QLatin1String("var_form"))
        AskRecord(call);
}

void RunVariableActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("var_math")) {
        CheckForm(call);
        Store(call, FormulaValue(call, call.Pars[2]));
    } else if (code == QLatin1String("var_mathn")) {
        Store(call, FormulaValue(call, call.Pars[1]));
    } else if (code == QLatin1String("var_str")) {
        CheckForm(call);
        Store(call, Expand(call, 2));
    } else if (code == QLatin1String("var_strn")) {
        Store(call, Expand(call, 1));
    } else if (code == QLatin1String("var_openfile")) {
        AskFile(call);
    } else if (code == QLatin1String("var_user")) {
        AskText(call);
    } else {
        RunVariablePromptActions(call);
    }
}
