#pragma once
// The prompt shown when a client lost its server: it counts down, connects again by itself
// (or at once on request) and closes when this copy is a client again. The countdown is the
// timer's tag; an empty tag means no countdown (cancelled, or an attempt under way).
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"

#include <QString>

#include <cstdint>
#include <functional>

class OptionsForm;

struct ReconnectPage {
    explicit ReconnectPage(OptionsForm& form);

    ui::PictureBox ReconnectFrame;
    ui::Label ReconnectLab0, ReconnectLab2, ReconnectLab3;
    ui::CommandButton ReconnectButt0, ReconnectButt1;
    ui::TimerControl ReconnectTimer;

    // The last connection's settings as they were when the prompt opened: an attempt that
    // fails clears the network layer's copy, and every later attempt uses these again.
    QString ConnectPars;
    bool Attempting = false;
    bool Stopped = false;
};

// One attempt: true when it connected. The program's is ConnectToServer with its messages
// held back; tests put their own in place.
using ReconnectAttempt =
    std::function<bool(const QString& host, int32_t port, const QString& user, const QString& password)>;
ReconnectAttempt& ReconnectConnector();
void ResetReconnectConnector();

// The countdown at the seconds of its first show and after a failed attempt.
inline constexpr int kReconnectFirstCount = 20;
inline constexpr int kReconnectRetryCount = 15;

void LayOutReconnectPage(OptionsForm& f);
// One tick of the countdown (every second, and once when the prompt opens).
void ReconnectTimerTick(OptionsForm& f);
// 0 cancels, 1 connects at once.
void ReconnectButtClick(OptionsForm& f, int index);
// No further attempts: the countdown ends and the timer stops.
void StopReconnect(OptionsForm& f);
