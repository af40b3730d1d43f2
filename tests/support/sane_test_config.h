#pragma once
// SANE's "test" backend as the only scanner: a configuration folder whose dll.conf lists
// only "test", named by SANE_CONFIG_DIR before the interface starts, so that no real
// scanner is looked for and none is needed. SANE keeps the folder it was first told of for
// the whole process, so every test of a program writes the same folder anew.
#include "platform/scan/scan_session.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>

#include <cstdlib>

class SaneTestConfig {
public:
    // The backend's options at open: two devices, and whatever a test adds.
    explicit SaneTestConfig(const QByteArray& extra = QByteArray())
    {
        QDir().mkpath(Path());
        Write("dll.conf", "test\n");
        Write("test.conf", "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\n"
                           "test-picture \"Grid\"\nbr_x 40.0\nbr_y 50.0\n" +
                               extra);
        setenv("SANE_CONFIG_DIR", QFile::encodeName(Path()).constData(), 1);
        // The interface reads its configuration when it starts.
        scan::EndBackend();
    }
    ~SaneTestConfig()
    {
        scan::EndBackend();
        QDir(Path()).removeRecursively();
    }
    static QString Path()
    {
        return QDir::temp().filePath(
            QStringLiteral("zym-sane-test-%1").arg(QCoreApplication::applicationPid()));
    }

private:
    void Write(const char* name, const QByteArray& text)
    {
        QFile f(QDir(Path()).filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
};
