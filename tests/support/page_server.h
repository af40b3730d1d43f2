/*
 * Serves HTTP through signals on the thread that made the server, so that thread must run its
 * event loop for anything to be accepted or answered. Bytes from each socket gather until head and
 * body are complete; the request is then recorded and its path picks the reply. A connection
 * serves one request and is closed after a canned reply. A reply must be in place before the
 * request for it arrives.
 */
#pragma once
// A web server on 127.0.0.1 for the page imports: it keeps each whole request (head and the
// body its length announces) and answers each path with a canned reply. "/silent" never
// answers; "/endless" sends a body that never ends.
#include "support/free_port.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace pagetest {

struct Request {
    QByteArray Method;
    QByteArray Path;
    QByteArray Head;  // the header lines, CR LF between them
    QByteArray Body;
    // Names match whatever their case and the first match wins; a missing header and one without a
    // value both give an empty array. Only the first colon splits, so "Host: localhost:80" gives
    // "localhost:80".
    QByteArray Header(const QByteArray& name) const
    {
        for (const QByteArray& line : Head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
};

inline QByteArray Reply(const QByteArray& body, const QByteArray& contentType = "text/html",
                        const QByteArray& status = "200 OK")
{
    QByteArray r = "HTTP/1.1 " + status +
                   "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!contentType.isEmpty())
        r += "Content-Type: " + contentType + "\r\n";
    return r + "\r\n" + body;
}

inline QByteArray Redirect(const QByteArray& to)
{
    return "HTTP/1.1 302 Found\r\nConnection: close\r\nContent-Length: 0\r\nLocation: " + to + "\r\n\r\n";
}

class PageServer {
public:
    PageServer()
    {
        port_ = ListenOnAFreePort([this](int port) { return server_.listen(QHostAddress::LocalHost, port); });
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path));
    }
    int Port() const { return port_; }

    // Whole raw responses, status line included, by exact path: a request for "/a?x=1" does not
    // find "/a".
    std::map<QByteArray, QByteArray> Replies;
    std::vector<Request> Requests;

private:
    void Read(QTcpSocket& socket)
    {
        QByteArray& got = pending_[&socket];
        got += socket.readAll();
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        const QByteArray head = got.left(end);
        const QByteArray first = head.left(head.indexOf("\r\n"));
        r.Method = first.split(' ').value(0);
        r.Path = first.split(' ').value(1);
        r.Head = head.mid(first.size() + 2);
        const qsizetype length = r.Header("Content-Length").toLongLong();
        // Without a Content-Length the length is 0 and the head alone completes the request. With
        // 10 bytes announced and 6 arrived, all stays in pending_ until the next readyRead.
        if (got.size() - end - 4 < length)
            return;
        r.Body = got.mid(end + 4, length);
        // got refers to this entry, so it must not be used after the erase.
        pending_.erase(&socket);
        Requests.push_back(r);
        if (r.Path == "/silent")
            return;
        if (r.Path == "/endless") {
            socket.write(
                "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html\r\n\r\n<html><body>");
            auto timer = std::make_shared<QTimer>();
            QObject::connect(timer.get(), &QTimer::timeout, &socket,
                             [&socket] { socket.write(QByteArray(16 * 1024, 'x')); });
            // The lambda holds a share of the timer because timers_ is destroyed before server_,
            // which then deletes its remaining sockets and so sets off destroyed.
            QObject::connect(&socket, &QObject::destroyed, [timer] { timer->stop(); });
            timer->start(1);
            timers_.push_back(timer);
            return;
        }
        const auto found = Replies.find(r.Path);
        socket.write(found != Replies.end() ? found->second
                                            : Reply("missing", "text/plain", "404 Not Found"));
        // Closes only once the bytes written above have been sent.
        socket.disconnectFromHost();
    }
    QTcpServer server_;
    int port_ = 0;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<std::shared_ptr<QTimer>> timers_;
};

}  // namespace pagetest
