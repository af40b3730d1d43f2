// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/date_time_text.h"
#include "startup/dialog_answers.h"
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
    ReportEvent(QStringLiteral("The welcome page is not available yet"), QStringLiteral("debug"));
}

int32_t LoadIconToList(const QString& iconName)
{
    ReportEvent(QStringLiteral("The icon list is not available yet: ") + iconName, QStringLiteral("debug"));
    return -1;
}

void ShowHelp(const QString& page)
{
    ReportEvent(QStringLiteral("The help is not available yet: ") + page, QStringLiteral("warning"));
}

bool ReplayDialogAnswer(const QString& key)
{
    ReportEvent(QStringLiteral("ReplayDialogAnswer is not available yet (") + key + QStringLiteral(")"),
                QStringLiteral("log"));
    return false;
}

QString ReplayCurrentReply()
{
    ReportEvent(QStringLiteral("ReplayCurrentReply is not available yet"), QStringLiteral("log"));
    return QString();
}

void RecordDialogAnswer(const QString& key, const QString&, const QString&)
{
    ReportEvent(QStringLiteral("RecordDialogAnswer is not available yet (") + key + QStringLiteral(")"),
                QStringLiteral("log"));
}

void NormalizeDateText(const QString&, QString& result)
{
    ReportEvent(QStringLiteral("NormalizeDateText is not available yet"), QStringLiteral("warning"));
    result.clear();
}

void NormalizeTimeText(const QString&, QString& result)
{
    ReportEvent(QStringLiteral("NormalizeTimeText is not available yet"), QStringLiteral("warning"));
    result.clear();
}
