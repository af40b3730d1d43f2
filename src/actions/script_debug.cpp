#include "actions/script_debug.h"

#include "actions/action_hooks.h"
#include "actions/script_state.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"

int16_t DebugStep(const ActionContext& context)
{
    ScriptRunState& run = ScriptRun();
    run.StepMode = false;
    run.DebugContext = context;
    const int16_t command = ActionCalls().WaitDebugCommand();
    switch (command) {
    case kDebugNextLine:
    case kDebugSkipLine:
        run.StepMode = true;
        break;
    case kDebugSkipSub:
        run.LeaveLevel = true;
        run.StepMode = true;
        break;
    case kDebugStop:
        run.StopScript = true;
        break;
    default:
        break;
    }
    return command;
}

void SetDebugScript(const ScriptLines& lines, int32_t count, int32_t offset)
{
    ScriptRunState& run = ScriptRun();
    run.DebugLines = lines;
    run.DebugLineCount = count;
    run.DebugLineOffset = offset;
    run.DebugLinesSet = true;
}

bool LineStops(const ScriptLine& line)
{
    if (ScriptRun().StepMode)
        return true;
    return GetPar(line.Options, QStringLiteral("break")) == QLatin1String("1") &&
           GetPar(Model().DatabaseNow.Params, QStringLiteral("script_debug_mode")) == QLatin1String("1");
}
