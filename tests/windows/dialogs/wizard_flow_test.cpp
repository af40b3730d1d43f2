/*
 * Checks the rules behind the wizards without opening a window: moving between steps, the header
 * of a step, the place of each new wizard, refused requests and the addresses that may be opened.
 * The tests are mostly tables of input and expected result. Wizard place, model, product
 * definition and message hook are global, so the fixture resets them around each test.
 */
#include "windows/dialogs/wizard/wizard_flow.h"

#include "engine/model/model_types.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class WizardFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The captions are compared with English wording, so these texts must be loaded first.
        LoadEnglishTexts();
        ResetWizardPlace();
        ResetModelState();
        ResetProductDefinition();
        // The hook points at this fixture and is removed in TearDown, before the object goes.
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown.push_back({text, style});
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        ResetWizardPlace();
        ResetModelState();
        ResetProductDefinition();
        ResetMessageBoxHooks();
        ResetTextTable();
    }
    std::vector<std::pair<QString, int32_t>> shown;
};

// A wizard with a single step shows its own title, one with more shows its position. Steps count
// from 0, so step 1 of 3 reads "Step 2 of 3". Next is on before the last step, and Finish with the
// focus on the last one only.
TEST_F(WizardFlowTest, StepHeaderByStep)
{
    struct Case {
        int16_t kind, step, count;
        bool next, finish, back, focusFinish;
        const char* caption;
    } cases[] = {
        {0, 0, 1, false, true, false, true, "How do you want to begin?"},
        {9, 0, 1, false, true, false, true, "Share the database"},
        {19, 1, 3, true, false, true, false, "Step 2 of 3"},
        {19, 2, 3, false, true, true, true, "Step 3 of 3"},
        {5, 0, 4, true, false, false, false, "Step 1 of 4"},
    };
    for (const Case& c : cases) {
        const StepHeader h = MakeStepHeader({c.kind, c.step, c.count}, GetText(1910, c.kind));
        EXPECT_EQ(h.NextEnabled, c.next) << c.kind << "/" << c.step;
        EXPECT_EQ(h.FinishEnabled, c.finish) << c.kind << "/" << c.step;
        EXPECT_EQ(h.BackEnabled, c.back) << c.kind << "/" << c.step;
        EXPECT_EQ(h.FocusOnFinish, c.focusFinish) << c.kind << "/" << c.step;
        EXPECT_EQ(h.Caption, QString::fromLatin1(c.caption)) << c.kind << "/" << c.step;
    }
}

// Of five steps the last is 4, and ten calls do not get past it. StepNext gives false when it
// cannot move.
TEST_F(WizardFlowTest, NextNeverPassesTheLastStep)
{
    WizardSteps s{3, 0, 5};
    for (int i = 0; i < 10; ++i)
        StepNext(s);
    EXPECT_EQ(s.StepNow, 4);
    WizardSteps one{0, 0, 1};
    EXPECT_FALSE(StepNext(one));
    EXPECT_EQ(one.StepNow, 0);
}

// With an empty start, kind 3 goes from step 4 and kind 5 from step 3 straight back to 0, as the
// steps between were not shown. From step 2 both kinds tried go back by one as usual, and step 0
// stays 0.
TEST_F(WizardFlowTest, BackReturnsOverTheStepsTheEmptyStartSkipped)
{
    struct Case {
        int16_t kind, from;
        bool emptyStart;
        int16_t to;
    } cases[] = {
        {3, 4, true, 0}, {3, 4, false, 3}, {5, 3, true, 0}, {5, 3, false, 2},
        {5, 2, true, 1}, {8, 2, true, 1},  {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        WizardSteps s{c.kind, c.from, 5};
        StepBack(s, c.emptyStart);
        EXPECT_EQ(s.StepNow, c.to) << c.kind << " from " << c.from;
    }
}

// The first wizard is centred in the main window and shifted by 400: (9000 - 3000) / 2 = 3000 from
// the left edge at 1000 gives 4400. The second stands another 400 further in both directions.
TEST_F(WizardFlowTest, WizardsCascadeAndComeBackToTheFirstPlace)
{
    const TwipsRect main{1000, 2000, 9000, 6000};
    double l1 = 0, t1 = 0, l2 = 0, t2 = 0, l3 = 0, t3 = 0;
    TakeWizardPlace(main, 3000, 2000, l1, t1);
    EXPECT_EQ(l1, 1000 + 3000 + 400);
    EXPECT_EQ(t1, 2000 + 2000 + 400);
    TakeWizardPlace(main, 3000, 2000, l2, t2);
    EXPECT_EQ(l2, l1 + 400);
    EXPECT_EQ(t2, t1 + 400);
    // One release for each place taken; only then does the cascade start over.
    ReleaseWizardPlace();
    ReleaseWizardPlace();
    // Later wizards stand where the first did, even when the main window moved.
    TakeWizardPlace({0, 0, 20000, 20000}, 3000, 2000, l3, t3);
    EXPECT_EQ(l3, l1);
    EXPECT_EQ(t3, t1);
}

// Kind 4 is refused from 255 forms on, with a message, while 254 still pass and kind 6 has no such
// limit. Engine mode and kind 1 are refused silently.
TEST_F(WizardFlowTest, RequestsThatAreRefused)
{
    struct Case {
        int16_t kind;
        bool engineMode;
        int32_t forms;
        bool refused;
        bool told;
    } cases[] = {
        {0, false, 0, false, false}, {0, true, 0, true, false},     {1, false, 0, true, false},
        {3, false, 0, false, false}, {8, false, 0, false, false},   {4, false, 254, false, false},
        {4, false, 255, true, true}, {6, false, 255, false, false},
    };
    for (const Case& c : cases) {
        shown.clear();
        Product().EngineMode = c.engineMode;
        Model().DatabaseNow.FormCount = c.forms;
        EXPECT_EQ(WizardRequestRefused(c.kind), c.refused) << c.kind;
        EXPECT_EQ(!shown.empty(), c.told) << c.kind;
        if (c.told) {
            EXPECT_TRUE(shown[0].first.contains(QStringLiteral("256")));
            EXPECT_EQ(shown[0].second, kMsgCritical);
        }
    }
}

TEST_F(WizardFlowTest, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool web;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/product", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"", false},
        {"http://", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(QString::fromLatin1(c.address)), c.web) << c.address;
}

}  // namespace
