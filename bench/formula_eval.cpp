// A calculated field of 20 operators, compiled once and evaluated a million times with
// changing field values, next to the same arithmetic written directly in C++; and both in
// one loop, the evaluation against direct C++ reading the same field texts
// (ratio_to_floor, goal 5).
#include "bench_floor.h"

#include "app/install_hooks.h"
#include "engine/model/model_types.h"
#include "formula/builtin_functions.h"
#include "formula/formula_check.h"
#include "formula/formula_eval.h"
#include "formula/formula_host.h"
#include "../tests/formula/formula_test_host.h"
#include "formula/function_table.h"
#include "common/number_text.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <array>
#include <vector>

namespace {

// 20 operators over four fields and constants.
const char* const kFormula = "(Field(1)+Field(2))*3-Field(3)/4+Field(4)*2-Field(1)*Field(2)+Field(3)%7"
                             "+Field(4)/2-1.5*Field(1)+Field(2)-Field(3)*0.25+Field(4)";

double Direct(double f1, double f2, double f3, double f4)
{
    // The same arithmetic with the engine's rules: limited products, 0 for a zero divisor and
    // the remainder on rounded integers.
    auto rem = [](double a, double b) {
        const double x = std::nearbyint(a), y = std::nearbyint(b);
        return y == 0 ? 0.0 : static_cast<double>(static_cast<long long>(x) % static_cast<long long>(y));
    };
    return (f1 + f2) * 3 - f3 / 4 + f4 * 2 - f1 * f2 + rem(f3, 7) + f4 / 2 - 1.5 * f1 + f2 - f3 * 0.25 + f4;
}

constexpr int kValueSets = 1024;

struct Fixture {
    std::vector<std::array<QString, 5>> texts;
    std::vector<std::array<double, 5>> numbers;
    CompiledFormula formula;
    RecordData record;
    int current = 0;

    Fixture()
    {
        LoadFunctionTableFrom(QStringLiteral(ZYM_SOURCE_DIR "/resources"), QStringLiteral("eng"));
        CheckFormula(QString::fromLatin1(kFormula), formula);
        texts.resize(kValueSets);
        numbers.resize(kValueSets);
        for (int i = 0; i < kValueSets; ++i) {
            for (int f = 1; f <= 4; ++f) {
                numbers[i][f] = (i * 7 + f * 13) % 1000 / 10.0;
                texts[i][f] = QString::number(numbers[i][f]);
            }
        }
        TestHost().FieldText = [this](const RecordData*, int32_t field, bool) {
            return texts[current][field];
        };
    }
};

// The records' host: it holds the field texts and reads them in place, as direct C++ does.
struct HeldTextsHost : ReplaceableFormulaHost {
    Fixture* fixture = nullptr;
    double FieldValue(const RecordData*, int32_t field) override
    {
        return ValD(fixture->texts[fixture->current][field], false);
    }
};

Fixture& F()
{
    static Fixture fixture;
    static HeldTextsHost host = [] {
        HeldTextsHost h;
        h.fixture = &fixture;
        h.below = &Host();
        return h;
    }();
    SetFormulaHost(&host);
    return fixture;
}

// Runs one row computation per iteration over changing field values.
template <typename Compute>
void RunRows(benchmark::State& state, Compute compute)
{
    Fixture& fx = F();
    double sum = 0;
    int i = 0;
    for (auto _ : state) {
        fx.current = i++ & (kValueSets - 1);
        sum += compute(fx);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormulaEvaluate(benchmark::State& state)
{
    RunRows(state, [](Fixture& fx) {
        FormulaContext ctx;
        ctx.Rec = &fx.record;
        return EvaluateFormula(ctx, fx.formula);
    });
}

// The step-by-step passes on a copy, as the evaluation did before its faster road.
void BM_FormulaPasses(benchmark::State& state)
{
    RunRows(state, [](Fixture& fx) {
        FormulaContext ctx;
        ctx.Rec = &fx.record;
        CompiledFormula copy = fx.formula;
        return ReduceFormula(ctx, copy);
    });
}

// Direct C++ as one would write this calculated field: each field's text read once as a
// number (ValD), then the arithmetic.
void BM_DirectFromFieldTexts(benchmark::State& state)
{
    RunRows(state, [](Fixture& fx) {
        const auto& t = fx.texts[fx.current];
        return Direct(ValD(t[1]), ValD(t[2]), ValD(t[3]), ValD(t[4]));
    });
}

// Direct C++ on numbers already in memory: the arithmetic alone.
void BM_DirectArithmetic(benchmark::State& state)
{
    RunRows(state, [](Fixture& fx) {
        const auto& n = fx.numbers[fx.current];
        return Direct(n[1], n[2], n[3], n[4]);
    });
}

// The evaluation and its floor, direct C++ from the field texts, in turns of all value sets.
void BM_FormulaAgainstDirect(benchmark::State& state)
{
    Fixture& fx = F();
    benchfloor::Pair pair;
    double sum = 0;
    const auto rows = [&](auto compute) {
        return [&fx, &sum, compute] {
            for (int i = 0; i < kValueSets; ++i) {
                fx.current = i;
                sum += compute(fx);
            }
            benchmark::DoNotOptimize(sum);
        };
    };
    const auto evaluate = rows([](Fixture& f) {
        FormulaContext ctx;
        ctx.Rec = &f.record;
        return EvaluateFormula(ctx, f.formula);
    });
    const auto direct = rows([](Fixture& f) {
        const auto& t = f.texts[f.current];
        return Direct(ValD(t[1]), ValD(t[2]), ValD(t[3]), ValD(t[4]));
    });
    for (auto _ : state)
        pair.Round(state, evaluate, direct);
    pair.Report(state, 5.0, kValueSets);
}

BENCHMARK(BM_FormulaAgainstDirect)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_FormulaEvaluate)->Iterations(1000000);
BENCHMARK(BM_FormulaPasses)->Iterations(1000000);
BENCHMARK(BM_DirectFromFieldTexts)->Iterations(1000000);
BENCHMARK(BM_DirectArithmetic)->Iterations(1000000);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallAllHooks();
    // Both roads must agree before they are timed.
    Fixture& fx = F();
    for (int i = 0; i < kValueSets; ++i) {
        fx.current = i;
        FormulaContext ctx;
        ctx.Rec = &fx.record;
        const double a = EvaluateFormula(ctx, fx.formula);
        const auto& n = fx.numbers[i];
        const double b = Direct(n[1], n[2], n[3], n[4]);
        if (std::abs(a - b) > 1e-9 * (1 + std::abs(b))) {
            std::fprintf(stderr, "mismatch at %d: %.17g vs %.17g\n", i, a, b);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
