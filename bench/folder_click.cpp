// A user's click on a folder in the running program's main window, until its first page
// stands still: the real program started on a database of folders of 1,000, 10,000 and
// 100,000 records of ten text fields (and a small one the database opens on), the folder's
// node pressed and released in the tree, and the time taken up to the moment when the record
// list and the record pane have been painted and the event loop has run dry: nothing posted
// is left and a zero timer fires with no paint after it. The click comes right after the
// database was opened (first=1: nothing of the folder read yet) or on a folder shown before
// (first=0: a user coming back to it).
// The floor is the grid's fill of the same folder with its first page painted, in a grid of
// the main list's size under the folder's table style (what bench_record_grid measures);
// click_to_fill is the median click over the median fill. The goal the program is held to
// is a click on 100,000 records in no more than the 0.51 s the peer program took (goal_ms):
// ratio_to_floor is the median click over that time, met at 1 or below.
// last_paint_ms is when the last paint began within a second of the click: beyond click_ms
// it shows work that the click left for later and that changes the window afterwards.
//   QT_QPA_PLATFORM=offscreen bench_folder_click            (the default platform)
//   Xvfb :99 & DISPLAY=:99 QT_QPA_PLATFORM=xcb bench_folder_click
// The second run, on an X server, needs Xvfb (Debian's xvfb), which no test needs: install it
// by hand for that run.
#include "bench_floor.h"
#include "bench_text_form.h"

#include "app/install_hooks.h"
#include "app/start_sequence.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/records/stored_value_memo.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "session/database_session.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_timers.h"
#include "windows/render/form_host.h"
#include "windows/render/root_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFields = 10;
constexpr int kStartRecords = 20;
constexpr double kGoalMs = 510;

QString FolderName(int records)
{
    return QStringLiteral("%1 records").arg(records);
}

// Counts the paints of the main window's widgets, and notes whether the record list and the
// record pane were among them.
class PaintWatch : public QObject {
public:
    QWidget* Window = nullptr;
    QWidget* List = nullptr;
    QWidget* Pane = nullptr;
    int Paints = 0;
    bool ListPainted = false;
    bool PanePainted = false;
    QElapsedTimer Clock;     // from the click on
    double LastPaintMs = 0;  // when the last paint began

    void Arm()
    {
        ListPainted = PanePainted = false;
        LastPaintMs = 0;
        Clock.start();
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != Window && !Window->isAncestorOf(w))
            return false;
        ++Paints;
        LastPaintMs = Clock.nsecsElapsed() / 1e6;
        ListPainted = ListPainted || w == List || List->isAncestorOf(w);
        PanePainted = PanePainted || w == Pane || Pane->isAncestorOf(w);
        return false;
    }
};

// Turns the event loop until the list and the pane have been painted and a round of it (all
// that was posted, then a zero timer) painted nothing; the watch's time when that round began.
double WaitStill(PaintWatch& watch)
{
    for (int round = 0; round < 100000; ++round) {
        const double began = watch.Clock.nsecsElapsed() / 1e6;
        const int before = watch.Paints;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool fired = false;
        QTimer::singleShot(0, qApp, [&fired] { fired = true; });
        while (!fired)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (watch.Paints == before && watch.ListPainted && watch.PanePainted)
            return began;
    }
    return -1;
}

