#include "engine/records/record_store.h"

#include "engine/engine_notices.h"
#include "engine/records/record_cache.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_fields.h"
#include "common/number_text_helpers.h"
#include "engine/records/record_cache.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_fields.h"
#include "engine/report_model/save_report.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_element.h"
#include "engine/records/record_wire.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_record_values.h"
#include "engine/records/stored_value_memo.h"
#include "common/number_text.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_query.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include "platform/vb/module_reset.h"

namespace {

// Constant-initialised, so that the walks' calls per record pay no guard.
constinit RecordStoreState g_state;

RecordStoreState& State()
{
    return g_state;
}

// The packed slot of a record, or -1; a slot that holds another record does not count.
int32_t PackedSlotOf(int32_t id)
{
    const RecordStoreState& s = State();
    const int32_t slot = ElementSlotOf(id);
    if (slot < 0 || slot >= s.PackedCount)
        return -1;
    return WireRecordID(s.PackedRecordCache[static_cast<size_t>(slot)]) == id ? slot : -1;
}

void StoreNewImage(int32_t id, QByteArray image)
{
    RecordStoreState& s = State();
    if (s.PackedBytes < s.PackedLimit) {
        if (static_cast<int32_t>(s.PackedRecordCache.size()) - s.PackedCount <= 10)
            s.PackedRecordCache.resize(s.PackedRecordCache.size() + 8192);
        s.PackedBytes += image.size();
        s.PackedRecordCache[static_cast<size_t>(s.PackedCount)] = std::move(image);
        SetElementSlot(id, s.PackedCount);
        ++s.PackedCount;
        return;
    }
    if (++s.ReplacePosition >= s.PackedCount)
        s.ReplacePosition = 0;
    QByteArray& old = s.PackedRecordCache[static_cast<size_t>(s.ReplacePosition)];
    SetElementSlot(WireRecordID(old), -1);
    old = std::move(image);
    SetElementSlot(id, s.ReplacePosition);
}

// The stamps of a change are values too: a record that with them would not read back whole
// is refused before anything is stored or sent.
bool RefuseOversizedRecord(RecordData& record, int32_t userID)
{
    int32_t stamps = 0;
    if (userID != -1)
        for (int32_t field : {kFieldUpdated, kFieldUpdatedBy})
            if (FindFieldIndex(record, field) < 0)
                ++stamps;
    if (RecordFitsBody(record, stamps))
        return false;
    ShowMessage(ReplaceStar(GetText(1175, 0), QString::number(kMaxRecordFields)), kMsgExclamation, QString());
    return true;
}

void MakeEmpty(RecordData& record, int32_t id)
{
    InitRecordData(record);
    record.ID = id;
}

// Whether the current user's group sees everything: then the storage asks no levels.
bool FullAccessUser()
{
    const ModelState& m = Model();
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return true;
    const int16_t g = m.Users[static_cast<size_t>(m.UserIndexNow)].GroupIndex;
    return g >= 0 && g < static_cast<int16_t>(m.Groups.size()) &&
           m.Groups[static_cast<size_t>(g)].AccessLevel == 3;
}

bool FolderRefusesRoot(int32_t rootID)
{
    return !FullAccessUser() && GetRootAccess(rootID, -1, 0) < 1;
}

bool FolderRefuses(const RecordData& record)
{
    return FolderRefusesRoot(record.RootID);
}

// The group and user the storage checks record levels for: zeros for full access.
void ReaderLevels(int32_t& groupID, int32_t& userID)
{
    const ModelState& m = Model();
    groupID = 0;
    userID = 0;
    if (FullAccessUser())
        return;
    const int16_t g = m.Users[static_cast<size_t>(m.UserIndexNow)].GroupIndex;
    groupID =
        (g >= 0 && g < static_cast<int16_t>(m.Groups.size())) ? m.Groups[static_cast<size_t>(g)].ID : -1;
    userID = CurrentUserID();
}

void ResetReadFlags(RecordData& record)
{
    record.Hidden = false;
    record.Changed = false;
    record.CacheIndex = -1;
    record.CacheSlot = -1;
}

// What neLoadZqRec makes of a packed image, with only the wanted values.
void RecordFromImage(const QByteArray& image, const std::vector<int32_t>& wanted, RecordData& record)
{
    ResetReadFlags(record);
    WireToRecordFields(record, image, &wanted);
    ResetReadFlags(record);
    if (FolderRefuses(record)) {
        MakeEmpty(record, record.ID);
        record.Hidden = true;
    }
}

// A record just read from the file: emptied when it did not read whole, or when its folder
// refuses the user (then marked hidden). True when it is kept as read.
bool KeptAfterRead(RecordData& record, int32_t id, bool whole)
{
    if (!whole) {
        MakeEmpty(record, id);
        State().LastReadFailed = true;
        return false;
    }
    // The folder check comes before the image is kept, so a refused record is never
    // handed out from the packed cache and is refused again on the next read.
    if (FolderRefuses(record)) {
        MakeEmpty(record, id);
        record.Hidden = true;
        return false;
    }
    return true;
}

// What neLoadZqRec makes of a body read from the file, with only the wanted values.
void RecordFromBody(int32_t id, QByteArrayView body, int32_t groupID, int32_t userID,
                    const std::vector<int32_t>& wanted, RecordData& record)
{
    RecordStoreState& s = State();
    s.LastReadFailed = false;
    ResetReadFlags(record);
    const QByteArray raw = QByteArray::fromRawData(body.data(), body.size());
    int32_t state = 0, folder = 0;
    StorageRecordInfoFromBuffer(raw, groupID, userID, state, folder);
    if (state == 1) {
        MakeEmpty(record, id);
        record.Hidden = true;
        return;
    }
    StorageReadFromBuffer(raw);
    int32_t tag = 0;
    ffIn4(tag);
    const bool whole = ReadRecordFields(record, id, &wanted);
    ffReadElEnd();
    KeptAfterRead(record, id, whole);
}

// Where the wanted values lie in a body read from the file, when RecordFromBody would give
// the record whole and visible; false for every other body.
bool ValuesFromBody(int32_t id, QByteArrayView body, int32_t groupID, int32_t userID,
                    const std::vector<int32_t>& wanted, StoredRecordValues& out)
{
    // Tag first; a full-access reader is never refused a record by its own levels.
    if (body.size() < 4)
        return false;
    if (groupID != 0 || userID != 0) {
        int32_t state = 0, folder = 0;
        StorageRecordInfoFromBuffer(QByteArray::fromRawData(body.data(), body.size()), groupID, userID, state,
                                    folder);
        if (state == 1)
            return false;
    }
    if (!RecordBodyValues(body.sliced(4), id, wanted, out) || FolderRefusesRoot(out.RootID))
        return false;
    State().LastReadFailed = false;
    return true;
}

// The walk of LoadRecordFields and LoadRecordFieldValues (asValues).
void WalkRecords(const std::vector<int32_t>& ids, int32_t count, const std::vector<int32_t>& wanted,
                 bool asValues, const RecordValuesUse& use)
{
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    RecordData record;
    StoredRecordValues stored;
    std::vector<int32_t> places(1);
    const auto oneAt = [&](int32_t place) {
        places.assign(1, place);
        use(places, nullptr, &record);
    };
    const auto loadWhole = [&](int32_t place) {
        neLoadZqRec(ids[static_cast<size_t>(place)], record, false, false);
        oneAt(place);
    };
    if (Model().ImportSourceOpen || !StorageIsOpen()) {
        for (int32_t r = 0; r < count; ++r)
            loadWhole(r);
        return;
    }
    // Records in the record cache may hold changes not yet written, and the packed images
    // may be newer than the file: both come before it.
    std::unordered_set<int32_t> cached;
    const RecordCacheState& cache = RecordCacheModule();
    for (int32_t i = 0; i < cache.RecordCacheCount; ++i)
        if (cache.RecordCache[static_cast<size_t>(i)].InUse)
            cached.insert(cache.RecordCache[static_cast<size_t>(i)].Record.ID);
    int32_t groupID = 0, userID = 0;
    ReaderLevels(groupID, userID);
    // What earlier walks read of the file, for a reader who sees every record.
    std::optional<StoredValueWalk> memo;
    if (asValues && groupID == 0 && userID == 0)
        memo.emplace(wanted);
    std::vector<int32_t> fileIds, filePlaces;
    fileIds.reserve(static_cast<size_t>(count));
    filePlaces.reserve(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r) {
        const int32_t id = ids[static_cast<size_t>(r)];
        if (!cached.empty() && cached.count(id) != 0) {
            loadWhole(r);
            continue;
        }
        const int32_t slot = PackedSlotOf(id);
        if (slot >= 0) {
            const QByteArray& image = State().PackedRecordCache[static_cast<size_t>(slot)];
            State().LastReadFailed = false;
            if (asValues && WireRecordValues(image, wanted, stored) && !FolderRefusesRoot(stored.RootID)) {
                places.assign(1, r);
                use(places, &stored, nullptr);
                continue;
            }
            RecordFromImage(image, wanted, record);
            oneAt(r);
            continue;
        }
        if (memo && memo->Find(id, stored)) {
            State().LastReadFailed = false;
            places.assign(1, r);
            use(places, &stored, nullptr);
            continue;
        }
        fileIds.push_back(id);
        filePlaces.push_back(r);
    }
    std::vector<bool> handed(fileIds.size(), false);
    const bool read =
        ffForEachBody(fileIds, static_cast<int32_t>(fileIds.size()),
                      [&](const std::vector<int32_t>& rows, QByteArrayView body) {
                          places.clear();
                          for (const int32_t k : rows) {
                              places.push_back(filePlaces[static_cast<size_t>(k)]);
                              handed[static_cast<size_t>(k)] = true;
                          }
                          const int32_t id = fileIds[static_cast<size_t>(rows[0])];
                          if (asValues && ValuesFromBody(id, body, groupID, userID, wanted, stored)) {
                              if (memo)
                                  memo->Keep(stored);
                              use(places, &stored, nullptr);
                              return;
                          }
                          RecordFromBody(id, body, groupID, userID, wanted, record);
                          use(places, nullptr, &record);
                      });
    if (read)
        return;
    // The file could not be read in one go: the rest the ordinary way, which reports it.
    for (size_t k = 0; k < fileIds.size(); ++k)
        if (!handed[k])
            loadWhole(filePlaces[k]);
}

}  // namespace

