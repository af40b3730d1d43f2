// Creating elements: the palette table, the click that places the prepared element, what each
// kind asks first and what a cancel leaves, the limits per kind and per form, the combo's
// three list sources and the control indexes after each creation.
#include "windows/designer/create_element.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_commands.h"
#include "windows/designer/surface_mouse.h"

#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/element_controls.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include "surface_fixture.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Checks the palette table against a second copy written out here, so a button whose kind or
// setting changes must be changed in both places.
TEST(Palette, EveryButtonHasItsKindAndSetting)
{
    // Setting is -1 for kinds other than 2 and 3. Settings do not follow the button numbers: elma2
    // has setting 5 and elma3 has 2, so a setting cannot be worked out from its key.
    struct Case {
        const char* key;
        int16_t kind, setting;
        bool plain;
    } cases[] = {
        {"elma0", 2, 0, false},    {"elma1", 2, 1, false},    {"elma2", 2, 5, false},
        {"elma3", 2, 2, false},    {"elma4", 2, 3, false},    {"elma5", 2, 4, false},
        {"elmb0", 1, -1, false},   {"elmb1", 4, -1, false},   {"elmb2", 6, -1, false},
        {"elmb3", 0, -1, false},   {"elmb4", 5, -1, false},   {"elmb5", 7, -1, false},
        {"elmb6", 8, -1, false},   {"elmb7", 10, -1, false},  {"elmb11", 11, -1, true},
        {"elmb12", 12, -1, false}, {"elmb13", 3, 5, false},   {"elmb14", 13, -1, false},
        {"elmb15", 3, 7, false},   {"elmb16", 14, -1, false}, {"elmc0", 3, 0, false},
        {"elmc1", 3, 1, false},    {"elmc2", 3, 3, false},    {"elmc3", 3, 4, false},
        {"elmc4", 3, 6, false},    {"elmc5", 9, -1, false},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        PaletteEntry e{};
        // The fourth character of the key is the group and all that follows is the number, so
        // elmb13 is looked up as 'b' and 13.
        ASSERT_TRUE(PaletteEntryOf(key.at(3), key.mid(4).toInt(), e)) << c.key;
        EXPECT_EQ(e.Kind, c.kind) << c.key;
        EXPECT_EQ(e.Setting, c.setting) << c.key;
        EXPECT_EQ(e.Plain, c.plain) << c.key;
    }
    PaletteEntry none{};
    // These are the places without a button: 8 and 10 lie in a gap inside group b, a6 and c6 come
    // just after the last button of their groups, and group d has none.
    for (auto [group, number] : {std::pair{'b', 8}, {'b', 10}, {'a', 6}, {'c', 6}, {'d', 0}})
        EXPECT_FALSE(PaletteEntryOf(QLatin1Char(group), number, none)) << group << number;
}

