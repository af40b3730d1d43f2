#include "windows/dialogs/wizard/new_database.h"

#include "engine/network_state.h"
#include "session/product_commands.h"
#include "startup/product_definition.h"
#include "windows/dialogs/welcome_form.h"

bool NewDatabase()
{
    if (Product().EngineMode)
        return false;
    if (!IsNotNetworked(false))
        return false;
    // Without the product mode the start page makes new databases; it answers for itself.
    if (!Product().ProductMode) {
        ShowWelcomeForm(QStringLiteral("new"));
        return false;
    }
    return RunEngineCommand(QStringLiteral("newdb")) == QLatin1String("True");
}
