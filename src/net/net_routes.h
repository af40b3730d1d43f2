#pragma once
// The handlers the dispatcher routes network events to: the server's clients and their login,
// the server's actions and their notices, locks and change notices.
#include <QString>

#include <cstdint>

// A client connected (kind 101) or left (kind 102).
// address: the peer's, as the transport gives it with the event.
void ClientConnected(int32_t id, const QString& address = QString());
void ClientDisconnected(int32_t id);
// The body of a CINF message from the client at index of the clients list.
void ReceiveClientInfo(int16_t index, const QString& body);
// The index of the client in the clients list, -1 when absent.
int16_t FindClient(int32_t id);
// A message from the client at index: its last-message time, and its count unless counted
// is false, in the network window's clients list.
void NoteClientMessage(int16_t index, bool counted);
// A client's action request (DBAC), on the server.
void RunServerAction(int32_t clientID, const QString& actionText, int32_t requestNumber);
// A DONE notice from the server, on a client.
void HandleDoneNotice(const QString& body);
// A DBCH change notice.
void HandleChangeNotice(int32_t clientID, const QString& body);
