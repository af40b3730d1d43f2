#pragma once
// Script variables: the variables of a running action or script (its context), the global and
// saved variables of the open database, and the name lists that make a variable global or
// saved. Names are trimmed and lower-cased everywhere. They are state of the open database:
// conditions, queries and templates read them as well as scripts.
#include "common/string_list.h"
#include "startup/context_entry.h"

#include <QString>

#include <cstdint>
#include <vector>

struct ActionContext {
    std::vector<ContextEntry> Entries;  // in the order of creation
    int32_t Count = 0;                  // entries 0..Count-1 are in use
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

// A saved variable's new value from another copy of the shared database. Only names the
// database lists as saved, with values up to kMaxSavedValueLength, are taken; a server stores
// and forwards them to its other clients. False when refused.
inline constexpr int kMaxSavedValueLength = 1000000;
bool ReceiveSavedVariable(const QString& message, int32_t fromClient);

// The folder a folder text names: a number, or "vari" and the name of a variable of the context
// holding the number. With fallback, the current folder when the number names no folder.
int32_t ResolveFolderId(const QString& folderText, const ActionContext* context, bool& fallback);

void ResetScriptVariables();
