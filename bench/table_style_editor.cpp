// Speed of the table-style editor on a style of a record type with 200 fields: opening it up
// to its first paint, a column colour changed to the repainted preview, a column dragged in
// the preview and the list rebuilt; and passing a setting to every table style of a full
// database (257 styles, 1,025 queries, 257 forms of 200 elements), with half the size as its
// peer to show it linear.
#include "bench_form_world.h"
#include "widget_bench_main.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/database/table_style_defaults.h"
#include "grids/table_style_apply.h"
#include "grids/table_style_edit.h"
#include "windows/grids/ts_form.h"
#include "startup/font_settings.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFields = 200;

struct Editor {
    QString style;
    TsForm* form = nullptr;
};

Editor& TheEditor()
{
    static Editor e;
    if (e.form)
        return e;
    benchform::TheWorld();
    FormDef& form = Model().Forms[0];
    form.Elements.clear();
    form.Sheets.clear();
    form.SheetCount = 0;
    for (int n = 0; n < kFields; ++n) {
        ElementDef el;
        el.ID = 2000 + n;
        el.Kind = 2;
        el.Name = QStringLiteral("Field %1").arg(n);
        el.Top = 400 * n;
        el.Width = 2000;
        el.Height = 330;
        form.Elements.push_back(el);
    }
    form.ElementCount = static_cast<int16_t>(form.Elements.size());
    PrepareAllElements();
    InitTableStyle(e.style, form.ID, 5, kTableStyleOfForm, QStringLiteral("Bench"));
    // Twenty shown columns; the other 180 fields wait in the list.
    for (int k = 0; k < 20; ++k) {
        SetPar(e.style, ColumnKey("ts_col_id", k), QString::number(2000 + k));
        SetTableColumnPars(e.style, 2000 + k);
    }
    SetPar(e.style, QStringLiteral("ts_col_n"), QStringLiteral("20"));
    FontSettings().ColourDialog = [](uint32_t& colour) {
        colour = colour == 255 ? 65280 : 255;
        return true;
    };
    e.form = &TableStyleForm();
    e.form->Load();
    return e;
}

void Open(Editor& e)
{
    TsForm& f = *e.form;
    f.CurTableStyle = e.style;
    f.Init(true, true, false);
    f.Show();
    QCoreApplication::processEvents();
}

// From the opener's call to the first paint of the window.
void OpenOnA200FieldStyle(benchmark::State& state)
{
    Editor& e = TheEditor();
    for (auto _ : state) {
        Open(e);
        state.PauseTiming();
        e.form->Hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenOnA200FieldStyle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A colour box of the column panel clicked, the preview repainted.
void ColumnColourToRepaintedPreview(benchmark::State& state)
{
    Editor& e = TheEditor();
    Open(e);
    for (auto _ : state) {
        e.form->ColumnColour_Click(0);
        e.form->TS_Grid.Widget()->repaint();
    }
    e.form->Hide();
}
BENCHMARK(ColumnColourToRepaintedPreview)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A preview column dragged one place on: the order stored and the list built again.
void ColumnDraggedAndListRebuilt(benchmark::State& state)
{
    Editor& e = TheEditor();
    Open(e);
    ui::Grid& g = e.form->TS_Grid;
    for (auto _ : state) {
        const int column = kFirstStyleColumn + 1;
        const int position = g.ColumnPosition(column);
        g.SetColumnPosition(column, position == kFirstStyleColumn ? position + 1 : kFirstStyleColumn);
        e.form->Preview_ColumnMoved();
    }
    e.form->Hide();
}
BENCHMARK(ColumnDraggedAndListRebuilt)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A database of the given number of styles, queries and forms, every string a style.
void FillDatabase(int styles, int queries, int forms)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    QString style;
    InitTableStyle(style, 1, 1, kTableStyleOfForm, QStringLiteral("S"));
    const QString plain = QStringLiteral("\a\x06name\a1");
    for (int i = 0; i < styles; ++i)
        db.TableStyles[static_cast<size_t>(i)] = style;
    db.TableStyleCount = static_cast<int16_t>(styles);
    for (int i = 0; i < queries; ++i)
        db.Queries[static_cast<size_t>(i)].Params = i % 2 == 0 ? style : plain;
    db.QueryCount = static_cast<int16_t>(queries);
    db.FormCount = static_cast<int16_t>(forms);
    for (int f = 0; f < forms; ++f) {
        FormDef& form = m.Forms[f];
        form.Elements.assign(kFields, ElementDef());
        for (int n = 0; n < kFields; ++n)
            form.Elements[static_cast<size_t>(n)].Params = n % 4 == 0 ? style : plain;
        form.ElementCount = kFields;
    }
}

void SettingToEveryTableStyle(benchmark::State& state)
{
    const int forms = static_cast<int>(state.range(0));
    FillDatabase(forms, forms * kQuerySlots / 257, forms);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        ApplySettingToTableStyles(QStringLiteral("edit_allow"),
                                  on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    state.counters["strings"] = forms + forms * kQuerySlots / 257 + forms * kFields;
}
BENCHMARK(SettingToEveryTableStyle)->Arg(128)->Arg(257)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        if (TheEditor().form)
            TheEditor().form->Unload();
    });
}
