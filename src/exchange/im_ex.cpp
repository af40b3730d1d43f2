/*
 * Moves rows between outside tables and the records of the database, and keeps the two lists a
 * transfer is set up from: the file formats and the saved definitions. RunImport makes its checks
 * before anything is written, then hands over to ImportRun, which works inside one storage batch.
 * RunExport collects its records through ExportRecords and undoes a failed run by rollback or by
 * putting the CSV file back. Both report through an ImExResult, whose Error may be set although
 * the run went on. Definitions live as keyed texts in the model's current database, while
 * OutsideRowCounter counts rows on a thread with a reader of its own.
 */
#include "exchange/im_ex.h"

#include "actions/action_executor.h"
#include "actions/record_sources.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/url_helpers.h"
#include "data/field_text.h"
#include "data/new_records.h"
#include "data/record_commands.h"
#include "data/record_operations.h"
#include "data/script_variables.h"
#include "engine/database/database_close.h"
#include "engine/database/disk_guard.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_lookups.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/access_levels.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

DataFormatState g_formats;

// Error numbers of a run of ours; the outside layer's pass through.
constexpr int32_t kImExDenied = 70;
// Also stands in when an export step fails with an error whose own number is 0.
constexpr int32_t kImExWrite = 3040;
constexpr int32_t kImExNotANumber = 13;   // a type mismatch
constexpr int32_t kImExToldAlready = -1;  // the callee showed its own message

// Imported cells are cut to this many characters before they are tested and converted.
constexpr int kMaxCellChars = 32000;

// Fills up to three markers of a message. The value for "[*]" goes in last, so marker-like text
// inside it stays as it is: "row [*2] of [*]" with "a.csv" and "7" gives "row 7 of a.csv".
QString Joined(const QString& text, const QString& a, const QString& b, const QString& c = QString())
{
    QString t = text;
    t.replace(QStringLiteral("[*3]"), c);
    t.replace(QStringLiteral("[*2]"), b);
    t.replace(QStringLiteral("[*]"), a);
    return t;
}

// Null when the user index lies outside the list, so callers must test it. The pointer leads into
// the model's own vector and must not be kept across a change of that list.
const UserDef* CurrentUser()
{
    const ModelState& m = Model();
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return nullptr;
    return &m.Users[static_cast<size_t>(m.UserIndexNow)];
}

// Goes by the name's suffix alone, not by content. The answer decides how RunExport undoes a
// failed run: by restoring the file, not by a transaction.
bool IsCsvFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv");
}

bool IsXlsxFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

// A row the outside table refuses for itself (a constraint, a value of the wrong type) is
// skipped; any other failure fails the whole export.
bool RefusedRowOnly(const OutsideError& e)
{
    // SQLite's extended codes keep the primary code in the low byte: 2067 & 0xff is 19, a
    // constraint. Numbers of 0 or below are ruled out separately, since masking a negative number
    // could also give 19 or 20.
    const int primary = e.Number & 0xff;
    return e.Number > 0 && (primary == 19 || primary == 20);
}

// Outside cells hold numbers in the C locale; a user's own file may use the local form, "1,5"
// with a decimal comma among them, which the field's conversion reads as 1.5.
bool IsNumberText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    if (ok || vb::IsNumeric(t))
        return true;
    // With one comma and no point, the comma is tried as the decimal mark: "1,5" is tested as
    // "1.5", while "1,2,3" is not rewritten.
    if (t.count(u',') == 1 && !t.contains(u'.'))
        QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    return ok;
}

// The table's rows; -1 when a row could not be read (read then holds the rows before it).
int64_t CountRows(OutsideTable& table, const std::atomic<bool>* stop, int64_t* read = nullptr)
{
    // If the move to the fourth row fails, read holds 3 and the result is -1, so the caller can
    // name row 4. A stop request gives -1 too.
    int64_t n = 0;
    if (read)
        *read = 0;
    if (!table.MoveFirst())
        return -1;
    while (!table.Eof()) {
        // Looked at once per row, so a stop waits at most for the row move under way.
        if (stop && stop->load())
            return -1;
        ++n;
        if (read)
            *read = n;
        if (!table.MoveNext())
            return -1;
    }
    return n;
}

