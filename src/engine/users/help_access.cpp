#include "engine/users/help_access.h"

#include "engine/users/abilities.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

// A packaged application's own help file opens as a whole; else the program's help pages.
void ShowHelp(const QString& page)
{
    if (!HasRight(5)) {
        ShowMessage(GetText(755, 0), kMsgInformation, QString());
        return;
    }
    if (!GetEngineRaw(QStringLiteral("helpfile")).isEmpty()) {
        EngineCommand(QStringLiteral("help"));
        return;
    }
    OpenHelpPage(page);
}
