#pragma once
// The web view of HTML elements and folder pages, on Qt WebEngine. The browser itself is
// made on the first navigation, by the web library opened then, so that hidden template
// members, forms that never load a page and the program's start cost no more than a plain
// widget. Every navigation the page asks for passes BeforeNavigate first, where the program
// may cancel it and handle the link itself.
#include "platform/ui/control.h"
#include "platform/ui/web_browser_library.h"

#include <QUrl>

#include <functional>

namespace ui {

class WebView : public Control {
public:
    WebView(Container* parent, const QString& name = {}, int index = -1);
    ~WebView() override;
    QString Kind() const override { return QStringLiteral("WebView"); }

    // Loads an address or a local file path.
    void Navigate(const QString& address);
    // Shows a document given as text; links resolve against baseUrl. ownScript, when given,
    // runs once the document is ready in a script world of its own: the document's scripts
    // can neither see nor call it, though both see the same document. It serves this
    // document only: the next navigation or document drops it.
    void SetHtml(const QString& html, const QUrl& baseUrl = {}, const QString& ownScript = {});
    // The address last navigated to (empty before the first).
    QString LocationURL() const { return m_location; }
    // True once a browser exists (after the first navigation).
    bool HasBrowser() const { return m_browser != nullptr; }
    // Prints the page shown as job says; waits until it came out (false when it did not, or
    // no page is shown).
    bool PrintPage(const WebPagePrint& job);
    // The browser's QWebEngineView, null before the first navigation.
    QWidget* Browser() const;

    // Why the browser could not start (one line, shown in the view's place); empty while it
    // runs or has not been asked for.
    QString StartFailure() const { return m_failure; }

    std::function<void(const QString& url, bool& cancel)> BeforeNavigate;
    std::function<void(const QString& url)> DocumentComplete;

private:
    void EnsureBrowser();
    void ShowFailure(const QString& why);
    WebBrowser* m_browser = nullptr;
    QString m_location;
    QString m_failure;
};

// Whether the program runs as the system's administrator (root); tests put their own answer in.
std::function<bool()>& RunsAsRootCall();
// Why the web engine would refuse to start in this process, empty when it can start: as root
// its helper needs its sandbox off, which only the user switches off
// (QTWEBENGINE_DISABLE_SANDBOX); without that the engine ends the whole program.
QString WebEngineRefusal();

}  // namespace ui
