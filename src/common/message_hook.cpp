#include "common/message_hook.h"
#include "common/hook_table.h"

#include <QDebug>
#include "platform/vb/module_reset.h"

namespace {

struct MessageHookState {
    MessageHookFn hook;
};

MessageHookState& State()
{
    static MessageHookState state;
    return state;
}

MessageHooks DefaultMessageHooks()
{
    MessageHooks h;
    h.ShowMessage = [](const QString& text, int) {
        qWarning().noquote() << "Showing a message is not available:" << text;
        return 0;
    };
    return h;
}

}  // namespace

MessageHooks& MessageCalls()
{
    static HookTable<MessageHooks> table("MessageHooks", DefaultMessageHooks(),
                                         {ZYM_HOOK(MessageHooks, ShowMessage)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(MessageCalls)

int ShowHookedMessage(const QString& text, int style)
{
    if (State().hook)
        return State().hook(text, style);
    return MessageCalls().ShowMessage(text, style);
}

void SetMessageHook(MessageHookFn hook)
{
    State().hook = std::move(hook);
}

void ResetMessageHook()
{
    State().hook = nullptr;
}

ZYM_REGISTER_RESET(kResetCommon, ResetMessageHook)
