#pragma once
// Ordering data: a multi-key sort of a table of texts, a one-key sort of a list, and a sorted
// map from 32-bit ids to 32-bit values kept in blocks of about a thousand entries.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// keys[k][row]: key k of each row. Sorts rows 0..n-1 and writes their order into order, made
// anew with n + 1 slots (the last stays 0). Keys compare by UTF-16 code, letter case counting;
// descending[k] reverses key k. Rows are counted in 32 bits.
void SortRowsMultiKey(const std::vector<QStringList>& keys, int32_t n, std::vector<int32_t>& order,
                      int32_t keyCount, const std::vector<bool>& descending);
// Sorts the list in place by the one key.
void SortStringArray(QStringList& list, bool descending);
// Reads count texts from slot first on (count -1: to the end) as whole numbers, halves to
// even; longs is made anew with count + 1 slots. A text without a number, or one out of the
// 32-bit range, reads as 0.
void StrArrayToLongArray(const QStringList& texts, std::vector<int32_t>& longs, int32_t first, int32_t count);

struct SortedIdEntry {
    int32_t id = 0;
    int32_t value = 0;
};

// The sorted id map: every id of block b is larger than every id of block b - 1.
struct SortedIdSet {
    uint8_t started = 0;
    std::vector<SortedIdEntry> maxima;               // one per block: its largest id
    std::vector<std::vector<SortedIdEntry>> blocks;  // each sorted by id, no id twice
};

// Resets the map to one block holding only (0, 0), not started.
void SortedIdSetClear(SortedIdSet& map);
// Inserts the entry, or replaces the value of a present id.
void SortedIdSetAdd(SortedIdSet& map, int32_t id, int32_t value);
// The value for the id; when absent -1, or the id itself with returnIdWhenAbsent.
int32_t SortedIdSetFind(const SortedIdSet& map, int32_t id, bool returnIdWhenAbsent);

// A map from ids to values of 0 or more, for ids handed out one after another: those from 0
// up to a limit are kept in a table indexed by id (a look-up is one read), any other id in a
// sorted map. -1 stands for absent.
class DenseIdMap {
public:
    // Ids below this are kept by index: at most 4 bytes for each id up to the largest seen.
    static constexpr int32_t kDenseLimit = 1 << 23;

    void Clear();
    void Set(int32_t id, int32_t value);
    int32_t Find(int32_t id) const
    {
        if (id >= 0 && id < kDenseLimit)
            return static_cast<size_t>(id) < dense_.size() ? dense_[static_cast<size_t>(id)] : -1;
        return sparse_.started ? SortedIdSetFind(sparse_, id, false) : -1;
    }

private:
    std::vector<int32_t> dense_;
    SortedIdSet sparse_;
};
