// A newcomer's first use of the real program: its test build (the product's main with the
// control channel) started offscreen with user folders of its own and driven through that
// channel, as a user drives it: the welcome
// page, the example database opened through it, a folder, a record, a changed field, File
// closes the program, and the next start finds the database in the recent list with the
// change kept. A picture of each step goes to the test output folder.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kWaitMs = 20000;

// One run of the program and its end of the channel.
class RunningProgram {
public:
    RunningProgram(const QString& folder, const QString& home) : m_folder(folder)
    {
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
        m_process.start(folder + QStringLiteral("zym_controlled"), QStringList());
        if (m_process.waitForStarted(kWaitMs) && m_server.waitForNewConnection(kWaitMs))
            m_socket = m_server.nextPendingConnection();
    }
    ~RunningProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

    bool Connected() const { return m_socket != nullptr; }

    // The answer's value; a failed command fails the test and answers "".
    QString Ask(const QStringList& command)
    {
        if (!m_socket)
            return QString();
        m_socket->write((command.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        m_socket->flush();
        while (!m_socket->canReadLine())
            if (!m_socket->waitForReadyRead(kWaitMs)) {
                ADD_FAILURE() << "no answer to " << command.join(' ').toStdString();
                return QString();
            }
        const QString line = QString::fromUtf8(m_socket->readLine()).chopped(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (line.left(tab) != QLatin1String("ok")) {
            ADD_FAILURE() << command.join(' ').toStdString() << ": " << line.toStdString();
            return QString();
        }
        return line.mid(tab + 1);
    }

    // Asks until the answer passes; false after the wait.
    bool WaitFor(const QStringList& command, const std::function<bool(const QString&)>& passes)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kWaitMs) {
            if (passes(Ask(command)))
                return true;
            QThread::msleep(30);
        }
        return false;
    }
    bool WaitFor(const QStringList& command, const QString& value)
    {
        return WaitFor(command, [&](const QString& v) { return v == value; });
    }

    void Capture(const QString& window, const QString& name)
    {
        Ask({QStringLiteral("capture"), window,
             QStringLiteral(ZYM_TEST_OUTPUT_DIR "/first_use_") + name + QStringLiteral(".png")});
    }

    QString State(int field) { return Ask({QStringLiteral("state")}).split(QLatin1Char('\t')).value(field); }

    // The program's exit code once it ended by itself; -1 when it did not.
    int Ended()
    {
        if (!m_process.waitForFinished(kWaitMs))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QString m_folder;
    QString m_socketName;
    QLocalServer m_server;
    QProcess m_process;
    QLocalSocket* m_socket = nullptr;
};

class FirstUse : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString prog;
    QString home;
    QString example;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program folder copied with the binary, so that a run changes nothing of the build.
        prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        const QString built = QStringLiteral(ZYM_PROGRAM_DIR);
        QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = prog + QDir(built).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(file, target));
        }
        QFile::setPermissions(prog + QStringLiteral("zym_controlled"),
                              QFile::permissions(built + QStringLiteral("/zym_controlled")));
        home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        example = dir.filePath(QStringLiteral("my first.zym"));
        ASSERT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), example));
    }

    // The welcome page of a fresh start, its first screen captured.
    void ExpectWelcome(RunningProgram& p, const QString& name)
    {
        ASSERT_TRUE(p.Connected());
        ASSERT_TRUE(
            p.WaitFor({QStringLiteral("visible"), QStringLiteral("WizardForm")}, QStringLiteral("1")));
        p.Capture(QStringLiteral("WizardForm"), name);
    }

    // The example is open and its folder tree shows its folders.
    void ExpectExampleOpen(RunningProgram& p, const QString& name)
    {
        ASSERT_TRUE(p.WaitFor({QStringLiteral("state")},
                              [&](const QString& s) { return s.startsWith(example + QLatin1Char('\t')); }));
        EXPECT_TRUE(
            p.WaitFor({QStringLiteral("visible"), QStringLiteral("WizardForm")}, QStringLiteral("0")));
        const QString tree =
            p.Ask({QStringLiteral("tree"), QStringLiteral("MainForm"), QStringLiteral("MainList")});
        EXPECT_TRUE(tree.contains(QStringLiteral("=Friends"))) << tree.toStdString();
        EXPECT_TRUE(tree.contains(QStringLiteral("=Work"))) << tree.toStdString();
        p.Capture(QStringLiteral("MainForm"), name);
    }

    // The first start: Finish on the welcome page asks for a file, the answer is the example.
    void OpenExampleFromWelcome(RunningProgram& p)
    {
        ExpectWelcome(p, QStringLiteral("welcome"));
        p.Ask({QStringLiteral("file-answer"), example});
        p.Ask({QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
        ExpectExampleOpen(p, QStringLiteral("opened"));
    }

    // The recent list of the welcome page: its first entry after "other file" is the example.
    void OpenFromRecentList(RunningProgram& p)
    {
        const QString rows =
            p.Ask({QStringLiteral("rows"), QStringLiteral("WizardForm"), QStringLiteral("WelcomeFiles2")});
        const QStringList entries = rows.split(QLatin1Char('\t'));
        int at = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].contains(QStringLiteral("my first")))
                at = i;
        ASSERT_GE(at, 0) << rows.toStdString();
        p.Ask({QStringLiteral("row"), QStringLiteral("WizardForm"), QStringLiteral("WelcomeFiles2"),
               QString::number(at)});
        p.Capture(QStringLiteral("WizardForm"), QStringLiteral("recent_chosen"));
        p.Ask({QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
    }

    // The folder named in the tree clicked, its records listed; the index of the row that
    // holds the text.
    int ShowFolder(RunningProgram& p, const QString& folder, const QString& rowText, const QString& name)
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
        p.Capture(QStringLiteral("MainForm"), name);
        return at;
    }

    // The record of the row shown in the pane; the index of the text box that shows the text.
    int ShowRecord(RunningProgram& p, int row, const QString& fieldText, const QString& name)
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
        p.Capture(QStringLiteral("MainForm"), name);
        return index;
    }

    // The next start: the welcome page again, the example chosen from its recent list.
    void ReopenFromRecentList(RunningProgram& p)
    {
        ExpectWelcome(p, QStringLiteral("welcome_again"));
        OpenFromRecentList(p);
        ExpectExampleOpen(p, QStringLiteral("reopened"));
    }

    void CloseThroughFile(RunningProgram& p)
    {
        p.Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"),
               QStringLiteral("3")});
        EXPECT_EQ(p.Ended(), 0);
    }
};

