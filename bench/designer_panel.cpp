// The property panel's group commands in the same run as their peers: aligning a group of
// 200 on a form of 1,000 elements (the alignment, the controls put at their places and the
// group picture drawn) against putting the controls at their places alone, and the group
// picture drawn and shown alone; front or back
// for a group of 200 on forms of 200 and 2,000 elements; one colour edit of an element.
#include "widget_bench_main.h"
#include "bench_designer.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/panel_rules.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"
#include "engine/model/element_kinds.h"
#include "windows/render/form_canvas.h"
#include "startup/font_settings.h"

#include <QCoreApplication>

namespace {

using namespace benchform;

// The first 200 elements as the group.
void SelectGroupOf200(int32_t index)
{
    const FormDef& form = Model().Forms[index];
    std::vector<ElementDef> group(form.Elements.begin(), form.Elements.begin() + 200);
    SelectElements(group);
}

void AlignGroup(benchmark::State& state)
{
    DesignerForm& w = DesignBenchForm(1, 1000);
    SelectGroupOf200(1);
    int i = 0;
    for (auto _ : state) {
        // Left and centre in turn, so that every round moves the controls.
        w.AlignButt2(i % 2 ? 3 : 0).Click();
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(AlignGroup)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void FitElementsAlone(benchmark::State& state)
{
    DesignerForm& w = DesignBenchForm(1, 1000);
    SelectGroupOf200(1);
    const DesignerState& d = Designer();
    const GroupBox box{d.EdBoxLeft, d.EdBoxRight, d.EdBoxTop, d.EdBoxBottom};
    int i = 0;
    for (auto _ : state) {
        // The same moves as above, made in the form untimed; then the controls put there.
        state.PauseTiming();
        AlignGroupElements(Model().Forms[1], d.EdSelFlags, box, QLatin1String(i % 2 ? "axc" : "ax1"), 15);
        state.ResumeTiming();
        FitElementsToCanvas(w.Host, 1, true);
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(FitElementsAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void GroupPictureAlone(benchmark::State& state)
{
    DesignBenchForm(1, 1000);
    SelectGroupOf200(1);
    for (auto _ : state) {
        DrawGroupSelection();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(GroupPictureAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void FrontAndBack(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int32_t index = count == 200 ? 2 : 3;
    DesignerForm& w = DesignBenchForm(index, count);
    SelectGroupOf200(index);
    int i = 0;
    for (auto _ : state) {
        w.mnuOrder2.Click(i % 2);
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(FrontAndBack)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void ColourEdit(benchmark::State& state)
{
    DesignerForm& w = DesignBenchForm(4, 1000);
    SelectElementControl(kElementText, 3);
    bool grey = false;
    FontSettings().ColourDialog = [&grey](uint32_t& colour) {
        colour = grey ? 0xC0C0C0 : 0xFFFFFF;
        return true;
    };
    for (auto _ : state) {
        w.ColPic1.Click();
        QCoreApplication::processEvents();
        grey = !grey;
    }
}
BENCHMARK(ColourEdit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
