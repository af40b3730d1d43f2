/*
 * Checks how prompts written as <#title#> or [?title] in a value are replaced by answers, and how
 * field types decide the way values are compared. ExpandValuePrompts takes answers from a given
 * list or, when asking is allowed, from PromptAsker, and keeps them in a memory string that the
 * caller passes on to the next value. The fixture plays the user with predictable answers and sets
 * up one form whose six fields serve the type checks.
 */
#include "data/value_prompts.h"

#include "data/condition_eval.h"
#include "engine/model/model_types.h"
#include "common/param_string.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ValuePromptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Model, prompt state and parameter strings are global, so each is reset before the form
        // is built.
        ResetModelState();
        ResetValuePromptsState();
        ResetParamStringState();
        // A cancelled title still returns a text, so only ok tells a cancelled prompt from an
        // answered one.
        PromptAsker() = [this](const QString& title, bool& ok) {
            asked_ << title;
            ok = !cancelOn_.contains(title);
            return ok ? QStringLiteral("ans-") + title : QStringLiteral("partial");
        };
        // One form: 1 text, 2 number, 3 formula, 4 image, 5 relation, 6 date.
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = 7;
        struct El {
            int32_t id;
            int16_t kind;
            const char* params;
        };
        // Character 7 separates a parameter's name from its value. The literals are split after
        // \x07 because a hex escape takes in all the hex digits that follow, so "\x075" would be a
        // single character.
        const std::vector<El> els = {
            {1, 2, ""},
            {2, 2,
             "ttype\x07"
             "5"},
            {3, 2,
             "ttype\x07"
             "2"},
            {4, 0, ""},
            {5, 3,
             "doing\x07"
             "3"},
            {6, 2,
             "ttype\x07"
             "3"},
        };
        for (const El& e : els) {
            ElementDef def;
            def.ID = e.id;
            def.Kind = e.kind;
            def.Params = QString::fromLatin1(e.params);
            form.Elements.push_back(def);
        }
        // The count is held apart from the vector and has to be set once the elements are in.
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }
    void TearDown() override { ResetPromptAsker(); }

    QStringList asked_;
    QStringList cancelOn_;
};

