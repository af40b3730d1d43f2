#include "net/net_requests.h"

#include <QStringList>

ClientInfoMessage ParseClientInfo(const QString& body)
{
    ClientInfoMessage m;
    const QChar sep(8);
    if (!body.contains(sep))
        return m;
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
    const int32_t id = request.mid(1).toInt(&numeric);
    if (!numeric)
        return false;
    read.Op = request[0];
    read.ID = id;
    return true;
}
