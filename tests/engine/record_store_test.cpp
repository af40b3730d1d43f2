#include "engine/record_db_fixture.h"

#include "engine/model/element_lookups.h"
#include "engine/records/record_element.h"
#include "engine/records/record_wire.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"
#include "startup/product_definition.h"
#include "support/english_texts.h"

#include <QDateTime>
#include <QtEndian>

namespace {

class RecordStoreTest : public RecordDbTest {
protected:
    // Reads the record and takes it for editing, as a holder that changes it would.
    RecordData Edit(int32_t id, int32_t field, const QString& value)
    {
        RecordData r;
        neLoadZqRec(id, r, false, false);
        EXPECT_TRUE(SetFieldData(r, field, value, true, false));
        return r;
    }

    static void Scribble(int32_t id)
    {
        ffUpdateElBegin();
        ffOut4(0x7777);
        ffUpdateElEnd(id);
    }

    static int32_t StoredTag(int32_t id) { return qFromLittleEndian<qint32>(Body(id).constData()); }
};

TEST_F(RecordStoreTest, SavingTwiceWithoutChangeWritesOnce)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r = Edit(id, 1, "b");
    SaveRecord(r, false, true);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(StoredTag(id), kRecordTag);
    Scribble(id);
    // Held again and marked changed, but equal to the image: nothing is written.
    IdListAddAll(EditLockModule().HeldForEdit, QString::number(id));
    r.Changed = true;
    SaveRecord(r, false, true);
    EXPECT_EQ(StoredTag(id), 0x7777);
}

TEST_F(RecordStoreTest, SaveStampsTimeAndUserAndDropsCreatorMark)
{
    LogInUser(31, 1, 3);
    const int32_t id = NewRecord(4, {{1, "a"}, {kFieldCreatorMark, "31"}});
    RecordData r = Edit(id, 1, "b");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    SaveRecord(r, false, true);
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(id, back, true, false);
    EXPECT_EQ(zqGetData(back, 1), "b");
    EXPECT_EQ(FindFieldIndex(back, kFieldCreatorMark), -1);
    EXPECT_EQ(zqGetData(back, kFieldUpdatedBy), "31");
    const QDateTime stamped =
        QDateTime::fromString(zqGetData(back, kFieldUpdated), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(stamped.isValid()) << zqGetData(back, kFieldUpdated).toStdString();
    EXPECT_GE(stamped, before);
}

// The body's count is a 16-bit Integer and the reader takes at most kMaxRecordFields values:
// a record beyond that, stamps included, is refused before anything is written or packed.
TEST_F(RecordStoreTest, ARecordTheReaderWouldRefuseIsNeverWritten)
{
    struct Case {
        int32_t userValues;  // besides field 1
        bool saved;
    };
    ASSERT_TRUE(LoadEnglishTexts());
    const std::vector<Case> cases = {
        {kMaxRecordFields - 3, true},   // with field 1 and the two stamps: exactly the limit
        {kMaxRecordFields - 2, false},  // the stamps take it over the limit
        {9999, false},
        {32767, false},  // the count would wrap negative
        {65536, false},  // the count would wrap to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userValues);
        const int32_t id = NewRecord(4, {{1, "a"}});
        RecordData r = Edit(id, 1, "b");
        for (int32_t f = 0; f < c.userValues; ++f)
            PutFieldData(r, 1000 + f, QStringLiteral("v"), -1);
        const QByteArray before = Body(id);
        messages_.clear();
        SaveRecord(r, false, true);
        EXPECT_EQ(r.Changed, !c.saved);
        ResetRecordStore();  // read from the file, not the packed image
        RecordData back;
        neLoadZqRec(id, back, true, false);
        EXPECT_FALSE(RecordStoreModule().LastReadFailed);
        if (c.saved) {
            EXPECT_TRUE(messages_.isEmpty());
            EXPECT_EQ(back.FieldCount, kMaxRecordFields);
            EXPECT_EQ(zqGetData(back, 1), "b");
            continue;
        }
        EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(1175, 0), kMaxRecordFields)});
        EXPECT_EQ(Body(id), before);
        EXPECT_EQ(zqGetData(back, 1), "a");
        // Still held: the user can take values out and save again.
        EXPECT_TRUE(IsHeldForEdit(id));
    }
    ResetTextTable();
}

