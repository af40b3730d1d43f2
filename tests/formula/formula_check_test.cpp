/*
 * Checks what a formula text turns into: the token and number tables when it is accepted, the
 * fault number and text when it is not. Most tests go through CheckFormula, which returns the
 * verdict and fills the record; two call CompileFormula directly. A Number of -1 means accepted,
 * and 0 is a fault like the higher numbers.
 */
#include "formula/formula_check.h"

#include "formula_test_support.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"

#include <vector>

namespace {

class FormulaCheckTest : public FormulaTest {};

// Entries are filled from index 1, so slot 0 is skipped: a TokenCount of 3 copies Tokens[1] to
// Tokens[3].
std::vector<int16_t> TokensOf(const CompiledFormula& f)
{
    return std::vector<int16_t>(f.Tokens.begin() + 1, f.Tokens.begin() + 1 + f.TokenCount);
}
// Shifting the numbers down to index 0 lines them up with the operand tokens, which count from 0:
// token 2 of "2*(3+4)" picks the 4, stored in Numbers[3].
std::vector<double> NumbersOf(const CompiledFormula& f)
{
    return std::vector<double>(f.Numbers.begin() + 1, f.Numbers.begin() + 1 + f.NumberCount);
}

TEST_F(FormulaCheckTest, CompilesTheWorkedExample)
{
    CompiledFormula f;
    const NamedLong r = CheckFormula("2*(3+4)", f);
    EXPECT_EQ(r.Number, -1);
    EXPECT_TRUE(r.Text.isEmpty());
    // The compiler adds its own bracket pair around the whole formula, hence two closing tokens:
    // one written, one added.
    EXPECT_EQ(TokensOf(f), (std::vector<int16_t>{OpenToken, 0, MulToken, OpenToken, 1, PlusToken, 2,
                                                 CloseToken, CloseToken}));
    EXPECT_EQ(NumbersOf(f), (std::vector<double>{2, 3, 4}));
    // The unsigned readings of the tokens as stored.
    EXPECT_EQ(static_cast<uint16_t>(f.Tokens[1]), 32773);
    // The "*" is stored as the signed value -32765, and 65536 - 32765 = 32771.
    EXPECT_EQ(static_cast<uint16_t>(f.Tokens[3]), 32771);
}

TEST_F(FormulaCheckTest, EmptyTextCompilesLikeZero)
{
    CompiledFormula f;
    NamedLong e;
    CompileFormula("", f, e);
    EXPECT_EQ(e.Number, -1);
    // Empty text gets a 0 as its operand, whereas a written "()" is fault 8.
    EXPECT_EQ(TokensOf(f), (std::vector<int16_t>{OpenToken, 0, CloseToken}));
    EXPECT_EQ(NumbersOf(f), (std::vector<double>{0}));
}

TEST_F(FormulaCheckTest, FaultNumbersOfTheCheck)
{
    struct Case {
        QString text;
        int number;
    };
    // The place of a sign decides its fault: "+5" gives 5 at the start, 6 after a bracket and 1
    // after a comma.
    const std::vector<Case> cases = {
        {" 1 + 2\r\n", -1}, {"-5", -1},     {"2*-3", 5},     {"+5", 5},       {"5-", 5},
        {"(1+2", 11},       {"1+2)", 2},    {"()", 8},       {"(1)(2)", 8},   {"1.5.2", 10},
        {".5", 9},          {"5.", 9},      {"abc", 3},      {"abc(1)", 12},  {"2(3)", 4},
        {"(2)3", 7},        {"1\t+2", 1},   {"1;2", 1},      {"(+5)", 6},     {"(5+)", 6},
        {"/5", 5},          {"2**3", 5},    {"sin(90)", -1}, {"SIN(90)", -1}, {"Now()", -1},
        {"Now()+1", -1},    {"Sin()", 1},   {"Sin(1,2)", 0}, {"Pow(2)", 0},   {"Sin(1,,2)", 1},
        {"Pow(1,)", 1},     {"Pow(,1)", 1}, {"(1,2)", 0},    {"(-2)", -1},    {"1%2", -1},
        {"Pow(1,+2)", 1},
    };
    for (const Case& c : cases) {
        CompiledFormula f;
        EXPECT_EQ(CheckFormula(c.text, f).Number, c.number) << c.text.toStdString();
    }
}

TEST_F(FormulaCheckTest, FaultTextsNameWhatIsWrong)
{
    struct Case {
        QString text;
        QString expected;
    };
    // Number 1 covers several faults, so the text has to tell them apart. The reverse also occurs:
    // "Sin()" and "Sin(1,2)" have different numbers but the same text.
    const std::vector<Case> cases = {
        {"1\t+2", GetText(1155, 1) + "\t"},
        {"abc(1)", GetText(1155, 0) + "abc"},
        {"(1+2", GetText(1155, 2)},
        {"Sin()", GetText(1155, 4) + "Sin"},
        {"Sin(1,2)", GetText(1155, 4) + "Sin"},
        {"(1,2)", GetText(1155, 3) + QString::number(CommaToken)},
        // The part of the text up to the character after the "," in error.
        {"Pow(1,,2)", ReplaceStar(GetText(1156, 0), "Pow(1,,2")},
        {"1234567890123456789012345678901234567",
         ReplaceStar(GetText(1156, 1), "1234567890123456789012345678901234567")},
    };
    for (const Case& c : cases) {
        CompiledFormula f;
        EXPECT_EQ(CheckFormula(c.text, f).Text, c.expected) << c.text.toStdString();
    }
}

TEST_F(FormulaCheckTest, BlanksDoNotChangeTheCompiledFormula)
{
    CompiledFormula a, b;
    // Asserted, because two refused formulas could compare equal and prove nothing.
    ASSERT_EQ(CheckFormula("1+2", a).Number, -1);
    ASSERT_EQ(CheckFormula("  1 +\r\n 2 ", b).Number, -1);
    EXPECT_TRUE(a == b);
}

TEST_F(FormulaCheckTest, UnaryMinusBecomesSubtractionFromZero)
{
    CompiledFormula f;
    ASSERT_EQ(CheckFormula("(-2)", f).Number, -1);
    // The added zero takes the first number slot, so the 2 becomes operand 1.
    EXPECT_EQ(TokensOf(f),
              (std::vector<int16_t>{OpenToken, OpenToken, 0, MinusToken, 1, CloseToken, CloseToken}));
    EXPECT_EQ(NumbersOf(f), (std::vector<double>{0, 2}));
}

TEST_F(FormulaCheckTest, CallTokensAndCaseOfNames)
{
    CompiledFormula f;
    ASSERT_EQ(CheckFormula("pow(2,3)", f).Number, -1);
    // A call is the function's negative code followed by its bracketed arguments.
    EXPECT_EQ(TokensOf(f),
              (std::vector<int16_t>{OpenToken, -32667, OpenToken, 0, CommaToken, 1, CloseToken, CloseToken}));
}

TEST_F(FormulaCheckTest, EarlyFaultLeavesTheFormulaAndCompileFaultClearsIt)
{
    CompiledFormula f;
    ASSERT_EQ(CheckFormula("1+2", f).Number, -1);
    const CompiledFormula before = f;
    EXPECT_EQ(CheckFormula("(1+2", f).Number, 11);
    EXPECT_TRUE(f == before);
    // From compiling on the formula is written: a stopping fault gives an all-zero record.
    EXPECT_EQ(CheckFormula("Pow(1,,2)", f).Number, 1);
    // The record still held "1+2" before this call, so zero counts show that it was cleared.
    EXPECT_EQ(f.TokenCount, 0);
    EXPECT_EQ(f.NumberCount, 0);
}

TEST_F(FormulaCheckTest, LowerCodeWinsForSharedNames)
{
    ASSERT_TRUE(LoadFunctionTableText(
        "***\nTwin,-32690,0,1,3,0,0,0,0,0,0,a,b,\nTwin,-32695,0,1,3,0,0,0,0,0,0,a,b,\n"));
    CompiledFormula f;
    NamedLong e;
    CompileFormula("twin(1)", f, e);
    // Tokens[1] is the added bracket. The higher code is listed first in the table, so taking the
    // first match would fail here.
    EXPECT_EQ(f.Tokens[2], -32695);
}

// The compiled record holds 257 tokens; a longer formula is refused, not written past.
TEST_F(FormulaCheckTest, RefusesFormulasBeyondTheTokenTable)
{
    QString fits = "1";
    for (int i = 0; i < 127; ++i)
        fits += "+1";  // 255 tokens + 2 brackets
    CompiledFormula f;
    EXPECT_EQ(CheckFormula(fits, f).Number, -1);
    EXPECT_EQ(f.TokenCount, 257);
    // Two more tokens would make 259. Reusing the filled record shows that the refusal clears it.
    const QString tooLong = fits + "+1";
    const NamedLong r = CheckFormula(tooLong, f);
    EXPECT_EQ(r.Number, 1);
    EXPECT_EQ(r.Text, GetText(1156, 2));
    EXPECT_EQ(f.TokenCount, 0);
}

}  // namespace
