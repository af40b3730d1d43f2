#pragma once
// The queue through which every network event reaches the program: the transport's call-back
// only appends (token, length) and schedules the pump; the pump hands the events one at a
// time to the dispatcher on the user-interface thread, for at most 0.4 seconds a turn.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The window messages the transport's call-back is announced with.
inline constexpr int32_t kNetCallbackMessage = 0x400;  // WM_USER
inline constexpr int32_t kNetCallbackNotify = 0xB0;
inline constexpr int kCallbackQueueSize = 1025;

struct CallbackQueueEntry {
    int32_t WParam = 0;  // the transport's token
    int32_t LParam = 0;  // the length of the event's text
};

// A window procedure of the call-back window: (hwnd, msg, wParam, lParam) -> result.
using NetWindowProc = std::function<int32_t(int32_t, int32_t, int32_t, int32_t)>;

struct NetQueueState {
    // The waiting entries are CallbackQueue[QueueHead] onwards, oldest first; taking one off
    // the front moves nothing, so a long queue drains in time proportional to its length.
    std::vector<CallbackQueueEntry> CallbackQueue;
    int32_t CallbackQueueCount = 0;
    size_t QueueHead = 0;
    NetWindowProc PrevNetTextProc;  // empty while the call-back window is not subclassed
    NetWindowProc NetTextProc;      // the call-back window's current procedure
    bool Busy = false;              // the pump's flag: a drain is running
    bool PumpScheduled = false;
    // The dispatcher the pump calls; DispatchNetCallback unless a test replaces it.
    std::function<void(int32_t token, int32_t length)> Dispatch;
};
NetQueueState& NetQueue();
void ResetNetQueue();

// The call-back window stands for the main window's hidden text box NetText.
inline constexpr int32_t kNetTextHwnd = 1;

void NetInit();
int32_t SubclassNetText(int32_t hwnd);
int32_t RestoreNetTextProc(int32_t hwnd);
int32_t NetTextWindowProc(int32_t hwnd, int32_t msg, int32_t wParam, int32_t lParam);
void QueueNetCallback(int32_t wParam, int32_t lParam);
void NetReleaseCallbackWindow();
// NetPump is declared in net_messages.h.
