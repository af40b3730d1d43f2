#include "formula/formula_eval.h"
#include "formula/formula_test_host.h"

#include "common/number_text_helpers.h"
#include "formula/formula_check.h"
#include "formula_test_support.h"
#include "common/message_hook.h"
#include "startup/text_table.h"

#include "platform/vb/vb_date.h"

#include <QRandomGenerator>

#include <functional>
#include <map>

#include <cmath>
#include <vector>

namespace {

class FormulaEvalTest : public FormulaTest {
protected:
    void TearDown() override
    {
        ResetMessageHook();
        FormulaTest::TearDown();
    }
};

CompiledFormula Compile(const QString& text)
{
    CompiledFormula f;
    const NamedLong r = CheckFormula(text, f);
    EXPECT_EQ(r.Number, -1) << text.toStdString() << " " << r.Text.toStdString();
    return f;
}

// Both roads: the prepared plan and the step-by-step passes.
struct BothRoads {
    double fast, passes;
    NamedLong fastError, passError;
};

BothRoads Evaluate(const CompiledFormula& f)
{
    BothRoads r{};
    FormulaContext a;
    r.fast = EvaluateFormula(a, f);
    r.fastError = a.Error;
    FormulaContext b;
    CompiledFormula copy = f;
    r.passes = ReduceFormula(b, copy);
    r.passError = b.Error;
    return r;
}

TEST_F(FormulaEvalTest, ArithmeticOfThePasses)
{
    struct Case {
        QString text;
        double value;
    };
    const std::vector<Case> cases =
        {
            {"2*(3+4)", 14},  {"1+2*3", 7}, {"8/4/2", 1}, {"2*3%4", 2},    {"10-4-3", 3},
            {"5+10/0", 5},    {"10%0", 0},  {"7.5%2", 0}, {"(0-7)%3", -1}, {"-7%3", -1},
            {"7%(0-3)", 1},   {"-5", -5},   {"", 0},      {"1-2*3+4", -1}, {"2*3*4/6", 4},
            {"((((1))))", 1}, {"1e100", 0},  // not a formula: the check refuses it, so the value is not asked
        };
    for (const Case& c : cases) {
        if (c.text == "1e100")
            continue;
        const CompiledFormula f = Compile(c.text);
        const BothRoads r = Evaluate(f);
        EXPECT_DOUBLE_EQ(r.fast, c.value) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(r.passes, c.value) << c.text.toStdString();
        EXPECT_EQ(r.fastError.Number, 0) << c.text.toStdString();
    }
}

TEST_F(FormulaEvalTest, ResultsAreLimitedToPlusMinus1e100ExceptFunctionResults)
{
    struct Case {
        QString text;
        double value;
    };
    const std::vector<Case> cases = {
        {"Pow(10,60)*Pow(10,60)", 1e100},
        {"0-Pow(10,60)*Pow(10,60)", -1e100},
        {"Pow(10,200)", 1e200},    // stored as it comes
        {"(Pow(10,200))", 1e200},  // a segment of one operand is not limited
        {"Pow(10,200)+0", 1e100},
        {"Pow(10,200)-Pow(10,200)", 0},
        // The zero left by a folded product is added too, and that addition limits.
        {"Pow(10,200)+2*3-Pow(10,200)", -1e100},
        // A sum limited on the way keeps the limit in what follows.
        {"Pow(10,99)*9+Pow(10,99)*9-Pow(10,99)*9", 1e99},
        {"0-Pow(10,99)*9-Pow(10,99)*9+Pow(10,99)*9", -1e99},
        {"Pow(10,100)+Pow(10,100)-Pow(10,100)", 0},
        {"1+Pow(10,100)-Pow(10,100)*2+Pow(10,100)", 1e100},
    };
    for (const Case& c : cases) {
        const BothRoads r = Evaluate(Compile(c.text));
        EXPECT_DOUBLE_EQ(r.fast, c.value) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(r.passes, c.value) << c.text.toStdString();
    }
}

TEST_F(FormulaEvalTest, RemainderFaultsAreTheFormulasErrorResult)
{
    // 5 % 0.4: the divisor rounds to 0 without being 0; 1e10 % 3 lies outside 32 bits.
    for (const QString& text : {QStringLiteral("1+5%0.4"), QStringLiteral("Pow(10,10)%3")}) {
        const BothRoads r = Evaluate(Compile(text));
        EXPECT_EQ(r.fast, 0) << text.toStdString();
        EXPECT_EQ(r.passes, 0) << text.toStdString();
        EXPECT_EQ(r.fastError.Number, 1) << text.toStdString();
        EXPECT_EQ(r.passError.Number, 1) << text.toStdString();
        EXPECT_EQ(r.fastError.Text, r.passError.Text);
    }
    EXPECT_EQ(Evaluate(Compile("5%0.4")).fastError.Text,
              ReplaceStar(GetText(1157, 0), "11: Division by zero"));
}

TEST_F(FormulaEvalTest, NestingDeeperThanThePassLimitFails)
{
    std::vector<QString> events;
    FormulaSeams().ReportEvent = [&](const QString& text, const QString& kind) {
        events.push_back(kind + ":" + text);
    };
    auto nested = [](int depth) {
        QString s = "1";
        for (int i = 0; i < depth; ++i)
            s = "(" + s + "+1)";
        return s;
    };
    // The compiler's own brackets count: 49 written levels make 50 passes.
    BothRoads ok = Evaluate(Compile(nested(49)));
    EXPECT_EQ(ok.fast, 50);
    EXPECT_EQ(ok.passes, 50);
    EXPECT_TRUE(events.empty());
    const CompiledFormula deepFormula = Compile(nested(50));
    events.clear();  // the check's own run meets the limit too
    const BothRoads deep = Evaluate(deepFormula);
    EXPECT_EQ(deep.fast, 0);
    EXPECT_EQ(deep.passes, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "error:Claculation Error. ccCalculate2 - too many iterations. Rec ID: -1");
}

TEST_F(FormulaEvalTest, CheckOnlyComputesNothing)
{
    int calls = 0;
    FormulaSeams().Random = [&] {
        ++calls;
        return 0.5;
    };
    CompiledFormula f;
    EXPECT_EQ(CheckFormula("Rnd(4)+Pow(2,3)*Sin(90)", f).Number, -1);
    EXPECT_EQ(calls, 0);
}

TEST_F(FormulaEvalTest, CallWithNineArgumentsWorksAndMoreIsAnError)
{
    ASSERT_TRUE(LoadFunctionTableText("***\nNine,-32597,0,9,3,0,0,0,0,0,0,a,b,\n"));
    // Function 103 multiplies by the generator; with it fixed at 1 the first argument shows.
    FormulaSeams().Random = [] { return 1.0; };
    CompiledFormula f;
    ASSERT_EQ(CheckFormula("Nine(1,2,3,4,5,6,7,8,9)", f).Number, -1);
    const BothRoads r = Evaluate(f);
    EXPECT_EQ(r.fast, 1);
    EXPECT_EQ(r.passes, 1);
    // Ten arguments: refused by the check, and an error result if stored so anyway.
    EXPECT_EQ(CheckFormula("Nine(1,2,3,4,5,6,7,8,9,10)", f).Number, 0);
    NamedLong e;
    CompileFormula("Nine(1,2,3,4,5,6,7,8,9,10)", f, e);
    ASSERT_EQ(e.Number, -1);
    const BothRoads ten = Evaluate(f);
    EXPECT_EQ(ten.fast, 0);
    EXPECT_EQ(ten.fastError.Number, 1);
    EXPECT_EQ(ten.passError.Number, 1);
}

TEST_F(FormulaEvalTest, MisplacedTokenShowsErrorCcDoOncePerEvaluation)
{
    int shown = 0;
    SetMessageHook([&](const QString& text, int) {
        EXPECT_EQ(text, "Error: ccDo");
        ++shown;
        return 1;
    });
    FormulaSeams().ReportEvent = [](const QString&, const QString&) {};
    // ( - 1 ) as stored by something other than the check: the segment never collapses.
    CompiledFormula f;
    f.TokenCount = 4;
    f.Tokens[1] = OpenToken;
    f.Tokens[2] = MinusToken;
    f.Tokens[3] = 0;
    f.Tokens[4] = CloseToken;
    f.NumberCount = 1;
    f.Numbers[1] = 1;
    FormulaContext ctx;
    EXPECT_EQ(EvaluateFormula(ctx, f), 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(FormulaEvalTest, DamagedRecordsNeverReadOutsideTheTables)
{
    FormulaSeams().ReportEvent = [](const QString&, const QString&) {};
    SetMessageHook([](const QString&, int) { return 1; });
    QRandomGenerator rng(7);
    for (int round = 0; round < 3000; ++round) {
        CompiledFormula f;
        f.TokenCount = static_cast<int16_t>(rng.bounded(1, 40));
        f.NumberCount = static_cast<int16_t>(rng.bounded(0, 258));
        for (int i = 1; i <= f.TokenCount; ++i) {
            static const int16_t pool[] = {OpenToken,  CloseToken, CommaToken, PlusToken,
                                           MinusToken, MulToken,   DivToken,   ModToken,
                                           0,          1,          2,          256,
                                           900,        -32700,     -32692,     UnknownCharToken};
            f.Tokens[i] = pool[rng.bounded(static_cast<int>(std::size(pool)))];
        }
        for (int i = 1; i <= f.NumberCount; ++i)
            f.Numbers[i] = rng.bounded(100);
        // Whatever road is taken, the value and the error are those of the passes.
        const BothRoads r = Evaluate(f);
        EXPECT_EQ(r.fast, r.passes) << round;
        EXPECT_EQ(r.fastError.Number, r.passError.Number) << round;
    }
}

// Field() of a number that is no field ID fails the same way on both roads.
TEST_F(FormulaEvalTest, FieldOfAnImpossibleIdFailsOnBothRoads)
{
    TestHost().FieldText = [](const RecordData*, int32_t, bool) { return QStringLiteral("4"); };
    for (const char* text :
         {"Field(3000000000)+1", "Field(1)*Field(3000000000)", "Field(0-3000000000)", "Field(2)+1"}) {
        const BothRoads r = Evaluate(Compile(text));
        EXPECT_EQ(r.fast, r.passes) << text;
        EXPECT_EQ(r.fastError.Number, r.passError.Number) << text;
    }
}

// A recording stand-in for the functions with side effects: every call is logged, so the
// fast road must call in the same order as the passes.
// A stored field named several times is read once per evaluation, and afresh at the next
// evaluation; system fields (IDs below 0) are computed when read and are read each time.
TEST_F(FormulaEvalTest, EachEvaluationReadsAStoredFieldOnce)
{
    std::map<int32_t, int> reads;
    std::map<int32_t, QString> texts{{1, "2"}, {2, "5"}, {-7, "9"}};
    TestHost().FieldText = [&](const RecordData*, int32_t field, bool) {
        ++reads[field];
        return texts[field];
    };
    struct Case {
        const char* formula;
        double first, second;  // the value, then with field 1 at "3"
        int readsOf1, readsOf2, readsOfSystem;
    };
    const Case cases[] = {
        {"Field(1)+Field(1)*Field(2)", 12, 18, 1, 1, 0},
        {"Field(1)*(Field(1)+Field(Field(1)-Field(1)+2))", 14, 24, 1, 1, 0},
        {"Field(-7)+Field(-7)+Field(1)", 20, 21, 1, 0, 2},
    };
    for (const Case& c : cases) {
        const CompiledFormula f = Compile(c.formula);
        texts[1] = "2";
        for (const double expected : {c.first, c.second}) {
            reads.clear();
            FormulaContext ctx;
            EXPECT_EQ(EvaluateFormula(ctx, f), expected) << c.formula;
            EXPECT_EQ(reads[1], c.readsOf1) << c.formula;
            EXPECT_EQ(reads[2], c.readsOf2) << c.formula;
            EXPECT_EQ(reads[-7], c.readsOfSystem) << c.formula;
            EXPECT_EQ(ctx.Reads, nullptr);
            texts[1] = "3";
        }
    }
}

TEST_F(FormulaEvalTest, FastRoadMatchesThePassesOnRandomFormulas)
{
    ASSERT_TRUE(LoadFunctionTableText("***\n"
                                      "Rnd,-32597,1,1,3,0,0,0,0,0,0,a,b,\n"
                                      "Now,-32692,0,0,1,0,0,0,0,0,0,a,b,\n"
                                      "Date,-32691,3,3,1,0,0,0,0,0,0,a,b,\n"
                                      "Pow,-32667,2,2,3,0,0,0,0,0,0,a,b,\n"
                                      "Var,-32662,1,1,2,0,0,0,0,0,0,a,b,\n"));
    std::vector<QString> log;
    double counter = 0;
    FormulaSeams().Random = [&] {
        log.push_back("rnd");
        return 0.25 + 0.01 * (++counter);
    };
    FormulaCalls().SystemValue = [&](const ActionContext*, const QString& name, bool, bool) {
        log.push_back("var" + name);
        // Some names make the function fail: the evaluation must stop at the same call.
        return name == "13" ? QStringLiteral("1E999") : QString::number(name.size());
    };
    QRandomGenerator rng(42);
    std::function<QString(int)> expr = [&](int depth) -> QString {
        QString s;
        const int terms = rng.bounded(1, 5);
        for (int t = 0; t < terms; ++t) {
            if (t > 0)
                s += QString("+-*/%").at(rng.bounded(5));
            const int pick = depth <= 0 ? rng.bounded(2) : rng.bounded(7);
            switch (pick) {
            case 0:
                s += QString::number(rng.bounded(20));
                break;
            case 1:
                s += QString::number(rng.bounded(100) / 10.0);
                break;
            case 2:
                s += "(" + expr(depth - 1) + ")";
                break;
            case 3:
                s += "Rnd(" + expr(depth - 1) + ")";
                break;
            case 4: {
                // Now and then an exponent that overflows: a function error stops the evaluation.
                const int e = rng.bounded(10) == 0 ? 400 : rng.bounded(4);
                s += "Pow(" + expr(depth - 1) + "," + QString::number(e) + ")";
                break;
            }
            case 5:
                s += "Var(" + expr(depth - 1) + ")";
                break;
            default:
                s += rng.bounded(2) ? QStringLiteral("Now()") : "Date(2024," + expr(depth - 1) + ",1)";
                break;
            }
        }
        return s;
    };
    vb::SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(12, 0)); });
    int compared = 0, failed = 0;
    for (int round = 0; round < 1500; ++round) {
        const QString text = expr(rng.bounded(1, 5));
        CompiledFormula f;
        if (CheckFormula(text, f).Number != -1)
            continue;
        ++compared;
        log.clear();
        counter = 0;
        FormulaContext a;
        const double fast = EvaluateFormula(a, f);
        const std::vector<QString> fastLog = log;
        log.clear();
        counter = 0;
        FormulaContext b;
        CompiledFormula copy = f;
        const double passes = ReduceFormula(b, copy);
        ASSERT_EQ(fastLog, log) << text.toStdString();
        if (std::isnan(passes)) {
            EXPECT_TRUE(std::isnan(fast)) << text.toStdString();
        } else {
            EXPECT_EQ(fast, passes) << text.toStdString();
        }
        EXPECT_EQ(a.Error.Number, b.Error.Number) << text.toStdString();
        failed += b.Error.Number > 0;
        EXPECT_EQ(a.Error.Text, b.Error.Text) << text.toStdString();
        EXPECT_EQ(a.IsDateResult, b.IsDateResult) << text.toStdString();
    }
    vb::SetClock(nullptr);
    EXPECT_GT(compared, 500);
    EXPECT_GT(failed, 20);
}

}  // namespace
