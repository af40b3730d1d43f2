/*
 * Checks how EditFormula and EditValueAsFormula decide whether to open the formula editor and what
 * they make of its answer. The fixture replaces the window by hooks: Run records each request and
 * replies from answer_, while visible_ plays an editor that is already open. A test sets these
 * two, calls a launcher, and then compares the returned text, the recorded requests and the
 * messages. The last test also runs the real window and goes through the hook that lower layers
 * call.
 */
#include "windows/formula/formula_launchers.h"
#include "windows/formula/code_form.h"
#include "platform/uitest/ui_driver.h"

#include "engine/record_db_fixture.h"
#include "support/qt_printers.h"

#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "formula/formula_check.h"
#include "formula/formula_editing.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "common/number_text_helpers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class FormulaLaunchersTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        // Level 3 passes the access check; the refusal cases show that level 2 does not.
        LogIn(3);
        FormulaEditorWindowCalls().Visible = [this] { return visible_; };
        FormulaEditorWindowCalls().Caption = [] { return QStringLiteral("Formula editor"); };
        FormulaEditorWindowCalls().Run = [this](const FormulaEditorRequest& r) -> std::optional<QString> {
            // Recorded before the answer is looked at, so a run that gives nothing back still
            // leaves its request.
            requests_.push_back(r);
            if (!answer_)
                return std::nullopt;
            return *answer_ == QLatin1String("=") ? r.Text : *answer_;
        };
    }

    static void LogIn(int16_t level) { LogInUser(31, 1, level); }
    // Builds the stored form of a formula, made from its source and its compiled form. The
    // launchers pass this value around, not the bare source text.
    static QString MathValue(const QString& formula)
    {
        CompiledFormula compiled;
        CheckFormula(formula, compiled);
        return MakeMathValue(formula, compiled);
    }

    bool visible_ = false;
    // The editor's text after it closed; "=" leaves what it was given, nothing: it cannot run.
    std::optional<QString> answer_ = QStringLiteral("=");
    std::vector<FormulaEditorRequest> requests_;
};

TEST_F(FormulaLaunchersTest, RefusalsGiveTheTextBackWithoutOpeningTheEditor)
{
    const QString formula = MathValue(QStringLiteral("[a]+1"));
    struct Case {
        const char* what;
        int16_t netMode;
        int16_t level;
        bool visible;
        QString message;
    } cases[] = {
        {"shared database", kNetServer, 3, false, GetText(1850, 2)},
        {"connected database", kNetClient, 3, false, GetText(1850, 2)},
        {"user below full access", kNetStandAlone, 2, false, GetText(2548, 0)},
        {"editor already open", kNetStandAlone, 3, true, ReplaceStar(GetText(585, 0), "Formula editor")},
    };
    // Each case breaks one condition and leaves the others fulfilled, so the message shows which
    // check refused. Net mode, level and visibility are all set again each time, because they last
    // from one case to the next.
    for (const Case& c : cases) {
        Model().NetMode = c.netMode;
        LogIn(c.level);
        visible_ = c.visible;
        messages_.clear();
        requests_.clear();
        EXPECT_EQ(EditFormula(formula, 2, 0, "12", QString()), formula) << c.what;
        EXPECT_TRUE(requests_.empty()) << c.what;
        EXPECT_EQ(messages_, QStringList{c.message}) << c.what;
    }
}

TEST_F(FormulaLaunchersTest, WhatTheEditorLeftComesBackAndAFormulaOfOneNumberIsThatNumber)
{
    struct Case {
        const char* what;
        QString given;
        QString edited;
        QString expected;
    } cases[] = {
        {"a field formula", MathValue("[a]+1"), "=", MathValue("[a]+1")},
        {"a changed formula", MathValue("[a]+1"), MathValue("[b]*2"), MathValue("[b]*2")},
        {"one number", MathValue("[a]"), MathValue("7.25"), "7.25"},
        {"a number less another", MathValue("[a]"), MathValue("10-2.5"), "7.5"},
    };
    // A result without fields is reduced to its number: "10-2.5" comes back as the plain text
    // "7.5". "[b]*2" depends on a field and stays a formula value.
    for (const Case& c : cases) {
        answer_ = c.edited;
        EXPECT_EQ(EditFormula(c.given, 2, 3, "44", QString()), c.expected) << c.what;
    }
    ASSERT_FALSE(requests_.empty());
    // Form index 3 needs no such form in the model, since the hook only records what it is given.
    const FormulaEditorRequest& r = requests_.back();
    EXPECT_EQ(r.Mode, 2);
    EXPECT_EQ(r.FormIndex, 3);
    EXPECT_EQ(r.FieldID, "44");
    EXPECT_TRUE(r.Code.isEmpty());
}

TEST_F(FormulaLaunchersTest, AValueIsOfferedAsAFormulaOfItsNumber)
{
    answer_ = QStringLiteral("=");
    // Accepted unchanged, the formula of the plain number gives the number again.
    EXPECT_EQ(EditValueAsFormula("12.5", 5, -1, "9"), "12.5");
    ASSERT_EQ(requests_.size(), 1u);
    // The plain "12.5" was wrapped as a formula value for the editor. The echoed answer is then
    // reduced to its number again, which is why the caller gets "12.5" back.
    EXPECT_TRUE(IsMathField(requests_[0].Text));
    EXPECT_EQ(GetMathSourceText(requests_[0].Text), "12.5");
    // A formula value goes to the editor as it is.
    const QString formula = MathValue("[a]*3");
    EXPECT_EQ(EditValueAsFormula(formula, 5, -1, "9"), formula);
    EXPECT_EQ(requests_[1].Text, formula);
}

TEST_F(FormulaLaunchersTest, CodeIsHandedOnAndAClosedDatabaseGivesNothing)
{
    answer_ = MathValue("[a]+[b]");
    EXPECT_EQ(EditFormula(QString(), 3, 0, "5", "stored code"), MathValue("[a]+[b]"));
    EXPECT_EQ(requests_.back().Code, "stored code");
    Globals().NoDatabase = true;
    // With no database the result is empty, unlike the refusals above, which return the given
    // formula.
    EXPECT_EQ(EditFormula(MathValue("[a]"), 2, 0, "5", QString()), QString());
}

TEST_F(FormulaLaunchersTest, WithoutAnEditorTheTextStaysAsItWas)
{
    // An empty optional makes Run return nothing, which the launcher treats as a cancel.
    answer_.reset();
    const QString formula = MathValue("[a]-1");
    EXPECT_EQ(EditFormula(formula, 2, 0, "5", QString()), formula);
    // The real editor, cancelled.
    ResetFormulaEditorWindowHooks();
    // Queued first, because the real editor holds up EditFormula until it is closed.
    uitest::Later([] { uitest::Click(TheCodeForm().CancelButt); });
    EXPECT_EQ(EditFormula(formula, 2, 0, "5", QString()), formula);
    // The layers below reach the launchers once they are installed.
    FormulaEditorWindowCalls().Visible = [] { return false; };
    FormulaEditorWindowCalls().Run = [](const FormulaEditorRequest&) -> std::optional<QString> {
        return QStringLiteral("3");
    };
    InstallFormulaLaunchers();
    // The result "3" can only come from the hook above, so the call went through the installed
    // launcher to the editor.
    EXPECT_EQ(FormulaEditingCalls().EditFormula(formula, 2, 0, "5", QString()), "3");
}

}  // namespace
