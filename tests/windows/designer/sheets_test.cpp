// The sheets of a designed form and its keyboard order: adding, deleting and moving sheets
// with the settings kept per sheet, putting elements on a sheet, and both automatic orders.
#include "windows/designer/sheet_commands.h"

#include "common/param_string.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "windows/designer/answering_fixture.h"
#include "windows/render/tab_order.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

using namespace formtest;

namespace {

// Calls the handlers of the sheet and tab-order buttons on a form in the memory model and reads
// the outcome back from that form. A test adds its form, opens it with Design, chooses a sheet row
// where the handler works on one, and sets the answer before the call that will ask. Elements name
// their sheet by ID, while the settings in the form's Params carry the sheet's position at the end
// of the key, so moves and deletions must treat the two differently. AutoTabOrder is also run on a
// bare form without a window.
struct Sheets : AnsweringDesignerTest {
    // Positions count from 0 as in Form().Sheets, the rows of the list from 1: position 1, the
    // second sheet, is row 2.
    static void ChooseSheetRow(int16_t position) { DesignerWindow().tabList2(0).SetCurrentRow(position + 1); }
    static std::vector<int32_t> SheetIDs()
    {
        std::vector<int32_t> ids;
        // SheetCount decides how many sheets there are, so entries of the array beyond it are not
        // read.
        for (int i = 0; i < Form().SheetCount; ++i)
            ids.push_back(Form().Sheets[static_cast<size_t>(i)].ID);
        return ids;
    }
};

TEST_F(Sheets, TheFirstSheetTakesEveryElementAndTheSecondNone)
{
    AddForm({El(1, kElementText, "a", 100, 100), El(2, kElementLabel, "b", 100, 600)});
    // With the counter at 7 the new ID cannot be mistaken for a count or a position, and the
    // proposed name "Sheet 7" can be traced to it.
    Form().NextSheetID = 7;
    Design(0);
    // A cancel adds nothing.
    Answer(QString(), false);
    tabAddButt_Click();
    EXPECT_EQ(Form().SheetCount, 0);
    QString proposed;
    // The answerer gets the proposed name in typed and leaves its reply in the same string, so the
    // proposal has to be copied before "Main" overwrites it. Returning true stands for OK.
    SetInputAnswerer([&](const QString& prompt, QString& typed) {
        EXPECT_EQ(prompt, GetText(499, 0));
        proposed = typed;
        typed = "Main";
        return true;
    });
    tabAddButt_Click();
    EXPECT_EQ(proposed, "Sheet 7");
    // A fatal check, because the next line reads the first sheet and would run past the end if
    // none had been added.
    ASSERT_EQ(SheetIDs(), std::vector<int32_t>({7}));
    EXPECT_EQ(Form().Sheets[0].Name, "Main");
    for (const ElementDef& el : Form().Elements)
        EXPECT_EQ(el.SheetID, 7) << el.Name.toStdString();
    Answer("More");
    tabAddButt_Click();
    ASSERT_EQ(SheetIDs(), std::vector<int32_t>({7, 8}));
    // Both elements stay on sheet 7: only the first sheet of a form gathers the elements that are
    // there.
    for (const ElementDef& el : Form().Elements)
        EXPECT_EQ(el.SheetID, 7);
    DesignerForm& w = DesignerWindow();
    EXPECT_EQ(w.tabList2(0).RowCount(), 2);
    w.ElPropList.SetSelectedItem(w.ElPropList.Item(QStringLiteral("pos")));
    ShowPropertyEditor();
    w.Show();
    uitest::Capture(w, QStringLiteral("designer_sheet_page"));
}

TEST_F(Sheets, SheetIDsAreNeverUsedTwice)
{
    // Sheet 9 is deleted and the counter stands at 10. An ID worked out from the sheets left would
    // be 8; the new sheet must get 10, so the form's own counter decides.
    AddForm({El(1, kElementText, "a")}, 6000, 4000, {{7, "A", ""}, {9, "B", ""}});
    Form().NextSheetID = 10;
    Design(0);
    ChooseSheetRow(1);
    answer = kMsgNo;
    tabDelButt_Click();
    ASSERT_EQ(SheetIDs(), std::vector<int32_t>({7}));
    Answer("C");
    tabAddButt_Click();
    EXPECT_EQ(SheetIDs(), std::vector<int32_t>({7, 10}));
}

TEST_F(Sheets, DeletingKeepsOrRemovesTheSheetsElements)
{
    // The digit at the end is the sheet's position: 0 is A, 1 is B and 2 is C. A and B have
    // colours and only C has a rule, so after B is deleted it can be told whether both kinds of
    // setting moved down.
    const QString sheetKeys = Pars({{"sheet_col_use0", "1"},
                                    {"sheet_col0", "111"},
                                    {"sheet_col_use1", "1"},
                                    {"sheet_col1", "222"},
                                    {"sheet_rule_use2", "1"},
                                    {"sheet_rule2", "x"}});
    // Two of the four elements lie on B. Yes leaves the other 2 and shows two messages, the
    // sheet's question and that of the text field; the label goes without one. No and Cancel keep
    // all 4 and show one message.
    const struct {
        const char* what;
        int32_t answer;
        int elementsLeft;
        int sheetsLeft;
        int messages;
    } cases[] = {
        {"cancel deletes nothing", kMsgCancel, 4, 3, 1},
        {"no keeps the elements on every sheet", kMsgNo, 4, 2, 1},
        // The text field asks before it goes; the answer of the fixture is OK for it too.
        {"yes removes them", kMsgYes, 2, 2, 2},
    };
    for (const auto& c : cases) {
        // Each case needs the three sheets again, so both the model and the window are built anew.
        ResetModelState();
        ResetDesignerWindow();
        AddForm({El(1, kElementText, "keep", 0, 0), El(2, kElementText, "text", 0, 400),
                 El(3, kElementLabel, "label", 0, 800), El(4, kElementFlag, "other", 0, 1200)},
                6000, 4000, {{1, "A", ""}, {2, "B", ""}, {3, "C", ""}});
        Form().Elements[1].SheetID = 2;
        Form().Elements[2].SheetID = 2;
        Form().Elements[3].SheetID = 3;
        Form().Params = sheetKeys;
        Design(0);
        ChooseSheetRow(1);
        answer = c.answer;
        shown.clear();
        // The removal's own question is answered OK; the sheet's Yes, No or Cancel.
        MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
            // This handler takes the place of the one set before, so it has to record the text
            // itself for the count below.
            shown.push_back(text);
            return text == GetText(2655, 0) ? c.answer : static_cast<int32_t>(kMsgOk);
        };
        tabDelButt_Click();
        EXPECT_EQ(Form().ElementCount, c.elementsLeft) << c.what;
        EXPECT_EQ(Form().SheetCount, c.sheetsLeft) << c.what;
        EXPECT_EQ(shown.size(), static_cast<size_t>(c.messages)) << c.what;
        if (c.answer == kMsgNo) {
            // The text field that was on sheet ID 2 now has 0, which means every sheet, and does
            // not keep the ID of a sheet that is gone. "other" keeps ID 3 although its sheet moved
            // from position 2 to 1.
            EXPECT_EQ(Form().Elements[1].SheetID, 0) << c.what;
            EXPECT_EQ(Form().Elements[3].SheetID, 3) << c.what;
        }
        if (c.answer != kMsgCancel) {
            // The deleted sheet's settings went with it; the next sheet's moved down to its place.
            EXPECT_EQ(GetPar(Form().Params, "sheet_col0"), "111") << c.what;
            // C had no colour, so its move to position 1 must also clear B's 222. Moving only the
            // keys that are filled would leave that colour to C.
            EXPECT_EQ(GetPar(Form().Params, "sheet_col1"), "") << c.what;
            EXPECT_EQ(GetPar(Form().Params, "sheet_rule1"), "x") << c.what;
            EXPECT_EQ(GetPar(Form().Params, "sheet_rule2"), "") << c.what;
        }
    }
}

