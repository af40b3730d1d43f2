/*
 * Remembers the values that walks over records have read, so that a later walk over the same
 * fields can take them from memory. Each field has its own memo, in which a record ID leads to an
 * entry and the entry to bytes in one shared buffer. A walk object first synchronises the memo
 * with the storage change marks, then its user asks Find for a record and passes to Keep what had
 * to be read from the file. All memos share one global state with one byte budget, and one walk at
 * a time may use it.
 */
#include "engine/records/stored_value_memo.h"

#include "platform/storage/storage_query.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <string>
#include "platform/vb/module_reset.h"

namespace {

// Room for the values of a few fields of a few million records; beyond it nothing more is kept.
constexpr int64_t kBudget = 128LL * 1024 * 1024;
// Bounds both the wanted fields of a walk and the memos held, so the fields of one walk always fit
// together.
constexpr size_t kMaxFields = 8;

// One distinct value of a field with the form and folder of the records that hold it.
struct Entry {
    int32_t FormID = 0;
    int32_t RootID = 0;
    // An offset stays valid when the byte buffer grows and moves, which a pointer would not.
    uint32_t Offset = 0;
    int32_t Length = -1;  // -1: the records have no such value
};

struct FieldMemo {
    int32_t FieldID = 0;
    uint64_t LastWalk = 0;
    std::vector<uint32_t> ByID;  // record ID -> entry + 1; 0 not kept
    std::vector<Entry> Entries;
    std::string Bytes;            // the values' bytes, back to back
    std::vector<uint32_t> Table;  // open addressing over Entries: entry + 1; 0 free
    uint32_t Last = 0;            // the entry + 1 found last: records of a group often follow each other

    // Counts capacities rather than sizes, because the budget is about memory held.
    int64_t Size() const
    {
        return int64_t(ByID.capacity()) * 4 + int64_t(Entries.capacity()) * int64_t(sizeof(Entry)) +
               int64_t(Bytes.capacity()) + int64_t(Table.capacity()) * 4;
    }
};

struct MemoState {
    std::vector<FieldMemo> Fields;
    // False until the first walk has taken a change mark; before that there is nothing to compare
    // with.
    bool Synced = false;
    uint64_t Mark = 0;
    uint64_t Walks = 0;
    bool InWalk = false;
    int64_t Bytes = 0;
};

// Constant-initialised, so that the walks' calls per record pay no guard.
constinit MemoState g_state;

MemoState& State()
{
    return g_state;
}

// A missing value and an empty one are different entries, so absence goes into the seed.
size_t HashOf(int32_t formID, int32_t rootID, QByteArrayView value, bool absent)
{
    return qHash(value, size_t(uint32_t(formID)) * 31 + size_t(uint32_t(rootID)) * 7 + (absent ? 1 : 0));
}

// The view points into Bytes, so adding a value to the same field may invalidate it. An empty
// value still has a non-null pointer, which keeps it distinct from a missing one.
QByteArrayView ValueOf(const FieldMemo& f, const Entry& e)
{
    return e.Length < 0 ? QByteArrayView() : QByteArrayView(f.Bytes.data() + e.Offset, e.Length);
}

// The size must be a power of two, as the mask replaces a division. Tables start at 64 slots, and
// the 33rd entry doubles them to 128, so a probe always meets a free slot.
void Rehash(FieldMemo& f, size_t size)
{
    f.Table.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < f.Entries.size(); ++i) {
        const Entry& e = f.Entries[i];
        size_t at = HashOf(e.FormID, e.RootID, ValueOf(f, e), e.Length < 0) & mask;
        while (f.Table[at] != 0)
            at = (at + 1) & mask;
        f.Table[at] = uint32_t(i + 1);
    }
}

// The entry + 1 of the value, added when new; 0 when there is no room.
uint32_t EntryOf(FieldMemo& f, int32_t formID, int32_t rootID, QByteArrayView value)
{
    MemoState& s = State();
    const bool absent = value.data() == nullptr;
    const auto same = [&](const Entry& e) {
        if (e.FormID != formID || e.RootID != rootID || (e.Length < 0) != absent)
            return false;
        return absent || (e.Length == value.size() &&
                          std::memcmp(f.Bytes.data() + e.Offset, value.data(), size_t(e.Length)) == 0);
    };
    // Checking the last hit first saves hashing the value when neighbouring records share form,
    // folder and value.
    if (f.Last != 0 && same(f.Entries[f.Last - 1]))
        return f.Last;
    const size_t hash = HashOf(formID, rootID, value, absent);
    if (!f.Table.empty()) {
        const size_t mask = f.Table.size() - 1;
        for (size_t at = hash & mask; f.Table[at] != 0; at = (at + 1) & mask)
            if (same(f.Entries[f.Table[at] - 1]))
                return f.Last = f.Table[at];
    }
    // Keeps the entry number plus one and the offsets within 32 bits, and the length within
    // int32_t.
    if (f.Entries.size() >= 0x7fffffff || f.Bytes.size() + size_t(value.size()) > 0x7fffffff)
        return 0;
    const int64_t before = f.Size();
    if (s.Bytes + value.size() + int64_t(sizeof(Entry)) * 2 + int64_t(f.Table.size()) * 8 > kBudget)
        return 0;
    Entry e{formID, rootID, uint32_t(f.Bytes.size()), absent ? -1 : int32_t(value.size())};
    f.Bytes.append(value.data() == nullptr ? "" : value.data(), size_t(value.size()));
    f.Entries.push_back(e);
    // Half full at most.
    if (f.Entries.size() * 2 > f.Table.size())
        Rehash(f, std::max<size_t>(64, f.Table.size() * 2));
    else {
        const size_t mask = f.Table.size() - 1;
        size_t at = hash & mask;
        while (f.Table[at] != 0)
            at = (at + 1) & mask;
        f.Table[at] = uint32_t(f.Entries.size());
    }
    s.Bytes += f.Size() - before;
    return f.Last = uint32_t(f.Entries.size());
}

