// Times the program's start as whole processes: a user's first start to the main window
// without a database (the examples copied into a new per-user folder), and a later start to
// work mode with a database of 100,000 records in 200 folders, each start paired with a start
// of the bare Qt program beside it (bare_qt/, a separate executable that shows one empty main
// window), turn about, so that the ratio holds while the machine's speed drifts; the ratio of
// the sums is ratio_to_floor (goal: 3 for both).
//   bench_program_start [benchmark options]         (the pairs, under Google Benchmark)
//   bench_program_start nodb | db <path>             (one start, prints its milliseconds)
//   bench_program_start make <path>                  (makes the 100,000-record database)
#include "app/install_hooks.h"
#include "session/database_session.h"
#include "app/start_sequence.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "platform/storage/storage_library.h"
#include "windows/mainwin/main_form.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int MakeDatabase(const QString& path)
{
    Globals().AppPathOverride = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
    InitGlobals();
    txtLoad(Globals().AppPath + QStringLiteral("Texts/main_eng.txt"), 0);
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    QFile::remove(path);
    QString p = path;
    CreateNewDB(p);
    const int32_t form = Model().Forms[0].ID;
    for (int f = 0; f < 200; ++f) {
        StorageBatch batch;
        const int32_t folder = AddFolder(3, QStringLiteral("Folder %1").arg(f));
        AddRecords(folder, form, std::vector<FieldValues>(500));
        batch.Commit();
    }
    SaveDB();
    CloseDB();
    std::printf("made %s\n", qPrintable(path));
    return 0;
}

// The welcome page is modal; the benchmark closes it as soon as it is up.
void CloseWelcomePages()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (ui::Window* w = ui::FindForm(QStringLiteral("WizardForm")); w && w->Visible())
            w->Hide();
    });
    timer->start(1);
}

std::string g_self;
// The per-user folders' root for a start; without it each start has a new one.
constexpr const char* kHomeVariable = "ZYM_BENCH_HOME";

std::string Beside(const char* name)
{
    const auto slash = g_self.rfind('/');
    return (slash == std::string::npos ? std::string() : g_self.substr(0, slash + 1)) + name;
}

struct ProcessTimes {
    double wall = -1;  // milliseconds from start to end, -1 when it failed
    double cpu = 0;    // milliseconds of processor time, user and system
};

// Starts the program with its arguments, its output thrown away, and waits for its end.
ProcessTimes RunProcessTimes(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0)
        return {};
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double RunProcess(const std::vector<std::string>& args)
{
    return RunProcessTimes(args).wall;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each iteration starts the program and the bare Qt program in turn; the time is the
// program's wall time. The counters: the peer's mean wall time and the ratio of the sums,
// then the medians of processor time (which a loaded machine moves less) and of the ratio
// within each pair, and the least processor time of each with their ratio.
void RunAgainstBareQt(benchmark::State& state, const std::vector<std::string>& program,
                      const std::function<void()>& beforeEachStart = {})
{
    const std::vector<std::string> peer{Beside("bench_bare_qt_start")};
    double programSum = 0, peerSum = 0;
    std::vector<double> programCpu, peerCpu, cpuRatios;
    for (auto _ : state) {
        if (beforeEachStart)
            beforeEachStart();
        const ProcessTimes a = RunProcessTimes(program);
        const ProcessTimes b = RunProcessTimes(peer);
        if (a.wall < 0 || b.wall < 0) {
            state.SkipWithError("a start failed");
            break;
        }
        programSum += a.wall;
        peerSum += b.wall;
        programCpu.push_back(a.cpu);
        peerCpu.push_back(b.cpu);
        if (b.cpu > 0)
            cpuRatios.push_back(a.cpu / b.cpu);
        state.SetIterationTime(a.wall / 1000.0);
    }
    if (peerSum > 0) {
        state.counters["bare_qt_ms"] = peerSum / static_cast<double>(state.iterations());
        state.counters["ratio_to_floor"] = programSum / peerSum;  // goal: 3
        state.counters["cpu_ms"] = Median(programCpu);
        state.counters["bare_qt_cpu_ms"] = Median(peerCpu);
        state.counters["cpu_ratio"] = Median(cpuRatios);
        // The least processor time of each: the start that the machine's load disturbed least.
        const double least = *std::min_element(programCpu.begin(), programCpu.end());
        const double peerLeast = *std::min_element(peerCpu.begin(), peerCpu.end());
        state.counters["least_cpu_ms"] = least;
        state.counters["bare_qt_least_cpu_ms"] = peerLeast;
        if (peerLeast > 0)
            state.counters["least_cpu_ratio"] = least / peerLeast;
    }
}

void BM_StartToMainWindow(benchmark::State& state)
{
    RunAgainstBareQt(state, {g_self, "nodb"});
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A start ends in work mode without closing its file, which stays marked open, and the next
// start would check the whole file and warn: each start gets a closed copy of the one made.
// The last start's write-ahead log goes with its file, or SQLite would lay it over the copy.
// The starts share a per-user folder that one untimed start made first, as a user's starts
// after the first do (the first start, with its copies of the examples, is the one above).
struct BenchDatabase {
    QTemporaryDir dir;
    QString closed = dir.filePath(QStringLiteral("made.zym"));
    std::string path = dir.filePath(QStringLiteral("start.zym")).toStdString();
    std::string home = dir.filePath(QStringLiteral("home")).toStdString();
    bool made = RunProcess({g_self, "make", closed.toStdString()}) >= 0 && StartOnce();
    bool StartOnce() const
    {
        CopyClosed();
        UseHome(true);
        const bool started = RunProcess({g_self, "db", path}) >= 0;
        UseHome(false);
        return started;
    }
    void UseHome(bool use) const
    {
        if (use)
            setenv(kHomeVariable, home.c_str(), 1);
        else
            unsetenv(kHomeVariable);
    }
    void CopyClosed() const
    {
        const QString copy = QString::fromStdString(path);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(copy + QLatin1String(suffix));
        QFile::copy(closed, copy);
    }
};

void BM_StartToWorkMode(benchmark::State& state)
{
    static BenchDatabase db;
    if (!db.made) {
        state.SkipWithError("the database was not made");
        return;
    }
    db.UseHome(true);
    RunAgainstBareQt(state, {g_self, "db", db.path}, [] { db.CopyClosed(); });
    db.UseHome(false);
}
BENCHMARK(BM_StartToWorkMode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("make") && mode != QLatin1String("nodb") && mode != QLatin1String("db")) {
        g_self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toStdString();
        // Both programs start on the same platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    // As the program's main does: the web view's engine shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir fresh;
    const QString home =
        qEnvironmentVariableIsSet(kHomeVariable) ? qEnvironmentVariable(kHomeVariable) : fresh.path();
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/state")).toUtf8());
    if (mode == QLatin1String("make")) {
        InstallAllHooks();
        return MakeDatabase(QString::fromLocal8Bit(argv[2]));
    }
    InstallAllHooks();
    CloseWelcomePages();
    const QString path = mode == QLatin1String("db") ? QString::fromLocal8Bit(argv[2]) : QString();
    RunProgramStart(path, QStringLiteral(ZYM_SOURCE_DIR "/build/bin/"));
    QCoreApplication::processEvents();
    const bool ok = MainWindow().Visible() && (path.isEmpty() || !Globals().NoDatabase);
    std::printf("%s %.1f ms%s\n", qPrintable(mode), clock.nsecsElapsed() / 1e6, ok ? "" : " (not reached)");
    return ok ? 0 : 1;
}
