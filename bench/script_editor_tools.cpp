// The script editor's tools: the HTML page of a script of 1,000 and 10,000 lines, built and
// written, against writing the same text with QFile alone; a debug stop refreshed in a
// script of 100 and of 10,000 lines (only the old and the new stopped rows are drawn again).
#include "widget_bench_main.h"

#include "actions/script_state.h"
#include "scripts/script_lines.h"
#include "scripts/script_tools.h"
#include "startup/text_table.h"
#include "windows/scripts/script_form.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

ScriptLines MakeScript(int n)
{
    ScriptLines lines;
    for (int i = 0; i < n; ++i) {
        const int k = i % 4;
        const int16_t kind = k == 0 ? kLineIf : k == 3 ? kLineEndIf : kLineComment;
        lines.push_back(
            ScriptLine{kind, QStringLiteral("comment %1 about <[$v%1]> & more").arg(i), QString()});
    }
    return lines;
}

std::vector<ScriptHtmlRow> HtmlRows(const ScriptLines& lines)
{
    const std::vector<int16_t> depths = ScriptBlockDepths(lines);
    std::vector<ScriptHtmlRow> rows;
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
        const ScriptRowLook look = DrawScriptLine(lines, i, depths);
        rows.push_back({look.Text, look.Fore});
    }
    return rows;
}

void HtmlExport(benchmark::State& state)
{
    const std::vector<ScriptHtmlRow> rows = HtmlRows(MakeScript(int(state.range(0))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.htm"));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(ScriptHtmlPage(QStringLiteral("Script"), rows));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(HtmlExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

void QFilePeer(benchmark::State& state)
{
    // The same text as a QString, written as the program writes a text file.
    const QString page = QString::fromUtf8(
        ScriptHtmlPage(QStringLiteral("Script"), HtmlRows(MakeScript(int(state.range(0))))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peer.htm"));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(page.toUtf8());
    }
}
BENCHMARK(QFilePeer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each round stops at the next line of the same running script, as Next Line does.
void DebugStop(benchmark::State& state)
{
    const int n = int(state.range(0));
    ScriptRunState& run = ScriptRun();
    run.DebugLines = MakeScript(n);
    run.DebugLineCount = n;
    run.DebugLinesSet = true;
    run.CurScriptLine = 0;
    ScriptForm form;
    form.Show();
    form.Init(QStringLiteral("debug"), 0, QString());
    for (auto _ : state) {
        run.CurScriptLine = (run.CurScriptLine + 1) % n;
        form.Init(QStringLiteral("debug"), 0, QString());
    }
    form.Hide();
}
BENCHMARK(DebugStop)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
