/*
 * Checks two helpers against real controls in a shown window: a parameter list mirrored in a list
 * box, and text put in at the caret of a text box.
 */
#include "platform/ui/controls.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "windows/startup/param_list_box.h"
#include "windows/dialogs/text_at_cursor.h"
#include "support/shown_window.h"

#include <gtest/gtest.h>

namespace {

class EditForm : public ui::Window {
public:
    EditForm() : ui::Window("EditForm") {}
    ui::ListBox List1{this, "List1"};
    ui::TextBox Text1{this, "Text1"};
};

class ListAndTextControls : public ShownWindowTest<EditForm> {};

TEST_F(ListAndTextControls, ParameterListShowsInAListBox)
{
    ParListOnListBox view(form.List1);
    ParSSListClass list;
    list.InitByParSS(QString(), "pmenu");
    list.Add("first");
    // "first" was added before the box was attached, so attaching has to fill in what is already
    // there; "second" must then arrive by itself and become the selected row.
    list.SetListBox(&view);
    list.Add("second");
    ASSERT_EQ(form.List1.ListCount(), 2);
    EXPECT_EQ(form.List1.List(1), "second");
    EXPECT_EQ(form.List1.ListIndex(), 1);
    list.SetPar(0, "name", "renamed");
    EXPECT_EQ(form.List1.List(0), "renamed");
    list.MoveDown(0);
    EXPECT_EQ(form.List1.List(1), "renamed");
    // The selection follows the moved entry to row 1.
    EXPECT_EQ(form.List1.ListIndex(), 1);
}

TEST_F(ListAndTextControls, TextGoesOverTheSelectionOrAtTheCaret)
{
    form.Text1.SetText("Hello world");
    // Start 6 and length 5 cover "world".
    form.Text1.SetSelStart(6);
    form.Text1.SetSelLength(5);
    InsertTextAtCursor(form.Text1, "there");
    EXPECT_EQ(form.Text1.Text(), "Hello there");
    form.Text1.SetSelStart(5);
    form.Text1.SetSelLength(0);
    InsertTextAtCursor(form.Text1, ",");
    EXPECT_EQ(form.Text1.Text(), "Hello, there");
    // The text box the text went into gets the focus.
    form.List1.SetFocus();
    // Lets the focus change arrive, so the check below really starts with the focus elsewhere.
    uitest::Pump();
    ASSERT_FALSE(form.Text1.HasFocus());
    InsertTextAtCursor(form.Text1, "!");
    uitest::Pump();
    EXPECT_TRUE(form.Text1.HasFocus());
}

}  // namespace
