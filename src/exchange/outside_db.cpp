/*
 * Opens files of several formats behind the interfaces OutsideDatabase and OutsideTable.
 * OpenOutsideDatabase picks the format from a file's first bytes, then from its suffix: SQLite
 * files are used directly, spreadsheets and Access files come through forward row readers, and CSV
 * texts are parsed here. Formats without SQL of their own are copied into an in-memory SQLite
 * database at the first query, so SQL on all these files ends in RunSqlite. Tables hold one
 * current row, and reaching the end is a success with Eof true. New rows need AddNew, SetCell and
 * Update in that order; faults are stored for LastError.
 */
#include "exchange/outside_db.h"

#include "exchange/outside_child.h"
#include "exchange/outside_forward.h"
#include "exchange/outside_xlsx.h"

#include "common/number_text_helpers.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/late_library.h"
#include "startup/event_report.h"
#include "platform/vb/vb_codepage.h"
#include "startup/text_table.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstring>
#include <map>

namespace {

// The text group that the item numbers given to Described and OnFile belong to.
constexpr int kTexts = 3610;

QString Described(int item, const QString& value)
{
    return ReplaceStar(GetText(kTexts, item), value);
}

// "path: what happened", so that every error names its file.
QString OnFile(const QString& file, int item, const QString& value = QString())
{
    return file + QStringLiteral(": ") + Described(item, value);
}

void SetError(OutsideError* error, int32_t number, const QString& description)
{
    if (error)
        *error = {number, description};
}

// One connection of our own: no extensions, no functions run from the file's schema, no
// other files attached (the program's own database among them).
void HardenConnection(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // With no attachments allowed, an ATTACH inside a script's SQL fails.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // A lock held by another program is waited for up to two seconds before SQLite answers that
    // the file is busy.
    sqlite3_busy_timeout(db, 2000);
}

// Owns one prepared statement and finalizes it on every way out of a function. Finalizing null
// does nothing, so a failed prepare needs no special case. It cannot be copied, since two owners
// would finalize the same statement twice.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

OutsideCell SqliteCell(sqlite3_stmt* stmt, int column)
{
    // Asks for the type of the stored value, not of the column: SQLite lets every cell of a column
    // have its own type.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        // The shortest digits that read back as the same number: 0.1 gives "0.1" and not
        // "0.10000000000000001".
        return QString::number(sqlite3_column_double(stmt, column), 'g', QLocale::FloatingPointShortest);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    default:
        return std::nullopt;  // null and binary cells
    }
}

// index counts from 1, as SQLite numbers its parameters.
void BindCell(sqlite3_stmt* stmt, int index, const OutsideCell& value)
{
    if (!value) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QByteArray utf8 = value->toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when this returns, before
    // the statement is stepped.
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// SQLite keeps only the outcome of the latest call on a connection, so this has to run before any
// other call on db.
OutsideError SqliteError(sqlite3* db)
{
    return {sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))};
}

// A quote inside the name is doubled, so that the name cannot end early: a"b becomes "a""b".
QString SqliteQuote(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Runs one statement of sql on db; writes are refused with the read-only error of readOnlyName
// when it is not empty.
bool RunSqlite(sqlite3* db, const QString& sql, const QStringList& values,
               const std::function<bool(const QStringList&, const QStringList&)>& onRow, QStringList* names,
               const QString& readOnlyName, OutsideError& error)
{
    const QByteArray text = sql.toUtf8();
    Statement s;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &s.stmt, &tail) !=
        SQLITE_OK) {
        error = SqliteError(db);
        return false;
    }
    // SQLite compiles the first statement and points tail at the rest. Anything but blanks there
    // is refused before the first statement runs, so "DELETE FROM a; DELETE FROM b" deletes
    // nothing. A closing semicolon belongs to the statement and leaves the tail empty.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        error = {SQLITE_MISUSE, Described(9, QString())};
        return false;
    }
    if (!s.stmt)
        return true;  // blanks or a comment only
    // The compiled statement is asked, not the first word of the text, so that a WITH that leads
    // into a DELETE is refused as well.
    if (!readOnlyName.isEmpty() && !sqlite3_stmt_readonly(s.stmt)) {
        error = {kOutsideReadOnly, Described(3, readOnlyName)};
        return false;
    }
    // Values beyond the number of marks are ignored, and marks without a value stay null: "a = ?
    // AND b = ?" with one value compares b with null, which matches no row.
    const int params = sqlite3_bind_parameter_count(s.stmt);
    for (int i = 0; i < params && i < values.size(); ++i)
        BindCell(s.stmt, i + 1, values[i]);
    QStringList columns;
    const int count = sqlite3_column_count(s.stmt);
    for (int c = 0; c < count; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(s.stmt, c));
    // Filled before the first step, so that a query without rows still gives its column names.
    if (names)
        *names = columns;
    for (;;) {
        const int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            error = SqliteError(db);
            return false;
        }
        QStringList row;
        // Rows handed to onRow are plain texts: a null or binary cell arrives as an empty text.
        for (int c = 0; c < count; ++c)
            row << SqliteCell(s.stmt, c).value_or(QString());
        // A false from onRow ends the query early and still counts as success. Without an onRow
        // the statement is stepped to its end all the same, which is how writes are carried out.
        if (onRow && !onRow(columns, row))
            return true;
    }
}

bool IsOwnDatabaseFile(const QString& path)
{
    const SerializerState& s = Serializer();
    if (!s.DBFileOpen || s.DBFilePath.isEmpty())
        return false;
    // Canonical paths see through links and "..", so the program's own file is recognised under
    // another name. An empty result, for a file that does not exist, must match nothing, or two
    // missing files would look the same.
    const QString own = QFileInfo(s.DBFilePath).canonicalFilePath();
    return !own.isEmpty() && own == QFileInfo(path).canonicalFilePath();
}

// ----------------------------------------------------------------------------------------
// SQLite files

class SqliteTable final : public OutsideTable {
public:
    // read_ runs forward only, and index_ is the current row counted from 0. done_ means that the
    // statement has given its last row, eof_ that the position is past it; after MoveLast the
    // first is true and the second false. db is borrowed from the SqliteDatabase.
    SqliteTable(sqlite3* db, QString name, bool hasRowid, bool readOnly)
        : db_(db), name_(std::move(name)), hasRowid_(hasRowid), readOnly_(readOnly)
    {}

