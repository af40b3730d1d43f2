// Operations of the network window called before they are built: each reports that it is not
// available yet and returns its failure value.
#include "windows/net/net_form.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

int32_t FTPUploadFiles(const QString&, const QString&, const QString&, int32_t, const QStringList&)
{
    NotYet("FTPUploadFiles");
    return 0;
}

void FTPDeleteFile(const QString&, const QString&, const QString&, const QString&)
{
    NotYet("FTPDeleteFile");
}
