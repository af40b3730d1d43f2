/*
 * Checks how a record's field values are stored, read, changed, removed and converted, and how a
 * form's element decides the data type of a field. Most records are built in memory by WithFields;
 * a handle is a second record with the same ID that works on the copy in the record cache. Reads
 * and type look-ups share depth counters and a dependency tracker in FieldValuesModule(), so a
 * test that presets a counter sets it back to 0 when done. Forms come from FormWith and El, and go
 * into the model where one form must refer to another.
 */
#include "engine/record_db_fixture.h"

#include "engine/engine_notices.h"
#include "engine/records/record_fields.h"
#include "support/param_pairs.h"

namespace {

class RecordFieldsTest : public RecordDbTest {
protected:
    // Each value names its field, so a test can tell whose value it got: WithFields({5, 9}) holds
    // "v5" and "v9". The record has ID 50 unless the test changes it.
    static RecordData WithFields(std::vector<int32_t> ids)
    {
        RecordData r;
        r.ID = 50;
        for (int32_t id : ids)
            PutFieldData(r, id, QStringLiteral("v%1").arg(id), -1);
        return r;
    }
    // FieldCount says how much of the list is in use, so only that part is compared.
    static std::vector<int32_t> Ids(const RecordData& r)
    {
        return std::vector<int32_t>(r.FieldIDs.begin(), r.FieldIDs.begin() + r.FieldCount);
    }
    int changeRequests_ = 0;
};

TEST_F(RecordFieldsTest, SortedInsertKeepsFieldIdsAscending)
{
    struct Case {
        std::vector<int32_t> start;
        int32_t add;
        std::vector<int32_t> after;
    };
    // One case each for a place in the middle, at the end, at the front and in an empty record.
    // Negative field IDs sort by value like the others, so -253 comes before 5.
    const Case cases[] = {
        {{5, 9}, 7, {5, 7, 9}},
        {{5, 9}, 12, {5, 9, 12}},
        {{5, 9}, -253, {-253, 5, 9}},
        {{}, 3, {3}},
    };
    for (const Case& c : cases) {
        RecordData r = WithFields(c.start);
        PutFieldData(r, c.add, "new", -1);
        EXPECT_EQ(Ids(r), c.after);
        EXPECT_EQ(zqGetData(r, c.add), "new");
    }
}

// Reads nested more than five deep (calculated fields reading each other) are refused with a
// message, and the counter is back where it was after every read; a handle's read counts the
// read of its cached copy as one more level.
TEST_F(RecordFieldsTest, ReadsNestedTooDeepAreRefused)
{
    RecordData plain = WithFields({5});
    // The owner gets an ID of its own, 51, so that the handle below finds it in the cache and not
    // the plain record. The handle itself holds no values, so a "v5" read through it can only come
    // from the cached copy.
    RecordData owner = WithFields({5});
    owner.ID = 51;
    RecordCacheGet(owner, SplashHost());
    RecordData handle;
    handle.ID = owner.ID;
    RecordCacheGet(handle, SplashHost());
    struct Case {
        int32_t depthBefore;
        bool throughHandle;
        QString value;
        int messages;
    };
    // A plain read starting at depth 4 is the fifth level and passes; at 5 it would be the sixth
    // and is refused. A handle needs two levels: from 3 it reaches 5 and passes, from 4 it would
    // reach 6 and gives an empty text and one message.
    const Case cases[] = {
        {0, false, "v5", 0}, {4, false, "v5", 0}, {5, false, "", 1}, {3, true, "v5", 0}, {4, true, "", 1},
    };
    for (const Case& c : cases) {
        messages_.clear();
        FieldValuesModule().ReadDepth = c.depthBefore;
        EXPECT_EQ(zqGetData(c.throughHandle ? handle : plain, 5), c.value)
            << c.depthBefore << " " << c.throughHandle;
        EXPECT_EQ(messages_.size(), c.messages) << c.depthBefore << " " << c.throughHandle;
        if (c.messages > 0) {
            EXPECT_EQ(messages_.front(), "zqGetData Recursion");
        }
        EXPECT_EQ(FieldValuesModule().ReadDepth, c.depthBefore);
    }
    FieldValuesModule().ReadDepth = 0;
    RecordCacheRelease(handle, false, true);
    RecordCacheRelease(owner, false, true);
}

// The last argument chooses the place: 0 or more is an index into the record's lists, -1 inserts
// in sorted order, and -2 looks the field up by its ID.
TEST_F(RecordFieldsTest, PutFieldDataByPosition)
{
    RecordData r = WithFields({5, 9});
    PutFieldData(r, 9, "", 1);  // replace at index, also with empty
    // An absent field reads as an empty text too, so it is the count that shows the entry for
    // field 9 is still there.
    EXPECT_EQ(r.FieldCount, 2);
    EXPECT_EQ(zqGetData(r, 9), "");
    PutFieldData(r, 7, "", -1);  // empty value for an absent field stores nothing
    EXPECT_EQ(r.FieldCount, 2);
    PutFieldData(r, 5, "looked up", -2);
    EXPECT_EQ(zqGetData(r, 5), "looked up");
    PutFieldData(r, 6, "x", -3);  // other negative positions do nothing
    EXPECT_EQ(r.FieldCount, 2);
}

// The result tells whether the field was there. Removing does not set Changed, so a caller that
// wants the record saved must see to that itself.
TEST_F(RecordFieldsTest, RemoveFieldData)
{
    RecordData r = WithFields({5});
    EXPECT_FALSE(RemoveFieldData(r, 6));
    EXPECT_EQ(r.FieldCount, 1);
    EXPECT_TRUE(RemoveFieldData(r, 5));
    EXPECT_EQ(r.FieldCount, 0);
    EXPECT_FALSE(r.Changed);
    RecordData three = WithFields({1, 2, 3});
    EXPECT_TRUE(RemoveFieldData(three, 2));
    EXPECT_EQ(Ids(three), (std::vector<int32_t>{1, 3}));
    // IDs and values are separate lists that must close up together; were only the IDs moved,
    // field 3 would now read "v2".
    EXPECT_EQ(zqGetData(three, 3), "v3");
}

TEST_F(RecordFieldsTest, SetFieldDataAsksOnlyForRealChanges)
{
    RecordData r = WithFields({5});
    // The record must exist in the file here, because a change that passes takes a lock on it by
    // its ID.
    r.ID = NewRecord(NewFolder(), {});
    // A request that passes locks the record, and the lock view is told of the lock.
    ClientListListeners().Add([this](bool) { ++changeRequests_; });
    // True means that the wanted value stands, not that something was changed: "v5" is already
    // there, so nobody is asked and no lock is taken.
    EXPECT_TRUE(SetFieldData(r, 5, "v5", true, false));
    EXPECT_EQ(changeRequests_, 0);
    EXPECT_FALSE(r.Changed);
    EXPECT_TRUE(SetFieldData(r, 8, "", true, false));  // nothing stored, still a change
    EXPECT_EQ(changeRequests_, 1);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.FieldCount, 1);
    // Another user's lock on the record refuses the next change.
    LockForAnotherUser(r.ID);
    // Cleared by hand, since the change before had set it; otherwise the last check could not show
    // that a refused change leaves the flag alone.
    r.Changed = false;
    EXPECT_FALSE(SetFieldData(r, 5, "refused", true, false));
    EXPECT_EQ(zqGetData(r, 5), "v5");
    EXPECT_FALSE(r.Changed);
}

