#include "windows/records/record_show_fixture.h"

#include "windows/records/element_actions_fixture.h"

#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/records/math_value.h"
#include "formula/calc_fields.h"
#include "formula/formula_check.h"
#include "windows/render/form_layout.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QDir>

using namespace recordtest;

namespace {

enum : int32_t { kMasked = 1, kDate, kNumberExp, kSecret, kSum, kPlain };

std::vector<ElementDef> EntryForm(const QString& mask)
{
    auto at = [](int32_t id, const char* name, int row, const QString& params) {
        return formtest::El(id, 2, QString::fromLatin1(name), 100, 100 + row * 500, 2500, 400, params);
    };
    return {
        at(kMasked, "Code", 0, Pars({{"ttype", "0"}, {"tformat", mask}})),
        at(kDate, "Day", 1, Pars({{"ttype", "3"}})),
        at(kNumberExp, "Amount", 2, Pars({{"ttype", "5"}, {"mathexp", "1"}})),
        at(kSecret, "Secret", 3, Pars({{"ttype", "1"}})),
        at(kSum, "Sum", 4, Pars({{"ttype", "2"}})),
        at(kPlain, "Plain", 5, Pars({{"ttype", "0"}})),
    };
}

// Answers the next input window once it is up.
void WhenInputIsUp(std::function<void(InputForm&)> body)
{
    uitest::Later(
        [body] {
            for (ui::Window* w : ui::Forms())
                if (auto* input = dynamic_cast<InputForm*>(w); input && input->Visible()) {
                    uitest::Pump();
                    body(*input);
                    return;
                }
            WhenInputIsUp(body);
        },
        10);
}

class TextEntryTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        MessageBoxes().Beep = [this] { ++beeps_; };
    }
    void TearDown() override
    {
        ResetDatePickerHook();
        ResetInputAnswerer();
        ResetDialogResults();
        ResetTextTable();
        ResetActionArms();
        RecordShowTest::TearDown();
    }
    // Shows a fresh record of the entry form; the mask of its masked text is given.
    int32_t ShowEntry(const QString& mask = QStringLiteral("##-##"),
                      std::vector<std::pair<int32_t, QString>> values = {})
    {
        const int32_t formID = MakeForm(EntryForm(mask));
        const int32_t id = NewRecord(folder_, values, formID);
        EXPECT_TRUE(Show(id));
        return id;
    }
    ui::TextBox& Box(int32_t id) { return Host().SomeText(C(id)); }
    QString Stored(int32_t id) { return zqGetData(Model().RecordNow, id); }

    int beeps_ = 0;
};

TEST_F(TextEntryTest, AMaskPutsInItsLiteralsAndRefusesWhatDoesNotFit)
{
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;  // what the box holds afterwards
        int cursor;
        const char* stored;
        int beeps;
    } cases[] = {
        {"##-##", "12", "12-", 3, "", 0},
        {"##-##", "12a", "12-", 3, "", 1},
        {"##-##", "1234", "12-34", 5, "12-34", 0},
        {"##-##", "123", "12-3", 4, "", 0},
        {"##-##", "12-", "12-", 3, "", 1},
        {"X#", "a1", "a1", 2, "a1", 0},
        {"X#", "11", "", 0, "", 2},
        {"X#", "aa", "a", 1, "", 1},
        {"X#", "a1b", "a1", 2, "a1", 0},  // the box takes no more than the mask
        // A refused first character leaves the leading literal in the box.
        {"(###)", "1", "(", 1, "", 1},
        {"(###)", "(123", "(123)", 5, "(123)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 typed %2").arg(c.mask, c.typed).toStdString());
        ShowEntry(QString::fromLatin1(c.mask));
        beeps_ = 0;
        ui::TextBox& box = Box(kMasked);
        uitest::Focus(box);
        uitest::Type(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(box.SelStart(), c.cursor);
        EXPECT_EQ(Stored(kMasked), c.stored);
        EXPECT_EQ(beeps_, c.beeps);
        Leave();
    }
}

TEST_F(TextEntryTest, BackspaceAfterALiteralPutsItBackBehindTheCursor)
{
    ShowEntry();
    ui::TextBox& box = Box(kMasked);
    uitest::Focus(box);
    uitest::Type(box, QStringLiteral("12"));
    ASSERT_EQ(box.Text(), "12-");
    uitest::PressKey(box, 8);
    EXPECT_EQ(box.Text(), "12-");
    EXPECT_EQ(box.SelStart(), 2);
    // Typing on goes on after the literal.
    uitest::Type(box, QStringLiteral("3"));
    EXPECT_EQ(Stored(kMasked), "");
}

TEST_F(TextEntryTest, ABlankTextClearsTheField)
{
    ShowEntry(QStringLiteral("##"), {{kPlain, "old"}});
    ui::TextBox& box = Box(kPlain);
    uitest::Focus(box);
    box.SetText(QStringLiteral("   "));
    EXPECT_EQ(Stored(kPlain), "");
}

