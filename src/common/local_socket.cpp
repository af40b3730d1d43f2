#include "common/local_socket.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool Address(const QString& path, sockaddr_un& addr)
{
    const QByteArray native = QFile::encodeName(path);
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    if (native.isEmpty() || static_cast<size_t>(native.size()) >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    return true;
}

int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits until fd is ready for events, within what is left of timeoutMs since clock started.
bool WaitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs)
{
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r > 0)
            return (p.revents & events) != 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

QString LocalSocketPath(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QDir::tempPath() + QLatin1Char('/') + name;
}

LocalConnection::~LocalConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

LocalConnection& LocalConnection::operator=(LocalConnection&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int LocalConnection::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

LocalConnection LocalConnection::Connect(const QString& path, int timeoutMs)
{
    sockaddr_un addr;
    if (!Address(path, addr))
        return {};
    LocalConnection c(NewSocket());
    if (!c.Valid())
        return {};
    QElapsedTimer clock;
    clock.start();
    if (::connect(c.fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0)
        return c;
    // A listener whose queue is full makes the caller wait for room.
    if (errno != EAGAIN && errno != EINPROGRESS)
        return {};
    if (!WaitFor(c.fd_, POLLOUT, clock, timeoutMs))
        return {};
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(c.fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return {};
    return c;
}

bool LocalConnection::WriteAll(const QByteArray& bytes, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t w =
            ::send(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (w > 0) {
            done += w;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno == EAGAIN && WaitFor(fd_, POLLOUT, clock, timeoutMs))
            continue;
        return false;
    }
    return true;
}

bool LocalConnection::ReadExactly(qsizetype size, QByteArray& out, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    out.resize(size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t r = ::recv(fd_, out.data() + done, static_cast<size_t>(size - done), 0);
        if (r > 0) {
            done += r;
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno == EAGAIN && WaitFor(fd_, POLLIN, clock, timeoutMs))
            continue;
        out.truncate(done);
        return false;
    }
    return true;
}

LocalPeer::LocalPeer(int fd, QObject* parent) : QObject(parent), connection_(fd)
{
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Readable(); });
}

LocalPeer::~LocalPeer() = default;

bool LocalPeer::Write(const QByteArray& bytes)
{
    if (closed_)
        return false;
    const ssize_t w = ::send(connection_.Descriptor(), bytes.constData(), static_cast<size_t>(bytes.size()),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    return w == bytes.size();
}

void LocalPeer::Abort()
{
    if (closed_)
        return;
    closed_ = true;
    notifier_->setEnabled(false);
    ::shutdown(connection_.Descriptor(), SHUT_RDWR);
    if (OnClosed)
        OnClosed();
    deleteLater();
}

void LocalPeer::Readable()
{
    char chunk[16384];
    for (;;) {
        const ssize_t r = ::recv(connection_.Descriptor(), chunk, sizeof(chunk), 0);
        if (r > 0) {
            if (OnData)
                OnData(QByteArray(chunk, r));
            if (closed_)
                return;
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno == EAGAIN)
            return;
        Abort();
        return;
    }
}

LocalServer::LocalServer() : owner_(std::make_unique<QObject>()) {}

LocalServer::~LocalServer()
{
    Close();
}

LocalServer::Result LocalServer::Listen(const QString& path)
{
    Close();
    sockaddr_un addr;
    if (!Address(path, addr))
        return Result::Failed;
    LocalConnection listener(NewSocket());
    if (!listener.Valid())
        return Result::Failed;
    if (::bind(listener.Descriptor(), reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0)
        return errno == EADDRINUSE ? Result::InUse : Result::Failed;
    if (::chmod(addr.sun_path, 0600) != 0 || ::listen(listener.Descriptor(), 50) != 0) {
        ::unlink(addr.sun_path);
        return Result::Failed;
    }
    listener_ = std::move(listener);
    path_ = path;
    notifier_ = new QSocketNotifier(listener_.Descriptor(), QSocketNotifier::Read, owner_.get());
    QObject::connect(notifier_, &QSocketNotifier::activated, owner_.get(), [this] { Accept(); });
    return Result::Listening;
}

void LocalServer::Close()
{
    if (!listener_.Valid())
        return;
    notifier_->setEnabled(false);
    notifier_ = nullptr;
    listener_ = LocalConnection();
    ::unlink(QFile::encodeName(path_).constData());
    path_.clear();
    // The peers go with the server, from the event loop: this may run in a peer's own call.
    owner_.release()->deleteLater();
    owner_ = std::make_unique<QObject>();
}

void LocalServer::Accept()
{
    for (;;) {
        const int fd = ::accept4(listener_.Descriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        auto* peer = new LocalPeer(fd, owner_.get());
        if (OnConnection)
            OnConnection(peer);
        if (!listener_.Valid())
            return;
    }
}
