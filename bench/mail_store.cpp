// Reading a Maildir folder of the mail store: the subjects of 1,000 and 10,000 mails listed
// through the mail library against reading the same files' header blocks with QFile alone,
// and the tagged texts of 1,000 mails against the library's parsing of them alone.
#include "common/param_string.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "net/mail_transport_library.h"
#include "startup/options_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// Mail number i. Only the number differs, so all mails cost about the same to parse: mail 7 has
// the subject "Order 7 is ready". The empty line after Content-Type ends the header block, and the
// body is 20 lines of 52 bytes, 1,040 in all.
QByteArray Mail(int i)
{
    return "From: Sender " + QByteArray::number(i) + " <s" + QByteArray::number(i) +
           "@example.org>\r\nTo: Bo <bo@example.org>\r\nSubject: Order " + QByteArray::number(i) +
           " is ready\r\nDate: Fri, 01 Mar 2024 10:30:00 +0000\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
           QByteArray("Dear customer, your order is ready for collection.\r\n").repeated(20);
}

// A store whose folder ".N" holds n mails.
StoreFolder Folder(int n)
{
    // Shared by all benchmarks of the run and removed at exit, so a folder written once is found
    // again by later calls.
    static QTemporaryDir dir;
    const QString root = dir.filePath("Maildir");
    SetPar(OptionsModule().OptionsParams, "mail_store", root);
    const QString folder = root + "/." + QString::number(n);
    // The library may call a benchmark function several times to settle its iteration count. The
    // check keeps the mails from being written anew each time.
    if (!QDir(folder).exists()) {
        // The root is a Maildir of its own, so it gets the three subfolders too, though its mails
        // stay empty.
        for (const char* sub : {"", "/cur", "/new", "/tmp"})
            QDir().mkpath(root + sub);
        for (const char* sub : {"/cur", "/new", "/tmp"})
            QDir().mkpath(folder + sub);
        for (int i = 0; i < n; ++i) {
            // In Maildir, the letters after ":2," are flags and S means seen; mails with flags
            // belong in cur, not in new.
            QFile f(folder + "/cur/" + QString::number(i) + ".bench:2,S");
            f.open(QIODevice::WriteOnly);
            f.write(Mail(i));
        }
    }
    StoreFolder out;
    // The ID is made the same way as the folder's name: 1000 gives "md:.1000".
    FindStoreFolder("md:." + QString::number(n), out);
    return out;
}

void BM_ListSubjects(benchmark::State& state)
{
    const StoreFolder folder = Folder(static_cast<int>(state.range(0)));
    if (!MailLibrary()) {
        state.SkipWithError("the mail library is not built");
        return;
    }
    for (auto _ : state) {
        QStringList subjects;
        // The folder is listed inside the loop, so finding the files is timed here as it is with
        // entryList in the QFile benchmark.
        for (const StoreMail& m : StoreMails(folder)) {
            MailRead head;
            ReadStoreMail(m, true, head);
            subjects << head.Subject;
        }
        benchmark::DoNotOptimize(subjects);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListSubjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadHeaderBlocksWithQFile(benchmark::State& state)
{
    const StoreFolder folder = Folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QList<QByteArray> heads;
        for (const QString& name : QDir(folder.Location + "/cur").entryList(QDir::Files)) {
            QFile f(folder.Location + "/cur/" + name);
            f.open(QIODevice::ReadOnly);
            // Reads the whole file and cuts it at the first empty line, so this floor includes
            // reading the body but no parsing.
            const QByteArray all = f.readAll();
            heads << all.left(all.indexOf("\r\n\r\n"));
        }
        benchmark::DoNotOptimize(heads);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadHeaderBlocksWithQFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The library's parsing of the same bytes alone: the floor the tagged texts are held to.
double ParsingAloneMs(MailTransport& library, const QList<QByteArray>& bytes)
{
    // Larger than any real time, so the first round replaces it. The fastest of three rounds is
    // kept to leave out disturbances: 12, 10 and 11 ms give 10.
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const QByteArray& b : bytes) {
            MailRead read;
            library.ReadMessage(b, false, read);
            benchmark::DoNotOptimize(read);
        }
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The tagged texts of 1,000 mails, read from their files; ratio_to_floor is the fastest run
// against the fastest parsing of the same bytes alone in the same process.
void BM_TaggedTexts(benchmark::State& state)
{
    const StoreFolder folder = Folder(1000);
    MailTransport* library = MailLibrary();
    if (!library) {
        state.SkipWithError("the mail library is not built");
        return;
    }
    // Listed once, outside the loop: the ratio covers reading, parsing and tagging, but not the
    // listing.
    const std::vector<StoreMail> mails = StoreMails(folder);
    // The same mails as bytes in memory, so the floor measured after the loop has no file access
    // in it.
    QList<QByteArray> bytes;
    for (const StoreMail& m : mails)
        bytes << StoreMailBytes(m);
    double best = 1e300;
    for (auto _ : state) {
        // Timed by hand as well, because the library reports an average over the iterations while
        // the ratio needs the fastest one.
        const auto start = std::chrono::steady_clock::now();
        qsizetype total = 0;
        for (const StoreMail& m : mails) {
            MailRead read;
            ReadStoreMail(m, false, read);
            // Summing the sizes and passing on the total gives every text a use, so the work
            // cannot be optimized away.
            total += TaggedMailText(m, read, MailTagForm::Hash).size();
        }
        benchmark::DoNotOptimize(total);
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double floor = ParsingAloneMs(*library, bytes);
    state.counters["floor_ms"] = floor;
    // One iteration and one floor round both go through the same 1,000 mails, so the times divide
    // directly: 30 ms against 20 ms gives 1.5.
    state.counters["ratio_to_floor"] = best / floor;
}
BENCHMARK(BM_TaggedTexts)->Unit(benchmark::kMillisecond);

// Shows the parsing floor as a benchmark in its own right. Its time is the library's average, so
// it can differ from floor_ms, which is a best of three.
void BM_LibraryParsingAlone(benchmark::State& state)
{
    const StoreFolder folder = Folder(1000);
    MailTransport* library = MailLibrary();
    if (!library) {
        state.SkipWithError("the mail library is not built");
        return;
    }
    // Filled before the loop, so that reading the files is not timed.
    QList<QByteArray> bytes;
    for (const StoreMail& m : StoreMails(folder))
        bytes << StoreMailBytes(m);
    for (auto _ : state) {
        for (const QByteArray& b : bytes) {
            MailRead read;
            library->ReadMessage(b, false, read);
            benchmark::DoNotOptimize(read);
        }
    }
}
BENCHMARK(BM_LibraryParsingAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