TEST(RecordElement, AWriteThatWouldNotReadBackWritesNothing)
{
    for (const int32_t n : {kMaxRecordFields + 1, 32767, 65536}) {
        RecordData r;
        r.ID = 9;
        ResizeListRec(r, n);
        for (int32_t i = 0; i < n; ++i)
            r.FieldIDs[static_cast<size_t>(i)] = i + 1;
        EXPECT_FALSE(RecordFitsBody(r, 0)) << n;
        EXPECT_FALSE(SerializeRecord(false, r, 0)) << n;
    }
    RecordData fits;
    ResizeListRec(fits, kMaxRecordFields - 2);
    EXPECT_TRUE(RecordFitsBody(fits, 2));
    EXPECT_FALSE(RecordFitsBody(fits, 3));
}

TEST_F(RecordStoreTest, SaveNeedsTheRecordHeldForEditing)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r;
    neLoadZqRec(id, r, false, false);
    PutFieldData(r, 1, "changed", -2);
    r.Changed = true;
    Scribble(id);
    SaveRecord(r, false, true);  // never taken for editing: not written
    EXPECT_EQ(StoredTag(id), 0x7777);
    EXPECT_TRUE(r.Changed);
}

TEST_F(RecordStoreTest, SecondReadTakesThePackedImage)
{
    const int32_t id = NewRecord(4, {{1, "kept"}});
    RecordData first;
    neLoadZqRec(id, first, false, false);
    ffDeleteEl(id);  // behind the engine's back: the image must answer
    RecordData second;
    neLoadZqRec(id, second, false, false);
    EXPECT_FALSE(RecordStoreModule().LastReadFailed);
    EXPECT_EQ(zqGetData(second, 1), "kept");
    RecordData reloaded;
    neLoadZqRec(id, reloaded, true, false);
    EXPECT_TRUE(RecordStoreModule().LastReadFailed);
}

FieldValues ManyFields(int count)
{
    FieldValues fields;
    for (int f = 1; f <= count; ++f)
        fields.emplace_back(f, QStringLiteral("value %1").arg(f).repeated(f % 3));
    return fields;
}

// The image a first read keeps is the record's wire form, whether it was made from the body's
// bytes (plain text) or encoded from the values (other text, an empty value, a folder and
// form that differ, field IDs out of their order).
TEST_F(RecordStoreTest, TheImageOfAFirstReadIsTheRecordsWireForm)
{
    const struct {
        FieldValues fields;
    } cases[] = {
        {{{1, "plain"}, {2, ""}, {7, "more text"}}},
        {{{1, QStringLiteral("caf\u00e9")}, {3, QStringLiteral("\u4e2d")}}},
        {{}},
        {{{9, "late"}, {2, "early"}}},
        // Made in the body's own bytes: a long value among short and empty ones, and many
        // fields, whose values move furthest.
        {{{1, "a"}, {2, QString(300, QLatin1Char('x'))}, {3, ""}, {4, "b"}}},
        {ManyFields(40)},
    };
    for (const auto& c : cases) {
        const int32_t id = NewRecord(4, c.fields);
        RecordData read;
        neLoadZqRec(id, read, false, false);
        const int32_t slot = ElementSlotOf(id);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(RecordStoreModule().PackedRecordCache[size_t(slot)], RecordToWire(read));
        RecordData fromImage;
        ASSERT_TRUE(netDataToRecord(fromImage, RecordStoreModule().PackedRecordCache[size_t(slot)]));
        EXPECT_TRUE(RecordsEqual(fromImage, read));
        for (const auto& [field, value] : c.fields)
            EXPECT_EQ(zqGetData(read, field), value) << "field " << field;
    }
}

