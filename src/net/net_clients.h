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
    QString Address;  // the peer's, for the failed logins of its address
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
// After entries of the users table moved: each client's user is found again by the ID its
// connection logged in with, so that it goes on acting for that user and no other.
void RelinkClientUsers();
// Whether the user the connection logged in as may still work over the network: still in the
// users table, usable, and in a group with access; false before the login.
bool ClientUserMayWork(int32_t client);
// The login is looked at once; these look again at every request of a logged-in connection
// and whenever the users or groups change. A connection whose user may no longer work loses
// its rights at once and is ended; true when the client's was.
bool EndConnectionIfSwitchedOff(int32_t client);
void EndConnectionsWithoutAccess();

// Failed logins are also counted per address and per account, across connections, in
// memory: a login of an address or for an account that failed n times is looked at only
// NetLoginDelayMs(n) after the last failure (at most 32 units), and a success forgets them.
// Counts left alone for kNetLoginFailuresKeptMs are forgotten as well.
inline constexpr int kNetLoginFailuresKeptMs = 15 * 60 * 1000;
// The wait before a login of this address for this account is looked at.
int NetLoginHoldMs(const QString& address, const QString& account);
void ForgetLoginFailures();
// The number of logins whose password is being compared away from the window thread.
int NetLoginsInCheck();

// Failed logins a connection may make before it is dropped, and the delay before the answer
// to the n-th failure (n from 1), by timer.
inline constexpr int kNetMaxFailedLogins = 5;
int NetLoginDelayMs(int failures);
// The unit of those delays (1 s); tests shorten it.
int& NetLoginDelayUnitMs();

// The time a new link has for its handshake and for its login, from the options file's
// "net_handshake_seconds" and "net_login_seconds" (5 and 10 when unset, 1 to 300), handed to
// the transport.
void ApplyNetTimeLimits();