    // Naming rowid makes the prepare fail for a table without row IDs. OpenTable relies on this
    // failure to open such a table again as read only.
    bool Prepare()
    {
        const QString sql = QStringLiteral("SELECT ") + (hasRowid_ ? QStringLiteral("rowid, ") : QString()) +
                            QStringLiteral("* FROM ") + SqliteQuote(name_);
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), -1, &read_.stmt, nullptr) != SQLITE_OK)
            return FailSqlite();
        // The row ID stands in front of the table's own columns and is hidden from callers: their
        // column 0 is result column 1 here.
        const int first = hasRowid_ ? 1 : 0;
        for (int c = first; c < sqlite3_column_count(read_.stmt); ++c) {
            // Null for a column that is an expression, as in many views; its type is then empty.
            const char* type = sqlite3_column_decltype(read_.stmt, c);
            columns_.push_back({QString::fromUtf8(sqlite3_column_name(read_.stmt, c)),
                                type ? QString::fromUtf8(type) : QString()});
        }
        return true;
    }

    const std::vector<OutsideColumn>& Columns() const override { return columns_; }

    // An empty table is a success too: the first Step finds no row and sets Eof.
    bool MoveFirst() override
    {
        sqlite3_reset(read_.stmt);
        index_ = -1;
        done_ = false;
        needSeek_ = false;
        return Step();
    }

    bool MoveNext() override
    {
        // A write has reset the statement, so the current row is looked up again first: after an
        // update of row 2 the rows 0 to 2 are read again, and the step below gives row 3.
        if (needSeek_ && !Seek(index_))
            return false;
        if (eof_)
            return true;
        return Step();
    }

    // Steps forward where it can; any other move reads anew up to the target's number, so going
    // back costs as much as reading all the rows before it. At row 5, Move(-2) reads rows 0 to 3.
    // Past the end of 4 rows index_ is 4, so Move(-1) lands on row 3, the last.
    bool Move(int64_t rows) override
    {
        const int64_t target = index_ + rows;
        if (rows < 0 || needSeek_ || eof_)
            return Seek(target);
        for (int64_t i = 0; i < rows && !eof_; ++i)
            if (!Step())
                return false;
        return true;
    }

    bool MoveLast() override
    {
        if (!MoveFirst())
            return false;
        if (eof_)
            return true;
        // Step to the end, keeping the last row read.
        for (;;) {
            std::vector<OutsideCell> cells = cells_;
            const int64_t rowid = rowid_;
            if (!Step())
                return false;
            if (eof_) {
                cells_ = std::move(cells);
                rowid_ = rowid;
                eof_ = false;
                // Step counted one past the last row: with 4 rows index_ is 4 and goes back to 3.
                // done_ stays set, so that the next MoveNext reports the end without stepping the
                // finished statement.
                --index_;
                done_ = true;
                return true;
            }
        }
    }

    bool Eof() const override { return eof_; }
    // Counts the rows reached so far, not the table's size: with ten rows it is 1 after MoveFirst
    // and 10 after MoveLast.
    int64_t RecordCount() const override { return known_; }

    OutsideCell Cell(int column) const override
    {
        if (eof_ || column < 0 || column >= static_cast<int>(cells_.size()))
            return std::nullopt;
        return cells_[static_cast<size_t>(column)];
    }

    // Nothing is written before Update. Another AddNew or Edit in between drops the cells set so
    // far.
    bool AddNew() override
    {
        if (!Writable())
            return false;
        pending_.assign(columns_.size(), std::nullopt);
        // Marks which columns were set, so that an insert names these alone and the others take
        // the table's defaults.
        changed_.assign(columns_.size(), false);
        adding_ = editing_ = true;
        return true;
    }

    bool Edit() override
    {
        if (!Writable())
            return false;
        if (eof_ || index_ < 0)
            return Fail(kOutsideNoRow, Described(8, name_));
        // Starts from the current cells, so that after Update they can stand as the current row,
        // set and unset ones alike.
        pending_ = cells_;
        changed_.assign(columns_.size(), false);
        adding_ = false;
        editing_ = true;
        return true;
    }

    bool SetCell(int column, const OutsideCell& value) override
    {
        if (!editing_)
            return Fail(kOutsideNoRow, Described(8, name_));
        if (column < 0 || column >= static_cast<int>(pending_.size()))
            return Fail(kOutsideNotFound, Described(13, QString::number(column)));
        pending_[static_cast<size_t>(column)] = value;
        changed_[static_cast<size_t>(column)] = true;
        return true;
    }

    bool Update() override
    {
        if (!editing_)
            return Fail(kOutsideNoRow, Described(8, name_));
        QStringList names;
        std::vector<OutsideCell> values;
        // Only the columns that were set are written. Binary cells were read as null, so writing
        // back a whole row would wipe them.
        for (size_t c = 0; c < columns_.size(); ++c)
            if (changed_[c]) {
                names << SqliteQuote(columns_[c].Name);
                values.push_back(pending_[c]);
            }
        QString sql;
        if (adding_) {
            sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqliteQuote(name_))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(SqliteQuote(name_), names.join(u','),
                                             QStringList(names.size(), QStringLiteral("?")).join(u','));
        } else {
            if (names.isEmpty()) {
                editing_ = false;
                return true;
            }
            // Changing columns a and c gives UPDATE "t" SET "a" = ?, "c" = ? WHERE rowid = ?. Both
            // texts go into one arg call, so that a "%2" inside a table's name is not taken for a
            // place to fill.
            sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                      .arg(SqliteQuote(name_), names.join(QStringLiteral(" = ?, ")));
        }
        // On a failure the edit stays open with its cells, so that the caller can correct one and
        // call Update again.
        if (!Write(sql, values))
            return false;
        // After an insert the current row stays the old one; the new row is not moved to.
        if (!adding_)
            cells_ = pending_;
        editing_ = false;
        return true;
    }

    bool Delete() override
    {
        if (!Writable())
            return false;
        if (eof_ || index_ < 0)
            return Fail(kOutsideNoRow, Described(8, name_));
        if (!Write(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(SqliteQuote(name_)), {}))
            return false;
        // The row after the deleted one takes its place.
        --index_;
        // Without cells, Cell gives null until the next move reads a row.
        cells_.clear();
        return true;
    }

private:
    bool FailSqlite()
    {
        error_ = SqliteError(db_);
        return false;
    }

    // Rows are found again by their row ID, so a table without one cannot be written to, even in a
    // writable file.
    bool Writable()
    {
        if (readOnly_ || !hasRowid_)
            return Fail(kOutsideReadOnly, Described(3, name_));
        return true;
    }

    bool Step()
    {
        // Stepping a finished statement would start it again from the first row, so the end is
        // answered from done_.
        if (done_) {
            eof_ = true;
            ++index_;
            return true;
        }
        const int rc = sqlite3_step(read_.stmt);
        if (rc == SQLITE_DONE) {
            // Past the end: one move back is the last row.
            eof_ = true;
            done_ = true;
            // index_ still stands on the last row here, so index_ + 1 is the number of rows: 4 for
            // last row 3.
            known_ = std::max(known_, index_ + 1);
            ++index_;
            return true;
        }
        if (rc != SQLITE_ROW) {
            eof_ = true;
            return FailSqlite();
        }
        eof_ = false;
        ++index_;
        known_ = std::max(known_, index_ + 1);
        const int first = hasRowid_ ? 1 : 0;
        rowid_ = hasRowid_ ? sqlite3_column_int64(read_.stmt, 0) : 0;
        cells_.clear();
        for (int c = first; c < sqlite3_column_count(read_.stmt); ++c)
            cells_.push_back(SqliteCell(read_.stmt, c));
        return true;
    }

    // Reads anew up to the row of index target (before the first: at its end).
    bool Seek(int64_t target)
    {
        if (!MoveFirst())
            return false;
        if (target < 0) {
            eof_ = true;
            return true;
        }
        // A target beyond the rows is no failure: the loop stops at the end, with Eof true.
        while (!eof_ && index_ < target)
            if (!Step())
                return false;
        return true;
    }

    bool Write(const QString& sql, const std::vector<OutsideCell>& values)
    {
        // The read stays still while its table changes; the next move reads anew.
        sqlite3_reset(read_.stmt);
        needSeek_ = true;
        done_ = false;
        const QByteArray text = sql.toUtf8();
        Statement s;
        if (sqlite3_prepare_v2(db_, text.constData(), -1, &s.stmt, nullptr) != SQLITE_OK)
            return FailSqlite();
        int i = 1;
        for (const OutsideCell& v : values)
            BindCell(s.stmt, i++, v);
        // UPDATE and DELETE end in "rowid = ?", which follows the values: after two changed cells
        // i is 3 here. adding_ stays set once an insert is done, so editing_ has to be asked as
        // well.
        if (!adding_ || !editing_)
            sqlite3_bind_int64(s.stmt, i, rowid_);
        if (sqlite3_step(s.stmt) != SQLITE_DONE)
            return FailSqlite();
        if (adding_ && editing_ && known_ >= 0 && done_)
            ++known_;
        return true;
    }

    sqlite3* db_;
    QString name_;
    bool hasRowid_;
    bool readOnly_;
    Statement read_;
    std::vector<OutsideColumn> columns_;
    std::vector<OutsideCell> cells_;
    int64_t rowid_ = 0;
    int64_t index_ = -1;
    int64_t known_ = 0;
    bool eof_ = true;
    bool done_ = false;
    bool needSeek_ = false;
    bool adding_ = false;
    bool editing_ = false;
    std::vector<OutsideCell> pending_;
    std::vector<bool> changed_;
};

class SqliteDatabase final : public OutsideDatabase {
public:
    // sqlite3_close_v2 accepts null and puts the real close off until the last statement of a
    // table still open is finalized.
    ~SqliteDatabase() override { sqlite3_close_v2(db_); }

