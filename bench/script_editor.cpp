// The script editor's line view: filled with a long script (against QPlainTextEdit's own
// setPlainText of the same sentences), one line redrawn, and one find step (against
// QString::indexOf over the joined sentences).
#include "widget_bench_main.h"
#include "platform/ui/script_line_view.h"
#include "platform/ui/window.h"
#include "scripts/script_lines.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>

namespace {

// Times the script line view on generated scripts, with plain Qt on the same texts as the
// yardstick for filling and finding. MakeScript gives the lines, and Rows turns them into view
// rows through ScriptBlockDepths and DrawScriptLine. FillView calls Rows inside its loop, so its
// figure covers drawing the lines as well as handing them to the view, while PlainTextPeer
// prepares its text beforehand. RedrawOneLine replaces a single row in a view that is already
// filled.
struct LinesWindow : ui::Window {
    LinesWindow() : ui::Window("LinesWindow") { Move(0, 0, 9000, 6000); }
    ui::ScriptLineView Lines{this, "Lines"};
};

// Nested ifs and comments, every line with a sentence of its own.
ScriptLines MakeScript(int n)
{
    ScriptLines lines;
    for (int i = 0; i < n; ++i) {
        // Four lines make a block: If, comment, comment, EndIf. The lengths used here, 1,000 and
        // 10,000, are multiples of 4, so the last block is closed too.
        const int k = i % 4;
        const int16_t kind = k == 0 ? kLineIf : k == 3 ? kLineEndIf : kLineComment;
        lines.push_back(ScriptLine{kind, QStringLiteral("comment %1 about [$v%1]").arg(i), QString()});
    }
    return lines;
}

std::vector<ui::ScriptRow> Rows(const ScriptLines& lines)
{
    // Worked out once for the whole script and shared by all rows; doing it per row would make the
    // cost grow with the square of the length.
    const std::vector<int16_t> depths = ScriptBlockDepths(lines);
    std::vector<ui::ScriptRow> rows;
    rows.reserve(lines.size());
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
        const ScriptRowLook look = DrawScriptLine(lines, i, depths);
        ui::ScriptRow r;
        r.Number = look.Number;
        r.Text = look.Text;
        r.Fore = QColor::fromRgb(look.Fore);
        r.Back = QColor::fromRgb(look.Back);
        rows.push_back(r);
    }
    return rows;
}

void FillView(benchmark::State& state)
{
    const ScriptLines lines = MakeScript(int(state.range(0)));
    LinesWindow w;
    w.Show();
    for (auto _ : state) {
        w.Lines.SetRows(Rows(lines), 0);
        QCoreApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FillView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void PlainTextPeer(benchmark::State& state)
{
    const std::vector<ui::ScriptRow> rows = Rows(MakeScript(int(state.range(0))));
    QStringList texts;
    for (const ui::ScriptRow& r : rows)
        texts << r.Text;
    const QString joined = texts.join(QLatin1Char('\n'));
    QPlainTextEdit edit;
    edit.resize(600, 400);
    edit.show();
    for (auto _ : state) {
        edit.setPlainText(joined);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(PlainTextPeer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void RedrawOneLine(benchmark::State& state)
{
    ScriptLines lines = MakeScript(int(state.range(0)));
    LinesWindow w;
    w.Show();
    w.Lines.SetRows(Rows(lines), 0);
    const std::vector<int16_t> depths = ScriptBlockDepths(lines);
    // Gives 501 of 1,000 and 5001 of 10,000, both with remainder 1 by 4 and so comment lines.
    // Changing just the text of a comment leaves the block depths computed above valid.
    const int32_t middle = static_cast<int32_t>(lines.size() / 2) + 1;
    int n = 0;
    for (auto _ : state) {
        // The counter makes the text differ from the round before, so the row really changes.
        lines[static_cast<size_t>(middle)].ActionText = QStringLiteral("changed %1").arg(++n);
        const ScriptRowLook look = DrawScriptLine(lines, middle, depths);
        ui::ScriptRow r;
        r.Number = look.Number;
        r.Text = look.Text;
        w.Lines.SetRow(middle, r);
    }
}
BENCHMARK(RedrawOneLine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FindStep(benchmark::State& state)
{
    LinesWindow w;
    w.Lines.SetRows(Rows(MakeScript(10000)), 0);
    // No generated sentence contains this text, so the search has to pass over all 10,000 rows,
    // the longest case.
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Lines.FindRow(QStringLiteral("NOT THERE"), 0, true));
}
BENCHMARK(FindStep)->Unit(benchmark::kMicrosecond);

void IndexOfPeer(benchmark::State& state)
{
    QStringList texts;
    for (const ui::ScriptRow& r : Rows(MakeScript(10000)))
        texts << r.Text;
    const QString joined = texts.join(QLatin1Char('\n'));
    // Ignores case and starts at 0, and likewise runs to the end of the text without a hit.
    for (auto _ : state)
        benchmark::DoNotOptimize(joined.indexOf(QStringLiteral("NOT THERE"), 0, Qt::CaseInsensitive));
}
BENCHMARK(IndexOfPeer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
