#pragma once
// The network role of this copy: sharing the open database as server, connecting to a
// server as client, and ending either.
#include "common/listener_list.h"

#include <QString>

#include <cstdint>

// Shares the open database on the port and makes this copy the server; false when it could not.
bool ShareDatabase(int32_t port);
// Stops sharing: the clients are told and let go.
void StopSharing();
// Leaves the server on purpose (no reconnect is offered afterwards); false, still connected,
// when the shown record may not be left.
bool DisconnectFromServer();
// From now on the storage library reads the server's file (a client's, after the welcome).
void OpenRemoteSession();
// The main window follows a change of the network role (menus, title, network window).
ListenerList<>& NetworkRoleListeners();
void UpdateNetworkMenus();

// How long a client waits for one read of the server's file.
inline constexpr int kNetRemoteReadMs = 30000;

// A client's connection: the server it talks to and what it learnt at the welcome.
struct NetSessionState {
    QString ServerAddress;  // as given (empty: this computer)
    int32_t ServerPort = 0;
    int32_t OwnClientId = 0;
    int32_t ServerUserIndex = -1;
    QString ReconnectParams;  // in memory only
    QString ClientViewStyles;
    bool DisconnectOnPurpose = false;  // the link-lost handling offers no reconnect then
    int RemoteReadMs = kNetRemoteReadMs;
};
NetSessionState& NetSession();
void ResetNetSession();

// True once a reconnection found that the server's certificate changed and refused it: no
// reconnection tries that server again until a connection made on purpose succeeds.
bool ServerCertificateRefused(const QString& address, int32_t port);
// The start of the transport's error when a pinned certificate changed.
inline constexpr const char* kCertificateChanged = "certificate changed: ";

// How long a client waits for each answer of the connection steps.
inline constexpr int kNetStepWaitMs = 5000;
