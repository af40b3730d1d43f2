/*
 * These tests check the table of slots that lets several holders work on one record.
 * RecordCacheGet puts a record into a slot and turns the caller's copy into a handle. Reads and
 * edits through the handle then reach the slot, and RecordCacheRelease gives up one use. The last
 * release frees the slot, and its two flags decide whether edits are written or dropped. What was
 * saved is proved by emptying the record store first, so that the next load has to read the
 * database file.
 */
#include "engine/record_db_fixture.h"

#include "engine/records/record_cache.h"

#include <QMap>

#include <utility>

namespace {

class RecordCacheTest : public RecordDbTest {
protected:
    // An ID and a folder are enough for tests that look at slots alone. No element is written for
    // it, so a test that takes such a made-up record releases it without saving or leaves it held.
    static RecordData Rec(int32_t id)
    {
        RecordData r;
        r.ID = id;
        r.RootID = 4;
        return r;
    }
    // The index must come from a taken handle: a CacheIndex of -1 would turn into a huge unsigned
    // number here.
    static RecordCacheEntry& Slot(int32_t i)
    {
        return RecordCacheModule().RecordCache[static_cast<size_t>(i)];
    }
};

// Stands for a real window. It adds nothing to its base, since the tests need only an owner that
// is not SplashHost().
class WindowHost : public RecordCacheHost {};

// The second copy carries nothing but the ID, yet it must land in the first one's slot. The use
// count goes 2, 1, 0, and the edit made through the second handle reaches the file at 0.
TEST_F(RecordCacheTest, TwoHoldersShareOneSlotAndTheLastReleaseSaves)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData first;
    neLoadZqRec(id, first, false, false);
    WindowHost window;
    RecordCacheGet(first, &window);
    RecordData second = Rec(id);
    RecordCacheGet(second, SplashHost());
    ASSERT_EQ(first.CacheIndex, second.CacheIndex);
    RecordCacheEntry& e = Slot(first.CacheIndex);
    EXPECT_EQ(e.UseCount, 2);
    EXPECT_EQ(e.Owner, &window);  // the second holder's owner is not kept
    EXPECT_TRUE(e.ShownByOwner);
    // The record inside the slot notes its place in CacheSlot. Its CacheIndex stays -1, because a
    // CacheIndex of 0 or more marks a holder's handle.
    EXPECT_EQ(e.Record.CacheSlot, first.CacheIndex);
    EXPECT_EQ(e.Record.CacheIndex, -1);

    ASSERT_TRUE(SetFieldData(second, 1, "b", true, false));
    RecordCacheRelease(first, false, false);
    EXPECT_EQ(first.CacheIndex, e.Record.CacheSlot);  // still a handle
    EXPECT_EQ(e.UseCount, 1);
    EXPECT_TRUE(e.Record.Changed);  // not saved yet

    RecordCacheRelease(second, false, false);
    EXPECT_EQ(second.CacheIndex, -1);
    EXPECT_EQ(second.ID, -1);
    EXPECT_FALSE(Slot(0).InUse);
    // Without this the load below could be served from a kept image and would say nothing about
    // the file.
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(id, back, true, false);
    EXPECT_EQ(zqGetData(back, 1), "b");
}

TEST_F(RecordCacheTest, ReleaseWithoutSaveDropsTheChanges)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r;
    neLoadZqRec(id, r, false, false);
    RecordCacheGet(r, SplashHost());
    ASSERT_TRUE(SetFieldData(r, 1, "lost", true, false));
    // The third argument drops the edit. This is the last holder, so the slot goes and "lost" goes
    // with it.
    RecordCacheRelease(r, false, true);
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(id, back, true, false);
    EXPECT_EQ(zqGetData(back, 1), "a");
}

