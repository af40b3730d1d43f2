#include "engine/record_db_fixture.h"

#include "engine/records/record_element.h"
#include "engine/records/record_wire.h"
#include "engine/records/stored_record_values.h"
#include "platform/vb/vb_text.h"

#include <QtEndian>

#include <random>

namespace {

class RecordElementTest : public RecordDbTest {};

RecordData ReadFromFile(int32_t id)
{
    ResetRecordStore();
    RecordData r;
    neLoadZqRec(id, r, true, false);
    return r;
}

TEST_F(RecordElementTest, RoundTripIsByteExact)
{
    const int32_t root = NewFolder();
    const int32_t id = NewRecord(root, {{-252, "2026-01-02 03:04:05"},
                                        {1, "alpha"},
                                        {5, "-"},
                                        {9, QString::fromUtf8("grüße €")},
                                        {12, "x\ny"}});
    {
        // An entry holding the empty text is kept as such.
        RecordData r = ReadFromFile(id);
        PutFieldData(r, 5, "", -2);
        WriteRecordBody(r);
    }
    const QByteArray first = Body(id);
    RecordData r = ReadFromFile(id);
    ASSERT_FALSE(RecordStoreModule().LastReadFailed);
    EXPECT_EQ(r.FieldCount, 5);
    EXPECT_EQ(FindFieldIndex(r, 5), 2);
    EXPECT_EQ(zqGetData(r, 5), "");
    EXPECT_EQ(zqGetData(r, 9), QString::fromUtf8("grüße €"));
    EXPECT_EQ(zqGetData(r, 12), "x\ny");
    WriteRecordBody(r);
    EXPECT_EQ(Body(id), first);
}

TEST_F(RecordElementTest, RecordWithoutValuesIsHeadAndZeroCount)
{
    const int32_t id = NewRecord(4, {}, 9);
    const QByteArray body = Body(id);
    ASSERT_EQ(body.size(), 4 + 12 + 2);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData()), kRecordTag);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData() + 4), id);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData() + 8), 9);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData() + 12), 4);
    EXPECT_EQ(qFromLittleEndian<qint16>(body.constData() + 16), 0);
}