TEST_F(TextEntryTest, TheDatePickerStoresTheChosenDay)
{
    struct Case {
        bool choose;
        const char* stored;
    } cases[] = {{true, "2024-03-07"}, {false, "2023-01-02"}};
    for (const Case& c : cases) {
        QDate offered;
        DatePickerHook() = [&](QDate& date) {
            offered = date;
            date = QDate(2024, 3, 7);
            return c.choose;
        };
        ShowEntry(QStringLiteral("##"), {{kDate, "2023-01-02"}});
        uitest::Focus(Box(kDate));
        uitest::DblClick(Box(kDate));
        // The picker starts at the stored day.
        EXPECT_EQ(offered, QDate(2023, 1, 2)) << c.choose;
        EXPECT_EQ(Stored(kDate), c.stored) << c.choose;
        Leave();
    }
}

// A number may be entered as a calculation: the field holds the result, the record keeps
// the calculation beside it until the user types a number over it.
TEST_F(TextEntryTest, ANumberEnteredAsACalculationKeepsTheCalculation)
{
    ShowEntry();
    // Shown, so that it takes the focus back from the input windows.
    window_->Show();
    ui::TextBox& box = Box(kNumberExp);
    uitest::Focus(box);
    const auto answer = [](const QString& entry) {
        WhenInputIsUp([entry](InputForm& input) {
            input.Text1.SetText(entry);
            uitest::Click(input.OkButt);
        });
    };
    answer(QStringLiteral("12*3+4"));
    uitest::PressKey(box, 13);
    EXPECT_EQ(Stored(kNumberExp), "40");
    EXPECT_EQ(GetPar(Stored(-55), QString::number(kNumberExp)), "12*3+4");
    // On focus the box shows both.
    uitest::Focus(Box(kPlain));
    uitest::Focus(box);
    EXPECT_EQ(box.Text(), "40 (12*3+4)");
    // A plain number entered the same way leaves no calculation behind.
    answer(QStringLiteral("7"));
    uitest::PressKey(box, 13);
    EXPECT_EQ(Stored(kNumberExp), "7");
    EXPECT_EQ(GetPar(Stored(-55), QString::number(kNumberExp)), "");
    answer(QStringLiteral("2*3"));
    uitest::PressKey(box, 13);
    ASSERT_EQ(GetPar(Stored(-55), QString::number(kNumberExp)), "2*3");
    // Typing over it drops the calculation.
    box.SetText(QString());
    uitest::Type(box, QStringLiteral("41"));
    EXPECT_EQ(Stored(kNumberExp), "41");
    EXPECT_EQ(GetPar(Stored(-55), QString::number(kNumberExp)), "");
    window_->Hide();
}

// A typed number once went around the rules of number boxes: leading zeros, a second sign
// or point and letters were stored as typed.
TEST_F(TextEntryTest, ATypedNumberFollowsTheRulesOfNumberBoxes)
{
    ShowEntry();
    ui::TextBox& box = Box(kNumberExp);
    const std::pair<const char*, const char*> cases[] = {
        {"1,5", "1.5"}, {"007", "7"}, {"-2-", "2"}, {"12a5", "12.5"}, {"1.2.3", "1.23"}, {"-0.5", "-0.5"},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        box.SetText(QString());
        uitest::Type(box, QString::fromLatin1(typed));
        EXPECT_EQ(Stored(kNumberExp), QString::fromLatin1(stored));
        EXPECT_EQ(box.Text(), QString::fromLatin1(stored));
    }
}

TEST_F(TextEntryTest, ACancelledCalculationChangesNothing)
{
    ShowEntry(QStringLiteral("##"), {{kNumberExp, "5"}});
    ui::TextBox& box = Box(kNumberExp);
    uitest::Focus(box);
    WhenInputIsUp([](InputForm& input) {
        input.Text1.SetText(QStringLiteral("1+"));
        uitest::Click(input.CancelButt);
    });
    uitest::PressKey(box, 13);
    EXPECT_EQ(Stored(kNumberExp), "5");
    EXPECT_EQ(Stored(-55), "");
}

// The edit-field action asks for the value, in password mode for a password.
TEST_F(TextEntryTest, TheEditFieldActionAsksForTheValue)
{
    ShowEntry(QStringLiteral("##"), {{kSecret, "old"}, {kPlain, "was"}});
    QStringList prompts;
    SetInputAnswerer([&](const QString& prompt, QString& answer) {
        prompts << prompt;
        answer = prompts.size() == 1 ? QStringLiteral("n3w") : QStringLiteral("now");
        return true;
    });
    LoadEnglishTexts();
    bool action = true;
    CommitTextElement(Host(), Model().RecordNow, formIndex_, C(kSecret), action);
    action = true;
    CommitTextElement(Host(), Model().RecordNow, formIndex_, C(kPlain), action);
    EXPECT_EQ(Stored(kSecret), "n3w");
    EXPECT_EQ(Stored(kPlain), "now");
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_TRUE(prompts[0].contains("Secret")) << prompts[0].toStdString();
    // A cancelled question leaves the value.
    SetInputAnswerer([](const QString&, QString&) { return false; });
    action = true;
    CommitTextElement(Host(), Model().RecordNow, formIndex_, C(kPlain), action);
    EXPECT_EQ(Stored(kPlain), "now");
}

