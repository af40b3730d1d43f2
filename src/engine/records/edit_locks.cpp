/*
 * Keeps one process-wide state with two separate lists: which user has locked which record, and
 * which records this copy holds for editing. The locks lie packed at the front of a vector, with a
 * hash from record ID to slot so that no search is needed. A hash answer is checked against its
 * slot before lookup, adding or removal relies on it. Adding or removing a lock notifies the
 * client list, while a release from the held set notifies nobody. The activity log is text inside
 * the database's parameters, trimmed as it grows.
 */
#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"

#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "common/param_string.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include "platform/vb/module_reset.h"

namespace {

EditLockState& State()
{
    static EditLockState state;
    return state;
}

}  // namespace

EditLockState& EditLockModule()
{
    return State();
}

void ResetEditLocks()
{
    State() = EditLockState{};
}

void ClearRecordLocks()
{
    State().RecordLocks.clear();
    State().LockSlots.clear();
    State().RecordLockCount = 0;
}

namespace {

// The slot of the record's lock, -1 when it holds none.
int32_t LockSlotOf(const EditLockState& s, int32_t recordID)
{
    const auto it = s.LockSlots.constFind(recordID);
    if (it == s.LockSlots.constEnd())
        return -1;
    const int32_t slot = it.value();
    // With the count cut from 3 to 1, a hash entry pointing to slot 2 fails here, although the
    // vector still holds its record.
    return slot >= 0 && slot < s.RecordLockCount && slot < static_cast<int32_t>(s.RecordLocks.size()) &&
                   s.RecordLocks[static_cast<size_t>(slot)].RecordID == recordID
               ? slot
               : -1;
}

}  // namespace

int32_t GetEditLockOwner(int32_t recordID)
{
    const EditLockState& s = State();
    const int32_t slot = LockSlotOf(s, recordID);
    return slot < 0 ? -1 : s.RecordLocks[static_cast<size_t>(slot)].OwnerID;
}

bool AddEditLock(int32_t ownerID, int32_t recordID)
{
    // A record has at most one lock: a second one is refused even for the same owner.
    if (recordID < 1 || GetEditLockOwner(recordID) != -1)
        return false;
    EditLockState& s = State();
    // Removal lowers the count but not the vector's size, so a freed slot is used again before the
    // vector grows.
    if (static_cast<int32_t>(s.RecordLocks.size()) <= s.RecordLockCount)
        s.RecordLocks.resize(static_cast<size_t>(s.RecordLockCount + 1));
    s.RecordLocks[static_cast<size_t>(s.RecordLockCount)] = {recordID, ownerID};
    s.LockSlots.insert(recordID, s.RecordLockCount);
    ++s.RecordLockCount;
    RefreshLockView();
    return true;
}

bool RemoveEditLock(int32_t recordID)
{
    if (recordID < 1)
        return false;
    EditLockState& s = State();
    const int32_t slot = LockSlotOf(s, recordID);
    if (slot < 0)
        return false;
    // The last lock fills the gap, so nothing is shifted: removing 5 from 5, 7, 9 leaves 9, 7.
    const RecordLock last = s.RecordLocks[static_cast<size_t>(s.RecordLockCount - 1)];
    s.RecordLocks[static_cast<size_t>(slot)] = last;
    // Insert before remove: when the removed lock is itself the last, this writes its own entry
    // again and the next line drops it. The other way round, the entry would stay behind.
    s.LockSlots.insert(last.RecordID, slot);
    s.LockSlots.remove(recordID);
    --s.RecordLockCount;
    RefreshLockView();
    return true;
}

void RefreshLockView()
{
    ClientListListeners().Notify(true);
}

void IdListAddAll(QSet<int32_t>& held, const QString& ids)
{
    for (const QString& id : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        held.insert(static_cast<int32_t>(id.toLongLong()));
}

bool IsHeldForEdit(int32_t recordID)
{
    return State().HeldForEdit.contains(recordID);
}

bool ReleaseHeldForEdit(int32_t recordID)
{
    return State().HeldForEdit.remove(recordID);
}

void AddActivityLog(int32_t userIndex, const QString& text)
{
    ModelState& m = Model();
    QString login;
    if (userIndex >= 0 && userIndex < static_cast<int32_t>(m.Users.size()))
        login = m.Users[static_cast<size_t>(userIndex)].Login;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral(" \t") + login +
                         QStringLiteral(" \t") + text + QStringLiteral("\r\n");
    const QString alog = QStringLiteral("alog");
    QString log = GetPar(m.DatabaseNow.Params, alog) + line;
    // Every open adds a line to the head: only the newest lines are kept, cut at a line start,
    // so that the head does not grow without end.
    if (log.size() > kMaxActivityLogChars) {
        const qsizetype newest = log.size() - line.size();
        // The search starts at the first character that could still fit. With 32800 characters it
        // starts at 32; a line end found at 50 removes 52 and leaves 32748. If the cut would reach
        // into the line just added, only the older lines go, so that line stays whole even when it
        // alone exceeds the limit.
        const qsizetype end = log.indexOf(QStringLiteral("\r\n"), log.size() - kMaxActivityLogChars);
        log.remove(0, end < 0 || end + 2 > newest ? newest : end + 2);
    }
    SetPar(m.DatabaseNow.Params, alog, log);
    ActivityLogListeners().Notify();
}

ZYM_REGISTER_RESET(kResetEngine, ResetEditLocks)
