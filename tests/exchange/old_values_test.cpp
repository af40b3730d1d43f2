/*
 * Tests the parsers for values in the old layouts and the loader for old record elements. The
 * first tests pass marked texts straight to the parsers and compare the parts or the ID that come
 * back. The record tests use the fixture's database: WriteOldRecord lays an element down field by
 * field, and LoadOldRecord must rebuild it or give up its fields. Unreadable input has a fixed
 * answer for each parser, and those answers are checked as strictly as the good ones.
 */
#include "exchange/old_values.h"

#include "engine/database/old_upgrades.h"
#include "engine/record_db_fixture.h"
#include "exchange/old_layout.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Character 8 leads the marked part of an old value. "*fileid:3" without it is not taken for a
// file value.
const QString k8 = QString(QChar(8));

// The parts are texts, so a case can hold numbers that no date has, such as day "-32769". The
// marks stand in the order day, month, year: 5, 11, 1999 gives character 8 and then
// "*d:5*m:11*y:1999".
QString OldDate(const QString& d, const QString& m, const QString& y)
{
    return k8 + "*d:" + d + "*m:" + m + "*y:" + y;
}

QString OldTime(const QString& h, const QString& m, const QString& s)
{
    return k8 + "*h:" + h + "*m:" + m + "*s:" + s;
}

// A value and the three parts read from it, in the order of the parts' record.
struct PartsCase {
    const char* name;
    QString value;
    std::array<int, 3> parts;
};

// Parse turns a date or a time into the same array of three, so one loop serves both tests. EXPECT
// lets the later cases run after a failure.
template <typename Parse>
void ExpectParts(const std::vector<PartsCase>& cases, Parse parse)
{
    for (const PartsCase& c : cases)
        EXPECT_EQ(parse(c.value), c.parts) << c.name;
}

// One bad part makes the whole date {0, -1, 0}; the good parts are not kept. The limit is that of
// a 16-bit number, not of the calendar: month 32767 passes, day -32769 does not. Serial 36526
// counts days from 1899-12-30 and so gives 1 January 2000.
TEST(OldValuesTest, DatesReadTheirPartsOrAreUnreadable)
{
    // Year, day, month; a day of -1 is unreadable.
    ExpectParts(
        {
            {"old layout", OldDate("5", "11", "1999"), {1999, 5, 11}},
            {"two-digit year kept as it is", OldDate("5", "11", "99"), {99, 5, 11}},
            {"day 0 read as 0 (the caller drops it)", OldDate("0", "3", "2001"), {2001, 0, 3}},
            {"year outside an Integer", OldDate("5", "11", "40000"), {0, -1, 0}},
            {"day outside an Integer", OldDate("-32769", "11", "1999"), {0, -1, 0}},
            {"month at the Integer's edge", OldDate("1", "32767", "1999"), {1999, 1, 32767}},
            {"marks out of order", k8 + "*d:*y:1999*m:5", {0, -1, 0}},
            {"automation serial", QStringLiteral("36526"), {2000, 1, 1}},
            {"serial past year 9999", QStringLiteral("99999999"), {0, -1, 0}},
            {"zero is no serial and no date", QStringLiteral("0"), {0, -1, 0}},
            {"a date text", QStringLiteral("2003-04-05"), {2003, 5, 4}},
            {"empty", QString(), {0, -1, 0}},
            {"not a date", QStringLiteral("hello"), {0, -1, 0}},
        },
        [](const QString& v) {
            // Day comes before month in the array, so "2003-04-05" must give 2003, 5, 4.
            const OldDateParts p = ParseOldDate(v);
            return std::array<int, 3>{p.Year, p.Day, p.Month};
        });
}

// The hour carries the failure mark because 0 is a real hour. A bad second also discards a good
// hour and minute: 1, 2, -40000 gives {-1, 0, 0}.
TEST(OldValuesTest, TimesReadTheirPartsOrAreUnreadable)
{
    // Hour, minute, second; an hour of -1 is unreadable.
    ExpectParts(
        {
            {"old layout", OldTime("13", "5", "9"), {13, 5, 9}},
            {"first hour of the day", OldTime("0", "15", "0"), {0, 15, 0}},
            {"hour outside an Integer", OldTime("70000", "0", "0"), {-1, 0, 0}},
            {"second outside an Integer", OldTime("1", "2", "-40000"), {-1, 0, 0}},
            {"marks out of order", k8 + "*h:*s:5*m:3", {-1, 0, 0}},
            {"a time text", QStringLiteral("08:15"), {8, 15, 0}},
            {"empty", QString(), {-1, 0, 0}},
            {"not a time", QStringLiteral("soon"), {-1, 0, 0}},
        },
        [](const QString& v) {
            const OldTimeParts p = ParseOldTime(v);
            return std::array<int, 3>{p.Hour, p.Minute, p.Second};
        });
}

