#pragma once
// Local stream sockets between processes of this user, on the system's own calls: Qt's local
// socket would load Qt Network at every start for the running copy's channel alone.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// The socket file of a name as Qt's local sockets take it: an absolute path as it is, any
// other name in the temp folder.
QString LocalSocketPath(const QString& name);

// A connected socket, closed with the object. Calls that wait give up after timeoutMs.
class LocalConnection {
public:
    LocalConnection() = default;
    explicit LocalConnection(int fd) : fd_(fd) {}
    ~LocalConnection();
    LocalConnection(LocalConnection&& other) noexcept : fd_(other.Release()) {}
    LocalConnection& operator=(LocalConnection&& other) noexcept;

    // Invalid when nobody listens at path (or a socket file without listener is left there).
    static LocalConnection Connect(const QString& path, int timeoutMs);
    bool Valid() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    int Release();
    bool WriteAll(const QByteArray& bytes, int timeoutMs);
    // Exactly size bytes; false at the peer's end or the time-out.
    bool ReadExactly(qsizetype size, QByteArray& out, int timeoutMs);

private:
    int fd_ = -1;
};

// A connection the event loop reads: onData gets each chunk as it arrives, onClosed once the
// peer has gone (or Abort was called), after which the peer is deleted from the event loop.
class LocalPeer : public QObject {
public:
    LocalPeer(int fd, QObject* parent);
    ~LocalPeer() override;
    std::function<void(const QByteArray& chunk)> OnData;
    std::function<void()> OnClosed;
    int Descriptor() const { return connection_.Descriptor(); }
    // Sends without waiting; false when the bytes could not all be handed to the system.
    bool Write(const QByteArray& bytes);
    void Abort();

private:
    void Readable();
    LocalConnection connection_;
    QSocketNotifier* notifier_ = nullptr;
    bool closed_ = false;
};

// Listens at a socket file; every connection is handed over as a peer that the server owns
// until it closes. Closing the server removes its socket file, as Qt's local server does.
class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    enum class Result { Listening, InUse, Failed };
    // InUse when a file (a live socket or one left over) is at path already. The socket file
    // is readable and writable by this user only.
    Result Listen(const QString& path);
    void Close();
    bool Listening() const { return listener_.Valid(); }
    std::function<void(LocalPeer* peer)> OnConnection;

private:
    void Accept();
    std::unique_ptr<QObject> owner_;  // parent of the notifier and the peers
    LocalConnection listener_;
    QSocketNotifier* notifier_ = nullptr;
    QString path_;
};
