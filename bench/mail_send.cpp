// Mails of a text output (kind 7, one per record) sent to a local SMTP server over one
// connection, against the same number of messages built beforehand and sent on one libcurl
// handle; at 50 and 500 mails to show it grows linearly. Needs python3-aiosmtpd and openssl;
// without them the benchmarks say so and skip.
#define ZYM_TESTS_SOURCE_DIR ZYM_SOURCE_DIR "/tests"
#include "../tests/support/smtp_sink.h"

#include "actions/action_context.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "net/mail_send.h"
#include "data/output_template.h"
#include "exchange/text_output_write.h"
#include "startup/event_report.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <vector>

namespace {

// The number of records built, and so the upper limit for a benchmark's Arg: BM_TextOutputMails
// copies the first n of them without a check.
constexpr int kMaxMails = 500;

// Starts the SMTP server on the first call and returns the same one afterwards, or null if it
// could not start. A failure is remembered too, so later benchmarks skip without another attempt.
// The server is not deleted here and stays until the process ends.
SmtpSink* Sink()
{
    static SmtpSink* sink = [] {
        auto* s = new SmtpSink;
        if (!s->Start(QString(), QString())) {
            delete s;
            // The cast gives both returns of the lambda the same type; a bare nullptr would not
            // let it be deduced.
            return static_cast<SmtpSink*>(nullptr);
        }
        // Names the sink's certificate as the CA file for the program's mails, as the peer does
        // with CURLOPT_CAINFO.
        SetPar(OptionsModule().OptionsParams, QStringLiteral("smtp_ca_file"), s->Cert());
        return s;
    }();
    return sink;
}

// Builds the records once, together with the form they belong to in the global model. The
// template's fields are looked up in that model, so it must not be reset between benchmarks.
std::vector<RecordData>& Records()
{
    static std::vector<RecordData> records = [] {
        ResetModelState();
        // Event lines and progress go to empty hooks, so neither adds to the measured time.
        EventHooks().AddLine = [](const QString&, const QString&) {};
        StartupCalls().ShowProgress = [](const QString&, const QString&, bool) {};
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        // The records below carry the same number in FormID, which ties them to this form.
        // Likewise the element IDs 1 to 3 are the numbers used in PutFieldData and in the
        // template.
        form.ID = 7;
        for (int f = 1; f <= 3; ++f) {
            ElementDef el;
            el.ID = f;
            el.Kind = 2;
            el.Name = QStringLiteral("Field%1").arg(f);
            SetPar(el.Params, QStringLiteral("ttype"), QStringLiteral("0"));
            form.Elements.push_back(el);
        }
        // The count is a field of its own and does not follow from the push_back calls.
        form.ElementCount = 3;
        std::vector<RecordData> out;
        for (int i = 0; i < kMaxMails; ++i) {
            RecordData r;
            r.ID = 1000 + i;
            r.FormID = 7;
            r.RootID = 4;
            PutFieldData(r, 1, QStringLiteral("person%1@example.org").arg(i), -1);
            PutFieldData(r, 2, QStringLiteral("Person %1").arg(i), -1);
            PutFieldData(r, 3, QStringLiteral("Order %1 is ready for collection.").arg(i), -1);
            out.push_back(r);
        }
        return out;
    }();
    return records;
}

void BM_TextOutputMails(benchmark::State& state)
{
    if (!Sink()) {
        state.SkipWithError("python3-aiosmtpd or openssl is not installed");
        return;
    }
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<RecordData> records(Records().begin(), Records().begin() + static_cast<qsizetype>(n));
    TextOutTemplate tpl;
    tpl.Kind = 7;
    // Address, name, subject and body, in the order the peer gives them to BuildMailMessage. For
    // record 0 the subject becomes "Your order, Person 0", the same text the peer builds, so both
    // sides send equal contents.
    tpl.Areas = {"[1#Field1]", "[2#Field2]", "Your order, [2#Field2]", "Dear [2#Field2],\r\n[3#Field3]"};
    SetPar(tpl.Settings, QStringLiteral("mail_send_via"), QStringLiteral("2"));
    SetPar(tpl.Settings, QStringLiteral("smtp_server"), Sink()->Host());
    SetPar(tpl.Settings, QStringLiteral("smtp_from"), QStringLiteral("shop@example.org"));
    const ActionContext context;
    for (auto _ : state)
        WriteOutputFiles(QString(), records, static_cast<int32_t>(n), tpl, &context, false);
    // Counts mails, not iterations. If the cost grows linearly, items per second stay about the
    // same at 50 and at 500.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_TextOutputMails)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

// The peer: the same number of messages, built before, sent on one handle over one connection.
void BM_PrebuiltMessagesOnOneHandle(benchmark::State& state)
{
    if (!Sink()) {
        state.SkipWithError("python3-aiosmtpd or openssl is not installed");
        return;
    }
    const auto n = static_cast<size_t>(state.range(0));
    // Built ahead of the loop, so that composing them is not timed. They must outlive the loop,
    // since fmemopen reads their bytes in place.
    std::vector<QByteArray> messages;
    for (size_t i = 0; i < n; ++i) {
        QString error;
        messages.push_back(
            BuildMailMessage({QStringLiteral("person%1@example.org").arg(i),
                              QStringLiteral("Person %1").arg(i),
                              "shop@example.org",
                              "",
                              QStringLiteral("Your order, Person %1").arg(i),
                              QStringLiteral("Dear Person %1,\r\nOrder %1 is ready for collection.").arg(i),
                              {}},
                             error));
    }
    const QByteArray url = ("smtp://" + Sink()->Host()).toUtf8();
    const QByteArray ca = Sink()->Cert().toUtf8();
    for (auto _ : state) {
        // A new handle for each iteration, so connecting is part of the time. Within the iteration
        // the handle is kept, which lets libcurl reuse its connection for the following mails.
        CURL* h = curl_easy_init();
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        // The option is read as a long from a variable argument list, so the enum value is cast.
        // TRY asks for TLS but carries on without it if the server offers none.
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, "<shop@example.org>");
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        for (size_t i = 0; i < n; ++i) {
            const QByteArray to = QStringLiteral("<person%1@example.org>").arg(i).toUtf8();
            curl_slist* rcpt = curl_slist_append(nullptr, to.constData());
            // libcurl keeps the pointer and does not copy the list, so it may be freed only after
            // curl_easy_perform. The next round sets a new list before it sends.
            curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
            // Gives libcurl's default reader a FILE over the message in memory. The const_cast
            // does no harm, as the stream is opened for reading only.
            FILE* f = fmemopen(const_cast<char*>(messages[i].constData()),
                               static_cast<size_t>(messages[i].size()), "rb");
            curl_easy_setopt(h, CURLOPT_READDATA, f);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(messages[i].size()));
            curl_easy_perform(h);
            fclose(f);
            curl_slist_free_all(rcpt);
        }
        curl_easy_cleanup(h);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_PrebuiltMessagesOnOneHandle)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