// Bytes that are no text, wherever they stand in a long value, keep a first read from making
// its image of the stored bytes: the image holds the text the reader sees.
TEST_F(RecordStoreTest, AnImageIsNeverMadeOfStoredBytesThatAreNoText)
{
    for (const int at : {0, 7, 31, 32, 39, 63, 64, 70}) {
        SCOPED_TRACE(at);
        const int32_t id = NewRecord(4, {{1, "x"}, {2, "tail"}});
        RecordData before;
        neLoadZqRec(id, before, true, false);
        QByteArray value(71, 'x');
        value[at] = '\xff';
        auto put4 = [](int32_t v) { ffOut4(v); };
        ffUpdateElBegin();
        put4(kRecordTag);
        put4(id);
        put4(before.FormID);
        put4(before.RootID);
        ffOut2(2);
        put4(1);
        put4(2);
        put4(int32_t(value.size()));
        put4(int32_t(value.size()) + 4);
        const QByteArray values = value + "tail";
        ffOutArr(values.constData(), int32_t(values.size()));
        ASSERT_TRUE(ffUpdateElEnd(id));
        ResetRecordStore();
        RecordData read;
        neLoadZqRec(id, read, false, false);
        ASSERT_FALSE(RecordStoreModule().LastReadFailed);
        EXPECT_EQ(zqGetData(read, 1), QString::fromUtf8(value));
        EXPECT_EQ(zqGetData(read, 2), "tail");
        const int32_t slot = ElementSlotOf(id);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(RecordStoreModule().PackedRecordCache[size_t(slot)], RecordToWire(read));
    }
}

// A record read from stored bytes keeps its values as those bytes until each is asked for. Its
// values read as stored through inserts and removals around them, in a copy that outlives the
// image, in its wire form and once saved and read again.
TEST_F(RecordStoreTest, ValuesKeptAsStoredBytesReadAsStoredThroughEveryChange)
{
    for (const bool fromImage : {false, true}) {
        SCOPED_TRACE(fromImage ? "from the packed image" : "from the file");
        const int32_t id = NewRecord(4, {{2, "two"}, {4, "four"}, {6, "six"}});
        if (fromImage) {
            RecordData first;
            neLoadZqRec(id, first, false, false);
        }
        RecordData r;
        neLoadZqRec(id, r, false, false);
        ASSERT_EQ(r.FieldCount, 3);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(r.PendingBytes(i).isNull()) << i;
        const RecordData copy = r;
        ForgetPackedRecord(id);
        ASSERT_TRUE(SetFieldData(r, 5, "five", true, false));
        PutFieldData(r, 1, "one", -1);
        ASSERT_TRUE(RemoveFieldData(r, 4));
        EXPECT_EQ(std::vector<int32_t>(r.FieldIDs.begin(), r.FieldIDs.begin() + r.FieldCount),
                  (std::vector<int32_t>{1, 2, 5, 6}));
        EXPECT_EQ(zqGetData(r, 2), "two");
        EXPECT_EQ(zqGetData(r, 6), "six");
        EXPECT_EQ(zqGetData(r, 4), "");
        EXPECT_EQ(copy.ValueOf(1), "four");
        RecordData back;
        ASSERT_TRUE(netDataToRecord(back, RecordToWire(r)));
        EXPECT_TRUE(RecordsEqual(back, r));
        SaveRecord(r, true, true);
        RecordData stored;
        neLoadZqRec(id, stored, true, false);
        const std::vector<std::pair<int32_t, QString>> expected = {
            {1, "one"}, {2, "two"}, {5, "five"}, {6, "six"}};
        EXPECT_EQ(zqGetData(stored, 4), "");
        for (const auto& [field, value] : expected)
            EXPECT_EQ(zqGetData(stored, field), value) << field;
    }
}

