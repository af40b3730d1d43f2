#include "engine/model/model_types.h"

#include <gtest/gtest.h>

// The forms table is indexed from -1: form i lives in slot i + 1.
TEST(ModelTypes, FormTableIndexesFromMinusOne)
{
    FormTable forms;
    forms[-1].ID = 11;
    forms[0].ID = 22;
    forms[256].ID = 33;
    EXPECT_EQ(forms.Slots.front().ID, 11);
    EXPECT_EQ(forms.Slots[1].ID, 22);
    EXPECT_EQ(forms.Slots.back().ID, 33);
}

// A reset leaves no trace of the previous database and no current record.
TEST(ModelTypes, ResetEmptiesTheModel)
{
    Model().DatabaseNow.Params = "x";
    Model().RootNow.ID = 77;
    Model().UserIndexNow = 4;
    ResetModelState();
    EXPECT_TRUE(Model().DatabaseNow.Params.isEmpty());
    EXPECT_EQ(Model().RootNow.ID, 0);
    EXPECT_EQ(Model().RecordNow.ID, -1);
    EXPECT_EQ(Model().RecordNow.CacheIndex, -1);
    EXPECT_EQ(Model().UserIndexNow, -1);
}
