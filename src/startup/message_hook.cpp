/*
 * Sends a message to the installed hook, or to ShowMessage while none is set, and returns that
 * answer.
 */
#include "startup/message_hook.h"

#include "startup/message_box.h"

namespace {

struct MessageHookState {
    MessageHookFn hook;
};

MessageHookState& State()
{
    static MessageHookState state;
    return state;
}

}  // namespace

int ShowHookedMessage(const QString& text, int style)
{
    if (State().hook)
        return State().hook(text, style);
    return ShowMessage(text, style);
}

void SetMessageHook(MessageHookFn hook)
{
    State().hook = std::move(hook);
}

void ResetMessageHook()
{
    // An empty function tests false, which brings ShowMessage back.
    State().hook = nullptr;
}
