#pragma once
// Script variables: the variables of a running action or script (its context), the global and
// saved variables of the open database, and the name lists that make a variable global or
// saved. Names are trimmed and lower-cased everywhere.
#include "common/string_list.h"
#include "startup/context_entry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct RecordData;

struct ActionContext {
    std::vector<ContextEntry> Entries;  // in the order of creation
    int32_t Count = 0;                  // entries 0..Count-1 are in use
};

// The variable panes of the script editor.
struct ScriptArrays {
    StringList GlobalNames;
    StringList SavedNames;
    StringList ScriptVars;
    StringList FunctionParams;
};

// Stores value under name. Without noRoute a global or saved name goes to its own context
// (a saved one also into the database settings and to the other copies of a shared database).
void SetVariable(ActionContext& context, const QString& name, const QString& value, bool noRoute = false);

// A system value, else a global, saved or local variable (in that order); the empty text when
// none. byKey: name is a formula's name key. asNumber: a variable's value as a number text.
// Unless quiet, a missing variable is reported. context may be null.
QString GetSystemValue(const ActionContext* context, const QString& name, bool byKey = false,
                       bool asNumber = false, bool quiet = false);

void ClearContext(ActionContext& context);
bool EntryMatches(const ContextEntry& entry, const QString& key, bool byKey);
// The value of an existing variable of this context only; nullptr when it has none.
const QString* FindContextValue(const ActionContext& context, const QString& name);

ActionContext& GlobalVarContext();
ActionContext& SavedVarContext();

// The database's lists of global and saved variable names (CR LF between names).
void GetGlobalVarNames(StringList& list);
void GetSavedVarNames(StringList& list);
bool IsGlobalVar(const QString& name);
bool IsSavedVar(const QString& name);
bool AddGlobalVarName(const QString& name);
bool AddSavedVarName(const QString& name);
void RemoveGlobalVarName(const QString& name);
void RemoveSavedVarName(const QString& name);
void ClearStringList(ScriptArrays& arrays);

// A saved variable's new value from another copy of the shared database. Only names the
// database lists as saved, with values up to kMaxSavedValueLength, are taken; a server stores
// and forwards them to its other clients. False when refused.
inline constexpr int kMaxSavedValueLength = 1000000;
bool ReceiveSavedVariable(const QString& message, int32_t fromClient);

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

// The folder a folder text names: a number, or "vari" and the name of a variable of the context
// holding the number. With fallback, the current folder when the number names no folder.
int32_t ResolveFolderId(const QString& folderText, const ActionContext* context, bool& fallback);

void ResetScriptVariables();
