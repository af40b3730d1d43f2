#pragma once
// The record and folder operations a client hands to the server, and what every copy does
// with the notices of their results: the folders' record lists and the views that show them.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

// The engine's notices to the clients, sent unless an operation holds them until its writes
// are done.
void TellClients(int32_t clientToSkip, const QString& code, const QString& body);
// Applies a change of a folder's record list or properties ("newrec", "recsmovefrom",
// "recsmoveto", "root_changed") to every copy of the folder in memory.
void ApplyRootChange(int32_t rootID, const QString& kind, const QString& data);
// Applies it to one copy; with views, the folder view and tree follow when it is shown.
void ApplyRootChangeTo(RootData& root, const QString& kind, const QString& data, bool views);
// The main record grid after records left (added 0) or joined the current folder.
void RefreshRootRecordRows(RootData& root, int32_t added);
// A message from another copy: the database's message script, then the notification and the
// command ("blc" blocks the work here, "ubl" frees it).
void RunNetMessage(const QString& text, const QString& mode, const QString& from);
