// A designed form of 300 elements (20 of each kind) on three sheets with a background
// picture, laid out and shown on a record pane, then switched from sheet to sheet; against
// the same number of bare controls of the ui layer made and shown on a window.
#include "widget_bench_main.h"
#include "bench_form_world.h"
#include "session/database_session.h"
#include "app/install_hooks.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/element_boxes.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"
#include "data/element_prep.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_host.h"
#include "windows/render/form_layout.h"
#include "windows/render/form_sheets.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace benchform;

// The events of the round's window are handled in its time; closing it is not timed.
void CloseUntimed(benchmark::State& state, ui::Window* w)
{
    QCoreApplication::processEvents();
    state.PauseTiming();
    w->Unload();
    delete w;
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void FirstShowOfTheForm(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state) {
        auto* w = new PaneWindow;
        w->Show();
        frSet(w->Host, 0, false);
        CloseUntimed(state, w);
    }
}
BENCHMARK(FirstShowOfTheForm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class BareWindow : public ui::Window {
public:
    BareWindow() : ui::Window("BareForm") { Move(0, 0, 16000, 12000); }
    ui::PictureBox Pane{this, "Pane"};
    ui::ControlArray<ui::ImageBox> A0{&Pane, "A0", 32000};
    ui::ControlArray<ui::Label> A1{&Pane, "A1", 32000};
    ui::ControlArray<ui::TextBox> A2{&Pane, "A2", 32000};
    ui::ControlArray<ui::PictureBox> A3{&Pane, "A3", 32000};
    ui::ControlArray<ui::ComboBox> A4{&Pane, "A4", 32000};
    ui::ControlArray<ui::CheckBox> A5{&Pane, "A5", 32000};
    ui::ControlArray<ui::TextBox> A6{&Pane, "A6", 32000};
    ui::ControlArray<ui::ListBox> A7{&Pane, "A7", 32000};
    ui::ControlArray<ui::IconButton> A8{&Pane, "A8", 32000};
    ui::ControlArray<ui::Grid> A9{&Pane, "A9", 32000};
    ui::ControlArray<ui::TextBox> A10{&Pane, "A10", 32000};
    ui::ControlArray<ui::Shape> A11{&Pane, "A11", 32000};
    ui::ControlArray<ui::ImageBox> A12{&Pane, "A12", 32000};
    ui::ControlArray<ui::RichTextBox> A13{&Pane, "A13", 32000};
    ui::ControlArray<ui::WebView> A14{&Pane, "A14", 32000};
};

template <class T>
void LoadBare(ui::ControlArray<T>& a, int& n)
{
    for (int k = 0; k < kPerKind; ++k, ++n) {
        T& c = a.Load(k);
        c.Move((n % 25) * 600, (n / 25) * 900, 560, 330);
        c.SetVisible(true);
    }
}

void BareControlsOfTheLayer(benchmark::State& state)
{
    for (auto _ : state) {
        auto* w = new BareWindow;
        w->Pane.Move(0, 0, 15500, 11500);
        w->Show();
        int n = 0;
        LoadBare(w->A0, n);
        LoadBare(w->A1, n);
        LoadBare(w->A2, n);
        LoadBare(w->A3, n);
        LoadBare(w->A4, n);
        LoadBare(w->A5, n);
        LoadBare(w->A6, n);
        LoadBare(w->A7, n);
        LoadBare(w->A8, n);
        LoadBare(w->A9, n);
        LoadBare(w->A10, n);
        LoadBare(w->A11, n);
        LoadBare(w->A12, n);
        LoadBare(w->A13, n);
        LoadBare(w->A14, n);
        CloseUntimed(state, w);
    }
}
BENCHMARK(BareControlsOfTheLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A pane with the form laid out and shown.
void ShowForm(PaneWindow& w)
{
    TheWorld();
    w.Show();
    frSet(w.Host, 0, false);
    QCoreApplication::processEvents();
}

void SheetSwitch(benchmark::State& state)
{
    PaneWindow w;
    ShowForm(w);
    // Every element has its own control, or the figures mean nothing.
    if (frGetObjN(w.Host, 2) != kPerKind)
        state.SkipWithError("the form was not prepared");
    int16_t sheet = 0;
    for (auto _ : state) {
        sheet = static_cast<int16_t>((sheet + 1) % 3);
        SetFormPart(w.Host, Model().RecordNow, sheet, false);
        QCoreApplication::processEvents();
    }
    w.Unload();
}
BENCHMARK(SheetSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Laying the same form out again on a host that already holds its controls.
void RelayoutOfAShownForm(benchmark::State& state)
{
    PaneWindow w;
    ShowForm(w);
    for (auto _ : state) {
        frSet(w.Host, 0, false);
        QCoreApplication::processEvents();
    }
    w.Unload();
}
BENCHMARK(RelayoutOfAShownForm)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
