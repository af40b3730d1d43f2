/*
 * Checks on a form with two text boxes that SafeSetFocus moves the focus when it can and otherwise
 * leaves it where it was. SetUp clears the shared focus state, shows the form and confirms that
 * Text1 has the focus, so a test can tell a moved focus from an untouched one. Events are pumped
 * between a request and its check.
 */
#include "windows/dialogs/safe_focus.h"

#include "platform/ui/controls.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"

#include <gtest/gtest.h>

namespace {

class FocusForm : public ui::Window {
public:
    FocusForm() : ui::Window("FocusForm") {}
    ui::TextBox Text1{this, "Text1"};
    ui::TextBox Text2{this, "Text2"};
};

class SafeFocusTest : public ShownWindowTest<FocusForm> {
protected:
    void SetUp() override
    {
        ResetSafeFocus();
        ShownWindowTest::SetUp();
        form.Text1.SetFocus();
        uitest::Pump();
        ASSERT_TRUE(form.Text1.HasFocus());
    }
    void TearDown() override
    {
        // The first test ends with SuppressFocus still true; this reset keeps that from reaching
        // tests of other fixtures.
        ResetSafeFocus();
        ShownWindowTest::TearDown();
    }
};

TEST_F(SafeFocusTest, MovesTheFocusUnlessSuppressed)
{
    SafeSetFocus(form.Text2);
    uitest::Pump();
    EXPECT_TRUE(form.Text2.HasFocus());

    SafeFocus().SuppressFocus = true;
    SafeSetFocus(form.Text1);
    uitest::Pump();
    EXPECT_TRUE(form.Text2.HasFocus());
    EXPECT_FALSE(form.Text1.HasFocus());
}

// Hidden and disabled controls are passed over without an error, and a hidden one does not
// take the focus when it is shown again.
TEST_F(SafeFocusTest, ControlsThatCannotTakeTheFocusAreLeftAlone)
{
    struct Case {
        const char* name;
        void (*prepare)(ui::TextBox&);
        void (*restore)(ui::TextBox&);
    };
    const Case cases[] = {
        {"hidden", [](ui::TextBox& t) { t.SetVisible(false); }, [](ui::TextBox& t) { t.SetVisible(true); }},
        {"disabled", [](ui::TextBox& t) { t.SetEnabled(false); }, [](ui::TextBox& t) { t.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(form.Text2);
        uitest::Pump();
        SafeSetFocus(form.Text2);
        uitest::Pump();
        // The control is usable again before the checks, so a request that was merely put off
        // would show as focus on Text2. The next case also needs a working Text2.
        c.restore(form.Text2);
        uitest::Pump();
        EXPECT_TRUE(form.Text1.HasFocus());
        EXPECT_FALSE(form.Text2.HasFocus());
    }
}

}  // namespace
