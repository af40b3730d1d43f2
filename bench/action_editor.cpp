// The action editor and the action chooser, each against its goal: Init of an action of five
// parameters and the editor's first paint (goal: 30 ms), and ChooseAction over a full catalogue
// of 129 entries until the palette is shown (goal: 50 ms). Each round is timed on its own; the
// counters give the least and the goal.
#include "widget_bench_main.h"

#include "actions/action_catalogue.h"
#include "actions/editor_results.h"
#include "bench_floor.h"
#include "common/action_string.h"
#include "platform/ui/ui_core.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/action_editor.h"
#include "windows/dialogs/action_editor_launch.h"
#include "windows/dialogs/choosers/field_chooser.h"

#include <benchmark/benchmark.h>

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

constexpr int kEntries = 129;

// A full catalogue of one group; every entry has five parameters of the row kinds the editor
// shows (a text, a line, a variable, a list, a field).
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
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
    QString text = QStringLiteral("A catalogue for the benchmark.\n***\n");
    for (int i = 0; i < kEntries; ++i)
        text += QStringLiteral("0,b,act_a%1,a%1,\"*COM: Action number %1\",5\nThe answer\n"
                               "1,\"!Text\",\"a hint\"\n118,\"Line\",\"\"\n150,\"Variable\",\"\"\n"
                               "200,\"Kind\",\"OK\",\"ok : OK*okc: OK, Cancel*ync: Yes, No, Cancel\"\n"
                               "108,\"Field\",\"\"\n\n")
                    .arg(i);
    LoadActionCatalogueText(text.toUtf8());
}

void Report(benchmark::State& state, double least, double goalMs)
{
    state.counters["least_ms"] = least * 1e3;
    state.counters["goal_ms"] = goalMs;
}

void EditorInitAndFirstPaint(benchmark::State& state)
{
    Prepare();
    SelectActForm& f = ActionEditorWindow();
    ActionCall action;
    action.Code = QStringLiteral("a7");
    action.Params = {QStringLiteral("some text"), QStringLiteral("a line"), QStringLiteral("total"),
                     QStringLiteral("ync"), QString()};
    double least = std::numeric_limits<double>::max();
    for (auto _ : state) {
        ActionNow() = action;
        const double t = benchfloor::Timed([&f] {
            f.Init(QString());
            f.Show(ui::vbModeless);
            f.Widget()->repaint();
        });
        state.SetIterationTime(t);
        least = std::min(least, t);
        f.Hide();
        ui::DoEvents();
    }
    Report(state, least, 30);
}
BENCHMARK(EditorInitAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void ChooseActionToThePalette(benchmark::State& state)
{
    Prepare();
    SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
    double least = std::numeric_limits<double>::max();
    for (auto _ : state) {
        double shown = 0;
        const double start = benchfloor::ThreadSeconds();
        QTimer::singleShot(0, [&chooser, &shown] {
            chooser.Widget()->repaint();
            shown = benchfloor::ThreadSeconds();
            chooser.CancelButt_Click();
        });
        QString group = QStringLiteral("b");
        benchmark::DoNotOptimize(ChooseAction(QString(), group));
        const double t = shown - start;
        state.SetIterationTime(t);
        least = std::min(least, t);
    }
    Report(state, least, 50);
}
BENCHMARK(ChooseActionToThePalette)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
