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

#include "data/field_text.h"

QString GetFieldText(RecordData&, int32_t, bool, bool, const QString&)
{
    ReportEvent(QStringLiteral("GetFieldText is not available yet"), QStringLiteral("warning"));
    return QString();
}
