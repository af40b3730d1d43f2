/*
 * Checks how a field value carries a formula: which texts count as one, that source text and
 * compiled form both come back from a stored value, and that a plain value acts as a formula of
 * its leading number.
 */
#include "engine/records/math_value.h"

#include "formula/formula_compiler.h"
#include "formula/formula_eval.h"

#include <gtest/gtest.h>

namespace {

// Character 8 is part of the mark, so the readable text "*math:" alone does not make a formula.
const QString kMark = QChar(8) + QStringLiteral("*math:");

double Evaluate(const CompiledFormula& f)
{
    FormulaContext context;
    return EvaluateFormula(context, f);
}

TEST(MathValue, OnlyMarkedValuesAreFormulas)
{
    struct Case {
        QString value;
        bool math;
    };
    // A formula needs the mark, which may follow other text, and "*opt:" as well: the marked "1+2"
    // without it is refused.
    const Case cases[] = {
        {kMark + "1+2*opt:xx", true}, {"prefix" + kMark + "1*opt:", true},
        {"1+2*opt:xx", false},        {"*math:1+2*opt:xx", false},
        {kMark + "1+2", false},       {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMathField(c.value), c.math) << c.value.toStdString();
}

TEST(MathValue, FormulaValueRoundTrips)
{
    CompiledFormula compiled;
    NamedLong error{QString(), 0};
    CompileFormula(QStringLiteral("2*(3+4)"), compiled, error);
    ASSERT_EQ(error.Number, 0);
    const QString value = MakeMathValue(QStringLiteral("2*(3+4)"), compiled);
    EXPECT_TRUE(IsMathField(value));
    EXPECT_EQ(GetMathSourceText(value), "2*(3+4)");
    EXPECT_TRUE(GetFieldMath(value) == compiled);
    EXPECT_DOUBLE_EQ(Evaluate(GetFieldMath(value)), 14.0);
}

TEST(MathValue, PlainValuesAreTheirLeadingNumber)
{
    struct Case {
        const char* value;
        const char* source;
        double number;
    };
    // The number is written anew, so "12.50 kg" gives "12.5"; a text without a leading number
    // gives "0".
    const Case cases[] = {
        {"12.50 kg", "12.5", 12.5}, {"", "0", 0}, {"abc", "0", 0}, {"-3", "-3", -3}, {"7", "7", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMathSourceText(c.value), c.source) << c.value;
        EXPECT_DOUBLE_EQ(Evaluate(GetFieldMath(c.value)), c.number) << c.value;
    }
}

}  // namespace
