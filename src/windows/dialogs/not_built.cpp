// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "windows/dialogs/choosers/field_chooser.h"

void PrepareFormToFormList(SelectFieldForm&)
{
    ReportEvent(QStringLiteral("The field mapping between two forms is not available yet"),
                QStringLiteral("warning"));
}
