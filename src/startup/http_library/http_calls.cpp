// The web request library: fetches and form posts on Qt Network, opened by the program at its
// first request. It uses nothing of the program but the interface it implements.
#include "startup/http_library.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

extern "C" __attribute__((visibility("default"))) HttpFetchEnd
ZymHttpFetch(const QString& address, int timeoutMs, const HttpFetchCalls& calls)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    bool stopped = false;
    auto stop = [&] {
        stopped = true;
        reply->abort();
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!stopped && length.isValid() && calls.Announced && !calls.Announced(length.toLongLong()))
            stop();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray bytes = reply->readAll();
        if (!stopped && calls.Data && !calls.Data(bytes))
            stop();
    });
    int64_t announced = -1;
    auto report = [&] {
        if (!stopped && calls.Progress && !calls.Progress(announced))
            stop();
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
    HttpFetchEnd end = HttpFetchEnd::Done;
    if (stopped)
        end = HttpFetchEnd::Stopped;
    else if (reply->error() != QNetworkReply::NoError)
        // Only the idle time-out aborts without a reason of ours.
        end = reply->error() == QNetworkReply::OperationCanceledError ||
                      reply->error() == QNetworkReply::TimeoutError
                  ? HttpFetchEnd::TimedOut
                  : HttpFetchEnd::Failed;
    else if (calls.Data && !calls.Data(reply->readAll()))
        end = HttpFetchEnd::Stopped;
    reply->deleteLater();
    return end;
}

extern "C" __attribute__((visibility("default"))) bool ZymHttpPostForm(const QString& address,
                                                                       const QByteArray& body, QString* reply)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(30000);
    QNetworkReply* r = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = r->isFinished() && r->error() == QNetworkReply::NoError;
    if (ok)
        *reply = QString::fromUtf8(r->readAll());
    r->deleteLater();
    return ok;
}