// Scripts the name questions and drives the dialogs for the creation tests. Answers are used up
// from the front, one for each question, while the prompts pile up in asked.
struct Creating : SurfaceTest {
    // The name question answered with the text; a cancel for a null text.
    void AnswerNames(std::vector<const char*> names)
    {
        // Kept in the fixture because the answerer reads them later, after this call has returned.
        // A new call replaces the unused answers but leaves asked as it was.
        answers = std::move(names);
        SetInputAnswerer([this](const QString& prompt, QString& answer) {
            asked << prompt;
            // A null entry is used up and cancels one question. An empty list cancels too, with
            // nothing to take off, so AnswerNames({}) turns down every question and still records
            // its prompt.
            if (answers.empty() || !answers.front()) {
                if (!answers.empty())
                    answers.erase(answers.begin());
                return false;
            }
            answer = QString::fromLatin1(answers.front());
            answers.erase(answers.begin());
            return true;
        });
    }
    // Needs a form with at least one element. The reference points into the model's vector, so
    // fetch it again after each creation instead of keeping it.
    static const ElementDef& Last(int32_t f)
    {
        const FormDef& form = Model().Forms[f];
        return form.Elements[static_cast<size_t>(form.ElementCount - 1)];
    }
    // The input dialog on the screen (each question makes its own).
    static InputForm& ShownInput()
    {
        for (ui::Window* f : ui::Forms())
            if (f->Name() == QLatin1String("InputForm") && f->Visible())
                return static_cast<InputForm&>(*f);
        // This marks the test failed but does not leave the function, so the default form is
        // returned to give the caller something to click.
        ADD_FAILURE() << "no input dialog";
        return ui::Default<InputForm>();
    }
    // The chooser's row that shows the text, then OK.
    static void ChooseRow(SelectFieldForm& chooser, const QString& text)
    {
        bool found = false;
        // Walks the rows as displayed and turns the position into a row index with IndexAt, since
        // SelectRow takes the index. The first match ends the search.
        for (int p = 0; p < chooser.lv2.PositionCount() && !found; ++p)
            if (uitest::CellText(chooser.lv2, p, 3) == text) {
                chooser.lv2.SelectRow(chooser.lv2.IndexAt(p));
                found = true;
            }
        // A missing text is recorded without stopping, and OK is clicked all the same, so the
        // dialog does not stay unanswered.
        EXPECT_TRUE(found) << text.toStdString();
        uitest::Click(chooser.OkButt);
    }
    std::vector<const char*> answers;
    QStringList asked;
};

TEST_F(Creating, AClickWithNothingPreparedCreatesNothing)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    Design(f);
    // Starts as true, so the false below can only have been written by TryCreateEl.
    bool created = true;
    TryCreateEl(1000, 1000, created);
    EXPECT_FALSE(created);
    EXPECT_EQ(Model().Forms[f].ElementCount, 1);
}

TEST_F(Creating, AShapeIsPlacedWithoutAnyQuestion)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    DesignerForm& w = Design(f);
    // With no answers queued, any question would be cancelled and would show up in asked, which is
    // checked to be empty.
    AnswerNames({});
    Press(w, "elmb11");
    bool created = false;
    TryCreateEl(1510.4, 2020.5, created);
    EXPECT_TRUE(created);
    ASSERT_EQ(Model().Forms[f].ElementCount, 2);
    EXPECT_EQ(Last(f).Kind, kElementShape);
    EXPECT_EQ(Last(f).Left, 1510);
    EXPECT_EQ(Last(f).Top, 2020);  // whole twips, a half to the even neighbour
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(w.Host.PlaceHerePic.Visible());
    EXPECT_EQ(Designer().EdKindNow, kElementShape);
}

// A click near the form's right and bottom edges places the element moved in, whole on the
// form, not standing past its border.
TEST_F(Creating, AnElementPlacedAtTheEdgeStandsInsideTheForm)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    const FormDef& form = Model().Forms[f];
    DesignerForm& w = Design(f);
    AnswerNames({});
    Press(w, "elmb11");
    bool created = false;
    // The click is 30 twips from the right edge and 20 from the bottom, too near for the shape to
    // fit. It is shifted left and up until its far edges meet the form's.
    TryCreateEl(form.Width - 30, form.Height - 20, created);
    ASSERT_TRUE(created);
    EXPECT_EQ(Last(f).Left + Last(f).Width, Model().Forms[f].Width);
    EXPECT_EQ(Last(f).Top + Last(f).Height, Model().Forms[f].Height);
    EXPECT_GT(Last(f).Left, 0);
}