RecordStoreState& RecordStoreModule()
{
    return State();
}

void ResetRecordStore()
{
    State() = RecordStoreState{};
}

int32_t CurrentUserID()
{
    const ModelState& m = Model();
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return 0;
    return m.Users[static_cast<size_t>(m.UserIndexNow)].ID;
}

namespace {

// neLoadZqRec; notesAvailability: as LoadRecordNotingAvailability.
void LoadRecord(int32_t id, RecordData& record, bool reload, bool copy, bool notesAvailability)
{
    RecordStoreState& s = State();
    ModelState& m = Model();
    s.LastReadFailed = false;
    const bool foreign = m.ImportSourceOpen;
    if (!reload && !foreign) {
        const int32_t slot = FindCachedRecord(id);
        if (slot >= 0) {
            const RecordData& cached = RecordCacheModule().RecordCache[static_cast<size_t>(slot)].Record;
            if (copy) {
                record = cached;
            } else {
                record.CacheIndex = slot;
                record.ID = cached.ID;
                record.RootID = cached.RootID;
                record.FormID = cached.FormID;
            }
            return;
        }
    }
    record.Hidden = false;
    record.Changed = false;
    record.CacheIndex = -1;
    record.CacheSlot = -1;
    // Built only for the log: a read of a large folder makes this line once per record.
    if (LogOn())
        WriteLog(QStringLiteral("neLoadZqRec. ID=") + QString::number(id));

    if (!reload && !foreign) {
        const int32_t slot = PackedSlotOf(id);
        if (slot >= 0) {
            WireToRecordKeepingBytes(record, s.PackedRecordCache[static_cast<size_t>(slot)]);
            record.CacheIndex = -1;
            record.CacheSlot = -1;
            // A folder's options may have changed since the image was kept.
            if (FolderRefuses(record)) {
                MakeEmpty(record, id);
                record.Hidden = true;
            }
            return;
        }
    }

    int32_t state = 0;
    int32_t groupID = 0, userID = 0;
    ReaderLevels(groupID, userID);
    ffReadRecBegin(id, state, groupID, userID);
    if (state == 0) {
        MakeEmpty(record, id);
        s.LastReadFailed = true;
        ffReadElEnd();
        return;
    }
    if (state == 1) {
        MakeEmpty(record, id);
        record.Hidden = true;
        ffReadElEnd();
        return;
    }
    int32_t tag = 0;
    ffIn4(tag);
    // A read for showing reads no other element as a record: the availability check that
    // follows it asks the file.
    if (notesAvailability && tag != kRecordTag) {
        MakeEmpty(record, id);
        s.LastReadFailed = true;
        ffReadElEnd();
        return;
    }
    // The packed image is made from the body's bytes where it can be, not encoded again from
    // the values just decoded from them.
    QByteArray image;
    const bool whole = ReadRecordAndWire(record, id, image);
    ffReadElEnd();
    if (!KeptAfterRead(record, id, whole) || foreign)
        return;
    if (notesAvailability)
        NoteReadRecordFolder(id, record.RootID);
    if (!image.isEmpty() && PackedSlotOf(id) < 0)
        StoreNewImage(id, std::move(image));
    else
        UpdatePackedRecord(record, false, -1);
}

}  // namespace

