// The web request library: fetches and form posts on Qt Network, opened by the program at its
// first request. It uses nothing of the program but the interface it implements.
#include "startup/http_library.h"

#include <QElapsedTimer>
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

extern "C" __attribute__((visibility("default"))) void ZymHttpRequest(const HttpRequestArgs& args,
                                                                      HttpRequestAnswer* answer)
{
    QNetworkAccessManager manager;
    const QUrl url(args.Address, QUrl::TolerantMode);
    QNetworkRequest request{url};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = nullptr;
    if (args.PostBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = manager.post(request, *args.PostBody);
    } else {
        reply = manager.get(request);
    }
    HttpRequestEnd end = HttpRequestEnd::Done;
    const auto stop = [&](HttpRequestEnd why) {
        if (end != HttpRequestEnd::Done)
            return;
        end = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::redirected, [&](const QUrl& to) {
        // A page never moves to another scheme (from https to http, or to a file).
        if (to.scheme().compare(url.scheme(), Qt::CaseInsensitive) == 0)
            emit reply->redirectAllowed();
        else
            stop(HttpRequestEnd::BadRedirect);
    });
    // The access manager refuses a move to a scheme it does not follow as an error of its own;
    // the answer's Location tells it apart.
    const auto MovedToAnotherScheme = [&] {
        const QByteArray location = reply->rawHeader("Location");
        return !location.isEmpty() && url.resolved(QUrl::fromEncoded(location))
                                              .scheme()
                                              .compare(url.scheme(), Qt::CaseInsensitive) != 0;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        if (MovedToAnotherScheme()) {
            stop(HttpRequestEnd::BadRedirect);
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > args.MaxBytes)
            stop(HttpRequestEnd::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        if (end != HttpRequestEnd::Done)
            return;
        answer->Body += reply->readAll();
        if (answer->Body.size() > args.MaxBytes)
            stop(HttpRequestEnd::TooLarge);
    });
    QElapsedTimer clock;
    clock.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] { stop(HttpRequestEnd::TimedOut); });
    limit.start(args.TimeoutMs);
    QTimer waiting;
    waiting.setInterval(250);
    QObject::connect(&waiting, &QTimer::timeout, [&] {
        if (args.Waiting)
            args.Waiting(static_cast<int>(clock.elapsed()));
    });
    waiting.start();
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (end == HttpRequestEnd::Done) {
        answer->Body += reply->readAll();
        if (answer->Body.size() > args.MaxBytes)
            end = HttpRequestEnd::TooLarge;
        else if (reply->error() != QNetworkReply::NoError)
            end = MovedToAnotherScheme() ? HttpRequestEnd::BadRedirect : HttpRequestEnd::Failed;
    }
    answer->End = end;
    answer->ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (end != HttpRequestEnd::Done)
        answer->Body.clear();
    reply->deleteLater();
}
