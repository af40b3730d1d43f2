#pragma once
// The engine's state of a loaded database and its pieces of the load: the script
// variables, the run-once setup script, icons and table styles.
#include <QString>

#include <cstdint>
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

// The engine's pieces of the load (the sequence is the session's).
QString UnquotedPath(const QString& path);
// Whether this load runs the database's scripts: the switch "-noscripts" for a full-access
// group, and the user's consent.
void DecideScriptsDisabled();
// The product's run-once setup script, once per user: empty when there is none or it ran
// already; otherwise the marker is written and the script returned.
QString TakeRunOnceSetupScript();
// Earlier starts could add a copy of a form's table style at every open: they go.
void RemoveRepeatedTableStyles();
// The icons of the head into the icon list, the record icon renewed in files before version 9.
void BringIconsIntoPlace(int32_t headVersion);
void PrepareGlobalVars();
void LoadSavedVars();
// The file that marks the run-once setup script as done for this user.
QString RunOnceMarkerPath();