// Turns the event loop, sleeping between events, until done; a tick wakes it at least every
// 10 ms. (processEvents with a time limit never sleeps: it would spin.)
void TurnUntil(const std::function<bool()>& done)
{
    QTimer tick;
    tick.start(10);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

class FloorWindow : public ui::Window {
public:
    FloorWindow() : ui::Window("BenchWindow") {}
    ui::Grid G{this, "MainGrid"};
};

struct Program {
    QTemporaryDir dir;
    QString Path = dir.filePath(QStringLiteral("click.zym"));
    const QString Prog = BenchProgramFolder();
    std::map<int, int32_t> Folders;  // by record count
    int32_t StartFolder = 0;
    PaintWatch Watch;
    std::unique_ptr<FloorWindow> Floor;
    bool Ready = false;

    Program()
    {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8());
        Make();
        InstallAllHooks();
        Quiet();
        if (!RunProgramStart(Path, Prog) || !MainWindowLoaded() || Globals().NoDatabase) {
            std::fprintf(stderr, "the database did not open\n");
            return;
        }
        MainForm& w = MainWindow();
        w.Show();
        Watch.Window = w.Widget();
        Watch.List = w.MainGrid.View()->viewport();
        Watch.Pane = w.Pane.MainPic.Widget();
        qApp->installEventFilter(&Watch);
        Settle();
        Floor = std::make_unique<FloorWindow>();
        Floor->Load();
        Floor->Move(0, 0, w.MainGrid.Width() + 300, w.MainGrid.Height() + 600);
        Floor->G.Move(0, 0, w.MainGrid.Width(), w.MainGrid.Height());
        Floor->Show();
        QCoreApplication::processEvents();
        Ready = true;
    }

    static void Quiet()
    {
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        EventHooks().AddLine = [](const QString&, const QString&) {};
    }

    void Make()
    {
        CreateBenchDatabase(Path);
        Quiet();
        const std::vector<int32_t> fields = MakeTextFieldForm(kFields);
        const int32_t formID = Model().Forms[0].ID;
        for (const int n : {kStartRecords, 1000, 10000, 100000}) {
            StorageBatch batch;
            const int32_t folder =
                AddFolder(kTopRootID, n == kStartRecords ? QStringLiteral("Start") : FolderName(n));
            std::vector<FieldValues> rows(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < kFields; ++c)
                    rows[static_cast<size_t>(r)].push_back(
                        {fields[static_cast<size_t>(c)],
                         QStringLiteral("%1.%2 field %3").arg(n).arg(r).arg(c + 1)});
            AddRecords(folder, formID, rows);
            batch.Commit();
            if (n == kStartRecords)
                StartFolder = folder;
            else
                Folders[n] = folder;
        }
        SaveDB();
        CloseDB();
    }

    // The folder's node pressed and released where the tree shows it.
    static bool Click(int32_t folder)
    {
        ui::TreeView& tree = MainWindow().MainList;
        ui::TreeNode* node = tree.Node(QStringLiteral("root") + QString::number(folder));
        if (!node)
            return false;
        QTreeWidget* view = tree.Tree();
        const QPoint at = view->visualItemRect(node->Item()).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    // Untimed: the folder shown and the click's later ticks gone by, so that the next click
    // starts on a quiet program.
    void Settle()
    {
        Watch.Arm();
        TurnUntil([this] { return MainTimers().TreeShowDelay <= 0 || Watch.Clock.elapsed() >= 5000; });
        Watch.ListPainted = Watch.PanePainted = true;
        WaitStill(Watch);
    }

    bool ShowStart(bool reopen)
    {
        if (reopen) {
            if (!TryCloseDatabase() || !OpenDatabase(Path, true, QString(), QString()))
                return false;
        } else if (!Click(StartFolder)) {
            return false;
        }
        Settle();
        // The database opens on its first folder, one of those a new database has.
        return reopen ? Model().RootNow.ID >= 4 && !Globals().NoDatabase : Model().RootNow.ID == StartFolder;
    }

    struct ClickTimes {
        double Wall = -1;  // -1: the folder was not shown
        double Cpu = 0;
        double LastPaint = 0;  // the last paint within a second of the click
    };
    // The click up to the moment its page stands still; then a second of watching whether
    // anything the click left for later (the tree's delayed show) still paints.
    ClickTimes TimedClick(int32_t folder)
    {
        ClickTimes t;
        const double cpu = benchfloor::ThreadSeconds() * 1e3;
        Watch.Arm();
        if (!Click(folder))
            return t;
        const double wall = WaitStill(Watch);
        t.Cpu = benchfloor::ThreadSeconds() * 1e3 - cpu;
        TurnUntil([this] { return Watch.Clock.elapsed() >= 1000; });
        t.LastPaint = Watch.LastPaintMs;
        const ModelState& m = Model();
        if (m.RootNow.ID == folder && m.RecordNow.ID >= 4 && MainWindow().MainGrid.RowCount() >= 1)
            t.Wall = wall;
        return t;
    }

    // The floor: the same folder's records filled into the grid of its own and its first page
    // painted, nothing of them kept from earlier reads when first.
    double TimedFill(int32_t folder, bool first)
    {
        RootData root;
        LoadRootEl(folder, root, 0, false);
        ui::Grid& g = Floor->G;
        tsSet(g, GetRootTableStyle(root));
        if (first)
            ResetStoredValueMemo();
        QElapsedTimer clock;
        clock.start();
        FillGridAllGroups(g, root.RecordIDs, root.RecordCount, true);
        g.View()->viewport()->repaint();
        return clock.nsecsElapsed() / 1e6;
    }
};

std::unique_ptr<Program> g_program;

Program& TheProgram()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void BM_FolderClick(benchmark::State& state)
{
    Program& p = TheProgram();
    const int records = int(state.range(0));
    const bool first = state.range(1) != 0;
    if (!p.Ready) {
        state.SkipWithError("the program did not start on its database");
        return;
    }
    const int32_t folder = p.Folders[records];
    if (!first) {
        p.Click(folder);
        p.Settle();
    }
    std::vector<double> clicks, cpus, lastPaints, fills;
    for (auto _ : state) {
        if (!p.ShowStart(first)) {
            state.SkipWithError("the first folder was not shown");
            return;
        }
        const Program::ClickTimes t = p.TimedClick(folder);
        if (t.Wall < 0) {
            state.SkipWithError("the folder was not shown");
            return;
        }
        state.SetIterationTime(t.Wall / 1e3);
        clicks.push_back(t.Wall);
        cpus.push_back(t.Cpu);
        lastPaints.push_back(t.LastPaint);
        p.Settle();
        fills.push_back(p.TimedFill(folder, first));
    }
    const double fill = benchfloor::Median(fills);
    state.counters["click_ms"] = benchfloor::Median(clicks);
    state.counters["click_cpu_ms"] = benchfloor::Median(cpus);
    state.counters["last_paint_ms"] = benchfloor::Median(lastPaints);
    state.counters["fill_ms"] = fill;
    if (fill > 0)
        state.counters["click_to_fill"] = benchfloor::Median(clicks) / fill;
    // The goal is the peer program's time, not the fill: the ratio is read against 1.
    if (records == 100000) {
        state.counters["goal_ms"] = kGoalMs;
        state.counters["ratio_to_floor"] = benchfloor::Median(clicks) / kGoalMs;
    }
}
BENCHMARK(BM_FolderClick)
    ->ArgNames({"records", "first"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's main does: the web view's engine shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go while the application still stands.
    if (g_program) {
        qApp->removeEventFilter(&g_program->Watch);
        g_program->Floor.reset();
        TryCloseDatabase();
        DiscardMainWindow();
        for (ui::Window* w : std::vector<ui::Window*>(ui::Forms()))
            w->Unload(ui::vbFormCode);
        ui::detail::FlushPendingWindowDeletes();
        g_program.reset();
    }
    return 0;
}