TEST(OldValuesTest, RecordLinks)
{
    // Three answers are kept apart: the ID, 0 for a text that holds no usable link, and -1 for an
    // empty value.
    const std::vector<std::pair<QString, int32_t>> cases = {
        {k8 + "*recid:42*realid:7*name:Ann", 42},
        {k8 + "*recid:42*realid:7", 42},
        {k8 + "*recid:42", 0},                    // no "*realid:": no link
        {k8 + "*recid:*realid:7", 0},             // no ID between the marks
        {QString(), -1},                          // empty
        {k8 + "*recid:99999999999*realid:1", 0},  // beyond 32 bits
    };
    for (const auto& [value, id] : cases)
        EXPECT_EQ(ParseOldRecordLink(value), id) << value.toStdString();
}

TEST(OldValuesTest, FileValuesSplitIntoFourPartsAndGiveTheirID)
{
    const QString full = "lead" + k8 + "*comment:note*addedfrom:/tmp/a.txt*fileid:77*modified:2001-01-01";
    EXPECT_TRUE(IsOldFileValue(full));
    const auto parts = SplitOldFileValue(full);
    // Text in front of character 8 is joined to the comment: "lead" and "note" become "leadnote".
    EXPECT_EQ(parts[0], QStringLiteral("leadnote"));
    EXPECT_EQ(parts[1], QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(parts[2], QStringLiteral("77"));
    EXPECT_EQ(parts[3], QStringLiteral("2001-01-01"));
    EXPECT_EQ(ParseOldFileValue(full), 77);

    // Without "*modified:" the ID runs to the end and part 3 is empty.
    const QString shorter = k8 + "*comment:*addedfrom:b.doc*fileid:12";
    EXPECT_EQ(SplitOldFileValue(shorter)[3], QString());
    EXPECT_EQ(SplitOldFileValue(shorter)[2], QStringLiteral("12"));
    EXPECT_EQ(ParseOldFileValue(shorter), 12);

    // One mark without the leading character is not enough, and a text that is no file value gives
    // ID 0.
    EXPECT_FALSE(IsOldFileValue(QStringLiteral("*fileid:3")));
    EXPECT_EQ(ParseOldFileValue(QStringLiteral("plain text")), 0);
}

using OldRecordTest = RecordDbTest;

// A damaged field list costs the record all its fields, yet the load still succeeds and the form
// and root IDs are kept.
TEST_F(OldRecordTest, ElementsReadWholeOrWithoutFields)
{
    struct Case {
        const char* name;
        // From 0x30000002 on, WriteOldRecord puts a short extra text before the ID, which the
        // loader has to step over.
        int32_t tag;
        int32_t count;
        std::vector<OldField> fields;
        // One bad field is enough for 0: with IDs 5 and 2000000 the good first field is dropped
        // too.
        int32_t expectedCount;
    };
    const std::vector<Case> cases = {
        {"with the extra text", 0x30000002, 2, {{5, "five"}, {-20, "link"}}, 2},
        {"without it", 0x30000001, 1, {{5, "five"}}, 1},
        {"field ID out of range", 0x30000002, 2, {{5, "five"}, {2000000, "x"}}, 0},
        {"text longer than the element", 0x30000002, 1, {{5, "five", true, 5000}}, 0},
        {"negative text length", 0x30000002, 1, {{5, "five", true, -3}}, 0},
        {"count above 10000", 0x30000002, 10001, {{5, "five"}}, 0},
        {"count 0", 0x30000002, 0, {}, 0},
        {"count beyond the fields stored", 0x30000002, 3, {{5, "five"}}, 0},
    };
    for (const auto& c : cases) {
        const int32_t id = WriteOldRecord(c.tag, 9, 4, c.count, c.fields);
        RecordData r;
        EXPECT_TRUE(LoadOldRecord(id, r)) << c.name;
        EXPECT_EQ(r.ID, id) << c.name;
        EXPECT_EQ(r.FormID, 9) << c.name;
        EXPECT_EQ(r.RootID, 4) << c.name;
        EXPECT_EQ(r.FieldCount, c.expectedCount) << c.name;
        EXPECT_EQ(r.CacheIndex, -1) << c.name;
        if (c.expectedCount > 0) {
            EXPECT_EQ(r.FieldIDs[0], 5) << c.name;
            EXPECT_EQ(r.ValueOf(0), QStringLiteral("five")) << c.name;
        }
    }
}

// The ID asked for is set even when nothing is found.
TEST_F(OldRecordTest, AMissingElementGivesAnEmptyRecordOfThatID)
{
    RecordData r;
    EXPECT_FALSE(LoadOldRecord(4242, r));
    EXPECT_EQ(r.ID, 4242);
    EXPECT_EQ(r.FieldCount, 0);
}

// False does not only mean a missing element: this one exists, but in another layout.
TEST_F(OldRecordTest, ARecordOfTheCurrentLayoutIsNoOldRecord)
{
    const int32_t id = NewRecord(kSingleRootID, {{1, QStringLiteral("current")}});
    RecordData r;
    EXPECT_FALSE(LoadOldRecord(id, r));
}

}  // namespace
