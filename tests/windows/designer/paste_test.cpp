// Pasting the designer's clipboard: new IDs where the target has them, copied IDs kept only
// above the target's next one, look-ups with and without their relation field, the limits,
// the sheet shown, and the selection afterwards.
#include "windows/designer/clipboard.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/designer/answering_fixture.h"
#include "windows/designer/element_clipboard.h"
#include "windows/designer/selection.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include <climits>
#include <set>

using namespace formtest;

namespace {

struct Paste : AnsweringDesignerTest {
    static std::vector<int32_t> IDs(const FormDef& form)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < form.ElementCount; ++i)
            ids.push_back(form.Elements[static_cast<size_t>(i)].ID);
        return ids;
    }
};

TEST_F(Paste, ThreeCopiesInTheSameFormGetNewIDsMoveAndAreSelected)
{
    AddForm({El(1, kElementText, "Name", 100, 100), El(2, kElementLabel, "L", 100, 600),
             El(3, kElementFlag, "F", 100, 1200)});
    Form().NextElementID = 4;
    SetFormListName(Form(), 3, "flag option");
    DesignerForm& w = Design(0);
    SelectElements({Form().Elements[0], Form().Elements[1], Form().Elements[2]});
    CopySelectedElements();
    PasteElements();
    ASSERT_EQ(Form().ElementCount, 6);
    EXPECT_EQ(IDs(Form()), std::vector<int32_t>({1, 2, 3, 4, 5, 6}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Form().Elements[i + 3].Left, Form().Elements[i].Left + 200);
        EXPECT_EQ(Form().Elements[i + 3].Top, Form().Elements[i].Top + 200);
    }
    // The copied fields take free names; the label keeps its name, which is its caption.
    EXPECT_EQ(Form().Elements[3].Name, "Name1");
    EXPECT_EQ(Form().Elements[4].Name, "L");
    EXPECT_EQ(Form().Elements[5].Name, "F1");
    EXPECT_EQ(GetFormListName(Form(), 6), "flag option");
    EXPECT_TRUE(w.msSelPic.Visible());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IsGroupMember(i), i >= 3) << i;
    // The clipboard stays: a second paste lands at the same offset from the copied places.
    PasteElements();
    ASSERT_EQ(Form().ElementCount, 9);
    EXPECT_EQ(Form().Elements[6].Left, 300);
}

// A form saved with IDs at the edge of 32 bits and opened again: copies pasted into another
// form keep or take IDs there, and the form's next ID stays at the edge instead of wrapping
// round to a negative one that the next field would take.
TEST_F(Paste, AnIDAtTheEdgeOf32BitsKeepsTheNextIDWithinThem)
{
    AddForm({El(INT32_MAX - 2, kElementText, "Edge"), El(INT32_MAX - 1, kElementFlag, "Last")});
    AddForm({El(1, kElementText, "Other")});
    Model().Forms[1].NextElementID = 2;
    Design(0);
    SelectElements({Form().Elements[0], Form().Elements[1]});
    CopySelectedElements();
    Design(1);
    PasteElements();
    const FormDef& target = Model().Forms[1];
    // The second copy lies below the raised next ID and takes the last one.
    EXPECT_EQ(IDs(target), std::vector<int32_t>({1, INT32_MAX - 2, INT32_MAX}));
    EXPECT_EQ(target.NextElementID, INT32_MAX);
    // Pasted once more, no ID is left for a copy and the paste stops: no two elements share
    // an ID.
    PasteElements();
    EXPECT_EQ(target.ElementCount, 3);
    const std::vector<int32_t> ids = IDs(target);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
    for (const int32_t id : ids)
        EXPECT_GT(id, 0);
}

// A pasted element once kept any ID the target did not use now, so values a deleted element
// left in records under that ID showed in the new field.
TEST_F(Paste, ACopiedIDStaysOnlyAboveTheTargetsNextID)
{
    AddForm({El(1, kElementText, "Name"), El(40, kElementText, "High"), El(7, kElementFlag, "Low")});
    AddForm({El(1, kElementText, "Other")});
    Model().Forms[1].NextElementID = 20;
    Design(0);
    SelectElements({Form().Elements[1], Form().Elements[2]});
    CopySelectedElements();
    Design(1);
    PasteElements();
    const FormDef& target = Model().Forms[1];
    // 40 is kept and raises the next ID to 45; 7 lies below it and takes 45.
    EXPECT_EQ(IDs(target), std::vector<int32_t>({1, 40, 45}));
    EXPECT_EQ(target.NextElementID, 46);
}