// The count is 16-bit but the blocks are sized in 32 bits: 8,192 values and more must move.
TEST_F(RecordElementTest, RecordsUpToTenThousandValuesRoundTrip)
{
    struct Case {
        int values;
        bool readable;
    };
    const Case cases[] = {{8191, true}, {8192, true}, {10000, true}, {10001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        std::vector<std::pair<int32_t, QString>> fields;
        for (int i = 0; i < c.values; ++i)
            fields.push_back({i + 1, QStringLiteral("v%1").arg(i)});
        const int32_t id = NewRecord(4, fields);
        RecordData r = ReadFromFile(id);
        EXPECT_EQ(RecordStoreModule().LastReadFailed, !c.readable);
        if (!c.readable) {
            EXPECT_EQ(r.FieldCount, 0);
            continue;
        }
        ASSERT_EQ(r.FieldCount, c.values);
        EXPECT_EQ(zqGetData(r, 1), "v0");
        EXPECT_EQ(zqGetData(r, c.values), QStringLiteral("v%1").arg(c.values - 1));
    }
}

// Record links pack IDs one character per byte: every byte value must come back.
TEST_F(RecordElementTest, LinkValueWithEveryByteValueRoundTrips)
{
    QString packed;
    for (int b = 0; b <= 255; ++b)
        packed += vb::Chr(b);
    const int32_t id = NewRecord(4, {{kFieldLinks, packed}, {3, QString(QChar(0))}});
    RecordData r = ReadFromFile(id);
    ASSERT_FALSE(RecordStoreModule().LastReadFailed);
    const QString back = zqGetData(r, kFieldLinks);
    ASSERT_EQ(back.size(), 256);
    for (int b = 0; b <= 255; ++b)
        EXPECT_EQ(vb::Asc(back.mid(b, 1)), b) << b;
    EXPECT_EQ(zqGetData(r, 3), QString(QChar(0)));
    // The packed image kept on the way gives the same bytes.
    RecordData again;
    neLoadZqRec(id, again, false, false);
    EXPECT_EQ(zqGetData(again, kFieldLinks), packed);
}

// Bodies made by hand: a wrong ID, a count out of range, an end offset going backwards.
TEST_F(RecordElementTest, DamagedBodiesAreRefused)
{
    auto body = [](int32_t id, int16_t n, std::vector<int32_t> ids, std::vector<int32_t> ends,
                   QByteArray values) {
        QByteArray b;
        auto put4 = [&b](int32_t v) {
            const qint32 le = qToLittleEndian<qint32>(v);
            b.append(reinterpret_cast<const char*>(&le), 4);
        };
        put4(id);
        put4(7);
        put4(4);
        const qint16 c = qToLittleEndian<qint16>(n);
        b.append(reinterpret_cast<const char*>(&c), 2);
        for (int32_t v : ids)
            put4(v);
        for (int32_t v : ends)
            put4(v);
        return b + values;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        int32_t expected;
        bool ok;
    };
    const Case cases[] = {
        {"good", body(50, 2, {1, 2}, {2, 5}, "abcde"), 50, true},
        {"any ID accepted", body(50, 1, {1}, {1}, "a"), 0, true},
        {"other ID", body(51, 1, {1}, {1}, "a"), 50, false},
        {"negative count", body(50, -1, {}, {}, ""), 50, false},
        {"count above limit", body(50, 10001, {}, {}, ""), 50, false},
        {"offset backwards", body(50, 2, {1, 2}, {3, 1}, "abc"), 50, false},
    };
    const std::vector<int32_t> wanted = {2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageReadFromBuffer(c.bytes);
        RecordData r;
        EXPECT_EQ(SerializeRecord(true, r, c.expected), c.ok);
        if (c.ok) {
            EXPECT_EQ(r.ID, 50);
            EXPECT_EQ(r.RootID, 4);
        }
        // Reading some of the values refuses the same bodies.
        StorageReadFromBuffer(c.bytes);
        RecordData some;
        EXPECT_EQ(ReadRecordFields(some, c.expected, &wanted), c.ok);
    }
}

// The stored bytes a walk over many records hands out are the values a reader of the record
// finds: the first of a repeated field, none for a field the record does not hold.
TEST_F(RecordElementTest, StoredValuesAreThoseAReaderOfTheRecordFinds)
{
    QByteArray b;
    auto put4 = [&b](int32_t v) {
        const qint32 le = qToLittleEndian<qint32>(v);
        b.append(reinterpret_cast<const char*>(&le), 4);
    };
    const std::vector<int32_t> ids = {-5, 1, 1, 4, 9};
    put4(50);
    put4(7);
    put4(4);
    const qint16 n = qToLittleEndian<qint16>(qint16(ids.size()));
    b.append(reinterpret_cast<const char*>(&n), 2);
    for (int32_t id : ids)
        put4(id);
    for (int32_t end : {1, 3, 6, 10, 15})
        put4(end);
    b.append("abbccc"
             "dddd"
             "eeeee");
    struct Case {
        int32_t field;
        const char* stored;  // null: no value
    };
    const Case cases[] = {{-6, nullptr}, {-5, "a"},    {0, nullptr}, {1, "bb"},
                          {4, "dddd"},   {5, nullptr}, {9, "eeeee"}, {10, nullptr}};
    std::vector<int32_t> wanted;
    for (const Case& c : cases)
        wanted.push_back(c.field);
    StoredRecordValues out;
    ASSERT_TRUE(RecordBodyValues(b, 50, wanted, out));
    EXPECT_EQ(out.FormID, 7);
    EXPECT_EQ(out.RootID, 4);
    StorageReadFromBuffer(b);
    RecordData r;
    ASSERT_TRUE(ReadRecordFields(r, 50, &wanted));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].field);
        EXPECT_EQ(out.Values[k].data() == nullptr, cases[k].stored == nullptr);
        if (cases[k].stored != nullptr)
            EXPECT_EQ(out.Values[k], QByteArrayView(cases[k].stored));
        EXPECT_EQ(QString::fromUtf8(out.Values[k]), zqGetData(r, cases[k].field));
    }
    // A record without values holds none of them.
    b.truncate(12);
    b.append(2, '\0');
    ASSERT_TRUE(RecordBodyValues(b, 50, wanted, out));
    for (const QByteArrayView& v : out.Values)
        EXPECT_EQ(v.data(), nullptr);
}

// A walk hands out the values of a body only where the reader takes it whole: one offset
// that goes back, wherever it stands among however many values, refuses the body for both.
TEST_F(RecordElementTest, AnOffsetGoingBackAnywhereRefusesTheStoredValues)
{
    const auto body = [](int32_t count, int32_t back) {
        QByteArray b;
        auto put4 = [&b](int32_t v) {
            const qint32 le = qToLittleEndian<qint32>(v);
            b.append(reinterpret_cast<const char*>(&le), 4);
        };
        put4(50);
        put4(7);
        put4(4);
        const qint16 n = qToLittleEndian<qint16>(qint16(count));
        b.append(reinterpret_cast<const char*>(&n), 2);
        for (int32_t i = 0; i < count; ++i)
            put4(i + 1);
        // One byte a value; the offset at back (if any) goes below the one before it.
        for (int32_t i = 0; i < count; ++i)
            put4(i == back ? i - 1 : i + 1);
        b.append(QByteArray(count, 'v'));
        return b;
    };
    const std::vector<int32_t> wanted = {1};
    for (const int32_t count : {1, 2, 3, 4, 5, 8, 9, 12, 13}) {
        for (int32_t back = -1; back < count; ++back) {
            SCOPED_TRACE(QStringLiteral("%1 values, back at %2").arg(count).arg(back).toStdString());
            const QByteArray b = body(count, back);
            StoredRecordValues out;
            const bool whole = back < 0;
            EXPECT_EQ(RecordBodyValues(b, 50, wanted, out), whole);
            StorageReadFromBuffer(b);
            RecordData r;
            EXPECT_EQ(ReadRecordFields(r, 50, nullptr), whole);
        }
    }
}

