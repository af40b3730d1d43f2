#pragma once
// The one way logic modules show a message before the message-box wrapper exists. The wrapper
// installs itself here when it is built; tests install a recorder to see the exact text.
#include <QString>

#include <functional>

// Shows text with the message-box style (buttons and icon, 0 = OK only) and returns the answer
// (1 = OK). The default reports the text as a warning event and answers OK.
using MessageHookFn = std::function<int(const QString& text, int style)>;

int ShowHookedMessage(const QString& text, int style = 0);
void SetMessageHook(MessageHookFn hook);
void ResetMessageHook();
