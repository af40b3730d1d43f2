// The design surface on a form of 1,000 elements (and of 500, to see the drop grow with the
// form): one pointer movement of an element drag with its guide lines, the drop that writes
// the geometry back, one movement of a handle, and placing a new element without questions
// against laying the same form out alone, in the same run.
#include "widget_bench_main.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "windows/designer/create_element.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_mouse.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A database made through the engine whose first form holds n elements of five light kinds.
struct SurfaceWorld {
    QTemporaryDir dir;
    SurfaceWorld()
    {
        const QString prog = dir.filePath("prog") + QLatin1Char('/');
        QDir().mkpath(prog + "icons/default");
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(qRgb(10, 120, 200));
        for (const char* name : {"root", "record", "noico", "recycle"})
            icon.save(prog + "icons/default/" + QLatin1String(name) + ".bmp");
        Globals().AppPath = prog;
        Globals().EngineDir = "KRX_QV_ENGINE/";
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath("surface.zym");
        CreateNewDB(path);
        Globals().NoDatabase = false;
        Options().GridSnap = true;
        Options().GridX = 60;
        Options().GridY = 60;
    }
    void BuildForm(int n)
    {
        static const int16_t kinds[] = {kElementText, kElementLabel, kElementFlag, kElementButtonField,
                                        kElementShape};
        FormDef& form = Model().Forms[0];
        form.Elements.clear();
        form.Width = 30000;
        form.Height = 24000;
        for (int i = 0; i < n; ++i) {
            ElementDef e;
            e.ID = 1000 + i;
            e.Kind = kinds[i % 5];
            e.Name = QStringLiteral("E%1").arg(i);
            e.Left = (i % 40) * 700;
            e.Top = (i / 40) * 900;
            e.Width = 640;
            e.Height = 330;
            form.Elements.push_back(e);
        }
        form.ElementCount = static_cast<int16_t>(n);
        form.NextElementID = 1000 + n;
        PrepareAllElements();
    }
};

SurfaceWorld& TheWorld()
{
    static SurfaceWorld w;
    return w;
}

DesignerForm& DesignerOn(int elements)
{
    TheWorld().BuildForm(elements);
    DesignerForm& w = DesignerWindow();
    w.Show();
    frSet(w.Host, 0, true);
    SelectElementControl(kElementForm, 0);
    QCoreApplication::processEvents();
    return w;
}

// The first text field: pressed at (100, 100) inside it.
void PressFirstField()
{
    SurfaceMouseDown(ui::vbLeftButton, 0, 100, 100);
}

void DragMovement(benchmark::State& state)
{
    DesignerForm& w = DesignerOn(1000);
    PressFirstField();
    SurfaceMouseMove(ui::vbLeftButton, 0, 400, 400);
    if (!SurfaceDrag().DragControl)
        state.SkipWithError("no move started");
    int i = 0;
    for (auto _ : state) {
        const double d = 300 + (i++ % 50) * 20;
        SurfaceMouseMove(ui::vbLeftButton, 0, d, d);
        // The repaint that the movement asked for is part of it.
        QCoreApplication::processEvents();
    }
    SurfaceMouseUp(ui::vbLeftButton, 0, 400, 400);
    w.Hide();
}
BENCHMARK(DragMovement)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void Drop(benchmark::State& state)
{
    DesignerForm& w = DesignerOn(static_cast<int>(state.range(0)));
    SelectElementControl(kElementText, 0);
    ui::Control* c = Designer().EdControlNow;
    int i = 0;
    for (auto _ : state) {
        const double d = 600 + (i++ % 2) * 120;
        MoveElControl(*c, d, d);
        QCoreApplication::processEvents();
    }
    state.counters["elements"] = static_cast<double>(state.range(0));
    w.Hide();
}
BENCHMARK(Drop)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void HandleMovement(benchmark::State& state)
{
    DesignerForm& w = DesignerOn(1000);
    SelectElementControl(kElementText, 0);
    HandleMouseDown(0, 100, 100);
    int i = 0;
    for (auto _ : state) {
        ++i;
        HandleMouseMove(0, 100 + i % 40, 100 + i % 20);
        QCoreApplication::processEvents();
    }
    HandleMouseUp(0);
    w.Hide();
}
BENCHMARK(HandleMovement)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Placing a shape asks nothing; each placed one goes again untimed.
void PlaceWithoutQuestions(benchmark::State& state)
{
    DesignerForm& w = DesignerOn(1000);
    for (auto _ : state) {
        AddNewElement(kElementShape, 2000, 20000, true, -1);
        state.PauseTiming();
        FormDef& form = Model().Forms[0];
        --form.ElementCount;
        form.Elements.resize(static_cast<size_t>(form.ElementCount));
        state.ResumeTiming();
    }
    w.Hide();
}
BENCHMARK(PlaceWithoutQuestions)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The peer: the same form laid out on the designer alone.
void LayOutTheSameForm(benchmark::State& state)
{
    DesignerForm& w = DesignerOn(1000);
    for (auto _ : state) {
        frSet(w.Host, 0, true);
        QCoreApplication::processEvents();
    }
    w.Hide();
}
BENCHMARK(LayOutTheSameForm)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