TEST_F(ValuePromptsTest, ExpandsPromptsAndReusesAnswers)
{
    struct Case {
        const char* value;
        bool ask;
        QStringList given;
        const char* expected;
        QStringList asked;
    };
    // Titles are compared trimmed and without regard to case, so "<# start #>" reuses the answer
    // to "Start" and only two questions are asked. Given answers are used in order; with two for
    // three prompts, the third becomes empty.
    const std::vector<Case> cases = {
        {"<#Start#>-<#End#>-<# start #>", true, {}, "ans-Start-ans-End-ans-Start", {"Start", "End"}},
        {"x [?Who] y", true, {}, "x ans-Who y", {"Who"}},
        // A field placeholder is no prompt: it is filled for the current record (empty here).
        {"[Name] [?Who]", true, {}, " ans-Who", {"Who"}},
        {"<#a#>/<#b#>/<#c#>", false, {"A", "B"}, "A/B/", {}},
        {"<##>", true, {}, "ans-", {""}},
        // An unclosed first form falls back to the square one.
        {"<#open [?q]", true, {}, "<#open ans-q", {"q"}},
        {"no prompt", true, {}, "no prompt", {}},
        {"[?", true, {}, "[?", {}},
        // Typed answers are searched for as typed: never filled, never asked again.
        {"<#a#>", false, {"[Name]"}, "[Name]", {}},
        {"<#a#>", false, {"[$var]"}, "[$var]", {}},
        {"<#a#>", false, {"<#b#>"}, "<#b#>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        asked_.clear();
        // The reset and the new memory string keep one case's answers and its QueryPromptAsked
        // flag out of the next.
        ResetValuePromptsState();
        QString value = QString::fromLatin1(c.value);
        QString memory;
        bool filled = false;
        EXPECT_TRUE(ExpandValuePrompts(value, c.given, memory, filled, c.ask, 0));
        EXPECT_EQ(value, QString::fromLatin1(c.expected));
        EXPECT_EQ(asked_, c.asked);
        // The flag tells whether the user was really asked; answers from the given list do not set
        // it.
        EXPECT_EQ(ValuePromptsModule().QueryPromptAsked, !c.asked.isEmpty());
        // This holds for a value without prompts and for the typed answer "[$var]" too: a script
        // variable counts only when it stands in the value itself.
        EXPECT_TRUE(filled);
    }
}

TEST_F(ValuePromptsTest, MemoryKeepsAnswersAcrossValues)
{
    QString memory;
    bool filled = false;
    QString first = QStringLiteral("<#From#>");
    ASSERT_TRUE(ExpandValuePrompts(first, {}, memory, filled, true, 0));
    // The square form finds the answer given to the other form, since both look up the same
    // trimmed title regardless of case.
    QString second = QStringLiteral("[?FROM ] and <#To#>");
    ASSERT_TRUE(ExpandValuePrompts(second, {}, memory, filled, true, 0));
    EXPECT_EQ(second, QStringLiteral("ans-From and ans-To"));
    EXPECT_EQ(asked_, (QStringList{"From", "To"}));
    // Memory holds the number of answers in "vari" and each pair under "titless" and "val" with an
    // index from 0, so index 1 is the second prompt.
    EXPECT_EQ(GetPar(memory, QStringLiteral("vari")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(memory, QStringLiteral("titless1")), QStringLiteral("To"));
    EXPECT_EQ(GetPar(memory, QStringLiteral("val1")), QStringLiteral("ans-To"));
}

TEST_F(ValuePromptsTest, CancelledPromptStopsAndLeavesCountUnchanged)
{
    cancelOn_ << QStringLiteral("B");
    QString memory;
    bool filled = false;
    QString value = QStringLiteral("<#A#><#B#>");
    // A is answered and stored before B is cancelled. The call then returns false with a count of
    // 1 and no title at index 1.
    EXPECT_FALSE(ExpandValuePrompts(value, {}, memory, filled, true, 0));
    EXPECT_EQ(GetPar(memory, QStringLiteral("vari")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(memory, QStringLiteral("titless1")), QString());
    // The same title is asked again the next time.
    cancelOn_.clear();
    asked_.clear();
    QString again = QStringLiteral("<#B#>");
    EXPECT_TRUE(ExpandValuePrompts(again, {}, memory, filled, true, 0));
    EXPECT_EQ(asked_, QStringList{QStringLiteral("B")});
    EXPECT_EQ(again, QStringLiteral("ans-B"));
}

TEST_F(ValuePromptsTest, ScriptVariableLeavesPlaceholdersUnfilled)
{
    QString memory;
    // It starts as true so that the false below must come from the call.
    bool filled = true;
    QString value = QStringLiteral("[Name] [$x] <#a#>");
    EXPECT_TRUE(ExpandValuePrompts(value, {QStringLiteral("v")}, memory, filled, false, 0));
    EXPECT_FALSE(filled);
    // Because of [$x], even [Name] stays as written, whereas without a script variable it is
    // filled. The prompt is still replaced from the given list.
    EXPECT_EQ(value, QStringLiteral("[Name] [$x] v"));
}

TEST_F(ValuePromptsTest, AnswerHoldingItsOwnPromptEnds)
{
    QString memory;
    bool filled = false;
    // If the search went back over inserted text, this answer would be found as a prompt again and
    // the loop would not end.
    QString value = QStringLiteral("<#a#>");
    EXPECT_TRUE(ExpandValuePrompts(value, {QStringLiteral("<#a#>")}, memory, filled, false, 0));
    EXPECT_EQ(value, QStringLiteral("<#a#>"));
}

TEST_F(ValuePromptsTest, CompareModesByFieldType)
{
    struct Case {
        int32_t field;
        bool derived;
        int16_t sortMode;
    };
    // Being derived and being compared as a number are separate: the formula field 3 is both,
    // while image 4 and relation 5 are derived but compared as text. An unknown field such as 99
    // is neither.
    const std::vector<Case> cases = {
        {1, false, kCompareText},  {2, false, kCompareNumeric}, {3, true, kCompareNumeric},
        {4, true, kCompareText},   {5, true, kCompareText},     {6, false, kCompareText},
        {99, false, kCompareText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(IsDerivedType(0, c.field), c.derived);
        EXPECT_EQ(GetSortMode(0, c.field), c.sortMode);
    }
    // Fields 3 and 2 would give true and numeric in form 0, so these results come from the form
    // index being out of range.
    EXPECT_FALSE(IsDerivedType(300, 3));
    EXPECT_EQ(GetSortMode(-5, 2), kCompareText);
}

TEST_F(ValuePromptsTest, ValueCompareMode)
{
    // The whole text has to be one number: "12a" and "1.2.3" count as text, and so does an empty
    // value.
    const std::vector<std::pair<const char*, int16_t>> cases = {
        {"12.5", kCompareNumeric}, {"", kCompareText},      {"12a", kCompareText},
        {"-3", kCompareNumeric},   {"1.2.3", kCompareText},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(GetValueCompareMode(QString::fromLatin1(text)), mode) << text;
}

TEST_F(ValuePromptsTest, UsedFieldsOnceAndOnlyOfTheForm)
{
    RuleEvalState state;
    state.FormIndex = 0;
    AddUsedField(state, 2);
    AddUsedField(state, 2);
    AddUsedField(state, 99);
    AddUsedField(state, 5);
    // The second 2 is a duplicate and 99 is not in the form, which leaves 2 and 5 in the order
    // they were added.
    EXPECT_EQ(state.ReferencedFieldCount, 2);
    EXPECT_EQ(state.ReferencedFields, (std::vector<int32_t>{2, 5}));

    RuleEvalState none;
    // An index of -1 means no form, so there is nothing the field could belong to and it is not
    // added.
    none.FormIndex = -1;
    AddUsedField(none, 2);
    EXPECT_EQ(none.ReferencedFieldCount, 0);
}

}  // namespace