// The run inside one storage batch: false when something failed, nothing of it then kept.
struct ImportRun {
    // The references are to RunImport's arguments and its result, so a run must not outlive that
    // call.
    OutsideTable& table;
    const ImExSetup& setup;
    int64_t rowCount;
    const ImExProgress& progress;
    ImExResult& result;
    int64_t row = 0;  // the outside row being read, from 1

    // Puts the current row into the message, so row must already point at the failing one. The
    // false it returns lets Run leave with a single return statement.
    bool Fail(int32_t number, const QString& why)
    {
        result.Error = {number, Joined(GetText(357, 5), GetFileName(setup.File), QString::number(row), why)};
        return false;
    }

    // Expects what RunImport has checked: a known form, a target the user may write to, and the
    // table standing on its first row. Each return through Fail leaves the batch uncommitted.
    bool Run()
    {
        ModelState& m = Model();
        const int16_t formIndex = static_cast<int16_t>(GetFormIndex(setup.FormID));
        const FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
        const int32_t targetID = CheckedInt32(ValD(setup.Where)).value_or(0);
        const UserDef* user = CurrentUser();
        const int32_t userID = user ? user->ID : 0;
        StorageBatch batch;
        RootData folder;
        LoadRootEl(targetID, folder, 0, false);
        if (setup.Clear && folder.RecordCount > 0) {
            // Records it refuses stay; the new ones come after them.
            const std::vector<int32_t> ids(folder.RecordIDs.begin(),
                                           folder.RecordIDs.begin() + folder.RecordCount);
            DeleteRecords(m.RecordNow, folder, folder.RecordCount, ids, false, false, false);
            // Read again so that RecordCount and the list show the records that stayed; new rows
            // are appended after them.
            LoadRootEl(targetID, folder, 0, true);
        }
        // The rows one folder has to take at most. The target itself is used only when it is not
        // the top folder and can take this many; otherwise the rows go into folders made for them.
        const int64_t room = std::min<int64_t>(rowCount, kMaxRootRecords);
        bool newFolder =
            folder.ID == kTopRootID || !CanAddRecords(folder, static_cast<int32_t>(room), true, true);
        if (!newFolder)
            GrowRootIdArray(
                folder, static_cast<int32_t>(std::min<int64_t>(folder.RecordCount + room, kMaxRootRecords)));
        int part = 1;
        const int columns = static_cast<int>(table.Columns().size());
        // Columns without a map entry, and map entries without a column, are left out.
        const int mapped = std::min<int>(columns, static_cast<int>(setup.FieldMap.size()));
        while (!table.Eof()) {
            ++row;
            if (newFolder) {
                // The folder just filled must be saved before the variable is loaded with the next
                // one, or its list of new records would be lost.
                if (folder.ID != kTopRootID && !SaveRootEl(folder.ID, folder, true))
                    return Fail(kImExWrite, GetText(357, 8));
                // A table "Orders" gives "Orders-1", then "Orders-2". These folders are made with
                // the target's ID, not with that of the previous part.
                QString name = setup.Table + QStringLiteral("-") + QString::number(part);
                bool noShow = true;
                QString icon = QStringLiteral("<ico>root");
                const int32_t id = NewRoot(targetID, m.UserIndexNow, 0, name, noShow, icon);
                if (id < 1) {
                    // The rows up to here stay, with the folders made for them.
                    --row;
                    break;
                }
                result.NewFolders.push_back(id);
                LoadRootEl(id, folder, 0, false);
                GrowRootIdArray(folder, static_cast<int32_t>(
                                            std::min<int64_t>(folder.RecordCount + room, kMaxRootRecords)));
                newFolder = false;
                ++part;
            }
            // Reported at each 50th row: row 50 of 200 gives 25 percent. The lower bound of 1
            // keeps the division away from zero.
            if (progress && row % 50 == 0)
                progress(100.0 * static_cast<double>(row) /
                             static_cast<double>(std::max<int64_t>(rowCount, 1)),
                         0);
            RecordData record = CreateRecordEl(setup.FormID);
            if (record.ID <= 0)
                return Fail(kImExWrite, GetText(357, 8));
            record.RootID = folder.ID;
            // Comes before the cells are read, so that imported values are put over the initial
            // ones. A field whose cell is empty or skipped keeps what it was given here.
            InitNewRecordFields(record, setup.FormID, QString(), m.UserIndexNow);
            for (int j = 0; j < mapped; ++j) {
                const int32_t field = setup.FieldMap[static_cast<size_t>(j)];
                if (field == 0)
                    continue;
                const OutsideCell cell = table.Cell(j);
                if (!cell || cell->isEmpty())
                    continue;
                QString value = cell->left(kMaxCellChars);
                // A text that is no number would be stored as 0; it is skipped, as a failed
                // conversion is, and named at the end.
                if (GetFieldDataType(form, field, false) == kTypeNumber && !IsNumberText(value)) {
                    // Noted without stopping: the row is still stored without this value, and a
                    // later skipped value overwrites the note.
                    result.Error = {kImExNotANumber,
                                    Joined(GetText(357, 11), QString::number(row),
                                           table.Columns()[static_cast<size_t>(j)].Name, value.left(40))};
                    continue;
                }
                ConvertToFieldType(form, field, value);
                if (!value.isEmpty())
                    PutFieldData(record, field, value, -2);
            }
            if (!SaveRecEl(record, userID))
                return Fail(kImExWrite, GetText(357, 8));
            // Listed and counted only once the record is written.
            if (static_cast<int32_t>(folder.RecordIDs.size()) <= folder.RecordCount)
                folder.RecordIDs.resize(static_cast<size_t>(folder.RecordCount) + 1);
            folder.RecordIDs[static_cast<size_t>(folder.RecordCount)] = record.ID;
            ++folder.RecordCount;
            ++result.Count;
            // Takes effect at the next row, if there is one, so a row count that fills a folder
            // exactly makes no empty folder after it.
            if (result.Count % kMaxRootRecords == 0)
                newFolder = true;
            if (!table.MoveNext()) {
                ++row;  // the row that could not be read
                return Fail(table.LastError().Number, table.LastError().Description);
            }
        }
        // Saves the list of the folder filled last, which no later turn of the loop would do. It
        // must come before the commit to belong to the batch.
        if (folder.ID != kTopRootID && !SaveRootEl(folder.ID, folder, true))
            return Fail(kImExWrite, GetText(357, 8));
        if (!batch.Commit())
            return Fail(kImExWrite, GetText(357, 8));
        return true;
    }
};

}  // namespace

