// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "windows/dialogs/choosers/field_chooser.h"

void PrepareFormToFormList(SelectFieldForm&)
{
    ReportEvent(QStringLiteral("The field mapping between two forms is not available yet"),
                QStringLiteral("warning"));
}

#include "windows/dialogs/dialog_launchers.h"

namespace {
void ReportDialogMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("warning"));
}
}  // namespace

#include "startup/dialog_results.h"
#include "windows/dialogs/action_editor_launch.h"

QString EditActionString(const QString& action, QString&, const QString&)
{
    ReportDialogMissing("The action editor");
    DialogResults().DialogResult = QStringLiteral("1");
    return action;
}
