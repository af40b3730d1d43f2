// A user button bar drawn as the folder view draws it on every folder shown: the three
// looks of each button into its buffer and the normal look onto the bar; and the mouse
// going along the bar, raising one button after the other.
#include "widget_bench_main.h"
#include "app/install_hooks.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/button_bar_layout.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/user_button_bars.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// count buttons, with a separator after every fourth and a drop-down menu on every fifth.
ToolbarDef BarOf(int count)
{
    ToolbarDef bar;
    for (int i = 0; i < count && bar.ButtonCount < kBarEntries; ++i) {
        ToolbarButton& b = bar.Buttons[static_cast<size_t>(bar.ButtonCount++)];
        b.Caption = QStringLiteral("Button %1").arg(i);
        if (i % 4 == 3 && bar.ButtonCount < kBarEntries)
            bar.Buttons[static_cast<size_t>(bar.ButtonCount++)].ItemKind = kBarSeparator;
        if (i % 5 == 4 && bar.ButtonCount < kBarEntries) {
            ToolbarButton& item = bar.Buttons[static_cast<size_t>(bar.ButtonCount++)];
            item.ItemKind = kBarMenuItem;
            item.Caption = QStringLiteral("Item %1").arg(i);
        }
    }
    return bar;
}

MainForm& Window()
{
    static MainForm* w = [] {
        InitGlobals();
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MainForm* form = &MainWindow();
        form->Show();
        form->ubPic(0).SetVisible(true);
        QCoreApplication::processEvents();
        return form;
    }();
    return *w;
}

// The window is made wide enough for every button of the bar: past its width the bar stops
// laying buttons out, and a longer bar would do the work of a shorter one.
void DrawBar(benchmark::State& state)
{
    MainForm& w = Window();
    const double width = w.Width();
    Toolbars()[0] = BarOf(static_cast<int>(state.range(0)));
    const ToolbarDef& bar = Toolbars()[0];
    int buttons = 0;
    for (int i = 0; i < bar.ButtonCount; ++i)
        buttons += EntryKind(bar, i) == kBarButton;
    DrawUserButtonBar(0);
    while (UserButtonBars().ButtonLayout[0].LaidOut < buttons && w.Width() < 1e7) {
        w.SetWidth(w.Width() * 2);
        DrawUserButtonBar(0);
    }
    for (auto _ : state)
        DrawUserButtonBar(0);
    state.counters["laid out"] = UserButtonBars().ButtonLayout[0].LaidOut;
    state.counters["buttons"] = buttons;
    w.SetWidth(width);
    DrawUserButtonBar(0);
}
BENCHMARK(DrawBar)->Arg(8)->Arg(30)->Arg(129)->Unit(benchmark::kMillisecond);

void HoverAlongTheBar(benchmark::State& state)
{
    Window();
    Toolbars()[0] = BarOf(30);
    DrawUserButtonBar(0);
    const ButtonBarLayout& layout = UserButtonBars().ButtonLayout[0];
    std::vector<double> xs;
    for (const ButtonSlot& s : layout.Slots)
        if (s.Width > 0)
            xs.push_back(s.Left + s.Width / 2);
    for (auto _ : state)
        for (double x : xs)
            UpdateHover(0, x, 150, 0);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(HoverAlongTheBar)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
