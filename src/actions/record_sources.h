#pragma once
// Record sources: short texts naming a set of records (grid rows, the current record, a
// folder, a saved query, related records, a record set held in a variable), their records,
// and the checks of names that users type.
#include <QString>

#include <cstdint>
#include <vector>

struct ActionContext;
struct RecordData;

// The IDs of the source's records, in order.
std::vector<int32_t> GetRecordsOfSource(const QString& source, RecordData& current,
                                        const ActionContext* context);
// The same in a fresh, empty context.
std::vector<int32_t> GetRecordsOfSource(const QString& source, RecordData& record);
// The source's records the current user may see, loaded.
std::vector<RecordData> LoadRecordsOfSource(const QString& source, const ActionContext* context,
                                            RecordData& current);
// Loads one record at the end of records when the current user may see it.
void AppendLoadedRecord(int32_t recordID, std::vector<RecordData>& records);
// The records of the given form, in order.
std::vector<RecordData> FilterRecordRefs(int32_t formID, const std::vector<RecordData>& records);
// Whether record belongs to the source, without listing whole folders and queries.
bool RecordInSource(const QString& source, RecordData& current, const ActionContext* context,
                    const RecordData& record);

struct RecordSourceState {
    int32_t LastSourceQueryIndex = -1;  // the query of the last GetRecordsOfSource, -1 none
};
RecordSourceState& RecordSources();
void ResetRecordSources();

// The records of a multi-record list field (mode "all" or "sel") of the record, in order.
std::vector<int32_t> GetRelatedRecords(RecordData& record, int32_t formID, int32_t elementID,
                                       const QString& mode);

// The name made acceptable: trimmed, never empty, without the characters the program uses as
// syntax. The user is told when it changed.
QString CheckNameChars(const QString& name);
// The name with a number appended; the user is told.
QString MakeUniqueName(const QString& name);
