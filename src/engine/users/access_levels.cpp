/*
 * Works out what a user may do with a folder or record. A folder's level comes from its owners,
 * the user's group, its own options or, failing those, its parent chain; a record's comes from its
 * owner, its own levels or its folder, then is lowered by edit locks and a read-only database. The
 * cache is not consulted when a level is computed: it keeps the current user's last results so
 * that ResetRootAccess can tell whether a change needs to spread to sub-folders. Levels of other
 * users must stay out of it.
 */
#include "engine/users/access_levels.h"

#include "engine/engine_hooks.h"
#include "common/id_list.h"
#include "engine/records/record_fields.h"
#include "common/number_text_helpers.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/report_model/save_report.h"
#include "common/number_text.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace {

AccessLevelState& State()
{
    static AccessLevelState state;
    return state;
}

int16_t CachedLevel(int32_t rootID)
{
    auto& c = State().LevelCache;
    // The cache is sorted by folder ID. Pairing the ID with the lowest int16_t makes lower_bound
    // land on that folder's entry whatever level it holds.
    auto it = std::lower_bound(c.begin(), c.end(), std::make_pair(rootID, int16_t(-32768)));
    return (it != c.end() && it->first == rootID) ? it->second : int16_t(-1);
}

void StoreLevel(int32_t rootID, int16_t level)
{
    auto& c = State().LevelCache;
    auto it = std::lower_bound(c.begin(), c.end(), std::make_pair(rootID, int16_t(-32768)));
    if (it != c.end() && it->first == rootID)
        it->second = level;
    else
        c.insert(it, {rootID, level});
}

const UserDef* UserAt(int32_t index)
{
    const ModelState& m = Model();
    // Index -1, which stands for nobody logged in, gives null here, so callers must test the
    // result.
    if (index < 0 || index >= static_cast<int32_t>(m.Users.size()))
        return nullptr;
    return &m.Users[static_cast<size_t>(index)];
}

const GroupDef* GroupOf(const UserDef& user)
{
    const ModelState& m = Model();
    if (user.GroupIndex < 0 || user.GroupIndex >= static_cast<int32_t>(m.Groups.size()))
        return nullptr;
    return &m.Groups[static_cast<size_t>(user.GroupIndex)];
}

// For the current user (cached) the levels of the folders passed are kept; for another user
// (a client of a server) nothing is kept, and nobody logged in here grants nothing.
int16_t ComputeRootLevel(RootData& root, int32_t userIndex, int depth, bool cached = true)
{
    const ModelState& m = Model();
    if (cached && m.UserIndexNow == -1)
        return 3;
    const UserDef* user = UserAt(userIndex);
    const GroupDef* group = user != nullptr ? GroupOf(*user) : nullptr;
    if (user == nullptr || group == nullptr)
        return 0;
    // Owners and full-access groups are settled before the folder's own options are read, so those
    // options cannot shut them out.
    if (IdListContains(GetPar(root.Params, QStringLiteral("!o")), user->ID) || group->AccessLevel == 3)
        return 3;
    // The climb through the parents ends here, with the group's general level as the one
    // inherited.
    if (root.ID == kTopRootID)
        return group->AccessLevel;
    // A non-zero !c means the folder sets its own levels and inherits nothing. For a group with ID
    // 7 the level is read from !g7.
    if (ValD(GetPar(root.Params, QStringLiteral("!c"))) != 0)
        return static_cast<int16_t>(
            DoubleToLong(ValD(GetPar(root.Params, QStringLiteral("!g") + QString::number(group->ID)))));
    // A broken parent chain must not loop: the tree is at most this deep.
    if (depth > 4096 || root.ParentID < 1 || root.ParentID == root.ID)
        return 0;
    RootData parent;
    if (!LoadRootData(root.ParentID, parent))
        return 0;
    // Suppose folder 30 lies in folder 20 under the top folder, none has its own levels and the
    // group's level is 2. The 2 passes down through both calls, which store it for the top folder
    // and for 20; the level of 30 is left to the caller to store.
    const int16_t level = ComputeRootLevel(parent, userIndex, depth + 1, cached);
    if (cached)
        StoreLevel(parent.ID, level);
    return level;
}

