// Actions that move within what a window shows: the parts (sheets) of the host's form, and
// the history of records shown in the main window.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/view_arm_hooks.h"
#include "common/number_text.h"
#include "engine/model/model_types.h"
#include "startup/message_box.h"

namespace {

int16_t PartCount(const ArmCall& call)
{
    return call.FormIndex >= 0 ? Model().Forms[call.FormIndex].SheetCount : int16_t{0};
}

int16_t ShownPart(const ArmCall& call)
{
    int16_t formIndex = -1;
    int16_t part = 0;
    ViewArmCalls().HostFormPart(call.Host, formIndex, part);
    return part;
}

void ShowPart(ArmCall& call, int16_t part)
{
    ViewArmCalls().SetFormPart(call.Host, call.Rec, part);
}

void Beep()
{
    if (MessageBoxes().Beep)
        MessageBoxes().Beep();
}

void StepPart(ArmCall& call, bool forward)
{
    const int16_t count = PartCount(call);
    const int16_t part = ShownPart(call);
    if (forward)
        ShowPart(call, part == count - 1 ? int16_t{0} : static_cast<int16_t>(part + 1));
    else
        ShowPart(call, part == 0 ? static_cast<int16_t>(count - 1) : static_cast<int16_t>(part - 1));
}

void SelectPart(ArmCall& call)
{
    const QString code = call.Pars[0].left(3);
    if (code.isEmpty() || code == QLatin1String("na1") || code == QLatin1String("na2")) {
        const QString step =
            code == QLatin1String("na2") ? QStringLiteral("tabnext") : QStringLiteral("tabprev");
        ExecuteAction(step, call.Pars, call.Rec, call.Host, call.Ctx, call.DebugMode, true);
        return;
    }
    const auto target = static_cast<int16_t>(ClampedInt32(ValD(call.Pars[0].mid(2, 1)) - 1));
    if (target < PartCount(call))
        ShowPart(call, target);
    else
        Beep();
}

void StepHistory(ArmCall& call, int16_t step)
{
    ViewArmHooks& h = ViewArmCalls();
    if (!h.IsMainWindow(call.Host))
        return;
    const RecordHistoryRef history = h.RecordHistory();
    if (!history.Slots || !history.Position) {
        Beep();
        return;
    }
    const int16_t position = *history.Position;
    const int next = position + step;
    const bool inRange = step > 0 ? position < history.Size - 1 : position > 0;
    if (!inRange || history.Slots[next] == 0) {
        Beep();
        return;
    }
    *history.Position = static_cast<int16_t>(next);
    h.ShowMainRecord(history.Slots[next]);
}

}  // namespace

void RunFormPartActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("tabnext"))
        StepPart(call, true);
    else if (code == QLatin1String("tabprev"))
        StepPart(call, false);
    else if (code == QLatin1String("tabsel"))
        SelectPart(call);
    else if (code == QLatin1String("historyf"))
        StepHistory(call, 1);
    else if (code == QLatin1String("historyb"))
        StepHistory(call, -1);
}
