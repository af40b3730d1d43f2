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

void Upload(benchmark::State& state, int count, int bytes)
{
    if (!Server()) {
        state.SkipWithError("python3 with pyftpdlib and openssl are needed");
        return;
    }
    const QStringList files = Files(count, bytes);
    for (auto _ : state) {
        const int32_t sent =
            FTPUploadFiles(Server()->Address("/"), FtpServer::User(), FtpServer::Password(), count, files);
        if (sent != count)
            state.SkipWithError("an upload failed");
    }
}

void BM_HundredFilesOfHundredKB(benchmark::State& state)
{
    Upload(state, 100, 100 * 1024);
}
BENCHMARK(BM_HundredFilesOfHundredKB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneFileOfTheirTotalSize(benchmark::State& state)
{
    Upload(state, 1, 100 * 100 * 1024);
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
