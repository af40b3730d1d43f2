#pragma once
// Stored files that a client adds, replaces or deletes on the server. The client sends the
// operation and the file's bytes in FILE frames, a step at a time so that its user sees the
// progress; the server writes the file in one transaction, for the connection's user, and
// answers with the element ID, or 0 when it did nothing.
#include "engine/model/model_types.h"

#include <QByteArray>

#include <cstdint>

// Bytes one FILE_CHUNK carries.
inline constexpr qsizetype kNetFileChunk = 256 * 1024;
// The largest stored file a client may send.
inline constexpr qint64 kNetMaxStoredFile = 1024LL * 1024 * 1024;

// A FILE frame event (kinds 302 and 303): on the server one step of a client's operation, on
// a client the server's answer.
void HandleFileFrame(int32_t client, int32_t kind, const QByteArray& bytes);
// What a leaving client had begun to send is dropped.
void DropClientUpload(int32_t client);

// After the server stored a client's save of a record: the files its copy named before and
// names no more are the ones that client may delete, as its save let them go.
void NoteSavedRecordFiles(int32_t client, const RecordData& before, const RecordData& after);
