// Condition lists as a selection uses them: compiled once, then tested on record after record.
#include "app/install_hooks.h"
#include "data/condition_eval.h"
#include "engine/records/record_fields.h"
#include "engine/model/model_types.h"
#include "common/param_string.h"
#include "engine/model/rule_sets.h"
#include "engine/records/math_value.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"
#include "startup/text_services.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times the two halves of a selection apart: turning a RuleSet into a RuleEvalState, and testing
// records against that state. SetUpForm resets the model and puts in form 7 with fields 1 to 3,
// which the rule lists and the records refer to by ID, so it runs first in every benchmark.
// TimeMatching is the shared loop for testing; its callers differ in the list and in the record
// data they hand it.
void SetUpForm()
{
    ResetModelState();
    Model().DatabaseNow.FormCount = 1;
    FormDef& form = Model().Forms[0];
    form.ID = 7;
    for (int32_t id = 1; id <= 3; ++id) {
        ElementDef el;
        el.ID = id;
        el.Kind = 2;
        SetPar(el.Params, QStringLiteral("ttype"), id == 2 ? QStringLiteral("5") : QStringLiteral("0"));
        form.Elements.push_back(el);
    }
    form.ElementCount = 3;
}

// The flag ties a condition to the one after it: in List it is set on the amount, and the OR
// stands between the amount and the last name test. Without it the parameter is left out, and the
// two are joined by AND.
RuleCondition Cond(int32_t field, int16_t op, const QString& value, bool isOr)
{
    RuleCondition c;
    c.FieldID = field;
    c.Operator = op;
    c.Value = value;
    if (isOr)
        SetPar(c.Params, QStringLiteral("isor"), QStringLiteral("1"));
    return c;
}

// name contains "an" AND amount > 50, OR name starts with "z".
RuleSet List()
{
    RuleSet s;
    s.FormID = 7;
    // Real conditions start at index 1, with a blank entry before and after them. Values carry a
    // leading character before the operand: 150 is 1 followed by 50, and 1an is 1 followed by an.
    s.Conditions = {RuleCondition{}, Cond(1, 4, QStringLiteral("1an"), false),
                    Cond(2, 1, QStringLiteral("150"), true), Cond(1, 5, QStringLiteral("1z"), false),
                    RuleCondition{}};
    // One more than the number of real conditions: 4 for three here, and 2 for the single
    // condition of the date list below.
    s.Count = 4;
    return s;
}

std::vector<RecordData> Records(int count)
{
    std::vector<RecordData> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RecordData& r = records[static_cast<size_t>(i)];
        r.ID = 100 + i;
        r.FormID = 7;
        // Takes the list down both branches. Record 51 is Hannah with amount 51 and meets the
        // first two conditions; record 3 is Hannah with 3 and fails the amount. Zoe has no "an",
        // so her result rests on the last condition.
        PutFieldData(r, 1, i % 3 == 0 ? QStringLiteral("Hannah") : QStringLiteral("Zoe"), -1);
        PutFieldData(r, 2, QString::number(i % 100), -1);
    }
    return records;
}

// The list compiled once, then every record tested against it, round after round.
void TimeMatching(benchmark::State& state, const RuleSet& list, std::vector<RecordData>& records)
{
    RecordData current;
    bool own = false;
    RuleEvalState compiled = EvalQueryConditions(list, current, QStringList(), false, nullptr, own);
    for (auto _ : state) {
        int matches = 0;
        for (RecordData& r : records)
            matches += RecordMatchesFilter(r, compiled, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    // Relies on the benchmark's argument being the number of records, as both callers make it; a
    // caller needs an Arg for range(0) to exist.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CompileList(benchmark::State& state)
{
    SetUpForm();
    const RuleSet list = List();
    RecordData current;
    for (auto _ : state) {
        // Starts as false in every pass, so no compile sees what the one before left in it.
        bool own = false;
        benchmark::DoNotOptimize(EvalQueryConditions(list, current, QStringList(), false, nullptr, own));
    }
}
BENCHMARK(BM_CompileList);

void BM_TestRecords(benchmark::State& state)
{
    SetUpForm();
    std::vector<RecordData> records = Records(static_cast<int>(state.range(0)));
    TimeMatching(state, List(), records);
}
BENCHMARK(BM_TestRecords)->Arg(10000);

// A date field against a date formula, as "due before today" conditions are: the formula is
// calculated for every record, the field's stored date is compared as it stands.
void BM_TestDatesAgainstAFormula(benchmark::State& state)
{
    SetUpForm();
    // Elements[2] is field 3, since IDs start at 1. Its type becomes a date before the list is
    // compiled and the records are filled.
    SetPar(Model().Forms[0].Elements[2].Params, QStringLiteral("ttype"), QStringLiteral("3"));
    // Loaded before CheckFormula, which has to know the function Date to compile the formula.
    LoadFunctionTableFrom(QStringLiteral(ZYM_SOURCE_DIR "/resources"), QStringLiteral("eng"));
    CompiledFormula formula;
    CheckFormula(QStringLiteral("Date(2024,1,1)"), formula);
    RuleSet list;
    list.FormID = 7;
    list.Conditions = {
        RuleCondition{},
        Cond(3, 1, QStringLiteral("6") + EncodeText(MakeMathValue(QStringLiteral("Date(2024,1,1)"), formula)),
             false),
        RuleCondition{}};
    list.Count = 2;
    std::vector<RecordData> records = Records(static_cast<int>(state.range(0)));
    // Gives valid dates from 2020 to 2029, months 01 to 09, days 10 to 19: record 13 gets
    // 2023-05-13. When i % 10 is 4 or more the date lies after the formula's 1 January 2024, which
    // is 6 records in 10, so the test has both outcomes.
    for (size_t i = 0; i < records.size(); ++i)
        PutFieldData(records[i], 3,
                     QStringLiteral("20%1-0%2-1%3").arg(20 + i % 10).arg(1 + i % 9).arg(i % 10), -1);
    TimeMatching(state, list, records);
}
BENCHMARK(BM_TestDatesAgainstAFormula)->Arg(10000);

}  // namespace

int main(int argc, char** argv)
{
    // The formula operands need the program's formula host.
    QCoreApplication app(argc, argv);
    InstallAllHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
