#pragma once
// What the web view and the page fetch ask of the web library (web_library/, built as its own
// shared library): Qt WebEngine and the libraries behind it are loaded when the first page is
// shown or fetched, not at every start.
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

class QWidget;

namespace ui {

// Where a page is printed and on what sheet.
struct WebPagePrint {
    QString PdfPath;      // a PDF file; empty: the printer
    QString PrinterName;  // the default printer when empty
    QPageLayout Layout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)};
    int Copies = 1;  // on the printer; a file holds one
};

class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    // The browser's widget (a QWebEngineView), owned by the parent it was made with.
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& url) = 0;
    // ownScript (none when empty) runs once the document is ready, in a script world of its
    // own beside the document's scripts; any later load drops it.
    virtual void SetHtml(const QString& html, const QUrl& baseUrl, const QString& ownScript) = 0;
    virtual QUrl Url() const = 0;
    // Prints the page as job says; done tells whether it came out.
    virtual void PrintPage(const WebPagePrint& job, std::function<void(bool)> done) = 0;
};

struct WebBrowserCalls {
    // Asked before the main frame goes to an address; false cancels.
    std::function<bool(const QUrl& url)> AcceptNavigation;
    std::function<void()> LoadFinished;
};

// The library's entry point: a browser made as a child of parent.
using MakeWebBrowserFn = WebBrowser* (*)(QWidget* parent, const WebBrowserCalls& calls);
inline constexpr const char* kWebLibrary = "zym_web";
inline constexpr const char* kMakeWebBrowser = "ZymMakeWebBrowser";

// A page loaded out of sight in a confined page of its own (off the record, no plug-ins, no
// local files, no other window, download or dialog, http and https only), its scripts run.
struct PageFetchArgs {
    QUrl Url;
    const QByteArray* PostBody = nullptr;  // null: a GET; else a form POST of these bytes
    int TimeoutMs = 23000;                 // for the whole fetch
    int64_t MaxChars = 0;
    // Milliseconds since the start, a few times a second while the fetch runs.
    std::function<void(int elapsedMs)> Waiting;
};
enum class PageFetchEnd { Done, Failed, TimedOut, TooLarge, Refused };
struct PageFetchAnswer {
    PageFetchEnd End = PageFetchEnd::Failed;
    // The inner HTML of the page's body once it finished loading.
    QString BodyHtml;
    QUrl RefusedUrl;               // the address of another scheme the page went to
    bool DownloadRefused = false;  // the page started a download, which was cancelled
    bool WindowRefused = false;    // the page asked for another window, which it did not get
};
using FetchPageFn = void (*)(const PageFetchArgs& args, PageFetchAnswer* answer);
inline constexpr const char* kFetchPage = "ZymFetchPage";

}  // namespace ui
