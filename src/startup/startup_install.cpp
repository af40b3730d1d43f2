#include "startup/startup_install.h"

#include "common/message_hook.h"
#include "startup/message_box.h"

void InstallStartupServices()
{
    MessageCalls().ShowMessage = [](const QString& text, int style) { return ShowMessage(text, style); };
}
