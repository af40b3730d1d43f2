// The page of the form's popup commands: what is usable for how many commands, adding with
// the proposed caption, moving, deleting, renaming, the one-time flag, and the store.
#include "windows/designer/form_popup_menu.h"

#include "common/param_string.h"
#include "windows/designer/answering_fixture.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "startup/param_list.h"

using namespace formtest;

namespace {

// Drives the designer page that edits a form's popup commands and compares the list on the page
// with the form's stored parameters. A form gets its commands as pmenu_ parameters before Design
// shows it, and the page is filled from them. Presses and typing change the page;
// StoreElementProperties writes the result back, so a check of an edit in Form().Params has to
// come after that call.
struct FormPopupMenu : AnsweringDesignerTest {
    // The form with n commands "C0", "C1", ...
    static DesignerForm& DesignWithCommands(int n)
    {
        const int32_t f = AddForm({El(1, kElementText, "a")});
        QString& params = Model().Forms[f].Params;
        SetPar(params, "pmenu_n", QString::number(n));
        for (int i = 0; i < n; ++i) {
            SetPar(params, QString("pmenu_%1_name").arg(i), QString("C%1").arg(i));
            // The script matches the name, s1 for C1, so a test can see whether a moved line took
            // its script along.
            SetPar(params, QString("pmenu_%1_script").arg(i), QString("s%1").arg(i));
        }
        return Design(f);
    }
    static bool Enabled(const char* key)
    {
        return DesignerWindow().FormPopupButts.Button(QString::fromLatin1(key))->Enabled();
    }
    static QStringList Lines()
    {
        QStringList lines;
        const ui::ListBox& list = DesignerWindow().FormPopupMenuList;
        for (int i = 0; i < list.ListCount(); ++i)
            lines << list.List(i);
        return lines;
    }
    // Calls the click handler directly, past the button's enabled state, so the handler itself has
    // to stop at the ends of the list.
    static void Press(const char* key) { FormPopupButts_ButtonClick(QString::fromLatin1(key)); }
};

TEST_F(FormPopupMenu, WhatIsUsableFollowsTheNumberOfCommands)
{
    // A single command can be deleted but has nowhere to move, so moving starts at two. With none,
    // the hint takes the place of the list, the text box and the button.
    const struct {
        int commands;
        bool hint, del, moves;
    } cases[] = {
        {0, true, false, false}, {1, false, true, false}, {2, false, true, true}, {3, false, true, true}};
    for (const auto& c : cases) {
        DesignerForm& w = DesignWithCommands(c.commands);
        EXPECT_EQ(w.FormPopupMenuList.ListCount(), c.commands);
        EXPECT_EQ(w.FormPopupMenuLabel(0).Visible(), c.hint) << c.commands;
        EXPECT_EQ(w.FormPopupMenuList.Visible(), !c.hint) << c.commands;
        EXPECT_EQ(w.FormPopupMenuText.Visible(), !c.hint) << c.commands;
        EXPECT_EQ(w.FormPopupMenuButt(0).Visible(), !c.hint) << c.commands;
        EXPECT_TRUE(Enabled("add"));
        EXPECT_EQ(Enabled("del"), c.del) << c.commands;
        EXPECT_EQ(Enabled("up"), c.moves) << c.commands;
        EXPECT_EQ(Enabled("down"), c.moves) << c.commands;
    }
}

TEST_F(FormPopupMenu, AddingProposesTheNextNumberAndACancelAddsNothing)
{
    DesignerForm& w = DesignWithCommands(2);
    Answer("ignored", false);
    Press("add");
    EXPECT_EQ(Lines(), QStringList({"C0", "C1"}));
    QString proposed;
    SetInputAnswerer([&](const QString& prompt, QString& typed) {
        EXPECT_EQ(prompt, GetText(4610, 0));
        // On entry typed holds the proposal, so it is read before the reply overwrites it.
        proposed = typed;
        typed = "Mark as paid";
        return true;
    });
    Press("add");
    // Two commands plus one gives 3, even after the cancelled attempt, which must not use up a
    // number.
    EXPECT_EQ(proposed, GetText(4610, 1) + " 3");
    EXPECT_EQ(Lines(), QStringList({"C0", "C1", "Mark as paid"}));
    EXPECT_EQ(w.FormPopupMenuList.ListIndex(), 2);
    EXPECT_EQ(w.FormPopupMenuText.Text(), "Mark as paid");
    StoreElementProperties();
    EXPECT_EQ(GetPar(Form().Params, "pmenu_n"), "3");
    EXPECT_EQ(GetPar(Form().Params, "pmenu_2_name"), "Mark as paid");
}

TEST_F(FormPopupMenu, MovingStopsAtTheEndsAndDeletingTheLastSelectsTheNewLast)
{
    DesignerForm& w = DesignWithCommands(3);
    ASSERT_EQ(w.FormPopupMenuList.ListIndex(), 0);
    Press("up");
    EXPECT_EQ(Lines(), QStringList({"C0", "C1", "C2"}));
    Press("down");
    EXPECT_EQ(Lines(), QStringList({"C1", "C0", "C2"}));
    // The selection goes along with the moved line: C0 is now at index 1.
    EXPECT_EQ(w.FormPopupMenuList.ListIndex(), 1);
    w.FormPopupMenuList.SetListIndex(2);
    Press("down");
    EXPECT_EQ(Lines(), QStringList({"C1", "C0", "C2"}));
    Press("del");
    EXPECT_EQ(Lines(), QStringList({"C1", "C0"}));
    // C2 was at index 2, which no longer exists, so the selection falls back to 1 and the text box
    // follows with C0.
    EXPECT_EQ(w.FormPopupMenuList.ListIndex(), 1);
    EXPECT_EQ(w.FormPopupMenuText.Text(), "C0");
    StoreElementProperties();
    EXPECT_EQ(GetParLong(Form().Params, "pmenu_n"), 2);
    EXPECT_EQ(GetPar(Form().Params, "pmenu_0_name"), "C1");
    EXPECT_EQ(GetPar(Form().Params, "pmenu_0_script"), "s1");
}

TEST_F(FormPopupMenu, TypingRenamesTheLineAndTheFlagIsKept)
{
    DesignerForm& w = DesignWithCommands(2);
    w.FormPopupMenuList.SetListIndex(1);
    EXPECT_EQ(w.FormPopupMenuText.Text(), "C1");
    w.FormPopupMenuText.SetText("Print all");
    EXPECT_EQ(Lines(), QStringList({"C0", "Print all"}));
    uitest::Click(w.FormPopupMenuOneTimeCheck);
    StoreElementProperties();
    EXPECT_EQ(GetPar(Form().Params, "pmenu_1_name"), "Print all");
    EXPECT_EQ(GetPar(Form().Params, "pmenu_1_one_time"), "1");
    // A flag that was not set reads as empty, not as 0.
    EXPECT_EQ(GetPar(Form().Params, "pmenu_0_one_time"), "");
    // The form chosen again shows the stored list.
    SelectElementControl(kElementText, 0);
    SelectElementControl(kElementForm, 0);
    EXPECT_EQ(Lines(), QStringList({"C0", "Print all"}));
    // The check box shows the flag of the selected command, so the second line has to be chosen
    // before it is read.
    w.FormPopupMenuList.SetListIndex(1);
    EXPECT_EQ(w.FormPopupMenuOneTimeCheck.Value(), 1);
    // Just the picture needs these steps: the page is opened for the chosen entry and the window
    // shown. The checks above read the controls without them.
    w.ElPropList.SetSelectedItem(w.ElPropList.Item(QStringLiteral("tooltiptext")));
    ShowPropertyEditor();
    w.Show();
    uitest::Capture(w, QStringLiteral("designer_popup_page"));
}

}  // namespace
