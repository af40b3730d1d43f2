#pragma once
// The value layer of records: every value of a record is text, kept in the record's field
// list sorted by field ID. Everything else reads and writes field values through here.
// A record that is a handle into the record cache is served from the cached copy.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

// Reserved field IDs stored in records.
inline constexpr int32_t kFieldAttachments = -10;
inline constexpr int32_t kFieldLinks = -20;
inline constexpr int32_t kFieldMovedFrom = -27;
// The record's own settings, a parameter string.
inline constexpr int32_t kFieldRecordParams = -117;
inline constexpr int32_t kFieldOwner = -200;
inline constexpr int32_t kFieldOwnLevels = -201;
inline constexpr int32_t kFieldGroupLevelBase = -100000;  // minus the group ID
inline constexpr int32_t kFieldCreated = -250;
inline constexpr int32_t kFieldCreatedBy = -251;
inline constexpr int32_t kFieldUpdated = -252;
inline constexpr int32_t kFieldUpdatedBy = -253;
inline constexpr int32_t kFieldCreatorMark = -300000;
inline constexpr int32_t kFieldExpressions = -55;  // the calculations typed into number fields

// System fields computed when read; no record stores them.
enum SystemFieldId : int32_t {
    kFieldTitle = -2,
    kFieldIcon = -3,
    kFieldFolder = -5,
    kFieldSearch = -6,
    kFieldRecordId = -7,
    kFieldFolderId = -8,
    kFieldAccess = -25,
    kFieldOwnerLogin = -26,  // the login of the owner stored in kFieldOwner
    kFieldFileCount = -41,
    kFieldLinkCount = -51,
    kFieldPosition = -256,
};

// Field data types.
enum FieldDataTypes : int16_t {
    kTypeNone = 0,
    kTypeText = 1,
    kTypeDate = 3,
    kTypeFile = 4,
    kTypeLink = 5,
    kTypeFlag = 6,
    kTypeTime = 7,
    kTypeNumber = 8,
    kTypeRelationList = 9,
    kTypeFormula = 109,
};

// True for the fields that decide who may see a record (owner, own levels, group levels).
bool IsRecordAccessField(int32_t fieldID);

QString zqGetData(RecordData& record, int32_t fieldID);
int32_t GetFieldDataLong(RecordData& record, int32_t fieldID);
int16_t GetFieldDataType(const FormDef& form, int32_t fieldID, bool followRelations);
// The same for an element already found in the form.
int16_t GetElementDataType(const FormDef& form, const ElementDef& element, bool followRelations);
void ConvertToFieldType(const FormDef& form, int32_t fieldID, QString& value);
int16_t CompareDataTypes(int16_t type1, int16_t type2);
int32_t FindFieldIndex(RecordData& record, int32_t fieldID);
// position: >= 0 replace there, -1 insert (empty stores nothing), -2 look up first.
void PutFieldData(RecordData& record, int32_t fieldID, const QString& value, int32_t position);
bool SetFieldData(RecordData& record, int32_t fieldID, const QString& value, bool noRefresh,
                  bool updateControls);
bool RemoveFieldData(RecordData& record, int32_t fieldID);
bool IsRecordHidden(RecordData& record);
int32_t GetRecordRootID(RecordData& record);
void SetRecordRootID(RecordData& record, int32_t rootID);
bool IsRecordChanged(RecordData& record);
RecordData ResolveRecord(RecordData& record);
void NoteDataDependency(RecordData& record, int32_t fieldID);

// The dependency tracker of the grid filler: while on, reads of other fields are noted.
struct DataDependencyTracker {
    bool On = false;
    int32_t RecordID = 0;
    int32_t FieldID = 0;
    QString List;
};

struct FieldValuesState {
    int32_t ReadDepth = 0;
    int16_t TypeDepth = 0;
    DataDependencyTracker Tracker;
};

FieldValuesState& FieldValuesModule();
void ResetFieldValuesState();
