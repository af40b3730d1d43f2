#include "platform/ui/web_view.h"

#include "platform/ui/web_browser_library.h"
#include "platform/vb/late_library.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace ui {

namespace {

QUrl AddressUrl(const QString& address)
{
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

}  // namespace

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

void WebView::EnsureBrowser()
{
    if (m_browser)
        return;
    const auto make = reinterpret_cast<MakeWebBrowserFn>(vb::LateLibraryEntry(kWebLibrary, kMakeWebBrowser));
    if (!make)
        return;  // without the library the view stays an empty page
    WebBrowserCalls calls;
    calls.AcceptNavigation = [this](const QUrl& url) {
        if (!BeforeNavigate)
            return true;
        bool cancel = false;
        Fire("BeforeNavigate", BeforeNavigate, url.toString(), cancel);
        return !cancel;
    };
    calls.LoadFinished = [this] {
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

}  // namespace ui