TEST_F(RecordCacheTest, KeepSavesAndLeavesTheSlotInUse)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r;
    neLoadZqRec(id, r, false, false);
    RecordCacheGet(r, SplashHost());
    ASSERT_TRUE(SetFieldData(r, 1, "kept", true, false));
    // Noted before the release, because a release that frees the slot sets CacheIndex to -1.
    const int32_t slot = r.CacheIndex;
    // With the second argument true the slot is saved at once and the use is not given up:
    // UseCount stays 1 and the handle stays good.
    RecordCacheRelease(r, true, false);
    EXPECT_TRUE(Slot(slot).InUse);
    EXPECT_EQ(Slot(slot).UseCount, 1);
    EXPECT_EQ(r.CacheIndex, slot);
    EXPECT_FALSE(Slot(slot).Record.Changed);
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(id, back, true, false);
    EXPECT_EQ(zqGetData(back, 1), "kept");
}

// RecordCacheCount is the high-water mark, not the number of slots in use. Slots 0, 1 and 2 are
// taken and 1 is freed; the next record goes into 1 and the mark stays 3. The one after finds no
// gap, takes 3 and moves the mark to 4.
TEST_F(RecordCacheTest, FreeSlotsBelowTheHighWaterMarkAreReused)
{
    RecordData a = Rec(10), b = Rec(11), c = Rec(12);
    RecordCacheGet(a, SplashHost());
    RecordCacheGet(b, SplashHost());
    RecordCacheGet(c, SplashHost());
    RecordCacheRelease(b, false, true);
    RecordData d = Rec(13);
    RecordCacheGet(d, SplashHost());
    EXPECT_EQ(d.CacheIndex, 1);
    EXPECT_EQ(RecordCacheModule().RecordCacheCount, 3);
    RecordData e = Rec(14);
    RecordCacheGet(e, SplashHost());
    EXPECT_EQ(e.CacheIndex, 3);
    EXPECT_EQ(RecordCacheModule().RecordCacheCount, 4);
}

TEST_F(RecordCacheTest, TableGrowsWhenFewerThanThreeSpareSlotsRemain)
{
    std::vector<RecordData> held;
    for (int32_t i = 0; i < 9; ++i) {
        held.push_back(Rec(100 + i));
        RecordCacheGet(held.back(), SplashHost());
        // The eighth record leaves 11 - 8 = 3 spare slots and the size stays. The ninth would
        // leave 2, so the table goes to 29.
        const size_t expected = i < 8 ? 11 : 29;
        EXPECT_EQ(RecordCacheModule().RecordCache.size(), expected) << i;
    }
}

TEST_F(RecordCacheTest, IdsThatCannotBeCachedAreIgnored)
{
    struct Case {
        int32_t id;
        bool cached;
    };
    const Case cases[] = {{0, false}, {-1, false}, {-5, false}, {kInputRecordID, true}, {1, true}};
    for (const Case& c : cases) {
        // Each case starts from an empty table, so no slot of the case before can influence it.
        ResetRecordCache();
        RecordData r = Rec(c.id);
        RecordCacheGet(r, SplashHost());
        EXPECT_EQ(r.CacheIndex >= 0, c.cached) << c.id;
        RecordCacheRelease(r, false, true);
        EXPECT_EQ(r.CacheIndex, -1) << c.id;
    }
    RecordData none = Rec(7);
    RecordCacheRelease(none, false, false);  // never taken: nothing happens
    // A real last release sets the ID to -1; the untouched 7 shows that this one returned without
    // doing anything.
    EXPECT_EQ(none.ID, 7);
}

TEST_F(RecordCacheTest, StaleHandleDoesNotTouchAnotherRecordsSlot)
{
    RecordData a = Rec(20);
    RecordCacheGet(a, SplashHost());
    // A plain copy of a handle is not counted as a use, so releasing the original frees the slot
    // while this copy still points at it.
    RecordData stale = a;
    RecordCacheRelease(a, false, true);
    RecordData b = Rec(21);
    RecordCacheGet(b, SplashHost());
    ASSERT_EQ(b.CacheIndex, stale.CacheIndex);
    // The stale handle names slot 0 with ID 20, but the slot now holds 21. Going by the index
    // alone would take the count from 1 to 0 and free a record that is still held.
    RecordCacheRelease(stale, false, true);
    EXPECT_TRUE(Slot(b.CacheIndex).InUse);
    EXPECT_EQ(Slot(b.CacheIndex).UseCount, 1);
}

