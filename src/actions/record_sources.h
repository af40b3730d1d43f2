#pragma once
// Record sources: short texts naming a set of records (grid rows, the current record, a
// folder, a saved query, related records, a record set held in a variable), their records,
// and the checks of names that users type.
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class QWidget;
struct ActionContext;
struct RecordData;

// The code a stored record source begins with; a blank and the payload follow it. Its entry
// text in the source lists is item code of text group 3990.
enum RecordSourceCode : int32_t {
    kSourceUnset = 0,  // no code: the rows selected in the active list, as kSourceSelectedRows
    kSourceCurrentRecord = 1,
    kSourceFolderNow = 2,     // all records of the current folder
    kSourceSelectedRows = 3,  // the rows selected in the main record grid
    kSourceLastResults = 4,   // the records of the last query results
    kSourceVariable = 5,      // payload "- " and the name of a variable holding record IDs
    kSourceReportList = 6,    // the records listed in the report list
    kSourceSecondList = 7,    // the records listed in the second report list
    kSourceRelated = 8,       // payload with "REL_FORM", "REL_FIELD" and "REL_RECS"
    kSourceFolder = 9,        // payload "F " and a folder
    kSourceQuery = 10,        // payload "Q " and a query
};
inline constexpr int32_t kLastSourceCode = kSourceQuery;

// How the parameter chooser offers each code, in the order it lists them.
struct RecordSourceEntry {
    RecordSourceCode Code;
    bool AsksFurther;  // choosing it opens a further dialog
    bool ForVariable;  // offered where a record source is stored in a variable
    bool ForSet;       // offered where a record set is named
};
inline constexpr RecordSourceEntry kRecordSourceEntries[] = {
    {kSourceUnset, false, false, false},       {kSourceCurrentRecord, false, false, false},
    {kSourceFolderNow, false, false, false},   {kSourceSelectedRows, false, false, false},
    {kSourceLastResults, false, false, false}, {kSourceReportList, false, false, false},
    {kSourceSecondList, false, false, false},  {kSourceVariable, true, true, false},
    {kSourceRelated, true, false, false},      {kSourceFolder, true, true, true},
    {kSourceQuery, true, true, true},
};

// The code a stored source begins with.
int32_t RecordSourceCodeOf(const QString& source);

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
// The indexes of the forms that records 0 .. count-1 belong to, each once, in form-table order.
std::vector<int32_t> FormsOfRecords(const std::vector<RecordData>& records, int32_t count);
// Whether record belongs to the source, without listing whole folders and queries.
bool RecordInSource(const QString& source, RecordData& current, const ActionContext* context,
                    const RecordData& record);

struct RecordSourceState {
    int32_t LastSourceQueryIndex = -1;  // the query of the last GetRecordsOfSource, -1 none
};
RecordSourceState& RecordSources();
void ResetRecordSources();

// The records of a multi-record list field of the record, in order: mode "all" (or empty) the
// linked records in the list's sort, "sel" the rows selected in its grid on host. A button
// element gives its one record when the user may see it.
std::vector<int32_t> GetRelatedRecords(RecordData& record, int32_t formID, int32_t elementID,
                                       const QString& mode, QWidget* host = nullptr);
// The IDs whose records satisfy the condition list text, in their order; the list is
// prepared once for the current record and the context.
std::vector<int32_t> FilterIdsByConditions(const std::vector<int32_t>& ids, const QString& conditions,
                                           RecordData& current, const ActionContext* context);
// The records of the source, loaded, for the current record in a fresh, empty context.
void LoadRecordsOfSourceNow(const QString& source, std::vector<RecordData>& records);
// The (name, ID) of each form of records 0 .. count-1 once, in form-table order, for a
// window's form combo; one entry, text 0 of group 507 with -1, when there are none.
std::vector<std::pair<QString, int32_t>> FillFormCombo(const std::vector<RecordData>& records, int32_t count);

// The name made acceptable: trimmed, never empty, without the characters the program uses as
// syntax. The user is told when it changed.
QString CheckNameChars(const QString& name);
// The name with a number appended; the user is told.
QString MakeUniqueName(const QString& name);
