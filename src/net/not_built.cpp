// Networking operations called before they are built: each reports that it is not available
// yet and returns its failure value.
#include "engine/model_types.h"
#include "net/net_messages.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

bool RequestRecordLock(const QString&, bool, bool)
{
    NotYet("RequestRecordLock");
    return false;
}
bool RequestServerAction(const QString&)
{
    NotYet("RequestServerAction");
    return false;
}
RecordData ServerRecord()
{
    NotYet("ServerRecord");
    return RecordData{};
}

bool NetBlocked()
{
    return false;
}

#include "net/net_routes.h"

void RunServerAction(int32_t, const QString&, int32_t)
{
    NotYet("RunServerAction");
}
void HandleDoneNotice(const QString&)
{
    NotYet("HandleDoneNotice");
}
void HandleChangeNotice(int32_t, const QString&)
{
    NotYet("HandleChangeNotice");
}
