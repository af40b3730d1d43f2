// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "exchange/database_import.h"

int32_t RunImportExportDialog(bool import, const QString& preset, int32_t, bool)
{
    ReportEvent(QStringLiteral("The ") + QLatin1String(import ? "import" : "export") +
                    QStringLiteral(" dialog is not available yet: ") + preset,
                QStringLiteral("warning"));
    return 0;
}

#include "exchange/mail_import.h"

QString ImportOutlookMails(RecordData&, ActionContext&, const QString&, bool)
{
    ReportEvent(QStringLiteral("Importing the mails of a mail folder is not available yet"),
                QStringLiteral("warning"));
    return QString();
}

#include "exchange/outside_db.h"
#include "startup/text_table.h"
#include "common/number_text_helpers.h"

std::unique_ptr<OutsideDatabase> OpenOdbcSource(const QString&, OutsideError* error)
{
    // The connect text may hold a password: it is named nowhere.
    if (error)
        *error = {kOutsideNotBuilt, ReplaceStar(GetText(3610, 14), QStringLiteral("ODBC"))};
    return nullptr;
}

std::unique_ptr<OutsideDatabase> OpenOutsideFileNotBuilt(const QString& path, const QString& format,
                                                         OutsideError* error)
{
    if (error)
        *error = {kOutsideNotBuilt, path + QStringLiteral(": ") + ReplaceStar(GetText(3610, 14), format)};
    return nullptr;
}
