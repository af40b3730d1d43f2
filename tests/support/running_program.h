#pragma once
// The real program as a process of its own: its test build (the product's main with the
// control channel) started offscreen with user folders of its own, driven through that
// channel as a user drives it. Several may run at once, each with its own home folder.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>

constexpr int kProgramWaitMs = 20000;

// The built program folder copied to the target (ending in '/'), so that a run changes
// nothing of the build; false when a file could not be copied.
inline bool CopyProgramFolder(const QString& target)
{
    const QString built = QStringLiteral(ZYM_PROGRAM_DIR);
    QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + QDir(built).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::copy(file, copy))
            return false;
    }
    return QFile::setPermissions(target + QStringLiteral("zym_controlled"),
                                 QFile::permissions(built + QStringLiteral("/zym_controlled")));
}

// One run of the program and its end of the channel. The home folder holds the program's
// user folders and the channel's socket, so two runs need two homes.
class RunningProgram {
public:
    RunningProgram(const QString& folder, const QString& home, const QStringList& arguments = {})
    {
        QDir().mkpath(home);
        m_socketName = home + QStringLiteral("/control");
        QLocalServer::removeServer(m_socketName);
        m_server.listen(m_socketName);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
        env.insert(QStringLiteral("ZYM_CONTROL"), m_socketName);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(folder + QStringLiteral("zym_controlled"), arguments);
        if (m_process.waitForStarted(kProgramWaitMs) && m_server.waitForNewConnection(kProgramWaitMs))
            m_socket = m_server.nextPendingConnection();
    }
    ~RunningProgram() { Kill(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Connected() const { return m_socket != nullptr; }

    // The answer's value; a failed command fails the test and answers "".
    QString Ask(const QStringList& command)
    {
        QString value;
        if (!TryAsk(command, value))
            ADD_FAILURE() << command.join(' ').toStdString() << ": " << value.toStdString();
        return value;
    }

    // The command's answer: true with its value for "ok", false with the reason otherwise.
    bool TryAsk(const QStringList& command, QString& value)
    {
        value.clear();
        if (!m_socket) {
            value = QStringLiteral("no channel");
            return false;
        }
        m_socket->write((command.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        m_socket->flush();
        while (!m_socket->canReadLine())
            if (!m_socket->waitForReadyRead(kProgramWaitMs)) {
                value = QStringLiteral("no answer");
                return false;
            }
        const QString line = QString::fromUtf8(m_socket->readLine()).chopped(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        value = line.mid(tab + 1);
        return line.left(tab) == QLatin1String("ok");
    }

    // Asks until the answer passes (a failed command does not); false after the wait.
    bool WaitFor(const QStringList& command, const std::function<bool(const QString&)>& passes,
                 int waitMs = kProgramWaitMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs) {
            QString value;
            if (TryAsk(command, value) && passes(value))
                return true;
            QThread::msleep(30);
        }
        return false;
    }
    bool WaitFor(const QStringList& command, const QString& value)
    {
        return WaitFor(command, [&](const QString& v) { return v == value; });
    }

    // A picture of the window in the test output folder, as <name>.png.
    void Capture(const QString& window, const QString& name)
    {
        Ask({QStringLiteral("capture"), window,
             QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png")});
    }

    QString State(int field) { return Ask({QStringLiteral("state")}).split(QLatin1Char('\t')).value(field); }

    // The program's exit code once it ended by itself; -1 when it did not.
    int Ended()
    {
        if (!m_process.waitForFinished(kProgramWaitMs))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // A signal sent to the program, as the system sends SIGTERM at log-out.
    void Signal(int signal)
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(m_process.processId()), signal);
    }

    void Kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kProgramWaitMs);
        }
    }

private:
    QString m_socketName;
    QLocalServer m_server;
    QProcess m_process;
    QLocalSocket* m_socket = nullptr;
};

// The folder named in the main window's tree clicked; the index of the row of its record
// list that holds the text, -1 when none shows within the wait.
inline int ShowFolderRow(RunningProgram& p, const QString& folder, const QString& rowText)
{
    const QStringList nodes =
        p.Ask({QStringLiteral("tree"), QStringLiteral("MainForm"), QStringLiteral("MainList")})
            .split(QLatin1Char('\t'));
    QString key;
    for (const QString& n : nodes)
        if (n.endsWith(QLatin1Char('=') + folder))
            key = n.section(QLatin1Char('='), 0, 0);
    EXPECT_FALSE(key.isEmpty()) << nodes.join(' ').toStdString();
    p.Ask({QStringLiteral("node"), QStringLiteral("MainForm"), QStringLiteral("MainList"), key});
    int at = -1;
    p.WaitFor({QStringLiteral("rows"), QStringLiteral("MainForm"), QStringLiteral("MainGrid")},
              [&](const QString& rows) {
                  const QStringList list = rows.split(QLatin1Char('\t'));
                  for (int i = 0; i < list.size(); ++i)
                      if (list[i].split(QLatin1Char('|')).contains(rowText))
                          at = i;
                  return at >= 0;
              });
    return at;
}

// The record of the row shown in the pane; the index of the text box that shows the text,
// -1 when none does within the wait.
inline int ShowRecordField(RunningProgram& p, int row, const QString& fieldText)
{
    p.Ask({QStringLiteral("row"), QStringLiteral("MainForm"), QStringLiteral("MainGrid"),
           QString::number(row)});
    int index = -1;
    p.WaitFor({QStringLiteral("array"), QStringLiteral("MainForm"), QStringLiteral("SomeText")},
              [&](const QString& texts) {
                  for (const QString& member : texts.split(QLatin1Char('\t')))
                      if (member.section(QLatin1Char('='), 1) == fieldText)
                          index = member.section(QLatin1Char('='), 0, 0).toInt();
                  return index >= 0;
              });
    return index;
}
