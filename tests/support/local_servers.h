#pragma once
// What the tests' local servers (tests/net/*.py) share: the python that has their modules
// and a certificate for loopback made for the run.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The python in which `import modules` works; empty when none.
inline QString PythonWith(const QString& modules)
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (!p.isEmpty() && QFile::exists(p) && QProcess::execute(p, {"-c", "import " + modules}) == 0)
            return p;
    }
    return QString();
}

// A self-signed certificate for localhost and 127.0.0.1 (kept when there already).
inline bool MakeLoopbackCertificate(const QString& cert, const QString& key)
{
    if (QFile::exists(cert))
        return true;
    if (QStandardPaths::findExecutable("openssl").isEmpty())
        return false;
    QProcess openssl;
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.setStandardErrorFile(QProcess::nullDevice());
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                   "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}
