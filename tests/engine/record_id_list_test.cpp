/*
 * Checks the position look-up of RecordIdList against a plain scan of the same IDs. One
 * parameterised test looks an ID up, changes the list in one way and compares the places again.
 * The other tests cover a copy that is changed after a look-up and a long list of evenly spaced
 * IDs with a repeat.
 */
#include "engine/records/record_id_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// The first place of id among the first count entries, by a plain scan.
int32_t ScanPosition(const std::vector<int32_t>& ids, int32_t id, int32_t count)
{
    // The clamp is the rule PositionOf is held to: a count of -1 searches nothing, and size + 5
    // searches the whole list without reading past its end.
    const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    for (int32_t i = 0; i < n; ++i)
        if (ids[static_cast<size_t>(i)] == id)
            return i;
    return -1;
}

// Every ID of the list, and some that are not in it, at several counts.
void ExpectPlacesAsScan(const RecordIdList& list)
{
    const std::vector<int32_t>& ids = list.Ids();
    const int32_t size = static_cast<int32_t>(ids.size());
    // At size / 2 an ID whose first place lies in the second half must give -1, even though the
    // list holds it.
    for (const int32_t count : {size, size / 2, 0, size + 5, -1}) {
        for (const int32_t id : ids)
            ASSERT_EQ(list.PositionOf(id, count), ScanPosition(ids, id, count)) << id << " count " << count;
        // The scan supplies the expected answer, so an ID here may also be in the list, as 0 is in
        // ManyIdsThatShareSlots.
        for (const int32_t id : {0, -7, 999999, 2147483646})
            ASSERT_EQ(list.PositionOf(id, count), ScanPosition(ids, id, count)) << id;
    }
}

std::vector<int32_t> Range(int32_t first, int32_t n)
{
    std::vector<int32_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

struct ListChange {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    std::function<void(RecordIdList&)> change;
};

class RecordIdListChanges : public ::testing::TestWithParam<ListChange> {};

// Each change comes after a look-up, so an index made of the old list would answer wrongly.
TEST_P(RecordIdListChanges, PlacesFollowTheChange)
{
    // The changes reach as far as l[3], so a size below 4 would index past the end.
    for (const int32_t size : {5, 200}) {
        RecordIdList list(Range(100, size));
        ASSERT_EQ(list.PositionOf(100 + size - 1, size), size - 1);
        GetParam().change(list);
        ExpectPlacesAsScan(list);
    }
}

// In duplicate_set with size 5, the IDs become 100, 101, 102, 104, 104, so 104 must move from
// place 4 to place 3.
INSTANTIATE_TEST_SUITE_P(
    EveryChange, RecordIdListChanges,
    ::testing::Values(
        ListChange{"added", [](RecordIdList& l) { l.push_back(5000); }},
        ListChange{"added_at_front", [](RecordIdList& l) { l.insert(l.begin(), 6000); }},
        ListChange{"list_appended",
                   [](RecordIdList& l) {
                       l.insert(l.end(), {7000, 7001, 7002});
                   }},
        ListChange{"deleted", [](RecordIdList& l) { l.erase(l.begin() + 1); }},
        ListChange{"cut", [](RecordIdList& l) { l.resize(l.size() / 2); }},
        ListChange{"grown", [](RecordIdList& l) { l.resize(l.size() + 6); }},
        ListChange{"cleared", [](RecordIdList& l) { l.clear(); }},
        ListChange{"one_set", [](RecordIdList& l) { l[2] = 8000; }},
        ListChange{"duplicate_set", [](RecordIdList& l) { l[3] = l[l.size() - 1]; }},
        ListChange{"moved_by_copy", [](RecordIdList& l) { std::rotate(l.begin(), l.begin() + 2, l.end()); }},
        ListChange{"sorted_down", [](RecordIdList& l) { std::sort(l.begin(), l.end(), std::greater<>()); }},
        ListChange{"written_through_data", [](RecordIdList& l) { l.data()[0] = 9000; }},
        ListChange{"replaced", [](RecordIdList& l) { l = Range(1, 300); }},
        ListChange{"replaced_small",
                   [](RecordIdList& l) {
                       l = {3, 1, 2};
                   }},
        ListChange{"assigned", [](RecordIdList& l) { l.assign(size_t(40), 77); }},
        ListChange{"last_set", [](RecordIdList& l) { l.back() = 4242; }}),
    [](const ::testing::TestParamInfo<ListChange>& info) { return std::string(info.param.what); });

TEST(RecordIdList, CopiesAnswerForTheirOwnList)
{
    RecordIdList a(Range(1, 100));
    ASSERT_EQ(a.PositionOf(50, 100), 49);
    RecordIdList b = a;
    // b now holds 50 at places 0 and 49 and must answer with the first, while a still answers 49.
    b[0] = 50;
    EXPECT_EQ(b.PositionOf(50, 100), 0);
    EXPECT_EQ(a.PositionOf(50, 100), 49);
}

TEST(RecordIdList, ManyIdsThatShareSlots)
{
    // IDs a power of two apart land on few home slots of a multiplicative hash.
    std::vector<int32_t> ids;
    // The largest ID is 2999 * 65536 = 196542464, which fits in int32_t.
    for (int32_t i = 0; i < 3000; ++i)
        ids.push_back(i * 65536);
    ids.push_back(0);  // a repeat: the first place counts
    RecordIdList list(ids);
    ExpectPlacesAsScan(list);
}

}  // namespace