// A database open for reading only is read-only to everybody; a level that it lowered is
// told in the status bar instead of by a message.
int16_t ReadOnlyCap(int16_t level, bool& capped)
{
    // Levels 0 and 1 are already within the limit and pass unchanged. A 3 becomes 1 with capped
    // set, which tells the caller to leave out its own message.
    capped = level > 1 && DatabaseReadOnly();
    if (!capped)
        return level;
    SayDatabaseReadOnly();
    return 1;
}

}  // namespace

AccessLevelState& AccessLevelModule()
{
    return State();
}

void ResetAccessLevels()
{
    State() = AccessLevelState{};
}

int16_t GetRootAccessLevel(RootData& root, int32_t userIndex, int16_t askedLevel)
{
    const ModelState& m = Model();
    const int32_t user = userIndex == -1 ? m.UserIndexNow : userIndex;
    // Another user's level (a client's, on the server) is neither the current user's cache nor
    // the "nobody logged in here" full access.
    const bool peer = user != m.UserIndexNow;
    bool capped = false;
    const int16_t level = ReadOnlyCap(ComputeRootLevel(root, user, 0, !peer), capped);
    if (!peer)
        StoreLevel(root.ID, level);
    // Only the current user is told, and only for an asked level of 1 to 3, which picks the text:
    // asking 2 takes index 1. Asking 0 stays silent.
    if (level < askedLevel && askedLevel <= 3 && user == m.UserIndexNow && askedLevel >= 1 && !capped)
        ShowMessage(ReplaceStar(GetText(2530, askedLevel - 1), root.Name), 64, QString());
    return level;
}

int16_t RootLevelOfUser(int32_t rootID, int32_t userIndex)
{
    RootData root;
    if (!LoadRootData(rootID, root))
        return 0;
    // No read-only cap is applied here; RecordLevel applies it to its own result afterwards.
    return ComputeRootLevel(root, userIndex, 0, false);
}

int16_t GetRootAccess(int32_t rootID, int32_t userIndex, int16_t askedLevel)
{
    RootData root;
    LoadRootData(rootID, root);
    return GetRootAccessLevel(root, userIndex, askedLevel);
}

void ResetRootAccess(int32_t rootID)
{
    const int16_t old = CachedLevel(rootID);
    // A folder with no level kept has nothing to compare with, so the walk does not go below it.
    if (old == -1)
        return;
    StoreLevel(rootID, -1);
    RootData root;
    LoadRootData(rootID, root);
    const int16_t now = GetRootAccessLevel(root, -1, 0);
    // Sub-folders can inherit only a changed level, so an unchanged one ends the walk on this
    // branch.
    if (now == old)
        return;
    for (int32_t i = 0; i < root.SubRootCount; ++i)
        ResetRootAccess(root.SubRootID[static_cast<size_t>(i)]);
    // Comes after the sub-folders are refreshed, and only when the current folder has become
    // hidden.
    if (rootID == Model().RootNow.ID && now == 0)
        EngineCalls().frSetRoot(rootID, 0, false);
}

