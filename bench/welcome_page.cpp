// The start page: its preparation and first paint with 32 recent databases and 129 study
// documents against showing the wizards' welcome page (goal: within 2x, and under 100 ms);
// reading 129 study documents (goal: under 30 ms); and one scroll step of the documents' list,
// which paints only the entries on view (goal: under 5 ms).
#include "widget_bench_main.h"

#include "bench_floor.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "windows/dialogs/welcome_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

// The folder is made on the first call and lasts until the program ends, when the static's
// destructor deletes it with all that Prepare wrote there.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Works once per process, because each benchmark calls it and the library may enter a benchmark
// function several times while it settles the iteration count.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString built = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
    // The globals and texts come from the build folder first, since the temporary folder made
    // below holds no Texts; the path is switched only afterwards.
    Globals().AppPathOverride = built;
    InitGlobals();
    txtLoad(built + QStringLiteral("Texts/main_eng.txt"), 0);
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
    // The start page's own program folder: 129 documents and the basics.
    const QString prog = Folder().path() + QStringLiteral("/prog/");
    const QString docs = prog + QStringLiteral("KRX_QV_ENGINE/docs/");
    for (int i = 0; i < 129; ++i) {
        // Pads the number to three digits, giving doc000 to doc128, so that order by name is also
        // order by number.
        const QString folder = docs + QStringLiteral("doc%1/").arg(i, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("info.txt"));
        f.open(QIODevice::WriteOnly);
        f.write("Study document " + QByteArray::number(i) +
                "\npdf video\n\nA description of the document that takes two or three lines once it is "
                "wrapped in the list of documents, as the shipped ones do.\n\nguide.pdf, Guide, "
                "Read\nclip.mp4\n");
    }
    // QFile::copy creates no folders; it relies on the mkpath calls above having made
    // KRX_QV_ENGINE as the parent of docs.
    QFile::copy(built + QStringLiteral("KRX_QV_ENGINE/basics.pdf"),
                prog + QStringLiteral("KRX_QV_ENGINE/basics.pdf"));
    // From here on the program folder is the temporary one, so this must come before the first
    // LoadStudyDocs.
    Globals().AppPath = prog;
    Globals().AppPathOverride = prog;
    Product().ProductMode = false;
    Product().DbExt = QStringLiteral(".zym");
    for (int i = 0; i < 32; ++i)
        Options().RecentFiles[static_cast<size_t>(i)] =
            QStringLiteral("/home/someone/Documents/databases/database number %1.zym").arg(i);
}

// The window shows modally, is painted whole, and goes, as a user closes it.
template <typename Show>
void ShownAndGone(ui::Window* (*which)(), Show&& show)
{
    // Queued before show(), because a modal show returns only after the window has gone. The zero
    // timer fires once that window's event loop runs; grab() then forces a full paint and Hide()
    // ends the loop.
    QTimer::singleShot(0, [which] {
        if (ui::Window* w = which()) {
            benchmark::DoNotOptimize(w->Widget()->grab());
            w->Hide();
        }
    });
    show();
}

ui::Window* StartPage()
{
    return &Welcome();
}

// Called only when the timer fires, after ShowWizard has begun; a null result makes ShownAndGone
// skip the paint and the hiding.
ui::Window* WizardPage()
{
    return ui::FindForm(QStringLiteral("WizardForm"));
}

void InitAndFirstPaint(benchmark::State& state)
{
    Prepare();
    Welcome().LoadStudyDocs();
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [] { ShownAndGone(StartPage, [] { ShowWelcomeForm(QStringLiteral("welcome")); }); },
            [] { ShownAndGone(WizardPage, [] { ShowWizard(0, QString(), QString()); }); });
    pair.Report(state, 2.0);
}
// With manual time the library reports what is passed to SetIterationTime rather than the length
// of the whole loop, which here covers both windows.
BENCHMARK(InitAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadStudyDocuments(benchmark::State& state)
{
    Prepare();
    WelcomeForm& w = Welcome();
    for (auto _ : state)
        w.LoadStudyDocs();
    state.counters["documents"] = static_cast<double>(w.Docs.size());
    // The goal is only printed beside the measured time; nothing here fails when it is missed.
    state.counters["goal_ms"] = 30;
}
BENCHMARK(LoadStudyDocuments)->Unit(benchmark::kMillisecond);

void ScrollStep(benchmark::State& state)
{
    Prepare();
    WelcomeForm& w = Welcome();
    w.LoadStudyDocs();
    w.Init(QStringLiteral("ex"));
    int value = 0;
    for (auto _ : state) {
        // Moves one step per iteration and returns to 0 after the maximum: with a maximum of 3 the
        // values run 1, 2, 3, 0, 1. Each step thus changes the position as long as the list can
        // scroll at all.
        value = value >= w.DocsScroll.Max() ? 0 : value + 1;
        w.DocsScroll.SetValue(value);
    }
    state.counters["painted"] = w.DocsPainted;
    state.counters["documents"] = static_cast<double>(w.Docs.size());
    state.counters["goal_ms"] = 5;
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
