// A formula of 2,000 characters with 100 calls and 50 field references: its conversion to
// internal text and check, next to the check alone (goal: within 3 times); and the help
// refresh for one caret move in it, the call found and its arguments described (goal: a tenth
// of the conversion at most).
#include "data/formula_text.h"
#include "engine/model/model_types.h"
#include "formula/compiled_formula.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QString display;
    QString internal;
    int caret = 0;

    Fixture()
    {
        LoadFunctionTableFrom(QStringLiteral(ZYM_SOURCE_DIR "/resources"), QStringLiteral("eng"));
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = 7;
        form.Name = QStringLiteral("Orders");
        for (int i = 1; i <= 10; ++i) {
            ElementDef el;
            el.ID = 100 + i;
            el.Kind = 2;
            el.Name = QStringLiteral("Amount %1").arg(i);
            form.Elements.push_back(el);
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        // 50 pieces, each two calls and one field reference.
        for (int i = 0; i < 50; ++i) {
            if (i > 0)
                display += QLatin1Char('+');
            display += QStringLiteral("Round(Pow([Amount %1], 2), 1)*0.5").arg(i % 10 + 1);
        }
        while (display.size() < 2000)
            display += QStringLiteral("+1");
        FormulaText text(display, 0);
        internal = text.DisplayToInternal(QStringLiteral("quiet")).Internal;
        caret = static_cast<int>(display.size() / 2);
    }
};

Fixture& F()
{
    static Fixture fixture;
    return fixture;
}

void BM_ConvertAndCheck(benchmark::State& state)
{
    Fixture& fx = F();
    for (auto _ : state) {
        FormulaText text(fx.display, 0);
        const FormulaConversion c = text.DisplayToInternal(QString());
        CompiledFormula compiled;
        benchmark::DoNotOptimize(CheckFormula(c.Internal, compiled).Number);
    }
}

void BM_CheckAlone(benchmark::State& state)
{
    Fixture& fx = F();
    for (auto _ : state) {
        CompiledFormula compiled;
        benchmark::DoNotOptimize(CheckFormula(fx.internal, compiled).Number);
    }
}

void BM_HelpRefreshForOneCaretMove(benchmark::State& state)
{
    Fixture& fx = F();
    FormulaText text(fx.display, 0);
    for (auto _ : state) {
        text.SetCaret(fx.caret);
        text.AnalyseCallAt(fx.caret + 1);
        QString d;
        for (int i = 0; i < text.ArgCount; ++i)
            benchmark::DoNotOptimize(text.DescribeArgument(i, d));
    }
}

}  // namespace

BENCHMARK(BM_ConvertAndCheck);
BENCHMARK(BM_CheckAlone);
BENCHMARK(BM_HelpRefreshForOneCaretMove);
BENCHMARK_MAIN();
