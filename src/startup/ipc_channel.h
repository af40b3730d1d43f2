#pragma once
// The channel through which other programs of the same user reach the running copy: a local
// socket in a folder only that user can enter, accepting only peers of that user. It carries
// the copied-data messages that the open database's message script receives (as variables,
// never as script text) and the file that a second start of the program hands over.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

struct IpcMessage {
    // The message numbers of the original's window messages, and a file handed over.
    enum Kind : uint8_t { CopyData = 0x4A, Notify = 0xB0, User = 0xFF, OpenFile = 1 };
    uint8_t Kind = User;
    int32_t WParam = 0;
    int32_t LParam = 0;
    int32_t DwData = 0;
    QByteArray Data;  // CopyData: the copied bytes; OpenFile: the path in UTF-8
};

inline constexpr int kIpcMaxData = 1 << 20;

QByteArray EncodeIpcMessage(const IpcMessage& message);
enum class IpcParse { Complete, Incomplete, Bad };
// Reads one message from the start of the buffer; consumed is its length when complete.
IpcParse ParseIpcMessage(const QByteArray& buffer, IpcMessage& message, qsizetype& consumed);

// The socket of this user's running copy; the folder that holds it is made private (0700)
// when it is not there. Empty when no private folder can be had.
QString IpcSocketPath();

// Listens for messages; false when another copy already listens or the socket cannot be
// made. Messages are handed to onMessage from the event loop.
bool StartIpcServer(std::function<void(const IpcMessage&)> onMessage);
void StopIpcServer();
bool IpcServerListening();
// Hands the message to the running copy; false when none answers within the time.
bool SendToRunningCopy(const IpcMessage& message, int timeoutMs = 2000);

// Copied-data messages reach the database's message script only while a database is loaded.
void SetIpcScriptRoute(std::function<void(const IpcMessage&)> route);
// What the server does with a message: a file to open, or the route above.
void SetIpcOpenFile(std::function<void(const QString& path)> open);
void DispatchIpcMessage(const IpcMessage& message);
