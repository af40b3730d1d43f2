/*
 * Checks when the disk space guard asks the user. Free space and the box's answer come from
 * replaced hooks and the network mode from the model; the test compares the result and the number
 * of boxes.
 */
#include "engine/database/disk_guard.h"

#include "common/system_helpers.h"
#include "engine/model/model_types.h"
#include "startup/message_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct DiskGuardTest : ::testing::Test {
    int boxes = 0;
    int32_t answer = kMsgYes;
    void SetUp() override
    {
        ResetModelState();
        MessageBoxes().Show = [this](const QString&, int32_t, const QString&) {
            ++boxes;
            return answer;
        };
        MessageBoxes().Beep = [] {};
    }
    void TearDown() override
    {
        ResetMessageBoxHooks();
        ResetFreeSpaceQuery();
        ResetModelState();
    }
};

}  // namespace

TEST_F(DiskGuardTest, AsksBelowTheThresholdOnly)
{
    struct Case {
        std::optional<int64_t> free;
        int16_t netMode;
        int32_t answer;
        bool want;
        int boxes;
    };
    // The threshold is 50000000: at 49999999 a box appears and only yes goes on, at exactly
    // 50000000 none does. Unknown free space and a client pass unasked; their prepared answer is
    // no, so a needless question would fail.
    const std::vector<Case> cases = {
        {49999999, kNetStandAlone, kMsgYes, true, 1},     {49999999, kNetStandAlone, kMsgNo, false, 1},
        {49999999, kNetStandAlone, kMsgCancel, false, 1}, {50000000, kNetStandAlone, kMsgNo, true, 0},
        {std::nullopt, kNetStandAlone, kMsgNo, true, 0},  {10, kNetClient, kMsgNo, true, 0},
    };
    for (const Case& c : cases) {
        boxes = 0;
        answer = c.answer;
        Model().NetMode = c.netMode;
        FreeSpaceQuery() = [&c](const QString&) { return c.free; };
        EXPECT_EQ(CheckDiskSpace(false), c.want);
        EXPECT_EQ(boxes, c.boxes);
    }
}
