/*
 * Finds the place of an ID in the list, by a plain scan when the list is short and otherwise
 * through a hash table that PositionOf has MakeIndex build when it is out of date.
 */
#include "engine/records/record_id_list.h"

#include <algorithm>

namespace {

// Short lists are scanned: the index would cost more than it saves.
constexpr size_t kScanUpTo = 32;

uint32_t Slot(int32_t id, int bits)
{
    return (static_cast<uint32_t>(id) * 2654435769u) >> (32 - bits);
}

}  // namespace

void RecordIdList::MakeIndex() const
{
    indexed_ = true;
    if (ids_.size() <= kScanUpTo) {
        slots_.clear();
        bits_ = 0;
        return;
    }
    // At least twice as many slots as IDs keeps the probes short.
    bits_ = 4;
    // 33 IDs need 66 slots, so bits_ ends at 7 with 128 slots. The free slots are what ends a
    // probe for an ID that is absent.
    while ((size_t(1) << bits_) < ids_.size() * 2 && bits_ < 31)
        ++bits_;
    slots_.assign(size_t(1) << bits_, -1);
    const uint32_t mask = (uint32_t(1) << bits_) - 1;
    for (size_t i = 0; i < ids_.size(); ++i) {
        const int32_t id = ids_[i];
        for (uint32_t s = Slot(id, bits_);; s = (s + 1) & mask) {
            int32_t& slot = slots_[s];
            if (slot < 0) {
                slot = static_cast<int32_t>(i);
                break;
            }
            if (ids_[size_t(slot)] == id)
                break;  // the first place stays
        }
    }
}

int32_t RecordIdList::PositionOf(int32_t id, int32_t count) const
{
    const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids_.size()));
    if (n == 0)
        return -1;
    if (!indexed_)
        MakeIndex();
    if (slots_.empty()) {
        for (int32_t i = 0; i < n; ++i)
            if (ids_[size_t(i)] == id)
                return i;
        return -1;
    }
    const uint32_t mask = (uint32_t(1) << bits_) - 1;
    for (uint32_t s = Slot(id, bits_);; s = (s + 1) & mask) {
        const int32_t at = slots_[s];
        if (at < 0)
            return -1;
        // The slot holds the first place of the ID, so if that lies beyond count, no earlier one
        // exists.
        if (ids_[size_t(at)] == id)
            return at < n ? at : -1;
    }
}
