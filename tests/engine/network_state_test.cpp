/*
 * Checks the guard that tells whether this copy has the database to itself. Each case sets the
 * network mode in the global model, calls the guard once and compares both its answer and the
 * message boxes it raised, which the fixture collects instead of showing.
 */
#include "engine/network_state.h"

#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct NetworkStateTest : ::testing::Test {
    QStringList boxes;
    void SetUp() override
    {
        ResetAllModuleState();
        // The expected message is looked up in the text table, so the texts must be loaded before
        // a case runs.
        ASSERT_TRUE(LoadEnglishTexts());
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            boxes << text;
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        ResetTextTable();
        ResetAllModuleState();
    }
};

}  // namespace

// Only a copy standing alone may run what needs the database to itself; a shared or connected
// one says why not, unless asked quietly.
TEST_F(NetworkStateTest, OnlyAStandAloneCopyIsNotNetworked)
{
    // "alone" is the answer expected and "told" whether one message box must appear with it.
    struct Case {
        const char* what;
        int16_t mode;
        bool quiet;
        bool alone;
        bool told;
    };
    const Case cases[] = {
        {"stand-alone", kNetStandAlone, false, true, false},
        {"server", kNetServer, false, false, true},
        {"client", kNetClient, false, false, true},
        {"client, quiet", kNetClient, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the message of the server case would still be there for the client case.
        boxes.clear();
        Model().NetMode = c.mode;
        EXPECT_EQ(IsNotNetworked(c.quiet), c.alone);
        EXPECT_EQ(boxes, c.told ? QStringList{GetText(1850, 2)} : QStringList{});
    }
    Model().NetMode = kNetStandAlone;
}
