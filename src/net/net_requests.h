#pragma once
// What a client asks of the server, read from its bytes before anything acts on it: the
// client info of its login (CINF) and its reads of the file (READ_REQ). Both come from
// peers that may not have logged in, so each parser takes any bytes.
#include <QByteArray>
#include <QString>

#include <cstdint>

// A CINF body: "basic" (build, protocol, program id, user, password) or "login" (user,
// password); anything else is Kind None.
struct ClientInfoMessage {
    enum class Kind { None, Basic, Login };
    Kind What = Kind::None;
    QString Build;
    QString Protocol;
    QString ProgramId;
    QString User;
    QString Password;
};
ClientInfoMessage ParseClientInfo(const QString& body);

// A read request: one letter for the read, then the element ID in decimal. False for any
// other form; the letter is not checked here.
struct ReadRequest {
    char Op = '\0';
    int32_t ID = 0;
};
bool ParseReadRequest(const QByteArray& request, ReadRequest& read);
