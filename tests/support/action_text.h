#pragma once
// Action strings and stored scripts as the action editor writes them, for tests that give a
// database's buttons, events or timers something to run.
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/param_string.h"

#include <QString>
#include <QStringList>

inline QString Act(const QString& code, const QStringList& pars = {})
{
    ActionCall call;
    call.Code = code;
    for (int k = 0; k < pars.size() && k < 5; ++k)
        call.Params[static_cast<size_t>(k)] = pars[k];
    return BuildActionStr(call);
}

// A script line running the action; its result goes to the variable when one is named.
inline ScriptLine Line(const QString& action, const QString& resultVariable = QString())
{
    ScriptLine line{kLineAction, action, QString()};
    if (!resultVariable.isEmpty())
        SetPar(line.Options, QStringLiteral("varname"), resultVariable);
    return line;
}

// The "script" action that holds the lines.
inline QString ScriptAct(const ScriptLines& lines)
{
    return Act(QStringLiteral("script"), {BuildScriptText(static_cast<int32_t>(lines.size()), lines)});
}

// The "script" action of the action lines, no result kept.
inline QString ScriptOfActions(const QStringList& actions)
{
    ScriptLines lines;
    for (const QString& action : actions)
        lines.push_back(Line(action));
    return ScriptAct(lines);
}
