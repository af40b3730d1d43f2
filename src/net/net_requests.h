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

// The head of a stored-file operation (FILE_BEGIN): "operation id size", the operation 1 add,
// 2 replace or 3 delete, the element ID (0 for an add) and the file's size in bytes.
struct FileBeginRequest {
    int32_t Operation = 0;
    int32_t ID = 0;
    qint64 Size = 0;
};
bool ParseFileBegin(const QByteArray& payload, FileBeginRequest& begin);
