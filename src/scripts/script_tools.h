#pragma once
// The script editor's tools around the lines: the variable lists and tree nodes beside them,
// the pop-up menu of the variable and user-function trees, breakpoints, and the HTML page
// of a script as it is drawn.
#include "actions/action_context.h"
#include "actions/script_text.h"

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

// The four name lists of an open script: the database's global and saved names, the names
// its lines use, and the names it defines (a user function's "result" and parameters, then
// the declared names), trimmed, lower-cased and each once.
ScriptArrays ScriptVarLists(const ScriptLines& lines, int32_t ufId, const QString& declaredVars);

// A variable node of the editor's variable tree: its scope node's key, its own key
// (prefix ":" name) and its text (the name).
struct ScriptVarNode {
    QString Scope;
    QString Key;
    QString Text;
};
// The scope nodes, in tree order, with their text items of group 2270.
struct ScriptVarScope {
    const char* Key;
    int Item;
};
inline constexpr ScriptVarScope kScriptVarScopes[] = {{"defn", 0}, {"locl", 1}, {"glob", 2}, {"stat", 4}};
// Every variable node of the lists: global, saved, used, then defined names; an empty name
// (a broken line or signature) has none.
std::vector<ScriptVarNode> ScriptVarNodes(const ScriptArrays& lists);

// What the right-click menu of the variable or user-function tree offers for a node.
struct TreeMenuOffer {
    bool EditEnabled = false, DelEnabled = false, NewEnabled = false;
    bool EditVisible = true, DelVisible = true, NewVisible = true;
    bool GlobVisible = false, StatVisible = false;
    QString EditTag, DelTag, NewTag;
    // The menu pops up only when something in it can be chosen.
    bool Pops() const { return EditEnabled || DelEnabled || NewEnabled || GlobVisible || StatVisible; }
};
TreeMenuOffer VarTreeMenu(const QString& nodeKey, const QString& nodeText);
TreeMenuOffer FunctionTreeMenu(const QString& nodeKey);

// Turns a breakpoint on an action line on or off; false (nothing changed) for other kinds.
bool ToggleBreakpoint(ScriptLine& line);

// One row of the line view as the HTML page shows it.
struct ScriptHtmlRow {
    QString Text;  // with its indentation; inner line breaks are CR LF
    QRgb Fore = qRgb(0, 0, 0);
};
// The page in UTF-8: a table with the row numbers and the rows in their colours and
// indentation, the texts shown as typed; ended by CR LF.
QByteArray ScriptHtmlPage(const QString& title, const std::vector<ScriptHtmlRow>& rows);
