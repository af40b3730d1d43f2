#pragma once
// How the parameter-string codec and other low-level modules show a message: through the
// message-box wrapper, unless a test installs a recorder to see the exact text.
#include <QString>

#include <functional>

// Shows text with the message-box style (buttons and icon, 0 = OK only) and returns the answer
// (1 = OK). Without a test's hook it is the message boxes' ShowMessage.
using MessageHookFn = std::function<int(const QString& text, int style)>;

// The message boxes live above this layer; they install their ShowMessage here at start.
// Until then a message is only written to the debug output and answers 0.
struct MessageHooks {
    MessageHookFn ShowMessage;
};
MessageHooks& MessageCalls();

int ShowHookedMessage(const QString& text, int style = 0);
void SetMessageHook(MessageHookFn hook);
void ResetMessageHook();
