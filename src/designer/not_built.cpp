// Designer operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "designer/form_commands.h"
#include "designer/element_clipboard.h"

#include "startup/event_report.h"

namespace {
void ReportDesignerOperationMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void CutSelectedElements()
{
    ReportDesignerOperationMissing("CutSelectedElements");
}

void CopySelectedElements()
{
    ReportDesignerOperationMissing("CopySelectedElements");
}

void PasteElements()
{
    ReportDesignerOperationMissing("PasteElements");
}

void DeleteSelectedElements()
{
    ReportDesignerOperationMissing("DeleteSelectedElements");
}

bool AddNewForm(bool, const QString&)
{
    ReportDesignerOperationMissing("AddNewForm");
    return false;
}

void CloneCurrentForm()
{
    ReportDesignerOperationMissing("CloneCurrentForm");
}

void DeleteCurrentForm()
{
    ReportDesignerOperationMissing("DeleteCurrentForm");
}
