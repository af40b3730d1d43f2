#include "actions/action_context.h"

#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/template_fill.h"
#include "engine/model/model_types.h"

void ClearStringList(ScriptArrays& arrays)
{
    arrays.GlobalNames.Count = 0;
    arrays.ScriptVars.Count = 0;
    arrays.FunctionParams.Count = 0;
}

void CollectScriptVars(const std::vector<ScriptLine>& lines, int32_t count, StringList& list)
{
    list.Count = 0;
    QString seen;
    const auto mark = [&](const QString& name) {
        const QString marked = QLatin1Char('$') + name + QLatin1Char('$');
        if (seen.contains(marked))
            return;
        seen += marked;
        StringListAddUnique(list, name);
    };
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(lines.size()); ++i) {
        const ScriptLine& line = lines[static_cast<size_t>(i)];
        if (line.Kind != kLineAction)
            continue;
        const ActionCall call = ParseActionStr(line.ActionText);
        const QString& target = call.Params[0];
        if (call.Code.startsWith(QLatin1String("var_")) && !IsGlobalVar(target) && !IsSavedVar(target))
            mark(target);
        const QString result = GetPar(line.Options, QStringLiteral("varname"));
        if (!result.isEmpty())
            mark(result);
    }
}

void CollectFunctionParams(StringList& list, int32_t functionID, const QString& extra)
{
    list.Count = 0;
    const ModelState& m = Model();
    for (int i = 0; i < m.UserFunctionCount && i < static_cast<int>(m.UserFunctions.size()); ++i) {
        const UserFunction& f = m.UserFunctions[static_cast<size_t>(i)];
        if (f.ID != functionID)
            continue;
        if (ValD(GetPar(f.Params, QStringLiteral("retval"))) == 1)
            StringListAddUnique(list, QStringLiteral("result"));
        const int n = ClampedInt32(ValD(GetPar(f.Params, QStringLiteral("parn"))));
        for (int k = 0; k < n; ++k)
            StringListAddUnique(list, GetPar(f.Params, QStringLiteral("parname") + QString::number(k)));
        break;
    }
    if (!extra.isEmpty())
        for (const QString& part : extra.split(QLatin1Char(' ')))
            StringListAddUnique(list, part);
}

void BindFunctionParams(ActionContext& target, const ActionContext& caller, int32_t functionIndex,
                        int16_t first, const std::array<QString, 5>& params, RecordData& record)
{
    const ModelState& m = Model();
    if (functionIndex < 0 || functionIndex >= static_cast<int32_t>(m.UserFunctions.size()))
        return;
    const QString& p = m.UserFunctions[static_cast<size_t>(functionIndex)].Params;
    const int n = ClampedInt32(ValD(GetPar(p, QStringLiteral("parn"))));
    for (int k = 0; k < n; ++k) {
        const int at = k + first;
        const QString raw = at >= 0 && at < 5 ? params[static_cast<size_t>(at)] : QString();
        SetVariable(target, GetPar(p, QStringLiteral("parname") + QString::number(k)),
                    FillTemplateText(raw, record, &caller, true));
    }
}
