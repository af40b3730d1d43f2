#pragma once
// Record and folder operations of the record layer that the record and folder commands
// build on: moves, clones, new folders, deletion of folders and of a record's files, the
// checks of records held open, field change events, and the access options of a record.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

// False when a listed record held in the record cache fails its unique or mandatory checks
// (the check shows its own message).
bool CheckCachedRecords(int32_t count, const std::vector<int32_t>& ids);
// True when the record breaks no unique or mandatory field of its form; shows the message.
bool CheckRecordBeforeSave(RecordData& record);
// The field's uniqueness check and change action after its value changed.
void FieldOnChange(RecordData& record, int32_t fieldID);
// sourceRootID -1: found from the records.
bool MoveRecords(std::vector<int32_t>& ids, int32_t count, int32_t targetRootID, int32_t userIndex,
                 int32_t& sourceRootID);
bool CloneRecords(int32_t count, std::vector<int32_t>& ids, int32_t targetRootID, int32_t userIndex,
                  bool quiet, bool cloneLinks);
// position -1: as the last sub-folder.
bool MoveRoot(int32_t& rootID, int32_t& targetID, int16_t position, int32_t userIndex);
// The new folder's ID; 0 in client mode; -1 when refused.
int32_t NewRoot(int32_t parentID, int32_t userIndex, int32_t templateID, QString& name, bool& noShow,
                QString& icon);
bool AskNewRoot(int32_t parentID, bool noShow);
// The new record; an empty record (ID 0 or -1) when nothing was created.
RecordData NewRecord(int32_t rootID, int32_t formID, int32_t userIndex, bool silent, bool hidden,
                     const QString& presets, bool inWindow);
bool DeleteCurrentRoot();
void EmptyRecycleBin();
void SortRootRecords(const QString& sort, bool showProgress);
// Deletes the stored files of the record's file fields and attachments.
void DeleteRecordFiles(RecordData& record);

// True when folder b is folder a or one of a's ancestors (both the top folder counts too).
bool IsRootInside(const RootData& a, const RootData& b);
bool IsRootInside(int32_t a, int32_t b);

// The access options of a record ("!o", "!c", "!g" + group ID) and back.
QString GetRecordAccessOptions(RecordData& record);
void PutRecordAccessOptions(const QString& options, RecordData& record, bool noRefresh);
