#include "engine/engine_install.h"

#include "engine/model/model_types.h"
#include "startup/message_setting.h"

void InstallEngineServices()
{
    // The message boxes follow the open database's "nomessages" setting, whoever wrote it.
    InstallDatabaseParams(&Model().DatabaseNow.Params);
}
