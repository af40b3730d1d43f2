// A designed form as the record pane uses it: controls of mixed kinds loaded into arrays,
// shown, moved, filled with values and unloaded again; against the same work on bare Qt
// widgets in one loop (ratio_to_floor, goal 1.1).
#include "bench_floor.h"
#include "widget_bench_main.h"
#include "app/install_hooks.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The form holds one control array for each of five kinds, all built with index 32000. The
// benchmarks load further members from index 1 upwards and leave 32000 alone.
class PaneForm : public ui::Window {
public:
    PaneForm() : ui::Window("PaneForm")
    {
        // Sizes here are 15 times the pixels used in BareRound: 15000 by 12000 stands against 1000
        // by 800, and a cell of 600 by 240 against 40 by 16.
        Move(0, 0, 15000, 12000);
        // The arrays are members with initialisers, so they exist before the constructor body
        // runs. PaneRound selects entry 0 or 1 in the loaded combos without adding any to them, so
        // it relies on these two.
        SomeCombo(32000).AddItem("one");
        SomeCombo(32000).AddItem("two");
        // The handler makes text changes pass through the event path too, with a counter as its
        // only work.
        SomeText.On(&ui::TextBox::Change, [this](int) { ++changes; });
    }
    int changes = 0;
    ui::ControlArray<ui::TextBox> SomeText{this, "SomeText", 32000};
    ui::ControlArray<ui::Label> SomeLabel{this, "SomeLabel", 32000};
    ui::ControlArray<ui::CheckBox> SomeCheck{this, "SomeCheck", 32000};
    ui::ControlArray<ui::ComboBox> SomeCombo{this, "SomeCombo", 32000};
    ui::ControlArray<ui::CommandButton> SomeButt{this, "SomeButt", 32000};
};

// One round of the pane: count controls loaded, shown, moved, set and unloaded.
void PaneRound(int count)
{
    // Each kind gets a fifth, so count should be a multiple of five: 500 gives 100 of each kind,
    // while a remainder would be dropped.
    const int perKind = count / 5;
    auto* form = new PaneForm;
    form->Load();
    for (int i = 1; i <= perKind; ++i) {
        form->SomeText.Load(i).SetVisible(true);
        form->SomeLabel.Load(i).SetVisible(true);
        form->SomeCheck.Load(i).SetVisible(true);
        form->SomeCombo.Load(i).SetVisible(true);
        form->SomeButt.Load(i).SetVisible(true);
    }
    form->Show();
    // Running the event loop here keeps the cost of the first showing inside this round instead of
    // leaving the events for a later one.
    QCoreApplication::processEvents();
    // Each control in its own cell of a 25 x 50 grid, as the elements of a form lie.
    auto cell = [](int k, double& left, double& top) {
        // The column is the remainder and the row the whole quotient: k = 27 gives left 2 * 600 =
        // 1200 and top 1 * 240 = 240. The integer division must come before the multiplication, or
        // the rows would drift.
        left = (k % 25) * 600.0;
        top = (k / 25) * 240.0;
    };
    for (int i = 1; i <= perKind; ++i) {
        double left, top;
        // Each i takes five cells in a row, one per kind. As 25 is a multiple of five, a group
        // never breaks across two rows: i = 6 starts at k = 25, the first cell of the second row.
        const int k = (i - 1) * 5;
        cell(k, left, top);
        form->SomeText(i).Move(left, top, 580, 225);
        cell(k + 1, left, top);
        form->SomeLabel(i).Move(left, top, 580, 225);
        cell(k + 2, left, top);
        form->SomeCheck(i).Move(left, top, 580, 225);
        cell(k + 3, left, top);
        form->SomeCombo(i).Move(left, top, 580, 225);
        cell(k + 4, left, top);
        form->SomeButt(i).Move(left, top, 580, 225);
    }
    for (int i = 1; i <= perKind; ++i) {
        form->SomeText(i).SetText(QStringLiteral("value %1").arg(i));
        form->SomeLabel(i).SetCaption(QStringLiteral("Label %1").arg(i));
        // The remainder alternates between 0 and 1, so half the boxes are ticked and both combo
        // entries are used.
        form->SomeCheck(i).SetValue(i % 2);
        form->SomeCombo(i).SetListIndex(i % 2);
        form->SomeButt(i).SetCaption(QStringLiteral("Button %1").arg(i));
    }
    // The moves and new values have queued further events; they are handled before the controls
    // go, so that their cost counts.
    QCoreApplication::processEvents();
    // The loaded members are removed while the form is still loaded, so unloading them is measured
    // apart from closing the form.
    form->SomeText.UnloadAll();
    form->SomeLabel.UnloadAll();
    form->SomeCheck.UnloadAll();
    form->SomeCombo.UnloadAll();
    form->SomeButt.UnloadAll();
    form->Unload();
    // Unload does not free the object; the form was made with new and is deleted here.
    delete form;
}

