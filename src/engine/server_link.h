#pragma once
// A client's link to the server whose database it works on: the requests that wait for the
// server's answer. Net opens the link when this copy becomes the server's client and closes
// it when the link ends. Without an open link nothing can answer and every request fails;
// standing alone or serving, nobody asks.
#include "engine/model/model_types.h"

#include <QString>

#include <functional>

struct ServerLink {
    // A change, lock or password request. With wait, true when the server accepted it (paced
    // keeps the progress line from flickering); without, true when it was sent.
    std::function<bool(const QString& request, bool wait, bool paced)> RequestLock;
    // A record or folder operation the server carries out for this copy; true when it did.
    std::function<bool(const QString& request)> RequestAction;
    // A question to the server ("TIME", "DATE"): its whole answer, empty when none came in time.
    std::function<QString(const QString& code)> Ask;
    // The record the server sent with its last answer (empty when it sent none).
    std::function<RecordData()> AnsweredRecord;
};

void OpenServerLink(ServerLink link);
void CloseServerLink();
bool ServerLinkOpen();

// The requests through the open link; without one they fail (an operation is reported).
bool RequestServerLock(const QString& request, bool wait, bool paced);
bool RequestServerOperation(const QString& request);
QString AskServer(const QString& code);
// A new record the server makes for this copy: the record it answered with, or an empty one
// when it made none (or could not be reached).
RecordData RequestServerNewRecord(const QString& request);
