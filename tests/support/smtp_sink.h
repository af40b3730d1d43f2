#pragma once
// A local SMTP server for a test (tests/net/smtp_sink.py on loopback): STARTTLS before AUTH,
// a certificate made for the run, each accepted mail kept as a file. Start() is false, and
// the test skips, where python3 with aiosmtpd or openssl is missing.
#include "local_servers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

class SmtpSink {
public:
    ~SmtpSink() { Stop(); }

    static QString Python() { return PythonWith(QStringLiteral("aiosmtpd")); }

    // Makes the certificate (once) and starts the server on port (0: a free one).
    bool Start(const QString& user = "mailer", const QString& password = "s3cret", int port = 0)
    {
        const QString python = Python();
        if (python.isEmpty() || QStandardPaths::findExecutable("openssl").isEmpty() || !dir_.isValid())
            return false;
        if (!MakeLoopbackCertificate(Cert(), Key()))
            return false;
        QDir().mkpath(OutDir());
        server_.setProgram(python);
        server_.setArguments({QStringLiteral(ZYM_TESTS_SOURCE_DIR "/net/smtp_sink.py"), "--port",
                              QString::number(port), "--cert", Cert(), "--key", Key(), "--out", OutDir(),
                              "--user", user, "--password", password});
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
    int Port() const { return port_; }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString Cert() const { return dir_.filePath("cert.pem"); }
    QString Key() const { return dir_.filePath("key.pem"); }
    QString OutDir() const { return dir_.filePath("out"); }
    // The mails received so far, in order, each as its bytes.
    QList<QByteArray> Mails(int atLeast = 0, int waitMs = 5000) const
    {
        QList<QByteArray> out;
        for (int waited = 0;; waited += 50) {
            out.clear();
            for (const QString& name : QDir(OutDir()).entryList({"*.eml"}, QDir::Files, QDir::Name)) {
                QFile f(QDir(OutDir()).filePath(name));
                if (f.open(QIODevice::ReadOnly))
                    out << f.readAll();
            }
            if (out.size() >= atLeast || waited >= waitMs)
                return out;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The number of connections the server has taken so far.
    int Connections() const
    {
        QFile f(QDir(OutDir()).filePath("connections"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
};