    bool Open(const QString& path, OutsideError* error)
    {
        path_ = path;
        readOnly_ = !QFileInfo(path).isWritable();
        const int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
        // Without the create flag a missing file is an error and no empty database is made in its
        // place. SQLite may hand out a connection even when the open fails; it sits in db_ and the
        // destructor closes it.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            SetError(error, kOutsideDamaged, OnFile(path, 1, path));
            return false;
        }
        HardenConnection(db_);
        // A damaged file shows at its first read.
        if (!RunSqlite(db_, QStringLiteral("SELECT count(*) FROM sqlite_schema"), {}, {}, nullptr, QString(),
                       error_)) {
            SetError(error, kOutsideDamaged,
                     OnFile(path, 1, path) + QStringLiteral(" ") + error_.Description);
            return false;
        }
        return true;
    }

    QStringList TableNames() override
    {
        QStringList names;
        RunSqlite(
            db_,
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') ORDER BY rowid"),
            {},
            [&](const QStringList&, const QStringList& row) {
                names << row[0];
                return true;
            },
            nullptr, QString(), error_);
        return names;
    }

    std::unique_ptr<OutsideTable> OpenTable(const QString& name) override
    {
        QString type;
        // The name is bound as a value and compared without regard to case; the callback's false
        // stops after the first match.
        RunSqlite(
            db_, QStringLiteral("SELECT type FROM sqlite_schema WHERE name = ? COLLATE NOCASE"), {name},
            [&](const QStringList&, const QStringList& row) {
                type = row[0];
                return false;
            },
            nullptr, QString(), error_);
        // type is empty when nothing has the name. Indexes and triggers, which stand in the same
        // list, are refused here too.
        if (type != QLatin1String("table") && type != QLatin1String("view")) {
            Fail(kOutsideNotFound, OnFile(path_, 2, name));
            return nullptr;
        }
        // Views and tables without row IDs are read only.
        auto table = std::make_unique<SqliteTable>(db_, name, type == QLatin1String("table"), readOnly_);
        if (type != QLatin1String("table") || !table->Prepare()) {
            table = std::make_unique<SqliteTable>(db_, name, false, true);
            if (!table->Prepare()) {
                // The caller gets no table and can ask only the database for the error, so it is
                // carried over before the table is dropped.
                error_ = table->LastError();
                return nullptr;
            }
        }
        return table;
    }

    bool QueryNames(const QString& sql, const QStringList& values,
                    const std::function<bool(const QStringList&, const QStringList&)>& onRow,
                    QStringList* names) override
    {
        // A name is passed only for a file that cannot be written to, and RunSqlite then refuses
        // writes; a writable file takes them.
        return RunSqlite(db_, sql, values, onRow, names, readOnly_ ? path_ : QString(), error_);
    }

    bool ReadOnly() const override { return readOnly_; }

private:
    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
};

// The tables of db copied into a new in-memory SQLite database, so that SQL runs on formats
// that have none of their own. Every column takes the SQL type given: "TEXT" keeps texts as
// they are (CSV), "NUMERIC" compares the numbers of a spreadsheet as numbers.
bool CopyIntoMemory(OutsideDatabase& db, const QStringList& tables, const QString& type, sqlite3*& copy,
                    OutsideError& error)
{
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
        SQLITE_OK) {
        // Even a failed open can leave a connection, which holds the error text: it is read first
        // and closed after.
        error = SqliteError(copy);
        sqlite3_close_v2(copy);
        copy = nullptr;
        return false;
    }
    HardenConnection(copy);
    const auto exec = [&](const QString& sql) {
        return RunSqlite(copy, sql, {}, {}, nullptr, QString(), error);
    };
    // One transaction around all tables, so that the rows are not committed one by one.
    bool ok = exec(QStringLiteral("BEGIN"));
    for (const QString& tableName : tables) {
        if (!ok)
            break;
        auto rows = db.OpenTable(tableName);
        if (!rows) {
            error = db.LastError();
            ok = false;
            break;
        }
        // Column names as SQL can name them: an empty or repeated one gets its number.
        QStringList names;
        for (size_t c = 0; c < rows->Columns().size(); ++c) {
            // SQLite compares column names without regard to case, and CREATE TABLE fails on a
            // repeated one. The columns "id", "" and "ID" become "id", "Field2" and "Field3".
            QString n = rows->Columns()[c].Name.trimmed();
            if (n.isEmpty() || names.contains(n, Qt::CaseInsensitive))
                n = QStringLiteral("Field%1").arg(c + 1);
            names << n;
        }
        QStringList quoted;
        for (const QString& n : names)
            quoted << SqliteQuote(n);
        const QString table = SqliteQuote(tableName);
        // SQL has no table without columns, so an empty sheet gets one column and no rows. A query
        // that names it then finds an empty table, not an error.
        if (names.isEmpty())
            quoted << SqliteQuote(QStringLiteral("Field1"));
        // The join puts the type between the names and the last piece adds it after the final one:
        // "a" TEXT, "b" TEXT.
        ok = exec(QStringLiteral("CREATE TABLE %1 (%2)")
                      .arg(table, quoted.join(QLatin1Char(' ') + type + QStringLiteral(", ")) +
                                      QLatin1Char(' ') + type));
        if (!ok || names.isEmpty())
            continue;
        const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                      .arg(table, QStringList(names.size(), QStringLiteral("?")).join(u','))
                                      .toUtf8();
        Statement s;
        ok = sqlite3_prepare_v2(copy, insert.constData(), -1, &s.stmt, nullptr) == SQLITE_OK;
        if (!ok)
            error = SqliteError(copy);
        ok = ok && rows->MoveFirst();
        if (!rows->LastError().Description.isEmpty())
            error = rows->LastError();
        while (ok && !rows->Eof()) {
            // SQLite refuses new values for a statement that has been stepped and not reset.
            sqlite3_reset(s.stmt);
            // Every column is bound for every row: the values of the row before survive a reset
            // and would show up in a shorter row.
            for (int c = 0; c < static_cast<int>(names.size()); ++c)
                BindCell(s.stmt, c + 1, rows->Cell(c));
            ok = sqlite3_step(s.stmt) == SQLITE_DONE;
            if (!ok)
                error = SqliteError(copy);
            else if (!(ok = rows->MoveNext()))
                error = rows->LastError();
        }
    }
    ok = ok && exec(QStringLiteral("COMMIT"));
    if (!ok) {
        // An error already noted says more than the connection's latest state, so that one is
        // taken only when nothing was stored.
        if (error.Number == 0)
            error = SqliteError(copy);
        sqlite3_close_v2(copy);
        // A half-filled copy is thrown away. With copy null again, the next query builds it anew.
        copy = nullptr;
    }
    return ok;
}

// ----------------------------------------------------------------------------------------
// Read-only files read forward by a row reader (spreadsheets, Access files)

using ReaderFactory = std::function<std::unique_ptr<OutsideRowReader>(QString* error)>;

// Where the new rows of a writable workbook's tables wait until the workbook is rewritten.
class SheetRowSink {
public:
    virtual ~SheetRowSink() = default;
    // The row is only kept here; the file does not change before Flush.
    virtual void Append(int sheet, std::vector<OutsideCell> row) = 0;
    virtual bool Flush(OutsideError& error) = 0;
};

// Serves one sheet through ForwardTable, which gets its rows by Restart and Fetch. Each table owns
// its reader, so two open sheets do not disturb each other's place. New rows do not pass through
// the reader: Update hands them to the sink, which is the database that made this table and has to
// outlive it.
class RowReaderTable final : public ForwardTable {
public:
    RowReaderTable(std::unique_ptr<OutsideRowReader> reader, int sheet, QString name, SheetRowSink* sink)
        : reader_(std::move(reader)), sheet_(sheet), name_(std::move(name)), sink_(sink)
    {}

