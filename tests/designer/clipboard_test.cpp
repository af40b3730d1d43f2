// The designer's clipboard and the removal of elements: what each removal check refuses or
// asks, the main field that follows a removed one, and copy, cut and delete of a selection.
#include "designer/clipboard.h"

#include "designer/designer_form.h"
#include "designer/designer_state.h"
#include "designer/element_clipboard.h"
#include "designer/selection.h"
#include "common/number_text_helpers.h"
#include "engine/element_kinds.h"
#include "engine/form_lookups.h"
#include "designer/answering_fixture.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

using namespace formtest;

namespace {

struct Clipboard : AnsweringDesignerTest {
    // Goes by ElementCount and not by the vector's size, and keeps the list order that the tests
    // compare.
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
    // These parameters make an element a look-up through the relation field with ID 3, which ties
    // "City" to "Customer" in the second case.
    const QString lookup = Pars({{"doing", "4"}, {"rel2_rel", "3"}});
    // The member remove is a position in the element list, not an ID. The first two cases answer
    // OK and still keep the element, because their message is a refusal; only the question about
    // stored values depends on the answer.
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
        // Each case needs its form at index 0 again, untouched by the removal before it.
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
    AddForm({El(1, kElementLabel, "L"), El(2, kElementText, "Main"), El(3, kElementFlag, "F"),
             El(4, kElementText, "Second")});
    Form().TitleFieldID = 2;
    int16_t index = 1;
    ASSERT_TRUE(RemoveFormElement(0, index));
    // The elements are not shifted down: "Second" moves from position 3 into the freed position 1,
    // so "F" keeps its place.
    EXPECT_EQ(Names(), QStringList({"L", "Second", "F"}));
    // The removed main field had ID 2; the role passes to ID 4, the one text field left.
    EXPECT_EQ(Form().TitleFieldID, 4);
}

TEST_F(Clipboard, CopyHoldsTheSelectionWithItsListNamesAndDeleteRemovesIt)
{
    AddForm({El(1, kElementText, "Name", 100, 100), El(2, kElementLabel, "L", 100, 600),
             El(3, kElementFlag, "F", 100, 1200), El(4, kElementText, "Other", 100, 1800)});
    SetFormListName(Form(), 3, QStringLiteral("flag option"));
    DesignerForm& w = Design(0);
    // Nothing chosen: nothing copied.
    CopySelectedElements();
    EXPECT_EQ(Designer().EdClipboardCount, 0);
    // Chosen in reverse on purpose, to show that the copy does not follow the order of choosing.
    SelectElements({Form().Elements[2], Form().Elements[1]});
    ASSERT_TRUE(w.msSelPic.Visible());
    CopySelectedElements();
    DesignerState& d = Designer();
    ASSERT_EQ(d.EdClipboardCount, 2);
    // In element-list order, whatever order they were chosen in.
    EXPECT_EQ(d.EdClipboard[0].Name, "L");
    EXPECT_EQ(d.EdClipboard[1].Name, "F");
    // The names run parallel to the copied elements. "L" has no list name but still takes an empty
    // entry, which keeps "flag option" at the index of "F".
    EXPECT_EQ(d.EdClipboardNames, QStringList({"", "flag option"}));
    EXPECT_TRUE(w.EditorBar(4).Button(QStringLiteral("paste"))->Enabled());
    DeleteSelectedElements();
    EXPECT_EQ(Names(), QStringList({"Name", "Other"}));
    // With its elements gone, the selection falls back to the form itself.
    EXPECT_EQ(d.EdKindNow, kElementForm);
    EXPECT_FALSE(w.msSelPic.Visible());
    // The clipboard is not touched by a deletion.
    EXPECT_EQ(d.EdClipboardCount, 2);
    // The 1 is the position of "Other" after the deletion, although its ID is 4.
    SelectElementControl(kElementText, 1);
    CutSelectedElements();
    EXPECT_EQ(Names(), QStringList({"Name"}));
    // A cut replaces what the clipboard held: the count goes from 2 to 1 instead of growing to 3.
    ASSERT_EQ(d.EdClipboardCount, 1);
    EXPECT_EQ(d.EdClipboard[0].Name, "Other");
}

}  // namespace
