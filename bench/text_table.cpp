// The language file is read at every start and on every language change; GetText and the
// cached font application run for every caption and every report element drawn.
#include "startup/font_settings.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
QString MakeLanguageFile(const QTemporaryDir& dir, int groups, int items)
{
    QByteArray text = "[lang English]\r\n";
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < items; ++i) {
            // Only the first item of a group carries the number, as in "00001  "; the others have
            // seven blanks there, so the text starts in the same column on each line.
            text += i == 0 ? QByteArray::number(g + 1).rightJustified(5, '0') + "  " : QByteArray(7, ' ');
            text += "Some text of the program, item [*] of its group[br]second line\r\n";
        }
    }
    const QString path = dir.path() + QStringLiteral("/main_eng.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // The destructor of f flushes and closes the file on return, so the caller can read it at
    // once.
    return path;
}

void BM_txtLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    // The argument counts items: 8000 gives 1,600 groups of five.
    const QString path = MakeLanguageFile(dir, static_cast<int>(state.range(0)) / 5, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(txtLoad(path, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GetText(benchmark::State& state)
{
    QTemporaryDir dir;
    txtLoad(MakeLanguageFile(dir, 1000, 5), 0);
    int g = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetText(g, 3));
        // The number runs from 1 to 1000 and then back to 1, matching the 1,000 groups loaded
        // above, so the calls do not keep asking for one text.
        g = g % 1000 + 1;
    }
}

void BM_ApplyFontTextCached(benchmark::State& state)
{
    // Arg(1) passes key 7 on every call and Arg(0) passes -1; text, font and target stay the same,
    // so the key alone makes the difference.
    const bool sameKey = state.range(0) != 0;
    QFont font;
    int target = 0;
    const QString text = FontToText(FontDef{QStringLiteral("Arial"), 10, true, false});
    for (auto _ : state)
        ApplyFontTextCached(text, font, &target, sameKey ? 7 : -1);
}
}  // namespace

BENCHMARK(BM_txtLoad)->Arg(1000)->Arg(8000);
BENCHMARK(BM_GetText);
BENCHMARK(BM_ApplyFontTextCached)->Arg(1)->Arg(0);
BENCHMARK_MAIN();