    bool Start()
    {
        QStringList names, types;
        QString e;
        if (!reader_->OpenSheet(sheet_, names, types, e))
            return Fail(kOutsideDamaged, OnFileOf(e));
        // A reader may give fewer types than names; the columns left over get an empty type.
        for (qsizetype c = 0; c < names.size(); ++c)
            columns_.push_back({names[c], c < types.size() ? types[c] : QString()});
        started_ = true;
        return true;
    }

    const std::vector<OutsideColumn>& Columns() const override { return columns_; }

protected:
    bool Restart() override
    {
        // A fresh table stands before its first row already.
        if (index_ < 0 && started_)
            return true;
        // Start appends the columns, so without this a second pass would list them twice.
        columns_.clear();
        return Start();
    }
    bool Fetch(std::vector<OutsideCell>& cells, OutsideError& error) override
    {
        QString e;
        if (reader_->NextRow(cells, e))
            return true;
        // At the normal end error is left as it was, which is what tells the end from a fault.
        if (!e.isEmpty())
            error = {kOutsideDamaged, OnFileOf(e)};
        return false;
    }

public:
    bool AddNew() override
    {
        if (!sink_)
            return ReadOnlyFault();
        pending_.assign(columns_.size(), std::nullopt);
        adding_ = true;
        return true;
    }
    // A workbook's rows are not found again once written: it takes new rows only.
    bool Edit() override { return sink_ ? Fail(kOutsideReadOnly, OnFile(name_, 20)) : ReadOnlyFault(); }
    // Deleting is refused on the same grounds and with the same errors as editing.
    bool Delete() override { return Edit(); }
    bool SetCell(int column, const OutsideCell& value) override
    {
        if (!sink_)
            return ReadOnlyFault();
        if (!adding_)
            return Fail(kOutsideNoRow, Described(8, name_));
        if (column < 0 || column >= static_cast<int>(pending_.size()))
            return Fail(kOutsideNotFound, Described(13, QString::number(column)));
        pending_[static_cast<size_t>(column)] = value;
        return true;
    }
    bool Update() override
    {
        if (!sink_)
            return ReadOnlyFault();
        if (!adding_)
            return Fail(kOutsideNoRow, Described(8, name_));
        adding_ = false;
        // The cells are moved out, so the next row needs a new AddNew, which sizes pending_ again.
        sink_->Append(sheet_, std::move(pending_));
        pending_.clear();
        return true;
    }
    // A table without a sink has nothing waiting and answers true.
    bool Flush() override
    {
        OutsideError e;
        if (sink_ && !sink_->Flush(e))
            return Fail(e.Number, e.Description);
        return true;
    }

private:
    bool ReadOnlyFault() { return Fail(kOutsideReadOnly, Described(3, name_)); }
    // A reader's own words, after the file's name and our text when it does not name the file.
    QString OnFileOf(const QString& e) const
    {
        return e.startsWith(name_) ? e
                                   : OnFile(name_, 1, name_) + QStringLiteral(" (") + e + QLatin1Char(')');
    }

    std::unique_ptr<OutsideRowReader> reader_;
    int sheet_;
    QString name_;
    SheetRowSink* sink_;  // null for a read-only file
    std::vector<OutsideColumn> columns_;
    std::vector<OutsideCell> pending_;
    bool started_ = false;
    bool adding_ = false;
};

// Holds no open reader: open_ makes a fresh one for each table and for each rewrite. As the sink
// of its own tables it gathers their new rows in pending_ by sheet number, and Flush writes them
// all at once. An empty write path makes the database read only.
class RowReaderDatabase final : public OutsideDatabase, private SheetRowSink {
public:
    // A workbook with a write path takes new rows: it is rewritten there.
    RowReaderDatabase(QString name, qint64 size, ReaderFactory open, std::unique_ptr<OutsideRowReader> first,
                      QString writePath)
        : name_(std::move(name)), size_(size), open_(std::move(open)), sheets_(first->SheetNames()),
          writePath_(std::move(writePath))
    {}
    // The last moment to write waiting rows. A destructor can return nothing, so a failure is
    // reported as an event.
    ~RowReaderDatabase() override
    {
        OutsideError e;
        if (!Flush(e))
            ReportEvent(e.Description, QStringLiteral("error"));
        sqlite3_close_v2(copy_);
    }

    QStringList TableNames() override { return sheets_; }

    std::unique_ptr<OutsideTable> OpenTable(const QString& name) override
    {
        int sheet = -1;
        // The position in sheets_ is also the number the reader opens the sheet by, so the order
        // of the list must stay as the reader gave it.
        for (qsizetype i = 0; i < sheets_.size() && sheet < 0; ++i)
            if (sheets_[i].compare(name, Qt::CaseInsensitive) == 0)
                sheet = static_cast<int>(i);
        if (sheet < 0) {
            Fail(kOutsideNotFound, OnFile(name_, 2, name));
            return nullptr;
        }
        QString e;
        std::unique_ptr<OutsideRowReader> reader = open_(&e);
        if (!reader) {
            Fail(kOutsideDamaged, e);
            return nullptr;
        }
        // Without a write path the table gets no sink and refuses new rows.
        auto table = std::make_unique<RowReaderTable>(
            std::move(reader), sheet, name_,
            writePath_.isEmpty() ? nullptr : static_cast<SheetRowSink*>(this));
        if (!table->Start()) {
            error_ = table->LastError();
            return nullptr;
        }
        return table;
    }

    bool QueryNames(const QString& sql, const QStringList& values,
                    const std::function<bool(const QStringList&, const QStringList&)>& onRow,
                    QStringList* names) override
    {
        if (!copy_) {
            // The size is tested before the copy, since every sheet is read into memory for it.
            if (size_ > kCsvSqlCopyCap)
                return Fail(kOutsideTooLarge, OnFile(name_, 7));
            if (!CopyIntoMemory(*this, sheets_, QStringLiteral("NUMERIC"), copy_, error_))
                return false;
        }
        // name_ is given in any case, so writes are refused even for a writable workbook: they
        // would change the copy and not the file. Rows still waiting in pending_ are not seen by
        // SQL before a Flush.
        return RunSqlite(copy_, sql, values, onRow, names, name_, error_);
    }

    bool ReadOnly() const override { return writePath_.isEmpty(); }

private:
    void Append(int sheet, std::vector<OutsideCell> row) override
    {
        pending_[sheet].push_back(std::move(row));
    }

    // The waiting rows are written once: rows that failed are told once and not written later
    // behind the caller's back (when the database is let go).
    bool Flush(OutsideError& error) override
    {
        if (pending_.empty())
            return true;
        const bool written = Rewrite(error);
        pending_.clear();
        return written;
    }