// Only a real window is asked to show its record again; holders that pass the splash window
// (grid editor, scripts) are not. A slot that is filled again starts with empty dependencies.
TEST_F(RecordCacheTest, OnlyRealWindowsAreMarkedAsShowingTheRecord)
{
    WindowHost window;
    struct Case {
        int32_t id;
        RecordCacheHost* owner;
        bool shown;
    };
    const Case cases[] = {{40, &window, true}, {41, SplashHost(), false}};
    for (const Case& c : cases) {
        RecordData r = Rec(c.id);
        RecordCacheGet(r, c.owner);
        ASSERT_GE(r.CacheIndex, 0);
        EXPECT_EQ(Slot(r.CacheIndex).ShownByOwner, c.shown) << c.id;
        // Leftovers are planted by hand, so that a slot filled again without being emptied would
        // show them below.
        Slot(r.CacheIndex).DependencyCells[0].DependentIDs.push_back(9);
        Slot(r.CacheIndex).DependencyCellCount = 1;
        RecordCacheRelease(r, false, true);
    }
    RecordData again = Rec(42);
    RecordCacheGet(again, SplashHost());
    const RecordCacheEntry& e = Slot(again.CacheIndex);
    EXPECT_EQ(e.DependencyCellCount, 0);
    // The cells themselves stay allocated: 17 of them are there even when the count of used ones
    // is 0.
    ASSERT_EQ(e.DependencyCells.size(), 17u);
    EXPECT_TRUE(e.DependencyCells[0].DependentIDs.empty());
}

// A record read and taken into the cache hands its values to its slot: the holder keeps
// only the handle, and each slot's values stay its own while its neighbours are dropped,
// their slots filled again and the kept one edited and saved.
TEST_F(RecordCacheTest, AHeldRecordKeepsItsValuesWhileItsNeighboursAreDroppedAndReplaced)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(
            NewRecord(4, {{1, QStringLiteral("one %1").arg(i)}, {2, QStringLiteral("two %1").arg(i)}}));
    std::vector<RecordData> held(3);
    for (size_t k = 0; k < held.size(); ++k) {
        neLoadZqRec(ids[k], held[k], false, false);
        RecordCacheGet(held[k], SplashHost());
        EXPECT_EQ(held[k].FieldCount, 0) << k;  // the values went to the slot
        EXPECT_EQ(Slot(held[k].CacheIndex).Record.FieldCount, 2) << k;
    }
    // Slots 0 and 2 are freed around slot 1, which stays held, so the values in the middle must
    // survive changes on both sides.
    RecordCacheRelease(held[0], false, true);
    RecordCacheRelease(held[2], false, true);
    RecordData other;
    neLoadZqRec(ids[3], other, false, false);
    RecordCacheGet(other, SplashHost());
    ASSERT_EQ(other.CacheIndex, 0);  // the first dropped slot, filled again

    struct Case {
        RecordData* record;
        QString one, two;
    };
    const Case cases[] = {{&held[1], "one 1", "two 1"}, {&other, "one 3", "two 3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(zqGetData(*c.record, 1), c.one);
        EXPECT_EQ(zqGetData(*c.record, 2), c.two);
    }
    // Only this record is saved. The expected list further down therefore has "edited" at index 1
    // and the first values everywhere else.
    ASSERT_TRUE(SetFieldData(held[1], 2, "edited", true, false));
    RecordCacheRelease(held[1], false, false);
    RecordCacheRelease(other, false, true);

    // Read again: first from the kept images, then from the file itself.
    for (const bool fromFile : {false, true}) {
        if (fromFile)
            ResetRecordStore();
        const QString expected[] = {"two 0", "edited", "two 2", "two 3"};
        for (size_t k = 0; k < ids.size(); ++k) {
            RecordData back;
            neLoadZqRec(ids[k], back, false, false);
            // Every record here is read through a slot that was freed just before, the way a value
            // left behind would be noticed.
            RecordCacheGet(back, SplashHost());
            EXPECT_EQ(zqGetData(back, 2), expected[k]) << k << fromFile;
            EXPECT_EQ(zqGetData(back, 1), QStringLiteral("one %1").arg(k)) << k << fromFile;
            RecordCacheRelease(back, false, true);
        }
    }
}

