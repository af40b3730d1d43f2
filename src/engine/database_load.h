#pragma once
// Loading a database file into work mode: head, forms, login, element preparation, the
// upgrades of older versions, icons and pictures, then the main window's work mode, the
// database's script variables and the timers run at open.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

using VariableList = std::vector<std::pair<QString, QString>>;  // name, value

struct DatabaseLoadState {
    bool ScriptsDisabled = false;  // neither open timers nor window timers run scripts
    bool SavedVarsLoaded = false;
    bool RecordWindowsStale = false;  // the record windows are rebuilt on next use
    VariableList GlobalVars;          // the database's global script variables
    VariableList SavedVarValues;      // its saved script variables
    QString CalendarHeaderText;       // the script variable "_calendar header text"
};
DatabaseLoadState& DatabaseLoad();
void ResetDatabaseLoadState();

// Calls of the load into parts that are not the engine's; tests replace them and put them
// back with ResetLoadHooks.
struct LoadHooks {
    std::function<void(bool)> PrepareWorkMode;
    // Runs a script for the current record in the main window.
    std::function<void(const QString& script)> RunScript;
};
LoadHooks& LoadCalls();
void InstallLoadHooks(const LoadHooks& calls);
void ResetLoadHooks();

// Loads the file at path (surrounding double quotes removed); success shows in NoDatabase.
void neLoadDB(const QString& path, bool quiet, const QString& user, const QString& password);
void PrepareGlobalVars();
void LoadSavedVars();
void RunOpenTimers();
// The file that marks the run-once setup script as done for this user.
QString RunOnceMarkerPath();