    // Every sheet's values and the waiting rows into a new workbook beside the old one, which
    // stays with "-prev" before its extension; nothing changes when that fails.
    bool Rewrite(OutsideError& error)
    {
        // The writer is looked up in a separate library at run time. Without it the workbook can
        // still be read, and nothing has been touched yet.
        auto write = reinterpret_cast<WriteXlsxFn>(vb::LateLibraryEntry(kOutsideFilesLibrary, kWriteXlsx));
        if (!write) {
            error = {kOutsideReadOnly, OnFile(name_, 19, QStringLiteral("xlsx"))};
            return false;
        }
        std::vector<OutsideSheetValues> sheets;
        // All sheets are read into memory before any file is made, because the writer takes the
        // workbook as a whole. A read fault in any sheet therefore leaves the disk as it was.
        for (qsizetype i = 0; i < sheets_.size(); ++i) {
            QString e;
            std::unique_ptr<OutsideRowReader> reader = open_(&e);
            OutsideSheetValues values;
            values.Name = sheets_[i];
            QStringList types;
            if (!reader || !reader->OpenSheet(static_cast<int>(i), values.Columns, types, e)) {
                error = {kOutsideDamaged, e};
                return false;
            }
            std::vector<OutsideCell> row;
            while (reader->NextRow(row, e))
                values.Rows.push_back(row);
            if (!e.isEmpty()) {
                error = {kOutsideDamaged, e};
                return false;
            }
            // Waiting rows go behind the sheet's own: 10 rows and 2 new ones are written as 12.
            // The lookup adds an empty entry for a sheet without new rows, which Flush clears with
            // the rest.
            for (std::vector<OutsideCell>& added : pending_[static_cast<int>(i)])
                values.Rows.push_back(std::move(added));
            sheets.push_back(std::move(values));
        }
        const QFileInfo info(writePath_);
        // A name of its own beside the workbook, so that the rename stays on one disk.
        QTemporaryFile made(info.absolutePath() + QStringLiteral("/.XXXXXX.xlsx"));
        if (!made.open()) {
            error = {kOutsideReadOnly, OnFile(name_, 11, made.errorString())};
            return false;
        }
        // The temporary file is to become the workbook, so it must outlive this object. From here
        // on each failure removes it by hand.
        made.setAutoRemove(false);
        const QString temp = made.fileName();
        made.close();
        // "stock.xlsx" is kept as "stock-prev.xlsx", and "a.b.xlsx" as "a.b-prev.xlsx".
        const QString prev = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                             QStringLiteral("-prev.") + info.suffix();
        QString why;
        if (!write(temp, sheets, &why)) {
            QFile::remove(temp);
            error = {kOutsideReadOnly, OnFile(name_, 11, why)};
            return false;
        }
        // QFile::rename does not replace an existing file, so the copy kept by the last rewrite
        // has to go first.
        QFile::remove(prev);
        if (!QFile::rename(writePath_, prev) || !QFile::rename(temp, writePath_)) {
            // When the second rename failed, the workbook's name is free and the old file moves
            // back to it. When the first one failed, the workbook never moved and stays alone.
            if (!QFileInfo::exists(writePath_))
                QFile::rename(prev, writePath_);
            QFile::remove(temp);
            error = {kOutsideReadOnly, OnFile(name_, 11, writePath_)};
            return false;
        }
        // SQL reads the workbook as it is now.
        sqlite3_close_v2(copy_);
        copy_ = nullptr;
        return true;
    }

    QString name_;
    qint64 size_;
    ReaderFactory open_;
    QStringList sheets_;
    QString writePath_;
    std::map<int, std::vector<std::vector<OutsideCell>>> pending_;
    sqlite3* copy_ = nullptr;
};

std::unique_ptr<OutsideDatabase> ReaderDatabase(const QString& name, qint64 size, ReaderFactory open,
                                                OutsideError* error, const QString& writePath = QString())
{
    QString e;
    // Opening once at the start shows a file that cannot be read right away and gives the list of
    // sheets; this reader is then let go.
    std::unique_ptr<OutsideRowReader> first = open(&e);
    if (!first) {
        SetError(error, kOutsideDamaged, e);
        return nullptr;
    }
    return std::make_unique<RowReaderDatabase>(name, size, std::move(open), std::move(first), writePath);
}

// ----------------------------------------------------------------------------------------
// CSV files

// Bytes of a device read in pieces, so that a file is never held whole.
class ByteSource {
public:
    // Keeps a reference only, so the device has to live longer than the source.
    explicit ByteSource(QIODevice& device) : device_(device) {}

    // Gives 0 to 255, or -1 at the end. The unsigned cast keeps a byte FF from looking like that
    // -1.
    int Get()
    {
        if (pos_ >= buffer_.size() && !Fill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_++]);
    }
    int Peek()
    {
        if (pos_ >= buffer_.size() && !Fill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    // The device itself is ahead by what is buffered. base_ is the place of the buffer's first
    // byte: with base_ 65536 and pos_ 10 the next byte is number 65546.
    qint64 Offset() const { return base_ + pos_; }
    void Seek(qint64 offset)
    {
        device_.seek(offset);
        // The buffer must be empty here, since Fill adds its size to base_ before the next read.
        buffer_.clear();
        pos_ = 0;
        base_ = offset;
        failed_ = false;
    }
    // A read that failed ends the bytes as the file's end does; this tells the two apart.
    bool Failed() const { return failed_; }
    QString Why() const { return why_; }

private:
    bool Fill()
    {
        // A failed device is not read again until a Seek, so the bytes cannot go on behind a gap.
        if (failed_)
            return false;
        base_ += buffer_.size();
        pos_ = 0;
        buffer_.resize(64 * 1024);
        const qint64 n = device_.read(buffer_.data(), buffer_.size());
        if (n < 0) {
            failed_ = true;
            why_ = device_.errorString();
            buffer_.clear();
            return false;
        }
        buffer_.resize(n);
        return n > 0;
    }

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qint64 base_ = 0;
    bool failed_ = false;
    QString why_;
};

enum class CsvStep { Row, End, Error };

// item 0 stands for no fault, which ReadCsvLayout uses to tell an empty text from a broken one.
// The text's value is the line number unless the system gave words of its own.
struct CsvProblem {
    int item = 0;  // text of the fault
    int64_t line = 0;
    QString why;  // the system's words for a failed read

    QString Value() const { return why.isEmpty() ? QString::number(line) : why; }
};

// Reads one record (RFC 4180: quotes, doubled quotes, CR LF or LF, line breaks inside quotes);
// blank lines are passed over. line counts the lines read.
CsvStep ReadCsvBytes(ByteSource& in, char delimiter, std::vector<QByteArray>& fields, int64_t& line,
                     CsvProblem& problem)
{
    fields.clear();
    // c is the byte already taken but not yet used; each field starts and ends with it in hand.
    int c = in.Get();
    while (c == '\n' || c == '\r') {
        // CR LF is one line break, so that line numbers match what an editor shows.
        if (c == '\r' && in.Peek() == '\n')
            in.Get();
        ++line;
        c = in.Get();
    }
    if (c == -1)
        return CsvStep::End;
    for (;;) {
        QByteArray field;
        if (c == '"') {
            // An unclosed quote is noticed only at the end of the text, so the line where it was
            // opened is kept for the message. line counts finished lines, hence the 1.
            const int64_t opened = line + 1;
            for (;;) {
                c = in.Get();
                if (c == -1) {
                    problem = {6, opened};
                    return CsvStep::Error;
                }
                if (c == '"') {
                    // A doubled quote stands for one: "a""b" gives a"b. The second quote is passed
                    // over here and the first one appended below. A quote followed by anything
                    // else closes the field.
                    if (in.Peek() != '"')
                        break;
                    in.Get();
                } else if (c == '\n') {
                    ++line;
                }
                field.append(static_cast<char>(c));
                // Limits what one forgotten quote can gather, since it would otherwise take in the
                // rest of the file.
                if (field.size() > kCsvFieldCap) {
                    problem = {5, line + 1};
                    return CsvStep::Error;
                }
            }
            c = in.Get();
        }
        // Unquoted text, and any text after a closing quote, is taken as it stands.
        while (c != delimiter && c != '\n' && c != '\r' && c != -1) {
            field.append(static_cast<char>(c));
            if (field.size() > kCsvFieldCap) {
                problem = {5, line + 1};
                return CsvStep::Error;
            }
            c = in.Get();
        }
        fields.push_back(std::move(field));
        // A delimiter promises another field even when nothing follows: the line "a," gives "a"
        // and an empty field.
        if (c == delimiter) {
            c = in.Get();
            continue;
        }
        if (c == '\r' && in.Peek() == '\n')
            in.Get();
        // A last line without a line break is a row, but no line was finished.
        if (c != -1)
            ++line;
        return CsvStep::Row;
    }
}

CsvStep ReadCsvRecord(ByteSource& in, char delimiter, std::vector<QByteArray>& fields, int64_t& line,
                      CsvProblem& problem)
{
    const CsvStep step = ReadCsvBytes(in, delimiter, fields, line, problem);
    if (!in.Failed())
        return step;
    // Not the end of the file: the rows after this one were never read.
    fields.clear();
    problem = {21, line + 1, in.Why()};
    return CsvStep::Error;
}

// What a CSV text is: its encoding, delimiter, line ends and the columns of its first line.
struct CsvLayout {
    bool utf8 = true;
    char delimiter = ',';
    QString lineEnd = QStringLiteral("\r\n");
    qint64 headerStart = 0;  // after a byte-order mark
    // The first byte after the header record, where each MoveFirst goes back to.
    qint64 dataStart = 0;
    int64_t dataLine = 0;  // lines before the first row
    std::vector<OutsideColumn> columns;
    bool endsWithBreak = true;
    bool utf16 = false;  // read through its UTF-8 form, so rows are not added
};

bool StartsWithUtf8Mark(QByteArrayView bytes)
{
    return bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0;
}

// A column's name drops a leading U+FEFF: a file given a second byte-order mark still names
// its first column plainly, and saved imports find their columns by these names.
QString CsvName(const QByteArray& bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : vb::FromAnsi(bytes);
}

// A cell's text. A U+FEFF that starts a cell is the cell's own character: QString::fromUtf8
// would drop it as a byte-order mark, and a cell written with one would read back without it.
QString CsvText(const QByteArray& bytes, bool utf8)
{
    if (utf8 && StartsWithUtf8Mark(bytes))
        return QChar(0xFEFF) + CsvName(bytes, utf8);
    return CsvName(bytes, utf8);
}

// Looks at the device several times: at the whole text for its encoding, at its last byte, at its
// first line for the delimiter, and at its header record. The device therefore has to allow
// seeking, and its position afterwards means nothing to the caller.
bool ReadCsvLayout(QIODevice& device, const QString& name, QChar forced, CsvLayout& layout,
                   OutsideError& error)
{
    // The encoding: UTF-8 with a byte-order mark or when every byte is valid UTF-8.
    device.seek(0);
    const QByteArray head = device.peek(3);
    if (StartsWithUtf8Mark(head)) {
        layout.headerStart = 3;
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8);
        QByteArray piece;
        // The decoder converts only when its result is taken.
        while (!(piece = device.read(64 * 1024)).isEmpty() && !decoder.hasError())
            const QString unused = decoder.decode(piece);
        layout.utf8 = !decoder.hasError();
    }
    if (device.size() > 0) {
        // Update asks for this: a row added behind an unfinished last line needs a line break
        // first.
        device.seek(device.size() - 1);
        layout.endsWithBreak = device.read(1) == "\n";
    }
    device.seek(layout.headerStart);
    // This piece of at most 64 KiB serves to guess the delimiter and the line end; the header
    // itself is read as a record below, since quotes may carry it over several lines.
    const QByteArray first = device.readLine(64 * 1024);
    if (first.trimmed().isEmpty()) {
        error = {kOutsideDamaged, OnFile(name, 4)};
        return false;
    }
    // A delimiter asked for wins, then the .tsv suffix, then the first line: "a;b" is split at the
    // semicolon, but "a;b,c" at the comma, as a comma anywhere in it keeps the default.
    if (!forced.isNull())
        layout.delimiter = static_cast<char>(forced.toLatin1());
    else if (name.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive))
        layout.delimiter = '\t';
    else if (first.contains(';') && !first.contains(','))
        layout.delimiter = ';';
    layout.lineEnd = first.endsWith("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    ByteSource in(device);
    // The looks above have moved the device, and the header starts after a byte-order mark if
    // there is one.
    in.Seek(layout.headerStart);
    std::vector<QByteArray> fields;
    CsvProblem problem;
    if (ReadCsvRecord(in, layout.delimiter, fields, layout.dataLine, problem) != CsvStep::Row) {
        error = {kOutsideDamaged, OnFile(name, problem.item ? problem.item : 4, problem.Value())};
        return false;
    }
    for (const QByteArray& f : fields)
        layout.columns.push_back({CsvName(f, layout.utf8), QStringLiteral("text")});
    // The record's line break has been taken in, so this is where the first row starts: byte 5 for
    // the header "a,b" with CR LF.
    layout.dataStart = in.Offset();
    return true;
}

