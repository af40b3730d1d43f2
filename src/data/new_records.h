#pragma once
// Creating records, and the checks every operation that adds records or sub-folders to a
// folder passes first.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

// A record outside every folder: no folder is read or written for it.
inline constexpr int32_t kNoFolderID = -888;

struct NewRecordState {
    bool NewRecordDone = false;       // the last NewRecord ended with a record
    bool ActionAccessDenied = false;  // an operation found too low an access level
    // While a NewRecordBatch stands: the folder whose new records are listed in memory.
    int BatchDepth = 0;
    RootData BatchRoot;
    bool BatchRootRead = false;
    bool BatchRootChanged = false;
    bool BatchWriteFailed = false;  // a write of the batch's folder failed since it began
    bool BatchDiskChecked = false;
};
NewRecordState& NewRecordModule();
void ResetNewRecordState();

// While one stands, NewRecord lists the new records of a folder in memory and writes the folder
// once, at Flush or when the batch ends, instead of after each record: for many records made
// in a row, inside one storage batch (a folder that could not be written then rolls back with
// it). Not on a client, whose server lists its records.
class NewRecordBatch {
public:
    NewRecordBatch();
    ~NewRecordBatch();
    NewRecordBatch(const NewRecordBatch&) = delete;
    NewRecordBatch& operator=(const NewRecordBatch&) = delete;
    // Writes the folder when it changed; false when the file refused it.
    static bool Flush();
};

// True when n records may be added to the folder (quiet: no message where one may be left
// out; the top folder and the product's record limit always tell).
bool CanAddRecords(RootData& root, int32_t n, bool quiet, bool skipDiskCheck);
bool CanAddRoots(RootData& root, int32_t n, bool skipDiskCheck);

// A new record element of the form; the record's ID is 0 when no element could be made.
RecordData CreateRecordEl(int32_t formID);
// The values of a new record: the form's defaults, owner and stamps of the user at
// userIndex, first combo lines, dates and times, then the presets ("el" + element ID, each
// value encoded), which win. Without presets the auto-numbers are given.
void InitNewRecordFields(RecordData& record, int32_t formID, const QString& presets, int32_t userIndex);
// Gives every auto-number field of the form its next number.
void AssignRecordUids(RecordData& record, int16_t formIndex);

// Creates a record of the form in the folder for the user at userIndex and shows it as asked;
// an empty record (ID 0 or -1) when none was made.
RecordData NewRecord(int32_t folderID, int32_t formID, int32_t userIndex, bool silent, bool hidden,
                     const QString& presets, bool inWindow);

// The 0-based position of the ID among the folder's records; 0 also when it is absent.
int32_t FindRecordInRoot(int32_t id, const RootData& root);

// The ID of the last clone made (the server answers a client's clone request with it).
int32_t LastCloneID();
