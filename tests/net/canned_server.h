/*
 * Answers HTTP requests on the loopback with bytes a test has stored under the request's path. The
 * request is gathered for each socket until the blank line that ends its headers, then the stored
 * bytes are written unchanged and the connection is closed. It all runs from Qt signals, so the
 * thread that owns the server must handle events while a test waits for an answer.
 */
#pragma once
// A web server on the loopback for tests of downloads.
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <map>

namespace nettest {

// A web server on the loopback that answers each path with a canned reply; "/silent" never
// answers.
class CannedServer {
public:
    CannedServer()
    {
        // No port is given, so the system picks a free one, which Url() reads back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Answer(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, [this, socket] {
                    m_pending.erase(socket);
                    // The socket is the sender of this signal, so it is deleted later and not
                    // inside its own call.
                    socket->deleteLater();
                });
            }
        });
    }
    QString Url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    std::map<QByteArray, QByteArray> Replies;

private:
    void Answer(QTcpSocket& socket)
    {
        // A request may arrive in several pieces; they are joined until the headers are complete.
        m_pending[&socket] += socket.readAll();
        const QByteArray& request = m_pending[&socket];
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /a HTTP/1.1" gives "/a". The path is a copy and outlives the erase below, which the
        // reference to the request does not.
        const QByteArray path = request.split(' ').value(1);
        // A later socket may get this one's address.
        m_pending.erase(&socket);
        const auto found = Replies.find(path);
        // A path without a reply is left unanswered with its connection open.
        if (found != Replies.end()) {
            socket.write(found->second);
            socket.disconnectFromHost();
        }
    }
    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

// A given length replaces the real one: body "abc" declares 3, but with length "10" it declares 10
// and still sends three bytes.
inline QByteArray Reply(const QByteArray& status, const QByteArray& body, bool withLength = true,
                        const QByteArray& length = QByteArray())
{
    QByteArray r = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
    if (withLength)
        r += "Content-Length: " + (length.isEmpty() ? QByteArray::number(body.size()) : length) + "\r\n";
    return r + "\r\n" + body;
}

}  // namespace nettest
