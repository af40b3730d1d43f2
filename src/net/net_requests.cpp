/*
 * Turns a client's raw text and bytes into typed requests without acting on them. A refused
 * request leaves default values in the result, never a half-read one.
 */
#include "net/net_requests.h"

#include <QStringList>

ClientInfoMessage ParseClientInfo(const QString& body)
{
    ClientInfoMessage m;
    const QChar sep(8);
    if (!body.contains(sep))
        return m;
    // Missing fields come out empty through value(), so a short body still gets its Kind. Field 2
    // of "basic" is not read.
    const QStringList f = body.split(sep);
    if (f[0] == QLatin1String("login")) {
        m.What = ClientInfoMessage::Kind::Login;
        m.User = f.value(1);
        m.Password = f.value(2);
    } else if (f[0] == QLatin1String("basic")) {
        m.What = ClientInfoMessage::Kind::Basic;
        m.Build = f.value(1);
        m.Protocol = f.value(3);
        m.ProgramId = f.value(4);
        m.User = f.value(5);
        m.Password = f.value(6);
    }
    return m;
}

bool ParseReadRequest(const QByteArray& request, ReadRequest& read)
{
    read = ReadRequest();
    if (request.size() < 2)
        return false;
    bool numeric = false;
    // "R12" gives Op 'R' and ID 12; "R1x" is refused. A sign is accepted, so the ID can be
    // negative.
    const int32_t id = request.mid(1).toInt(&numeric);
    if (!numeric)
        return false;
    read.Op = request[0];
    read.ID = id;
    return true;
}

bool ParseFileBegin(const QByteArray& payload, FileBeginRequest& begin)
{
    begin = FileBeginRequest();
    const QList<QByteArray> f = payload.split(' ');
    if (f.size() != 3)
        return false;
    bool ok[3] = {false, false, false};
    const int32_t operation = f[0].toInt(&ok[0]);
    const int32_t id = f[1].toInt(&ok[1]);
    const qint64 size = f[2].toLongLong(&ok[2]);
    // The last test ties ID 0 to an add: "1 0 500" passes, "1 7 500" and "2 0 500" do not.
    if (!ok[0] || !ok[1] || !ok[2] || operation < 1 || operation > 3 || id < 0 || size < 0 ||
        (operation == 1) != (id == 0))
        return false;
    begin = FileBeginRequest{operation, id, size};
    return true;
}
