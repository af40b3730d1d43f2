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

namespace {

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
    static QTemporaryDir dir;
    const QString root = dir.filePath("Maildir");
    SetPar(OptionsModule().OptionsParams, "mail_store", root);
    const QString folder = root + "/." + QString::number(n);
    if (!QDir(folder).exists()) {
        for (const char* sub : {"", "/cur", "/new", "/tmp"})
            QDir().mkpath(root + sub);
        for (const char* sub : {"/cur", "/new", "/tmp"})
            QDir().mkpath(folder + sub);
        for (int i = 0; i < n; ++i) {
            QFile f(folder + "/cur/" + QString::number(i) + ".bench:2,S");
            f.open(QIODevice::WriteOnly);
            f.write(Mail(i));
        }
    }
    StoreFolder out;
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
            const QByteArray all = f.readAll();
            heads << all.left(all.indexOf("\r\n\r\n"));
        }
        benchmark::DoNotOptimize(heads);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadHeaderBlocksWithQFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TaggedTexts(benchmark::State& state)
{
    const StoreFolder folder = Folder(1000);
    if (!MailLibrary()) {
        state.SkipWithError("the mail library is not built");
        return;
    }
    const std::vector<StoreMail> mails = StoreMails(folder);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const StoreMail& m : mails) {
            MailRead read;
            ReadStoreMail(m, false, read);
            total += TaggedMailText(m, read, MailTagForm::Hash).size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_TaggedTexts)->Unit(benchmark::kMillisecond);

void BM_LibraryParsingAlone(benchmark::State& state)
{
    const StoreFolder folder = Folder(1000);
    MailTransport* library = MailLibrary();
    if (!library) {
        state.SkipWithError("the mail library is not built");
        return;
    }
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
