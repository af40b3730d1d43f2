#pragma once
// The script editor's view of a script: each line drawn as an indented, coloured sentence, the
// structure check run before saving, and the line commands (insert, cut, copy, paste, delete,
// move, fold) on the lines being edited.
#include "actions/script_text.h"

#include <QRgb>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The 16-bit line count of stored scripts leaves room for this many lines.
inline constexpr int32_t kMaxScriptLines = 32764;

// Every line's block depth as GetBlockDepth gives it, in one pass over the script.
std::vector<int16_t> ScriptBlockDepths(const ScriptLines& lines);

// True when a line's "hidden" value reads as 1 (folded away).
bool IsLineHidden(const ScriptLine& line);

// What one row of the line view shows.
struct ScriptRowLook {
    QString Number;         // "C" for a commented-out line, "B" for a breakpoint, then the number
    QString IconKey;        // the main window's image key; "" none
    int32_t IconIndex = 0;  // a commented-out line's stored image index
    QString Text;           // the indentation and the sentence; inner line breaks are CR LF
    QRgb Fore = qRgb(0, 0, 0);
    QRgb Back = qRgb(255, 255, 255);
    bool Hidden = false;
    bool Underlined = false;  // a folded block's opening line
};

// The sentence of line index without its indentation (depths from ScriptBlockDepths).
QString ScriptLineSentence(const ScriptLines& lines, int32_t index, const std::vector<int16_t>& depths);
ScriptRowLook DrawScriptLine(const ScriptLines& lines, int32_t index, const std::vector<int16_t>& depths);

// The first structure fault: the line to make current and the warning to show.
struct ScriptFault {
    int32_t Line = -1;
    QString Message;
};
// True when gotos find their labels and blocks open, continue and close in order.
bool CheckScript(const ScriptLines& lines, ScriptFault& fault);

// Which dialog asks the content of a line of a kind.
enum class LineDialog { None, Action, Conditions, Comment, Formula, Name, Loop, NoEditor };
LineDialog DialogForNewLine(int16_t kind, const QString& actionCode);
LineDialog DialogForEdit(int16_t kind);

// What a line's dialog answered.
struct LineAnswer {
    bool Cancelled = false;
    QString Text;
    QString VarName;  // the action editor's result variable
};
// The line to add, or none when its dialog was cancelled (an empty name counts as a cancel).
std::optional<ScriptLine> NewScriptLine(int16_t kind, const QString& actionCode, const LineAnswer& answer);
// The line after its dialog; unchanged when the dialog was cancelled.
ScriptLine EditedScriptLine(const ScriptLine& line, const LineAnswer& answer);

// Inserts below current (at the top when current is -1); the new line's index, or -1 when the
// script is full.
int32_t InsertScriptLine(ScriptLines& lines, int32_t current, const ScriptLine& line);
// The clipboard's lines below current; the first pasted line, or -1 when they do not fit.
int32_t PasteScriptLines(ScriptLines& lines, int32_t current, const ScriptLines& clip);
// Copies of the lines of rows, in ascending order.
ScriptLines CopyScriptLines(const ScriptLines& lines, std::vector<int32_t> rows);
// Deletes the lines of rows (any order, repeats ignored).
void DeleteScriptLines(ScriptLines& lines, std::vector<int32_t> rows);
// Swaps current with the line above or below; the new current line, or -1 at either end.
int32_t MoveScriptLine(ScriptLines& lines, int32_t current, bool down);

struct ToggleOutcome {
    bool Acted = false;
    bool NoBlockStart = false;  // an end if without a matching start
    int32_t Current = -1;
};
// Unfolds the block folded below current, or folds the block ending at current (with
// searchDown, at the next visible end if below it).
ToggleOutcome ToggleScriptBlock(ScriptLines& lines, int32_t current, bool searchDown);

// Comments a line out (keeping its kind and how its row looked) or back in; false for a
// comment line, which stays as it is.
bool ToggleCommentedOut(ScriptLine& line, int32_t iconIndex, const QString& rowText);

// A line added by a deferred menu command: its kind and action code.
struct DeferredLine {
    int16_t Kind = 0;
    QString ActionCode;
};
// The line of a pending add-line code (entry + 1 of the if menu, entry + 100 of the jump and
// loop menu); none for 0 and codes past the menus.
std::optional<DeferredLine> PendingAddLineOf(int32_t code);
// The variable line of a pending variable-kind entry ("0" text to "4" folder ID); none for an
// empty tag and any other value.
std::optional<DeferredLine> PendingVarLineOf(const QString& tag);

// The tree panel's width after a splitter drag, in twips: at least 2700, at most the window
// width less 1000, never negative.
double SplitterWidth(double startWidth, double x, double startX, double windowWidth);

// Lines cut or copied in any editor window, pasted in any other.
ScriptLines& ScriptLineClipboard();
void ResetScriptLineClipboard();