// The field's place in the list stays, because walks refer to memos by index.
void ClearField(FieldMemo& f)
{
    State().Bytes -= f.Size();
    const int32_t field = f.FieldID;
    const uint64_t walk = f.LastWalk;
    f = FieldMemo{};
    f.FieldID = field;
    f.LastWalk = walk;
}

// Only the record's link is cut. The entry stays, as other records may share it, and is freed when
// the whole field is cleared.
void Forget(int32_t id)
{
    for (FieldMemo& f : State().Fields)
        if (id > 0 && size_t(id) < f.ByID.size())
            f.ByID[size_t(id)] = 0;
}

}  // namespace

StoredValueWalk::StoredValueWalk(const std::vector<int32_t>& wanted)
{
    MemoState& s = State();
    // Returning here leaves fields_ empty, which makes Find fail and Keep hand out keys of 0, so
    // the caller needs no special case.
    if (s.InWalk || wanted.size() > kMaxFields)
        return;
    s.InWalk = true;
    active_ = true;
    ++s.Walks;
    // Forget is called for the changed records; a false result means the changes cannot be told,
    // and then all fields are emptied.
    if (!s.Synced || !StorageChangedSince(s.Mark, Forget))
        for (FieldMemo& f : s.Fields)
            ClearField(f);
    // Taken after the forgetting, so that the next walk asks only about changes from here on.
    s.Mark = StorageChangeMark();
    s.Synced = true;
    for (const int32_t field : wanted) {
        auto it = std::find_if(s.Fields.begin(), s.Fields.end(),
                               [field](const FieldMemo& f) { return f.FieldID == field; });
        if (it == s.Fields.end() && s.Fields.size() < kMaxFields) {
            s.Fields.emplace_back();
            it = s.Fields.end() - 1;
        } else if (it == s.Fields.end()) {
            // The field used longest ago makes room; one of this walk's stays.
            it = std::min_element(
                s.Fields.begin(), s.Fields.end(),
                [](const FieldMemo& a, const FieldMemo& b) { return a.LastWalk < b.LastWalk; });
            ClearField(*it);
        }
        it->FieldID = field;
        // Stamping the field at once keeps it from being chosen when a later wanted field needs
        // room.
        it->LastWalk = s.Walks;
        fields_.push_back(size_t(it - s.Fields.begin()));
    }
}

StoredValueWalk::~StoredValueWalk()
{
    // A walk that was refused must not release the flag, which belongs to the outer one.
    if (active_)
        State().InWalk = false;
}

bool StoredValueWalk::Find(int32_t id, StoredRecordValues& out) const
{
    if (fields_.empty() || id <= 0)
        return false;
    const MemoState& s = State();
    // A first walk over records finds none of them: it learns so before anything is set.
    const FieldMemo& first = s.Fields[fields_[0]];
    if (size_t(id) >= first.ByID.size() || first.ByID[size_t(id)] == 0)
        return false;
    out.Values.resize(fields_.size());
    out.Keys.resize(fields_.size());
    // When a later field is missing, out is already partly filled, so it may be used only after a
    // true result.
    for (size_t k = 0; k < fields_.size(); ++k) {
        const FieldMemo& f = s.Fields[fields_[k]];
        const uint32_t key = size_t(id) < f.ByID.size() ? f.ByID[size_t(id)] : 0;
        if (key == 0)
            return false;
        const Entry& e = f.Entries[key - 1];
        if (k == 0) {
            out.FormID = e.FormID;
            out.RootID = e.RootID;
        } else if (e.FormID != out.FormID || e.RootID != out.RootID) {
            // Memos can be filled by different walks, so values are combined only when they agree
            // on form and folder.
            return false;
        }
        out.Values[k] = ValueOf(f, e);
        out.Keys[k] = key;
    }
    out.ID = id;
    return true;
}

void StoredValueWalk::Keep(StoredRecordValues& values)
{
    // The values must stand in the order of the wanted fields, since they are matched by position.
    if (fields_.empty() || values.ID <= 0 || values.Values.size() != fields_.size()) {
        values.Keys.assign(values.Values.size(), 0);
        return;
    }
    values.Keys.resize(values.Values.size());
    MemoState& s = State();
    const auto id = size_t(values.ID);
    for (size_t k = 0; k < fields_.size(); ++k) {
        FieldMemo& f = s.Fields[fields_[k]];
        if (id >= f.ByID.size()) {
            // Grows by half at least, to avoid a resize per record: with 1000 slots, ID 1000 needs
            // 1001 but gets 1500.
            const size_t size = std::max(id + 1, f.ByID.size() + f.ByID.size() / 2);
            if (s.Bytes + int64_t(size - f.ByID.size()) * 4 > kBudget) {
                // Only this field goes without a key; the others are still tried.
                values.Keys[k] = 0;
                continue;
            }
            const int64_t before = f.Size();
            f.ByID.resize(size, 0);
            s.Bytes += f.Size() - before;
        }
        const uint32_t key = EntryOf(f, values.FormID, values.RootID, values.Values[k]);
        // A key of 0 is stored too, and marks the record as not kept.
        f.ByID[id] = key;
        values.Keys[k] = key;
    }
}

int64_t StoredValueMemoBytes()
{
    return State().Bytes;
}

void ResetStoredValueMemo()
{
    // No walk may be active here, because its indices would point into an emptied list.
    State() = MemoState{};
}

ZYM_REGISTER_RESET(kResetEngine, ResetStoredValueMemo)
