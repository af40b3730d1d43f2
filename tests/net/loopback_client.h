#pragma once
// A copy of the program at the other end of a loopback link, as far as its transport goes:
// it logs what the server sends and sends what a test writes.
#include "support/raw_peer_rows.h"
#include "support/wait_until.h"

#include "net/net_dispatch.h"
#include "platform/storage/storage_net.h"
#include "startup/intro_form.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

struct LoopbackClient {
    NetTransport T;
    std::vector<NetEvent> Events;
    LoopbackClient()
    {
        T.SetCallBack([this](int32_t token, int32_t) {
            NetEvent e;
            if (T.TakeEvent(token, e))
                Events.push_back(e);
        });
        T.SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
    }
    int Count(int32_t kind) const
    {
        int n = 0;
        for (const NetEvent& e : Events)
            n += e.Kind == kind;
        return n;
    }
    // The messages the server sent, in order.
    QStringList Messages() const
    {
        QStringList out;
        for (const NetEvent& e : Events)
            if (e.Kind == kNetData)
                out << QString::fromUtf8(e.Text);
        return out;
    }
    bool Dropped() const { return Count(kNetLinkLost) > 0; }
    void Send(const QString& message) { EXPECT_EQ(T.ToServer(message.toUtf8()), 0); }
    // The next message from the server after the ones seen so far.
    QString Next(int ms = 5000)
    {
        const qsizetype seen = Messages().size();
        if (!WaitUntil([&] { return Messages().size() > seen || Dropped(); }, ms))
            return QString();
        return Messages().value(seen);
    }
};
