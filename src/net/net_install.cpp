#include "net/net_install.h"

#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "net/net_messages.h"

void InstallNetServices()
{
    EngineHooks h = EngineCalls();
    h.NetToOther = NetToOther;
    h.RequestRecordLock = RequestRecordLock;
    h.ffnFileOperation = ffnFileOperation;
    InstallEngineHooks(h);
    ClientListListeners().Subscribe(UpdateClientsList);
    ActivityLogListeners().Subscribe(aLogTextRefresh);
}
