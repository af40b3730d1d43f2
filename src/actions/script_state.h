#pragma once
// The engine-wide record of the running actions and scripts: the action trace that error
// reports show, the lines published for the debug view, the debugger's requests, and the
// counters of nested actions and script levels.
#include "actions/action_context.h"
#include "actions/script_text.h"
#include "common/action_string.h"

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kActionTraceSlots = 257;
inline constexpr int kMaxNestedActions = 40;  // calls beyond this depth are refused
inline constexpr int kBranchMarkSlots = 129;  // conditional nesting of one script level

struct ScriptRunState {
    // Calls, not their strings: the string is built only when a report shows it.
    std::array<ActionCall, kActionTraceSlots> ActStack{};
    int32_t ActStackN = 0;
    bool DebugLinesSet = false;
    ScriptLines DebugLines;
    int32_t DebugLineCount = 0;
    int32_t CurScriptLine = 0;
    int32_t DebugLineOffset = 0;
    ActionContext DebugContext;
    bool StepMode = false;
    bool StopScript = false;
    bool LeaveLevel = false;
    bool DebugStateChanged = false;
};

struct ActionRunCounters {
    int16_t StackN = 0;          // ExecuteAction calls running now
    int32_t ScriptNesting = 0;   // interpreter levels running (each loop pass counts)
    bool ScriptRunning = false;  // while any script runs: database timers wait
    bool ActionRunning = false;  // while a top-level action runs
    bool LoopBreak = false;
    // The release count of the databases when the outermost action began.
    int32_t ChainReleaseCount = 0;
};

ScriptRunState& ScriptRun();
ActionRunCounters& ActionRun();
void ResetScriptRunState();
