/*
 * Shows a message box or answers it without the user, and returns the answer as a MsgAnswer
 * number. ShowMessage logs the text, then tries a recorded answer, then looks at the database's
 * "nomessages" setting, and only then shows the box or picks an automatic reply. The window
 * functions come from a hook table and the setting from a pointer to the database's text; both go
 * back to their installed state on a reset.
 */
#include "startup/message_box.h"
#include "startup/message_setting.h"

#include "common/hook_table.h"
#include "startup/dialog_answers.h"
#include "common/number_text.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/small_launchers.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {
// The boxes themselves are windows; the window half installs them at start.
MessageBoxHooks DefaultHooks()
{
    MessageBoxHooks h;
    h.Show = [](const QString&, int32_t, const QString&) -> int32_t {
        ReportMissingHook("The message box");
        return 0;
    };
    h.Beep = [] { ReportMissingHook("Beep"); };
    return h;
}

HookTable<MessageBoxHooks>& Table()
{
    static HookTable<MessageBoxHooks> table(
        "MessageBoxHooks", DefaultHooks(),
        {ZYM_HOOK(MessageBoxHooks, Show), ZYM_HOOK(MessageBoxHooks, Beep)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

MessageBoxHooks& Instance()
{
    return Table().Calls();
}

// Neither pointer owns its text. The text is read again at each box, so it must stay alive while
// it is named here, and a change in it counts from the next box on.
struct ParamsSource {
    const QString* Installed = nullptr;
    const QString* Current = nullptr;
};
ParamsSource& Source()
{
    static ParamsSource source;
    return source;
}
void ResetDatabaseParams()
{
    Source().Current = Source().Installed;
}

int32_t NoMessagesSetting()
{
    const QString* params = Source().Current;
    return params ? GetParLong(*params, QStringLiteral("nomessages")) : 0;
}

struct AutoReply {
    int32_t answer;
    const char* word;
};

// What a silenced box answers, by its button set.
AutoReply AutoReplyFor(int32_t style)
{
    // The mask drops icon and default-button bits: kMsgYesNo + kMsgQuestion is 4 + 32 = 36, and 36
    // & 15 = 4, so the reply is No.
    const int set = style & 15;
    if (set == kMsgOkOnly)
        return {kMsgOk, "OK"};
    if (set == kMsgYesNo || set == kMsgYesNoCancel)
        return {kMsgNo, "NO"};
    return {kMsgCancel, "CANCEL"};
}
}  // namespace

MessageBoxHooks& MessageBoxes()
{
    return Instance();
}

void InstallMessageBoxHooks(const MessageBoxHooks& boxes)
{
    Table().Install(boxes);
}

void ResetMessageBoxHooks()
{
    Table().Reset();
}

int32_t ShowMessage(const QString& text, int32_t buttons, const QString& title, bool force)
{
    WriteLog(text, QStringLiteral("MSGBOX"));
    // A replayed answer returns at once, before any box, event or new recording. The answer is
    // stored as text, so "6" comes back as kMsgYes.
    if (ReplayDialogAnswer(QStringLiteral("msgbox")))
        return ClampedInt32(std::nearbyint(ValD(DialogAnswers().CurrentAnswer)));
    const int32_t setting = NoMessagesSetting();
    // Setting 1 silences forced boxes as well; with setting 2 a call with force = true is still
    // shown.
    const bool silenced = setting == 1 || (setting == 2 && !force);
    int32_t answer;
    // Without a database the box is shown whatever the setting says.
    if (Globals().NoDatabase || !silenced) {
        answer = Instance().Show(text, buttons, title.isEmpty() ? SoftNamePlain() : title);
    } else {
        const AutoReply reply = AutoReplyFor(buttons);
        answer = reply.answer;
        ReportEvent(QStringLiteral("Message: ") + text + QStringLiteral(". Autoreply: ") +
                        QString::fromLatin1(reply.word),
                    QStringLiteral("msg_cancel"));
        ShowNetForm();
        if (Instance().Beep)
            Instance().Beep();
    }
    // Automatic replies are recorded like the user's own.
    RecordDialogAnswer(QStringLiteral("msgbox"), text, QString::number(answer));
    return answer;
}

void ShowNoMessagesNotice()
{
    if (NoMessagesSetting() != 1)
        return;
    // Calls the hook directly, because ShowMessage would silence this notice under the very
    // setting it announces.
    Instance().Show(GetText(2806, 0), kMsgInformation, SoftNamePlain());
}

void InstallDatabaseParams(const QString* params)
{
    Source().Installed = params;
    Source().Current = params;
}

void UseDatabaseParams(const QString* params)
{
    Source().Current = params;
}

ZYM_REGISTER_RESET(kResetStartup, ResetMessageBoxHooks)
ZYM_REGISTER_RESET(kResetStartup, ResetDatabaseParams)
