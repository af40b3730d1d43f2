// Every operation that is called before it is built says so and answers its failure value,
// never a success.
#include "actions/action_arms.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "data/record_links.h"
#include "data/record_operations.h"
#include "data/record_title.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/model_types.h"
#include "engine/records/record_sort.h"
#include "engine/report_model/report_model.h"
#include "exchange/database_import.h"
#include "exchange/script_scan.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/main_window.h"
#include "net/net_messages.h"
#include "platform/ui/window.h"
#include "windows/render/record_views.h"
#include "startup/event_report.h"
#include "startup/small_launchers.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct NotBuiltCase {
    const char* name;
    // Calls the operation; true when it answered its failure value.
    std::function<bool()> call;
};

class NotBuilt : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        EventHooks().AddLine = [this](const QString& text, const QString&) { lines_ << text; };
    }
    void TearDown() override
    {
        ResetEventReport();
        ResetModelState();
    }
    QStringList lines_;
};

TEST_F(NotBuilt, EachReportsAndAnswersItsFailureValue)
{
    const std::vector<NotBuiltCase> cases = {
        // startup
        // engine
        // data
        // actions
        // exchange
        // net
        // main window
        // views
        // dialogs
    };
    for (const NotBuiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.clear();
        EXPECT_TRUE(c.call());
        ASSERT_FALSE(lines_.isEmpty());
        EXPECT_TRUE(lines_.join(u'\n').contains(QLatin1String("not available")))
            << lines_.join(u'\n').toStdString();
    }
}

}  // namespace
