// The designer's show of a form of 10 to 500 elements (text fields and labels in a grid),
// chosen in the forms tree coming from another form, until it is painted, against its floor
// in the same loop: a QGraphicsScene of as many items (a framed box and its name each) shown
// in a view of the same size and painted (ratio_to_floor, goal 2).
#include "bench_floor.h"
#include "widget_bench_main.h"
#include "bench_designer.h"

#include "windows/designer/designer_form.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>

namespace {

using namespace benchform;

// The floor: n items in a scene, shown and painted once.
void SceneOf(int n, QSize size)
{
    QGraphicsScene scene;
    for (int k = 0; k < n; ++k) {
        const double left = (k % 50) * 19.3, top = (k / 50) * 18.0;
        auto* box = scene.addRect(left, top, 18.7, 17.3, QPen(Qt::black), QBrush(Qt::white));
        auto* name = new QGraphicsSimpleTextItem(QStringLiteral("E%1").arg(k), box);
        name->setPos(left + 1, top + 1);
    }
    QGraphicsView view(&scene);
    view.resize(size);
    view.show();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
}

void FirstShowAgainstScene(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The form shown in turns with a form of one element.
    MakeDesignerBenchForm(1, 1);
    DesignerForm& w = DesignBenchForm(0, n);
    ui::TreeNode* shown = w.FormsList.Node(QStringLiteral("form0"));
    ui::TreeNode* other = w.FormsList.Node(QStringLiteral("form1"));
    const QSize size = w.Canvas() ? w.Canvas()->size() : QSize(1000, 750);
    benchfloor::Pair pair;
    for (auto _ : state) {
        w.FormsList_NodeClick(other);
        QCoreApplication::processEvents();
        pair.Round(
            state,
            [&] {
                w.FormsList_NodeClick(shown);
                QCoreApplication::processEvents();
            },
            [&] { SceneOf(n, size); });
    }
    pair.Report(state, 2.0, n);
}
BENCHMARK(FirstShowAgainstScene)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
