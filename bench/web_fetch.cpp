// Web pages fetched by scripts from a web server on this computer: (a) "get_web" of a 5 MB
// page with "txt" on the transfer route against the fetch plus StripTags alone (goal: within
// 1.5x); (b) the browser route's second request of a 100 KB page against the transfer route's
// (goal: under 300 ms more).
#include "support/page_server.h"
#include "widget_bench_main.h"

#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "common/strip_tags.h"
#include "engine/model/model_types.h"
#include "exchange/import_sources.h"
#include "net/web_download.h"
#include "startup/startup_hooks.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray Page(int bytes)
{
    const QByteArray line = "<p>A line of the page with <b>bold</b> and <i>slanted</i> words.</p>\n";
    QByteArray body = "<html><head><title>Page</title></head><body>\n";
    while (body.size() < bytes)
        body += line;
    return body + "</body></html>";
}

pagetest::PageServer& Server()
{
    static pagetest::PageServer* server = [] {
        auto* s = new pagetest::PageServer;
        s->Replies["/big"] = pagetest::Reply(Page(5 * 1024 * 1024));
        s->Replies["/small"] = pagetest::Reply(Page(100 * 1024));
        return s;
    }();
    return *server;
}

void Prepare()
{
    static bool done = [] {
        LoadActionCatalogueText(
            "bench catalogue\r\n***\r\n0,b,act_get_web,get_web,\"NET: Fetch a web page\",0\r\n");
        StartupHooks start = StartupCalls();
        start.ShowProgress = [](const QString&, const QString&, bool) {};
        InstallStartupHooks(start);
        return true;
    }();
    (void)done;
    Server().Requests.clear();
}

void BM_GetWebTxtTransfer(benchmark::State& state)
{
    Prepare();
    const QString url = Server().Url("/big");
    ActionParams pars;
    pars[0] = url;
    pars[1] = QStringLiteral("txt");
    for (auto _ : state) {
        ActionContext context;
        bool debug = false;
        const QString text =
            ExecuteAction(QStringLiteral("get_web"), pars, Model().RecordNow, nullptr, context, debug, false);
        if (text.size() < 1000000)
            state.SkipWithError("the page did not come");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GetWebTxtTransfer)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same fetch and the same stripping, without the action around them.
void BM_FetchAndStripFloor(benchmark::State& state)
{
    Prepare();
    const QString url = Server().Url("/big");
    for (auto _ : state) {
        const WebTextAnswer answer = FetchWebText(url, nullptr, WebDownload().TextLimits, {});
        const QString text = StripTags(answer.Text);
        if (text.size() < 1000000)
            state.SkipWithError("the page did not come");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FetchAndStripFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void Route(benchmark::State& state, bool browser)
{
    Prepare();
    const QString url = Server().Url("/small");
    // The first request starts the engine; the second is the one timed.
    if (HttpImportRequest(url, browser, QString()).isEmpty())
        state.SkipWithError("the page did not come");
    for (auto _ : state) {
        const QString text = HttpImportRequest(url, browser, QString());
        if (text.isEmpty())
            state.SkipWithError("the page did not come");
        benchmark::DoNotOptimize(text);
    }
}
void BM_SmallPageTransferRoute(benchmark::State& state)
{
    Route(state, false);
}
void BM_SmallPageBrowserRoute(benchmark::State& state)
{
    Route(state, true);
}
BENCHMARK(BM_SmallPageTransferRoute)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SmallPageBrowserRoute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // A benchmark run as root (as on CI) starts the web engine without its sandbox, as the
    // tests do; the program itself never switches it off.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return RunWidgetBenchmarks(argc, argv);
}