TEST_F(Paste, ALookupFollowsItsRelationFieldOrNeedsOneInTheForm)
{
    const QString relation = Pars({{"doing", "3"}});
    const auto lookup = [](int rel) { return Pars({{"doing", "4"}, {"rel2_rel", QString::number(rel)}}); };
    AddForm({El(1, kElementText, "Name"), El(5, kElementButtonField, "Customer", 0, 0, 1200, 300, relation),
             El(6, kElementButtonField, "City", 0, 0, 1200, 300, lookup(5)),
             El(7, kElementButtonField, "Wrong", 0, 0, 1200, 300, lookup(1))});
    Form().NextElementID = 8;
    DesignerForm& w = Design(0);
    const struct {
        const char* what;
        std::vector<int> copied;
        std::vector<int32_t> added;
        QString rel2;  // of the pasted look-up
        int messages;
    } cases[] = {
        // Within one form: the look-up follows the copy of its relation field.
        {"with its relation field", {1, 2}, {8, 9}, "8", 0},
        {"alone, keeping its relation field", {2}, {10}, "5", 0},
        {"through an element that is no relation", {3}, {}, "", 0},
    };
    for (const auto& c : cases) {
        std::vector<ElementDef> chosen;
        for (int i : c.copied)
            chosen.push_back(Form().Elements[static_cast<size_t>(i)]);
        SelectElements(chosen);
        CopySelectedElements();
        shown.clear();
        const std::vector<int32_t> before = IDs(Form());
        PasteElements();
        const std::vector<int32_t> after = IDs(Form());
        const std::vector<int32_t> added(after.begin() + static_cast<long>(before.size()), after.end());
        EXPECT_EQ(added, c.added) << c.what;
        if (!c.added.empty())
            EXPECT_EQ(
                GetPar(Form().Elements.at(static_cast<size_t>(Form().ElementCount - 1)).Params, "rel2_rel"),
                c.rel2)
                << c.what;
        EXPECT_EQ(static_cast<int>(shown.size()), c.messages) << c.what;
    }
    // Into a form without the relation field: said, and the others pasted.
    AddForm({El(1, kElementText, "Other")});
    SelectElements({Form().Elements[0], Form().Elements[2]});
    CopySelectedElements();
    Design(1);
    shown.clear();
    PasteElements();
    EXPECT_EQ(Model().Forms[1].ElementCount, 2);
    EXPECT_EQ(shown, QStringList({GetText(195, 0)}));
    (void)w;
}

TEST_F(Paste, APasteOnASheetedFormLandsOnTheSheetShown)
{
    AddForm({El(1, kElementText, "Name"), El(2, kElementFlag, "F")}, 6000, 4000,
            {{3, "A", ""}, {4, "B", ""}});
    Form().NextElementID = 5;
    DesignerForm& w = Design(0);
    SelectElementControl(kElementFlag, 0);
    CopySelectedElements();
    w.Host.FormFormPart = 1;
    PasteElements();
    ASSERT_EQ(Form().ElementCount, 3);
    EXPECT_EQ(Form().Elements[2].SheetID, 4);
}

// A paste stopped by the limit once left elements without controls: what was pasted is
// laid out and selected.
TEST_F(Paste, APasteStoppedByTheLimitLaysOutWhatItPasted)
{
    std::vector<ElementDef> elements;
    for (int i = 0; i < 9999; ++i)
        elements.push_back(El(i + 1, kElementLabel, QStringLiteral("L%1").arg(i), 0, 0, 10, 10));
    elements.push_back(El(10000, kElementText, "Name"));
    elements.push_back(El(10001, kElementText, "Other", 100, 100));
    AddForm(elements);
    Form().NextElementID = 10002;
    Design(0);
    DesignerState& d = Designer();
    d.EdClipboard = {El(1, kElementText, "T"), El(2, kElementLabel, "a"), El(3, kElementLabel, "b")};
    d.EdClipboardNames = QStringList({"", "", ""});
    d.EdClipboardCount = 3;
    PasteElements();
    ASSERT_EQ(Form().ElementCount, 10003);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(DesignerWindow().msSelPic.Visible());
    EXPECT_TRUE(IsGroupMember(10001));
    EXPECT_TRUE(IsGroupMember(10002));
    EXPECT_FALSE(IsGroupMember(10000));
}

}  // namespace
