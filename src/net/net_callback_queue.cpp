/*
 * Carries transport events to the program in two steps. NetInit subclasses the call-back window,
 * so the transport's announcements land in NetTextWindowProc, which appends them through
 * QueueNetCallback; a zero-delay timer then runs NetPump from the event loop. The steps share the
 * NetQueueState that NetQueue returns: the count, the head index and the two flags that keep one
 * pump scheduled and one drain running. NetInit has to run before events can arrive, and
 * NetReleaseCallbackWindow cuts the path again.
 */
#include "net/net_callback_queue.h"

#include "engine/records/edit_locks.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/net_pins.h"
#include "net/pending_requests.h"
#include "net/save_group.h"
#include "platform/storage/storage_net.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The text box's own procedure: nothing of ours.
int32_t DefaultNetTextProc(int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}

void SchedulePump()
{
    // Without an application object there is no event loop, so the entries simply stay queued
    // until a later schedule or a direct NetPump.
    NetQueueState& q = NetQueue();
    if (q.PumpScheduled || !QCoreApplication::instance())
        return;
    q.PumpScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Cleared before the pump runs; otherwise the pump could not schedule its own next turn
        // when entries are left over.
        NetQueue().PumpScheduled = false;
        NetPump();
    });
}

}  // namespace

NetQueueState& NetQueue()
{
    static NetQueueState state;
    return state;
}

void ResetNetQueue()
{
    NetQueue() = NetQueueState();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetNetQueue)

void NetInit()
{
    NetQueueState& q = NetQueue();
    ResetPendingRequests();
    if (!q.NetTextProc)
        q.NetTextProc = DefaultNetTextProc;
    SubclassNetText(kNetTextHwnd);
    ConfigureNetTransport();
    // The procedure is looked up at each event, so subclassing and restoring take effect without
    // registering the call-back again.
    ffnSetCallBack([](int32_t token, int32_t length) {
        const NetWindowProc proc = NetQueue().NetTextProc;
        if (proc)
            proc(kNetTextHwnd, kNetCallbackMessage, token, length);
    });
    EditLockModule().RecordLockCount = 0;
    q.CallbackQueueCount = 0;
    q.QueueHead = 0;
    q.CallbackQueue.assign(kCallbackQueueSize, CallbackQueueEntry{});
}

int32_t SubclassNetText(int32_t hwnd)
{
    NetQueueState& q = NetQueue();
    // A second subclassing is refused: NetTextWindowProc would become its own predecessor and pass
    // other messages to itself without end.
    if (q.PrevNetTextProc)
        return 0;
    q.PrevNetTextProc = q.NetTextProc ? q.NetTextProc : NetWindowProc(DefaultNetTextProc);
    q.NetTextProc = NetTextWindowProc;
    return hwnd;
}

int32_t RestoreNetTextProc(int32_t hwnd)
{
    NetQueueState& q = NetQueue();
    if (!q.PrevNetTextProc)
        return 0;
    q.NetTextProc = std::exchange(q.PrevNetTextProc, NetWindowProc());
    return hwnd;
}

int32_t NetTextWindowProc(int32_t hwnd, int32_t msg, int32_t wParam, int32_t lParam)
{
    if (msg == kNetCallbackMessage || msg == kNetCallbackNotify) {
        QueueNetCallback(wParam, lParam);
        return -1;
    }
    const NetWindowProc prev = NetQueue().PrevNetTextProc;
    return prev ? prev(hwnd, msg, wParam, lParam) : 0;
}

void QueueNetCallback(int32_t wParam, int32_t lParam)
{
    NetQueueState& q = NetQueue();
    // The transport caps what each peer may have waiting, so the queue grows past its first
    // size only under many peers at once; nothing is ever written beyond its end.
    const size_t count = static_cast<size_t>(q.CallbackQueueCount);
    // With 1025 slots, a head of 1000 and 25 waiting, the 25 move to the front and the new entry
    // goes to slot 25. With the head at 0 and 1025 waiting, the queue doubles to 2050.
    if (q.QueueHead + count >= q.CallbackQueue.size()) {
        if (q.QueueHead > 0) {
            std::move(q.CallbackQueue.begin() + static_cast<std::ptrdiff_t>(q.QueueHead),
                      q.CallbackQueue.begin() + static_cast<std::ptrdiff_t>(q.QueueHead + count),
                      q.CallbackQueue.begin());
            q.QueueHead = 0;
        }
        if (count >= q.CallbackQueue.size())
            q.CallbackQueue.resize(std::max<size_t>(kCallbackQueueSize, q.CallbackQueue.size() * 2));
    }
    q.CallbackQueue[q.QueueHead + count] = CallbackQueueEntry{wParam, lParam};
    ++q.CallbackQueueCount;
    SchedulePump();
}

void NetPump()
{
    NetQueueState& q = NetQueue();
    // A handler that runs an event loop can get here again; the outer drain picks up whatever was
    // queued meanwhile.
    if (q.Busy || q.CallbackQueueCount == 0)
        return;
    q.Busy = true;
    BeginNetPass();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    do {
        // A copy, since a handler may queue events and so move or reallocate the storage.
        const CallbackQueueEntry entry = q.CallbackQueue[q.QueueHead];
        try {
            if (q.Dispatch)
                q.Dispatch(entry.WParam, entry.LParam);
            else
                DispatchNetCallback(entry.WParam, entry.LParam);
        } catch (const std::exception& e) {
            ReportEvent(QStringLiteral("Net: a handler failed: ") + QString::fromUtf8(e.what()),
                        QStringLiteral("error"), true);
        } catch (...) {
            ReportEvent(QStringLiteral("Net: a handler failed"), QStringLiteral("error"), true);
        }
        // The oldest entry leaves the queue only after its dispatch; events queued meanwhile
        // are behind it.
        --q.CallbackQueueCount;
        q.QueueHead = q.CallbackQueueCount > 0 ? q.QueueHead + 1 : 0;
    } while (q.CallbackQueueCount > 0 && Clock::now() - t0 < std::chrono::milliseconds(400));
    EndNetPass();
    q.Busy = false;
    if (q.CallbackQueueCount > 0)
        SchedulePump();
}

void NetReleaseCallbackWindow()
{
    RestoreNetTextProc(kNetTextHwnd);
}