// ---- Data formats ----

DataFormatState& DataFormats()
{
    return g_formats;
}

// Leaves the table empty, so DataFormatIndexFor answers -1 until LoadDataFormats has run again.
void ResetDataFormats()
{
    g_formats = DataFormatState();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetDataFormats)

void LoadDataFormats()
{
    DataFormatState& s = DataFormats();
    // Emptied before the file is opened, so a missing file leaves no formats of an earlier load
    // behind.
    s.ExternalDbFormats.clear();
    const QString path = Globals().AppPath + QStringLiteral("data/dataformats.ini");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ReportEvent(ReplaceStar(GetText(357, 9), path), QStringLiteral("warning"));
        return;
    }
    QStringList group;
    bool cut = false;
    while (!file.atEnd()) {
        // A format's line is short; a longer one is cut rather than held whole.
        QString line = QString::fromUtf8(file.readLine(4096));
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        group << line;
        // Four lines make a format and the fourth is not kept. Eleven lines give three formats,
        // the last from its three texts; ten give two formats and a warning.
        if (group.size() < 4)
            continue;
        // Tested when a further full group has been read, so exactly kMaxDataFormats formats load
        // without a warning.
        if (static_cast<int>(s.ExternalDbFormats.size()) >= kMaxDataFormats) {
            ReportEvent(ReplaceStar(GetText(357, 10), path), QStringLiteral("warning"));
            return;
        }
        s.ExternalDbFormats.push_back({group[0], group[1], group[2]});
        group.clear();
    }
    if (!group.isEmpty()) {
        // A last group with its three texts counts; its fourth line is dropped anyway.
        if (group.size() >= 3 && static_cast<int>(s.ExternalDbFormats.size()) < kMaxDataFormats)
            s.ExternalDbFormats.push_back({group[0], group[1], group[2]});
        else
            cut = true;
    }
    if (cut)
        ReportEvent(ReplaceStar(GetText(357, 9), path), QStringLiteral("warning"));
}

