// The designer's clipboard and the removal of elements: what each removal check refuses or
// asks, the main field that follows a removed one, and copy, cut and delete of a selection.
#include "windows/designer/clipboard.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/element_clipboard.h"
#include "windows/designer/group_commands.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "platform/uitest/ui_driver.h"
#include "platform/ui/ui_core.h"
#include "common/param_string.h"
#include "windows/designer/selection.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "windows/designer/answering_fixture.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

using namespace formtest;

namespace {

// Adds to the answering fixture a way to read back the first form's elements, so that the tests
// below can check removal, copying, cutting and deleting by the names left over.
struct Clipboard : AnsweringDesignerTest {
    // Lists the names in element order, so a test sees both which elements are left and which
    // place each one holds. Only the first ElementCount entries are read; anything the vector
    // holds beyond that is ignored.
    static QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < Form().ElementCount; ++i)
            names << Form().Elements[static_cast<size_t>(i)].Name;
        return names;
    }
};

TEST_F(Clipboard, EachRemovalCheckStopsOnlyItsElement)
{
    // The look-up names its relation field by element ID: rel2_rel 3 is the Customer field with ID
    // 3, not the element at index 3.
    const QString lookup = Pars({{"doing", "4"}, {"rel2_rel", "3"}});
    // The answers are set against the expected result. The refused removals get kMsgOk, so
    // agreeing to the box must not let them through, and the label gets kMsgCancel, so a question
    // asked by mistake would stop the removal and fail the case.
    const struct {
        const char* what;
        std::vector<ElementDef> elements;
        int16_t remove;
        int32_t answer;
        bool removed;
        QString message;
    } cases[] = {
        {"the only text field",
         {El(1, kElementText, "Name"), El(2, kElementLabel, "L")},
         0,
         kMsgOk,
         false,
         GetText(640, 0)},
        {"a relation field a look-up uses",
         {El(1, kElementText, "Name"),
          El(3, kElementButtonField, "Customer", 0, 0, 1200, 300, Pars({{"doing", "3"}})),
          El(4, kElementButtonField, "City", 0, 0, 1200, 300, lookup)},
         1,
         kMsgOk,
         false,
         ReplaceStar(GetText(554, 2), "City")},
        {"a label asks nothing",
         {El(1, kElementText, "Name"), El(2, kElementLabel, "L")},
         1,
         kMsgCancel,
         true,
         ""},
        {"a text field holding values, confirmed",
         {El(1, kElementText, "Name"), El(2, kElementText, "Note")},
         1,
         kMsgOk,
         true,
         ReplaceStar(GetText(670, 0), "Note")},
        {"a text field holding values, cancelled",
         {El(1, kElementText, "Name"), El(2, kElementText, "Note")},
         1,
         kMsgCancel,
         false,
         ReplaceStar(GetText(670, 0), "Note")},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty model, because Form() and RemoveFormElement(0, ...) both
        // work on the first form.
        ResetModelState();
        AddForm(c.elements);
        answer = c.answer;
        shown.clear();
        int16_t index = c.remove;
        EXPECT_EQ(RemoveFormElement(0, index), c.removed) << c.what;
        EXPECT_EQ(Form().ElementCount, static_cast<int16_t>(c.elements.size() - (c.removed ? 1 : 0)))
            << c.what;
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.empty()) << c.what;
        else
            EXPECT_EQ(shown, QStringList({c.message})) << c.what;
    }
}

TEST_F(Clipboard, TheLastElementTakesTheFreedPlaceAndTheMainFieldFollows)
{
    // Index 1 is freed, and the last element, Second, moves into it instead of the rest closing
    // up, which gives L, Second, F. The main field goes from ID 2 to ID 4: the flag with ID 3 is
    // passed over and the remaining text field takes its place.
    AddForm({El(1, kElementLabel, "L"), El(2, kElementText, "Main"), El(3, kElementFlag, "F"),
             El(4, kElementText, "Second")});
    Form().TitleFieldID = 2;
    int16_t index = 1;
    ASSERT_TRUE(RemoveFormElement(0, index));
    EXPECT_EQ(Names(), QStringList({"L", "Second", "F"}));
    EXPECT_EQ(Form().TitleFieldID, 4);
}

TEST_F(Clipboard, CopyHoldsTheSelectionWithItsListNamesAndDeleteRemovesIt)
{
    AddForm({El(1, kElementText, "Name", 100, 100), El(2, kElementLabel, "L", 100, 600),
             El(3, kElementFlag, "F", 100, 1200), El(4, kElementText, "Other", 100, 1800)});
    // The 3 is F's element ID; F stands at index 2.
    SetFormListName(Form(), 3, QStringLiteral("flag option"));
    DesignerForm& w = Design(0);
    // Nothing chosen: nothing copied.
    CopySelectedElements();
    EXPECT_EQ(Designer().EdClipboardCount, 0);
    SelectElements({Form().Elements[2], Form().Elements[1]});
    ASSERT_TRUE(w.msSelPic.Visible());
    CopySelectedElements();
    DesignerState& d = Designer();
    ASSERT_EQ(d.EdClipboardCount, 2);
    // In element-list order, whatever order they were chosen in.
    EXPECT_EQ(d.EdClipboard[0].Name, "L");
    EXPECT_EQ(d.EdClipboard[1].Name, "F");
    // The names run parallel to the copied elements, with an empty entry for L, which has no list
    // name, so that positions in both lists still match.
    EXPECT_EQ(d.EdClipboardNames, QStringList({"", "flag option"}));
    EXPECT_TRUE(w.EditorBar(4).Button(QStringLiteral("paste"))->Enabled());
    DeleteSelectedElements();
    EXPECT_EQ(Names(), QStringList({"Name", "Other"}));
    // With its elements gone, the selection falls back to the form itself.
    EXPECT_EQ(d.EdKindNow, kElementForm);
    EXPECT_FALSE(w.msSelPic.Visible());
    // The clipboard is not touched by a deletion.
    EXPECT_EQ(d.EdClipboardCount, 2);
    // Control indexes count within a kind: Name is text control 0 and Other is text control 1. The
    // cut then replaces the two elements held so far instead of adding to them.
    SelectElementControl(kElementText, 1);
    CutSelectedElements();
    EXPECT_EQ(Names(), QStringList({"Name"}));
    ASSERT_EQ(d.EdClipboardCount, 1);
    EXPECT_EQ(d.EdClipboard[0].Name, "Other");
}