TEST_F(RecordFieldsTest, HandleReadsAndWritesTheCachedCopy)
{
    RecordData owner = WithFields({5});
    RecordCacheGet(owner, SplashHost());
    RecordData handle;
    handle.ID = owner.ID;
    RecordCacheGet(handle, SplashHost());
    ASSERT_TRUE(SetFieldData(handle, 6, "through handle", true, false));
    EXPECT_EQ(handle.FieldCount, 0);  // its own lists are never touched
    EXPECT_EQ(zqGetData(owner, 6), "through handle");
    EXPECT_TRUE(IsRecordChanged(owner));
    SetRecordRootID(handle, 77);
    EXPECT_EQ(GetRecordRootID(owner), 77);
    // The two values are the owner's field 5 and the field 6 written through the handle, while the
    // handle's own count is still 0.
    EXPECT_EQ(ResolveRecord(handle).FieldCount, 2);
}

// Field 5 stays stored throughout; only the record's ID or its Hidden flag makes the read come
// back empty.
TEST_F(RecordFieldsTest, NoValuesForRecordMinusOneOrHidden)
{
    RecordData r = WithFields({5});
    r.ID = -1;
    EXPECT_EQ(zqGetData(r, 5), "");
    // A usable ID again, so that the second empty read is due to Hidden alone.
    r.ID = 50;
    r.Hidden = true;
    EXPECT_EQ(zqGetData(r, 5), "");
    EXPECT_TRUE(IsRecordHidden(r));
}

FormDef FormWith(std::vector<ElementDef> elements, int32_t id = 1)
{
    FormDef f;
    f.ID = id;
    f.Elements = std::move(elements);
    // Taken from the list in the form, since the parameter has been moved from by now.
    // ElementCount must agree with the list, as it is kept apart from it.
    f.ElementCount = static_cast<int16_t>(f.Elements.size());
    return f;
}

ElementDef El(int32_t id, int16_t kind, const QString& params = QString())
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Params = params;
    return e;
}

