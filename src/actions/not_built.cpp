// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "startup/event_report.h"

namespace {
// An arm that is not built runs nothing: the result stays "0", as for an unknown code.
void ArmNotBuilt(const ArmCall& call, const char* family)
{
    ReportEvent(
        QStringLiteral("The action \"%1\" (%2) is not available yet").arg(call.Code, QLatin1String(family)),
        QStringLiteral("log"));
}
}  // namespace

void RunSpecialActions(ArmCall& call)
{
    ArmNotBuilt(call, "special sub-actions");
}