TEST_F(Creating, TextFieldsTakeTheirTypeAlignmentAndName)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    // Gives the first case a known default name: an empty answer is accepted and becomes "Field
    // 17". An empty text is therefore not the same as a null one, which cancels.
    Model().Forms[f].NextElementID = 17;
    DesignerForm& w = Design(f);
    struct Case {
        const char* key;
        const char* name;
        // ttype is the setting of the pressed palette button, 5 for elma2 and 3 for elma4. Of
        // these three types only 5 gets alignment 1.
        int ttype, alignment;
        const char* expected;
    } cases[] = {
        {"elma0", "", 0, 0, "Field 17"}, {"elma2", "Price", 5, 1, "Price"}, {"elma4", "Day", 3, 0, "Day"}};
    for (const Case& c : cases) {
        AnswerNames({c.name});
        Press(w, c.key);
        bool created = false;
        TryCreateEl(600, 1500, created);
        ASSERT_TRUE(created);
        const ElementDef& el = Last(f);
        EXPECT_EQ(el.Name, QString::fromLatin1(c.expected)) << c.key;
        EXPECT_EQ(GetParLong(el.Params, QStringLiteral("ttype")), c.ttype) << c.key;
        EXPECT_EQ(el.Alignment, c.alignment) << c.key;
        // The prompts of earlier cases are still in the list, so only the last one belongs to this
        // case.
        EXPECT_EQ(asked.back(), GetText(503, 0));
    }
}

TEST_F(Creating, ACancelledNameLeavesTheFormAsItWas)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), El(2, 1, "caption", 300, 900)});
    DesignerForm& w = Design(f);
    // A copy, not a reference, since it has to keep the state from before the tries.
    const FormDef before = Model().Forms[f];
    // One button for each of seven different kinds, each of them asking for a name before anything
    // is added.
    for (const char* key : {"elma0", "elmb0", "elmb4", "elmb13", "elmb6", "elmb7", "elmb16"}) {
        AnswerNames({nullptr});
        Press(w, key);
        bool created = false;
        TryCreateEl(600, 1500, created);
        // True although nothing was added, so this flag cannot be read as a sign of a new element;
        // ElementCount tells that. It is false when no element was prepared.
        EXPECT_TRUE(created) << key;
        const FormDef& now = Model().Forms[f];
        EXPECT_EQ(now.ElementCount, before.ElementCount) << key;
        EXPECT_EQ(now.Elements.size(), before.Elements.size()) << key;
        EXPECT_EQ(FormLayoutSignature(now), FormLayoutSignature(before)) << key;
    }
    // Only the next element ID moved on, once per try.
    EXPECT_EQ(Model().Forms[f].NextElementID, before.NextElementID + 7);
}

TEST_F(Creating, ControlIndexesFollowEachCreation)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), El(2, 1, "caption", 300, 900)});
    DesignerForm& w = Design(f);
    // Text fields and labels take turns, so element indexes and control indexes drift apart: after
    // the first two keys, the new label is element 3 but label control 1.
    for (const char* key : {"elma0", "elmb0", "elma1", "elmb0", "elmb4"}) {
        AnswerNames({key});
        Press(w, key);
        bool created = false;
        TryCreateEl(600, 2000, created);
        const FormDef& form = Model().Forms[f];
        // One counter for each kind, indexed by the kind's number, which is why the array has one
        // place more than the last kind.
        int counts[kLastElementKind + 1] = {};
        for (int16_t e = 0; e < form.ElementCount; ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            // An element's control index is the number of elements of its kind before it in the
            // list. The increment stands inside the macro, which evaluates its argument once.
            EXPECT_EQ(el.ControlIndex, counts[el.Kind]++) << key << " " << el.Name.toStdString();
            // Both ways to a control, by element index and by kind with control index, have to end
            // at the same object.
            EXPECT_EQ(GetElementControl(w.Host, e), frGetObj(w.Host, el.Kind, el.ControlIndex));
        }
        // The new element is chosen, with its own control.
        EXPECT_EQ(Designer().EdElementIndexNow, form.ElementCount - 1) << key;
        EXPECT_EQ(Designer().EdControlNow,
                  GetElementControl(w.Host, static_cast<int16_t>(form.ElementCount - 1)));
    }
}