// One record read after another into the same copy: the values asked for are those of the
// body, all others are empty, and nothing of the record before stays.
TEST_F(RecordElementTest, ReadingSomeValuesLeavesTheOthersEmptyAndNothingOfTheRecordBefore)
{
    const int32_t many = NewRecord(4, {{-250, "2026-01-02"}, {1, "alpha"}, {2, "12"}, {3, "c"}, {8, "h"}});
    const int32_t few = NewRecord(4, {{3, "third"}}, 9);
    const std::vector<int32_t> wanted = {-250, 3, 8};
    RecordData r;
    auto read = [&r, &wanted](int32_t id) {
        StorageReadFromBuffer(Body(id).mid(4));
        return ReadRecordFields(r, id, &wanted);
    };
    ASSERT_TRUE(read(many));
    EXPECT_EQ(r.FieldCount, 5);
    EXPECT_EQ(zqGetData(r, -250), "2026-01-02");
    EXPECT_EQ(zqGetData(r, 1), "");
    EXPECT_EQ(zqGetData(r, 2), "");
    EXPECT_EQ(zqGetData(r, 8), "h");
    r.CacheIndex = 0;
    r.Hidden = true;
    r.Changed = true;
    ASSERT_TRUE(read(few));
    EXPECT_EQ(r.FormID, 9);
    EXPECT_EQ(r.FieldCount, 1);
    EXPECT_EQ(r.CacheIndex, -1);
    EXPECT_FALSE(r.Hidden);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(zqGetData(r, 3), "third");
    for (const int32_t gone : {-250, 1, 2, 8})
        EXPECT_EQ(zqGetData(r, gone), "") << gone;
    // Without a list every value is read, as SerializeRecord reads them.
    StorageReadFromBuffer(Body(many).mid(4));
    ASSERT_TRUE(ReadRecordFields(r, many, nullptr));
    EXPECT_EQ(zqGetData(r, 1), "alpha");
    EXPECT_EQ(zqGetData(r, 2), "12");
}

}  // namespace

namespace {

// Bytes from outside never crash a reader: random and cut bodies read as whatever they hold.
TEST(RecordBodies, RandomBytesNeverCrashTheReaders)
{
    ResetStorageLibrary();
    int messages = 0;
    MessageBoxes().Show = [&messages](const QString&, int32_t, const QString&) {
        ++messages;
        return int32_t(kMsgOk);
    };
    std::mt19937 random(7);
    RecordData good;
    good.ID = 12;
    for (int i = 1; i <= 30; ++i)
        PutFieldData(good, i, QStringLiteral("value %1").arg(i), -1);
    const QByteArray wire = RecordToWire(good);
    RecordData some;  // one copy for every body, as the library's query reads them
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = wire.left(static_cast<qsizetype>(random() % (wire.size() + 1)));
        for (int flips = random() % 4; flips > 0 && !bytes.isEmpty(); --flips)
            bytes[static_cast<qsizetype>(random() % bytes.size())] = static_cast<char>(random());
        RecordData r;
        netDataToRecord(r, bytes);
        StorageReadFromBuffer(bytes.mid(4));
        const bool whole = SerializeRecord(true, r, 0);
        // Reading some values accepts the same bodies and finds them where a reader looks.
        StorageReadFromBuffer(bytes.mid(4));
        const std::vector<int32_t> wanted = {2, 17, 30};
        EXPECT_EQ(ReadRecordFields(some, 0, &wanted), whole);
        if (whole)
            for (const int32_t field : wanted)
                EXPECT_EQ(zqGetData(some, field), zqGetData(r, field));
        StorageReadFromBuffer(bytes);
        RootData root;
        SerializeRoot(true, root, kRootTag);
        EXPECT_GE(root.SubRootCount, 0);
        EXPECT_LE(root.SubRootCount, kMaxSubRoots);
        EXPECT_LE(r.FieldCount, kMaxRecordFields);
    }
    EXPECT_GT(messages, 0);  // some bodies did carry counts out of range
    ResetMessageBoxHooks();
}

}  // namespace
