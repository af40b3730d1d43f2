#pragma once
// The dispatcher of network events: fetches each queued event from the transport, logs it
// (without passwords), answers the waiting requests and routes it by kind and message code.
#include "common/listener_list.h"

#include <QString>

#include <cstdint>
#include <functional>

struct NetDispatchState {
    QString NetStatusText;
    bool ServerClosing = false;
    QString LastCcreBody;
};
NetDispatchState& NetDispatch();
void ResetNetDispatch();

// The link to the server is gone, lost or ended on purpose, while this copy is still its
// client: whoever holds the server's database lets go of it (the session closes it).
ListenerList<>& ServerLinkEndListeners();

// What the network role asks of the windows.
struct NetHooks {
    // The link went without a word from the server and not on purpose: the reconnect page is due.
    std::function<void()> OfferReconnect;
    // The server's database is gone: the main window shows no database (unless a close under
    // way will) and the program's other windows close, each through its own closing handlers.
    std::function<void()> ClearWindowsAfterLinkLost;
};
NetHooks& NetCalls();
void InstallNetHooks(const NetHooks& calls);

void DispatchNetCallback(int32_t token, int32_t length);

// The message as the log and the network window may show it: the password fields of CINF
// and of the DBCH "new_pass" notice left empty.
QString NetLogText(const QString& message);

// One message code: the four letters and what the receiver does. Codes not listed are ignored.
struct NetCodeRoute {
    const char* code;
    void (*route)(int32_t client, const QString& body, const QString& text);
};
const NetCodeRoute* FindNetCode(const QString& code);

inline constexpr int32_t kNetProtocolVersion = 300;
inline constexpr const char* kNetAppId = "zym_v6";
