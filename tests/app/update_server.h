#pragma once
// An https server on 127.0.0.1 for the update check: a self-signed certificate for that
// address, which the test makes the client trust, and one canned answer for every request.
// The key is a test key and guards nothing.

#include <QByteArray>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <memory>

namespace updatetest {

inline const char* const kKeyPem = "-----BEGIN PRIVATE KEY-----\n"
                                   "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgMDwmxXkfRl/xldO6\n"
                                   "Ubw4pE1g9KprXH/Ei9y6WPpIuCuhRANCAAQ720T+rD3b1QJ8NqJ4kf/LIQQcOnLn\n"
                                   "ZYMQu18826Em4GN/2Kg1FIHphZ2iO/aPO3uYeY7hNqPSud1ykvLxowmm\n"
                                   "-----END PRIVATE KEY-----\n";
inline const char* const kCertPem = "-----BEGIN CERTIFICATE-----\n"
                                    "MIIBkDCCATagAwIBAgIUBxtQLplTDnZTfv8SRu1JHzCQmWswCgYIKoZIzj0EAwIw\n"
                                    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIzMDAwMjgxMFoYDzIxMjYxMjA2\n"
                                    "MDAyODEwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                    "PQMBBwNCAAQ720T+rD3b1QJ8NqJ4kf/LIQQcOnLnZYMQu18826Em4GN/2Kg1FIHp\n"
                                    "hZ2iO/aPO3uYeY7hNqPSud1ykvLxowmmo2QwYjAdBgNVHQ4EFgQUWElbu3TtHhrW\n"
                                    "PpbB4052JaJOv/kwHwYDVR0jBBgwFoAUWElbu3TtHhrWPpbB4052JaJOv/kwDwYD\n"
                                    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
                                    "IQCJcj7N1QI5B6xQB3JJiHz3GlvsTRFSMUFxYEozs0ZBxgIgAo5bbO9/KG82bV+G\n"
                                    "lmX6vHxijQ9GQFCuo2pT7QA1m2g=\n"
                                    "-----END CERTIFICATE-----\n";

class UpdateServer {
public:
    UpdateServer()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(QByteArray(kCertPem)));
        config.setPrivateKey(QSslKey(QByteArray(kKeyPem), QSsl::Ec));
        server.setSslConfiguration(config);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto* socket = static_cast<QSslSocket*>(s);
                QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    request.clear();
                    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server.listen(QHostAddress::LocalHost, 0);
        // The client trusts this certificate as it trusts the desktop's authorities.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        saved = client;
        client.addCaCertificate(QSslCertificate(QByteArray(kCertPem)));
        QSslConfiguration::setDefaultConfiguration(client);
    }
    ~UpdateServer() { QSslConfiguration::setDefaultConfiguration(saved); }
    QString Address() const
    {
        return QStringLiteral("https://127.0.0.1:%1/update.txt").arg(server.serverPort());
    }

    QSslServer server;
    QByteArray answer;
    int requests = 0;

private:
    QByteArray request;
    QSslConfiguration saved;
};

}  // namespace updatetest