// A record read from stored bytes makes its texts only as they are asked for. Read field by
// field from the last, edited in front of and among values not yet asked for, saved and read
// again, it shows every value as stored and gives the wire form it had before.
TEST_F(RecordStoreTest, ValuesAskedForOneByOneReadAsStoredThroughEditsAndSaves)
{
    std::vector<FieldValues> bodies = {
        {{2, ""}, {4, ""}, {6, ""}},
        {{2, QString(700, QLatin1Char('l'))}, {4, "short"}, {6, QString(40, QLatin1Char('m'))}},
        {{2, QStringLiteral("caf\u00e9")}, {4, QStringLiteral("\u4e2d\u6587")}, {6, "plain"}},
        {{2, "-12.5"}, {4, "0"}, {6, "1e300"}, {8, "42"}},
    };
    // Many values, some empty, under even IDs only: field 1 goes in front of them all.
    FieldValues many;
    for (const auto& [field, value] : ManyFields(30))
        many.emplace_back(field * 2, value);
    bodies.push_back(many);
    for (const FieldValues& fields : bodies) {
        SCOPED_TRACE(fields.size());
        // Written as given, empty values and all.
        const int32_t id = NewRecord(4, {});
        RecordData given;
        neLoadZqRec(id, given, true, false);
        ResizeListRec(given, int32_t(fields.size()));
        for (size_t k = 0; k < fields.size(); ++k) {
            given.FieldIDs[k] = fields[k].first;
            given.SetValue(k, fields[k].second);
        }
        ffUpdateElBegin();
        ffOut4(kRecordTag);
        ASSERT_TRUE(SerializeRecord(false, given, 0));
        ASSERT_TRUE(ffUpdateElEnd(id));
        ResetRecordStore();
        RecordData r;
        neLoadZqRec(id, r, false, false);
        const QByteArray wire = RecordToWire(r);
        EXPECT_EQ(r.ValueRoom(), size_t(r.FieldCount) + 3);
        for (auto it = fields.rbegin(); it != fields.rend(); ++it)
            EXPECT_EQ(zqGetData(r, it->first), it->second) << it->first;
        EXPECT_EQ(RecordToWire(r), wire);

        // Another read with one value asked for, then changed around the others.
        RecordData edited;
        neLoadZqRec(id, edited, true, false);
        const auto& [middleField, middleValue] = fields[fields.size() / 2];
        EXPECT_EQ(zqGetData(edited, middleField), middleValue);
        ASSERT_TRUE(SetFieldData(edited, 1, "in front", true, false));
        ASSERT_TRUE(SetFieldData(edited, fields.back().first, "last changed", true, false));
        ASSERT_TRUE(RemoveFieldData(edited, fields.front().first));
        std::vector<std::pair<int32_t, QString>> expected = {{1, "in front"}};
        for (size_t k = 1; k < fields.size(); ++k)
            expected.push_back(fields[k]);
        expected.back().second = "last changed";
        for (const auto& [field, value] : expected)
            EXPECT_EQ(edited.ValueOf(size_t(FindFieldIndex(edited, field))), value) << field;
        SaveRecord(edited, true, true);
        ResetRecordStore();
        RecordData stored;
        neLoadZqRec(id, stored, true, false);
        EXPECT_EQ(RecordToWire(stored), RecordToWire(edited));
        EXPECT_EQ(zqGetData(stored, fields.front().first), "");
        for (const auto& [field, value] : expected)
            EXPECT_EQ(zqGetData(stored, field), value) << field;
    }
}

TEST_F(RecordStoreTest, CachedRecordAnswersWithAHandleOrACopy)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData held;
    neLoadZqRec(id, held, false, false);
    RecordCacheGet(held, SplashHost());
    PutFieldData(held, 1, "in cache", -2);
    RecordData handle;
    neLoadZqRec(id, handle, false, false);
    EXPECT_EQ(handle.CacheIndex, held.CacheIndex);
    EXPECT_EQ(handle.FieldCount, 0);  // no copy of the values
    EXPECT_EQ(zqGetData(handle, 1), "in cache");
    RecordData copy;
    neLoadZqRec(id, copy, false, true);
    EXPECT_EQ(copy.CacheIndex, -1);
    EXPECT_EQ(zqGetData(copy, 1), "in cache");
}

