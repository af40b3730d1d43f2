// Networking operations called before they are built: each reports that it is not available
// yet and returns its failure value.
#include "engine/model/model_types.h"
#include "net/net_messages.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

#include "net/mail_send.h"

// The contact choice and the distribution lists belong to the mail store, not built yet: the
// choice stays cancelled and the list empty, so the batch stops.
QString OutlookContacts(const QString&)
{
    NotYet("OutlookContacts");
    return QString();
}
QString OutlookGetDistListContacts(const QString&)
{
    NotYet("OutlookGetDistListContacts");
    return QString();
}
QString OutlookDistList(const QString&)
{
    NotYet("OutlookDistList");
    return QString();
}
