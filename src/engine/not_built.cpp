// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "engine/database_defaults.h"
#include "engine/database_open.h"
#include "startup/event_report.h"

bool OpenDatabase(const QString& path, bool, const QString&, const QString&)
{
    ReportEvent(QStringLiteral("OpenDatabase is not available yet: ") + path, QStringLiteral("error"));
    return false;
}

void MakeDefaultButtonScript(ToolbarButton& button)
{
    ReportEvent(QStringLiteral("MakeDefaultButtonScript is not available yet"), QStringLiteral("warning"));
    button = ToolbarButton();
}

#include "engine/login_form.h"

bool ShowLoginWindow(LoginWindowRequest&)
{
    ReportEvent(QStringLiteral("The login window is not available yet"), QStringLiteral("warning"));
    return false;
}
