/*
 * Checks that a record survives being written as bytes and as text, and that damaged text is
 * refused. Record builds the samples, and ExpectSame compares the IDs, fields and values of the
 * original with what was read back. The damage cases cut or alter a good text and expect the
 * reader to return false and leave no fields.
 */
#include "net/record_serial.h"

#include "engine/records/record_cache.h"
#include "engine/records/record_wire.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

RecordData Record(int32_t fields, const QString& value = QString())
{
    RecordData r;
    r.ID = 0x08080808;  // every byte of the head a character 8
    r.RootID = 77;
    r.FormID = 5;
    ResizeListRec(r, fields);
    for (int32_t i = 0; i < fields; ++i) {
        r.FieldIDs[static_cast<size_t>(i)] = 8 + i;
        // Values 0, 3, 6 and so on stay empty, so empty and filled ones alternate: three fields
        // with abc give an empty value, abc1 and abc2.
        r.ValueRef(static_cast<size_t>(i)) = i % 3 == 0 ? QString() : value + QString::number(i);
    }
    return r;
}

void ExpectSame(const RecordData& a, const RecordData& b, const char* name)
{
    EXPECT_EQ(a.ID, b.ID) << name;
    EXPECT_EQ(a.RootID, b.RootID) << name;
    EXPECT_EQ(a.FormID, b.FormID) << name;
    // This must stop the comparison on a mismatch, since the loop below indexes both records by
    // the count of the first.
    ASSERT_EQ(a.FieldCount, b.FieldCount) << name;
    for (int32_t i = 0; i < a.FieldCount; ++i) {
        EXPECT_EQ(a.FieldIDs[static_cast<size_t>(i)], b.FieldIDs[static_cast<size_t>(i)]) << name;
        EXPECT_EQ(a.ValueOf(static_cast<size_t>(i)), b.ValueOf(static_cast<size_t>(i))) << name;
    }
}

struct SerialCase {
    const char* name;
    int32_t fields;
    QString value;
};

TEST(RecordSerial, BothFormsCarryTheRecordWhole)
{
    const std::vector<SerialCase> cases = {
        {"no fields", 0, {}},
        {"characters 0 and 8", 5, QString(QChar(0)) + QChar(8) + QStringLiteral("a")},
        {"beyond Latin-1", 4, QStringLiteral("\u20ac\u4e2d")},
        {"8188 fields", 8188, QStringLiteral("v")},
        {"8189 fields", 8189, QStringLiteral("v")},
        {"10000 fields", 10000, QStringLiteral("value ")},
    };
    for (const SerialCase& c : cases) {
        const RecordData r = Record(c.fields, c.value);
        RecordData fromData;
        ASSERT_TRUE(netDataToRecord(fromData, recordToNetData(r))) << c.name;
        ExpectSame(r, fromData, c.name);
        const QString text = recordToNetText(r);
        RecordData fromText;
        ASSERT_TRUE(netTextToRecord(fromText, text)) << c.name;
        ExpectSame(r, fromText, c.name);
        EXPECT_EQ(fromText.CacheIndex, -1) << c.name;
        // Without fields the text is the head alone, 14 characters. The offsets in the damage test
        // build on this.
        if (c.fields == 0)
            EXPECT_EQ(text.size(), 14) << c.name;
    }
}

TEST(RecordSerial, DamagedTextIsRefused)
{
    const QString whole = recordToNetText(Record(3, QStringLiteral("abc")));
    struct Damage {
        const char* name;
        QString text;
    };
    // After the head of 14 come three field IDs of 4 characters, 12 in all, so the first length
    // fills positions 26 to 29. Setting both its first and last character to 0xFF sets the sign
    // bit in either byte order.
    QString negative = whole;
    negative[14 + 12] = QChar(0xFF);  // the first length made negative
    negative[14 + 12 + 3] = QChar(0xFF);
    const std::vector<Damage> cases = {
        {"empty", QString()},
        {"head cut", whole.left(13)},
        {"field IDs cut", whole.left(20)},
        {"value cut", whole.left(whole.size() - 1)},
        {"a character above U+00FF", whole + QChar(0x100)},
        {"a character above U+00FF inside", QString(whole).replace(0, 1, QChar(0x2022))},
        {"negative length", negative},
    };
    for (const Damage& d : cases) {
        // The target starts with two fields, so a count of 0 afterwards shows that a refused read
        // clears it.
        RecordData r = Record(2, QStringLiteral("old"));
        EXPECT_FALSE(netTextToRecord(r, d.text)) << d.name;
        EXPECT_EQ(r.FieldCount, 0) << d.name;
    }
}

}  // namespace