namespace {

int16_t RecordLevel(RecordData& record, bool showMessage, int32_t userIndex, int16_t folderLevel,
                    bool countLock)
{
    const ModelState& m = Model();
    const int32_t index = userIndex == -1 ? m.UserIndexNow : userIndex;
    const UserDef* user = UserAt(index);
    const bool peer = index != m.UserIndexNow;
    // A record level needs a user, unlike a folder level: with nobody logged in the result is 0,
    // not full access.
    if (user == nullptr) {
        if (!peer)
            ShowMessage(GetText(611, 1), 48, QString());
        return 0;
    }
    int16_t level = 0;
    if (record.ID == kInputRecordID) {
        // The input record is always editable: neither an edit lock nor the read-only cap below
        // applies to it.
        level = 2;
    } else if (record.ID > 1 && IsRecAvailable(record.ID)) {
        const GroupDef* group = GroupOf(*user);
        if (group != nullptr && group->AccessLevel == 3) {
            level = 3;
        } else {
            // The by-ID callers fill in only the ID and set FormID to -1, so the record is loaded
            // here before its fields are read. A full-access group never needs this.
            if (record.FormID < 0)
                neLoadZqRec(record.ID, record, false, false);
            // The second test keeps a record without a stored owner from matching a user through
            // its numeric value.
            if (GetFieldDataLong(record, kFieldOwner) == user->ID &&
                !zqGetData(record, kFieldOwner).isEmpty()) {
                level = 3;
            } else if (zqGetData(record, kFieldOwnLevels) != QLatin1String("1")) {
                // A level passed in saves computing the folder again for each record. Otherwise
                // another user goes through RootLevelOfUser, so that the current user's cache is
                // not touched.
                level = folderLevel != -1 ? folderLevel
                        : peer            ? RootLevelOfUser(GetRecordRootID(record), index)
                                          : GetRootAccess(GetRecordRootID(record), index, 0);
            } else if (group != nullptr) {
                // The record has its own levels, one field per group: group 7 reads field -100007.
                level = static_cast<int16_t>(GetFieldDataLong(record, kFieldGroupLevelBase - group->ID));
            }
        }
        const int32_t owner = GetEditLockOwner(record.ID);
        // A lock held by somebody else lowers 2 or 3 to read-only; the user's own lock, or none
        // (-1), changes nothing.
        if (countLock && level > 1 && owner != -1 && owner != user->ID)
            level = 1;
    }
    bool capped = false;
    if (record.ID != kInputRecordID)
        level = ReadOnlyCap(level, capped);
    if (showMessage && level < 2 && !capped)
        ShowMessage(ReplaceStar(GetText(2535, 2), EngineCalls().GetRecordTitleByID(record.ID)), 48,
                    QString());
    return level;
}

}  // namespace

int16_t GetRecordAccessLevel(RecordData& record, bool showMessage, int32_t userIndex, int16_t folderLevel)
{
    return RecordLevel(record, showMessage, userIndex, folderLevel, true);
}

int16_t RecordRightsLevelByID(int32_t recordID, int32_t userIndex)
{
    RecordData record;
    record.ID = recordID;
    record.FormID = -1;
    return RecordLevel(record, false, userIndex, -1, false);
}

void AddRecordLevelFields(std::vector<int32_t>& fields)
{
    const UserDef* user = UserAt(Model().UserIndexNow);
    const GroupDef* group = user != nullptr ? GroupOf(*user) : nullptr;
    // RecordLevel gives such a group 3 without reading a field. The list below has to stay in step
    // with the fields it reads for everybody else.
    if (group != nullptr && group->AccessLevel == 3)
        return;
    fields.push_back(kFieldOwner);
    fields.push_back(kFieldOwnLevels);
    if (group != nullptr)
        fields.push_back(kFieldGroupLevelBase - group->ID);
}

int16_t FolderLevelMemo::Level(int32_t rootID)
{
    const auto at = std::lower_bound(known_.begin(), known_.end(), std::make_pair(rootID, int16_t(-32768)));
    if (at != known_.end() && at->first == rootID)
        return at->second;
    const int16_t level = GetRootAccess(rootID, -1, 0);
    // GetRootAccess does not touch known_, so the position found before the call is still valid.
    // Entries are never refreshed, so a memo must not outlive a change of folders or user.
    known_.insert(at, {rootID, level});
    return level;
}

int16_t GetRecordAccessLevelByID(int32_t recordID, bool showMessage, int32_t userIndex)
{
    RecordData record;
    record.ID = recordID;
    record.FormID = -1;
    return GetRecordAccessLevel(record, showMessage, userIndex, -1);
}

bool CanEditRecord(RecordData& record, bool quiet)
{
    // Asked without a message, so that the shorter one below is the only one shown. For a
    // read-only database the status bar has already told the user.
    const bool ok = GetRecordAccessLevel(record, false, -1, -1) >= 2;
    if (!ok && !quiet && !DatabaseReadOnly())
        ShowMessage(GetText(1851, 1), 48, QString());
    return ok;
}

ZYM_REGISTER_RESET(kResetEngine, ResetAccessLevels)
