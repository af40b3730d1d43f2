#include "startup/message_hook.h"

#include "startup/event_report.h"

namespace {

struct MessageHookState {
  MessageHookFn hook;
};

MessageHookState& State() {
  static MessageHookState state;
  return state;
}

}  // namespace

int ShowHookedMessage(const QString& text, int style) {
  if (State().hook) return State().hook(text, style);
  // No message box yet: the text must still reach someone.
  ReportEvent(text, QStringLiteral("warning"));
  return 1;
}

void SetMessageHook(MessageHookFn hook) { State().hook = std::move(hook); }

void ResetMessageHook() { State().hook = nullptr; }
