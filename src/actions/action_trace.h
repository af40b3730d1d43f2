#pragma once
// Actions shown to people: the one-line description of an action string (the script editor's
// lines, error reports) and the script error report naming the line and the running action.
#include <QString>

#include <array>
#include <cstdint>

QString DescribeAction(const QString& actionString);
// The call form of a user function: its name and the call's arguments from parameter
// firstArgument on (1-based), each in double quotes.
QString DescribeUserFunctionCall(int32_t functionIndex, int32_t firstArgument,
                                 const std::array<QString, 5>& params);
// Reports message as a script error of the current script line and the innermost action.
void ScriptError(const QString& message);
// The description of the innermost running action; empty when none runs.
QString InnermostActionText();