TEST_F(Creating, APressOnALabelPlacesThePreparedElementThere)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), El(2, 1, "caption", 1000, 1000, 1500, 300)});
    DesignerForm& w = Design(f);
    uitest::Pump();
    AnswerNames({"Notes"});
    Press(w, "elma0");
    // The point lies inside the label, which covers 1000 to 2500 across and 1000 to 1300 down.
    // 1110 is 74 whole pixels of 15 twips, so the place comes back without rounding.
    uitest::ClickAt(w.Host.MainPic, 1110, 1110);
    ASSERT_EQ(Model().Forms[f].ElementCount, 3);
    EXPECT_EQ(Last(f).Name, "Notes");
    EXPECT_EQ(Last(f).Left, 1110);
    EXPECT_EQ(Last(f).Top, 1110);
    // On a text field too: the prepared element is placed, never dropped unplaced.
    AnswerNames({"Over"});
    Press(w, "elma0");
    uitest::ClickAt(w.Host.MainPic, 405, 405);
    ASSERT_EQ(Model().Forms[f].ElementCount, 4);
    EXPECT_EQ(Last(f).Name, "Over");
    EXPECT_EQ(Last(f).Left, 405);
    EXPECT_EQ(Designer().EdElementIndexNow, 3);
    // A click on the marker counts as a click on the surface under it.
    AnswerNames({"Marked"});
    Press(w, "elmb4");
    ui::PictureBox& marker = w.Host.PlaceHerePic;
    marker.Move(495, 705, marker.Width(), marker.Height());
    // Brought to the front so that the click lands on the marker itself. Its own place is added to
    // the click: 495 + 15 = 510 and 705 + 15 = 720.
    marker.ZOrder(0);
    uitest::ClickAt(marker, 15, 15);
    EXPECT_EQ(Last(f).Name, "Marked");
    EXPECT_EQ(Last(f).Left, 510);
    EXPECT_EQ(Last(f).Top, 720);
    w.Hide();
}

TEST_F(Creating, ACaptionLabelStandsLeftOfItsElement)
{
    const int32_t f = AddForm({El(1, 2, "Near", 1200, 300), El(2, 2, "Far", 3000, 900)});
    DesignerForm& w = Design(f);
    struct Case {
        int16_t control;
        int32_t left, top;
        const char* name;
    } cases[] = {{0, 0, 300, "Near:"}, {1, 1500, 900, "Far:"}};
    // Far stands at 3000 and gets its label 1500 to the left. The same distance from Near at 1200
    // would give -300, outside the form, so that label stands at 0. The top is the element's own,
    // and a colon is added to the name.
    for (const Case& c : cases) {
        // The labels added by earlier cases do not disturb this number, because text controls are
        // counted on their own.
        SelectElementControl(kElementText, c.control);
        uitest::Click(w.mnuAddLabel(1));
        const ElementDef& label = Last(f);
        EXPECT_EQ(label.Kind, kElementLabel);
        EXPECT_EQ(label.Left, c.left);
        EXPECT_EQ(label.Top, c.top);
        EXPECT_EQ(label.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(w.NameTxt.Text(), QString::fromLatin1(c.name));
    }
}

TEST_F(Creating, TheLimitsPerKindAndPerFormRefuseWithAMessage)
{
    std::vector<ElementDef> many;
    // Fills the form to exactly the limit for one kind, so the next text field is the first one
    // refused.
    for (int i = 0; i < 10000; ++i)
        many.push_back(El(i + 1, 2, QStringLiteral("t%1").arg(i), 0, 0));
    const int32_t f = AddForm(std::move(many));
    Model().Forms[f].NextElementID = 10001;
    EXPECT_FALSE(CanAddElementOfKind(f, kElementText, false));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetText(530, 0).replace(QStringLiteral("[*]"), QStringLiteral("10000")));
    EXPECT_EQ(styles[0], kMsgExclamation);
    // The limit on text fields does not stop another kind while the form still has room.
    EXPECT_TRUE(CanAddElementOfKind(f, kElementLabel, false));
    FormDef& form = Model().Forms[f];
    // Adds 22767 copies of one label to reach 32767, the largest value an int16_t can hold. The
    // copies share one ID, which does not matter here because only the numbers of elements are
    // tested.
    form.Elements.resize(32767, El(1, 1, "l"));
    form.ElementCount = 32767;
    // With true as the last argument the refusal shows no box, so the count of shown messages
    // stays at 1; the result is the same as without it.
    EXPECT_FALSE(CanAddElementOfKind(f, kElementLabel, true));
    EXPECT_EQ(shown.size(), 1);  // quiet
    EXPECT_FALSE(CanAddElementOfKind(f, kElementLabel, false));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], GetText(530, 1).replace(QStringLiteral("[*]"), QStringLiteral("32767")));
}

