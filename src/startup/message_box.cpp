#include "startup/message_box.h"

#include "engine/model_types.h"
#include "exchange/dialog_answers.h"
#include "formula/number_text.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/param_string.h"
#include "startup/product_definition.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QMessageBox>

#include <cmath>

namespace {
struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaults[3];
};

// By the lowest four bits of the style.
const ButtonSet kButtonSets[] = {
    {QMessageBox::Ok, {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok}},
    {QMessageBox::Ok | QMessageBox::Cancel, {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Cancel}},
    {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
     {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}},
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}},
    {QMessageBox::Yes | QMessageBox::No, {QMessageBox::Yes, QMessageBox::No, QMessageBox::No}},
    {QMessageBox::Retry | QMessageBox::Cancel, {QMessageBox::Retry, QMessageBox::Cancel, QMessageBox::Cancel}},
};

int32_t AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return kMsgOk;
    case QMessageBox::Abort: return kMsgAbort;
    case QMessageBox::Retry: return kMsgRetry;
    case QMessageBox::Ignore: return kMsgIgnore;
    case QMessageBox::Yes: return kMsgYes;
    case QMessageBox::No: return kMsgNo;
    default: return kMsgCancel;
    }
}

int32_t SystemMessageBox(const QString& text, int32_t style, const QString& caption)
{
    const int set = style & 15;
    const ButtonSet& b = kButtonSets[set <= 5 ? set : 0];
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(caption);
    box.setStandardButtons(b.buttons);
    const int defaultIndex = (style & kMsgDefault3) ? 2 : (style & kMsgDefault2) ? 1 : 0;
    box.setDefaultButton(b.defaults[defaultIndex]);
    switch (style & 112) {
    case kMsgCritical: box.setIcon(QMessageBox::Critical); break;
    case kMsgQuestion: box.setIcon(QMessageBox::Question); break;
    case kMsgExclamation: box.setIcon(QMessageBox::Warning); break;
    case kMsgInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked) return (b.buttons & QMessageBox::Cancel) ? kMsgCancel : AnswerOf(b.defaults[0]);
    return AnswerOf(box.standardButton(clicked));
}

MessageBoxHooks DefaultHooks()
{
    return MessageBoxHooks{SystemMessageBox, [] { QApplication::beep(); }};
}

MessageBoxHooks& Instance()
{
    static MessageBoxHooks hooks = DefaultHooks();
    return hooks;
}

int32_t NoMessagesSetting()
{
    return GetParLong(Model().DatabaseNow.Params, QStringLiteral("nomessages"));
}

struct AutoReply {
    int32_t answer;
    const char* word;
};

// What a silenced box answers, by its button set.
AutoReply AutoReplyFor(int32_t style)
{
    const int set = style & 15;
    if (set == kMsgOkOnly) return {kMsgOk, "OK"};
    if (set == kMsgYesNo || set == kMsgYesNoCancel) return {kMsgNo, "NO"};
    return {kMsgCancel, "CANCEL"};
}
}  // namespace

MessageBoxHooks& MessageBoxes()
{
    return Instance();
}

void ResetMessageBoxHooks()
{
    Instance() = DefaultHooks();
}

int32_t ShowMessage(const QString& text, int32_t buttons, const QString& title, bool force)
{
    WriteLog(text, QStringLiteral("MSGBOX"));
    if (ReplayDialogAnswer(QStringLiteral("msgbox")))
        return static_cast<int32_t>(std::nearbyint(ValD(ReplayCurrentReply())));
    const int32_t setting = NoMessagesSetting();
    const bool silenced = setting == 1 || (setting == 2 && !force);
    int32_t answer;
    if (Globals().NoDatabase || !silenced) {
        answer = Instance().Show(text, buttons, title.isEmpty() ? SoftNamePlain() : title);
    } else {
        const AutoReply reply = AutoReplyFor(buttons);
        answer = reply.answer;
        ReportEvent(QStringLiteral("Message: ") + text + QStringLiteral(". Autoreply: ") +
                        QString::fromLatin1(reply.word),
                    QStringLiteral("msg_cancel"));
        ShowNetForm();
        if (Instance().Beep) Instance().Beep();
    }
    RecordDialogAnswer(QStringLiteral("msgbox"), text, QString::number(answer));
    return answer;
}

void ShowNoMessagesNotice()
{
    if (NoMessagesSetting() != 1) return;
    Instance().Show(GetText(2806, 0), kMsgInformation, SoftNamePlain());
}
