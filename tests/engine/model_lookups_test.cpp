/*
 * Checks small lookups on the global model and the right that guards the help. Each test fills the
 * shared state by hand, calls one function and reads the result; the fixture resets that state
 * before and after, so nothing carries over. The help test replaces the message box and the URL
 * opener with recorders.
 */
#include "engine/model/model_lookups.h"
#include "engine/users/help_access.h"

#include "engine/users/users_login.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class ModelLookupsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllModuleState(); }
    void TearDown() override { ResetAllModuleState(); }
};

TEST_F(ModelLookupsTest, TimersAreFoundByTheirFirstIndex)
{
    ModelState& m = Model();
    for (int32_t id : {4, 9, 9})
        m.Timers.push_back(TimerDef{id});
    // The count is kept apart from the vector and must be set too, since the lookup goes by it.
    m.TimerCount = 3;
    // Of the ids 4, 9, 9 the first 9 sits at index 1; the duplicate at 2 is not reported.
    EXPECT_EQ(GetTimerIndex(9), 1);
    EXPECT_EQ(GetTimerIndex(4), 0);
    EXPECT_EQ(GetTimerIndex(5), -1);
    // Entries past the count are not timers.
    m.TimerCount = 1;
    EXPECT_EQ(GetTimerIndex(9), -1);
}

TEST_F(ModelLookupsTest, OnlyFormsThatAreNotHiddenAreListed)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 3;
    m.Forms[1].Hidden = 1;
    EXPECT_EQ(CountListedForms(), 2);
}

TEST_F(ModelLookupsTest, TheFolderIdArrayGrowsAndKeepsItsIds)
{
    RootData root;
    root.RecordIDs = {7, 8};
    GrowRootIdArray(root, 10);
    // Asking for 10 places gives 16, so the array may grow beyond the request.
    ASSERT_EQ(root.RecordIDs.size(), 16u);
    EXPECT_EQ(root.RecordIDs[0], 7);
    EXPECT_EQ(root.RecordIDs[1], 8);
}

TEST_F(ModelLookupsTest, TheHelpNeedsItsRight)
{
    ASSERT_TRUE(LoadEnglishTexts());
    QStringList shown;
    MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
        shown << text;
        return static_cast<int32_t>(kMsgOk);
    };
    Product().EngineAbilities.fill(1);
    // Only this ability is off, so a refusal can come from no other one.
    Product().EngineAbilities[5] = 0;
    ShowHelp(QStringLiteral("rule.htm"));
    EXPECT_EQ(shown, QStringList{GetText(755, 0)});
    shown.clear();
    Product().EngineAbilities[5] = 1;
    // With the right, the program's help pages open in the system's browser.
    Globals().AppPathOverride = QStringLiteral(ZYM_PROGRAM_DIR "/");
    InitGlobals();
    QStringList opened;
    OpenUrlCall() = [&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    };
    ShowHelp(QStringLiteral("rule.htm"));
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    // The page asked for was rule.htm, yet the start page of the help is what opens.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("help/index.html")));
}

}  // namespace