// The byte order of a text that starts with a UTF-16 byte-order mark, as spreadsheet programs
// save their "Unicode text".
std::optional<QStringConverter::Encoding> Utf16Order(QByteArrayView head)
{
    if (head.size() >= 2 && head[0] == '\xFF' && head[1] == '\xFE')
        return QStringConverter::Utf16LE;
    if (head.size() >= 2 && head[0] == '\xFE' && head[1] == '\xFF')
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// A UTF-16 text is read as the same text in UTF-8 with its mark: the reader of rows takes bytes,
// and a delimiter or a line break would otherwise be half a character.
std::unique_ptr<QIODevice> Utf16AsUtf8(QIODevice& device, QStringConverter::Encoding order)
{
    // The whole text is held in memory more than once here, so its size is limited. The caller
    // tells this null from a file that cannot be opened by the utf16 flag.
    if (device.size() > kCsvSqlCopyCap)
        return nullptr;
    const QByteArray bytes = device.readAll();
    QStringDecoder decode(order, QStringConverter::Flag::Stateless);
    // The two bytes of the mark are cut off, and the UTF-8 mark set below takes their place, so
    // that ReadCsvLayout knows the encoding without a scan.
    const QString text = decode(QByteArrayView(bytes).sliced(2));
    auto b = std::make_unique<QBuffer>();
    b->setData(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    b->open(QIODevice::ReadOnly);
    return b;
}

// The device itself, or for a UTF-16 text its UTF-8 form (null when too large); utf16 tells
// which, since a UTF-16 file is read, never written.
std::unique_ptr<QIODevice> ReadableAsUtf8(std::unique_ptr<QIODevice> device, bool* utf16)
{
    // peek leaves the bytes in place, so a text without the mark is passed on untouched.
    const std::optional<QStringConverter::Encoding> order = Utf16Order(device->peek(2));
    if (utf16)
        *utf16 = order.has_value();
    return order ? Utf16AsUtf8(*device, *order) : std::move(device);
}

// The device of a CSV text; utf16 tells that the file was UTF-16, which is read, never written.
std::unique_ptr<QIODevice> OpenCsvDevice(const QString& path, const QByteArray* buffer, bool* utf16 = nullptr)
{
    std::unique_ptr<QIODevice> device;
    if (buffer) {
        auto b = std::make_unique<QBuffer>();
        b->setData(*buffer);
        b->open(QIODevice::ReadOnly);
        device = std::move(b);
    } else {
        auto f = std::make_unique<QFile>(path);
        // utf16 is not set on this way out, so the caller has to start it as false.
        if (!f->open(QIODevice::ReadOnly))
            return nullptr;
        device = std::move(f);
    }
    return ReadableAsUtf8(std::move(device), utf16);
}

// Parses one record at a time from its own device. index_ is the current row counted from 0, and
// rowStart_ and rowLine_ keep where its reading began, so that MoveLast can come back to it. New
// rows do not go through that device: each Update opens the file by path_ and appends there.
class CsvTable final : public OutsideTable {
public:
    CsvTable(std::unique_ptr<QIODevice> device, const CsvLayout& layout, QString name, QString path)
        : device_(std::move(device)), in_(*device_), layout_(layout), name_(std::move(name)),
          path_(std::move(path))
    {}

    const std::vector<OutsideColumn>& Columns() const override { return layout_.columns; }

    bool MoveFirst() override
    {
        in_.Seek(layout_.dataStart);
        line_ = layout_.dataLine;
        index_ = -1;
        eof_ = false;
        return MoveNext();
    }

    bool MoveNext() override
    {
        if (eof_)
            return true;
        rowStart_ = in_.Offset();
        rowLine_ = line_;
        CsvProblem problem;
        switch (ReadCsvRecord(in_, layout_.delimiter, fields_, line_, problem)) {
        case CsvStep::Row:
            ++index_;
            known_ = std::max(known_, index_ + 1);
            return true;
        case CsvStep::End:
            // Past the end: one move back is the last row.
            eof_ = true;
            fields_.clear();
            known_ = std::max(known_, index_ + 1);
            ++index_;
            return true;
        case CsvStep::Error:
            eof_ = true;
            // Together with eof_ this leaves no half-read row behind, and a further MoveNext stays
            // at the end and does not read on after the fault.
            fields_.clear();
            return Fail(kOutsideDamaged, OnFile(name_, problem.item, problem.Value()));
        }
        return false;
    }

    bool Move(int64_t rows) override
    {
        // Worked out before MoveFirst sets index_ back. Past the end of 4 rows index_ is 4, so
        // Move(-1) reads anew up to row 3.
        int64_t target = index_ + rows;
        if (rows < 0 || eof_) {
            if (!MoveFirst())
                return false;
            if (target < 0) {
                eof_ = true;
                fields_.clear();
                return true;
            }
        }
        while (!eof_ && index_ < target)
            if (!MoveNext())
                return false;
        return true;
    }

    bool MoveLast() override
    {
        if (!MoveFirst())
            return false;
        qint64 lastStart = -1;
        int64_t lastLine = 0;
        while (!eof_) {
            lastStart = rowStart_;
            lastLine = rowLine_;
            if (!MoveNext())
                return false;
        }
        if (lastStart < 0)
            return true;
        // With 4 rows the loop ends at index_ 4 and last is 3. index_ is set to 2, and MoveNext
        // reads the last row again and makes it 3. line_ goes back too, so that a later fault
        // names the right line.
        const int64_t last = index_ - 1;
        in_.Seek(lastStart);
        line_ = lastLine;
        eof_ = false;
        index_ = last - 1;
        return MoveNext();
    }

    bool Eof() const override { return eof_; }
    int64_t RecordCount() const override { return known_; }

    OutsideCell Cell(int column) const override
    {
        // A row shorter than the header gives null for its missing columns.
        if (eof_ || column < 0 || column >= static_cast<int>(fields_.size()))
            return std::nullopt;
        return CsvText(fields_[static_cast<size_t>(column)], layout_.utf8);
    }

    bool AddNew() override
    {
        // A buffer has no file to append to, and UTF-8 bytes must not be added to a UTF-16 file.
        if (path_.isEmpty() || layout_.utf16)
            return Fail(kOutsideReadOnly, Described(3, name_));
        pending_.assign(layout_.columns.size(), std::nullopt);
        adding_ = true;
        return true;
    }

    bool Edit() override { return Fail(kOutsideReadOnly, OnFile(name_, 10)); }
    bool Delete() override { return Fail(kOutsideReadOnly, OnFile(name_, 10)); }

    bool SetCell(int column, const OutsideCell& value) override
    {
        if (!adding_)
            return Fail(kOutsideNoRow, Described(8, name_));
        if (column < 0 || column >= static_cast<int>(pending_.size()))
            return Fail(kOutsideNotFound, Described(13, QString::number(column)));
        pending_[static_cast<size_t>(column)] = value;
        return true;
    }

    bool Update() override
    {
        if (!adding_)
            return Fail(kOutsideNoRow, Described(8, name_));
        // Cleared before the write, so a row that failed is given up: the caller starts again with
        // AddNew.
        adding_ = false;
        QString text = CsvRecordLine(pending_, QLatin1Char(layout_.delimiter), layout_.lineEnd);
        // After a last line "3,4" without a break, the new row "5,6" would otherwise run into it
        // as "3,45,6".
        if (!layout_.endsWithBreak)
            text.prepend(layout_.lineEnd);
        const QByteArray bytes = layout_.utf8 ? text.toUtf8() : vb::ToAnsi(text);
        // Converting back shows whether a character was replaced: the two texts differ exactly
        // when the code page could not hold all of the row.
        const bool lost = !layout_.utf8 && vb::FromAnsi(bytes) != text;
        // Unbuffered, so that a failed write shows here and nothing is written after the cut.
        QFile file(path_);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return Fail(kOutsideReadOnly, OnFile(name_, 11, file.errorString()));
        // A row written in part is cut off again, so that the file keeps whole rows only.
        const qint64 oldSize = file.size();
        file.seek(oldSize);
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // Read before the resize, which can replace the error text with its own.
            const QString why = file.errorString();
            file.resize(oldSize);
            return Fail(kOutsideReadOnly, OnFile(name_, 11, why));
        }
        // The row just written ended with a line break, so the next one needs none in front.
        layout_.endsWithBreak = true;
        // A file in the ANSI code page cannot hold every character: the loss is said once.
        if (lost && !warnedLoss_) {
            warnedLoss_ = true;
            ReportEvent(ReplaceStar(GetText(7600, 0), name_), QStringLiteral("warning"));
        }
        return true;
    }

private:
    // Declared before in_, because members are built in this order and in_ takes a reference to
    // the device.
    std::unique_ptr<QIODevice> device_;
    ByteSource in_;
    CsvLayout layout_;
    QString name_;  // the file, or the buffer's table name
    QString path_;  // empty for a buffer
    std::vector<QByteArray> fields_;
    qint64 rowStart_ = 0;
    int64_t rowLine_ = 0;
    int64_t line_ = 0;
    int64_t index_ = -1;
    int64_t known_ = 0;
    bool eof_ = true;
    bool adding_ = false;
    bool warnedLoss_ = false;
    std::vector<OutsideCell> pending_;
};

// One text with one table. An empty path_ marks a text given as bytes, and the other methods go by
// that. Open reads the layout once; each OpenTable then gets a device of its own with a copy of
// that layout, so tables read apart from each other and from the copy made for SQL.
class CsvDatabase final : public OutsideDatabase {
public:
    ~CsvDatabase() override { sqlite3_close_v2(copy_); }

    bool Open(const QString& path, const QByteArray* buffer, const QString& tableName, QChar delimiter,
              OutsideError* error)
    {
        path_ = buffer ? QString() : path;
        name_ = buffer ? tableName : path;
        // "prices.csv" gives the table "prices", and "a.b.csv" the table "a.b".
        table_ = buffer ? tableName : QFileInfo(path).completeBaseName();
        // Kept because a table opened later reads these bytes again.
        if (buffer)
            buffer_ = *buffer;
        bool utf16 = false;
        const auto device = OpenCsvDevice(path_, buffer ? &buffer_ : nullptr, &utf16);
        // utf16 started as false, so null with true means that the text was found but is too large
        // to convert.
        if (!device && utf16) {
            SetError(error, kOutsideTooLarge, OnFile(name_, 23));
            return false;
        }
        if (!device) {
            SetError(error, kOutsideNotFound, OnFile(name_, 0, name_));
            return false;
        }
        // For a UTF-16 text this is the size of its UTF-8 form, which is what the limit for SQL is
        // compared with.
        size_ = device->size();
        OutsideError e;
        if (!ReadCsvLayout(*device, name_, delimiter, layout_, e)) {
            SetError(error, e.Number, e.Description);
            return false;
        }
        // Set after the layout is read, since ReadCsvLayout sees the converted text and cannot
        // know. CsvTable refuses new rows by it.
        layout_.utf16 = utf16;
        return true;
    }

    QStringList TableNames() override { return {table_}; }

    std::unique_ptr<OutsideTable> OpenTable(const QString& name) override
    {
        if (name.compare(table_, Qt::CaseInsensitive) != 0) {
            Fail(kOutsideNotFound, OnFile(name_, 2, name));
            return nullptr;
        }
        auto device = OpenCsvDevice(path_, path_.isEmpty() ? &buffer_ : nullptr);
        if (!device) {
            Fail(kOutsideNotFound, OnFile(name_, 0, name_));
            return nullptr;
        }
        return std::make_unique<CsvTable>(std::move(device), layout_, name_, path_);
    }

    bool QueryNames(const QString& sql, const QStringList& values,
                    const std::function<bool(const QStringList&, const QStringList&)>& onRow,
                    QStringList* names) override
    {
        if (!copy_ && !MakeCopy())
            return false;
        // The copy is the file's rows at the first SQL text; writes to it would not reach the
        // file, so they are refused.
        return RunSqlite(copy_, sql, values, onRow, names, name_, error_);
    }

    bool ReadOnly() const override
    {
        // Asked anew on each call, as the file's permissions can change while it is open.
        return path_.isEmpty() || layout_.utf16 || !QFileInfo(path_).isWritable();
    }

private:
    bool MakeCopy()
    {
        if (size_ > kCsvSqlCopyCap)
            return Fail(kOutsideTooLarge, OnFile(name_, 7));
        // The copy reads its rows through this object's own OpenTable. "TEXT" keeps a value such
        // as "007" from becoming 7.
        return CopyIntoMemory(*this, {table_}, QStringLiteral("TEXT"), copy_, error_);
    }

    QString path_;
    QString name_;
    QString table_;
    QByteArray buffer_;
    qint64 size_ = 0;
    CsvLayout layout_;
    sqlite3* copy_ = nullptr;
};

// A reader of old spreadsheets and Access files in a child process; its errors name the file.
ReaderFactory ChildReader(const QString& path, const QString& format)
{
    // path and format are captured by value, since the factory is kept and called again for every
    // table. Each call starts a child of its own.
    return [path, format](QString* error) -> std::unique_ptr<OutsideRowReader> {
        QString why;
        std::unique_ptr<OutsideRowReader> reader = OpenChildReader(path, format, &why);
        if (!reader && error)
            *error = OnFile(path, 1, path) + QStringLiteral(" (") + why + QLatin1Char(')');
        return reader;
    };
}

bool IsTextFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv");
}

}  // namespace