void LoadShowMoveSetUnload(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        PaneRound(count);
    state.SetComplexityN(count);
}
BENCHMARK(LoadShowMoveSetUnload)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// What the record pane does on every record: move and refill the loaded members.
void MoveAndRefill(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int perKind = count / 5;
    // Unlike in PaneRound, the form and its controls are made once before the loop, so only
    // moving, refilling and the resulting events are timed.
    PaneForm form;
    form.Load();
    for (int i = 1; i <= perKind; ++i) {
        form.SomeText.Load(i).SetVisible(true);
        form.SomeLabel.Load(i).SetVisible(true);
        form.SomeCheck.Load(i).SetVisible(true);
        form.SomeCombo.Load(i).SetVisible(true);
        form.SomeButt.Load(i).SetVisible(true);
    }
    form.Show();
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The shift switches between 15 in odd rounds and 0 in even ones, so every move goes to a
        // new position and cannot be passed over as no change.
        const double shift = (round % 2) * 15.0;
        for (int i = 1; i <= perKind; ++i) {
            const int k = (i - 1) * 5;
            // All five controls of a group share its first cell and overlap. Each starts 120
            // further right than the last and is 120 narrower, apart from the first two steps of
            // 580 and 460, so all end at left + 580.
            const double left = (k % 25) * 600.0 + shift, top = (k / 25) * 240.0;
            form.SomeText(i).Move(left, top, 580, 225);
            form.SomeLabel(i).Move(left + 120, top, 460, 225);
            form.SomeCheck(i).Move(left + 240, top, 340, 225);
            form.SomeCombo(i).Move(left + 360, top, 220, 225);
            form.SomeButt(i).Move(left + 480, top, 100, 225);
            // The round number goes into the texts and flips the values, so each round sets
            // something different from the one before.
            form.SomeText(i).SetText(QStringLiteral("record %1 value %2").arg(round).arg(i));
            form.SomeLabel(i).SetCaption(QStringLiteral("Label %1").arg(round));
            form.SomeCheck(i).SetValue(round % 2);
            form.SomeCombo(i).SetListIndex(round % 2);
            form.SomeButt(i).SetCaption(QStringLiteral("B%1").arg(round));
        }
        QCoreApplication::processEvents();
    }
    state.SetComplexityN(count);
    form.Unload();
}
BENCHMARK(MoveAndRefill)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same work on bare Qt widgets, to show what the layer adds over Qt itself.
void BareRound(int count)
{
    const int perKind = count / 5;
    // Every widget below has this one as its parent, so deleting it at the end frees them all; the
    // vectors only hold plain pointers.
    auto* top = new QWidget;
    top->resize(1000, 800);
    std::vector<QLineEdit*> texts;
    std::vector<QLabel*> labels;
    std::vector<QCheckBox*> checks;
    std::vector<QComboBox*> combos;
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < perKind; ++i) {
        texts.push_back(new QLineEdit(top));
        labels.push_back(new QLabel(top));
        checks.push_back(new QCheckBox(top));
        auto* c = new QComboBox(top);
        // An editable combo box carries a line edit of its own, which makes it a heavier widget
        // than a plain list.
        c->setEditable(true);
        c->addItems({"one", "two"});
        combos.push_back(c);
        buttons.push_back(new QPushButton(top));
    }
    top->show();
    QCoreApplication::processEvents();
    for (int i = 0; i < perKind; ++i) {
        const int k = i * 5;
        // This is the grid of PaneRound in pixels, with k starting from 0 in both: columns 40
        // apart, rows 16 apart, and 25 cells to a row.
        texts[i]->setGeometry((k % 25) * 40, (k / 25) * 16, 38, 15);
        labels[i]->setGeometry(((k + 1) % 25) * 40, ((k + 1) / 25) * 16, 38, 15);
        checks[i]->setGeometry(((k + 2) % 25) * 40, ((k + 2) / 25) * 16, 38, 15);
        combos[i]->setGeometry(((k + 3) % 25) * 40, ((k + 3) / 25) * 16, 38, 15);
        buttons[i]->setGeometry(((k + 4) % 25) * 40, ((k + 4) / 25) * 16, 38, 15);
    }
    for (int i = 0; i < perKind; ++i) {
        texts[i]->setText(QStringLiteral("value %1").arg(i));
        labels[i]->setText(QStringLiteral("Label %1").arg(i));
        checks[i]->setChecked(i % 2);
        combos[i]->setCurrentIndex(i % 2);
        buttons[i]->setText(QStringLiteral("Button %1").arg(i));
    }
    QCoreApplication::processEvents();
    delete top;
}

void BareQtWidgets(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        BareRound(count);
    state.SetComplexityN(count);
}
BENCHMARK(BareQtWidgets)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The pane's round against the bare widgets' round, in turns (ratio_to_floor, goal 1.1).
void PaneAgainstBareQt(benchmark::State& state)
{
    const int count = int(state.range(0));
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { PaneRound(count); }, [&] { BareRound(count); });
    pair.Report(state, 1.1);
}
BENCHMARK(PaneAgainstBareQt)->Arg(500)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
