// The web library: the program's browser on Qt WebEngine, opened by the web view at its
// first page. It uses nothing of the program but the interface it implements.
#include "platform/ui/web_browser_library.h"

#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <memory>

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
    // A page's dialogs would be windows of the program that the page could open without end:
    // they answer at once, as if dismissed. (Other windows it asks for it never gets.)
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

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
    void Load(const QUrl& url) override
    {
        SetOwnScript(QString());
        setUrl(url);
    }
    void SetHtml(const QString& html, const QUrl& baseUrl, const QString& ownScript) override
    {
        SetOwnScript(ownScript);
        setHtml(html, baseUrl);
    }
    QUrl Url() const override { return url(); }
    void PrintPage(const ui::WebPagePrint& job, std::function<void(bool)> done) override
    {
        if (!job.PdfPath.isEmpty()) {
            auto* once = new QObject(this);
            QObject::connect(page(), &QWebEnginePage::pdfPrintingFinished, once,
                             [once, done](const QString&, bool ok) {
                                 once->deleteLater();
                                 done(ok);
                             });
            page()->printToPdf(job.PdfPath, job.Layout);
            return;
        }
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        if (!job.PrinterName.isEmpty())
            printer->setPrinterName(job.PrinterName);
        // Named first, as a named printer may bring its own sheet.
        printer->setPageLayout(job.Layout);
        printer->setCopyCount(job.Copies);
        auto* once = new QObject(this);
        QObject::connect(this, &QWebEngineView::printFinished, once, [once, done, printer](bool ok) {
            once->deleteLater();
            done(ok);
        });
        print(printer.get());
    }

private:
    // The page's scripts can neither see nor call a script of the application's world.
    void SetOwnScript(const QString& source)
    {
        static const QString kName = QStringLiteral("zym_own_script");
        QWebEngineScriptCollection& scripts = page()->scripts();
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

    ui::WebBrowserCalls m_calls;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ui::WebBrowser*
ZymMakeWebBrowser(QWidget* parent, const ui::WebBrowserCalls& calls)
{
    return new Browser(parent, calls);
}