TEST_F(RecordFieldsTest, DataTypeFollowsTheElement)
{
    struct Case {
        int16_t kind;
        QString params;
        int16_t type;
    };
    // The kind alone decides for most elements. Kind 2 is divided further by "ttype" and kind 3 by
    // "doing": kind 3 with "doing" 3 is a link, with 4 a relation list, with 5 a number.
    const Case cases[] = {
        {0, {}, kTypeFile},
        {1, {}, kTypeNone},
        {2, Pars({{"ttype", "0"}}), kTypeText},
        {2, Pars({{"ttype", "1"}}), kTypeText},
        {2, Pars({{"ttype", "2"}}), kTypeFormula},
        {2, Pars({{"ttype", "3"}}), kTypeDate},
        {2, Pars({{"ttype", "4"}}), kTypeTime},
        {2, Pars({{"ttype", "5"}}), kTypeNumber},
        {2, Pars({{"ttype", "6"}}), kTypeNone},
        {3, Pars({{"doing", "7"}}), kTypeFile},
        {3, Pars({{"doing", "3"}}), kTypeLink},
        {3, Pars({{"doing", "4"}}), kTypeRelationList},
        {3, Pars({{"doing", "5"}}), kTypeNumber},
        {3, Pars({{"doing", "0"}}), kTypeText},
        {4, {}, kTypeText},
        {5, {}, kTypeFlag},
        {6, {}, kTypeText},
        {7, {}, kTypeText},
        {8, {}, kTypeNone},
        {9, {}, kTypeRelationList},
        {10, {}, kTypeNone},
        {11, {}, kTypeNone},
        {12, {}, kTypeNone},
        {13, {}, kTypeText},
        {14, {}, kTypeNone},
        {15, {}, kTypeNone},
    };
    for (const Case& c : cases) {
        const FormDef f = FormWith({El(4, c.kind, c.params)});
        EXPECT_EQ(GetFieldDataType(f, 4, false), c.type) << c.kind << " " << c.params.toStdString();
    }
    // A field ID that no element of the form has gives no type, just like an element without a
    // value.
    EXPECT_EQ(GetFieldDataType(FormWith({El(4, 2)}), 99, false), kTypeNone);
}

// Type look-ups nested more than ten deep give no type; the counter is restored either way.
TEST_F(RecordFieldsTest, TypeLookupsNestedTooDeepGiveNoType)
{
    const FormDef f = FormWith({El(4, 5)});
    // A look-up starting at depth 9 is the tenth level and still answers; starting at 10 it would
    // be the eleventh.
    const std::pair<int16_t, int16_t> cases[] = {{0, kTypeFlag}, {9, kTypeFlag}, {10, kTypeNone}};
    for (const auto& [depth, type] : cases) {
        FieldValuesModule().TypeDepth = depth;
        EXPECT_EQ(GetFieldDataType(f, 4, false), type) << depth;
        EXPECT_EQ(FieldValuesModule().TypeDepth, depth);
    }
    FieldValuesModule().TypeDepth = 0;
}

// Following relations looks through exactly one relation.
TEST_F(RecordFieldsTest, DataTypeLooksThroughOneRelation)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 2;
    m.Forms[0] = FormWith({El(1, 3, Pars({{"doing", "3"}, {"rel_rectype", "2"}, {"rel_recfield", "1"}})),
                           El(2, 3, Pars({{"doing", "4"}, {"rel2_rel", "1"}, {"rel2_field", "2"}}))},
                          1);
    // The first fields of the two forms point at each other, so a look-up that kept following
    // links would go round in a circle.
    m.Forms[1] = FormWith({El(1, 3, Pars({{"doing", "3"}, {"rel_rectype", "1"}, {"rel_recfield", "1"}})),
                           El(2, 2, Pars({{"ttype", "3"}}))},
                          2);
    EXPECT_EQ(GetFieldDataType(m.Forms[0], 1, true), kTypeLink);  // form 2's field 1 is a link
    EXPECT_EQ(GetFieldDataType(m.Forms[0], 1, false), kTypeLink);
    // Followed, the list takes the type of form 2's field 2, a date; not followed, it stays a
    // relation list.
    EXPECT_EQ(GetFieldDataType(m.Forms[0], 2, true), kTypeDate);
    EXPECT_EQ(GetFieldDataType(m.Forms[0], 2, false), kTypeRelationList);
}

