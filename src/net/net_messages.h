#pragma once
// Messages between copies of the program sharing a database.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct RecordData;

// Sends code and body to the server (a client's); the transport's result, > 0 without a link.
int32_t netToServer(const QString& code, const QString& body);
// The same for the engine's notices to the server, which nobody waits on.
void TellServer(const QString& code, const QString& body);
// Sends code and body to one client (the server's).
int32_t NetToClient(int32_t clientID, const QString& code, const QString& body);
// A message made once for many clients: its bytes are shared, not made again for each.
struct EncodedNetMessage {
    QString Code;
    qsizetype BodySize = 0;
    QByteArray Bytes;
};
EncodedNetMessage EncodeNetMessage(const QString& code, const QString& body);
int32_t NetToClient(int32_t clientID, const EncodedNetMessage& message);
// Messages for several clients, each in order to its own, handed to the transport at once.
struct AddressedNetMessage {
    int32_t Client = 0;
    EncodedNetMessage Message;
};
void NetToClients(const std::vector<AddressedNetMessage>& messages);
// Sends the code and body to every connected client except clientToSkip.
void NetToOther(int32_t clientToSkip, const QString& code, const QString& body);
// Sends a request to the server; with wait, waits for its answer. True when accepted.
bool RequestRecordLock(const QString& request, bool wait, bool quiet);
// A client's request that the server carry out a record or folder operation; waits for the
// answer. True when the server did it.
bool RequestServerAction(const QString& request);
// The record the server sent with its last answer (empty when it sent none).
RecordData ServerRecord();

// A stored-file operation on the server (1 add, 2 replace, 3 delete): negative answers are
// the progress in percent, negated; an answer above 0 is the element ID; 0 is a failure.
int32_t ffnFileOperation(int32_t operation, const QString& path, int32_t id);

// Stops sharing (asking first when clients are connected) or disconnects from the server;
// false when the user refused.
bool StopNetworking();
// A connection to the sharing server at host (empty: this computer) and port comes in two
// halves around the opening of the server's database here. The link and the login with user
// and password: true with the index of the user the server assigned. quiet keeps the messages
// of a failed connection back.
bool LinkToServer(const QString& host, int32_t port, const QString& user, const QString& password, bool quiet,
                  int32_t& userIndex);
// Then, once the database is open as the server's client (entered), the locks the server
// holds and what a reconnection needs; true when this copy is now its client. When it could
// not be opened (not entered) the link ends: false.
bool CompleteServerLink(bool entered);

// Drains the queued messages of the network transport into their handlers.
void NetPump();
// True while the server has blocked the work of its clients.
bool NetBlocked();
// Ends the server's block of this copy's work and its wait line: the rights were applied
// again, or no database is open any more.
void EndNetBlock();
