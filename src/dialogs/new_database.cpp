#include "dialogs/new_database.h"

#include "net/network_state.h"
#include "startup/product_definition.h"

bool NewDatabase()
{
    if (Product().EngineMode)
        return false;
    if (!IsNotNetworked(false))
        return false;
    return EngineCommand(QStringLiteral("newdb"), QString()) == QLatin1String("True");
}
