// One reset brings every layer's module state back to the start, so a fixture needs no list.
#include "common/param_string.h"
#include "session/database_session.h"
#include "windows/dialogs/progress_line.h"
#include "engine/database/database_close.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "formula/calc_fields.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_codepage.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each row pairs a change to one module's state with a probe for its start value. The test runs
// the same probe before and after the reset, so it must read false once the change is made and
// true again afterwards.
struct ResetCase {
    const char* module;
    std::function<void()> change;
    std::function<bool()> atStart;
};

TEST(ModuleReset, EveryLayerComesBackToItsStartState)
{
    // A change has to pick a value other than the start one: NoDatabase starts as true, so its row
    // sets false, while GridX starts at 0 and gets 77.
    const std::vector<ResetCase> cases = {
        {"code page", [] { vb::SetAnsiCodePage(QStringLiteral("windows-1251")); },
         [] { return vb::AnsiCodePage() == QLatin1String("windows-1252"); }},
        {"parameter strings",
         [] {
             // The literal is split because a hex escape takes every hex digit after it: "\x071"
             // would be one character, not \x07 followed by "1". The lookup must succeed, as the
             // probe reads ParFound().
             GetPar(QStringLiteral("a\x07"
                                   "1"),
                    QStringLiteral("a"));
         },
         [] { return !ParFound(); }},
        {"globals", [] { Globals().NoDatabase = false; }, [] { return Globals().NoDatabase; }},
        {"options", [] { Options().GridX = 77; }, [] { return Options().GridX == 0; }},
        {"calculated fields", [] { CalcFields().CalcGuardCount = 3; },
         [] { return CalcFields().CalcGuardCount == 0; }},
        {"model", [] { Model().DatabaseNow.FormCount = 5; },
         [] { return Model().DatabaseNow.FormCount == 0; }},
        {"record cache", [] { RecordCacheModule().RecordCacheCount = 4; },
         [] { return RecordCacheModule().RecordCacheCount == 0; }},
        {"close state", [] { DatabaseClose().ClosingDepth = 2; },
         [] { return DatabaseClose().ClosingDepth == 0; }},
        {"progress line", [] { ProgressLine().ProgressState = true; },
         [] { return !ProgressLine().ProgressState; }},
    };
    // All changes are made before the single reset, so it has to restore them together.
    for (const ResetCase& c : cases)
        c.change();
    // Without this check, a change that had no effect would pass the last loop unnoticed.
    for (const ResetCase& c : cases)
        EXPECT_FALSE(c.atStart()) << c.module << " did not change";
    ResetAllModuleState();
    for (const ResetCase& c : cases)
        EXPECT_TRUE(c.atStart()) << c.module;
}

// A reset of a hook table goes back to what the program installed, not to "not available".
TEST(ModuleReset, HookTablesComeBackToTheInstalledCalls)
{
    bool replaced = false;
    // The replacement also returns true, so only the flag shows which call ran. It holds a
    // reference to a local, so it must not stay installed after this test.
    SessionCalls().StopNetworking = [&replaced] { return replaced = true; };
    ResetAllModuleState();
    EXPECT_TRUE(SessionCalls().StopNetworking());  // stand-alone: the network stub has nothing to stop
    EXPECT_FALSE(replaced);
}

}  // namespace