int DataFormatIndexFor(const QString& path)
{
    const std::vector<DataFormat>& formats = DataFormats().ExternalDbFormats;
    if (formats.empty())
        return -1;
    int found = 0;
    // Three letters also serve longer suffixes: "book.xlsx" is compared as "lsx" and finds
    // "*.xlsx".
    const QString end = path.right(3);
    // The search runs on after a match, which lets a later format win over an earlier one with the
    // same ending.
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].Pattern.right(3).compare(end, Qt::CaseInsensitive) == 0)
            found = static_cast<int>(i);
    return found;
}

QString DataFormatFilter()
{
    // A description "Text" with the pattern "*.csv" becomes "Text (*.csv)|*.csv"; an empty table
    // gives an empty filter.
    QStringList parts;
    for (const DataFormat& f : DataFormats().ExternalDbFormats)
        parts << f.Description + QStringLiteral(" (") + f.Pattern + QStringLiteral(")|") + f.Pattern;
    return parts.join(u'|');
}

// ---- Definitions ----

int32_t FindImportDefinition(int32_t id)
{
    // Definitions fill the slots 0 to ImExCount - 1 without gaps, and imports and exports share
    // them. The search does not look at the direction, so IDs must be unique across both.
    const DatabaseDef& db = Model().DatabaseNow;
    for (int32_t i = 0; i < db.ImExCount; ++i)
        if (ValD(GetPar(db.ImExDefs[static_cast<size_t>(i)], QStringLiteral("id"))) == id)
            return i;
    return -1;
}

// Appends to both lists without clearing them, one entry to each per definition, so that equal
// positions belong together if the lists start out equally long.
void ListImportDefinitions(bool importFlag, QStringList& keys, QStringList& names)
{
    const DatabaseDef& db = Model().DatabaseNow;
    for (int32_t i = 0; i < db.ImExCount; ++i) {
        const QString& def = db.ImExDefs[static_cast<size_t>(i)];
        if (StrToBool(GetPar(def, QStringLiteral("isimport"))) != importFlag)
            continue;
        // The definition with ID 12 gets the key "ffff12", the form in which
        // RemoveImportDefinitions takes it back.
        keys << QStringLiteral("ffff") +
                    QString::number(ClampedInt64(ValD(GetPar(def, QStringLiteral("id")))));
        names << GetPar(def, QStringLiteral("name"));
    }
}

void RemoveImportDefinitions(const QString& keys)
{
    DatabaseDef& db = Model().DatabaseNow;
    for (const QString& key : keys.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // Looked up anew for each key, because a removal before it may have moved the later
        // definitions.
        const int32_t index = FindImportDefinition(KeyToId(key));
        if (index < 0)
            continue;
        // Closes the gap: removing B from A, B, C leaves A, C, then clears the third slot and
        // lowers the count to 2. NextImExID is left alone, so the removed ID is not given out
        // again.
        for (int32_t i = index; i + 1 < db.ImExCount; ++i)
            db.ImExDefs[static_cast<size_t>(i)] = db.ImExDefs[static_cast<size_t>(i) + 1];
        db.ImExDefs[static_cast<size_t>(db.ImExCount) - 1].clear();
        --db.ImExCount;
    }
}

