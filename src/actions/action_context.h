#pragma once
// The script editor's variable panes and the variables a script or user function uses. The
// variables themselves (contexts, global and saved ones, system values) are in
// data/script_variables.h, which this header brings along.
#include "common/string_list.h"
#include "data/script_variables.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct RecordData;

// The variable panes of the script editor.
struct ScriptArrays {
    StringList GlobalNames;
    StringList SavedNames;
    StringList ScriptVars;
    StringList FunctionParams;
};
void ClearStringList(ScriptArrays& arrays);

struct ScriptLine;
// The variables a script's lines set (var_ actions and result variables), each once.
void CollectScriptVars(const std::vector<ScriptLine>& lines, int32_t count, StringList& list);
// The names a user function can use: "result" when it returns one, its parameters, then the
// blank-separated extra names.
void CollectFunctionParams(StringList& list, int32_t functionID, const QString& extra);
// Gives the declared parameters of user function functionIndex their values from the action's
// parameters (from first on), filled for the record in the caller's context.
void BindFunctionParams(ActionContext& target, const ActionContext& caller, int32_t functionIndex,
                        int16_t first, const std::array<QString, 5>& params, RecordData& record);