TEST_F(FirstUse, TheExampleOpensFromTheWelcomePageAndAgainFromTheRecentList)
{
    {
        RunningProgram p(prog, home);
        OpenExampleFromWelcome(p);
        EXPECT_EQ(p.Ask({QStringLiteral("messages")}), QString());
        CloseThroughFile(p);
    }
    RunningProgram p(prog, home);
    ReopenFromRecentList(p);
    CloseThroughFile(p);
}

TEST_F(FirstUse, AChangedFieldIsThereAfterTheNextStart)
{
    {
        RunningProgram p(prog, home);
        OpenExampleFromWelcome(p);
        const int row =
            ShowFolder(p, QStringLiteral("Friends"), QStringLiteral("Ann Baker"), QStringLiteral("folder"));
        ASSERT_GE(row, 0);
        const int field = ShowRecord(p, row, QStringLiteral("Ann Baker"), QStringLiteral("record"));
        ASSERT_GE(field, 0);
        p.Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
               QString::number(field), QStringLiteral(" Jr")});
        EXPECT_TRUE(p.WaitFor({QStringLiteral("text"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                               QString::number(field)},
                              QStringLiteral("Ann Baker Jr")));
        p.Capture(QStringLiteral("MainForm"), QStringLiteral("edited"));
        EXPECT_EQ(p.Ask({QStringLiteral("messages")}), QString());
        CloseThroughFile(p);
    }
    RunningProgram p(prog, home);
    ReopenFromRecentList(p);
    const int row = ShowFolder(p, QStringLiteral("Friends"), QStringLiteral("Ann Baker Jr"),
                               QStringLiteral("folder_again"));
    ASSERT_GE(row, 0);
    EXPECT_GE(ShowRecord(p, row, QStringLiteral("Ann Baker Jr"), QStringLiteral("record_again")), 0);
    CloseThroughFile(p);
}

}  // namespace
