#include "startup/ipc_channel.h"

#include "platform/vb/module_reset.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

IpcMessage Message(uint8_t kind, int32_t w, const QByteArray& data)
{
    IpcMessage m;
    m.Kind = kind;
    m.WParam = w;
    m.LParam = -w;
    m.DwData = 2 * w;
    m.Data = data;
    return m;
}

TEST(IpcMessages, AreReadBackOrRefused)
{
    const QByteArray whole = EncodeIpcMessage(Message(IpcMessage::CopyData, 5, "hello"));
    IpcMessage back;
    qsizetype used = 0;
    ASSERT_EQ(ParseIpcMessage(whole + "ZY", back, used), IpcParse::Complete);
    EXPECT_EQ(used, whole.size());
    EXPECT_EQ(back.Kind, IpcMessage::CopyData);
    EXPECT_EQ(back.WParam, 5);
    EXPECT_EQ(back.LParam, -5);
    EXPECT_EQ(back.DwData, 10);
    EXPECT_EQ(back.Data, "hello");

    QByteArray badKind = whole;
    badKind[4] = 9;
    QByteArray tooLong = whole;
    tooLong[17] = '\xff';
    tooLong[18] = '\xff';
    tooLong[19] = '\xff';
    tooLong[20] = '\x7f';
    struct Case {
        const char* what;
        QByteArray bytes;
        IpcParse expected;
    } cases[] = {
        {"nothing yet", QByteArray(), IpcParse::Incomplete},
        {"part of the head", whole.left(10), IpcParse::Incomplete},
        {"part of the data", whole.left(whole.size() - 1), IpcParse::Incomplete},
        {"another protocol", QByteArray("GET / HTTP/1.0\r\n"), IpcParse::Bad},
        {"an unknown kind", badKind, IpcParse::Bad},
        {"more data than allowed", tooLong, IpcParse::Bad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIpcMessage(c.bytes, back, used), c.expected) << c.what;
}

class IpcServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
    }
    void TearDown() override
    {
        StopIpcServer();
        ResetAllModuleState();
        qunsetenv("XDG_RUNTIME_DIR");
    }
    // Sends from another thread while this one serves, as a second copy of the program would.
    bool SendWhileServing(const IpcMessage& m)
    {
        std::atomic<int> done{0};
        bool sent = false;
        std::thread sender([&] {
            sent = SendToRunningCopy(m, 3000);
            done = 1;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sender.join();
        QCoreApplication::processEvents();
        return sent;
    }
    QTemporaryDir dir_;
};

TEST_F(IpcServerTest, ASecondCopyHandsItsFileToTheFirst)
{
    EXPECT_FALSE(SendToRunningCopy(Message(IpcMessage::OpenFile, 0, "/a.zym"), 200)) << "nobody runs yet";
    std::vector<IpcMessage> got;
    ASSERT_TRUE(StartIpcServer([&](const IpcMessage& m) { got.push_back(m); }));
    EXPECT_TRUE(SendWhileServing(Message(IpcMessage::OpenFile, 0, "/data/b.zym")));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Kind, IpcMessage::OpenFile);
    EXPECT_EQ(got[0].Data, "/data/b.zym");
    EXPECT_TRUE(IpcServerListening());
}

// A socket file at path with nobody listening, as a copy that was killed leaves it; with
// listening, a live one that keeps its descriptor (returned) open.
int BindAt(const QString& path, bool listening)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path) - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    if (!listening) {
        ::close(fd);
        return 0;
    }
    ::listen(fd, 4);
    return fd;
}

bool Connects(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

TEST_F(IpcServerTest, ASocketLeftByAKilledCopyIsTakenOver)
{
    const QString path = IpcSocketPath();
    ASSERT_EQ(BindAt(path, false), 0);
    ASSERT_TRUE(QFileInfo::exists(path));
    std::vector<IpcMessage> got;
    ASSERT_TRUE(StartIpcServer([&](const IpcMessage& m) { got.push_back(m); }));
    EXPECT_TRUE(SendWhileServing(Message(IpcMessage::OpenFile, 0, "/data/c.zym")));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Data, "/data/c.zym");
    StopIpcServer();
    EXPECT_FALSE(QFileInfo::exists(path)) << "a copy that ends removes its socket";
}

TEST_F(IpcServerTest, ARunningCopyKeepsItsSocket)
{
    const QString path = IpcSocketPath();
    const int running = BindAt(path, true);
    ASSERT_GT(running, 0);
    EXPECT_FALSE(StartIpcServer([](const IpcMessage&) {}));
    EXPECT_FALSE(IpcServerListening());
    EXPECT_TRUE(Connects(path)) << "the running copy is still reached";
    ::close(running);
}

TEST_F(IpcServerTest, OfTwoCopiesStartedAtOnceOneListens)
{
    const QString path = IpcSocketPath();
    // Each round over a socket file that the winner of the round before left behind.
    ASSERT_EQ(BindAt(path, false), 0);
    for (int round = 0; round < 20; ++round) {
        // The start signal gives each copy one byte; the end of the round comes on a pipe of
        // its own, so a quick copy never takes the other's start byte as its end.
        int go[2];
        int done[2];
        int results[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        ASSERT_EQ(::pipe(results), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = ::fork();
            if (child == 0) {
                ::close(go[1]);
                ::close(done[1]);
                char byte = 0;
                if (::read(go[0], &byte, 1) != 1)
                    ::_exit(2);
                const char listened = StartIpcServer([](const IpcMessage&) {}) ? '1' : '0';
                (void)!::write(results[1], &listened, 1);
                // Listens until the round is over, then ends without removing its socket.
                while (::read(done[0], &byte, 1) > 0) {
                }
                ::_exit(0);
            }
        }
        ::close(go[0]);
        ::close(done[0]);
        ::close(results[1]);
        (void)!::write(go[1], "gg", 2);
        char answers[2] = {0, 0};
        for (char& a : answers)
            if (::read(results[0], &a, 1) != 1)
                a = '?';
        ::close(go[1]);
        ::close(done[1]);
        ::close(results[0]);
        for (pid_t child : children)
            ::waitpid(child, nullptr, 0);
        EXPECT_EQ((answers[0] == '1') + (answers[1] == '1'), 1)
            << "round " << round << ": " << answers[0] << answers[1];
    }
}

TEST_F(IpcServerTest, TheSocketLiesInAFolderOfThisUserAlone)
{
    const QString folder = dir_.path() + QStringLiteral("/zym");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString path = IpcSocketPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(IpcServerTest, AnotherUserCannotReachTheRunningCopy)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to start a child as another user";
    std::vector<IpcMessage> got;
    ASSERT_TRUE(StartIpcServer([&](const IpcMessage& m) { got.push_back(m); }));
    const QByteArray socketPath = QFile::encodeName(IpcSocketPath());
    const QByteArray bytes = EncodeIpcMessage(Message(IpcMessage::OpenFile, 0, "/evil.zym"));
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socketPath.constData(), sizeof(addr.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            ::_exit(0);
        (void)!::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
        ::_exit(1);
    }
    int status = 0;
    QElapsedTimer t;
    t.start();
    while (::waitpid(child, &status, WNOHANG) == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(got.empty());
}

}  // namespace
