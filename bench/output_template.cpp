// A template of 40 placeholders (fields by ID and by name, formulas, variables, one nested)
// filled for every record of a generated database, against the same text built by direct
// calls and appends.
#include "actions/action_context.h"
#include "data/field_text.h"
#include "engine/records/record_fields.h"
#include "engine/model/model_types.h"
#include "data/output_template.h"
#include "formula/calc_fields.h"
#include "formula/formula_check.h"
#include "startup/event_report.h"
#include "common/param_string.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Both benchmarks produce a table row for each of the same 10,000 generated records, one through
// FillOutputTemplate and one by fetching each value directly. Database() builds the records and
// the template once and leaves the form they refer to in the global Model(), so nothing may reset
// that state between the two. Each loop sums the text lengths, which keeps the work from being
// optimised away.
constexpr int kRecords = 10000;
constexpr int kFields = 8;

struct Generated {
    std::vector<RecordData> Records;
    QString Template;
};

// The resets come first, since the form and the fields are then written into that same global
// state. The result is const and shared, so each benchmark copies the records before its loop
// passes them on by non-const reference.
const Generated& Database()
{
    static const Generated g = [] {
        ResetModelState();
        ResetFieldTextState();
        ResetCalcFieldState();
        // The variables are answered by a stand-in that says so; keep it quiet.
        EventHooks().AddLine = [](const QString&, const QString&) {};
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = 7;
        for (int f = 1; f <= kFields; ++f) {
            ElementDef el;
            el.ID = f;
            el.Kind = 2;
            el.Name = QStringLiteral("Field%1").arg(f);
            const int type = f % 4 == 0 ? 5 : 0;  // every fourth a number
            el.ValueType = static_cast<int16_t>(type);
            SetPar(el.Params, QStringLiteral("ttype"), QString::number(type));
            form.Elements.push_back(el);
        }
        form.ElementCount = kFields;
        Generated out;
        // FormID has to equal the form's ID, 7, for the fields to be found. Record i = 3, for
        // instance, holds "text 1 of 3" in field 1 and 3 * 4 = "12" in field 4.
        for (int i = 0; i < kRecords; ++i) {
            RecordData r;
            r.ID = 1000 + i;
            r.FormID = 7;
            r.RootID = 4;
            for (int f = 1; f <= kFields; ++f)
                PutFieldData(
                    r, f, f % 4 == 0 ? QString::number(i * f) : QStringLiteral("text %1 of %2").arg(f).arg(i),
                    -1);
            out.Records.push_back(r);
        }
        // 24 fields by ID, 8 by name, 4 formulas, 3 variables and one nested formula: 40.
        QString t = QStringLiteral("<tr>");
        // arg replaces both %1 marks at once, so f = 3 gives [3#Field3].
        for (int round = 0; round < 3; ++round)
            for (int f = 1; f <= kFields; ++f)
                t += QStringLiteral("<td>[%1#Field%1]</td>").arg(f);
        for (int f = 1; f <= kFields; ++f)
            t += QStringLiteral("<td>[Field%1]</td>").arg(f);
        // The first of the two percent signs has no digit after it, so arg leaves it standing as
        // the sign that opens a formula: k = 3 gives [%3*3+2].
        for (int k = 1; k <= 4; ++k)
            t += QStringLiteral("<td>[%%1*%1+2]</td>").arg(k);
        for (int v = 1; v <= 3; ++v)
            t += QStringLiteral("<td>[$var%1]</td>").arg(v);
        // No arg is applied here, so the text stays as written. The inner placeholder has to be
        // filled before the formula can be worked out: for record i = 3 it becomes 12*2.
        t += QStringLiteral("<td>[%[Field4]*2]</td></tr>");
        out.Template = t;
        return out;
    }();
    return g;
}

// A Number of -1 from CheckFormula means the text compiled; with any other the result is empty.
// The formula is compiled anew on each call, five times a record, and that is part of the measured
// time.
QString Formula(const QString& text, const RecordData& r, const ActionContext* context)
{
    CompiledFormula compiled;
    if (CheckFormula(text, compiled).Number != -1)
        return QString();
    return CalcFieldValue(r, -1, compiled, context);
}

void BM_FillTemplate(benchmark::State& state)
{
    const Generated& g = Database();
    std::vector<RecordData> records = g.Records;
    const ActionContext context;
    for (auto _ : state) {
        qsizetype total = 0;
        for (RecordData& r : records)
            total += FillOutputTemplate(g.Template, r, QString(), QString(), QString(), false, false,
                                        &context, false)
                         .size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FillTemplate)->Unit(benchmark::kMillisecond);

// The same text, each value fetched by the call the fill makes for it.
void BM_DirectCallsAndAppends(benchmark::State& state)
{
    const Generated& g = Database();
    std::vector<RecordData> records = g.Records;
    const ActionContext context;
    for (auto _ : state) {
        qsizetype total = 0;
        for (RecordData& r : records) {
            QString t = QStringLiteral("<tr>");
            // Four rounds of 8 fields match the template's 24 placeholders by ID and 8 by name,
            // which lead to the same field texts.
            for (int round = 0; round < 4; ++round)
                for (int f = 1; f <= kFields; ++f)
                    t += QStringLiteral("<td>") + GetFieldText(r, f, false, false, QString()) +
                         QStringLiteral("</td>");
            for (int k = 1; k <= 4; ++k)
                t += QStringLiteral("<td>") + Formula(QStringLiteral("%1*%1+2").arg(k), r, &context) +
                     QStringLiteral("</td>");
            for (int v = 1; v <= 3; ++v)
                t += QStringLiteral("<td>") + GetSystemValue(&context, QStringLiteral("var%1").arg(v)) +
                     QStringLiteral("</td>");
            // The nested formula by hand: the text of field 4 is fetched first and joined with *2,
            // and the result goes through Formula like the others.
            t += QStringLiteral("<td>") +
                 Formula(GetFieldText(r, 4, false, false, QString()) + QStringLiteral("*2"), r, &context) +
                 QStringLiteral("</td></tr>");
            total += t.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DirectCallsAndAppends)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
