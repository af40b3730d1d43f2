// The web library: the program's browser on Qt WebEngine, opened by the web view at its
// first page. It uses nothing of the program but the interface it implements.
#include "platform/ui/web_browser_library.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(const ui::WebBrowserCalls& calls, QObject* parent) : QWebEnginePage(parent), m_calls(calls) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame || !m_calls.AcceptNavigation)
            return true;
        return m_calls.AcceptNavigation(url);
    }

private:
    ui::WebBrowserCalls m_calls;
};

class Browser : public QWebEngineView, public ui::WebBrowser {
public:
    Browser(QWidget* parent, const ui::WebBrowserCalls& calls) : QWebEngineView(parent), m_calls(calls)
    {
        setPage(new GuardedPage(m_calls, this));
        QObject::connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
            if (m_calls.LoadFinished)
                m_calls.LoadFinished();
        });
    }
    QWidget* Widget() override { return this; }
    void Load(const QUrl& url) override { setUrl(url); }
    void SetHtml(const QString& html, const QUrl& baseUrl) override { setHtml(html, baseUrl); }
    QUrl Url() const override { return url(); }

private:
    ui::WebBrowserCalls m_calls;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ui::WebBrowser*
ZymMakeWebBrowser(QWidget* parent, const ui::WebBrowserCalls& calls)
{
    return new Browser(parent, calls);
}
