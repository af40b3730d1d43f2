// The report editor on a database of saved queries over 50 record types: opening it (the
// tree filled, the first query shown and painted) with 100 and with 1,024 queries, so the
// two show how it grows; clicking from one query to the next; and the rule text of a
// 32-item condition list.
#include "widget_bench_main.h"
#include "bench_form_world.h"

#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/rule_sets.h"
#include "grids/rule_lists.h"
#include "platform/ui/grid.h"
#include "windows/reports/report_form.h"

#include <QCoreApplication>

namespace {

using namespace benchform;

// Fills the program's global model with made-up queries, then times the report editor's window and
// the rule text builder on it. MakeQueries writes into the shared Model() and RuleSetTable(), so
// each benchmark calls it first and starts from its own number of queries. Open times a window
// from creation to unload, QueryToQuery keeps one window and moves through its tree, and
// RuleText32 takes just a record type's ID from the model and writes its own list into a bare
// grid. Events are processed inside the timed loops, so posted work counts in the round that
// caused it.
constexpr int kTypes = 50;
constexpr int kFieldsPerType = 20;

// 50 record types of 20 fields each; the query table filled with count queries spread over
// them, each with three conditions of its own.
void MakeQueries(int count)
{
    TheWorld();
    Globals().NoDatabase = false;
    ModelState& m = Model();
    m.DatabaseNow.FormCount = kTypes;
    for (int t = 0; t < kTypes; ++t) {
        FormDef& form = m.Forms[t];
        // Form 0 keeps its ID and whatever else it held; the others start from an empty FormDef
        // with the IDs 701 to 749.
        if (t > 0) {
            form = FormDef();
            form.ID = 700 + t;
        }
        form.Name = QStringLiteral("Type %1").arg(t);
        form.Elements.clear();
        for (int n = 0; n < kFieldsPerType; ++n) {
            ElementDef e;
            e.ID = 1 + n;
            e.Kind = 2;
            e.Name = QStringLiteral("F%1").arg(n);
            form.Elements.push_back(e);
        }
        form.ElementCount = kFieldsPerType;
    }
    ResetRuleSetState();
    DatabaseDef& db = m.DatabaseNow;
    db.QueryCount = 0;
    for (int i = 0; i < count; ++i) {
        int16_t slot = db.QueryCount;
        // Queries go round the types: numbers 0, 50 and 100 share type 0. With 1,024 queries,
        // types 0 to 23 get 21 and the rest 20.
        const int32_t formID = m.Forms[i % kTypes].ID;
        CreateDefaultQuery(db, slot, formID);
        QueryDef& q = db.Queries[size_t(slot)];
        q.Name = QStringLiteral("Query %1").arg(i);
        // The value stays within the field IDs 1 to 20: query 19 gives 20, query 20 gives 1 again.
        SetPar(q.Params, QStringLiteral("distinct"), QString::number(1 + i % kFieldsPerType));
        RuleSet& set = RuleSetTable().RuleSets[size_t(FindRuleSetIndex(q.RuleSetID))];
        EnsureConditionCapacity(set, 4);
        SetPar(ConditionAt(set, 0).Params, QStringLiteral("comment"), QStringLiteral("1"));
        for (int c = 1; c < 4; ++c) {
            ConditionAt(set, c).FieldID = c;
            ConditionAt(set, c).Operator = 3;
            ConditionAt(set, c).Value = QStringLiteral("1v") + QString::number(c);
        }
        // Count includes entry 0, which is marked as a comment, so three conditions make 4.
        set.Count = 4;
        ++db.QueryCount;
    }
}

ReportForm* OpenEditor()
{
    ReportForm* f = ui::New<ReportForm>();
    f->actText.SetText(FreshDialogToken());
    f->Show();
    // repaint() paints at once where update() would only queue it, so the first painting falls
    // inside the timed round.
    f->Widget()->repaint();
    return f;
}

void Open(benchmark::State& state)
{
    MakeQueries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReportForm* f = OpenEditor();
        f->Unload();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(Open)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void QueryToQuery(benchmark::State& state)
{
    MakeQueries(1024);
    ReportForm* f = OpenEditor();
    int i = 0;
    for (auto _ : state) {
        // 37 and 1024 share no factor, so the steps reach all 1,024 queries before one repeats:
        // 37, 74 and so on to 999, then 12.
        i = (i + 37) % 1024;
        f->RepList.SetSelectedItem(f->RepList.Node(QStringLiteral("repr") + QString::number(i)));
        f->RepList_NodeClick(f->RepList.SelectedItem());
        QCoreApplication::processEvents();
    }
    f->Unload();
}
BENCHMARK(QueryToQuery)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class GridWindow : public ui::Window {
public:
    GridWindow() : ui::Window("BenchRuleGrid") { G.Move(0, 0, 5000, 2500); }
    ui::Grid G{this, "RulesGrid"};
};

void RuleText32(benchmark::State& state)
{
    MakeQueries(1);
    RuleSet set;
    set.FormID = Model().Forms[0].ID;
    EnsureConditionCapacity(set, 33);
    SetPar(ConditionAt(set, 0).Params, QStringLiteral("comment"), QStringLiteral("1"));
    for (int i = 1; i < 32; ++i) {
        RuleCondition& c = ConditionAt(set, i);
        c.FieldID = 1 + i % kFieldsPerType;
        c.Operator = 3;
        c.Value = QStringLiteral("1t") + QString::number(i);
        if (i % 5 == 0)
            SetPar(c.Params, QStringLiteral("br_o"), QStringLiteral("1"));
        if (i % 5 == 2)
            SetPar(c.Params, QStringLiteral("br_c"), QStringLiteral("1"));
    }
    set.Count = 32;
    GridWindow w;
    w.Load();
    w.Show();
    for (auto _ : state) {
        BuildRuleText(w.G, set);
        QCoreApplication::processEvents();
    }
    w.Unload();
}
BENCHMARK(RuleText32)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
