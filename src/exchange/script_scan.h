#pragma once
// The script walker: every place of the open database that stores an action or a script,
// visited in one fixed order, each named by a location text and handed to one operation
// whose result is stored back.
#include <QString>

#include <cstdint>
#include <functional>
#include <set>

// What an import's restore visits: only the objects the import added or replaced, by ID, so
// that a script that was here before is never re-pointed. Every other walk visits everything.
struct ScriptWalkStart {
    bool OnlyImported = false;
    std::set<int32_t> Queries, Forms, Parsers, Timers, UserFunctions, ImExDefs, Roots;
    bool ToolbarDone = false;
};

struct ScriptWalkState {
    // Shared with the script editor: "generate_list" appends, "get_script" fills,
    // "set_script" reads. Never emptied by a walk.
    QString ScriptBuffer;
    // Shows the progress of a conversion (the main window's title and the splash window).
    std::function<void(const QString& text)> ShowConversionText;
    // Re-points an imported action ("restore_relations"); zymImportRestoreAction unless a
    // test puts another in.
    std::function<QString(const QString& action)> RestoreAction;
};
ScriptWalkState& ScriptWalk();
void ResetScriptWalkState();

// Walks every place with the operation; with a filter only the place whose location text
// equals it is changed. A location text met again in the same walk is followed by "::" and
// its ordinal (2, 3, ...), so each place has a name of its own.
void ForEachScript(const QString& operation, const QString& filter = QString(),
                   const ScriptWalkStart& start = ScriptWalkStart{});
// The text to store in place of stored for one visited place.
QString ApplyScriptOperation(const QString& operation, const QString& stored, const QString& location,
                             const QString& filter, const QString& inputNames);
void ShowConversionText(const QString& text);

// The imported action with every ID re-pointed through the import state.
QString zymImportRestoreAction(const QString& action);