TEST_F(Sheets, TheOnlySheetStays)
{
    AddForm({El(1, kElementText, "a")}, 6000, 4000, {{1, "A", ""}});
    Design(0);
    ChooseSheetRow(0);
    tabDelButt_Click();
    // The sheet is refused with a message before any question about its elements. The count is
    // fatal because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], GetText(552, 3));
    EXPECT_EQ(Form().SheetCount, 1);
}

// The settings kept under a sheet's position once stayed behind when the sheet moved, so
// its neighbour took its rule and colour.
TEST_F(Sheets, AMovedSheetTakesItsElementsAndSettingsAlong)
{
    AddForm({El(1, kElementText, "a"), El(2, kElementText, "b")}, 6000, 4000,
            {{1, "A", ""}, {2, "B", ""}, {3, "C", ""}});
    Form().Elements[1].SheetID = 3;
    // B has only a rule and C only a colour. A move that copied filled keys without clearing the
    // empty ones would leave one sheet with both.
    Form().Params = Pars({{"sheet_rule_use1", "1"}, {"sheet_rule1", "rule of B"}, {"sheet_col2", "333"}});
    DesignerForm& w = Design(0);
    ChooseSheetRow(2);
    // Index 0 moves the chosen sheet towards the front and 1 towards the end. C goes from position
    // 2 to 1 and B takes position 2.
    tabMoveButt_Click(0);
    EXPECT_EQ(SheetIDs(), std::vector<int32_t>({1, 3, 2}));
    // FormFormPart is a position counted from 0 and follows the moved sheet to its new place.
    EXPECT_EQ(w.Host.FormFormPart, 1);
    // The element holds the sheet's ID, so it goes along without being changed.
    EXPECT_EQ(Form().Elements[1].SheetID, 3);
    EXPECT_EQ(GetPar(Form().Params, "sheet_col1"), "333");
    EXPECT_EQ(GetPar(Form().Params, "sheet_rule2"), "rule of B");
    EXPECT_EQ(GetPar(Form().Params, "sheet_rule_use2"), "1");
    EXPECT_EQ(GetPar(Form().Params, "sheet_rule1"), "");
    // At either end only a beep.
    ChooseSheetRow(0);
    // The first sheet cannot go further forward, nor the last further back. Each try gives one
    // beep and leaves the order alone.
    tabMoveButt_Click(0);
    ChooseSheetRow(2);
    tabMoveButt_Click(1);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(SheetIDs(), std::vector<int32_t>({1, 3, 2}));
}

