// The web library's page fetch: a page loaded out of sight so that its own scripts build it,
// then its body read back. The page is outside content that runs code, so it runs confined:
// a profile of its own that keeps nothing on disk, no plug-ins, no local files, no scheme but
// http and https, no download, window, dialog or permission.
#include "platform/ui/web_browser_library.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>

namespace {

using ui::PageFetchEnd;

bool IsWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// What the page may still fetch beside its navigations: web addresses and the page's own
// in-memory data, never a local file or another program's scheme.
bool IsSubresourceScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return IsWebScheme(url) || scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
           scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
}

struct FetchState {
    bool Ended = false;
    PageFetchEnd End = PageFetchEnd::Done;
    QUrl RefusedUrl;
    bool DownloadRefused = false;
    bool Reading = false;  // the body was asked for
    QString BodyHtml;
    QEventLoop* Loop = nullptr;

    void Stop(PageFetchEnd why)
    {
        if (Ended)
            return;
        Ended = true;
        End = why;
        if (Loop)
            Loop->quit();
    }
};

class RequestGate : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestGate(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!IsSubresourceScheme(info.requestUrl()))
            info.block(true);
    }
};

class ConfinedPage : public QWebEnginePage {
public:
    ConfinedPage(QWebEngineProfile* profile, std::shared_ptr<FetchState> state)
        : QWebEnginePage(profile, nullptr), m_state(std::move(state))
    {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (IsWebScheme(url))
            return true;
        // The page itself moving to a file, a data text or a script address ends the fetch;
        // a frame inside it just stays empty.
        if (isMainFrame) {
            m_state->RefusedUrl = url;
            m_state->Stop(PageFetchEnd::Refused);
        }
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override
    {}
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    std::shared_ptr<FetchState> m_state;
};

void Confine(QWebEngineProfile& profile)
{
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile.setSpellCheckEnabled(false);
    profile.setUrlRequestInterceptor(new RequestGate(&profile));
    QWebEngineSettings* s = profile.settings();
    using S = QWebEngineSettings;
    for (S::WebAttribute off :
         {S::PluginsEnabled, S::LocalContentCanAccessFileUrls, S::LocalContentCanAccessRemoteUrls,
          S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::JavascriptCanPaste,
          S::PdfViewerEnabled, S::ErrorPageEnabled, S::AutoLoadIconsForPage, S::FullScreenSupportEnabled,
          S::ScreenCaptureEnabled, S::AllowRunningInsecureContent, S::AllowGeolocationOnInsecureOrigins,
          S::DnsPrefetchEnabled, S::NavigateOnDropEnabled, S::WebGLEnabled, S::Accelerated2dCanvasEnabled,
          S::HyperlinkAuditingEnabled})
        s->setAttribute(off, false);
    s->setAttribute(S::PlaybackRequiresUserGesture, true);
}

void Refuse(QWebEnginePage& page)
{
    QObject::connect(&page, &QWebEnginePage::featurePermissionRequested,
                     [&page](const QUrl& origin, QWebEnginePage::Feature feature) {
                         page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(&page, &QWebEnginePage::fileSystemAccessRequested,
                     [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    QObject::connect(&page, &QWebEnginePage::fullScreenRequested,
                     [](QWebEngineFullScreenRequest request) { request.reject(); });
    QObject::connect(&page, &QWebEnginePage::registerProtocolHandlerRequested,
                     [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

// The page's body as its scripts left it, read in a script world of our own, which the page's
// scripts cannot reach.
const QString kReadBody = QStringLiteral("document.body ? document.body.innerHTML : ''");
const QString kReadLength =
    QStringLiteral("document.documentElement ? document.documentElement.innerHTML.length : 0");

// The engine starts a download into a file of its own in the user's data folder before it
// asks whether to keep it, and leaves that file behind when the download is refused early:
// the fetch takes away the ones it made.
QStringList DownloadLeftovers()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return folder.entryList({QStringLiteral(".org.chromium.Chromium.*")}, QDir::Files | QDir::Hidden);
}
void RemoveDownloadLeftovers(const QStringList& before)
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString& name : DownloadLeftovers())
        if (!before.contains(name))
            QFile::remove(folder.filePath(name));
}

// Chromium's net::ERR_UNSAFE_REDIRECT: a redirect to a file, data or script address.
constexpr int kUnsafeRedirect = -311;
constexpr int kDownloadGraceMs = 300;

}  // namespace

extern "C" __attribute__((visibility("default"))) void ZymFetchPage(const ui::PageFetchArgs& args,
                                                                    ui::PageFetchAnswer* answer)
{
    auto state = std::make_shared<FetchState>();
    // A refused download that got as far as the download folder lands in a private one that
    // goes with the fetch.
    QTemporaryDir downloads;
    // No storage name: off the record, nothing kept on disk.
    auto profile = std::make_unique<QWebEngineProfile>();
    Confine(*profile);
    profile->setDownloadPath(downloads.path());
    QObject::connect(profile.get(), &QWebEngineProfile::downloadRequested,
                     [state](QWebEngineDownloadRequest* download) {
                         download->cancel();
                         state->DownloadRefused = true;
                         if (!state->Reading)
                             state->Stop(PageFetchEnd::Failed);
                     });
    auto page = std::make_unique<ConfinedPage>(profile.get(), state);
    Refuse(*page);
    ConfinedPage* p = page.get();
    bool httpFailed = false;
    QObject::connect(p, &QWebEnginePage::loadingChanged,
                     [state, &httpFailed](const QWebEngineLoadingInfo& info) {
                         // A move to another scheme: one the engine refuses itself, or one it hands on to
                         // another program, which is never asked.
                         if (!IsWebScheme(info.url())) {
                             state->RefusedUrl = info.url();
                             state->Stop(PageFetchEnd::Refused);
                         } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                                    info.errorCode() == kUnsafeRedirect) {
                             state->Stop(PageFetchEnd::Refused);
                         } else if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                                    info.errorCode() >= 400) {
                             httpFailed = true;
                         }
                     });
    const int64_t maxChars = args.MaxChars;
    QObject::connect(p, &QWebEnginePage::loadFinished, [state, p, &httpFailed, maxChars](bool ok) {
        if (state->Ended || state->Reading)
            return;
        if (!ok || httpFailed) {
            // A page that turned out to be a download says so a moment after it stopped.
            QTimer::singleShot(kDownloadGraceMs, p, [state] { state->Stop(PageFetchEnd::Failed); });
            return;
        }
        state->Reading = true;
        p->runJavaScript(kReadBody, QWebEngineScript::ApplicationWorld, [state, maxChars](const QVariant& v) {
            if (state->Ended)
                return;
            state->BodyHtml = v.toString();
            state->Stop(state->BodyHtml.size() > maxChars ? PageFetchEnd::TooLarge : PageFetchEnd::Done);
        });
    });
    QElapsedTimer clock;
    clock.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [state] { state->Stop(PageFetchEnd::TimedOut); });
    limit.start(args.TimeoutMs);
    // A page that keeps coming is stopped once it is over the cap, not only at the time-out.
    QTimer waiting;
    waiting.setInterval(250);
    QObject::connect(&waiting, &QTimer::timeout, [&] {
        if (args.Waiting)
            args.Waiting(static_cast<int>(clock.elapsed()));
        p->runJavaScript(kReadLength, QWebEngineScript::ApplicationWorld,
                         [state, maxChars](const QVariant& v) {
                             if (v.toLongLong() > maxChars)
                                 state->Stop(PageFetchEnd::TooLarge);
                         });
    });
    waiting.start();

    QWebEngineHttpRequest request(args.Url);
    if (args.PostBody) {
        request.setMethod(QWebEngineHttpRequest::Post);
        request.setHeader(QByteArrayLiteral("Content-Type"),
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setPostData(*args.PostBody);
    }
    const QStringList leftoversBefore = DownloadLeftovers();
    QEventLoop loop;
    state->Loop = &loop;
    p->load(request);
    if (!state->Ended)
        loop.exec();
    state->Loop = nullptr;
    waiting.stop();
    limit.stop();
    p->triggerAction(QWebEnginePage::Stop);
    answer->End = state->End;
    answer->RefusedUrl = state->RefusedUrl;
    answer->DownloadRefused = state->DownloadRefused;
    if (state->End == PageFetchEnd::Done)
        answer->BodyHtml = state->BodyHtml;
    // The page goes before its profile.
    page.reset();
    profile.reset();
    if (state->DownloadRefused)
        RemoveDownloadLeftovers(leftoversBefore);
}
