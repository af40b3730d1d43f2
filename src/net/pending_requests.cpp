/*
 * Keeps a table of awaited events and blocks a caller on one entry while the event loop goes on
 * running. AddPendingRequest gives an id, MarkPendingRequests stores the text of a matching event
 * in the entry, and WaitPendingRequest finds it there, copies it to LastAnswer and removes the
 * entry. A request should be added before the message that provokes its answer is sent.
 */
#include "net/pending_requests.h"

#include "platform/vb/module_reset.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

PendingState& Pending()
{
    static PendingState state;
    return state;
}

void ResetPendingRequests()
{
    PendingState& p = Pending();
    p.PendingRequests.clear();
    p.PendingCount = 0;
}

namespace {
void ResetPendingState()
{
    // Unlike ResetPendingRequests, this also starts the ids again from 0 and drops the last
    // answer.
    Pending() = PendingState();
}
}  // namespace
ZYM_REGISTER_RESET(kResetSubsystems, ResetPendingState)

int32_t AddPendingRequest(int32_t kind, const QString& prefix, int32_t client, float timeout)
{
    PendingState& p = Pending();
    PendingRequest r;
    r.id = p.NextRequestId;
    r.kind = kind;
    r.prefix = prefix;
    r.client = client;
    r.timeout = timeout;
    // Brings the vector to the length the count gives, so that the new entry lands at index
    // PendingCount.
    p.PendingRequests.resize(static_cast<size_t>(p.PendingCount));
    p.PendingRequests.push_back(r);
    ++p.PendingCount;
    ++p.NextRequestId;
    return r.id;
}

int32_t WaitPendingRequest(int32_t id)
{
    PendingState& p = Pending();
    auto find = [&p, id]() -> PendingRequest* {
        for (int i = 0; i < p.PendingCount; ++i)
            if (p.PendingRequests[static_cast<size_t>(i)].id == id)
                return &p.PendingRequests[static_cast<size_t>(i)];
        return nullptr;
    };
    PendingRequest* r = find();
    if (!r)
        return kPendingUnknown;
    using Clock = std::chrono::steady_clock;
    // The time-out runs from here, not from the adding. An event marked in between is kept and
    // ends the wait on its first turn.
    r->start = Clock::now();
    const auto limit = std::chrono::duration<double, std::milli>(r->timeout);
    // Wakes the loop at least this often, so the time-out is seen while nothing else happens.
    QTimer wake;
    wake.setInterval(20);
    wake.start();
    int32_t result = kPendingTimedOut;
    while (true) {
        // The table may move while events run: look the request up again each turn.
        r = find();
        if (!r)
            return kPendingUnknown;
        // Tested before the clock, so an answer that has arrived counts even when the limit has
        // passed. The text is copied out because the entry is erased below.
        if (r->answered) {
            p.LastAnswer = r->answer;
            result = kPendingAnswered;
            break;
        }
        if (Clock::now() - r->start > limit)
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    CancelPendingRequest(id);
    return result;
}

void CancelPendingRequest(int32_t id)
{
    PendingState& p = Pending();
    const auto end = p.PendingRequests.begin() + p.PendingCount;
    const auto at =
        std::find_if(p.PendingRequests.begin(), end, [id](const PendingRequest& e) { return e.id == id; });
    if (at == end)
        return;
    p.PendingRequests.erase(at);
    --p.PendingCount;
}

void MarkPendingRequests(int32_t kind, int32_t client, const QString& text)
{
    PendingState& p = Pending();
    for (int i = 0; i < p.PendingCount; ++i) {
        PendingRequest& r = p.PendingRequests[static_cast<size_t>(i)];
        if (r.kind == kind && (r.client == -1 || r.client == client) &&
            (r.prefix.isEmpty() || text.startsWith(r.prefix, Qt::CaseSensitive))) {
            // The entry stays in the table until its waiter removes it; a second matching event
            // before that replaces the answer.
            r.answered = true;
            r.answer = text;
        }
    }
}

QString LastAnswer()
{
    return Pending().LastAnswer;
}
