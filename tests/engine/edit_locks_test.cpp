/*
 * Checks the list of record locks, the set of records held for editing and the activity log in the
 * database parameters. The locks lie in a global module as a list with its own count: adding
 * refuses a record that is already there, removing closes the gap, and a look-up gives the owner
 * or -1. The log tests write through the model's users and read the text back from the key `alog`.
 */
#include "engine/records/edit_locks.h"

#include "engine/model/model_types.h"
#include "common/param_string.h"

#include <gtest/gtest.h>

namespace {

class EditLocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEditLocks();
        ResetModelState();
    }
    void TearDown() override
    {
        ResetEditLocks();
        ResetModelState();
    }
};

TEST_F(EditLocksTest, OneLockPerRecordWhoeverAsks)
{
    EXPECT_TRUE(AddEditLock(7, 100));
    EXPECT_FALSE(AddEditLock(7, 100));
    // The lock belongs to the record, so its owner 7 is refused a second one just as 8 is. Record
    // ID 0 cannot be locked at all.
    EXPECT_FALSE(AddEditLock(8, 100));
    EXPECT_EQ(EditLockModule().RecordLockCount, 1);
    EXPECT_EQ(GetEditLockOwner(100), 7);
    EXPECT_FALSE(AddEditLock(7, 0));
    EXPECT_EQ(GetEditLockOwner(0), -1);
    EXPECT_EQ(GetEditLockOwner(555), -1);
}

TEST_F(EditLocksTest, RemovalMovesTheLastEntryIntoTheGap)
{
    AddEditLock(1, 10);
    AddEditLock(2, 20);
    AddEditLock(3, 30);
    // From 10, 20, 30 the last entry, 30, moves to slot 0 and 20 stays put. The list therefore
    // does not keep the order of locking.
    EXPECT_TRUE(RemoveEditLock(10));
    const EditLockState& s = EditLockModule();
    ASSERT_EQ(s.RecordLockCount, 2);
    EXPECT_EQ(s.RecordLocks[0].RecordID, 30);
    EXPECT_EQ(s.RecordLocks[1].RecordID, 20);
    EXPECT_FALSE(RemoveEditLock(10));
    EXPECT_FALSE(RemoveEditLock(-4));
}

// The network set-up empties the lock list by its count alone: the records it held read as
// unlocked and take new locks, and locks removed out of order leave the others found.
TEST_F(EditLocksTest, ALockListCutByItsCountHoldsNothing)
{
    ASSERT_TRUE(AddEditLock(1, 10));
    ASSERT_TRUE(AddEditLock(2, 20));
    // The entries for 10 and 20 remain behind the count, and no look-up may take notice of them.
    EditLockModule().RecordLockCount = 0;
    EXPECT_EQ(GetEditLockOwner(10), -1);
    EXPECT_FALSE(RemoveEditLock(20));
    ASSERT_TRUE(AddEditLock(5, 20));
    EXPECT_EQ(GetEditLockOwner(20), 5);
    EXPECT_EQ(GetEditLockOwner(10), -1);
    for (int32_t id = 100; id < 110; ++id)
        ASSERT_TRUE(AddEditLock(id, id));
    // Eleven locks exist here, record 20 and the ten new ones; four go and 7 remain. By the time
    // 109 is removed it has already moved into the gap left by 100, so its new place must be
    // known.
    for (int32_t id : {100, 109, 104, 20})
        EXPECT_TRUE(RemoveEditLock(id)) << id;
    for (int32_t id = 101; id < 109; ++id)
        EXPECT_EQ(GetEditLockOwner(id), id == 104 ? -1 : id) << id;
    EXPECT_EQ(EditLockModule().RecordLockCount, 7);
}

TEST_F(EditLocksTest, HeldListKeepsWholeIDs)
{
    QSet<int32_t>& held = EditLockModule().HeldForEdit;
    // The repeated 12 and the double space add nothing. Asking for 1 and 4 afterwards guards
    // against matching a part of 12 or 45.
    IdListAddAll(held, "12 3 12  45");
    EXPECT_EQ(held, (QSet<int32_t>{12, 3, 45}));
    EXPECT_TRUE(IsHeldForEdit(3));
    EXPECT_FALSE(IsHeldForEdit(1));
    EXPECT_FALSE(IsHeldForEdit(4));
    EXPECT_TRUE(ReleaseHeldForEdit(3));
    EXPECT_FALSE(IsHeldForEdit(3));
    EXPECT_TRUE(IsHeldForEdit(45));
    EXPECT_FALSE(ReleaseHeldForEdit(3));
}

TEST_F(EditLocksTest, ActivityLogLinesHaveBothTabs)
{
    ModelState& m = Model();
    m.Users.resize(2);
    m.Users[1].Login = "anna";
    AddActivityLog(1, "opened");
    AddActivityLog(0, "closed");  // a user without a login name
    const QString log = GetPar(m.DatabaseNow.Params, "alog");
    const QStringList lines = log.split("\r\n");
    // Every line ends with a line break, so two entries split into three pieces, the last one
    // empty. A missing login name still leaves its column and both tabs.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[0].endsWith(" \tanna \topened")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" \t \tclosed")) << lines[1].toStdString();
}

// Each open of the database writes a line into the head: years of opens keep only the
// newest lines, whole, and the newest is always there.
TEST_F(EditLocksTest, TheActivityLogKeepsItsNewestWholeLines)
{
    ModelState& m = Model();
    m.Users.resize(1);
    m.Users[0].Login = "anna";
    for (int i = 0; i < 3000; ++i)
        AddActivityLog(0, QStringLiteral("opened %1").arg(i));
    const QString log = GetPar(m.DatabaseNow.Params, "alog");
    EXPECT_LE(log.size(), kMaxActivityLogChars);
    // The lower bound catches a trim that throws away far more than it needs to.
    EXPECT_GT(log.size(), kMaxActivityLogChars / 2);
    const QStringList lines = log.split("\r\n");
    ASSERT_GT(lines.size(), 100);
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(" \tanna \topened 2999"))
        << lines[lines.size() - 2].toStdString();
    // A cut in the middle of a line could leave a first line without its user column. The loop
    // stops before the last piece, which is empty.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ASSERT_TRUE(lines[i].contains(" \tanna \topened ")) << i << ": " << lines[i].toStdString();
    // A line longer than the whole bound still stands alone.
    AddActivityLog(0, QString(kMaxActivityLogChars + 10, QLatin1Char('x')));
    const QString longLog = GetPar(m.DatabaseNow.Params, "alog");
    EXPECT_TRUE(longLog.endsWith(QString(10, QLatin1Char('x')) + "\r\n"));
    EXPECT_EQ(longLog.count("\r\n"), 1);
}

}  // namespace
