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
    EXPECT_TRUE(RemoveEditLock(10));
    const EditLockState& s = EditLockModule();
    ASSERT_EQ(s.RecordLockCount, 2);
    EXPECT_EQ(s.RecordLocks[0].RecordID, 30);
    EXPECT_EQ(s.RecordLocks[1].RecordID, 20);
    EXPECT_FALSE(RemoveEditLock(10));
    EXPECT_FALSE(RemoveEditLock(-4));
}

TEST_F(EditLocksTest, HeldListKeepsWholeIDs)
{
    QString& held = EditLockModule().HeldForEdit;
    IdListAddAll(held, "12 3 12  45");
    EXPECT_EQ(held, "12 3 45");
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
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[0].endsWith(" \tanna \topened")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" \t \tclosed")) << lines[1].toStdString();
}

}  // namespace