// Returns false so that a method can store its error and leave in one statement.
bool OutsideTable::Fail(int32_t number, const QString& description)
{
    error_ = {number, description};
    return false;
}

bool OutsideDatabase::Fail(int32_t number, const QString& description)
{
    error_ = {number, description};
    return false;
}

bool OutsideDatabase::Query(const QString& sql, const QStringList& values,
                            const std::function<bool(const QStringList&, const QStringList&)>& onRow)
{
    return QueryNames(sql, values, onRow, nullptr);
}

bool OutsideDatabase::Execute(const QString& sql)
{
    return QueryNames(sql, {}, {}, nullptr);
}

QString OutsideDatabase::QuoteIdentifier(const QString& name) const
{
    return SqliteQuote(name);
}

// Goes from sure signs to weaker ones: whether the file exists, its first bytes, then its suffix.
// The first bytes come before the suffix, so a SQLite file named "x.csv" opens as SQLite.
std::unique_ptr<OutsideDatabase> OpenOutsideDatabase(const QString& pathOrConnect, OutsideError* error)
{
    const QFileInfo info(pathOrConnect);
    // A text that is no file is a connect text, or a DSN's name; one that names a folder
    // is a file that is missing.
    const bool pathLike =
        !pathOrConnect.contains(u'=') && (pathOrConnect.contains(u'/') || pathOrConnect.contains(u'\\'));
    // "/data/x.csv" with no such file is a missing file. "DSN=stock" holds "=" and "stock" holds
    // no slash, so both go on to ODBC.
    if (!info.exists() && pathLike) {
        SetError(error, kOutsideNotFound, OnFile(pathOrConnect, 0, pathOrConnect));
        return nullptr;
    }
    if (!info.exists())
        return OpenOdbcSource(pathOrConnect, error);
    const QString path = pathOrConnect;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        SetError(error, kOutsideNotFound, OnFile(path, 0, path));
        return nullptr;
    }
    const QByteArray head = file.read(72);
    file.close();
    // The length is given because the signature ends in a zero byte, which would be left out of a
    // text measured up to its first zero.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        if (IsOwnDatabaseFile(path)) {
            SetError(error, kOutsideReadOnly, OnFile(path, 12));
            return nullptr;
        }
        // Its tables are the storage's own: rows written there would break that database.
        if (ffIsDatabaseFileHead(head)) {
            SetError(error, kOutsideReadOnly, OnFile(path, 24));
            return nullptr;
        }
        auto db = std::make_unique<SqliteDatabase>();
        if (!db->Open(path, error))
            return nullptr;
        return db;
    }
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return ReaderDatabase(path, info.size(), ChildReader(path, QStringLiteral("xls")), error);
    // Both marks stand behind four other bytes.
    if (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB"))
        return ReaderDatabase(path, info.size(), ChildReader(path, QStringLiteral("mdb")), error);
    // A text suffix outweighs this signature. The path is passed on for writing only when the file
    // can be written to; an empty one makes the workbook read only.
    if (head.startsWith("PK\x03\x04") && !IsTextFile(path))
        return ReaderDatabase(
            path, info.size(), [path](QString* e) { return OpenXlsxReader(path, nullptr, e); }, error,
            info.isWritable() ? path : QString());
    if (info.suffix().compare(QLatin1String("dsn"), Qt::CaseInsensitive) == 0)
        return OpenOdbcSource(path, error);
    // CSV has no signature, so the suffix decides, and a file of any other kind is refused as
    // unreadable.
    if (IsTextFile(path)) {
        auto db = std::make_unique<CsvDatabase>();
        if (!db->Open(path, nullptr, QString(), QChar(), error))
            return nullptr;
        return db;
    }
    SetError(error, kOutsideDamaged, OnFile(path, 1, path));
    return nullptr;
}