TEST_F(Sheets, TheElementMenuPutsAGroupOnASheet)
{
    AddForm({El(1, kElementText, "a", 0, 0), El(2, kElementFlag, "b", 0, 600),
             El(3, kElementLabel, "c", 0, 1200)},
            6000, 4000, {{1, "A", ""}, {2, "B", ""}});
    DesignerForm& w = Design(0);
    SelectElements({Form().Elements[0], Form().Elements[1]});
    // The group frame must be up before the menu is used, since the menu is to act on both members
    // and not on a single element.
    ASSERT_TRUE(w.msSelPic.Visible());
    // The sheet with ID 2 stands at position 1, so the elements get 2 while FormFormPart becomes
    // 1. The label outside the group stays at 0.
    mnuEpSheet_Click(2);
    EXPECT_EQ(Form().Elements[0].SheetID, 2);
    EXPECT_EQ(Form().Elements[1].SheetID, 2);
    EXPECT_EQ(Form().Elements[2].SheetID, 0);
    EXPECT_EQ(w.Host.FormFormPart, 1);
    SelectElements({Form().Elements[0], Form().Elements[1]});
    // An argument of 0 takes the group off its sheet, so both elements are on every sheet again.
    mnuEpSheet_Click(0);
    EXPECT_EQ(Form().Elements[0].SheetID, 0);
    EXPECT_EQ(Form().Elements[1].SheetID, 0);
}

TEST(AutomaticTabOrder, AlongRowsOrDownColumnsLabelsKeepTheirs)
{
    // Mode 1 sorts by top and then left: c, the shape, b, a. Mode 0 sorts by left and then top: c,
    // the shape, a, b. The shape lies exactly on c and comes after it, as in the form. The label
    // at (0, 0) would be first if it counted; it keeps its 9 and uses up no number.
    const struct {
        int mode;
        std::vector<QString> expected;
    } cases[] = {
        {1, {"3", "2", "0", "9", "1"}},
        {0, {"2", "3", "0", "9", "1"}},
    };
    for (const auto& c : cases) {
        FormDef form;
        form.Elements = {El(1, kElementText, "a", 100, 500), El(2, kElementFlag, "b", 900, 100),
                         El(3, kElementCombo, "c", 100, 100),
                         El(4, kElementLabel, "label", 0, 0, 0, 0, Pars({{"tabo", "9"}})),
                         El(5, kElementShape, "same place as c", 100, 100)};
        form.ElementCount = 5;
        AutoTabOrder(form, c.mode);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(GetPar(form.Elements[i].Params, "tabo"), c.expected[i]) << c.mode << " " << i;
    }
}

TEST_F(Sheets, TheTabOrderButtonsMoveALineAndRenumber)
{
    AddForm({El(1, kElementText, "a", 100, 500), El(2, kElementFlag, "b", 900, 100),
             El(3, kElementCombo, "c", 100, 100)});
    DesignerForm& w = Design(0);
    // Index 3 orders along the rows, so the list reads c, b, a. ItemData holds the element's index
    // in the form, here 2, 1, 0.
    tabOrdButt_Click(3);
    ASSERT_EQ(w.TabOrdList.ListCount(), 3);
    EXPECT_EQ(w.TabOrdList.ListIndex(), 0);
    EXPECT_EQ(w.TabOrdList.ItemData(0), 2);
    EXPECT_EQ(w.TabOrdList.ItemData(2), 0);
    tabOrdButt_Click(0);
    EXPECT_EQ(beeps, 1);
    // Index 1 moves the chosen line down and the choice goes with it. Both elements that changed
    // places get new "tabo" values, c 1 and b 0.
    tabOrdButt_Click(1);
    EXPECT_EQ(w.TabOrdList.ListIndex(), 1);
    EXPECT_EQ(w.TabOrdList.ItemData(1), 2);
    EXPECT_EQ(GetPar(Form().Elements[2].Params, "tabo"), "1");
    EXPECT_EQ(GetPar(Form().Elements[1].Params, "tabo"), "0");
    // The first of these two clicks brings c to the last line; the second has nowhere to go and
    // gives the second beep.
    tabOrdButt_Click(1);
    tabOrdButt_Click(1);
    EXPECT_EQ(beeps, 2);
    // Index 2 orders down the columns and drops the moves made by hand: c, a, b, so the data reads
    // 2, 0, 1.
    tabOrdButt_Click(2);
    EXPECT_EQ(w.TabOrdList.ItemData(0), 2);
    EXPECT_EQ(w.TabOrdList.ItemData(1), 0);
    EXPECT_EQ(w.TabOrdList.ItemData(2), 1);
    EXPECT_TRUE(w.tabOrdButt.Exists(0) && w.tabOrdButt.Exists(1));
}

}  // namespace
