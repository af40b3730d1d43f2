// A batch of 100 files of 100 KB uploaded to a loopback FTP server (tests/net/ftp_server.py)
// over one login, against one upload of a file of their total size. Needs python3-pyftpdlib,
// python3-openssl and openssl; without them the benchmarks say so and skip.
#define ZYM_TESTS_SOURCE_DIR ZYM_SOURCE_DIR "/tests"
#include "../tests/support/ftp_server.h"

#include "common/param_string.h"
#include "startup/event_report.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "windows/net/net_form.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

FtpServer* Server()
{
    static FtpServer* server = [] {
        auto* s = new FtpServer;
        if (!s->Start()) {
            delete s;
            return static_cast<FtpServer*>(nullptr);
        }
        SetPar(OptionsModule().OptionsParams, "ftp_ca_file", s->Cert());
        EventHooks().AddLine = [](const QString&, const QString&) {};
        StartupCalls().ShowProgress = [](const QString&, const QString&, bool) {};
        return s;
    }();
    return server;
}

QStringList Files(int count, int bytes)
{
    static QTemporaryDir dir;
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1_%2.bin").arg(bytes).arg(i));
        if (!QFile::exists(path)) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(bytes, static_cast<char>('a' + i % 26)));
        }
        out << path;
    }
    return out;
}

double UploadMs(const QStringList& files)
{
    const auto start = std::chrono::steady_clock::now();
    const int32_t sent = FTPUploadFiles(Server()->Address("/"), FtpServer::User(), FtpServer::Password(),
                                        static_cast<int32_t>(files.size()), files);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return sent == files.size() ? ms : -1;
}

// The batch against one upload of their total size; ratio_to_floor compares the fastest runs
// of each in the same process. FTP gives every file a data connection, a PASV and a STOR of
// its own, which one large file pays once: protocol_ms is that cost, timed as a batch of 100
// empty files, and ratio_to_floor_and_protocol holds the batch to the floor plus it.
void BM_HundredFilesOfHundredKB(benchmark::State& state)
{
    if (!Server()) {
        state.SkipWithError("python3 with pyftpdlib and openssl are needed");
        return;
    }
    const QStringList files = Files(100, 100 * 1024);
    const QStringList whole = Files(1, 100 * 100 * 1024);
    const QStringList empty = Files(100, 0);
    double best = 1e300;
    for (auto _ : state) {
        const double ms = UploadMs(files);
        if (ms < 0)
            state.SkipWithError("an upload failed");
        best = std::min(best, ms);
    }
    double floor = 1e300;
    for (int i = 0; i < 3; ++i)
        floor = std::min(floor, UploadMs(whole));
    double protocol = 1e300;
    for (int i = 0; i < 3; ++i)
        protocol = std::min(protocol, UploadMs(empty));
    state.counters["floor_ms"] = floor;
    state.counters["protocol_ms"] = protocol;
    state.counters["ratio_to_floor"] = best / floor;
    state.counters["ratio_to_floor_and_protocol"] = best / (floor + protocol);
}
BENCHMARK(BM_HundredFilesOfHundredKB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneFileOfTheirTotalSize(benchmark::State& state)
{
    if (!Server()) {
        state.SkipWithError("python3 with pyftpdlib and openssl are needed");
        return;
    }
    const QStringList whole = Files(1, 100 * 100 * 1024);
    for (auto _ : state)
        if (UploadMs(whole) < 0)
            state.SkipWithError("an upload failed");
}
BENCHMARK(BM_OneFileOfTheirTotalSize)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
