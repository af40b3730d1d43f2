// The designer's property pages on forms of 20, 200 and 2,000 elements in the same run: a
// change of selection (the leaving element stored, every page filled, the page shown, the
// handles placed, and the repaint that follows), one keystroke in the name box (store, then
// the one element applied again), and, with the form selected, a background-colour edit
// against the layout of that form alone.
#include "widget_bench_main.h"
#include "bench_designer.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "engine/model/element_kinds.h"
#include "windows/render/form_layout.h"

#include <QCoreApplication>

namespace {

using namespace benchform;

void SelectionChange(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DesignBenchForm(count == 20 ? 1 : count == 200 ? 3 : 2, count);
    // The same ten text fields are chosen at every size; a choice that did not land would time
    // the early return instead of the pages.
    for (int16_t n = 0; n < 10; ++n) {
        SelectElementControl(kElementText, n);
        QCoreApplication::processEvents();
        if (Designer().EdSelElementID != 1 + 2 * n) {
            state.SkipWithError("the text field was not selected");
            return;
        }
    }
    int16_t i = 0;
    for (auto _ : state) {
        SelectElementControl(kElementText, i);
        QCoreApplication::processEvents();
        i = static_cast<int16_t>((i + 1) % 10);
    }
}
BENCHMARK(SelectionChange)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void NameKeystroke(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DesignerForm& w = DesignBenchForm(count == 20 ? 1 : 2, count);
    SelectElementControl(kElementText, 3);
    bool even = false;
    for (auto _ : state) {
        w.NameTxt.SetText(even ? QStringLiteral("Name") : QStringLiteral("Names"));
        even = !even;
    }
}
BENCHMARK(NameKeystroke)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void FormBackColourEdit(benchmark::State& state)
{
    DesignerForm& w = DesignBenchForm(2, 2000);
    SelectElementControl(kElementForm, 0);
    bool grey = false;
    for (auto _ : state) {
        w.ColPic1.SetBackColor(grey ? 0xC0C0C0 : 0xFFFFFF);
        ApplyPropertyEdit(QString());
        QCoreApplication::processEvents();
        grey = !grey;
    }
}
BENCHMARK(FormBackColourEdit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void LayoutOfThatFormAlone(benchmark::State& state)
{
    DesignerForm& w = DesignBenchForm(2, 2000);
    for (auto _ : state) {
        frSet(w.Host, 2, true);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(LayoutOfThatFormAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
