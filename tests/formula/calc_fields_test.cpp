#include "formula/calc_fields.h"

#include "host_record.h"
#include "formula/formula_check.h"
#include "formula_test_support.h"
#include "startup/text_table.h"

#include <map>

namespace {

// Records of one form whose calculated fields read each other through the field-text
// service, as the record data code does.
class CalcFieldTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        ResetCalcFieldState();
        record.ID = 42;
        record.FormID = 7;
        TestFormulaHostCalls& s = TestHost();
        s.FieldText = [this](const RecordData* r, int32_t field, bool) -> QString {
            auto it = formulas.find(field);
            if (it == formulas.end())
                return plain[field];
            CalcCacheEntry hit;
            if (FindCalcCache(r->ID, field, hit))
                return QString::number(hit.Value);
            ++computed[field];
            return CalcFieldText(*r, field, it->second);
        };
        s.FolderName = [](const RecordData*) { return QStringLiteral("Clients"); };
        s.RecordPosition = [](const RecordData*) { return 2; };
        s.FormName = [](int32_t) { return QStringLiteral("Client"); };
        s.FieldName = [](int32_t, int32_t field) { return QStringLiteral("F%1").arg(field); };
        FormulaSeams().ShowMessage = [this](const QString& text, int style) {
            messages.push_back(text);
            EXPECT_EQ(style, 48);
        };
        FormulaCalls().ErrorIndicator = [this](bool visible, const QString&) { indicator = visible; };
    }
    void TearDown() override
    {
        ResetCalcFieldState();
        FormulaTest::TearDown();
    }
    void SetFormula(int32_t field, const QString& text)
    {
        CompiledFormula f;
        ASSERT_EQ(CheckFormula(text, f).Number, -1) << text.toStdString();
        formulas[field] = f;
    }
    QString Calc(int32_t field)
    {
        ++computed[field];
        return CalcFieldText(record, field, formulas[field]);
    }

    RecordData record;
    std::map<int32_t, CompiledFormula> formulas;
    std::map<int32_t, QString> plain;
    std::map<int32_t, int> computed;
    std::vector<QString> messages;
    bool indicator = false;
};

TEST_F(CalcFieldTest, PlainAndDateResults)
{
    plain[3] = "2.5";
    SetFormula(1, "Field(3)*3");
    SetFormula(2, "Date(2024,3,1)+0.5");
    SetFormula(4, "1/3");
    EXPECT_EQ(Calc(1), "7.5");
    EXPECT_FALSE(CalcFields().DateResultOfLastCalc);
    EXPECT_EQ(Calc(2), "2024-03-01");
    EXPECT_TRUE(CalcFields().DateResultOfLastCalc);
    EXPECT_EQ(Calc(4), "0.333333333333333");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalcFieldTest, FieldThatReadsItselfReportsOnceAndBlocksAllCalculation)
{
    SetFormula(1, "Field(1)+1");
    SetFormula(2, "5");
    EXPECT_EQ(Calc(1), GetText(1160, 3));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              GetText(1160, 0) + " \r\n\r\nFolder: Clients, Record Index: 3\r\nForm: Client, Field: [F1]");
    EXPECT_TRUE(indicator);
    EXPECT_TRUE(CalcFields().CalcErrorPending);
    // The outer calculation reports again, silently, for the evaluation itself.
    EXPECT_EQ(CalcFields().CalcErrorRecordID, -1);
    EXPECT_EQ(CalcFields().CalcGuardCount, 0);
    // Every other field shows the error text until the user has seen it.
    EXPECT_EQ(Calc(2), GetText(1160, 3));
    EXPECT_EQ(messages.size(), 1u);
    ClearCalcErrorFlag();
    EXPECT_FALSE(indicator);
    EXPECT_EQ(Calc(2), "5");
}

TEST_F(CalcFieldTest, FieldIdMinusOneIsNeverARecursion)
{
    plain[3] = "4";
    SetFormula(-1, "Field(3)");
    CompiledFormula inner;
    ASSERT_EQ(CheckFormula("Field(3)+1", inner).Number, -1);
    TestHost().FieldText = [&](const RecordData* r, int32_t field, bool) -> QString {
        if (field == 3 && CalcFields().CalcGuardCount < 3)
            return CalcFieldText(*r, -1, inner);
        return QStringLiteral("4");
    };
    EXPECT_EQ(CalcFieldText(record, -1, inner), "7");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalcFieldTest, BatchAnswersRepeatedRequestsFromTheCache)
{
    plain[3] = "2";
    SetFormula(1, "Field(3)*10");
    SetFormula(2, "Field(1)+Field(1)");
    CalcCacheBegin();
    CalcCacheBegin();
    EXPECT_EQ(Calc(1), "20");
    EXPECT_EQ(Calc(2), "40");
    EXPECT_EQ(computed[1], 1);  // the second and third reads came from the cache
    CalcCacheEnd();
    CalcCacheEntry hit;
    EXPECT_TRUE(FindCalcCache(42, 1, hit));  // the inner batch closing keeps the cache
    CalcCacheEnd();
    EXPECT_FALSE(FindCalcCache(42, 1, hit));
    EXPECT_EQ(Calc(2), "40");
    // Computed afresh without the batch; one evaluation reads a field once however often it
    // names it.
    EXPECT_EQ(computed[1], 2);
}

