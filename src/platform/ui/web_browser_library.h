#pragma once
// What the web view asks of the web library (web_library/web_browser.cpp, built as its own
// shared library): Qt WebEngine and the libraries behind it are loaded when the first page is
// shown, not at every start.
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace ui {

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
    // Prints the page into a PDF file, or with an empty path on the printer of that name (the
    // default one when empty); done tells whether it came out.
    virtual void PrintPage(const QString& pdfPath, const QString& printerName,
                           std::function<void(bool)> done) = 0;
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

}  // namespace ui
