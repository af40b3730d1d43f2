// The condition page: how a stored right side is read and written back, what a new, a damaged
// and an edited condition open and finish with, the cancel, the condition list that never
// reaches the page, and a picture of each right-side kind.
#include "windows/dialogs/record_db_window_fixture.h"

#include "common/param_string.h"
#include "data/conditions.h"
#include "data/rule_right_text.h"
#include "engine/model/model_types.h"
#include "engine/model/element_kinds.h"
#include "engine/model/rule_sets.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_services.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_rule.h"
#include "support/qt_printers.h"

namespace {

// Checks a condition's stored right side at two levels: first the reading and writing functions on
// plain strings, then the wizard's condition page around them. The page tests hand a condition to
// EditRule, which is modal, so the steps on the page are queued beforehand and the outcome is read
// from the returned condition and the ok flag. The expected strings lean on the fixture's two
// forms, IDs 7 and 8, whose field IDs start at 11.
TEST(RuleRightText, TheStoredFormsReadAndWriteBack)
{
    // The first character is the kind, and the IDs follow with & between them, the field last:
    // "5250&3&17" is kind 5 with record 250, form 3 and field 17. Negative numbers are read as
    // they stand.
    const struct {
        const char* text;
        int kind;
        std::optional<int32_t> record, form, field;
    } cases[] = {
        {"317", 3, std::nullopt, std::nullopt, 17},
        {"43&17", 4, std::nullopt, 3, 17},
        {"5250&3&17", 5, 250, 3, 17},
        {"1", 1, std::nullopt, std::nullopt, std::nullopt},
        {"4-2&-1", 4, std::nullopt, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RightTextParts p = ReadRightText(QString::fromLatin1(c.text));
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(p.RecordID, c.record);
        EXPECT_EQ(p.FormID, c.form);
        EXPECT_EQ(p.FieldID, c.field);
        EXPECT_EQ(WriteRightText(p), QString::fromLatin1(c.text));
    }
}

TEST(RuleRightText, DamagedFormsReadAsTheNearestDefaults)
{
    // An unknown digit gives kind -1 and is written as "0", while a first character that is no
    // digit counts as kind 0 and the rest stays, so "x12" becomes "012". Too few & lose all the
    // IDs; a single bad part loses just itself, as in "4x&17". A missing record or form is written
    // as -1 and a missing field as 0, which is also what a number too large for 32 bits ends as.
    const struct {
        const char* text;
        int kind;
        bool anyId;
        const char* writtenBack;
    } cases[] = {
        {"", 0, false, "0"},
        {"9whatever", -1, false, "0"},
        {"7", -1, false, "0"},
        {"x12", 0, false, "012"},
        {"4x&17", 4, true, "4-1&17"},
        {"417", 4, false, "4-1&0"},
        {"5a&b&c", 5, false, "5-1&-1&0"},
        {"5250&3", 5, false, "5-1&-1&0"},
        {"399999999999", 3, false, "30"},
        {"3 12 ", 3, true, "312"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RightTextParts p = ReadRightText(QString::fromLatin1(c.text));
        EXPECT_EQ(p.Kind, c.kind);
        // Tests whether an ID is present, not its value; an ID of 0 would count as well.
        EXPECT_EQ(p.RecordID || p.FormID || p.FieldID, c.anyId);
        EXPECT_EQ(WriteRightText(p), QString::fromLatin1(c.writtenBack));
        // What is written back reads back the same.
        EXPECT_EQ(WriteRightText(ReadRightText(WriteRightText(p))), WriteRightText(p));
    }
}

// Sets up two forms, Clients (7) and Books (8), in memory. Their fields use the same IDs from 11
// on, so field 11 is Name in one and Title in the other, and a field ID means something only
// together with its form.
class RuleWizardTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        const char* names[2][3] = {{"Name", "City", "Price"}, {"Title", "Year", ""}};
        for (int f = 0; f < 2; ++f) {
            FormDef& form = m.Forms[f];
            form.ID = 7 + f;
            form.Name = f == 0 ? QStringLiteral("Clients") : QStringLiteral("Books");
            form.Elements.clear();
            for (int i = 0; i < 3; ++i) {
                // The empty name leaves Books with two fields.
                if (!*names[f][i])
                    continue;
                ElementDef e;
                e.ID = 11 + i;
                e.Kind = kElementText;
                e.Name = QString::fromLatin1(names[f][i]);
                form.Elements.push_back(e);
            }
            // A label is no field a condition can test; it is there so that the list's count would
            // show it if it were offered.
            ElementDef label;
            label.ID = 20;
            label.Kind = kElementLabel;
            label.Name = QStringLiteral("A label");
            form.Elements.push_back(label);
            form.ElementCount = static_cast<int16_t>(form.Elements.size());
        }
    }
    // Edits the condition of form index 0; body runs on the shown page.
    RuleCondition Edit(const RuleCondition& c, bool& ok, std::function<void(WizardForm&)> body,
                       int32_t formIndex = 0)
    {
        // Queued before EditRule, which does not return until the page is closed. The body has to
        // close it by Finish or Cancel.
        uitest::Later([body] {
            uitest::Pump();
            WizardForm& w = ui::Default<WizardForm>();
            // A failed ASSERT leaves just this lambda, so the body does not run on a page that is
            // not shown.
            ASSERT_TRUE(w.Visible());
            body(w);
        });
        int16_t mode = 4;
        return EditRule(c, formIndex, mode, ok);
    }
};

TEST_F(RuleWizardTest, ANewConditionOpensOnTheFirstFieldAndFinishesAsShown)
{
    RuleCondition fresh;
    fresh.FieldID = kCondNotChosen;
    bool ok = false;
    QString sentence;
    const RuleCondition back = Edit(fresh, ok, [&](WizardForm& w) {
        RulePage& p = w.Rule;
        EXPECT_TRUE(p.RuleFrame.Visible());
        EXPECT_TRUE(w.GetHelpButt.Visible());
        EXPECT_EQ(p.RuleField0.ListCount(), 5);  // three fields, formula, system value
        EXPECT_EQ(p.RuleField0.ListIndex(), 0);
        EXPECT_EQ(p.RuleField1.ListIndex(), 0);
        EXPECT_EQ(p.RuleNotCheck.Value(), ui::vbUnchecked);
        EXPECT_EQ(p.RuleField2.ItemData(p.RuleField2.ListIndex()), 0);
        // Kept for later, because it can be compared only with the finished condition, which
        // exists after the page has closed.
        sentence = p.RuleLab5.Caption();
        uitest::Click(w.FinButt);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.Operator, 1);
    EXPECT_EQ(back.FieldID, 11);
    // Just the kind digit, with no text behind it.
    EXPECT_EQ(back.Value, QStringLiteral("0"));
    EXPECT_EQ(GetParLong(back.Params, QStringLiteral("skip_if_empty")), 0);
    // Tells a stored 0 from a missing key, for which the value alone might look the same.
    EXPECT_TRUE(ParFound());
    EXPECT_TRUE(sentence.endsWith(QLatin1Char('.')));
    EXPECT_EQ(sentence, ConditionText(7, back) + QLatin1Char('.'));
}

TEST_F(RuleWizardTest, TheNegationStaysUntilTheLeftSideChanges)
{
    RuleCondition c;
    c.FieldID = 12;
    // The sign carries the negation and the number the operator, so -3 is operator 3 with the Not
    // box ticked.
    c.Operator = -3;
    c.Value = QStringLiteral("1Paris");
    bool ok = false;
    RuleCondition back = Edit(c, ok, [](WizardForm& w) {
        EXPECT_EQ(w.Rule->RuleNotCheck.Value(), ui::vbChecked);
        EXPECT_EQ(w.Rule->Rule2Text.Text(), QStringLiteral("Paris"));
        uitest::Click(w.FinButt);
    });
    EXPECT_EQ(back.Operator, -3);
    EXPECT_EQ(back.Value, QStringLiteral("1Paris"));
    // Starts again from the stored condition. Choosing another field clears the box, so the
    // operator comes back as 3.
    back = Edit(c, ok, [](WizardForm& w) {
        uitest::ChooseItem(w.Rule->RuleField0, 2);
        EXPECT_EQ(w.Rule->RuleNotCheck.Value(), ui::vbUnchecked);
        uitest::Click(w.FinButt);
    });
    EXPECT_EQ(back.Operator, 3);
    EXPECT_EQ(back.FieldID, 13);
}

TEST_F(RuleWizardTest, CancelGivesTheConditionBackUnchanged)
{
    RuleCondition c;
    c.FieldID = 12;
    c.Operator = 2;
    c.Value = QStringLiteral("317");
    c.Params = QStringLiteral("kept");
    // Starts as true, so that the false below must have been set by the cancel.
    bool ok = true;
    const RuleCondition back = Edit(c, ok, [](WizardForm& w) {
        // Changes the field and the negation first; otherwise an unchanged result would prove
        // nothing.
        uitest::ChooseItem(w.Rule->RuleField0, 0);
        uitest::Click(w.Rule->RuleNotCheck);
        uitest::Click(w.CancelButt);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(back, c);
    EXPECT_FALSE(ConditionEdit().ConditionEditOK);
}

TEST_F(RuleWizardTest, SwitchingTheKindDropsTheValueForTheKindsDefaults)
{
    RuleCondition c;
    c.FieldID = 11;
    c.Operator = 3;
    c.Value = QStringLiteral("1Paris");
    // Kind 3 falls to the first field, kind 4 to the first form and its first field, and kind 5 to
    // no record, form or field. Kind 2 holds text like kind 1, so there "Paris" stays and only the
    // digit changes.
    const struct {
        int kind;
        const char* value;
    } cases[] = {{3, "311"}, {4, "47&11"}, {5, "5-1&-1&0"}, {2, "2Paris"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        bool ok = false;
        const RuleCondition back = Edit(c, ok, [&](WizardForm& w) {
            RulePage& p = w.Rule;
            // Looks the kind up by its item data, as its place in the list need not equal its
            // number.
            for (int i = 0; i < p.RuleField2.ListCount(); ++i)
                if (p.RuleField2.ItemData(i) == k.kind)
                    uitest::ChooseItem(p.RuleField2, i);
            uitest::Click(w.FinButt);
        });
        EXPECT_EQ(back.Value, QString::fromLatin1(k.value));
    }
    bool ok = false;
    const RuleCondition formula = Edit(c, ok, [&](WizardForm& w) {
        RulePage& p = w.Rule;
        uitest::ChooseItem(p.RuleField2, p.RuleField2.ListCount() - 1);
        EXPECT_EQ(p.Rule2FormulaButt.Caption(), GetText(1262, 1));
        uitest::Click(w.FinButt);
    });
    // A formula is stored encoded behind its kind digit, and a new one starts as "0".
    EXPECT_EQ(formula.Value, QStringLiteral("6") + EncodeText(QStringLiteral("0")));
}

TEST_F(RuleWizardTest, DamagedStoredConditionsOpenWithTheNearestDefaults)
{
    // Only the damaged part is replaced. An operator out of range becomes 1 and a missing field
    // the first one, 11, while the value "1a" stays. A right side that names something gone falls
    // to its kind's defaults: "499&11" names form 99, so it becomes "47&11".
    const struct {
        const char* what;
        int16_t op;
        int32_t field;
        const char* value;
        int16_t opBack;
        int32_t fieldBack;
        const char* valueBack;
    } cases[] = {
        {"operator 0", 0, 12, "1a", 1, 12, "1a"},
        {"operator 55", 55, 12, "1a", 1, 12, "1a"},
        {"a field gone", 2, 99, "1a", 2, 11, "1a"},
        {"kind digit 8", 2, 12, "8zzz", 2, 12, "0"},
        {"kind 3 of no field", 2, 12, "3999", 2, 12, "311"},
        {"kind 4 without &", 2, 12, "47", 2, 12, "47&11"},
        {"kind 4 of parts no number", 2, 12, "4x&y", 2, 12, "47&11"},
        {"kind 4 of a form gone", 2, 12, "499&11", 2, 12, "47&11"},
        {"kind 5 of a record gone", 2, 12, "5999&7&11", 2, 12, "5-1&-1&0"},
        {"kind 5 without two &", 2, 12, "5999&7", 2, 12, "5-1&-1&0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RuleCondition stored;
        stored.Operator = c.op;
        stored.FieldID = c.field;
        stored.Value = QString::fromLatin1(c.value);
        bool ok = false;
        // Finish is clicked with nothing touched, so any difference comes from how the page opened
        // the condition.
        const RuleCondition back = Edit(stored, ok, [](WizardForm& w) { uitest::Click(w.FinButt); });
        EXPECT_TRUE(ok);
        EXPECT_EQ(back.Operator, c.opBack);
        EXPECT_EQ(back.FieldID, c.fieldBack);
        EXPECT_EQ(back.Value, QString::fromLatin1(c.valueBack));
    }
}

TEST_F(RuleWizardTest, WithoutAFormTheOtherFormsKindIsNotOffered)
{
    RuleCondition c;
    c.FieldID = kCondFormulaField;
    bool ok = false;
    Edit(
        c, ok,
        [](WizardForm& w) {
            RulePage& p = w.Rule;
            // With form index -1 there are no fields to offer; the formula and the system value
            // remain.
            EXPECT_EQ(p.RuleField0.ListCount(), 2);
            EXPECT_EQ(p.RuleField0.ItemData(p.RuleField0.ListIndex()), kCondFormulaField);
            EXPECT_TRUE(p.Rule1FormulaButt.Visible());
            EXPECT_EQ(p.RuleField2.ListCount(), 6);
            // Checks by item data which kind is missing, since the count alone would not tell.
            for (int i = 0; i < p.RuleField2.ListCount(); ++i)
                EXPECT_NE(p.RuleField2.ItemData(i), 4);
            uitest::Click(w.CancelButt);
        },
        -1);
}

TEST_F(RuleWizardTest, AConditionListNeverReachesThePageAndComesBackInTheCurrentForm)
{
    RuleSet inner;
    inner.Count = 2;
    EnsureConditionCapacity(inner, 3);
    ConditionAt(inner, 1).FieldID = 11;
    ConditionAt(inner, 1).Operator = 3;
    ConditionAt(inner, 1).Value = QStringLiteral("1x");
    RuleCondition c;
    c.FieldID = kCondNestedList;
    c.FieldText = ConditionsToString(inner);
    bool ok = true;
    bool wizardSeen = false;
    uitest::Later([&] {
        uitest::Pump();
        // The window may not exist at all, which counts as not seen, just like a hidden one.
        const ui::Window* wizard = ui::FindForm(QStringLiteral("WizardForm"));
        wizardSeen = wizard && wizard->Visible();
        // The nested list opens in an options window, which has to be closed for EditRule to
        // return.
        for (OptionsForm* f : ShownOptionsForms())
            uitest::Click(f->CancelButt);
    });
    int16_t mode = 0;
    const RuleCondition back = EditRule(c, 0, mode, ok);
    EXPECT_FALSE(wizardSeen);
    EXPECT_FALSE(ok);
    EXPECT_EQ(back.FieldID, kCondNestedList);
    // Even after a cancel the list comes back read and rewritten, so the expected text is made by
    // the same round trip and not taken from the input.
    EXPECT_EQ(back.FieldText, ConditionsToString(ConditionsFromString(c.FieldText, true)));
}

TEST_F(RuleWizardTest, PicturesOfThePageForEachKind)
{
    for (int kind = 0; kind < kRightKinds; ++kind) {
        RuleCondition c;
        c.FieldID = 11;
        // The negative operator shows the ticked Not box in one of the pictures.
        c.Operator = kind == 1 ? -4 : 3;
        // One value for each kind, in the order of the kind numbers; a new kind needs an entry
        // here. "48&12" is the field Year of Books.
        const char* values[] = {"0Dear [Name]", "1Paris", "2[Price]*2", "313", "48&12", "5-1&-1&0", "6"};
        c.Value = QString::fromLatin1(values[kind]);
        // The formula is encoded at run time, so the table holds its kind digit alone.
        if (kind == 6)
            c.Value += EncodeText(QStringLiteral("1+1"));
        bool ok = false;
        Edit(c, ok, [kind](WizardForm& w) {
            EXPECT_FALSE(uitest::Capture(w, QStringLiteral("condition_page_kind%1").arg(kind)).isEmpty());
            uitest::Click(w.CancelButt);
        });
    }
}

}  // namespace