TEST_F(CalcFieldTest, EvaluationErrorsAreReportedWithTheirText)
{
    SetFormula(1, "Exp(1000)");
    EXPECT_EQ(Calc(1), GetText(1160, 3));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(GetText(1157, 0).section("[*]", 0, 0)));
    EXPECT_EQ(CalcFields().CalcErrorRecordID, -1);
}

// The guard holds 513 nested calculations; a deeper chain gets an error, not an overrun.
TEST_F(CalcFieldTest, NestingBeyondTheGuardIsRefused)
{
    CompiledFormula next;
    ASSERT_EQ(CheckFormula("Field(1)+1", next).Number, -1);
    int depth = 0;
    TestHost().FieldText = [&](const RecordData* r, int32_t field, bool) -> QString {
        ++depth;
        RecordData other = *r;
        other.ID = r->ID + 1;  // a chain over ever new records
        return CalcFieldText(other, field, next);
    };
    EXPECT_EQ(CalcFieldText(record, 1, next), GetText(1160, 3));
    EXPECT_EQ(depth, CalcGuardSize);
    EXPECT_TRUE(CalcFields().CalcErrorPending);
    EXPECT_EQ(CalcFields().CalcGuardCount, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "28: Out of stack space");
}

TEST_F(CalcFieldTest, LoadingTheFunctionTableEmptiesGuardAndCache)
{
    SetFormula(1, "3");
    CalcCacheBegin();
    Calc(1);
    EXPECT_EQ(CalcFields().CalcCacheCount, 1);
    LoadProgramFunctionTable();
    EXPECT_EQ(CalcFields().CalcCacheCount, 0);
    EXPECT_EQ(CalcFields().CalcCache.size(), 4u);
    CalcCacheEnd();
}

}  // namespace

namespace {

TEST_F(CalcFieldTest, CacheAnswersWithTheFirstResultOfAPair)
{
    SetFormula(1, "Rnd(8)");
    double r = 0;
    FormulaSeams().Random = [&] { return r += 0.25; };
    CalcCacheBegin();
    EXPECT_EQ(Calc(1), "2");
    EXPECT_EQ(Calc(1), "4");  // computed again on purpose: the cache keeps the first
    CalcCacheEntry hit;
    ASSERT_TRUE(FindCalcCache(42, 1, hit));
    EXPECT_EQ(hit.Value, 2);
    EXPECT_FALSE(FindCalcCache(42, 2, hit));
    EXPECT_FALSE(FindCalcCache(43, 1, hit));
    CalcCacheEnd();
    EXPECT_FALSE(FindCalcCache(42, 1, hit));
}

// A date result outside the years 100 to 9999 once threw out of the calculation.
TEST_F(CalcFieldTest, ADateResultOutsideTheCalendarGivesTheErrorValue)
{
    for (const char* formula : {"Date(100,1,1)-1000", "Date(9999,12,31)+1000"}) {
        SCOPED_TRACE(formula);
        ClearCalcErrorFlag();
        messages.clear();
        SetFormula(1, QString::fromLatin1(formula));
        EXPECT_EQ(Calc(1), GetText(1160, 3));
        EXPECT_TRUE(CalcFields().CalcErrorPending);
        EXPECT_EQ(messages.size(), 1u);
    }
}

}  // namespace

namespace {

// A chain of calculated fields, each with a formula of its own shape, longer than the evaluator
// keeps plans for: inner formulas take the places of outer ones still running.
TEST_F(CalcFieldTest, ALongChainOfDifferentFormulasComputesEveryLink)
{
    constexpr int kLinks = 90;
    double expected = 1;
    for (int k = 1; k < kLinks; ++k) {
        QString text = QStringLiteral("Field(%1)").arg(k + 1);
        for (int i = 0; i < k; ++i)
            text += QStringLiteral("+1");
        SetFormula(k, text);
        expected += k;
    }
    SetFormula(kLinks, "1");
    EXPECT_EQ(Calc(1), QString::number(expected));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Calc(2), QString::number(expected - 1));
}

}  // namespace
