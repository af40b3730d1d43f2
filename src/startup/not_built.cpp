// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"
#include "startup/help.h"
#include "startup/small_launchers.h"

void ShowNetForm()
{
    ReportEvent(QStringLiteral("ShowNetForm is not available yet"), QStringLiteral("log"));
}

#include "startup/intro_form.h"

QString IntroBuildLabelCaption()
{
    ReportEvent(QStringLiteral("IntroBuildLabelCaption is not available yet"), QStringLiteral("log"));
    return QString();
}

#include "startup/user_rights.h"

void ApplyRightsToMenus(bool)
{
    ReportEvent(QStringLiteral("Applying rights to the menus is not available yet"), QStringLiteral("log"));
}

void ApplyUserRights()
{
    ReportEvent(QStringLiteral("Applying user rights is not available yet"), QStringLiteral("log"));
}

void HideWelcomePage()
{
    ReportEvent(QStringLiteral("The welcome page is not available yet"), QStringLiteral("log"));
}

int32_t LoadIconToList(const QString& iconName)
{
    ReportEvent(QStringLiteral("The icon list is not available yet: ") + iconName, QStringLiteral("log"));
    return -1;
}

void ShowHelp(const QString& page)
{
    ReportEvent(QStringLiteral("The help is not available yet: ") + page, QStringLiteral("warning"));
}