TEST_F(RecordFieldsTest, ConvertToFieldTypeNormalisesByType)
{
    // By their types the fields are: 1 flag, 2 number, 3 none, 4 formula, 5 file, 6 text, 7 date,
    // 8 time.
    const FormDef f =
        FormWith({El(1, 5), El(2, 2, Pars({{"ttype", "5"}})), El(3, 1), El(4, 2, Pars({{"ttype", "2"}})),
                  El(5, 0), El(6, 4), El(7, 2, Pars({{"ttype", "3"}})), El(8, 2, Pars({{"ttype", "4"}}))});
    struct Case {
        int32_t field;
        QString in;
        QString out;
    };
    const QString math = QChar(8) + QStringLiteral("*math:1+2*opt:xx");
    // A flag is either empty or "1". "0", "-", "FALSE", blanks and nothing count as off, and other
    // text as on, even "no" and " 0", which is not the bare "0". A number field cuts off what
    // follows the number and falls back to "0". A time like "13.5" is read as hours with a
    // fraction, so .5 becomes 30 minutes. Field 99 is not in the form, has no type and so loses
    // its text.
    const Case cases[] = {
        {1, "0", ""},
        {1, "-", ""},
        {1, "FALSE", ""},
        {1, "   ", ""},
        {1, "", ""},
        {1, "no", "1"},
        {1, "true", "1"},
        {1, " 0", "1"},
        {2, "12.50 kg", "12.5"},
        {2, "abc", "0"},
        {3, "label text", ""},
        {4, math, math},
        {4, "3.0", "3"},
        {5, "not a file", ""},
        {6, "Any Text", "Any Text"},
        {99, "gone", ""},
        // Dates and times into their stored forms; what reads as neither is dropped.
        {7, "2024-1-5", "2024-01-05"},
        {7, "5.3.2024", "2024-03-05"},
        {7, "45000", "2023-03-15"},
        {7, "soon", ""},
        {8, "13.5", "13:30:00"},
        {8, "9:30", "09:30:00"},
        {8, "25:00", ""},
    };
    for (const Case& c : cases) {
        // The conversion changes the text in place, so the case's input is copied and stays whole
        // for the failure message.
        QString v = c.in;
        ConvertToFieldType(f, c.field, v);
        EXPECT_EQ(v, c.out) << c.field << " '" << c.in.toStdString() << "'";
    }
}

// A link keeps only the ID of a record that is there and visible; a file field only a text
// that describes a stored file.
TEST_F(RecordFieldsTest, ConvertToFieldTypeKeepsOnlyLiveLinksAndStoredFiles)
{
    const int32_t folder = NewFolder();
    const int32_t record = NewRecord(folder, {{1, "x"}});
    const FormDef f = FormWith({El(1, 3, Pars({{"doing", "3"}})), El(2, 0)});
    QString file;
    SetPar(file, "file_id", "12");
    SetPar(file, "file_addedfrom", "/home/u/a.txt");
    // Has the file's ID but not where it was added from; both are needed for the text to count as
    // a stored file.
    QString noSource;
    SetPar(noSource, "file_id", "12");
    struct Case {
        int32_t field;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {1, QString::number(record), QString::number(record)},
        {1, QString::number(record) + ".4", QString::number(record) + ".4"},  // read as its rounded ID
        {1, "999999", ""},                                                    // no such record
        {1, QString::number(folder), ""},                                     // a folder is no record
        {1, "", ""},
        {2, file, file},
        {2, noSource, ""},
        {2, "12", ""},
    };
    for (const Case& c : cases) {
        QString v = c.in;
        ConvertToFieldType(f, c.field, v);
        EXPECT_EQ(v, c.out) << c.field << " '" << c.in.toStdString() << "'";
    }
}

TEST_F(RecordFieldsTest, CompareDataTypes)
{
    // The result grades the difference: 0 for the same type, 1 for text against number, 2 for the
    // pairs here with a file or a link in them.
    EXPECT_EQ(CompareDataTypes(kTypeText, kTypeText), 0);
    EXPECT_EQ(CompareDataTypes(kTypeText, kTypeNumber), 1);
    EXPECT_EQ(CompareDataTypes(kTypeFile, kTypeText), 2);
    EXPECT_EQ(CompareDataTypes(kTypeLink, kTypeFile), 2);
}

// Reads made while the value of field 4 in record 50 is being worked out are noted as its sources.
// Reading field 4 itself adds nothing, field 5 of the same record gives "&5:4&" once although it
// is read twice, and a read from record 60 gives "*60:4*", with the record's ID and not the
// field's.
TEST_F(RecordFieldsTest, DependencyNotesWhileTracking)
{
    FieldValuesState& s = FieldValuesModule();
    s.Tracker.On = true;
    s.Tracker.RecordID = 50;
    s.Tracker.FieldID = 4;
    RecordData r = WithFields({4, 5});
    RecordData other = WithFields({5});
    other.ID = 60;
    zqGetData(r, 4);
    zqGetData(r, 5);
    zqGetData(r, 5);
    zqGetData(other, 5);
    EXPECT_EQ(s.Tracker.List, "&5:4&*60:4*");
}

}  // namespace
