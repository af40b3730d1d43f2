#include "actions/view_batch.h"

#include "actions/action_fixture.h"
#include "actions/script_text.h"

#include <stdexcept>

namespace {

// Scripts whose one action notes what the views heard of the batch so far.
class ViewBatch : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        ViewBatchListeners().Mute();
        ViewBatchListeners().Add([this](ViewBatchStep step) {
            steps_ << (step == ViewBatchStep::Start ? "start" : step == ViewBatchStep::End ? "end" : "flush");
        });
        line_.Kind = kLineAction;
        line_.ActionText = ActStr("t_hook");
    }
    void TearDown() override
    {
        ViewBatchListeners().Reset();
        ActionTest::TearDown();
    }

    ScriptLine line_;
    QStringList steps_;
};

// The views hear one start before a script's first line and one end after its last, so that
// they follow its changes once.
TEST_F(ViewBatch, AScriptsLinesRunInsideOneBatch)
{
    hook_ = [this](ArmCall&) { steps_ << "arm"; };
    RunScriptLines({line_, line_}, Model().RecordNow, nullptr, ctx_, -1);
    EXPECT_EQ(steps_, (QStringList{"start", "arm", "arm", "end"}));
}

// A script run from inside another opens a level of its own, closed before the outer one.
TEST_F(ViewBatch, ANestedScriptStartsAndEndsItsOwnLevel)
{
    bool nested = false;
    hook_ = [&](ArmCall&) {
        steps_ << "arm";
        if (nested)
            return;
        nested = true;
        RunScriptLines({line_}, Model().RecordNow, nullptr, ctx_, -1);
    };
    RunScriptLines({line_}, Model().RecordNow, nullptr, ctx_, -1);
    EXPECT_EQ(steps_, (QStringList{"start", "arm", "start", "arm", "end", "end"}));
}

// An arm that throws still leaves the batch ended: the views are not left queueing.
TEST_F(ViewBatch, AThrowingArmStillEndsTheBatch)
{
    hook_ = [this](ArmCall&) {
        steps_ << "arm";
        throw std::runtime_error("arm failed");
    };
    try {
        RunScriptLines({line_, line_}, Model().RecordNow, nullptr, ctx_, -1);
    } catch (const std::exception&) {
        // Whoever runs the script reports it; only the batch matters here.
    }
    ASSERT_FALSE(steps_.isEmpty());
    EXPECT_EQ(steps_.first(), "start");
    EXPECT_EQ(steps_.last(), "end");
    EXPECT_EQ(steps_.count("start"), steps_.count("end"));
}

// Nobody watching is no fault: the script runs all the same.
TEST_F(ViewBatch, AScriptRunsWithNobodyWatching)
{
    ViewBatchListeners().Mute();
    int arms = 0;
    hook_ = [&arms](ArmCall&) { ++arms; };
    RunScriptLines({line_}, Model().RecordNow, nullptr, ctx_, -1);
    EXPECT_EQ(arms, 1);
}

}  // namespace
