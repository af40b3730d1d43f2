/*
 * Holds the single run record and the single set of counters, hands both out by reference, and
 * returns them to their defaults together on reset.
 */
#include "actions/script_state.h"

#include "platform/vb/module_reset.h"

namespace {
ScriptRunState g_run;
ActionRunCounters g_counters;
}  // namespace

ScriptRunState& ScriptRun()
{
    return g_run;
}

ActionRunCounters& ActionRun()
{
    return g_counters;
}

void ResetScriptRunState()
{
    g_run = ScriptRunState{};
    g_counters = ActionRunCounters{};
}

ZYM_REGISTER_RESET(kResetActions, ResetScriptRunState)
