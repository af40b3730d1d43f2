#pragma once
// The connect wizard's rules without its page: the port a text gives, a network link line
// read and written, and the list of remembered server addresses.
#include "startup/options_file.h"

#include <QString>

#include <cstdint>

inline constexpr int32_t kDefaultNetPort = 6420;

// The nearest whole number to the text; 0 when it is no number or lies outside 32 bits.
int32_t PortFromText(const QString& text);

// A link line "network|address|port": valid with at least three fields; a port that is no
// number (or 0) is the default port.
struct NetworkLink {
    bool Valid = false;
    QString Address;
    QString Port;
};
NetworkLink ParseNetworkLink(const QString& line);
// The one line a link file holds, with its line end.
QString NetworkLinkLine(const QString& address, const QString& portText);

// Puts the address first in the remembered list (an older copy drops out); at most
// kNetAddressesKept stay, the oldest going first.
void RememberNetAddress(NetOptions& net, const QString& address);
// The remembered addresses in use, most recent first.
QStringList RememberedNetAddresses(const NetOptions& net);
