// Record data operations called before they are built: each reports that it is not
// available yet and returns its failure value.
#include "data/condition_eval.h"
#include "startup/event_report.h"

RuleEvalState EvalQueryConditions(const RuleSet&, const RecordData&, const QStringList&, bool, bool&)
{
    ReportEvent(QStringLiteral("EvalQueryConditions is not available yet"), QStringLiteral("warning"));
    RuleEvalState state;
    state.Failed = true;
    return state;
}

