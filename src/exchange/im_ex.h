#pragma once
// The import and export of outside tables: the data-format table read at start, the saved
// import and export definitions of the database head, and the transfer itself between an
// outside table and the records of a folder or record source. The dialog that sets a
// transfer up lives in the windows tier; everything here runs without a window.
#include "engine/model/model_types.h"
#include "exchange/outside_db.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// ---- Data formats ("data/dataformats.ini" in the program folder, four lines a format) ----

struct DataFormat {
    QString Description;
    QString ConnectType;  // the outside layer's driver; the file's content may overrule it
    QString Pattern;      // "*.csv"
};

inline constexpr int kMaxDataFormats = 8001;

struct DataFormatState {
    std::vector<DataFormat> ExternalDbFormats;  // its size is ExternalDbFormatCount
};
DataFormatState& DataFormats();
void ResetDataFormats();

// Reads the table anew; a missing, cut or oversized file leaves what could be read, with a
// warning in the event report.
void LoadDataFormats();
// The format of a file: the last whose pattern ends in the same three letters (without case),
// the first when none does; -1 with an empty table.
int DataFormatIndexFor(const QString& path);
// The file-dialog filter of every format: "description (pattern)|pattern", joined by "|".
QString DataFormatFilter();

// ---- Import and export definitions (DatabaseNow.ImExDefs, ImExCount, NextImExID) ----

inline constexpr int kMaxImExDefs = 257;

// The index of the definition whose "id" is the ID, -1 when none.
int32_t FindImportDefinition(int32_t id);
// The definitions of the direction in list order ("isimport" exactly "True" is an import):
// keys "ffff" + ID and their names.
void ListImportDefinitions(bool importFlag, QStringList& keys, QStringList& names);
// Removes the definitions of the keys (joined by CR LF); later ones move up. A key whose
// definition is gone is skipped.
void RemoveImportDefinitions(const QString& keys);

// What a transfer moves and where: the dialog's state, and a definition's keys.
struct ImExSetup {
    bool IsImport = true;
    QString File;   // the outside file's full path
    QString Table;  // the outside table's name
    int32_t FormID = 0;
    std::vector<int32_t> FieldMap;  // per column position: the field ID, 0 none
    QString Where;                  // import: the target folder's ID; export: "rg" + source or a folder ID
    bool Clear = false;
    bool NoCompleteMsg = false;
    bool UseScript = false;
    QString Script;
};

// The definition text of a setup, under its ID and name, keys in their stored order.
QString ImExDefinitionText(const ImExSetup& setup, int32_t id, const QString& name, int columnCount);
// Adds the setup as a new definition; its ID, or 0 (with message 353/3) when the list is full.
int32_t AddImportDefinition(const ImExSetup& setup, const QString& name, int columnCount);
// The field map a definition holds: from_to_idn entries (a missing key gives 0).
std::vector<int32_t> DefinitionFieldMap(const QString& definition);

// ---- The transfer ----

struct ImExResult {
    int32_t Count = 0;                // records made (import) or rows written (export), all kept
    OutsideError Error;               // the last error of a step that was skipped, or what stopped the run
    bool Stopped = false;             // the run ended early and nothing of it was kept
    int32_t SkippedRows = 0;          // export: rows the outside table refused one by one
    QStringList SkippedNames;         // export: which records those were (their IDs)
    std::vector<int32_t> NewFolders;  // import: the folders made for the rows
};

// Progress of a run: the percentage and the text group item (830/0 import, 830/1 export).
using ImExProgress = std::function<void(double percent, int item)>;

// Imports the rows of the table (rowCount its full count, -1: counted here) as records of the
// setup's form into its target folder, in one storage batch: a failed write or an unreadable
// row rolls every change back, "clear" included, and names file, row and reason.
ImExResult RunImport(OutsideDatabase& db, OutsideTable& table, const ImExSetup& setup, int64_t rowCount,
                     const ImExProgress& progress = {});
// Exports the setup's records into new rows of the table: SQLite and ODBC rows in one outside
// transaction, a CSV file cut back to its old size when the run fails.
ImExResult RunExport(OutsideDatabase& db, OutsideTable& table, const ImExSetup& setup,
                     const ImExProgress& progress = {});
// The records an export takes: a record source ("rg" + value) or a folder's records the user
// may see, of the setup's form, in order.
std::vector<RecordData> ExportRecords(const ImExSetup& setup);

// Counts a table's rows on a worker thread with a reader of its own, so that a window stays
// live over a large file; it reads the outside file only.
class OutsideRowCounter {
public:
    OutsideRowCounter() = default;
    ~OutsideRowCounter();
    OutsideRowCounter(const OutsideRowCounter&) = delete;
    OutsideRowCounter& operator=(const OutsideRowCounter&) = delete;
    // Opens the file again and starts counting the table; false when it could not open.
    bool Start(const QString& path, const QString& table);
    void Stop();
    bool Running() const { return started_; }
    bool Done() const { return done_.load(); }
    // Waits for the count; -1 when it failed.
    int64_t Wait();
    int64_t Count() const { return count_.load(); }

private:
    std::unique_ptr<OutsideDatabase> db_;
    std::unique_ptr<OutsideTable> table_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int64_t> count_{-1};
    bool started_ = false;
};
