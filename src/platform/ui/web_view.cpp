/*
 * Shows web pages inside a control, using a browser that comes from a library opened when a page
 * is first wanted. Navigate and SetHtml both go through EnsureBrowser, which makes the browser or
 * puts a one-line reason in its place, and does not try again after a failure. The browser reports
 * back through two calls that become BeforeNavigate and DocumentComplete. PrintPage turns the
 * browser's later answer into a plain result by waiting in a local event loop. FetchPage needs no
 * view but goes through the same root check and the same library.
 */
#include "platform/ui/web_view.h"

#include "platform/ui/page_fetch.h"

#include "platform/ui/web_browser_library.h"
#include "platform/vb/late_library.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include <unistd.h>

namespace ui {

namespace {

QUrl AddressUrl(const QString& address)
{
    // Paths are sorted out before fromUserInput sees them: /tmp/page.html becomes a file URL,
    // while a bare host name gets the http scheme.
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

}  // namespace

std::function<bool()>& RunsAsRootCall()
{
    static std::function<bool()> call = [] { return geteuid() == 0; };
    return call;
}

QString WebEngineRefusal()
{
    // The first call returns the stored function by reference and the second runs it, so an answer
    // assigned to RunsAsRootCall() takes effect here at once.
    if (!RunsAsRootCall()())
        return QString();
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        return QString();
    // The engine's own words, and the one way the user has to allow it.
    return QStringLiteral("Running as root without --no-sandbox is not supported "
                          "(QTWEBENGINE_DISABLE_SANDBOX=1 runs the web view without its sandbox).");
}

WebView::WebView(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QWidget)
{
    // An empty page until the first navigation.
    m_widget->setBackgroundRole(QPalette::Base);
    m_widget->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView() = default;

QWidget* WebView::Browser() const
{
    return m_browser ? m_browser->Widget() : nullptr;
}

void WebView::ShowFailure(const QString& why)
{
    // The first reason stays, so the layout never gets a second failure line.
    if (!m_failure.isEmpty())
        return;
    m_failure = why;
    auto* line = new QLabel(why, m_widget);
    line->setObjectName(QStringLiteral("WebViewFailure"));
    // One line in the view's place; the whole of it also as the line's tip.
    line->setWordWrap(false);
    line->setToolTip(why);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_widget->layout()->addWidget(line);
}

void WebView::EnsureBrowser()
{
    if (m_browser || !m_failure.isEmpty())
        return;
    // A refusal of the engine ends the process: it is not asked then, and the program goes on.
    const QString refusal = WebEngineRefusal();
    if (!refusal.isEmpty()) {
        ShowFailure(refusal);
        return;
    }
    const auto make = reinterpret_cast<MakeWebBrowserFn>(vb::LateLibraryEntry(kWebLibrary, kMakeWebBrowser));
    if (!make) {
        ShowFailure(QStringLiteral("The web library %1 could not be loaded: the web view stays empty.")
                        .arg(QLatin1String(kWebLibrary)));
        return;
    }
    WebBrowserCalls calls;
    calls.AcceptNavigation = [this](const QUrl& url) {
        // Without a handler each navigation goes ahead; with one, cancel starts false and the
        // handler has to set it to stop the page.
        if (!BeforeNavigate)
            return true;
        bool cancel = false;
        Fire("BeforeNavigate", BeforeNavigate, url.toString(), cancel);
        return !cancel;
    };
    calls.LoadFinished = [this] {
        // The location is read back from the browser, since a redirect may have led somewhere
        // other than the address asked for.
        m_location = m_browser->Url().toString();
        Fire("DocumentComplete", DocumentComplete, m_location);
    };
    m_browser = make(m_widget, calls);
    m_widget->layout()->addWidget(m_browser->Widget());
    WatchWidget(m_browser->Widget());
}

void WebView::Navigate(const QString& address)
{
    const QUrl url = AddressUrl(address);
    // Stored before the browser is made, so LocationURL gives the address even when the browser
    // could not start.
    m_location = url.toString();
    EnsureBrowser();
    if (m_browser)
        m_browser->Load(url);
}

void WebView::SetHtml(const QString& html, const QUrl& baseUrl, const QString& ownScript)
{
    EnsureBrowser();
    if (m_browser)
        m_browser->SetHtml(html, baseUrl, ownScript);
}

bool WebView::PrintPage(const WebPagePrint& job)
{
    if (!m_browser)
        return false;
    // Shared with the answer, which may come after a wait that gave up.
    struct Wait {
        bool finished = false;
        bool ok = false;
        QEventLoop* loop = nullptr;
    };
    auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    wait->loop = &loop;
    m_browser->PrintPage(job, [wait](bool success) {
        wait->finished = true;
        wait->ok = success;
        if (wait->loop)
            wait->loop->quit();
    });
    // A page that never answers does not hold the program.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // The answer may arrive inside the PrintPage call itself. Its quit() would then come before
    // exec() and be lost, and the loop would run until the 60 second timer.
    if (!wait->finished)
        loop.exec();
    // The loop lives on this stack frame. An answer after the timeout still finds the shared Wait,
    // but no pointer to a loop that is gone.
    wait->loop = nullptr;
    return wait->finished && wait->ok;
}

PageFetchAnswer FetchPage(const PageFetchArgs& args)
{
    // Stays as constructed when the engine would refuse to start or the library has no such entry.
    PageFetchAnswer answer;
    if (!WebEngineRefusal().isEmpty())
        return answer;
    const auto fetch = reinterpret_cast<FetchPageFn>(vb::LateLibraryEntry(kWebLibrary, kFetchPage));
    if (fetch)
        fetch(args, &answer);
    return answer;
}

}  // namespace ui