TEST_F(RecordStoreTest, MissingRecordIsEmptyWithTheFailedFlag)
{
    RecordData r;
    r.FormID = 5;
    neLoadZqRec(4242, r, false, false);
    EXPECT_TRUE(RecordStoreModule().LastReadFailed);
    EXPECT_EQ(r.ID, 4242);
    EXPECT_EQ(r.FormID, 0);
    EXPECT_TRUE(messages_.isEmpty());
}

// A record the folder check refused never reaches the packed cache, so the next read asks
// again and refuses again; an image kept before the folder was closed is refused too.
TEST_F(RecordStoreTest, PackedCacheNeverHandsOutARefusedRecord)
{
    LogInUser(20, 2, 2);
    const int32_t closed = NewFolder(QStringLiteral("\x07\x06!c\x07"
                                                    "1\x07"));
    const int32_t id = NewRecord(closed, {{1, "secret"}});
    for (int read = 0; read < 2; ++read) {
        RecordData r;
        neLoadZqRec(id, r, false, false);
        EXPECT_TRUE(r.Hidden) << read;
        EXPECT_EQ(zqGetData(r, 1), "") << read;
        EXPECT_EQ(RecordStoreModule().PackedCount, 0) << read;
    }
    const int32_t open = NewFolder();
    const int32_t other = NewRecord(open, {{1, "visible"}});
    RecordData seen;
    neLoadZqRec(other, seen, false, false);
    ASSERT_EQ(zqGetData(seen, 1), "visible");
    ASSERT_EQ(RecordStoreModule().PackedCount, 1);
    RootData root;
    LoadRootEl(open, root, 0, true);
    SetPar(root.Params, "!c", "1");
    SaveRootEl(open, root, true);
    RecordData again;
    neLoadZqRec(other, again, false, false);
    EXPECT_TRUE(again.Hidden);
    EXPECT_EQ(zqGetData(again, 1), "");
}

// Record-level options hide a record from a group before the folder is asked.
TEST_F(RecordStoreTest, RecordOwnLevelsHideItFromAGroup)
{
    LogInUser(20, 2, 2);
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, QString>> fields;
        bool hidden;
    };
    const Case cases[] = {
        {"folder level", {{1, "x"}}, false},
        {"own level 0", {{1, "x"}, {kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 2, "0"}}, true},
        {"own level missing", {{1, "x"}, {kFieldOwnLevels, "1"}}, true},
        {"own level 1", {{1, "x"}, {kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 2, "1"}}, false},
        {"owner", {{1, "x"}, {kFieldOwnLevels, "1"}, {kFieldOwner, "20"}}, false},
        {"levels not switched on", {{1, "x"}, {kFieldGroupLevelBase - 2, "0"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t id = NewRecord(4, c.fields);
        RecordData r;
        neLoadZqRec(id, r, false, false);
        EXPECT_EQ(r.Hidden, c.hidden);
        EXPECT_EQ(IsRecAvailable(id), !c.hidden);
    }
}

TEST_F(RecordStoreTest, HiddenRecordIsNeverWritten)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r;
    neLoadZqRec(id, r, false, false);
    r.Hidden = true;
    r.Changed = true;
    IdListAddAll(EditLockModule().HeldForEdit, QString::number(id));
    Scribble(id);
    SaveRecord(r, false, true);
    SaveRecEl(r, -1);
    EXPECT_EQ(StoredTag(id), 0x7777);
}

TEST_F(RecordStoreTest, ClientSavesNothingLocally)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r = Edit(id, 1, "b");
    Scribble(id);
    Model().NetMode = kNetClient;
    SaveRecord(r, false, true);
    EXPECT_EQ(StoredTag(id), 0x7777);
    EXPECT_FALSE(r.Changed);
    EXPECT_FALSE(IsHeldForEdit(id));
}

