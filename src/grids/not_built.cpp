// Grid and table-style operations called before they are built: each reports that it is
// not available yet and returns the failure value its callers expect.

#include "grids/table_style_editor.h"
#include "startup/event_report.h"

QString EditTableStyleText(const QString& style, bool& cancelled)
{
    ReportEvent(QStringLiteral("The table-style editor is not available yet"), QStringLiteral("warning"));
    cancelled = true;
    return style;
}
