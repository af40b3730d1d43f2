#include "actions/action_trace.h"

#include "actions/action_catalogue.h"
#include "actions/param_values.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include <QStringList>

namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

int32_t UserFunctionIndex(const QString& idText)
{
    const int32_t id = DoubleToLong(ValD(idText));
    const ModelState& m = Model();
    for (int i = 0; i < m.UserFunctionCount && i < static_cast<int>(m.UserFunctions.size()); ++i)
        if (m.UserFunctions[static_cast<size_t>(i)].ID == id)
            return i;
    return -1;
}

// The call form: D1 " = " caption "(" listed values in quotes ")".
QString CallForm(const std::array<QString, 5>& d, int group, int item, std::initializer_list<int> listed)
{
    QStringList values;
    for (int k : listed)
        values << Quoted(d[static_cast<size_t>(k)]);
    return d[1] + QStringLiteral(" = ") + GetText(group, item) + QLatin1Char('(') +
           values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString FormulaForm(QString d1, QString d2, bool textFormula)
{
    ReplaceNoCase(d1, QStringLiteral(": "), QStringLiteral(": ["));
    if (textFormula)
        d2 = Quoted(d2);
    return d1.contains(QLatin1Char('[')) ? d1 + QStringLiteral("] = ") + d2 : QStringLiteral("??? = ") + d2;
}

}  // namespace

QString DescribeUserFunctionCall(int32_t functionIndex, int32_t firstArgument,
                                 const std::array<QString, 5>& params)
{
    const ModelState& m = Model();
    if (functionIndex < 0 || functionIndex >= static_cast<int32_t>(m.UserFunctions.size()))
        return QStringLiteral("Unknown User Function");
    const UserFunction& f = m.UserFunctions[static_cast<size_t>(functionIndex)];
    const int n = ClampedInt32(ValD(GetPar(f.Params, QStringLiteral("parn"))));
    QStringList args;
    // A function may declare more arguments than an action string can carry.
    for (int k = 0; k < n && firstArgument - 1 + k < 5; ++k)
        args << Quoted(params[static_cast<size_t>(firstArgument - 1 + k)]);
    return f.Name + QStringLiteral(" (") + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString DescribeAction(const QString& actionString)
{
    const ActionCall call = ParseActionStr(actionString);
    if (call.Code == QLatin1String("script"))
        return ReplaceStar(GetText(1793, 1), QString::number(actionString.size()));
    const ActionCatalogueState& cat = ActionCatalogue();
    const ActionDef& e = cat.ActionDefs[static_cast<size_t>(FindActionDef(call.Code))];
    const QString title = e.Title.mid(5);
    // d[k] is the described value of parameter k (1..4); raw parameters are call.Params[k - 1].
    std::array<QString, 5> d{};
    for (int k = 1; k <= 4; ++k) {
        const QString& raw = call.Params[static_cast<size_t>(k - 1)];
        d[static_cast<size_t>(k)] = raw.trimmed().isEmpty()
                                        ? e.ParamHint[static_cast<size_t>(k - 1)]
                                        : DescribeParamValue(e.ParamType[static_cast<size_t>(k - 1)], raw);
    }
    const QString& code = e.Code;
    const auto is = [&code](const char* c) { return code == QLatin1String(c); };
    if (is("var_user"))
        return CallForm(d, 1793, 2, {2, 3});
    if (is("var_list"))
        return CallForm(d, 1793, 3, {2, 3, 4});
    if (is("var_date"))
        return CallForm(d, 1793, 4, {2, 3, 4});
    if (is("var_root"))
        return CallForm(d, 1794, 4, {2});
    if (is("var_query"))
        return CallForm(d, 1794, 0, {2});
    if (is("var_mmr"))
        return CallForm(d, 1794, 1, {2, 3});
    if (is("var_rset_filter") || is("var_rset_sort"))
        return CallForm(d, 1794, 2, {2, 3});
    if (is("var_rset_input") || is("var_rset_inputx"))
        return CallForm(d, 1794, 5, {2, 3});
    if (is("var_input_rset"))
        return CallForm(d, 1794, 3, {2, 4});
    if (is("var_openfile"))
        return CallForm(d, 1794, 6, {2, 3});
    if (is("var_math") || is("var_str")) {
        if (FormExists(DoubleToLong(ValD(call.Params[1]))))
            return d[1] + QStringLiteral(" = ") + d[3] + QStringLiteral(" (") + GetText(1793, 0) +
                   QLatin1Char(' ') + d[2] + QLatin1Char(')');
        return d[1] + QStringLiteral(" = ") + d[3];
    }
    if (is("var_mathn") || is("var_strn"))
        return d[1] + QStringLiteral(" = ") + d[2];
    if (is("var_form"))
        return QStringLiteral("[$") + d[1] + QStringLiteral("...] = ") + GetText(1793, 5) + QLatin1Char('(') +
               d[2] + QLatin1Char(')');
    if (is("var_rset_bool"))
        return d[1] + QStringLiteral(" = ") + d[3] + QLatin1Char(' ') +
               call.Params[1].left(3).trimmed().toUpper() + QLatin1Char(' ') + d[4];
    if (is("var_rset_standart"))
        return d[1] + QStringLiteral(" = ") + d[3] + QStringLiteral(" (") + d[2] + QLatin1Char(')');
    if (is("ufunction"))
        return DescribeUserFunctionCall(UserFunctionIndex(call.Params[0]), 2, call.Params);
    if (is("formula") || is("textformula"))
        return FormulaForm(d[1], d[2], is("textformula"));
    QString text = title + QStringLiteral(" (");
    for (int k = 1; k <= 4; ++k) {
        const auto p = static_cast<size_t>(k - 1);
        if (e.ParamCaption[p].isEmpty())
            continue;
        if (k != 1)
            text += QStringLiteral(", ");
        if (e.ParamType[p] == 152) {
            text += DescribeUserFunctionCall(UserFunctionIndex(call.Params[p]), k + 1, call.Params);
            break;
        }
        text += d[static_cast<size_t>(k)];
    }
    return text + QLatin1Char(')');
}

QString InnermostActionText()
{
    const ScriptRunState& run = ScriptRun();
    if (run.ActStackN < 1 || run.ActStackN > kActionTraceSlots)
        return QString();
    // The trace keeps the calls; they are described only when a report needs them.
    return DescribeAction(BuildActionStr(run.ActStack[static_cast<size_t>(run.ActStackN - 1)]));
}

void ScriptError(const QString& message)
{
    ReportEvent(QStringLiteral("Script error on line ") + QString::number(ScriptRun().CurScriptLine + 1) +
                    QStringLiteral(": ") + message + QStringLiteral("\r\nAction: ") + InnermostActionText(),
                QStringLiteral("error"));
}
