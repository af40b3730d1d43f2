#pragma once
// Small questions asked of the open database many times: files, element types, record
// visibility, forms, queries and fields, and references to text-output templates. Element
// types and record visibility are cached per ID.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

class FolderLevelMemo;

bool FileExists(const QString& path);
bool FolderExists(const QString& path);
bool CheckFileAccess(const QString& path, bool quiet, bool forReading, bool forWriting);
QString ReadTextFile(const QString& path);

int32_t GetElType(int32_t id);
bool ElTypeIs(int32_t id, int32_t tag);
bool IsRootEl(int32_t id);
bool IsFileEl(int32_t id);
bool IsRecAvailable(int32_t recordID);
// Remembers the availability of a record whose stored body the caller has just read, as
// IsRecAvailable would find it, so that no second read of the file is needed; levels holds
// the folders' levels over the caller's pass.
void NoteRecordAvailabilityFromBody(int32_t recordID, const QByteArray& body, FolderLevelMemo& levels);
// The same for a record a full-access user has just read whole from the file, of the folder
// its body names; a user whose group levels the storage checks is asked the file as before.
void NoteReadRecordFolder(int32_t recordID, int32_t folder);
// Forget cached visibility: of one record, or of all (a folder's access options changed).
void ForgetRecordVisibility(int32_t recordID);
void ClearRecordVisibility();

bool QueryExists(int32_t queryID);
bool FormExists(int32_t formID);
bool FormHasField(int32_t formID, int32_t fieldID);
bool FieldKeepsValue(const ElementDef& element, bool ownValueOnly);

QString MakeFormItemRef(int32_t formID, int32_t templateID);
void ParseFormItemRef(const QString& ref, int32_t& formID, int16_t& templateIndex);
int16_t GetFormItemRefIndex(const QString& ref);
int16_t GetFormItemRefFormIndex(const QString& ref);
bool IsValidFormItemRef(const QString& ref);

// The engine's ID caches, by element ID: the slot in the folder or packed-record cache
// (-1 none), the type tag (-1 not looked up) and record visibility (-1 not looked up,
// 1 available, other values not available).
int32_t ElementSlotOf(int32_t id);
void SetElementSlot(int32_t id, int32_t slot);
int32_t ElementTypeOf(int32_t id);
void SetElementType(int32_t id, int32_t tag);
int32_t RecordInfoOf(int32_t id);
void SetRecordInfo(int32_t id, int32_t info);
void ClearRecordInfoMap();
