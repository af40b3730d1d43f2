#pragma once
// Scripts as stored: lines of actions, conditions, loops, jumps and comments kept as one text,
// and the block structure that the interpreter, the debugger and the script editor share.
#include <QString>

#include <cstdint>
#include <vector>

// Line kinds.
enum ScriptLineKind : int16_t {
    kLineAction = 1,
    kLineIf = 2,
    kLineEndIf = 3,
    kLineElse = 4,
    kLineElseIf = 5,
    kLineComment = 6,
    kLineAskYes = 7,
    kLineGoTo = 8,
    kLineLabel = 9,
    kLineLoop = 10,
    kLineEndLoop = 11,
    kLineEndPass = 12,
    kLineLeaveLoop = 13,
    kLineCommentedOut = 14
};

struct ScriptLine {
    int16_t Kind = 0;
    QString ActionText;  // an action string, a condition list, a question, a label or a comment
    QString Options;     // parameter string: "break", "varname", and the editor's own keys
};
using ScriptLines = std::vector<ScriptLine>;

// False, leaving lines as they were, when text has fewer than three fields.
bool ParseScriptText(const QString& text, ScriptLines& lines);
QString BuildScriptText(int32_t count, const ScriptLines& lines);

// 1 opens a block, 2 closes one, 3 continues the innermost conditional block, 0 none.
int16_t GetBlockKind(const ScriptLine& line);
int16_t GetBlockDepth(const ScriptLines& lines, int32_t index);
// The line at which the block opened or continued at from ends (with elseToo, its next else
// or else-if line); -1 when the script has none.
int32_t FindBlockEnd(const ScriptLines& lines, int32_t count, int32_t from, bool elseToo);
