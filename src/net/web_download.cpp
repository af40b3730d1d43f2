#include "net/web_download.h"

#include "platform/vb/module_reset.h"
#include "startup/event_report.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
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
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(fetched)};
    // Redirects stay on http and https and never go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(limits.TimeoutMs);
    QNetworkReply* reply = manager.get(request);
    DownloadResult result = DownloadResult::Ok;
    int64_t received = 0;
    auto stop = [&](DownloadResult why) {
        if (result == DownloadResult::Ok)
            result = why;
        reply->abort();
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.MaxBytes)
            stop(DownloadResult::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray bytes = reply->readAll();
        received += bytes.size();
        if (received > limits.MaxBytes) {
            stop(DownloadResult::TooLarge);
            return;
        }
        if (file.write(bytes) != bytes.size())
            stop(DownloadResult::Failed);
    });
    int64_t announced = -1;
    auto report = [&] {
        if (progress && result == DownloadResult::Ok && !progress(received, announced))
            stop(DownloadResult::Cancelled);
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64, qint64 total) {
        announced = total;
        report();
    });
    // Also while nothing arrives, so that a stalled transfer can be cancelled.
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, report);
    poll.start();
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (result == DownloadResult::Ok && reply->error() != QNetworkReply::NoError)
        // Only the idle time-out aborts without a reason of ours.
        result = reply->error() == QNetworkReply::OperationCanceledError ||
                         reply->error() == QNetworkReply::TimeoutError
                     ? DownloadResult::TimedOut
                     : DownloadResult::Failed;
    if (result == DownloadResult::Ok) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        if (received > limits.MaxBytes)
            result = DownloadResult::TooLarge;
        else if (file.write(rest) != rest.size())
            result = DownloadResult::Failed;
    }
    reply->deleteLater();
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
