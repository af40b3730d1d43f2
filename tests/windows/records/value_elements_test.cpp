/*
 * Drives the fields of a shown record by choosing, clicking, typing and pressing Enter, and checks
 * what ends up in the record, in the control and in the form's own settings. The fields come from
 * ValueForm; ShowValues makes a form and a record from it and shows them. Dialogs are answered by
 * a function that has to be installed before the key or choice that opens them. Change handling is
 * observed through marks_, which a test clears just before the step it measures.
 */
#include "windows/records/record_show_fixture.h"

#include "windows/records/combo_lists.h"
#include "windows/render/element_controls.h"
#include "windows/records/element_actions_fixture.h"

#include "actions/action_context.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/pickers.h"
#include "data/element_prep.h"
#include "engine/model/forms_element.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_results.h"
#include "startup/text_table.h"

using namespace recordtest;

namespace {

// The ids start at 1, while positions in the form's Elements start at 0: kChoice has id 1 and sits
// at Elements[0]. ValueForm has to list the elements in this order for that to hold.
enum : int32_t { kChoice = 1, kTick, kPick, kAsk, kFixed };

// canEdit and atType are raw parameter texts, "0" or "1", and reach kChoice and kAsk alone. kFixed
// keeps canedit at 0 and has no change action, whatever the caller passes.
std::vector<ElementDef> ValueForm(const QString& canEdit, const QString& atType, const QString& action)
{
    // Rows are 900 apart and 800 high, so neighbours do not overlap: row 2 runs from 1900 to 2700
    // and row 3 starts at 2800.
    auto at = [](int32_t id, int16_t kind, const char* name, int row, const QString& params) {
        return formtest::El(id, kind, QString::fromLatin1(name), 100, 100 + row * 900, 2500, 800, params);
    };
    // Three fields share one mark, so marks_ tells how often change handling ran but not for which
    // field; the stored value tells that.
    const QString changed = MarkAction(QStringLiteral("changed"));
    return {
        at(kChoice, 4, "Colour", 0,
           Pars({{"liststr", "red\r\ngreen"},
                 {"combo_sort", "2"},
                 {"canedit", canEdit},
                 {"onchange_use", "1"},
                 {"onchange", changed}})),
        at(kTick, 5, "Done", 1, Pars({{"onchange_use", "1"}, {"onchange", changed}})),
        at(kPick, 7, "Tags", 2,
           Pars({{"liststr", "x\r\ny\r\nz"},
                 {"list_sort", "2"},
                 {"onchange_use", "1"},
                 {"onchange", changed}})),
        at(kAsk, 10, "Ask", 3, Pars({{"at_type", atType}, {"action", action}})),
        at(kFixed, 4, "Fixed", 4, Pars({{"liststr", "a\r\nb"}, {"combo_sort", "2"}, {"canedit", "0"}})),
    };
}

class ValueElementTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        // The action reports into marks_ itself, so clearing the list between two steps is enough
        // to start counting afresh.
        InstallMarkAction(marks_);
    }
    void TearDown() override
    {
        // Answerers and arms can capture locals of the test body by reference. Those are gone by
        // now, so the functions must be dropped before anything could call them again.
        ResetInputAnswerer();
        ResetDialogResults();
        ResetActionArms();
        RecordShowTest::TearDown();
    }
    // Each call makes a new form and a new record, so a list changed in one pass of a loop does
    // not reach the next. The record starts with "red" in kChoice and no value given for the other
    // fields.
    int32_t ShowValues(const QString& canEdit = QStringLiteral("1"),
                       const QString& atType = QStringLiteral("0"), const QString& action = QString())
    {
        const int32_t formID = MakeForm(ValueForm(canEdit, atType, action));
        const int32_t id = NewRecord(folder_, {{kChoice, "red"}}, formID);
        EXPECT_TRUE(Show(id));
        return id;
    }
    // Reads the record now shown, so it has a meaning only once Show has succeeded.
    QString Stored(int32_t id) { return zqGetData(Model().RecordNow, id); }
    QStringList marks_;
};

// Choosing a value stores it and runs the field's change handling once.
TEST_F(ValueElementTest, ChoosingAValueRunsTheChangeHandling)
{
    ShowValues();
    FormHost& h = Host();
    // Item positions count from 0: item 1 of red, green is green, and item 2 of x, y, z is z. A
    // ticked flag is stored as 1.
    struct Case {
        const char* what;
        std::function<void()> choose;
        int32_t field;
        const char* stored;
    } cases[] = {
        {"combo", [&] { uitest::ChooseItem(h.SomeCombo(C(kChoice)), 1); }, kChoice, "green"},
        {"flag", [&] { uitest::Click(h.SomeFlag(C(kTick))); }, kTick, "1"},
        {"list", [&] { uitest::ChooseItem(h.SomeP(C(kPick)), 2); }, kPick, "z"},
    };
    for (const Case& c : cases) {
        marks_.clear();
        c.choose();
        EXPECT_EQ(Stored(c.field), c.stored) << c.what;
        // Comparing the whole list catches a missing run as well as a second one.
        EXPECT_EQ(marks_, QStringList{"changed"}) << c.what;
    }
}