QString ImExDefinitionText(const ImExSetup& setup, int32_t id, const QString& name, int columnCount)
{
    QString p;
    SetPar(p, QStringLiteral("isimport"), BoolToStr(setup.IsImport));
    // AddImportDefinition passes a newly counted ID here; FindImportDefinition later compares this
    // value as a number.
    SetPar(p, QStringLiteral("id"), QString::number(id));
    SetPar(p, QStringLiteral("name"), name);
    SetPar(p, QStringLiteral("file"), setup.File);
    SetPar(p, QStringLiteral("table"), setup.Table);
    SetPar(p, QStringLiteral("root"), setup.Where);
    SetPar(p, QStringLiteral("form"), QString::number(setup.FormID));
    SetPar(p, QStringLiteral("clear"), setup.Clear ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(p, QStringLiteral("no_complete_msg"),
           setup.NoCompleteMsg ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(p, QStringLiteral("use_script"), setup.UseScript ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(p, QStringLiteral("script"), setup.Script);
    // The number of entries is stored with them, as DefinitionFieldMap relies on it to read them
    // back. Columns beyond the map are written as 0: three columns with the map {5, 8} give 5, 8,
    // 0.
    SetPar(p, QStringLiteral("from_to_idn"), QString::number(columnCount));
    for (int i = 0; i < columnCount; ++i)
        SetPar(p, QStringLiteral("from_to_id") + QString::number(i),
               QString::number(
                   i < static_cast<int>(setup.FieldMap.size()) ? setup.FieldMap[static_cast<size_t>(i)] : 0));
    return p;
}

int32_t AddImportDefinition(const ImExSetup& setup, const QString& name, int columnCount)
{
    DatabaseDef& db = Model().DatabaseNow;
    if (db.ImExCount >= kMaxImExDefs) {
        ShowMessage(GetText(353, 3), kMsgExclamation);
        return 0;
    }
    // Raised before use, so the text, the stored counter and the returned ID agree. A full list
    // has already returned and uses up no ID.
    ++db.NextImExID;
    db.ImExDefs[static_cast<size_t>(db.ImExCount)] =
        ImExDefinitionText(setup, db.NextImExID, name, columnCount);
    ++db.ImExCount;
    return db.NextImExID;
}

std::vector<int32_t> DefinitionFieldMap(const QString& definition)
{
    // The count comes from stored text and sizes the vector, so it is bounded first: -1 gives an
    // empty map instead of a huge size.
    const int32_t n = std::clamp(GetParLong(definition, QStringLiteral("from_to_idn")), 0, kMaxDataFormats);
    std::vector<int32_t> map(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i)
        map[static_cast<size_t>(i)] =
            GetParLong(definition, QStringLiteral("from_to_id") + QString::number(i));
    return map;
}

// ---- The transfer ----

ImExResult RunImport(OutsideDatabase& db, OutsideTable& table, const ImExSetup& setup, int64_t rowCount,
                     const ImExProgress& progress)
{
    // The checks run from form to folder rights, row count and disk space, all before the first
    // write. A run refused by one of them therefore needs no rollback.
    ImExResult result;
    ModelState& m = Model();
    if (GetFormIndex(setup.FormID) < 0) {
        result.Stopped = true;
        result.Error = {kOutsideNotFound, ReplaceStar(GetText(355, 1), QString::number(setup.FormID))};
        return result;
    }
    RootData target;
    LoadRootEl(CheckedInt32(ValD(setup.Where)).value_or(0), target, 0, false);
    // The check a new record of the folder passes.
    if (target.ID <= 0 || GetRootAccessLevel(target, m.UserIndexNow, 0) < 2) {
        result.Stopped = true;
        result.Error = {kImExDenied, ReplaceStar(GetText(357, 3), target.Name)};
        return result;
    }
    OutsideError readError;
    int64_t readRows = 0;
    if (rowCount < 0) {
        // Counted through a second reader, so that counting does not move the caller's table. When
        // it cannot be opened, the reason is taken from the database instead.
        std::unique_ptr<OutsideTable> counting = db.OpenTable(setup.Table);
        rowCount = counting ? CountRows(*counting, nullptr, &readRows) : -1;
        readError = counting ? counting->LastError() : db.LastError();
    }
    // Run starts at the current row, so the table is put back to its first one whether the count
    // was passed in or made here.
    if (rowCount >= 0 && !table.MoveFirst()) {
        rowCount = -1;
        readError = table.LastError();
    }
    if (rowCount < 0) {
        // A row that cannot be read stops the run before anything is written.
        result.Stopped = true;
        result.Error = {readError.Number ? readError.Number : kOutsideDamaged,
                        Joined(GetText(357, 5), GetFileName(setup.File), QString::number(readRows + 1),
                               readError.Description)};
        return result;
    }
    // An empty table ends here as a success with a Count of 0. Since this is before Run, "clear"
    // does not empty the target folder in that case.
    if (rowCount == 0 || table.Eof())
        return result;
    // Without room on the disk nothing starts; the guard says why.
    if (!CheckDiskSpace(false)) {
        result.Stopped = true;
        result.Error = {kImExToldAlready, QString()};
        return result;
    }
    // Kept as a copy because the failure path drops the caches and must then know which folder was
    // open.
    const RootData rootBefore = m.RootNow;
    ImportRun run{table, setup, rowCount, progress, result};
    if (!run.Run()) {
        // The batch rolled the file back; the caches may hold what it no longer does.
        result.Count = 0;
        result.Stopped = true;
        result.NewFolders.clear();
        DropDatabaseCaches();
        m.RootNow = rootBefore;
        if (m.RootNow.ID > 0)
            LoadRootEl(m.RootNow.ID, m.RootNow, 0, true);
    } else if (m.RootNow.ID > 0) {
        // The open folder may be the target or otherwise touched by the run, so its copy in the
        // model is read again.
        LoadRootEl(m.RootNow.ID, m.RootNow, 0, true);
    }
    return result;
}

std::vector<RecordData> ExportRecords(const ImExSetup& setup)
{
    ModelState& m = Model();
    // Where has two forms: "rg" followed by a record source, whose records are narrowed to the
    // form, or the plain number of a folder, whose records are tested one by one below.
    if (setup.Where.startsWith(QLatin1String("rg"))) {
        const std::vector<RecordData> all = LoadRecordsOfSource(setup.Where.mid(2), nullptr, m.RecordNow);
        return FilterRecordRefs(setup.FormID, all);
    }
    std::vector<RecordData> records;
    RootData folder;
    LoadRootEl(CheckedInt32(ValD(setup.Where)).value_or(0), folder, 0, false);
    // Worked out once for the folder and passed to the check of each record.
    const int16_t folderLevel = GetRootAccessLevel(folder, m.UserIndexNow, 0);
    for (int32_t i = 0; i < folder.RecordCount; ++i) {
        RecordData record;
        neLoadZqRec(folder.RecordIDs[static_cast<size_t>(i)], record, false, true);
        // An entry whose record did not load is passed over, as is a record of another form, since
        // the field map fits the setup's form only.
        if (record.ID <= 0 || record.FormID != setup.FormID)
            continue;
        // Records the user may not see stay out of the file.
        if (GetRecordAccessLevel(record, false, m.UserIndexNow, folderLevel) < 1)
            continue;
        records.push_back(std::move(record));
    }
    return records;
}

ImExResult RunExport(OutsideDatabase& db, OutsideTable& table, const ImExSetup& setup,
                     const ImExProgress& progress)
{
    ImExResult result;
    ModelState& m = Model();
    // Collected before the outside file is changed, and before a script gets to run.
    std::vector<RecordData> records = ExportRecords(setup);
    const bool csv = IsCsvFile(setup.File);
    // SQLite and ODBC rows go in one outside transaction; CSV and xlsx files as the layer
    // writes them, a CSV file put back as it was when the run fails.
    const bool transaction = !csv && !IsXlsxFile(setup.File) && db.Execute(QStringLiteral("BEGIN"));
    // New CSV rows are added at the end, so the old size is enough to undo them: a file grown from
    // 1200 to 1500 bytes is cut back to 1200.
    const qint64 oldSize = csv ? QFileInfo(setup.File).size() : 0;
    const QString backup = setup.File + QStringLiteral(".zym-before");
    bool backedUp = false;
    std::unique_ptr<OutsideDatabase> freshDb;
    std::unique_ptr<OutsideTable> freshTable;
    // Where the rows go: the caller's table, or the freshly opened one once a CSV file has been
    // rewritten. Code below must use this pointer and not the parameter.
    OutsideTable* out = &table;
    // The common way out for a failed step. It undoes what was done outside by rollback, by the
    // backup or by cutting the file, and clears the count, so it must be called before the commit.
    const auto fail = [&](const OutsideError& e) {
        if (transaction)
            db.Execute(QStringLiteral("ROLLBACK"));
        // The fresh reader is let go before its file is removed and replaced, the table ahead of
        // the database it came from.
        freshTable.reset();
        freshDb.reset();
        if (backedUp) {
            QFile::remove(setup.File);
            QFile::rename(backup, setup.File);
            backedUp = false;
        } else if (csv) {
            QFile(setup.File).resize(oldSize);
        }
        result.Stopped = true;
        result.Count = 0;
        result.Error = {e.Number ? e.Number : kImExWrite,
                        Joined(GetText(357, 7), GetFileName(setup.File), e.Description)};
        return result;
    };
    if (setup.Clear) {
        if (csv) {
            // A CSV file takes new rows only: it is written again with its line of names.
            QByteArray header;
            OutsideError e;
            // Read while the file is still whole; if this fails, nothing has been changed yet.
            if (!ReadCsvHeader(setup.File, header, e))
                return fail(e);
            // QFile::copy does not overwrite, so a backup left from before would make the copy
            // fail.
            QFile::remove(backup);
            if (!QFile::copy(setup.File, backup))
                return fail({kImExWrite, GetText(357, 8)});
            // Set only after the copy succeeded, because fail removes the export file on the
            // strength of this flag.
            backedUp = true;
            QFile again(setup.File);
            if (!again.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                again.write(header) != header.size() || !again.flush())
                return fail({kImExWrite, again.errorString()});
            // Closed before the file is opened again through the outside layer, which is needed
            // because the caller's table was opened on the old content.
            again.close();
            freshDb = OpenOutsideDatabase(setup.File, &e);
            freshTable = freshDb ? freshDb->OpenTable(setup.Table) : nullptr;
            if (!freshTable)
                return fail(freshDb ? freshDb->LastError() : e);
            out = freshTable.get();
        } else if (!db.Execute(QStringLiteral("DELETE FROM ") + db.QuoteIdentifier(setup.Table))) {
            // Row by row only when the one statement failed. A table that keeps its rows (a
            // workbook) does not stop the run, but the user is told that it was not emptied.
            bool cleared = out->MoveFirst();
            // Ends at the first row that cannot be deleted or passed. The rows that remain stay in
            // the table, and the new ones are added to them.
            while (cleared && !out->Eof())
                cleared = out->Delete() && out->MoveNext();
            if (!cleared)
                result.Error = out->LastError().Number ? out->LastError() : db.LastError();
        }
    }
    if (setup.UseScript) {
        // The script writes the rows itself through the shared record set.
        ActionContext context;
        // The field map and the collected records play no part in this branch, and Count stays 0
        // because the script's rows are not counted here.
        RunAction(setup.Script, m.RecordNow, nullptr, context, false, false);
        if (transaction && !db.Execute(QStringLiteral("COMMIT")))
            return fail(db.LastError());
        if (backedUp)
            QFile::remove(backup);
        return result;
    }
    // Taken from the table actually written to, which may be the freshly opened one.
    const int columns = static_cast<int>(out->Columns().size());
    const int mapped = std::min<int>(columns, static_cast<int>(setup.FieldMap.size()));
    const size_t count = records.size();
    // Kept apart from result.Count until the commit, so that rows are not reported as kept too
    // early.
    int32_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        // Stays below 98 percent to leave room for the flush and the commit: record 50 of 99 gives
        // 98 * 50 / 100 = 49.
        if (progress && i % 10 == 0)
            progress(98.0 * static_cast<double>(i) / static_cast<double>(count + 1), 1);
        RecordData& record = records[i];
        // AddNew begins a row, SetCell fills it and Update stores it. A failure in the first two
        // stops the run; only Update can have a single row refused.
        if (!out->AddNew())
            return fail(out->LastError());
        for (int j = 0; j < mapped; ++j) {
            const int32_t field = setup.FieldMap[static_cast<size_t>(j)];
            if (field == 0)
                continue;
            // An empty text is not written, which leaves the cell as AddNew made it.
            const QString text = GetFieldText(record, field, false, false, QString());
            if (!text.isEmpty() && !out->SetCell(j, text))
                return fail(out->LastError());
        }
        if (!out->Update()) {
            if (!RefusedRowOnly(out->LastError()))
                return fail(out->LastError());
            // The record is named by its ID and the run goes on, so Error can be set while Stopped
            // is false. The last refusal is the one that remains.
            ++result.SkippedRows;
            result.SkippedNames << QString::number(record.ID);
            result.Error = out->LastError();
            continue;
        }
        ++written;
    }
    // A row counts once it is committed; a workbook is written out here, so that its rows are
    // in the file when the export says so and a failed write is told.
    if (!out->Flush())
        return fail(out->LastError());
    if (transaction && !db.Execute(QStringLiteral("COMMIT")))
        return fail(db.LastError());
    // Removed last, when no step is left that would need it for undoing the run.
    if (backedUp)
        QFile::remove(backup);
    result.Count = written;
    return result;
}

// ---- Counting on a worker ----

OutsideRowCounter::~OutsideRowCounter()
{
    // Destroying a std::thread that is still joinable ends the program, so the worker is stopped
    // and joined first.
    Stop();
}

bool OutsideRowCounter::Start(const QString& path, const QString& table)
{
    // Ends a count still running, since the worker uses the reader that is replaced below.
    Stop();
    OutsideError e;
    db_ = OpenOutsideDatabase(path, &e);
    table_ = db_ ? db_->OpenTable(table) : nullptr;
    if (!table_) {
        table_.reset();
        db_.reset();
        return false;
    }
    // Set before the thread exists; afterwards the worker writes done_ and count_ itself. The -1
    // keeps an older result from being taken for the new one.
    stop_ = false;
    done_ = false;
    count_ = -1;
    started_ = true;
    // The worker owns the reader until it ends: nothing of the model is touched there.
    worker_ = std::thread([this] {
        const int64_t n = CountRows(*table_, &stop_);
        // Stored before done_, so whoever sees Done() answer true also finds the final number in
        // Count().
        count_ = n;
        done_ = true;
    });
    return true;
}

void OutsideRowCounter::Stop()
{
    // The worker is joined before its table and database are released, as it may still be reading
    // from them. The flag makes it leave at the next row.
    if (worker_.joinable()) {
        stop_ = true;
        worker_.join();
    }
    started_ = false;
    table_.reset();
    db_.reset();
}

int64_t OutsideRowCounter::Wait()
{
    // Waits for the full count and does not ask the worker to stop. Further calls return the same
    // number, and Running() stays true until Stop is called.
    if (worker_.joinable())
        worker_.join();
    return count_.load();
}
