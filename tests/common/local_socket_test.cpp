/*
 * Runs both ends of a local socket in one thread: a listening server driven by the Qt event loop,
 * and a client that sends one message or holds a connection. Because the server acts only while
 * events are processed, each test lets the client write first and then pumps the loop until the
 * effect shows.
 */
#include "common/local_socket.h"
#include "common/system_helpers.h"

#include "platform/vb/vb_codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

// What a listening server received, read from the event loop.
struct Received {
    QByteArray bytes;
    // A count and not a flag, so that a hang-up reported twice would show.
    int closed = 0;
};

// The handlers keep a reference to the record, so it must outlive any event the server's peers can
// still deliver.
void Collect(LocalServer& server, Received& into)
{
    server.OnConnection = [&into](LocalPeer* peer) {
        peer->OnData = [&into](const QByteArray& chunk) { into.bytes += chunk; };
        peer->OnClosed = [&into] { ++into.closed; };
    };
}

// Gives up after three seconds without reporting it; the expectations that follow the call show
// whether the condition was met.
void ServeUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(LocalSocket, TheCopiedTextReachesTheNamedProgram)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        // The process id in the bare name keeps test runs going on at the same time from sharing
        // one socket file in the temp folder.
        QString name;  // as the sender gives it
        QString file;  // where the listener is
    } cases[] = {
        {"a path", dir.filePath(QStringLiteral("monitor")), dir.filePath(QStringLiteral("monitor"))},
        {"a bare name, in the temp folder", QStringLiteral("zym-monitor-%1").arg(::getpid()),
         QDir::tempPath() + QStringLiteral("/zym-monitor-%1").arg(::getpid())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalSocketPath(c.name), c.file) << c.what;
        LocalServer server;
        ASSERT_EQ(server.Listen(c.file), LocalServer::Result::Listening) << c.what;
        Received got;
        Collect(server, got);
        // The sender finishes before the server has run at all: the connection and its bytes wait
        // in the kernel until the loop below picks them up.
        SendCopyData(c.name, 7, QStringLiteral("h\u00e9llo"));
        // The accented letter makes the encoding matter: the frame carries the text in ANSI bytes,
        // not in UTF-8.
        const QByteArray expected = CopyDataFrame(7, vb::ToAnsi(QStringLiteral("h\u00e9llo")));
        ServeUntil([&] { return got.closed > 0; });
        EXPECT_EQ(got.bytes, expected) << c.what;
        EXPECT_EQ(got.closed, 1) << c.what << ": the sender hangs up once it is done";
        server.Close();
        EXPECT_FALSE(QFileInfo::exists(c.file)) << c.what << ": a closed server leaves no socket file";
    }
}

TEST(LocalSocket, NothingIsSentWhereNobodyListens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone"));
    // A socket file whose program ended without removing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, and the copy below stops one byte short, so the path is always terminated.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path) - 1);
    // Binding creates the file. The socket never listens, and closing it does not remove the file,
    // so a later connect finds a file with nobody behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    // The last row's 200 characters exceed what sun_path can hold, so that path cannot be
    // connected to at all.
    struct Case {
        const char* what;
        QString path;
    } cases[] = {
        {"no file", dir.filePath(QStringLiteral("nobody"))},
        {"a file left behind", path},
        {"a path too long for a socket", dir.filePath(QString(200, QLatin1Char('x')))},
    };
    for (const Case& c : cases) {
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(LocalConnection::Connect(c.path, 2000).Valid()) << c.what;
        EXPECT_LT(t.elapsed(), 1000) << c.what << ": refused at once, not after the time-out";
        SendCopyData(c.path, 1, QStringLiteral("lost"));
    }
    LocalServer server;
    // The failed attempts above must have left the stale file in place, or this would not report
    // InUse.
    EXPECT_EQ(server.Listen(path), LocalServer::Result::InUse) << "the file is not taken over unasked";
    EXPECT_FALSE(server.Listening());
}

TEST(LocalSocket, AConnectionReadsWhatThePeerWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("echo"));
    LocalServer server;
    ASSERT_EQ(server.Listen(path), LocalServer::Result::Listening);
    server.OnConnection = [](LocalPeer* peer) {
        peer->OnData = [peer](const QByteArray& chunk) { peer->Write(chunk.toUpper()); };
    };
    LocalConnection c = LocalConnection::Connect(path, 1000);
    ASSERT_TRUE(c.Valid());
    ASSERT_TRUE(c.WriteAll("abc", 1000));
    // Reading straight away would block the one thread that has to answer. The peek waits for the
    // first byte while the server runs, and leaves it in the socket for the read below.
    ServeUntil([&] {
        char byte;
        return ::recv(c.Descriptor(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    });
    QByteArray answer;
    EXPECT_TRUE(c.ReadExactly(3, answer, 1000));
    EXPECT_EQ(answer, "ABC");
    // Nothing more comes: the read gives up after its time.
    EXPECT_FALSE(c.ReadExactly(1, answer, 100));
    // A failed read also empties the buffer, which still held the earlier answer.
    EXPECT_TRUE(answer.isEmpty());
}

}  // namespace
