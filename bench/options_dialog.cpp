// The properties dialog from its launcher's call to the first paint, closed again at once:
// the conditions page on a 32-item list of a form of 200 fields and the folder page in a
// database of 200 record types, beside their peer, the field chooser opened on the same 200
// fields in the same run; the rule text of 32 items; a page switch; and 100 openings in a
// row, after which no more than the two dialogs kept for later may be left loaded. The small
// pages too: the record input settings on a record type of 200 fields, the value format's
// record-set tab on a 200-field form, 16 colour rules, and the live format sample per key.
#include "widget_bench_main.h"
#include "bench_form_world.h"

#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "grids/rule_lists.h"
#include "engine/model/root_element.h"
#include "engine/model/model_types.h"
#include "platform/ui/grid.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

using namespace benchform;

constexpr int kFields = 200;

// Form 1 of the world with 200 text fields, and 199 more forms beside it.
void MakeForms()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    TheWorld();
    Globals().NoDatabase = false;
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 200;
    for (int i = 1; i < 200; ++i) {
        FormDef& form = m.Forms[i];
        form = FormDef();
        form.ID = 600 + i;
        form.Name = QStringLiteral("Type %1").arg(i);
    }
    FormDef& form = m.Forms[1];
    for (int n = 0; n < kFields; ++n) {
        ElementDef e;
        e.ID = 1 + n;
        e.Kind = 2;
        e.Name = QStringLiteral("F%1").arg(n);
        e.Top = n * 300;
        e.Width = 1000;
        e.Height = 280;
        form.Elements.push_back(e);
    }
    form.ElementCount = kFields;
    form.NextElementID = kFields + 1;
    PrepareAllElements();
}

RuleSet List32()
{
    RuleSet set;
    set.FormID = Model().Forms[1].ID;
    EnsureConditionCapacity(set, 33);
    SetPar(ConditionAt(set, 0).Params, QStringLiteral("comment"), QStringLiteral("1"));
    for (int i = 1; i < 32; ++i) {
        RuleCondition& c = ConditionAt(set, i);
        c.FieldID = 1 + i;
        c.Operator = 3;
        c.Value = QStringLiteral("t") + QString::number(i);
        if (i % 5 == 0)
            SetPar(c.Params, QStringLiteral("br_o"), QStringLiteral("1"));
        if (i % 5 == 2)
            SetPar(c.Params, QStringLiteral("br_c"), QStringLiteral("1"));
    }
    set.Count = 32;
    return set;
}

// Once the window of the name is shown and painted, its cancel button is pressed.
void CancelWhenPainted(const QString& name)
{
    QTimer::singleShot(0, [name] {
        for (ui::Window* w : ui::Forms())
            if (w->Name() == name && w->Visible()) {
                w->Widget()->repaint();
                if (auto* cancel =
                        dynamic_cast<ui::CommandButton*>(w->FindControl(QStringLiteral("CancelButt"))))
                    cancel->Click();
                return;
            }
        CancelWhenPainted(name);
    });
}