// A double click works a calculated field out again on the main window, after the
// calculation error that stopped calculating is cleared; a record window leaves it.
TEST_F(TextEntryTest, ADoubleClickCalculatesAgainOnTheMainWindowOnly)
{
    CompiledFormula compiled;
    ASSERT_EQ(CheckFormula(QStringLiteral("2*21"), compiled).Number, -1);
    const QString formula = MakeMathValue(QStringLiteral("2*21"), compiled);
    const int32_t id = ShowEntry(QStringLiteral("##"), {{kSum, formula}});
    CalcFields().CalcErrorPending = true;
    uitest::DblClick(Box(kSum));
    EXPECT_FALSE(CalcFields().CalcErrorPending);
    // The field keeps its formula.
    EXPECT_TRUE(IsMathField(Stored(kSum)));
    EXPECT_EQ(Box(kSum).Text(), "42");

    formtest::HostWindow other;
    frSet(other.Host, static_cast<int16_t>(formIndex_), false);
    RecordData r;
    neLoadZqRec(id, r, false, true);
    other.Host.FormRecordID = id;
    UpdateRecordDisplay(other.Host, r);
    CalcFields().CalcErrorPending = true;
    bool action = false;
    CommitTextElement(other.Host, r, static_cast<int16_t>(formIndex_), C(kSum), action);
    EXPECT_TRUE(CalcFields().CalcErrorPending);
    CalcFields().CalcErrorPending = false;
}

// Enter finishes the edit once: the change action and the element's event 3 run, and
// leaving the box afterwards finds nothing left to finish.
TEST_F(TextEntryTest, EnterFinishesTheEditOnceAndRunsEventThree)
{
    QStringList marks;
    InstallMarkAction(marks);
    std::vector<ElementDef> form = EntryForm(QStringLiteral("##"));
    form[kPlain - 1].Params = Pars({{"ttype", "0"},
                                    {"onchange_use", "1"},
                                    {"onchange", MarkAction(QStringLiteral("changed"))},
                                    {"onevent_use3", "1"},
                                    {"onevent3", MarkAction(QStringLiteral("event 3"))}});
    const int32_t formID = MakeForm(form);
    ASSERT_TRUE(Show(NewRecord(folder_, {{kPlain, "a"}}, formID)));
    window_->Show();
    ui::TextBox& box = Box(kPlain);
    uitest::Focus(box);
    uitest::Type(box, QStringLiteral("b"));
    uitest::PressKey(box, 13);
    EXPECT_EQ(marks, (QStringList{"changed", "event 3"}));
    uitest::Focus(Box(kMasked));
    EXPECT_EQ(marks, (QStringList{"changed", "event 3"}));
    // Leaving after a change without Enter finishes it there.
    uitest::Focus(box);
    uitest::Type(box, QStringLiteral("c"));
    uitest::Focus(Box(kMasked));
    EXPECT_EQ(marks, (QStringList{"changed", "event 3", "changed"}));
    window_->Hide();
}

// Element IDs of a database that has grown past 32,767 elements run their own change
// action and events: 70001 cut to 16 bits would be 4465, another field of the form.
TEST_F(TextEntryTest, AFieldWithALargeIDRunsItsOwnChangeAndEvent)
{
    QStringList marks;
    InstallMarkAction(marks);
    const auto text = [](int32_t id, const char* name, int row, const char* mark) {
        return formtest::El(id, 2, QString::fromLatin1(name), 100, 100 + row * 500, 2500, 400,
                            Pars({{"ttype", "0"},
                                  {"onchange_use", "1"},
                                  {"onchange", MarkAction(QString::fromLatin1(mark))},
                                  {"onevent_use3", "1"},
                                  {"onevent3", MarkAction(QString::fromLatin1(mark) + " event")}}));
    };
    constexpr int32_t kLarge = 70001, kCut = 4465;
    const int32_t formID = MakeForm({text(kCut, "Small", 0, "small"), text(kLarge, "Large", 1, "large")});
    ASSERT_TRUE(Show(NewRecord(folder_, {}, formID)));
    window_->Show();
    ui::TextBox& box = Box(kLarge);
    uitest::Focus(box);
    uitest::Type(box, QStringLiteral("x"));
    uitest::PressKey(box, 13);
    EXPECT_EQ(marks, (QStringList{"large", "large event"}));
    EXPECT_EQ(Stored(kLarge), "x");
    window_->Hide();
}

}  // namespace
