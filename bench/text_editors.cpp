// The text-output template editor: (a) its template list over 257 record types of 20
// templates each, from Init until the first template is shown, against filling a tree view
// with the same captions (goal: within 2x); (b) a mass replace in the names of 100 and of
// 1,000 templates, every question answered yes (goal: linear, the same templates a second at both sizes).
#include "widget_bench_main.h"
#include "bench_floor.h"

#include "engine/model/model_types.h"
#include "exchange/template_editing.h"
#include "exchange/text_outputs.h"
#include "platform/ui/components.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/window.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/exchange/text_out_form.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kForms = 257;
// With kForms this makes 257 * 20 = 5,140 templates for the list benchmark.
constexpr int kTemplatesEach = 20;

// Both benchmarks call this first, and the library may enter a benchmark function more than once,
// so a static flag lets the setup run a single time.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
    Globals().AppPathOverride = prog;
    InitGlobals();
    txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    LoadOutputTemplates();
    // Message boxes get the answer yes at once, so a run doesn't stop to wait for a click.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgYes); };
}

// Rebuilds the model's templates: forms record types with each templates apiece. forms may be at
// most kForms, as the clearing loop goes no further.
void TemplateWorld(int forms, int each)
{
    ModelState& m = Model();
    // All 257 record types are emptied, not just the first forms of them, or a small world built
    // after a large one would keep its leftovers.
    for (int f = 0; f < kForms; ++f) {
        m.Forms[f].Templates.clear();
        m.Forms[f].TemplateCount = 0;
    }
    m.DatabaseNow.FormCount = forms;
    for (int f = 0; f < forms; ++f) {
        m.Forms[f].ID = f + 1;
        m.Forms[f].Name = QStringLiteral("Record type %1").arg(f);
        for (int j = 0; j < each; ++j) {
            AddOutputTemplate(static_cast<int16_t>(f), static_cast<int16_t>(j % 2 == 0 ? 0 : 2));
            m.Forms[f].Templates.back().Name = QStringLiteral("Page %1 of %2").arg(j).arg(f);
        }
    }
}

class Tree : public ui::Window {
public:
    Tree() : ui::Window(QStringLiteral("BenchTree")) {}
    ui::TreeView View{this, "View"};
};

void TemplateList(benchmark::State& state)
{
    Prepare();
    TemplateWorld(kForms, kTemplatesEach);
    TextOutForm& editor = TextOutEditor();
    Tree& tree = ui::Default<Tree>();
    tree.Load();
    QStringList captions;
    // The captions are gathered before the timed loop, so the tree's half of the pair measures the
    // filling alone.
    for (const TemplatePlace& p : ListedTemplates(0))
        captions << TemplateCaption(p);
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { editor.Init(0, -1, -1); },
            [&] {
                // Without the clearing, the second round would add area0, area1 and so on again to
                // a tree that already holds them.
                tree.View.Clear();
                for (int i = 0; i < captions.size(); ++i)
                    tree.View.AddRoot(QStringLiteral("area") + QString::number(i), captions[i]);
            });
    pair.Report(state, 2.0);
    state.counters["templates"] = static_cast<double>(captions.size());
    editor.Unload();
}
// With manual time the library takes the time handed to the state, not that of the whole loop
// body, which runs both halves.
BENCHMARK(TemplateList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void MassReplace(benchmark::State& state)
{
    Prepare();
    const int count = static_cast<int>(state.range(0));
    // Ten templates per record type: 100 gives 10 types and 1,000 gives 100, so count should be a
    // multiple of 10.
    TemplateWorld(count / 10, 10);
    const std::vector<TemplatePlace> places = ListedTemplates(0);
    int changed = 0;
    for (auto _ : state) {
        // Page is replaced by Page, so the names stay as they are and each iteration finds the
        // same matches again.
        for (const TemplatePlace& p : places)
            if (TextOutTemplate* t = TemplateAt(p))
                changed += ReplaceInTemplate(*t, QStringLiteral("Name"), QStringLiteral("Page"),
                                             QStringLiteral("Page"), [](const QString&) { return true; });
    }
    // Counting templates as items gives a rate that can be compared directly between the two
    // sizes.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    benchmark::DoNotOptimize(changed);
}
BENCHMARK(MassReplace)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
