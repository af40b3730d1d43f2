#include "windows/dialogs/script_launchers.h"

QString EditScript(const QString& text, const QString&)
{
    return text;
}
