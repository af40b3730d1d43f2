// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "exchange/mail_import.h"

QString ImportOutlookMails(RecordData&, ActionContext&, const QString&, bool)
{
    ReportEvent(QStringLiteral("Importing the mails of a mail folder is not available yet"),
                QStringLiteral("warning"));
    return QString();
}
