#pragma once
// A client's session on a server's file: the client reads the file of the server it is
// connected to, each read call of the storage library becoming one request, answered as a
// line of numbers and then the bytes. Every write fails. And what the server needs to answer
// such reads without disturbing its own.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>
#include <functional>

// Sends a request to the server and waits for the answer; false when none came.
using StorageRemoteAsk = std::function<bool(const QByteArray& request, QByteArray& answer)>;
// A stored-file operation carried out on the server (1 add from path, 2 replace element id
// from path, 3 delete it), one step a call: a negative answer is the progress in percent,
// negated, and asks for the next step; above 0 the element ID; 0 a failure.
using StorageRemoteFileStep = std::function<int32_t(int32_t operation, const QString& path, int32_t id)>;
// Closes any open file; from now on every read goes through ask and every stored-file
// operation through fileStep. ffClose ends the session.
void StorageOpenRemote(StorageRemoteAsk ask, StorageRemoteFileStep fileStep);
bool StorageIsRemote();
// One step of a stored-file operation of the session; 0 when no session is open.
int32_t StorageRemoteFileOperation(int32_t operation, const QString& path, int32_t id);
// The server's side: an answer from its numbers and bytes.
QByteArray StorageRemoteAnswer(const QList<int64_t>& numbers, const QByteArray& bytes = QByteArray());
// The client's side: an answer's numbers and bytes; false when it is damaged.
bool ParseStorageRemoteAnswer(const QByteArray& answer, QList<int64_t>& numbers, QByteArray& bytes);
// The body of element id in one call, leaving a read in progress as it is; false when the
// element does not exist or cannot be read.
bool StorageElementBody(int32_t id, QByteArray& body);
// The records whose values describe the stored file fileID (a parameter "file_id" or
// "file" + n + "id" with that number, as attached files are described), in ascending ID
// order; false when no file of the current layout is open or reading fails.
bool StorageRecordsHoldingFile(int32_t fileID, std::vector<int32_t>& records);
// The writing twin of StorageReadFromBuffer: the outs after StorageWriteToBuffer collect one
// body in memory, read with StorageWrittenBuffer; nothing reaches the file.
void StorageWriteToBuffer();
QByteArray StorageWrittenBuffer();
