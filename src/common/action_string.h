#pragma once
// Action strings: character 8, "ACT" and the action code, then five parameters each after a
// character 8, without escaping.
#include <QString>

#include <array>

struct ActionCall {
    QString Code;
    int32_t FormID = 0;  // only in the executor's trace copy
    std::array<QString, 5> Params{};
};

// The empty call when text is no action string.
ActionCall ParseActionStr(const QString& text);
QString BuildActionStr(const ActionCall& action);

// The reference form of a variable in texts and conditions: "[$" name "]".
QString VarRef(const QString& name);

// The action string of code with five empty parameters.
QString ActionStrFromCode(const QString& code);
