#include "startup/ipc_channel.h"

#include "common/local_socket.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr char kMagic[4] = {'Z', 'Y', 'M', '1'};
constexpr qsizetype kHeaderSize = 4 + 1 + 4 * 4;

struct IpcState {
    std::unique_ptr<LocalServer> Server;
    std::function<void(const IpcMessage&)> OnMessage;
    std::function<void(const IpcMessage&)> ScriptRoute;
    std::function<void(const QString&)> OpenFile;
};
IpcState& State()
{
    static IpcState s;
    return s;
}

void ResetIpcChannel()
{
    IpcState& s = State();
    s = IpcState{};
}

// A folder of this user's alone: made 0700 when missing, refused when another user owns it
// or others may enter it.
bool PrivateFolder(const QString& path)
{
    QDir().mkpath(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

// Only a peer of the same user may talk to the running copy.
bool PeerIsThisUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

void Serve(LocalPeer* peer)
{
    if (!PeerIsThisUser(peer->Descriptor())) {
        ReportEvent(QStringLiteral("A message from another user was refused"), QStringLiteral("warning"));
        peer->Abort();
        return;
    }
    auto buffer = std::make_shared<QByteArray>();
    peer->OnData = [peer, buffer](const QByteArray& chunk) {
        buffer->append(chunk);
        for (;;) {
            IpcMessage message;
            qsizetype used = 0;
            const IpcParse r = ParseIpcMessage(*buffer, message, used);
            if (r == IpcParse::Incomplete)
                return;
            if (r == IpcParse::Bad) {
                peer->Abort();
                return;
            }
            buffer->remove(0, used);
            peer->Write(QByteArrayLiteral("ok"));
            if (State().OnMessage)
                State().OnMessage(message);
        }
    };
}

// Held while a start looks at the socket file, so that of two copies started at once one
// listens and the other finds it.
class StartLock {
public:
    explicit StartLock(const QString& socketPath)
        : fd_(::open(QFile::encodeName(socketPath + QStringLiteral(".lock")).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~StartLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd_;
};

}  // namespace

QByteArray EncodeIpcMessage(const IpcMessage& message)
{
    QByteArray out(kMagic, 4);
    out.append(static_cast<char>(message.Kind));
    char word[4];
    for (int32_t v : {message.WParam, message.LParam, message.DwData,
                      static_cast<int32_t>(std::min<qsizetype>(message.Data.size(), kIpcMaxData))}) {
        qToLittleEndian<int32_t>(v, word);
        out.append(word, 4);
    }
    out.append(message.Data.left(kIpcMaxData));
    return out;
}

IpcParse ParseIpcMessage(const QByteArray& buffer, IpcMessage& message, qsizetype& consumed)
{
    consumed = 0;
    const qsizetype magicLength = std::min<qsizetype>(buffer.size(), 4);
    if (buffer.left(magicLength) != QByteArray(kMagic, magicLength))
        return IpcParse::Bad;
    if (buffer.size() < kHeaderSize)
        return IpcParse::Incomplete;
    const char* p = buffer.constData();
    const uint8_t kind = static_cast<uint8_t>(p[4]);
    if (kind != IpcMessage::CopyData && kind != IpcMessage::Notify && kind != IpcMessage::User &&
        kind != IpcMessage::OpenFile)
        return IpcParse::Bad;
    const int32_t size = qFromLittleEndian<int32_t>(p + 17);
    if (size < 0 || size > kIpcMaxData)
        return IpcParse::Bad;
    if (buffer.size() < kHeaderSize + size)
        return IpcParse::Incomplete;
    message.Kind = kind;
    message.WParam = qFromLittleEndian<int32_t>(p + 5);
    message.LParam = qFromLittleEndian<int32_t>(p + 9);
    message.DwData = qFromLittleEndian<int32_t>(p + 13);
    message.Data = buffer.mid(kHeaderSize, size);
    consumed = kHeaderSize + size;
    return IpcParse::Complete;
}

QString IpcSocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty()
                               ? QDir::tempPath() + QStringLiteral("/zym-") + QString::number(::getuid())
                               : runtime + QStringLiteral("/zym");
    if (!PrivateFolder(folder))
        return QString();
    // One copy per data folder: the user's, or the one a test gives the program.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QByteArray digest =
        QCryptographicHash::hash(data.toUtf8(), QCryptographicHash::Md5).toHex().left(12);
    return folder + QStringLiteral("/ipc-") + QString::fromLatin1(digest);
}

bool StartIpcServer(std::function<void(const IpcMessage&)> onMessage)
{
    IpcState& s = State();
    StopIpcServer();
    const QString path = IpcSocketPath();
    if (path.isEmpty())
        return false;
    const StartLock lock(path);
    auto server = std::make_unique<LocalServer>();
    LocalServer::Result listening = server->Listen(path);
    if (listening == LocalServer::Result::InUse) {
        // A socket left by a copy that ended without closing it answers nobody.
        if (LocalConnection::Connect(path, 300).Valid())
            return false;
        ::unlink(QFile::encodeName(path).constData());
        listening = server->Listen(path);
    }
    if (listening != LocalServer::Result::Listening)
        return false;
    server->OnConnection = Serve;
    s.Server = std::move(server);
    s.OnMessage = std::move(onMessage);
    return true;
}

void StopIpcServer()
{
    IpcState& s = State();
    s.Server.reset();
    s.OnMessage = nullptr;
}

bool IpcServerListening()
{
    return State().Server && State().Server->Listening();
}

bool SendToRunningCopy(const IpcMessage& message, int timeoutMs)
{
    const QString path = IpcSocketPath();
    if (path.isEmpty())
        return false;
    LocalConnection socket = LocalConnection::Connect(path, timeoutMs);
    if (!socket.Valid() || !socket.WriteAll(EncodeIpcMessage(message), timeoutMs))
        return false;
    // The running copy answers once it has the whole message.
    QByteArray answer;
    return socket.ReadExactly(2, answer, timeoutMs) && answer == "ok";
}

void SetIpcScriptRoute(std::function<void(const IpcMessage&)> route)
{
    State().ScriptRoute = std::move(route);
}

void SetIpcOpenFile(std::function<void(const QString&)> open)
{
    State().OpenFile = std::move(open);
}

void DispatchIpcMessage(const IpcMessage& message)
{
    IpcState& s = State();
    if (message.Kind == IpcMessage::OpenFile) {
        if (s.OpenFile)
            s.OpenFile(QString::fromUtf8(message.Data));
        return;
    }
    if (s.ScriptRoute)
        s.ScriptRoute(message);
}

ZYM_REGISTER_RESET(kResetStartup, ResetIpcChannel)