TEST_F(RecordStoreTest, PeerChangeReplacesEveryCachedCopy)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData held;
    neLoadZqRec(id, held, false, false);
    RecordCacheGet(held, SplashHost());
    RecordData incoming;
    incoming.ID = id;
    incoming.RootID = 4;
    PutFieldData(incoming, 1, "from peer", -1);
    RefreshCachedRecord(incoming);
    EXPECT_EQ(incoming.CacheIndex, held.CacheIndex);
    EXPECT_EQ(zqGetData(held, 1), "from peer");
    const RecordData& copy = RecordCacheModule().RecordCache[size_t(held.CacheIndex)].Record;
    EXPECT_EQ(copy.CacheIndex, -1);
    EXPECT_EQ(copy.CacheSlot, held.CacheIndex);
}

TEST(RecordWire, DamagedBuffersAreRefused)
{
    RecordData r;
    r.ID = 9;
    r.RootID = 4;
    r.FormID = 2;
    PutFieldData(r, 3, "abc", -1);
    PutFieldData(r, 8, "", -1);
    const QByteArray wire = RecordToWire(r);
    RecordData back;
    ASSERT_TRUE(netDataToRecord(back, wire));
    EXPECT_EQ(back.ID, 9);
    EXPECT_EQ(back.FormID, 2);
    EXPECT_EQ(zqGetData(back, 3), "abc");
    for (int cut = 0; cut < wire.size(); ++cut) {
        RecordData broken;
        EXPECT_FALSE(netDataToRecord(broken, wire.left(cut))) << cut;
    }
}

}  // namespace

namespace {

class ReadOnlyProductTest : public RecordStoreTest {
protected:
    void TearDown() override
    {
        Product().ProductLockSaving = false;
        RecordStoreTest::TearDown();
    }
};

TEST_F(ReadOnlyProductTest, NothingIsWrittenBack)
{
    const int32_t folder = NewFolder();
    const int32_t id = NewRecord(folder, {{1, "a"}});
    RecordData r = Edit(id, 1, "b");
    RootData root;
    LoadRootEl(folder, root, 0, true);
    Scribble(id);
    Scribble(folder);
    Product().ProductLockSaving = true;
    SaveRecord(r, false, true);
    root.Name = "changed";
    SaveRootEl(folder, root, true);
    EXPECT_EQ(StoredTag(id), 0x7777);
    EXPECT_EQ(StoredTag(folder), 0x7777);
}

}  // namespace

namespace {

class PackedLimitTest : public RecordStoreTest {};

// Past the bound, each new image takes the place of an old one in turn.
TEST_F(PackedLimitTest, OldImagesAreReplacedInTurnPastTheBound)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(NewRecord(4, {{1, QStringLiteral("r%1").arg(i)}}));
    RecordStoreState& s = RecordStoreModule();
    RecordData r;
    neLoadZqRec(ids[0], r, false, false);
    neLoadZqRec(ids[1], r, false, false);
    ASSERT_EQ(s.PackedCount, 2);
    s.PackedLimit = s.PackedBytes;  // full from here on
    const int64_t total = s.PackedBytes;
    neLoadZqRec(ids[2], r, false, false);  // replaces slot 1 (the position moves on first)
    EXPECT_EQ(s.PackedCount, 2);
    EXPECT_EQ(s.PackedBytes, total);
    EXPECT_EQ(ElementSlotOf(ids[1]), -1);
    EXPECT_EQ(ElementSlotOf(ids[2]), 1);
    neLoadZqRec(ids[3], r, false, false);  // then slot 0
    EXPECT_EQ(ElementSlotOf(ids[0]), -1);
    EXPECT_EQ(ElementSlotOf(ids[3]), 0);
    // Replaced records come from the file again, kept ones from their images.
    ffDeleteEl(ids[0]);
    ffDeleteEl(ids[3]);
    neLoadZqRec(ids[3], r, false, false);
    EXPECT_EQ(zqGetData(r, 1), "r3");
    neLoadZqRec(ids[0], r, false, false);
    EXPECT_TRUE(RecordStoreModule().LastReadFailed);
}

}  // namespace
