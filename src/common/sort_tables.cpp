/*
 * Sorts tables of texts by moving row numbers only, and keeps 32-bit ids in sorted blocks that are
 * searched by halving. SortStringArray hands its list as a single key to SortRowsMultiKey. A
 * look-up in the sorted id map runs EntryFind twice, first over maxima to pick the block and then
 * inside that block, so the two vectors must stay parallel and a maximum must equal the last id of
 * its block. DenseIdMap keeps ids from 0 up to its limit in a plain vector and passes the others
 * to a SortedIdSet.
 */
#include "common/sort_tables.h"

#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"
#include "common/param_string.h"

#include <algorithm>

namespace {

// The first key that differs decides, and its result is already turned round when that key is
// descending. A key without an entry in descending sorts ascending.
int CompareRows(const std::vector<QStringList>& keys, int32_t keyCount, const std::vector<bool>& descending,
                int32_t a, int32_t b)
{
    for (int32_t k = 0; k < keyCount; ++k) {
        const int c = QString::compare(keys[k].at(a), keys[k].at(b), Qt::CaseSensitive);
        if (c == 0)
            continue;
        // QString::compare promises only a sign, while SortRowsMultiKey tests for exactly 1.
        const int r = c < 0 ? -1 : 1;
        return (k < int32_t(descending.size()) && descending[k]) ? -r : r;
    }
    return 0;
}

// One step of the halving searches: the bound moves past mid, but never past the other.
void Halve(size_t& lo, size_t& hi, size_t mid, bool up)
{
    if (up) {
        lo = mid + 1;
        if (lo > hi)
            lo = hi;
    } else {
        // The bounds are unsigned, so mid - 1 at mid 0 would wrap round to a huge index.
        hi = mid == 0 ? 0 : mid - 1;
        if (hi < lo)
            hi = lo;
    }
}

// The halving search over a sorted list of entries. Returns the value, or -1 with pos where
// the id would go (the last slot when it is larger than all).
int32_t EntryFind(const std::vector<SortedIdEntry>& entries, int32_t id, size_t& pos)
{
    if (entries.empty()) {
        pos = 0;
        return -1;
    }
    size_t lo = 0, hi = entries.size() - 1, mid = 0;
    bool up = false;
    for (;;) {
        mid = (lo + hi) / 2;
        if (entries[mid].id == id) {
            pos = mid;
            return entries[mid].value;
        }
        up = id > entries[mid].id;
        if (lo == hi)
            break;
        Halve(lo, hi, mid, up);
    }
    // With ids 10, 20, 30, looking for 25 ends at slot 2, where it would go. Looking for 35 also
    // gives slot 2, so in maxima an id above all others leads to the last block.
    pos = (up && mid + 1 < entries.size()) ? mid + 1 : mid;
    return -1;
}

// A known id only gets its new value; a new one goes directly before or after the last entry
// compared, which may be one past the end.
void BlockInsert(std::vector<SortedIdEntry>& block, int32_t id, int32_t value)
{
    if (block.empty()) {
        block.push_back({id, value});
        return;
    }
    size_t lo = 0, hi = block.size() - 1;
    for (;;) {
        const size_t mid = (lo + hi) / 2;
        if (block[mid].id == id) {
            block[mid].value = value;
            return;
        }
        const bool up = id > block[mid].id;
        if (lo == hi) {
            block.insert(block.begin() + ptrdiff_t(up ? mid + 1 : mid), {id, value});
            return;
        }
        Halve(lo, hi, mid, up);
    }
}

constexpr size_t kBlockLimit = 1025;  // a block reaching 1026 entries moves its tail on
constexpr size_t kMovedTail = 512;

}  // namespace

// Rows with equal keys do not keep their order: three of them come out as 2, 1, 0, and a fourth
// lands between 2 and 1.
void SortRowsMultiKey(const std::vector<QStringList>& keys, int32_t n, std::vector<int32_t>& order,
                      int32_t keyCount, const std::vector<bool>& descending)
{
    order.assign(size_t(std::max(n, 0)) + 1, 0);
    if (n <= 0)
        return;
    // Binary insertion: one halving search per row; only row numbers move.
    int32_t count = 1;
    order[0] = 0;
    for (int32_t r = 1; r < n; ++r) {
        int32_t lo = 0, hi = count - 1, at = 0;
        for (;;) {
            const int32_t mid = lo + (hi - lo) / 2;
            const int c = CompareRows(keys, keyCount, descending, r, order[size_t(mid)]);
            // Tested before equality, so a single remaining candidate settles the place: only a
            // greater row goes after it.
            if (lo == hi) {
                at = c == 1 ? mid + 1 : mid;
                break;
            }
            if (c == 0) {
                at = mid;  // before the equal row met
                break;
            }
            if (c < 0) {
                hi = mid - 1;
                if (hi < lo)
                    hi = lo;
            } else {
                lo = mid + 1;
                if (lo > hi)
                    lo = hi;
            }
        }
        // Copied from the back because source and target overlap by all but one slot.
        std::copy_backward(order.begin() + at, order.begin() + count, order.begin() + count + 1);
        order[size_t(at)] = r;
        ++count;
    }
}