// The entry that stands for editing the list opens the list as lines of text; the form
// keeps the new list for every record.
TEST_F(ValueElementTest, TheEditingEntryEditsTheListForEveryRecord)
{
    ShowValues();
    ui::ComboBox& combo = Host().SomeCombo(C(kChoice));
    // Item data of 1 marks the editing entry, which comes last. The steps below rely on that
    // position.
    ASSERT_EQ(combo.ItemData(combo.ListCount() - 1), 1);
    QString offered;
    // The answer argument works both ways: it arrives with the text the dialog offers and leaves
    // with the reply.
    SetInputAnswerer([&](const QString&, QString& answer) {
        offered = answer;
        answer = QStringLiteral("red\r\nblue\r\ngreen");
        return true;
    });
    marks_.clear();
    uitest::ChooseItem(combo, combo.ListCount() - 1);
    EXPECT_EQ(offered, "red\r\ngreen");
    EXPECT_EQ(GetPar(Def(kChoice).Params, "liststr"), "red\r\nblue\r\ngreen");
    // The loop stops one short to leave out the editing entry.
    QStringList shown;
    for (int i = 0; i < combo.ListCount() - 1; ++i)
        shown << combo.List(i);
    EXPECT_EQ(shown, (QStringList{"red", "blue", "green"}));
    // The record keeps its value, and nothing was chosen.
    EXPECT_EQ(Stored(kChoice), "red");
    EXPECT_EQ(combo.Text(), "red");
    EXPECT_TRUE(marks_.isEmpty());
    // Saved with the forms: read again, the form has the new list.
    ASSERT_TRUE(neLoadAllFR(true));
    PrepareAllElements();
    EXPECT_EQ(GetPar(Model().Forms[formIndex_].Elements[0].Params, "liststr"), "red\r\nblue\r\ngreen");
}

// A combo of values from records has no list of its own: its editing entry asks for a new
// value of this record.
TEST_F(ValueElementTest, TheEditingEntryOfValuesFromRecordsTakesANewValue)
{
    struct Case {
        const char* name;
        bool confirm;
        const char* stored;
        int changes;
    } cases[] = {
        {"confirmed", true, "amber", 1},
        {"cancelled", false, "red", 0},
    };
    for (const Case& c : cases) {
        ShowValues();
        SetPar(Def(kChoice).Params, "combo_type", "2");
        // The combo was already filled when the record was shown, so it is filled again for the
        // changed type to count.
        FillComboElement(Host(), formIndex_, 0, Model().RecordNow);
        ui::ComboBox& combo = Host().SomeCombo(C(kChoice));
        ASSERT_EQ(combo.ItemData(combo.ListCount() - 1), 1) << c.name;
        EXPECT_EQ(combo.List(combo.ListCount() - 1), GetText(5465, 1)) << c.name;
        QString offered;
        SetInputAnswerer([&](const QString&, QString& answer) {
            offered = answer;
            // The reply is written even when the dialog is cancelled, so the second case proves
            // that a refused reply is ignored and red stays.
            answer = QStringLiteral("amber");
            return c.confirm;
        });
        marks_.clear();
        uitest::ChooseItem(combo, combo.ListCount() - 1);
        // The dialog starts from the record's value here, not from the lines of the list.
        EXPECT_EQ(offered, "red") << c.name;
        EXPECT_EQ(Stored(kChoice), c.stored) << c.name;
        EXPECT_EQ(combo.Text(), c.stored) << c.name;
        EXPECT_EQ(marks_.size(), c.changes) << c.name;
        // The form's settings are untouched.
        EXPECT_EQ(GetPar(Def(kChoice).Params, "liststr"), "red\r\ngreen") << c.name;
        Leave();
    }
}

