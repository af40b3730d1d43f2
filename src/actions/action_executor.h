#pragma once
// Running actions: the executor that carries out one action code for a record, a host window
// and a variable context, and the entry points that menus, buttons, events, timers and other
// subsystems use to run an action string or a stored script.
#include "actions/action_context.h"
#include "actions/script_text.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
struct RecordData;

using ActionParams = std::array<QString, 5>;

// What an arm of the executor works with; it leaves its result text in Result.
struct ArmCall {
    const QString& Code;
    const ActionParams& Pars;
    RecordData& Rec;
    QWidget* Host;
    ActionContext& Ctx;
    bool& DebugMode;
    int16_t DefIndex;   // the code's catalogue entry
    int32_t FormIndex;  // the index of Rec's form; -1 when the forms table has none
    QString Result = QStringLiteral("0");
};

struct ActionArm {
    QString Code;
    std::function<void(ArmCall&)> Run;
    bool WritesFiles = false;  // asks the user's consent before it runs
};

// The arms in the order the dispatch compares them; a test may put arms of its own in place,
// and a reset brings back the program's arms.
std::vector<ActionArm>& ActionArms();
void ResetActionArms();
// Puts the arm of a higher folder (net, exchange) in the place of code in the dispatch order;
// its installer does so once at start and a reset keeps it. Until then the code's arm reports
// that it is not available and does nothing (its result stays "0").
void InstallActionArm(const QString& code, const std::function<void(ArmCall&)>& run);

QString ExecuteAction(const QString& code, const ActionParams& pars, RecordData& rec, QWidget* host,
                      ActionContext& ctx, bool& debugMode, bool nested);

// Runs one action string with a new, empty context, without debug stepping.
QString RunActionStr(const QString& action, RecordData* record, QWidget* host, bool nested = false);
// The same, with the new context's variables first set from a parameter string of them.
QString RunActionStr(const QString& action, RecordData* record, QWidget* host, const QString& variables);
// Runs one action string in a context kept as a parameter string of its variables, which
// the action may change (the close timers share one so).
void RunAction(const QString& action, RecordData* record, QWidget* host, QString& variables);
// Runs one action string in the caller's context.
QString RunAction(const QString& action, RecordData& record, QWidget* host, ActionContext& context,
                  bool debugMode, bool nested);
// RunAction for the entries that start a run (a button, a menu, a timer, an element's event):
// an error that an arm leaves to its caller ends here as a script error.
QString RunActionFromEntry(const QString& action, RecordData& record, QWidget* host, ActionContext& context);
// Runs a stored script (the text of a "script" action's first parameter) in the context.
void RunStoredScript(const QString& scriptText, RecordData& record, QWidget* host, ActionContext& context);
// Runs script lines as one level; lineOffset is -1 for a whole script, else the index of the
// body's first line in the calling level.
void RunScriptLines(const ScriptLines& lines, RecordData& record, QWidget* host, ActionContext& context,
                    int32_t lineOffset);