void neLoadZqRec(int32_t id, RecordData& record, bool reload, bool copy)
{
    LoadRecord(id, record, reload, copy, false);
}

void LoadRecordNotingAvailability(int32_t id, RecordData& record)
{
    LoadRecord(id, record, false, false, true);
}

void LoadRecordFields(const std::vector<int32_t>& ids, int32_t count, const std::vector<int32_t>& wanted,
                      const RecordFieldsUse& use)
{
    WalkRecords(ids, count, wanted, false,
                [&](const std::vector<int32_t>& places, const StoredRecordValues*, RecordData* record) {
                    use(places, *record);
                });
}

void LoadRecordFieldValues(const std::vector<int32_t>& ids, int32_t count, const std::vector<int32_t>& wanted,
                           const RecordValuesUse& use)
{
    WalkRecords(ids, count, wanted, true, use);
}

void StampRecordChange(RecordData& record, int32_t userID)
{
    if (userID == -1)
        return;
    PutFieldData(record, kFieldUpdated,
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), -2);
    PutFieldData(record, kFieldUpdatedBy, QString::number(userID), -2);
}

bool UpdatePackedRecord(RecordData& record, bool compare, int32_t userID)
{
    if (record.Hidden)
        return false;
    RecordStoreState& s = State();
    const int32_t slot = PackedSlotOf(record.ID);
    if (slot < 0) {
        StampRecordChange(record, userID);
        StoreNewImage(record.ID, RecordToWire(record));
        return true;
    }
    QByteArray& image = s.PackedRecordCache[static_cast<size_t>(slot)];
    if (compare) {
        RecordData stored;
        netDataToRecord(stored, image);
        if (RecordsEqual(stored, record))
            return false;
        StampRecordChange(record, userID);
    }
    QByteArray fresh = RecordToWire(record);
    s.PackedBytes += fresh.size() - image.size();
    image = std::move(fresh);
    return true;
}

