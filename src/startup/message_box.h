#pragma once
// The one way the program shows a message box: logged, answerable by a replay of recorded
// answers, silenced by the open database's setting "nomessages".
#include <QString>

#include <cstdint>
#include <functional>

// Answers of a message box.
enum MsgAnswer : int32_t {
    kMsgOk = 1,
    kMsgCancel = 2,
    kMsgAbort = 3,
    kMsgRetry = 4,
    kMsgIgnore = 5,
    kMsgYes = 6,
    kMsgNo = 7
};
// Style bits: the button set in the lowest four bits, icons and default buttons above.
inline constexpr int32_t kMsgOkOnly = 0, kMsgOkCancel = 1, kMsgAbortRetryIgnore = 2, kMsgYesNoCancel = 3,
                         kMsgYesNo = 4, kMsgRetryCancel = 5;
inline constexpr int32_t kMsgCritical = 16, kMsgQuestion = 32, kMsgExclamation = 48, kMsgInformation = 64,
                         kMsgDefault2 = 256, kMsgDefault3 = 512;

int32_t ShowMessage(const QString& text, int32_t buttons = 0, const QString& title = QString(),
                    bool force = false);

// Tells the user once, right after the setting was switched on, that boxes are now silent.
void ShowNoMessagesNotice();

// The system message box and the beep, installed by the window half at start; tests answer
// boxes through these, and a reset brings back the installed ones.
struct MessageBoxHooks {
    std::function<int32_t(const QString& text, int32_t style, const QString& caption)> Show;
    std::function<void()> Beep;
};
MessageBoxHooks& MessageBoxes();
void InstallMessageBoxHooks(const MessageBoxHooks& boxes);
void ResetMessageBoxHooks();
