#pragma once
// A port that the system found free can be taken by another test program before the caller
// listens on it; listening is tried again on another port a few times.
#include <QHostAddress>
#include <QTcpServer>

// Calls listen with a free port of this computer until it answers true; the port it took, or
// 0 when every try failed.
template <class Listen>
int ListenOnAFreePort(Listen listen)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            continue;
        const int port = probe.serverPort();
        probe.close();
        if (listen(port))
            return port;
    }
    return 0;
}
