#include "platform/ui/web_view.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace ui {

namespace {

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(WebView* owner, QObject* parent) : QWebEnginePage(parent), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame || !m_owner->BeforeNavigate)
            return true;
        bool cancel = false;
        m_owner->Fire("BeforeNavigate", m_owner->BeforeNavigate, url.toString(), cancel);
        return !cancel;
    }

private:
    WebView* m_owner;
};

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

void WebView::EnsureBrowser()
{
    if (m_view)
        return;
    m_view = new QWebEngineView(m_widget);
    m_view->setPage(new GuardedPage(this, m_view));
    m_widget->layout()->addWidget(m_view);
    WatchWidget(m_view);
    QObject::connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) {
        m_location = m_view->url().toString();
        Fire("DocumentComplete", DocumentComplete, m_location);
    });
}

void WebView::SetOwnScript(const QString& source)
{
    static const QString kName = QStringLiteral("zym_own_script");
    QWebEngineScriptCollection& scripts = m_view->page()->scripts();
    for (const QWebEngineScript& old : scripts.find(kName))
        scripts.remove(old);
    if (source.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(kName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    scripts.insert(script);
}

void WebView::Navigate(const QString& address)
{
    EnsureBrowser();
    SetOwnScript(QString());
    const QUrl url = AddressUrl(address);
    m_location = url.toString();
    m_view->setUrl(url);
}

void WebView::SetHtml(const QString& html, const QUrl& baseUrl, const QString& ownScript)
{
    EnsureBrowser();
    SetOwnScript(ownScript);
    m_view->setHtml(html, baseUrl);
}

}  // namespace ui