TEST_F(Creating, ALookUpWithoutARelationFieldIsRefused)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    DesignerForm& w = Design(f);
    // The answer is there to prove it is not used: the refusal comes before the name question, so
    // asked stays empty.
    AnswerNames({"never"});
    Press(w, "elmc3");
    bool created = false;
    TryCreateEl(600, 1500, created);
    EXPECT_TRUE(created);
    EXPECT_EQ(Model().Forms[f].ElementCount, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetText(191, 1));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Creating, TheComboListComesFromOneOfThreeSources)
{
    // Colour has ID 2 at index 1 and Shade has ID 3 at index 2. SetComboSource(2) below takes the
    // index, so it works on Shade.
    const int32_t f =
        AddForm({El(1, 2, "a", 300, 300), El(2, 4, "Colour", 300, 900), El(3, 4, "Shade", 300, 1500)});
    Design(f);
    // SetComboSource is given only an element index, so the form is set in the designer's state
    // beforehand.
    Designer().EdFormIndex = static_cast<int16_t>(f);
    // Cancelled: nothing stored.
    const QString before = Model().Forms[f].Elements[2].Params;
    // The answer is queued first because SetComboSource returns only when its dialogs are done.
    uitest::Later(
        [] {
            uitest::Pump();
            uitest::Click(ShownInput().CancelButt);
        },
        30);
    EXPECT_FALSE(SetComboSource(2));
    EXPECT_EQ(Model().Forms[f].Elements[2].Params, before);
    // A typed list.
    uitest::Later(
        [] {
            uitest::Pump();
            InputForm& in = ShownInput();
            uitest::Click(in.TValOpt(0));
            uitest::Click(in.OkButt);
        },
        30);
    EXPECT_TRUE(SetComboSource(2));
    EXPECT_EQ(GetParLong(Model().Forms[f].Elements[2].Params, QStringLiteral("combo_type")), 0);
    // The values of another combo: choosing the combo itself is refused and asked again.
    uitest::Later(
        [] {
            uitest::Pump();
            InputForm& in = ShownInput();
            uitest::Click(in.TValOpt(1));
            uitest::Click(in.OkButt);
            // Each further answer is queued from inside the one before it, after that dialog's OK
            // was clicked, so the answers cannot run out of order.
            uitest::Later(
                [] {
                    SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
                    uitest::Pump();
                    ChooseRow(chooser, QStringLiteral("Shade"));
                    uitest::Later(
                        [] {
                            SelectFieldForm& again = ui::Default<SelectFieldForm>();
                            uitest::Pump();
                            ChooseRow(again, QStringLiteral("Colour"));
                        },
                        30);
                },
                30);
        },
        30);
    EXPECT_TRUE(SetComboSource(2));
    EXPECT_EQ(GetParLong(Model().Forms[f].Elements[2].Params, QStringLiteral("combo_type")), 1);
    // The ID of Colour is stored, not its index 1.
    EXPECT_EQ(GetParLong(Model().Forms[f].Elements[2].Params, QStringLiteral("base_on")), 2);
    // The one message comes from choosing Shade for itself; the cancelled try and the typed list
    // showed none.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetText(2652, 2));
}

}  // namespace
