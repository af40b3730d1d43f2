// The attachments dialog and scanning, each beside its floor: the list of 100 and of 1,000
// attachments filled by SetAttForm against the same rows put into the grid directly (goal:
// within 2x, and linear from 100 to 1,000); 100 of 1,000 attachments deleted in one pass;
// and an A4 colour page at 300 dpi from SANE's test backend: the longest call of the
// user-interface thread while the page is read (goal: under 20 ms), and the page assembled
// and saved against saving the same picture alone (goal: within 1.5x).
#include "widget_bench_main.h"

#include "bench_floor.h"
#include "common/param_string.h"
#include "platform/scan/scan_session.h"
#include "platform/ui/ui_core.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/att_form.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
    Globals().AppPathOverride = prog;
    InitGlobals();
    txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgYes); };
}

QString AttachmentList(int n)
{
    QString list;
    for (int i = 0; i < n; ++i) {
        const QString base = QStringLiteral("file%1").arg(i);
        SetPar(list, base + QStringLiteral("id"), QString::number(1000 + i));
        SetPar(list, base + QStringLiteral("addedfrom"),
               QStringLiteral("/home/user/papers/letter %1.pdf").arg(i));
        SetPar(list, base + QStringLiteral("size"), QString::number(12800 + i));
        SetPar(list, base + QStringLiteral("modified"), QStringLiteral("2026-12-30 10:%1").arg(i % 60));
    }
    SetPar(list, QStringLiteral("filen"), QString::number(n));
    return list;
}

void FillAttachmentList(benchmark::State& state)
{
    Prepare();
    const int n = static_cast<int>(state.range(0));
    AttForm form;
    form.Load();
    form.AttPars = AttachmentList(n);
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&form] { form.SetAttForm(); },
            [&form, n] {
                ui::Grid& grid = form.AttList2;
                grid.SetRedraw(false);
                grid.RemoveAllRows();
                for (int i = 0; i < n; ++i) {
                    const int row = grid.AddRow(QString(), QStringLiteral("\t"));
                    grid.SetRowKey(row, QStringLiteral("file%1").arg(i));
                    grid.SetCellValue(row, 0, QStringLiteral("letter %1.pdf").arg(i));
                    grid.SetCellValue(row, 1, QStringLiteral("/home/user/papers/"));
                    grid.SetCellValue(row, 2, QStringLiteral("12.5"));
                    grid.SetCellValue(row, 3, QStringLiteral("2026-12-30 10:%1").arg(i % 60));
                }
                grid.SetRedraw(true);
            });
    pair.Report(state, 2.0, n);
}
BENCHMARK(FillAttachmentList)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// 100 of 1,000 attachments selected and deleted: the list is written anew once, and the
// opener saves the record once afterwards.
void DeleteHundredAttachments(benchmark::State& state)
{
    Prepare();
    const QString list = AttachmentList(1000);
    AttForm form;
    form.Load();
    form.CanEdit = true;
    for (auto _ : state) {
        state.PauseTiming();
        form.AttPars = list;
        form.DeletedFileIDs.clear();
        form.SetAttForm();
        form.AttList2.ClearSelection();
        for (int r = 1; r <= 1000; r += 10)
            form.AttList2.AddSelectedRange(form.AttList2.PositionOfIndex(r),
                                           form.AttList2.PositionOfIndex(r));
        state.ResumeTiming();
        form.DelButt_Click();
    }
    state.counters["deleted"] = static_cast<double>(form.DeletedFileIDs.size());
    state.counters["left"] = GetParLong(form.AttPars, QStringLiteral("filen"));
}
BENCHMARK(DeleteHundredAttachments)->Unit(benchmark::kMillisecond)->Iterations(10);

// SANE's test backend as the only scanner, set to an A4 page.
struct TestScanner {
    TestScanner()
    {
        auto write = [this](const char* name, const QByteArray& text) {
            QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
            if (f.open(QIODevice::WriteOnly))
                f.write(text);
        };
        write("dll.conf", "test\n");
        write("test.conf",
              "number_of_devices 1\nmode Color\ndepth 8\nresolution 300.0\ntest-picture \"Grid\"\n"
              "geometry_max 300.0\nbr_x 210.0\nbr_y 297.0\n");
        setenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()).constData(), 1);
        scan::EndBackend();
    }
    ~TestScanner() { scan::EndBackend(); }
    QTemporaryDir dir;
};

void ScanA4Page(benchmark::State& state)
{
    TestScanner scanner;
    scan::SaneBackend* b = scan::Backend();
    if (!b) {
        state.SkipWithError("no scanner library");
        return;
    }
    double longestPoll = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        int32_t status = 0;
        void* h = b->Open(QStringLiteral("test:0"), status);
        if (!h) {
            state.SkipWithError("the test device did not open");
            return;
        }
        scan::ScanJob job(*b, h, QDir(scanner.dir.path()).filePath(QStringLiteral("a4.jpg")));
        QElapsedTimer total;
        total.start();
        job.Begin();
        // What the main window's scan timer does while the page is read: one look at the flag,
        // then the events of the window.
        while (!job.Done()) {
            QElapsedTimer call;
            call.start();
            benchmark::DoNotOptimize(job.Done());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longestPoll = std::max(longestPoll, call.nsecsElapsed() / 1e6);
        }
        job.Wait();
        state.SetIterationTime(total.nsecsElapsed() / 1e9);
        pixels = QImage(job.Path()).width() * int64_t(QImage(job.Path()).height());
        b->Close(h);
    }
    state.counters["longest_ui_call_ms"] = longestPoll;
    state.counters["goal_ms"] = 20;
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(ScanA4Page)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The frames of one A4 page read once; then the assembly and save timed against the save
// of the same picture alone.
void AssembleAndSaveA4(benchmark::State& state)
{
    TestScanner scanner;
    scan::SaneBackend* b = scan::Backend();
    if (!b) {
        state.SkipWithError("no scanner library");
        return;
    }
    int32_t status = 0;
    void* h = b->Open(QStringLiteral("test:0"), status);
    if (!h) {
        state.SkipWithError("the test device did not open");
        return;
    }
    std::vector<scan::ScanFrame> frames(1);
    b->Start(h);
    b->Parameters(h, frames[0].Parameters);
    std::vector<unsigned char> buffer(256 * 1024);
    for (;;) {
        int32_t length = 0;
        if (b->Read(h, buffer.data(), static_cast<int32_t>(buffer.size()), length) != scan::kScanGood)
            break;
        frames[0].Data.append(reinterpret_cast<const char*>(buffer.data()), length);
    }
    b->Cancel(h);
    b->Close(h);
    const QImage page = scan::AssembleFrames(frames).Image;
    const QString out = QDir(scanner.dir.path()).filePath(QStringLiteral("page.jpg"));
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { benchmark::DoNotOptimize(scan::AssembleFrames(frames).Image.save(out, "JPG", 90)); },
            [&] { benchmark::DoNotOptimize(page.save(out, "JPG", 90)); });
    pair.Report(state, 1.5);
    state.counters["pixels"] = double(page.width()) * page.height();
}
BENCHMARK(AssembleAndSaveA4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
