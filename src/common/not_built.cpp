// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "common/wildcard_match.h"
#include "startup/event_report.h"

bool MatchWildcard(const QString& text, const QString& pattern, int32_t&, int32_t&, bool&)
{
    ReportEvent(QStringLiteral("MatchWildcard is not available yet: ") + pattern + QStringLiteral(" / ") + text,
                QStringLiteral("log"));
    return false;
}