void ConditionsPage32(benchmark::State& state)
{
    MakeForms();
    const RuleSet start = List32();
    for (auto _ : state) {
        RuleSet list = start;
        CancelWhenPainted(QStringLiteral("OptionsForm"));
        EditConditionsInOptions(list);
    }
}
BENCHMARK(ConditionsPage32)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void FolderPage200Types(benchmark::State& state)
{
    MakeForms();
    LoadRootEl(kTopRootID, Model().RootNow, 0, true);
    for (auto _ : state) {
        CancelWhenPainted(QStringLiteral("OptionsForm"));
        ShowOptionsForm(4, false);
    }
}
BENCHMARK(FolderPage200Types)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The peer: the field chooser on the same 200 fields.
void FieldChooser200(benchmark::State& state)
{
    MakeForms();
    QStringList keys, names, icons;
    RedimLists(keys, names, icons, kFields - 1, false);
    for (int n = 0; n < kFields; ++n) {
        keys[n] = QStringLiteral("ffff") + QString::number(n + 1);
        names[n] = QStringLiteral("F%1").arg(n);
        icons[n] = QStringLiteral("record");
    }
    for (auto _ : state) {
        CancelWhenPainted(QStringLiteral("SelectFieldForm"));
        ShowFieldChooser(names, keys, icons, kFields, QString(), QStringLiteral("Fields"), QString());
    }
}
BENCHMARK(FieldChooser200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class GridWindow : public ui::Window {
public:
    GridWindow() : ui::Window("BenchRuleGrid") { G.Move(0, 0, 5000, 2500); }
    ui::Grid G{this, "RulesGrid"};
};

void RuleText32(benchmark::State& state)
{
    MakeForms();
    GridWindow w;
    w.Load();
    w.Show();
    RuleSet set = List32();
    for (auto _ : state) {
        BuildRuleText(w.G, set);
        QCoreApplication::processEvents();
    }
    w.Unload();
}
BENCHMARK(RuleText32)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void PageSwitch(benchmark::State& state)
{
    MakeForms();
    OptionsForm* f = NewOptionsForm();
    f->actText.SetTag(QStringLiteral("16"));
    f->InitAccess(QString(), QString(), QStringLiteral("Access"), QStringLiteral("additional"));
    f->Show();
    int page = 1;
    for (auto _ : state) {
        page = 3 - page;
        f->MainTab.SetSelectedItem(page);
        QCoreApplication::processEvents();
    }
    f->Hide();
    f->Unload();
}
BENCHMARK(PageSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void InputRecordPage200(benchmark::State& state)
{
    MakeForms();
    LoadRootEl(kTopRootID, Model().RootNow, 0, true);
    QString settings;
    SetPar(settings, QStringLiteral("inputrec_formid"), QString::number(Model().Forms[1].ID));
    for (auto _ : state) {
        CancelWhenPainted(QStringLiteral("OptionsForm"));
        benchmark::DoNotOptimize(EditInputRecordSettings(settings, 1));
    }
}
BENCHMARK(InputRecordPage200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The record-set tab asks for the record type first: the chooser is cancelled, which keeps
// the form it was opened on, the one of 200 fields.
void RecordSetTab200(benchmark::State& state)
{
    MakeForms();
    ModelState& m = Model();
    std::swap(m.Forms[0], m.Forms[1]);
    PrepareAllElements();
    for (auto _ : state) {
        CancelWhenPainted(QStringLiteral("SelectFieldForm"));
        CancelWhenPainted(QStringLiteral("OptionsForm"));
        benchmark::DoNotOptimize(EditValueFormat(QStringLiteral("rset |F1|"), 1));
    }
    std::swap(m.Forms[0], m.Forms[1]);
    PrepareAllElements();
}
BENCHMARK(RecordSetTab200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void ColourRules16(benchmark::State& state)
{
    MakeForms();
    QString pars;
    RuleSet set = List32();
    set.Count = 3;
    for (int i = 0; i < 16; ++i) {
        SetPar(pars, QStringLiteral("cr_5_rule%1").arg(i), ConditionsToString(set));
        SetPar(pars, QStringLiteral("cr_5_cola%1").arg(i), QString::number(0xFFFF00 + i));
        SetPar(pars, QStringLiteral("cr_5_colb%1").arg(i), QString::number(i));
    }
    SetPar(pars, QStringLiteral("cr_5_n"), QStringLiteral("16"));
    for (auto _ : state) {
        QString edited = pars;
        CancelWhenPainted(QStringLiteral("OptionsForm"));
        benchmark::DoNotOptimize(EditColorRule(edited, QStringLiteral("5"), Model().Forms[1].ID, 0));
    }
}
BENCHMARK(ColourRules16)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One keystroke in the format text: the sample follows it.
void FormatSampleKeystroke(benchmark::State& state)
{
    MakeForms();
    OptionsForm* f = NewOptionsForm();
    f->FormatKind = 2;
    f->Pages().FormatFrame.SetTag(QStringLiteral("math 0.00"));
    f->actText.SetTag(QStringLiteral("5"));
    f->actText.SetText(QStringLiteral("bench"));
    f->Show();
    QCoreApplication::processEvents();
    ui::TextBox& box = f->Pages().FormatText;
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        box.SetText(longer ? QStringLiteral("math 0.000") : QStringLiteral("math 0.00"));
        QCoreApplication::processEvents();
    }
    f->Hide();
    ReleaseOptionsForm(f);
}
BENCHMARK(FormatSampleKeystroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void HundredOpenings(benchmark::State& state)
{
    MakeForms();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            RuleSet list;
            CancelWhenPainted(QStringLiteral("OptionsForm"));
            EditConditionsInOptions(list);
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(HundredOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        QCoreApplication::processEvents();
        int left = 0;
        for (ui::Window* w : ui::Forms())
            left += w->Name() == QLatin1String("OptionsForm") && w->IsLoaded();
        std::printf("properties dialogs left loaded: %d\n", left);
    });
}
