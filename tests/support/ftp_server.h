#pragma once
// A local FTP server for a test (tests/net/ftp_server.py on loopback): one user whose home is
// a folder of the test, AUTH TLS with a certificate made for the run, or a server that never
// answers. Start() is false, and the test skips, where python3 with pyftpdlib or openssl is
// missing.
#include "local_servers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

class FtpServer {
public:
    ~FtpServer() { Stop(); }

    static QString Python() { return PythonWith(QStringLiteral("pyftpdlib, OpenSSL")); }

    // tls: offer AUTH TLS; silent: take connections and never answer.
    bool Start(bool tls = true, bool silent = false)
    {
        const QString python = Python();
        if (python.isEmpty() || !dir_.isValid())
            return false;
        QDir().mkpath(Root());
        QStringList args{QStringLiteral(ZYM_TESTS_SOURCE_DIR "/net/ftp_server.py"),
                         "--root",
                         Root(),
                         "--user",
                         User(),
                         "--password",
                         Password()};
        if (silent)
            args << "--silent";
        if (tls) {
            if (!MakeLoopbackCertificate(Cert(), Key()))
                return false;
            args << "--cert" << Cert() << "--key" << Key();
        }
        // The server works from its own folder: a program that closed leaves the current
        // directory in its program folder, which the session's clean-up then removes, and the
        // server ends a login whose working directory cannot be read.
        server_.setWorkingDirectory(dir_.path());
        server_.setProgram(python);
        server_.setArguments(args);
        server_.start();
        if (!server_.waitForStarted(10000))
            return false;
        for (int i = 0; i < 200 && !server_.canReadLine(); ++i)
            server_.waitForReadyRead(100);
        const QString line = QString::fromUtf8(server_.readLine()).trimmed();
        if (!line.startsWith("ready "))
            return false;
        port_ = line.mid(6).toInt();
        return port_ > 0;
    }
    void Stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.closeWriteChannel();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
    }
    // "ftp://127.0.0.1:port" followed by dir.
    QString Address(const QString& dir = QString()) const
    {
        return QStringLiteral("ftp://127.0.0.1:%1").arg(port_) + dir;
    }
    QString Root() const { return dir_.filePath("root"); }
    QString Cert() const { return dir_.filePath("cert.pem"); }
    QString Key() const { return dir_.filePath("key.pem"); }
    static QString User() { return QStringLiteral("ftpuser"); }
    static QString Password() { return QStringLiteral("s3cret"); }

private:
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
};