void SortStringArray(QStringList& list, bool descending)
{
    const std::vector<QStringList> keys{list};
    std::vector<int32_t> order;
    SortRowsMultiKey(keys, int32_t(list.size()), order, 1, {descending});
    QStringList sorted;
    sorted.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        sorted.append(keys[0].at(order[size_t(i)]));
    list = std::move(sorted);
}

void StrArrayToLongArray(const QStringList& texts, std::vector<int32_t>& longs, int32_t first, int32_t count)
{
    if (count == -1)
        count = int32_t(texts.size()) - first;
    // A first beyond the end makes the count negative; the result is then one zero slot and no
    // error.
    if (count < 0)
        count = 0;
    longs.assign(size_t(count) + 1, 0);
    for (int32_t i = 0; i < count; ++i) {
        const qsizetype slot = qsizetype(first) + i;
        // By now longs has been made anew and filled up to this slot, so its old content is gone
        // when the error is raised.
        if (slot < 0 || slot >= texts.size())
            vb::RaiseError(vb::kErrSubscript);
        double v = 0;
        try {
            v = vb::Val(texts.at(slot));
        } catch (const vb::VbError&) {
            v = 0;
        }
        longs[size_t(i)] = DoubleToLong(v);
    }
}

void SortedIdSetClear(SortedIdSet& map)
{
    // Until the first Add, a look-up of id 0 finds the value 0 here.
    map.started = 0;
    map.maxima.assign(1, SortedIdEntry{0, 0});
    map.blocks.assign(1, std::vector<SortedIdEntry>{SortedIdEntry{0, 0}});
}

void SortedIdSetAdd(SortedIdSet& map, int32_t id, int32_t value)
{
    // The first Add throws away the (0, 0) placeholder, so it never mixes with real ids.
    if (!map.started) {
        map.maxima.assign(1, SortedIdEntry{id, 0});
        map.blocks.assign(1, {});
        map.started = 1;
    }
    size_t b = 0;
    EntryFind(map.maxima, id, b);
    BlockInsert(map.blocks[b], id, value);
    if (id > map.maxima[b].id)
        map.maxima[b].id = id;
    std::vector<SortedIdEntry>& block = map.blocks[b];
    if (block.size() <= kBlockLimit)
        return;
    if (b + 1 == map.blocks.size()) {
        map.blocks.emplace_back();
        map.maxima.push_back(SortedIdEntry{});
    }
    std::vector<SortedIdEntry>& next = map.blocks[b + 1];
    std::vector<SortedIdEntry>& cur = map.blocks[b];  // the emplace above may have moved it
    // At 1026 entries, 514 stay and 512 go to the front of the next block. They are smaller than
    // the ids there, so the order across blocks holds.
    next.insert(next.begin(), cur.end() - ptrdiff_t(kMovedTail), cur.end());
    cur.resize(cur.size() - kMovedTail);
    map.maxima[b].id = cur.back().id;
    map.maxima[b + 1].id = next.back().id;
}

int32_t SortedIdSetFind(const SortedIdSet& map, int32_t id, bool returnIdWhenAbsent)
{
    size_t b = 0;
    EntryFind(map.maxima, id, b);
    if (b < map.blocks.size()) {
        const std::vector<SortedIdEntry>& block = map.blocks[b];
        size_t pos = 0;
        EntryFind(block, id, pos);
        // The id in the slot is checked, not EntryFind's result, because a present id may hold the
        // value -1.
        if (pos < block.size() && block[pos].id == id)
            return block[pos].value;
    }
    return returnIdWhenAbsent ? id : -1;
}

void DenseIdMap::Clear()
{
    dense_ = {};
    sparse_ = SortedIdSet{};
}

void DenseIdMap::Set(int32_t id, int32_t value)
{
    if (id < 0 || id >= kDenseLimit) {
        if (!sparse_.started)
            SortedIdSetClear(sparse_);
        SortedIdSetAdd(sparse_, id, value);
        return;
    }
    const size_t at = static_cast<size_t>(id);
    if (at >= dense_.size()) {
        // Forgetting an id never seen needs no room.
        if (value < 0)
            return;
        // Doubling spares a resize for each id handed out in turn: id 64 in a full table of 64
        // makes it 128. New slots read as absent.
        dense_.resize(std::min<size_t>(std::max<size_t>(at + 1, dense_.size() * 2), kDenseLimit), -1);
    }
    dense_[at] = value < 0 ? -1 : value;
}