bool SaveRecEl(RecordData& record, int32_t userID)
{
    if (record.CacheIndex >= 0) {
        RecordData& cached = RecordTarget(record);
        if (&cached != &record)
            return SaveRecEl(cached, userID);
    }
    if (userID == -1)
        userID = CurrentUserID();
    if (RefuseOversizedRecord(record, userID))
        return false;
    if (!UpdatePackedRecord(record, true, userID))
        return true;
    ffUpdateElBegin();
    int32_t tag = kRecordTag;
    ffOut4(tag);
    SerializeRecord(false, record, 0);
    if (CheckSaved(ffUpdateElEnd(record.ID)))
        return true;
    // The packed image now holds what the file does not: forget it, so that the next save
    // writes the record again instead of finding it unchanged.
    ForgetPackedRecord(record.ID);
    return false;
}

void ForgetPackedRecord(int32_t id)
{
    RecordStoreState& s = State();
    const int32_t slot = PackedSlotOf(id);
    if (slot < 0)
        return;
    QByteArray& image = s.PackedRecordCache[static_cast<size_t>(slot)];
    s.PackedBytes -= image.size();
    image.clear();
    SetElementSlot(id, -1);
}

void SaveRecord(RecordData& record, bool noNotice, bool noRefresh)
{
    // A read-only product never writes back to its database.
    if (Product().ProductLockSaving)
        return;
    if (record.ID < 3 || record.Hidden || record.CacheIndex != -1 || !IsHeldForEdit(record.ID))
        return;
    // Refused while still held and changed, so the user can take values out and save again.
    if (record.Changed && RefuseOversizedRecord(record, CurrentUserID()))
        return;
    ModelState& m = Model();
    ReleaseHeldForEdit(record.ID);
    RemoveEditLock(record.ID);
    if (ValD(zqGetData(record, kFieldCreatorMark)) > 0)
        RemoveFieldData(record, kFieldCreatorMark);
    const QChar sep(8);
    // Only the other copies read the notice; a stand-alone copy skips making it.
    const bool networked = m.NetMode != kNetStandAlone;
    ElementSaved done;
    done.ID = record.ID;
    done.Changed = record.Changed;
    done.NoNotice = noNotice;
    bool saved = true;
    if (record.Changed) {
        if (m.NetMode != kNetClient)
            saved = SaveRecEl(record, -1);
        else
            UpdatePackedRecord(record, true, CurrentUserID());
        // The others hear of a change only once it is in the file, stamp and all.
        if (networked)
            done.Notice = QStringLiteral("rec_changed") + sep + QString::number(record.ID) + sep +
                          QStringLiteral("False") + sep + RecordToWireText(record);
        if (saved)
            ElementSavedListeners().Notify(done);
        if (!noRefresh)
            RecordViewListeners().Notify(record, false);
        // A record whose write failed stays changed: it is not saved.
        record.Changed = !saved;
    } else {
        if (networked)
            done.Notice =
                QStringLiteral("rec_free") + sep + QString::number(record.ID) + sep + QStringLiteral("False");
        ElementSavedListeners().Notify(done);
    }
}

void RefreshCachedRecord(RecordData& record)
{
    // The peer may have changed who may see the record.
    ForgetRecordVisibility(record.ID);
    RecordCacheState& cache = RecordCacheModule();
    for (int32_t i = 0; i < cache.RecordCacheCount; ++i) {
        RecordCacheEntry& e = cache.RecordCache[static_cast<size_t>(i)];
        if (!e.InUse || e.Record.ID != record.ID)
            continue;
        e.Record = record;
        record.CacheIndex = i;
        e.Record.CacheIndex = -1;
        e.Record.CacheSlot = i;
    }
    RecordViewListeners().Notify(record, true);
}

ZYM_REGISTER_RESET(kResetEngine, ResetRecordStore)
