// Actions that give a script variable a value: computed from a formula or a text template, or
// asked of the user through the file chooser and the line prompt.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "data/template_fill.h"
#include "engine/element_lookups.h"
#include "engine/form_lookups.h"
#include "engine/math_value.h"
#include "engine/model_types.h"
#include "formula/calc_fields.h"
#include "startup/char_codes.h"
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
    const auto formID = static_cast<int32_t>(ValD(call.Pars[1]));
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

void AskLine(ArmCall& call)
{
    const QString prompt = Expand(call, 1);
    const QString defaultText = Expand(call, 2);
    bool ok = false;
    QString text;
    if (StartupCalls().InputText)
        text =
            StartupCalls().InputText(prompt, defaultText, PrefixOf(call.Pars[3]) == QLatin1String("pas"), ok);
    else
        ReportMissingHook("InputText");
    Store(call, ok ? text : defaultText);
}

}  // namespace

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
    } else if (code == QLatin1String("var_user") && PrefixOf(call.Pars[3]) != QLatin1String("txt")) {
        AskLine(call);
    } else {
        RunVariablePromptActions(call);
    }
}
