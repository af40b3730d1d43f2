#pragma once
// The server's table of connected clients and their login against the database's users.
#include <QString>

#include <cstdint>
#include <vector>

struct ClientInfo {
    int32_t ID = 0;  // the transport's client id
    QString ConnectedAt;
    int32_t MessageCount = 0;
    QString LastMessageAt;
    int16_t UserIndex = -1;  // -1 until the login succeeds
    // Our own: the build check passed, the failed logins so far, an answer held back.
    bool BasicPassed = false;
    int FailedLogins = 0;
    bool AnswerPending = false;
};

struct ClientTableState {
    int16_t ClientCount = 0;
    std::vector<ClientInfo> Clients;  // the first ClientCount, in order of connection
};
ClientTableState& NetClients();
void ResetNetClients();

// Logs the client at index in, or tells it who may (after a growing delay once it failed).
void LoginNetClient(int16_t index, const QString& userName, const QString& password);
// Frees the record locks of the client's user, telling the other clients.
void ReleaseClientLocks(int32_t id);

// Failed logins a connection may make before it is dropped, and the delay before the answer
// to the n-th failure (n from 1), by timer.
inline constexpr int kNetMaxFailedLogins = 5;
int NetLoginDelayMs(int failures);
// The unit of those delays (1 s); tests shorten it.
int& NetLoginDelayUnitMs();
