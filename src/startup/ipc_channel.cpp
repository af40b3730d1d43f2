#include "startup/ipc_channel.h"

#include "platform/vb/module_reset.h"
#include "startup/event_report.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr char kMagic[4] = {'Z', 'Y', 'M', '1'};
constexpr qsizetype kHeaderSize = 4 + 1 + 4 * 4;

struct IpcState {
    std::unique_ptr<QLocalServer> Server;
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
    if (s.Server)
        s.Server->close();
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
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

void Serve(QLocalSocket* socket)
{
    if (!PeerIsThisUser(*socket)) {
        ReportEvent(QStringLiteral("A message from another user was refused"), QStringLiteral("warning"));
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->readAll());
        for (;;) {
            IpcMessage message;
            qsizetype used = 0;
            const IpcParse r = ParseIpcMessage(*buffer, message, used);
            if (r == IpcParse::Incomplete)
                return;
            if (r == IpcParse::Bad) {
                socket->abort();
                return;
            }
            buffer->remove(0, used);
            socket->write("ok", 2);
            if (State().OnMessage)
                State().OnMessage(message);
        }
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
}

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
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        // A socket left by a copy that ended without closing it answers nobody.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(300))
            return false;
        QLocalServer::removeServer(path);
        if (!server->listen(path))
            return false;
    }
    QLocalServer* raw = server.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw] {
        while (QLocalSocket* socket = raw->nextPendingConnection())
            Serve(socket);
    });
    s.Server = std::move(server);
    s.OnMessage = std::move(onMessage);
    return true;
}

void StopIpcServer()
{
    IpcState& s = State();
    if (s.Server)
        s.Server->close();
    s.Server.reset();
    s.OnMessage = nullptr;
}

bool IpcServerListening()
{
    return State().Server && State().Server->isListening();
}

bool SendToRunningCopy(const IpcMessage& message, int timeoutMs)
{
    const QString path = IpcSocketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(EncodeIpcMessage(message));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once it has the whole message.
    while (socket.bytesAvailable() < 2)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.read(2) == "ok";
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
