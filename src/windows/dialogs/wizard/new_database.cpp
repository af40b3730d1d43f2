#include "windows/dialogs/wizard/new_database.h"

#include "engine/network_state.h"
#include "session/product_commands.h"
#include "startup/product_definition.h"

bool NewDatabase()
{
    if (Product().EngineMode)
        return false;
    if (!IsNotNetworked(false))
        return false;
    return RunEngineCommand(QStringLiteral("newdb")) == QLatin1String("True");
}