// Records of every size read in turn through the same freed slot, from the file and from
// their kept images: no record shows a value or a field of the one before, not one read
// field by field, edited and saved, nor one with no fields or with many, and a record held
// all along keeps its own.
TEST_F(RecordCacheTest, RecordsReadInTurnThroughFreedSlotsShowOnlyTheirOwnValues)
{
    // Field numbers are even, so field 1 is missing from every record and must read as empty. Each
    // value names its record and field: the 40th field of record 2 is "r2 f80".
    const auto fields = [](int count, int tag) {
        FieldValues f;
        for (int k = 1; k <= count; ++k)
            f.emplace_back(k * 2, QStringLiteral("r%1 f%2").arg(tag).arg(k * 2));
        return f;
    };
    // Large, small and empty records stand side by side, such as 1200 fields followed by 2, so
    // that leftovers of a bigger record would show in the next one.
    const int counts[] = {3, 0, 40, 1, 1200, 2, 20, 0, 5};
    std::vector<int32_t> ids;
    for (size_t i = 0; i < std::size(counts); ++i)
        ids.push_back(NewRecord(4, fields(counts[i], int(i))));
    // Held through all passes. When the loop comes to record 2 it shares this slot, and its
    // release must only lower the use count.
    RecordData held;
    neLoadZqRec(ids[2], held, false, false);
    RecordCacheGet(held, SplashHost());
    // Values that differ from the generated ones, keyed by record index and field number.
    QMap<std::pair<size_t, int>, QString> edited;
    for (const bool fromFile : {true, false, true}) {
        if (fromFile)
            ResetRecordStore();
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "record " << i << " from file " << fromFile);
            RecordData r;
            neLoadZqRec(ids[i], r, false, false);
            RecordCacheGet(r, SplashHost());
            // The values live in the slot, so the field count is taken from there and not from the
            // handle.
            const RecordData& cached = RecordTarget(r);
            // Saving the edit stamped the record with its time and user.
            ASSERT_EQ(cached.FieldCount, counts[i] + (i == 5 && !edited.isEmpty() ? 2 : 0));
            for (int k = 1; k <= counts[i]; ++k)
                ASSERT_EQ(zqGetData(r, k * 2),
                          edited.value({i, k * 2}, QStringLiteral("r%1 f%2").arg(i).arg(k * 2)));
            EXPECT_EQ(zqGetData(r, 1), QString());
            // Happens once, in the first pass and after that pass's checks. Record 5 is then
            // expected with 2 + 2 = 4 fields in the two later passes.
            if (i == 5 && edited.isEmpty()) {
                ASSERT_TRUE(SetFieldData(r, 4, QStringLiteral("edited"), true, false));
                edited.insert({5, 4}, QStringLiteral("edited"));
            }
            // Record 5 alone may save; the others are dropped as they were read.
            RecordCacheRelease(r, false, i != 5);
        }
        EXPECT_EQ(zqGetData(held, 80), QStringLiteral("r2 f80"));
    }
    RecordCacheRelease(held, false, true);
}

TEST_F(RecordCacheTest, ResetRenewsElevenFreeSlots)
{
    RecordData a = Rec(30);
    RecordCacheGet(a, SplashHost());
    // The slot is given up although its holder never released it.
    ResetRecordCache();
    EXPECT_EQ(RecordCacheModule().RecordCache.size(), 11u);
    EXPECT_EQ(RecordCacheModule().RecordCacheCount, 0);
    EXPECT_FALSE(Slot(0).InUse);
}

}  // namespace
