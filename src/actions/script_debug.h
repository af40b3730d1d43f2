#pragma once
// Stepping through a script: before a paused action line runs, the debug view shows the
// running script with its current line and variables and waits for one of five commands.
#include "actions/action_context.h"
#include "actions/script_text.h"

#include <cstdint>

// Debug commands.
enum DebugCommand : int16_t {
    kDebugContinue = 1,
    kDebugNextLine = 2,
    kDebugSkipLine = 3,
    kDebugSkipSub = 4,
    kDebugStop = 5
};

// Shows the debug view for the paused action's context and answers the user's command.
int16_t DebugStep(const ActionContext& context);
// Publishes the lines of the running script for the debug view.
void SetDebugScript(const ScriptLines& lines, int32_t count, int32_t offset);
// Whether an action line stops: its breakpoint while the database stops on breakpoints, or
// step mode.
bool LineStops(const ScriptLine& line);
