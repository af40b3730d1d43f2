#include "net/save_group.h"

#include "engine/records/edit_locks.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "net/net_messages.h"
#include "net/peer_requests.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_net.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct GroupedSave {
    int32_t Client = 0;
    int32_t ID = 0;
    int32_t Owner = -1;  // the user whose lock the save let go
};

// A message waiting for the commit. A save's mark stands where its notices begin, so that a
// save handed back is answered in their place.
struct HeldMessage {
    int32_t Client = 0;
    EncodedNetMessage Message;
    int Save = -1;  // the save whose notice it is; -1 for none
    bool Mark = false;
};

struct SaveGroupState {
    bool InPass = false;
    std::unique_ptr<StorageBatch> Batch;  // set while a group is open
    std::vector<GroupedSave> Saves;
    std::vector<HeldMessage> Held;
    int Current = -1;    // the save whose notices are being made
    bool Grant = false;  // a LockGrantAnswer lives
};

SaveGroupState& State()
{
    static SaveGroupState state;
    return state;
}

bool SavedByAnother(const SaveGroupState& st, int32_t client, int32_t id)
{
    for (const GroupedSave& s : st.Saves)
        if (s.ID == id && s.Client != client)
            return true;
    return false;
}

bool JoinsGroup(const SaveGroupState& st, int32_t kind, int32_t client, const QByteArray& bytes)
{
    if (kind != kNetData)
        return false;
    if (bytes.startsWith("DBCHrec_changed\x08") || bytes.startsWith("DBCHrec_free\x08"))
        return true;
    if (!bytes.startsWith("DBCHrec_change_begin\x08"))
        return false;
    // A lock handed to another connection would not survive its record's save being handed
    // back: that save commits first.
    const ChangeNotice n = ParseChangeNotice(QString::fromUtf8(bytes.mid(4)));
    for (const int32_t id : n.Ids)
        if (SavedByAnother(st, client, id))
            return false;
    return true;
}

// A save's mark is no message: what takes its place is told only when the commit fails.
bool MessageWaitsFor(const SaveGroupState& st, int32_t client)
{
    for (const HeldMessage& h : st.Held)
        if (!h.Mark && h.Client == client)
            return true;
    return false;
}

}  // namespace

LockGrantAnswer::LockGrantAnswer()
{
    State().Grant = true;
}

LockGrantAnswer::~LockGrantAnswer()
{
    State().Grant = false;
}

void BeginNetPass()
{
    State().InPass = true;
}

void EndNetPass()
{
    CloseSaveGroup();
    State().InPass = false;
}

void BeforeNetEvent(int32_t kind, int32_t client, const QByteArray& bytes)
{
    const SaveGroupState& st = State();
    if (st.Batch && !JoinsGroup(st, kind, client, bytes))
        CloseSaveGroup();
}

bool BeginGroupedSave(int32_t client, int32_t id)
{
    SaveGroupState& st = State();
    if (!st.InPass || Model().NetMode != kNetServer)
        return false;
    if (!st.Batch) {
        // Work of the server's own that holds a batch already keeps its writes to itself.
        if (StorageBatchOpen())
            return false;
        st.Batch = std::make_unique<StorageBatch>();
    }
    st.Current = static_cast<int>(st.Saves.size());
    st.Saves.push_back(GroupedSave{client, id, GetEditLockOwner(id)});
    st.Held.push_back(HeldMessage{client, EncodedNetMessage{}, st.Current, true});
    return true;
}

void EndGroupedSave(bool written)
{
    SaveGroupState& st = State();
    const int save = std::exchange(st.Current, -1);
    if (save < 0 || written)
        return;
    // Nothing of it was written: its mark goes, and the saves before it commit now.
    while (!st.Held.empty() && st.Held.back().Save == save)
        st.Held.pop_back();
    st.Saves.pop_back();
    CloseSaveGroup();
}

bool HoldNetMessage(int32_t client, const EncodedNetMessage& message)
{
    SaveGroupState& st = State();
    if (!st.Batch)
        return false;
    if (st.Grant && !MessageWaitsFor(st, client))
        return false;
    st.Held.push_back(HeldMessage{client, message, st.Current, false});
    return true;
}

void CloseSaveGroup()
{
    SaveGroupState& st = State();
    if (!st.Batch)
        return;
    const std::unique_ptr<StorageBatch> batch = std::move(st.Batch);
    const std::vector<GroupedSave> saves = std::move(st.Saves);
    const std::vector<HeldMessage> held = std::move(st.Held);
    st.Saves.clear();
    st.Held.clear();
    st.Current = -1;
    if (batch->Commit()) {
        std::vector<AddressedNetMessage> out;
        out.reserve(held.size());
        for (const HeldMessage& h : held)
            if (!h.Mark)
                out.push_back(AddressedNetMessage{h.Client, h.Message});
        NetToClients(out);
        return;
    }
    ReportEvent(QStringLiteral("The saves of %1 records were not stored: ").arg(saves.size()) +
                    StorageLastError(),
                QStringLiteral("error"), true);
    PeerRequestScope silent;
    // The packed images and cached copies hold what the file lost: they take the file's again.
    for (const GroupedSave& s : saves) {
        ForgetPackedRecord(s.ID);
        RecordData stored;
        neLoadZqRec(s.ID, stored, true, true);
        if (stored.ID == s.ID && !stored.Hidden)
            RefreshCachedRecord(stored);
    }
    for (const HeldMessage& h : held) {
        if (h.Mark) {
            const GroupedSave& s = saves[static_cast<size_t>(h.Save)];
            // A lock its own user took again after the save stays, as it would after a save
            // handed back at once.
            HandBackSave(s.Client, s.ID, QStringLiteral("the file refused it"),
                         GetEditLockOwner(s.ID) == s.Owner);
        } else if (h.Save < 0) {
            NetToClient(h.Client, h.Message);
        }
    }
}

void ResetSaveGroup()
{
    State() = SaveGroupState();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetSaveGroup)
