#include "net/web_download.h"

#include "platform/vb/late_library.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/http_library.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace {

WebDownloadState g_state;

}  // namespace

WebDownloadState& WebDownload()
{
    return g_state;
}
void ResetWebDownload()
{
    g_state = WebDownloadState{};
}
ZYM_REGISTER_RESET(kResetData, ResetWebDownload)

QString WebFileAddress(const QString& address)
{
    const QString text =
        address.startsWith(QLatin1String("www.")) ? QStringLiteral("http://") + address : address;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return url.toString();
}

DownloadResult FetchWebFile(const QString& address, const QString& target, const DownloadLimits& limits,
                            const DownloadProgress& progress)
{
    const QString fetched = WebFileAddress(address);
    if (fetched.isEmpty())
        return DownloadResult::BadAddress;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return DownloadResult::Failed;
    auto fetch = reinterpret_cast<HttpFetchFn>(vb::LateLibraryEntry(kHttpLibrary, kHttpFetch));
    if (!fetch) {
        file.cancelWriting();
        return DownloadResult::Failed;
    }
    // The first reason to stop is the one reported.
    DownloadResult result = DownloadResult::Ok;
    auto stop = [&](DownloadResult why) {
        if (result == DownloadResult::Ok)
            result = why;
        return false;
    };
    int64_t received = 0;
    HttpFetchCalls calls;
    calls.Announced = [&](int64_t length) {
        return length <= limits.MaxBytes || stop(DownloadResult::TooLarge);
    };
    calls.Data = [&](const QByteArray& bytes) {
        received += bytes.size();
        if (received > limits.MaxBytes)
            return stop(DownloadResult::TooLarge);
        return file.write(bytes) == bytes.size() || stop(DownloadResult::Failed);
    };
    calls.Progress = [&](int64_t total) {
        return !progress || progress(received, total) || stop(DownloadResult::Cancelled);
    };
    const HttpFetchEnd end = fetch(fetched, limits.TimeoutMs, calls);
    if (end == HttpFetchEnd::TimedOut)
        stop(DownloadResult::TimedOut);
    else if (end == HttpFetchEnd::Failed)
        stop(DownloadResult::Failed);
    if (result != DownloadResult::Ok) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return DownloadResult::Failed;
    constexpr QFileDevice::Permissions kRun =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile written(target);
    written.setPermissions(written.permissions() & ~kRun);
    return DownloadResult::Ok;
}

bool DownloadWebFile(const QString& address, const QString& target, const DownloadProgress& progress)
{
    if (FetchWebFile(address, target, g_state.Limits, progress) == DownloadResult::Ok)
        return true;
    ReportEvent(QStringLiteral("Can not load file from URL: ") + address, QStringLiteral("error"));
    return false;
}
