/*
 * Checks whether a field value is unique within a folder or the whole database, how a duplicate is
 * marked and reported, and the order in which cached records are checked. The fixture creates two
 * folders in a test database, and each test changes a loaded record in memory before asking about
 * it. Marks, cache entries and hooks are shared state, so they are reset or released around the
 * tests.
 */
#include "relations_fixture.h"

#include "data/field_checks.h"
#include "data/record_operations.h"
#include "data/record_op_hooks.h"
#include "engine/records/record_cache.h"

namespace {

class FieldChecksTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        ResetFieldCheckState();
        here_ = FolderOf({"Ann", "Bob", "[x]"});
        // FolderOf leaves the new record IDs in folderRecords_, and the next call replaces them,
        // so they must be copied before the second folder is made.
        hereIds_ = folderRecords_;
        there_ = FolderOf({"Cid"});
        thereIds_ = folderRecords_;
    }
    ElementDef UniqueName(const char* scope)
    {
        // A copy, so setting the scope here does not change the form in the model.
        ElementDef e = FormOf(kPeople).Elements[0];
        SetPar(e.Params, "sys_unique", QString::fromLatin1(scope));
        return e;
    }
    int32_t here_ = 0, there_ = 0;
    std::vector<int32_t> hereIds_, thereIds_;
};

TEST_F(FieldChecksTest, UniquenessByScope)
{
    struct Case {
        const char* name;
        const char* value;
        bool wholeDatabase;
        bool unique;
    };
    const std::vector<Case> cases = {
        {"held by another record of the folder", "Bob", false, false},
        {"held only in another folder", "Cid", false, true},
        {"held in another folder, whole database", "Cid", true, false},
        {"held by this record alone", "Ann", true, true},
        {"held by nobody", "Dan", true, true},
        // Typed brackets are the text itself, never a template to fill.
        {"brackets compared as typed", "[x]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, so the name is Ann again before the value under test is put
        // in.
        RecordData r = Load(hereIds_[0]);
        PutFieldData(r, kName, QString::fromLatin1(c.value), -2);
        EXPECT_EQ(IsFieldValueUnique(r, kName, c.wholeDatabase), c.unique);
    }
}

TEST_F(FieldChecksTest, ADuplicateIsMarkedAndToldAndChangingBackClearsTheMark)
{
    RecordData r = Load(hereIds_[0]);
    PutFieldData(r, kName, QStringLiteral("Bob"), -2);
    EXPECT_FALSE(CheckFieldUnique(r, UniqueName("1")));
    EXPECT_TRUE(HasUniqueViolation(r.ID, kName));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(5330, 2), QStringLiteral("Field 1")));
    // The value stays as entered.
    EXPECT_EQ(zqGetData(r, kName), QStringLiteral("Bob"));

    PutFieldData(r, kName, QStringLiteral("Ann"), -2);
    EXPECT_TRUE(CheckFieldUnique(r, UniqueName("1")));
    EXPECT_FALSE(HasUniqueViolation(r.ID, kName));
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(FieldChecksTest, WholeDatabaseScopeCountsOtherFolders)
{
    RecordData r = Load(hereIds_[0]);
    PutFieldData(r, kName, QStringLiteral("Cid"), -2);
    // Cid exists in the other folder alone: scope 1 looks at the record's own folder and passes,
    // scope 2 takes in the whole database and fails, and scope 0 passes.
    EXPECT_TRUE(CheckFieldUnique(r, UniqueName("1")));
    EXPECT_FALSE(CheckFieldUnique(r, UniqueName("2")));
    EXPECT_TRUE(CheckFieldUnique(r, UniqueName("0")));
}

TEST_F(FieldChecksTest, CachedRecordsAreCheckedInCacheOrderUntilOneFails)
{
    RecordData a = Load(hereIds_[0]);
    RecordData b = Load(hereIds_[1]);
    RecordCacheGet(a, SplashHost());
    RecordCacheGet(b, SplashHost());
    QList<int32_t> checked;
    RecordOpCalls().CheckRecordBeforeSave = [&](RecordData& r) {
        checked << r.ID;
        return r.ID != hereIds_[0];
    };
    // The IDs are given as Bob, Ann, but Ann entered the cache first and is checked first. Her
    // check fails, so Bob's never runs.
    EXPECT_FALSE(CheckCachedRecords(2, {hereIds_[1], hereIds_[0]}));
    EXPECT_EQ(checked, QList<int32_t>{hereIds_[0]});
    checked.clear();
    EXPECT_TRUE(CheckCachedRecord(hereIds_[1]));
    // A record the cache does not hold is not checked.
    EXPECT_TRUE(CheckCachedRecord(thereIds_[0]));
    EXPECT_EQ(checked, QList<int32_t>{hereIds_[1]});
    // The hook refers to local variables, so it has to go before they do.
    ResetRecordOpHooks();
    RecordCacheRelease(a, false, true);
    RecordCacheRelease(b, false, true);
}

}  // namespace