bool ReadCsvHeader(const QString& path, QByteArray& header, OutsideError& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = {kOutsideNotFound, OnFile(path, 0, path)};
        return false;
    }
    CsvLayout layout;
    if (!ReadCsvLayout(file, path, QChar(), layout, error))
        return false;
    file.seek(0);
    // The raw bytes from the start of the file, with a byte-order mark if there is one and the
    // header's own line break: 5 bytes for "a,b" with CR LF.
    header = file.read(layout.dataStart);
    if (header.size() == layout.dataStart)
        return true;
    error = {kOutsideDamaged, file.errorString()};
    return false;
}

std::unique_ptr<OutsideTable> OpenCsvDeviceTable(std::unique_ptr<QIODevice> device, const QString& name,
                                                 OutsideError* error)
{
    CsvLayout layout;
    OutsideError e;
    if (device) {
        device = ReadableAsUtf8(std::move(device), &layout.utf16);
        if (!device)
            e = {kOutsideTooLarge, OnFile(name, 23)};
    }
    if (!device || !ReadCsvLayout(*device, name, QChar(), layout, e)) {
        // e has no number when the caller's device was null from the start; that counts as not
        // found. Too large and damaged bring their own numbers.
        SetError(error, e.Number ? e.Number : kOutsideNotFound, e.Description);
        return nullptr;
    }
    // The empty path makes the table read only.
    return std::make_unique<CsvTable>(std::move(device), layout, name, QString());
}

std::unique_ptr<OutsideDatabase> OpenXlsxBuffer(const QByteArray& bytes, const QString& name,
                                                OutsideError* error)
{
    // The bytes are captured by value, since every table opened later reads them again through a
    // new reader. Without a write path the workbook takes no new rows.
    return ReaderDatabase(
        name, bytes.size(), [bytes, name](QString* e) { return OpenXlsxReader(name, &bytes, e); }, error);
}

std::unique_ptr<OutsideDatabase> OpenCsvBuffer(const QByteArray& bytes, const QString& tableName,
                                               QChar delimiter, OutsideError* error)
{
    auto db = std::make_unique<CsvDatabase>();
    if (!db->Open(QString(), &bytes, tableName, delimiter, error))
        return nullptr;
    return db;
}

// The counterpart of ReadCsvBytes. The cells a, b"c and null with a comma give a,"b""c", and the
// line end. Null and an empty text are written alike, so they cannot be told apart when read back.
QString CsvRecordLine(const std::vector<OutsideCell>& fields, QChar delimiter, const QString& lineEnd)
{
    QStringList parts;
    for (const OutsideCell& f : fields) {
        const QString v = f.value_or(QString());
        // Quotes are set only where the bare text would be split, cut or read differently; other
        // values stay as they are.
        if (v.contains(delimiter) || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r')) {
            QString q = v;
            q.replace(u'"', QStringLiteral("\"\""));
            parts << u'"' + q + u'"';
        } else {
            parts << v;
        }
    }
    // A row of one empty cell is written quoted: a blank line is passed over as no row.
    if (parts.size() == 1 && parts[0].isEmpty())
        parts[0] = QStringLiteral("\"\"");
    return parts.join(delimiter) + lineEnd;
}
