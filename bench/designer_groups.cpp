// A group of 200 elements on a form of 1,000 on the designer: the drop of a dragged group
// (every control moved, the geometry written back, the group picture painted) against the
// same drop of one element, in the same run; and a paste of 20, 200 and 2,000 elements
// (the copies made, the form laid out again, the copies selected as a group).
#include "widget_bench_main.h"
#include "bench_designer.h"

#include "designer/designer_form.h"
#include "designer/designer_state.h"
#include "designer/element_clipboard.h"
#include "designer/selection.h"
#include "designer/surface_grid.h"

#include <QCoreApplication>

namespace {

using namespace benchform;

void SelectFirst(int32_t index, int count)
{
    const FormDef& form = Model().Forms[index];
    std::vector<ElementDef> group(form.Elements.begin(), form.Elements.begin() + count);
    SelectElements(group);
}

void Drop(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    DesignBenchForm(1, 1000);
    // One element is a group of one for the drop: the same work per member.
    SelectFirst(1, members == 1 ? 2 : members);
    if (members == 1) {
        ClearGroupFlags(Model().Forms[1].ElementCount);
        Designer().EdSelFlags[0] = -1;
    }
    int i = 0;
    for (auto _ : state) {
        MoveSelectedElements(i % 2 ? -120 : 120, 0);
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(Drop)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void Paste(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DesignBenchForm(2, 200);
        DesignerState& d = Designer();
        d.EdClipboard.clear();
        for (int n = 0; n < count; ++n)
            d.EdClipboard.push_back(Model().Forms[2].Elements[static_cast<size_t>(n % 200)]);
        d.EdClipboardNames = QStringList(count);
        d.EdClipboardCount = static_cast<int16_t>(count);
        state.ResumeTiming();
        PasteElements();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(Paste)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
