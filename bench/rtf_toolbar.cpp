// The rich-text toolbar's refresh from a selection against reading the selection's formats
// alone (goal: 2x), on a box holding about 500,000 characters of mixed formats: a paragraph
// selected, and the whole text. The selection stays from one refresh to the next, as when the
// caret moves within one run: the controls that show it are found and set, not rebuilt.
#include "widget_bench_main.h"

#include "bench_floor.h"
#include "platform/ui/rich_text_box.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "windows/records/record_form.h"
#include "windows/records/rtf_toolbar.h"
#include "windows/render/form_host.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString MixedRtf()
{
    QString s = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier;}}"
                               "{\\colortbl ;\\red200\\green0\\blue0;}\n");
    static const char* const kOn[] = {"\\b ", "\\i ", "\\ul ", "\\cf1 ", "\\fs28 ", "\\f1 "};
    static const char* const kOff[] = {"\\b0 ", "\\i0 ", "\\ulnone ", "\\cf0 ", "\\fs24 ", "\\f0 "};
    int k = 0;
    for (int p = 0; p < 4000; ++p) {
        s += p % 3 == 0 ? QStringLiteral("\\pard\\qc ") : QStringLiteral("\\pard\\li300 ");
        for (int w = 0; w < 6; ++w, ++k)
            s += QLatin1String(kOn[k % 6]) + QStringLiteral("words of text ") + QLatin1String(kOff[k % 6]) +
                 QStringLiteral("and some plain words here ");
        s += QStringLiteral("end of the paragraph.\\par\n");
    }
    return s + QLatin1Char('}');
}

struct Toolbar {
    std::unique_ptr<RecordForm> window;
    ui::RichTextBox* box = nullptr;
};

std::unique_ptr<Toolbar>& TheToolbarSlot()
{
    static std::unique_ptr<Toolbar> slot;
    return slot;
}

Toolbar& TheToolbar()
{
    std::unique_ptr<Toolbar>& slot = TheToolbarSlot();
    if (slot)
        return *slot;
    slot = std::make_unique<Toolbar>([] {
        const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
        Globals().AppPathOverride = prog;
        InitGlobals();
        txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
        Toolbar made;
        made.window = std::make_unique<RecordForm>();
        made.window->Move(0, 0, 9000, 6000);
        made.window->Show();
        made.box = &made.window->Host.SomeRTF(kElementTemplateIndex);
        made.box->Move(600, 1500, 5000, 1500);
        made.box->SetVisible(true);
        made.box->SetTextRTF(MixedRtf());
        ActivateRTFBox(*made.box, made.window->Host);
        return made;
    }());
    return *slot;
}

void BM_ToolbarRefreshAgainstSelectionFormats(benchmark::State& state)
{
    Toolbar& t = TheToolbar();
    const bool whole = state.range(0) == 1;
    t.box->SetSelStart(whole ? 0 : 1200);
    t.box->SetSelLength(whole ? int(t.box->Text().size()) : 160);
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { RefreshRTFToolbar(); }, [&] { benchmark::DoNotOptimize(t.box->SelFormat()); });
    pair.Report(state, 2.0);
}
BENCHMARK(BM_ToolbarRefreshAgainstSelectionFormats)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);
BENCHMARK(BM_ToolbarRefreshAgainstSelectionFormats)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    // The window goes while the application still stands.
    return RunWidgetBenchmarks(argc, argv, [] {
        if (TheToolbarSlot()) {
            TheToolbarSlot()->window->Unload();
            TheToolbarSlot().reset();
        }
        ResetRTFModule();
    });
}