// Unmarking rows of the group's list takes their elements out of the group; the box stays.
TEST_F(Clipboard, UnmarkedRowsLeaveTheGroupAndTheGroupCommandsPassThemBy)
{
    AddForm({El(1, kElementText, "Name", 100, 100), El(2, kElementLabel, "L", 100, 600),
             El(3, kElementFlag, "F", 100, 1200)});
    DesignerForm& w = Design(0);
    SelectElements({Form().Elements[0], Form().Elements[1], Form().Elements[2]});
    // Taken while all three elements are in the group, to compare with the box after a row is
    // unmarked.
    const int32_t right = Designer().EdBoxBottom;
    ASSERT_EQ(w.msList.ListCount(), 3);
    w.msList.SetSelected(1, false);
    // The test runs the list's click handler itself after changing the marks; membership is
    // checked only once it has run.
    msList_Click();
    EXPECT_FALSE(IsGroupMember(1));
    EXPECT_TRUE(IsGroupMember(0));
    EXPECT_TRUE(IsGroupMember(2));
    EXPECT_EQ(Designer().EdBoxBottom, right);
    CopySelectedElements();
    ASSERT_EQ(Designer().EdClipboardCount, 2);
    // With no row marked, the frame stays but the group is empty, so a copy now brings the
    // clipboard from 2 down to 0 instead of keeping the old contents.
    for (int r = 0; r < 3; ++r)
        w.msList.SetSelected(r, false);
    msList_Click();
    EXPECT_TRUE(w.msSelPic.Visible());
    CopySelectedElements();
    EXPECT_EQ(Designer().EdClipboardCount, 0);
}

// The chooser's row, then the properties dialog, answered once each shows.
void AnswerChooserRow(int row)
{
    uitest::Later(
        [row] {
            SelectFieldForm& f = ui::Default<SelectFieldForm>();
            if (!f.Visible())
                return AnswerChooserRow(row);
            uitest::Pump();
            uitest::DblClickCell(f.lv2, row, 3);
        },
        20);
}
// Waits in the same way, but looks for the dialog by name among the open windows. The name check
// is what makes the casts valid, and the return after the click ends the waiting.
void AnswerOptionsDialog(bool ok)
{
    uitest::Later(
        [ok] {
            for (ui::Window* f : ui::Forms())
                if (f->Name() == QLatin1String("OptionsForm") && f->Visible()) {
                    uitest::Click(ok ? static_cast<OptionsForm*>(f)->OkButt
                                     : static_cast<OptionsForm*>(f)->CancelButt);
                    return;
                }
            AnswerOptionsDialog(ok);
        },
        20);
}

// The group's choice once went through the rules page of the element shown before: that
// element took it at the next selection, and a cancelled rule editor still wrote mode 2.
TEST_F(Clipboard, AGroupsVisibilityReachesEveryMemberAndACancelNone)
{
    AddForm({El(1, kElementLabel, "A", 100, 100), El(2, kElementLabel, "B", 100, 600),
             El(3, kElementLabel, "C", 100, 1200)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementLabel, 0);
    SelectElements({Form().Elements[0], Form().Elements[1]});
    std::vector<QString> before;
    for (const ElementDef& el : Form().Elements)
        before.push_back(el.Params);
    // Both answers are queued first, because ChooseEVSetting returns only after its dialogs are
    // answered. Row 2 leads on to the options dialog, which is cancelled here.
    AnswerChooserRow(2);
    AnswerOptionsDialog(false);
    ChooseEVSetting(0);
    for (size_t e = 0; e < 3; ++e)
        EXPECT_EQ(Form().Elements[e].Params, before[e]) << e;
    AnswerChooserRow(2);
    AnswerOptionsDialog(true);
    ChooseEVSetting(0);
    // The rule's text is not fixed here; it only has to be present and the same in both members.
    const QString rule = GetPar(Form().Elements[0].Params, "visible_rule");
    EXPECT_FALSE(rule.isEmpty());
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(GetPar(Form().Elements[static_cast<size_t>(e)].Params, "visible_i"), "2") << e;
        EXPECT_EQ(GetPar(Form().Elements[static_cast<size_t>(e)].Params, "visible_rule"), rule) << e;
    }
    EXPECT_EQ(Form().Elements[2].Params, before[2]);
    // Row 1 opens no second dialog, so only the chooser is answered. Setting 1 writes edit_i where
    // setting 0 wrote visible_i, and the row number is the value stored.
    AnswerChooserRow(1);
    ChooseEVSetting(1);
    EXPECT_EQ(GetPar(Form().Elements[1].Params, "edit_i"), "1");
    // The element shown before keeps the group's choice through the next selection.
    SelectElementControl(kElementForm, 0);
    EXPECT_EQ(GetPar(Form().Elements[0].Params, "visible_i"), "2");
    EXPECT_EQ(GetPar(Form().Elements[0].Params, "edit_i"), "1");
    (void)w;
}

}  // namespace
