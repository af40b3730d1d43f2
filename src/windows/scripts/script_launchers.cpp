#include "windows/scripts/script_launchers.h"

#include "windows/scripts/script_form.h"

void OpenScriptDesigner()
{
    ScriptForm& form = ui::Default<ScriptForm>();
    form.Init(QStringLiteral("script_designer"), 0, QString());
    form.Show();
}
