#include "windows/exchange/browser_route.h"

#include "platform/ui/page_fetch.h"

RenderedPage FetchRenderedPage(const QString& address, const QByteArray* postBody,
                               const WebTextLimits& limits, const std::function<void(int elapsedMs)>& waiting)
{
    ui::PageFetchArgs args;
    // The address goes out as written, never encoded a second time.
    args.Url = QUrl(address, QUrl::TolerantMode);
    args.PostBody = postBody;
    args.TimeoutMs = limits.TimeoutMs;
    args.MaxChars = limits.MaxBytes;
    args.Waiting = waiting;
    const ui::PageFetchAnswer got = ui::FetchPage(args);
    RenderedPage page;
    page.DownloadRefused = got.DownloadRefused;
    switch (got.End) {
    case ui::PageFetchEnd::Done:
        page.Page.Result = WebTextResult::Ok;
        page.Page.Text = got.BodyHtml;
        break;
    case ui::PageFetchEnd::TimedOut:
        page.Page.Result = WebTextResult::TimedOut;
        break;
    case ui::PageFetchEnd::TooLarge:
        page.Page.Result = WebTextResult::TooLarge;
        break;
    case ui::PageFetchEnd::Refused:
        page.Page.Result = WebTextResult::BadRedirect;
        break;
    case ui::PageFetchEnd::Failed:
        page.Page.Result = WebTextResult::Failed;
        break;
    }
    return page;
}
