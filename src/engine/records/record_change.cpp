/*
 * Decides whether a list of records may be changed, and if so holds and locks them. It works in
 * two phases: first the permitted records are collected, by asking the server on a client or by
 * checking access levels here otherwise, and only then are the held set and the lock list touched.
 * A refusal therefore leaves both as they were. On a server the newly held records are announced
 * to the clients at the end.
 */
#include "engine/records/record_change.h"

#include "common/id_list.h"
#include "common/number_text_helpers.h"
#include "engine/users/access_levels.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "engine/server_link.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <vector>

bool BeginRecordsChange(const QString& ids)
{
    const std::vector<int32_t> list = SplitIdList(ids);
    // The input record alone needs neither a lock nor an access check.
    if (list.size() == 1 && list[0] == kInputRecordID)
        return true;
    // An empty list passes here too. A single record not yet held sends the whole list through the
    // checks again.
    if (std::all_of(list.begin(), list.end(), [](int32_t id) { return IsHeldForEdit(id); }))
        return true;
    ModelState& m = Model();
    // Only records that exist and may be seen are held: nothing saves the others, so their
    // locks would never be released.
    std::vector<int32_t> taken;
    taken.reserve(list.size());
    bool ok = true;
    if (m.NetMode == kNetClient) {
        // One request covers the whole list, so the server's answer holds for all of it; the
        // filter below only decides what is held here.
        ok = RequestServerLock(QStringLiteral("rec_change_begin") + QChar(8) + ids, true, false);
        if (ok)
            for (const int32_t id : list)
                if (id >= 1 && IsRecAvailable(id))
                    taken.push_back(id);
    } else {
        for (const int32_t id : list) {
            if (id < 1 || !IsRecAvailable(id))
                continue;
            if (GetRecordAccessLevelByID(id, false, m.UserIndexNow) < 2) {
                ReportEvent(ReplaceStar(GetText(577, 0), EngineCalls().GetRecordTitleByID(id)),
                            QStringLiteral("Error"));
                ok = false;
                // The first refusal ends the check, and records already collected are dropped with
                // the list.
                break;
            }
            taken.push_back(id);
        }
    }
    if (!ok) {
        ShowMessage(ReplaceStar(GetText(2595, 1), ids), kMsgExclamation, QString());
        return false;
    }
    QSet<int32_t>& heldSet = EditLockModule().HeldForEdit;
    // Locks carry the user's ID, not the index into Users; 0 stands for no valid current user.
    const int32_t owner = m.UserIndexNow >= 0 && m.UserIndexNow < static_cast<int32_t>(m.Users.size())
                              ? m.Users[m.UserIndexNow].ID
                              : 0;
    bool currentTaken = false;
    for (const int32_t id : taken) {
        heldSet.insert(id);
        AddEditLock(owner, id);
        currentTaken = currentTaken || id == m.RecordNow.ID;
    }
    // Told once, after the loop, so that listeners find every taken record already held.
    if (currentTaken)
        CurrentRecordAccessListeners().Notify();
    // Only the records really taken are named, which may be fewer than were asked for: from "12 15
    // 0" the clients get at most "12 15".
    if (m.NetMode == kNetServer && !taken.empty()) {
        QStringList held;
        held.reserve(static_cast<qsizetype>(taken.size()));
        for (const int32_t id : taken)
            held << QString::number(id);
        ClientNoticeListeners().Notify(0, QStringLiteral("DBCH"),
                                       QStringLiteral("rec_change_begin") + QChar(8) +
                                           held.join(QLatin1Char(' ')));
    }
    return true;
}
