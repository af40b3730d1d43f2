#include "net/lock_line.h"

#include "platform/vb/module_reset.h"

#include <QElapsedTimer>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace {

constexpr size_t kPrunedLines = 1000;

struct Waiter {
    int32_t UserID = 0;
    qint64 LastAskedMs = 0;
};

struct LockLineState {
    std::map<int32_t, std::deque<Waiter>> Lines;  // by record
    QElapsedTimer Clock;
};

LockLineState& State()
{
    static LockLineState state;
    if (!state.Clock.isValid())
        state.Clock.start();
    return state;
}

// The record's line without those who did not ask again in time; null when it is empty.
std::deque<Waiter>* LineOf(int32_t recordID)
{
    LockLineState& s = State();
    const auto it = s.Lines.find(recordID);
    if (it == s.Lines.end())
        return nullptr;
    const qint64 now = s.Clock.elapsed();
    std::erase_if(it->second, [now](const Waiter& w) { return now - w.LastAskedMs > LockLineHoldMs(); });
    if (it->second.empty()) {
        s.Lines.erase(it);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

int& LockLineHoldMs()
{
    // A program's client asks again when its user does; a client that retries on its own
    // does so well within this.
    static int ms = 3000;
    return ms;
}

bool LockLineLetsIn(int32_t recordID, int32_t userID)
{
    const std::deque<Waiter>* line = LineOf(recordID);
    return !line || line->front().UserID == userID;
}

void JoinLockLine(int32_t recordID, int32_t userID)
{
    LockLineState& s = State();
    // Lines of records nobody asks for again are dropped now and then, so that refusals of
    // many records do not keep memory.
    if (s.Lines.size() > kPrunedLines) {
        std::vector<int32_t> records;
        for (const auto& [id, line] : s.Lines)
            records.push_back(id);
        for (const int32_t id : records)
            LineOf(id);
    }
    std::deque<Waiter>& line = s.Lines[recordID];
    const auto at =
        std::find_if(line.begin(), line.end(), [userID](const Waiter& w) { return w.UserID == userID; });
    if (at != line.end())
        at->LastAskedMs = s.Clock.elapsed();
    else
        line.push_back(Waiter{userID, s.Clock.elapsed()});
}

void LeaveLockLine(int32_t recordID, int32_t userID)
{
    std::deque<Waiter>* line = LineOf(recordID);
    if (!line)
        return;
    std::erase_if(*line, [userID](const Waiter& w) { return w.UserID == userID; });
    if (line->empty())
        State().Lines.erase(recordID);
}

void ResetLockLines()
{
    State().Lines.clear();
    LockLineHoldMs() = 3000;
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetLockLines)
