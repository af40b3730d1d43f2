/*
 * Runs the part and history codes through RunCode and checks what each asks of a stubbed window.
 * The fixture hands part_ out as the part on show and logs every SetFormPart in calls_, so a case
 * sets part_, runs one code and reads the one line it left. The history tests do the same with the
 * inherited history_ and position_, where a step moves position_ itself.
 */
#include "actions/arm_fixture.h"

namespace {

// The form's ID differs from its index in Forms, which is 0, so code that mixes up the two finds
// no form here.
constexpr int32_t kSheets = 7;

// A record of a form of three parts, on a host window that shows part part_.
class FormPartActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"tabnext", "tabprev", "tabsel", "historyf", "historyb"});
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        m.Forms[0].ID = kSheets;
        m.Forms[0].Name = "Sheets";
        m.Forms[0].SheetCount = 3;
        m.RecordNow.FormID = kSheets;
        ViewArmHooks& h = ViewArmCalls();
        h.HostFormPart = [this](QWidget*, int16_t& formIndex, int16_t& part) {
            formIndex = 0;
            part = part_;
            return true;
        };
        // The stub only logs and leaves part_ alone, so a case starts from the part it names, not
        // from where the last one went.
        h.SetFormPart = [this](QWidget*, RecordData&, int16_t part) {
            calls_ << QStringLiteral("part %1").arg(part);
        };
        WatchHistory();
    }

    int16_t part_ = 0;
};

TEST_F(FormPartActions, StepAndSelectParts)
{
    struct Case {
        QString code;
        QString selector;
        int16_t shown;
        QString call;
    };
    // With na1 and na2 the selector steps: na2 from part 2 wraps to part 0. From na3 on it picks a
    // part, one less than its number, so na3 asks for part 2 and na4 for a part 3 that three parts
    // lack. naX holds no usable number, yet its -1 still goes to the window.
    const std::vector<Case> cases = {
        {"tabnext", "", 0, "part 1"},          {"tabnext", "", 2, "part 0"},    // after the last, the first
        {"tabprev", "", 1, "part 0"},          {"tabprev", "", 0, "part 2"},    // before the first, the last
        {"tabsel", "na3: third", 0, "part 2"}, {"tabsel", "na1", 1, "part 0"},  // as tabprev
        {"tabsel", "", 0, "part 2"},           {"tabsel", "na2", 2, "part 0"},  // as tabnext
        {"tabsel", "na4", 0, "beep"},                                           // beyond the last part
        {"tabsel", "naX", 0, "part -1"},  // refused by the window itself
    };
    for (const Case& c : cases) {
        calls_.clear();
        part_ = c.shown;
        // The answer is "0" for the beep and the refused part too, so only calls_ tells the
        // outcomes apart.
        EXPECT_EQ(RunCode(c.code, {c.selector}), "0");
        EXPECT_EQ(calls_, QStringList{c.call}) << c.code.toStdString() << " " << c.selector.toStdString();
    }
}

TEST_F(FormPartActions, HistoryStepsBackAndForward)
{
    history_[0] = 40;
    history_[1] = 41;
    history_[2] = 42;
    position_ = 2;
    struct Step {
        QString code;
        int16_t position;
        QString call;
    };
    // The steps build on one another: 2 to 1 to 0, a beep that leaves 0 standing, then up again to
    // 2.
    const std::vector<Step> steps = {
        {"historyb", 1, "show 41"}, {"historyb", 0, "show 40"}, {"historyb", 0, "beep"},
        {"historyf", 1, "show 41"}, {"historyf", 2, "show 42"}, {"historyf", 2, "beep"},
    };
    for (const Step& s : steps) {
        calls_.clear();
        RunCode(s.code);
        EXPECT_EQ(position_, s.position) << s.code.toStdString();
        EXPECT_EQ(calls_, QStringList{s.call}) << s.code.toStdString();
    }
}

TEST_F(FormPartActions, HistoryEndsAndOtherWindows)
{
    // With each slot filled, an empty next slot can't be what stops the step, so the beep at 63
    // comes from the end of the list.
    history_.fill(50);
    position_ = 63;
    RunCode("historyf");
    EXPECT_EQ(calls_, QStringList{"beep"});
    EXPECT_EQ(position_, 63);
    // Away from the main window both codes do nothing at all: no beep and no move.
    onMain_ = false;
    calls_.clear();
    RunCode("historyf");
    RunCode("historyb");
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_EQ(position_, 63);
}

}  // namespace