// Enter opens the dialog only if canedit is 1. A new value is appended to liststr and chosen at
// once: blue turns red, green into red, green, blue and is stored. A value already listed, or an
// empty one, changes neither the list nor the record.
TEST_F(ValueElementTest, EnterInAnEditableComboAddsAValue)
{
    struct Case {
        const char* canEdit;
        const char* answer;
        const char* list;
        const char* stored;
    } cases[] = {
        {"1", "blue", "red\r\ngreen\r\nblue", "blue"},
        {"1", "green", "red\r\ngreen", "red"},  // already there: nothing added or chosen
        {"1", "", "red\r\ngreen", "red"},
        {"0", "blue", "red\r\ngreen", "red"},  // the list is not the user's to change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.canEdit, c.answer).toStdString());
        ShowValues(QString::fromLatin1(c.canEdit));
        // Counts the dialogs, since with canedit 0 an unchanged list alone would not show that
        // none was opened.
        int asked = 0;
        SetInputAnswerer([&](const QString&, QString& answer) {
            ++asked;
            answer = QString::fromLatin1(c.answer);
            return true;
        });
        ui::ComboBox& combo = Host().SomeCombo(C(kChoice));
        uitest::PressKey(combo, 13);
        EXPECT_EQ(asked, QString::fromLatin1(c.canEdit) == "1" ? 1 : 0);
        EXPECT_EQ(GetPar(Def(kChoice).Params, "liststr"), c.list);
        EXPECT_EQ(Stored(kChoice), c.stored);
        if (QString::fromLatin1(c.stored) == "blue") {
            EXPECT_EQ(combo.Text(), "blue");
            // The editing entry stays last.
            EXPECT_EQ(combo.ItemData(combo.ListCount() - 1), 1);
        }
        Leave();
    }
}

// Enter in an action text runs its action with the typed text as "input"; with at_type 0 the
// text also answers the action's first question, and only that one.
TEST_F(ValueElementTest, AnActionTextRunsItsActionWithTheTypedText)
{
    std::vector<QString> answers;
    // Assigning the table drops the arms it held until now, so this one stands alone for the test.
    ActionArms() = {{QStringLiteral("t_mark"), [&](ArmCall& c) {
                         const QString* input = FindContextValue(c.Ctx, QStringLiteral("input"));
                         // A missing input is recorded as an empty string, which then fails
                         // against the expected "hello".
                         answers.push_back(input ? *input : QString());
                         // It takes two questions to see that the typed text answers one at most:
                         // at_type 0 gives hello, hello, asked, and at_type 1 gives hello, asked,
                         // asked.
                         for (int i = 0; i < 2; ++i) {
                             bool ok = false;
                             answers.push_back(InputText(QStringLiteral("q"), QString(), false, ok));
                         }
                     }}};
    struct Case {
        const char* atType;
        std::vector<QString> expected;  // input, first answer, second answer
    } cases[] = {
        {"0", {"hello", "hello", "asked"}},
        {"1", {"hello", "asked", "asked"}},
    };
    for (const Case& c : cases) {
        ShowValues(QStringLiteral("1"), QString::fromLatin1(c.atType), MarkAction(QStringLiteral("x")));
        SetInputAnswerer([](const QString&, QString& answer) {
            answer = QStringLiteral("asked");
            return true;
        });
        answers.clear();
        ui::TextBox& box = Host().SomeAT(C(kAsk));
        uitest::Focus(box);
        uitest::Type(box, QStringLiteral("hello"));
        uitest::PressKey(box, 13);
        EXPECT_EQ(answers, c.expected) << c.atType;
        EXPECT_EQ(box.Text(), "") << c.atType;
        // A preset answer left over would answer some later, unrelated question.
        EXPECT_EQ(DialogResults().PresetAnswerCount, 0);
        Leave();
    }
}

// A value missing from the list is added for the record that holds it, and only for it:
// the next record is not offered the values of the records shown before.
TEST_F(ValueElementTest, AValueMissingFromTheListIsAddedForItsOwnRecordOnly)
{
    // With canedit 0 the combo has no editing entry, so entries() can compare the whole list
    // without leaving out the last item.
    const int32_t formID = MakeForm(ValueForm(QStringLiteral("0"), QStringLiteral("0"), QString()));
    const int32_t first = NewRecord(folder_, {{kChoice, "purple"}}, formID);
    const int32_t second = NewRecord(folder_, {{kChoice, "orange"}}, formID);
    const int32_t third = NewRecord(folder_, {{kChoice, "green"}}, formID);
    ASSERT_TRUE(Show(first));
    // The reference is kept across all three records, which relies on their shared form keeping
    // the same control in use.
    ui::ComboBox& combo = Host().SomeCombo(C(kChoice));
    const auto entries = [&] {
        QStringList all;
        for (int i = 0; i < combo.ListCount(); ++i)
            all << combo.List(i);
        return all;
    };
    EXPECT_EQ(entries(), (QStringList{"red", "green", "purple"}));
    EXPECT_EQ(combo.Text(), "purple");
    ASSERT_TRUE(Show(second));
    EXPECT_EQ(entries(), (QStringList{"red", "green", "orange"}));
    EXPECT_EQ(combo.Text(), "orange");
    // Position 2 is the added entry, right after the two from the list, so the value is chosen as
    // an item and not merely shown as text.
    EXPECT_EQ(combo.ListIndex(), 2);
    ASSERT_TRUE(Show(third));
    // Green is in the list already, so nothing is added, and the orange of the record before has
    // to be gone.
    EXPECT_EQ(entries(), (QStringList{"red", "green"}));
    EXPECT_EQ(combo.Text(), "green");
}

}  // namespace
