// Table-style operations called before they are built: each reports that it is not
// available yet and leaves what it was given unchanged.
#include "grids/table_styles.h"
#include "startup/event_report.h"

void InitTableStyle(QString&, int32_t, int32_t, int16_t, const QString& name)
{
    ReportEvent(QStringLiteral("Table styles are not available yet: ") + name, QStringLiteral("warning"));
}

void SetTableColumnPars(QString&, int32_t)
{
    ReportEvent(QStringLiteral("Table styles are not available yet"), QStringLiteral("warning"));
}
