// ODBC sources through the unixODBC driver manager: the user's DSNs and drivers, a connect
// text or a file DSN. Values go to the driver as bound parameters; texts are UTF-8 both ways.
#include "exchange/outside_forward.h"

#include "common/number_text_helpers.h"
#include "startup/text_table.h"

#include <sql.h>
#include <sqlext.h>

#include <QFileInfo>

namespace {

constexpr int kTexts = 3610;

// The driver's first diagnostic of a handle: its native number (else ours) and message.
OutsideError Diagnostic(SQLSMALLINT type, SQLHANDLE handle)
{
    // The state is five characters and a null, so eight bytes hold it.
    SQLCHAR state[8] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    // Record 1 alone is read, the first that the driver left on the handle. A handle without one
    // gives our own number and the bare text "ODBC".
    if (!SQL_SUCCEEDED(SQLGetDiagRecA(type, handle, 1, state, &native, message, sizeof message, &length)))
        return {kOutsideOdbcFailed, QStringLiteral("ODBC")};
    // The driver reports the message's full length even when it had to cut the text to the buffer.
    // A message of 3000 bytes gives length 3000, of which the 1023 bytes before the null are
    // taken.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(message),
                                           std::min<int>(length, static_cast<int>(sizeof message) - 1));
    // A native number of 0 must not pass through, since callers such as QueryNames read Number 0
    // as no error.
    return {native != 0 ? static_cast<int32_t>(native) : kOutsideOdbcFailed,
            QString::fromLatin1(reinterpret_cast<const char*>(state)) + QStringLiteral(": ") + text};
}

// Owns one ODBC handle and frees it with the type it was made for. Copying is off because two
// owners would free the same handle. A handle whose allocation failed stays SQL_NULL_HANDLE and is
// left alone.
struct Handle {
    SQLSMALLINT type;
    SQLHANDLE h = SQL_NULL_HANDLE;
    explicit Handle(SQLSMALLINT t) : type(t) {}
    ~Handle()
    {
        if (h != SQL_NULL_HANDLE)
            SQLFreeHandle(type, h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

bool IsBinary(SQLSMALLINT type)
{
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

// One column's cell of the fetched row as text; null for null and binary cells.
bool FetchCell(SQLHSTMT stmt, int column, SQLSMALLINT type, OutsideCell& cell, OutsideError& error)
{
    // A binary cell is not asked of the driver at all: it comes out as null, like a cell without a
    // value.
    if (IsBinary(type)) {
        cell = std::nullopt;
        return true;
    }
    QByteArray bytes;
    char piece[4096];
    // Repeated SQLGetData calls on one column hand out the value piece by piece. A text of 10000
    // bytes comes as 4095, 4095 and 1810 bytes, as each piece gives up one byte to the terminating
    // null.
    for (;;) {
        SQLLEN got = 0;
        const SQLRETURN rc =
            SQLGetData(stmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_CHAR, piece, sizeof piece, &got);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc)) {
            error = Diagnostic(SQL_HANDLE_STMT, stmt);
            return false;
        }
        if (got == SQL_NULL_DATA) {
            cell = std::nullopt;
            return true;
        }
        // The length tells what was left before this call, not what was put into the piece. With
        // 10000 bytes left, or an unknown total, the piece is simply full and holds 4095 bytes; a
        // smaller length is the piece's own.
        const qsizetype n = (got == SQL_NO_TOTAL || got >= static_cast<SQLLEN>(sizeof piece))
                                ? static_cast<qsizetype>(sizeof piece) - 1
                                : static_cast<qsizetype>(got);
        bytes.append(piece, n);
        // Plain success means the rest of the value fitted. Success with info means it was cut,
        // and the loop asks for more.
        if (rc == SQL_SUCCESS)
            break;
        // Tested while more is still to come, so that one huge cell cannot go on filling the
        // memory. The message names the column counted from 1.
        if (bytes.size() > kCsvFieldCap) {
            error = {kOutsideTooLarge, ReplaceStar(GetText(kTexts, 5), QString::number(column + 1))};
            return false;
        }
    }
    // Decoded only after the pieces are joined, because a character of several UTF-8 bytes may be
    // split between two of them.
    QString text = QString::fromUtf8(bytes);
    // Drivers may word a bit in their own way; whatever is not "0" is told as "1".
    if (type == SQL_BIT)
        text = text.trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    cell = text;
    return true;
}

// A statement of the connection, prepared and executed with its "?" values bound as texts.
class Statement {
public:
    // A failed allocation is not told here: the handle stays null and Run reports it.
    explicit Statement(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_.h); }

    // Prepares, binds and executes in one go, then notes the result's columns for Next. It may be
    // called again on the same object, which drops the earlier result.
    bool Run(const QString& sql, const std::vector<OutsideCell>& values, OutsideError& error)
    {
        if (stmt_.h == SQL_NULL_HANDLE) {
            error = {kOutsideOdbcFailed, QStringLiteral("ODBC")};
            return false;
        }
        // Closes the cursor of an earlier Run; a statement with an open cursor cannot be prepared
        // anew.
        SQLFreeStmt(stmt_.h, SQL_CLOSE);
        const QByteArray text = sql.toUtf8();
        SQLRETURN rc = SQLPrepareA(stmt_.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())),
                                   static_cast<SQLINTEGER>(text.size()));
        if (!SQL_SUCCEEDED(rc))
            return Failed(error);
        // The driver's count of "?" marks decides how many parameters are bound; the number of
        // values stands in when the driver cannot count. With three marks and two values the third
        // is bound as null, and values beyond the marks are not sent.
        SQLSMALLINT params = 0;
        if (!SQL_SUCCEEDED(SQLNumParams(stmt_.h, &params)))
            params = static_cast<SQLSMALLINT>(values.size());
        // Both vectors get their full size before the first bind. SQLBindParameter keeps the
        // addresses of the bytes and lengths, and SQLExecute reads them later, so neither vector
        // may grow in between.
        bound_.assign(size_t(std::max<int>(params, 0)), QByteArray());
        lengths_.assign(bound_.size(), 0);
        for (size_t i = 0; i < bound_.size(); ++i) {
            const OutsideCell v = i < values.size() ? values[i] : OutsideCell();
            bound_[i] = v ? v->toUtf8() : QByteArray();
            // The length tells null from empty: SQL_NULL_DATA is a null, 0 is an empty text.
            lengths_[i] = v ? static_cast<SQLLEN>(bound_[i].size()) : SQL_NULL_DATA;
            rc = SQLBindParameter(stmt_.h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                  SQL_VARCHAR, std::max<SQLULEN>(1, SQLULEN(bound_[i].size())), 0,
                                  bound_[i].data(), static_cast<SQLLEN>(bound_[i].size()), &lengths_[i]);
            if (!SQL_SUCCEEDED(rc))
                return Failed(error);
        }
        rc = SQLExecute(stmt_.h);
        // SQL_NO_DATA is the answer to an UPDATE or DELETE that touched no row, and it counts as
        // success here.
        if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc))
            return Failed(error);
        // A statement without a result set has 0 columns. That leaves types_ empty, which is how
        // Next knows that there is nothing to fetch.
        SQLSMALLINT count = 0;
        SQLNumResultCols(stmt_.h, &count);
        columns_.clear();
        types_.clear();
        for (SQLSMALLINT c = 0; c < count; ++c) {
            SQLCHAR name[512] = {};
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeColA(stmt_.h, static_cast<SQLUSMALLINT>(c + 1), name, sizeof name, &nameLength, &type,
                            &size, &digits, &nullable);
            columns_ << QString::fromUtf8(reinterpret_cast<const char*>(name));
            types_.push_back(type);
        }
        return true;
    }

    // The next row's cells; false at the end (error set when the fetch failed).
    bool Next(std::vector<OutsideCell>& cells, OutsideError& error)
    {
        // Cleared first, so that after a false the caller can tell the end of the rows (Number 0)
        // from a failed fetch.
        error = {};
        if (types_.empty())
            return false;  // a statement without rows
        const SQLRETURN rc = SQLFetch(stmt_.h);
        if (rc == SQL_NO_DATA)
            return false;
        if (!SQL_SUCCEEDED(rc)) {
            Failed(error);
            return false;
        }
        cells.assign(types_.size(), std::nullopt);
        // The cells are read from left to right, since a driver need not support SQLGetData in any
        // other column order.
        for (size_t c = 0; c < types_.size(); ++c)
            if (!FetchCell(stmt_.h, static_cast<int>(c), types_[c], cells[c], error))
                return false;
        return true;
    }

    const QStringList& Columns() const { return columns_; }
    const std::vector<SQLSMALLINT>& Types() const { return types_; }
    SQLHSTMT Raw() const { return stmt_.h; }

private:
    bool Failed(OutsideError& error)
    {
        error = Diagnostic(SQL_HANDLE_STMT, stmt_.h);
        return false;
    }

    Handle stmt_{SQL_HANDLE_STMT};
    std::vector<QByteArray> bound_;
    std::vector<SQLLEN> lengths_;
    QStringList columns_;
    std::vector<SQLSMALLINT> types_;
};

// Folds the ODBC types into a few names for the column list. The cells are fetched as text
// whatever the name says, so a DECIMAL called REAL here loses no digits by it. A type not listed
// is TEXT.
QString TypeName(SQLSMALLINT type)
{
    switch (type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
        return QStringLiteral("INTEGER");
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return QStringLiteral("REAL");
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return QStringLiteral("DATE");
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return QStringLiteral("TIME");
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case SQL_BIT:
        return QStringLiteral("BIT");
    default:
        return IsBinary(type) ? QStringLiteral("BINARY") : QStringLiteral("TEXT");
    }
}

class OdbcDatabase;

// A table read through one long-lived SELECT (read_) and written through statements of their own.
// New values gather in pending_, marked in changed_, until Update sends them; adding_ and editing_
// are not set together. AddNew and Edit give both vectors one place per column, on which SetCell
// and Update rely.
class OdbcTable final : public ForwardTable {
public:
    OdbcTable(OdbcDatabase& db, QString name, QString quoted, QStringList keys);

    bool Start();
    const std::vector<OutsideColumn>& Columns() const override { return columns_; }

protected:
    // Start has already run the SELECT when it sets fresh_, so the first pass uses that result. A
    // second pass finds fresh_ false and runs the SELECT again.
    bool Restart() override
    {
        // Each pass reads the rows anew, so that it sees what was written since.
        if (!fresh_ && !Start())
            return false;
        fresh_ = false;
        return true;
    }
    bool Fetch(std::vector<OutsideCell>& cells, OutsideError& error) override
    {
        return read_->Next(cells, error);
    }

public:
    bool AddNew() override;
    bool Edit() override;
    bool SetCell(int column, const OutsideCell& value) override
    {
        if (!adding_ && !editing_)
            return Fail(kOutsideNoRow, ReplaceStar(GetText(kTexts, 8), name_));
        if (column < 0 || column >= static_cast<int>(pending_.size()))
            return Fail(kOutsideNotFound, ReplaceStar(GetText(kTexts, 13), QString::number(column)));
        pending_[size_t(column)] = value;
        // Marked even when the value is null or the same as before: Update names just the marked
        // columns, so an unmarked one keeps its value, or gets its default in a new row.
        changed_[size_t(column)] = true;
        return true;
    }
    bool Update() override;
    bool Delete() override;

private:
    // The WHERE clause that finds the current row by its key, with the key's values.
    bool KeyOfCurrent(QString& where, std::vector<OutsideCell>& values);

    // Held by reference, so the database must outlive its tables.
    OdbcDatabase& db_;
    QString name_;
    QString quoted_;
    QStringList keys_;
    std::unique_ptr<Statement> read_;
    std::vector<OutsideColumn> columns_;
    bool adding_ = false;
    bool editing_ = false;
    bool fresh_ = false;
    std::vector<OutsideCell> pending_;
    std::vector<bool> changed_;
};

class OdbcDatabase final : public OutsideDatabase {
public:
    // A connected handle cannot be freed, so the connection ends here, before the members free
    // dbc_ and then env_.
    ~OdbcDatabase() override
    {
        if (connected_)
            SQLDisconnect(dbc_.h);
    }

    bool Connect(const QString& connect, OutsideError* error)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_.h);
        // The ODBC version must be set before a connection handle can be allocated from the
        // environment. A failure in any of these three steps shows as a null dbc_ below.
        SQLSetEnvAttr(env_.h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_.h, &dbc_.h);
        if (dbc_.h == SQL_NULL_HANDLE) {
            if (error)
                *error = {kOutsideOdbcFailed, ReplaceStar(GetText(kTexts, 18), QStringLiteral("ODBC"))};
            return false;
        }
        QByteArray text = connect.toUtf8();
        SQLCHAR out[1024] = {};
        SQLSMALLINT outLength = 0;
        // With SQL_DRIVER_NOPROMPT a connect text that lacks something fails instead of opening a
        // dialog of the driver.
        const SQLRETURN rc = SQLDriverConnectA(dbc_.h, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                               static_cast<SQLSMALLINT>(text.size()), out, sizeof out,
                                               &outLength, SQL_DRIVER_NOPROMPT);
        // The connect text may hold a password: only the driver's message is told.
        text.fill('\0');
        if (!SQL_SUCCEEDED(rc)) {
            const OutsideError e = Diagnostic(SQL_HANDLE_DBC, dbc_.h);
            if (error)
                *error = {e.Number, ReplaceStar(GetText(kTexts, 18), e.Description)};
            return false;
        }
        connected_ = true;
        SQLCHAR flag[8] = {};
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetInfoA(dbc_.h, SQL_DATA_SOURCE_READ_ONLY, flag, sizeof flag, &length)))
            readOnly_ = flag[0] == 'Y';
        // A driver that does not quote identifiers answers with a blank, which trimming makes
        // empty; OdbcQuotedName has a case for that. If the question itself fails, the standard
        // double quote stays.
        if (SQL_SUCCEEDED(SQLGetInfoA(dbc_.h, SQL_IDENTIFIER_QUOTE_CHAR, flag, sizeof flag, &length)))
            quote_ = QString::fromLatin1(reinterpret_cast<const char*>(flag)).trimmed();
        return true;
    }

    QStringList TableNames() override
    {
        QStringList names;
        Handle stmt(SQL_HANDLE_STMT);
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_.h, &stmt.h);
        // Null patterns leave catalog, schema, name and type open, so views and system tables are
        // listed as well.
        if (!SQL_SUCCEEDED(SQLTablesA(stmt.h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) {
            error_ = Diagnostic(SQL_HANDLE_STMT, stmt.h);
            return names;
        }
        while (SQL_SUCCEEDED(SQLFetch(stmt.h))) {
            OutsideCell name;
            // Index 2 is the third column of the SQLTables result, the table's name without its
            // schema.
            if (FetchCell(stmt.h, 2, SQL_VARCHAR, name, error_) && name)
                names << *name;
        }
        return names;
    }

    std::unique_ptr<OutsideTable> OpenTable(const QString& name) override
    {
        QString found;
        // The asked name is matched against the driver's list without regard to case. The first
        // match wins, and its spelling is used from here on, since a quoted name may be
        // case-sensitive.
        for (const QString& t : TableNames())
            if (t.compare(name, Qt::CaseInsensitive) == 0) {
                found = t;
                break;
            }
        if (found.isEmpty()) {
            Fail(kOutsideNotFound, ReplaceStar(GetText(kTexts, 2), name));
            return nullptr;
        }
        auto table = std::make_unique<OdbcTable>(*this, found, QuoteIdentifier(found), PrimaryKey(found));
        if (!table->Start()) {
            // The error is copied out because the table that holds it goes away with this return.
            error_ = table->LastError();
            return nullptr;
        }
        return table;
    }

    bool QueryNames(const QString& sql, const QStringList& values,
                    const std::function<bool(const QStringList&, const QStringList&)>& onRow,
                    QStringList* names) override
    {
        std::vector<OutsideCell> bound(values.begin(), values.end());
        Statement s(dbc_.h);
        if (!s.Run(sql, bound, error_))
            return false;
        if (names)
            *names = s.Columns();
        std::vector<OutsideCell> cells;
        OutsideError e;
        while (s.Next(cells, e)) {
            QStringList row;
            // A null becomes an empty text here, so onRow cannot tell the two apart.
            for (const OutsideCell& c : cells)
                row << c.value_or(QString());
            // A callback that returns false has seen enough: the rest is not fetched and the query
            // still counts as successful.
            if (onRow && !onRow(s.Columns(), row))
                return true;
        }
        if (e.Number != 0) {
            error_ = e;
            return false;
        }
        return true;
    }

    bool ReadOnly() const override { return readOnly_; }

    QString QuoteIdentifier(const QString& name) const override { return OdbcQuotedName(name, quote_); }

    SQLHDBC Raw() const { return dbc_.h; }

private:
    // An empty list means that the driver knows no key or cannot tell; Edit and Delete then
    // refuse, while AddNew still works. Index 3 below is the column name in the SQLPrimaryKeys
    // result.
    QStringList PrimaryKey(const QString& table)
    {
        QStringList keys;
        Handle stmt(SQL_HANDLE_STMT);
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_.h, &stmt.h);
        QByteArray t = table.toUtf8();
        if (!SQL_SUCCEEDED(SQLPrimaryKeysA(stmt.h, nullptr, 0, nullptr, 0,
                                           reinterpret_cast<SQLCHAR*>(t.data()),
                                           static_cast<SQLSMALLINT>(t.size()))))
            return keys;
        OutsideError ignored;
        while (SQL_SUCCEEDED(SQLFetch(stmt.h))) {
            OutsideCell column;
            if (FetchCell(stmt.h, 3, SQL_VARCHAR, column, ignored) && column)
                keys << *column;
        }
        return keys;
    }

    // Declared before dbc_ so that it is destroyed after it: the environment must outlast its
    // connection.
    Handle env_{SQL_HANDLE_ENV};
    Handle dbc_{SQL_HANDLE_DBC};
    bool connected_ = false;
    bool readOnly_ = false;
    QString quote_ = QStringLiteral("\"");
};

OdbcTable::OdbcTable(OdbcDatabase& db, QString name, QString quoted, QStringList keys)
    : db_(db), name_(std::move(name)), quoted_(std::move(quoted)), keys_(std::move(keys))
{}

bool OdbcTable::Start()
{
    read_ = std::make_unique<Statement>(db_.Raw());
    OutsideError e;
    if (!read_->Run(QStringLiteral("SELECT * FROM ") + quoted_, {}, e))
        return Fail(e.Number, e.Description);
    columns_.clear();
    for (qsizetype c = 0; c < read_->Columns().size(); ++c)
        columns_.push_back({read_->Columns()[c], TypeName(read_->Types()[size_t(c)])});
    // No row is current until a move has fetched one, so Edit and Delete refuse right after a
    // start.
    eof_ = true;
    fresh_ = true;
    return true;
}

bool OdbcTable::AddNew()
{
    if (db_.ReadOnly())
        return Fail(kOutsideReadOnly, ReplaceStar(GetText(kTexts, 3), name_));
    pending_.assign(columns_.size(), std::nullopt);
    changed_.assign(columns_.size(), false);
    adding_ = true;
    editing_ = false;
    return true;
}

// Appends to values rather than replacing them, so Update can put its SET values first and the
// key's behind them, in the order of the "?" marks. For a key of two columns a and b, where
// becomes "a" = ? AND "b" = ?. False when there is no key or a key column is not among the
// table's.
bool OdbcTable::KeyOfCurrent(QString& where, std::vector<OutsideCell>& values)
{
    QStringList parts;
    for (const QString& key : keys_) {
        int column = -1;
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].Name.compare(key, Qt::CaseInsensitive) == 0)
                column = static_cast<int>(c);
        if (column < 0)
            return false;
        parts << db_.QuoteIdentifier(key) + QStringLiteral(" = ?");
        values.push_back(Cell(column));
    }
    where = parts.join(QStringLiteral(" AND "));
    return !parts.isEmpty();
}

bool OdbcTable::Edit()
{
    if (eof_)
        return Fail(kOutsideNoRow, ReplaceStar(GetText(kTexts, 8), name_));
    // Built here just to learn whether the row has a usable key; Update builds both again.
    QString where;
    std::vector<OutsideCell> values;
    // Without a key the row cannot be found again: such a table takes new rows only.
    if (db_.ReadOnly() || !KeyOfCurrent(where, values))
        return Fail(kOutsideReadOnly, ReplaceStar(GetText(kTexts, 3), name_));
    pending_ = cells_;
    changed_.assign(columns_.size(), false);
    editing_ = true;
    adding_ = false;
    return true;
}

// Sends the marked columns as an INSERT or an UPDATE. With name and price changed and the key id,
// the text is UPDATE "t" SET "name" = ?, "price" = ? WHERE "id" = ?, bound to the two new values
// and then the key's.
bool OdbcTable::Update()
{
    if (!adding_ && !editing_)
        return Fail(kOutsideNoRow, ReplaceStar(GetText(kTexts, 8), name_));
    QStringList names, marks;
    std::vector<OutsideCell> values;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (changed_[c]) {
            names << db_.QuoteIdentifier(columns_[c].Name);
            marks << QStringLiteral("?");
            values.push_back(pending_[c]);
        }
    QString sql;
    if (adding_) {
        // An INSERT cannot have an empty column list, so a new row with nothing set asks for the
        // defaults. The names go into a single arg call, which fills all places at once; a "%2"
        // inside a column name is thus not taken for a place.
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted_)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoted_, names.join(u','), marks.join(u','));
    } else {
        if (names.isEmpty()) {
            editing_ = false;
            return true;
        }
        QString where;
        if (!KeyOfCurrent(where, values))
            return Fail(kOutsideReadOnly, ReplaceStar(GetText(kTexts, 3), name_));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(quoted_, names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?"), where);
    }
    // Both states end before the statement runs, so after a failed Update the caller must begin
    // again with AddNew or Edit. Clearing fresh_ makes the next pass run the SELECT anew, as a
    // result not yet read may lack this change.
    adding_ = editing_ = false;
    fresh_ = false;
    Statement s(db_.Raw());
    OutsideError e;
    if (!s.Run(sql, values, e))
        return Fail(e.Number, e.Description);
    return true;
}

bool OdbcTable::Delete()
{
    if (eof_)
        return Fail(kOutsideNoRow, ReplaceStar(GetText(kTexts, 8), name_));
    QString where;
    std::vector<OutsideCell> values;
    if (db_.ReadOnly() || !KeyOfCurrent(where, values))
        return Fail(kOutsideReadOnly, ReplaceStar(GetText(kTexts, 3), name_));
    fresh_ = false;
    Statement s(db_.Raw());
    OutsideError e;
    if (!s.Run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted_, where), values, e))
        return Fail(e.Number, e.Description);
    return true;
}

}  // namespace

// Quotes a name for use in SQL text, where it cannot be bound as a parameter. A quote inside the
// name is doubled: a"b becomes "a""b", and with a backtick as the driver's quote a`b becomes
// `a``b`.
QString OdbcQuotedName(const QString& name, const QString& driverQuote)
{
    QString quote = driverQuote;
    // For a driver without quotes a plain name such as Orders_2 stays bare. One with a space or a
    // leading digit could not be told from other SQL that way, so it gets double quotes all the
    // same.
    if (quote.isEmpty()) {
        const bool plain =
            !name.isEmpty() && !name.front().isDigit() &&
            std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
        if (plain)
            return name;
        quote = QStringLiteral("\"");
    }
    QString quoted = name;
    quoted.replace(quote, quote + quote);
    return quote + quoted + quote;
}

// Brings the three forms of source to one connect text: "Sales" becomes "DSN=Sales", a text with
// "=" goes as it is, and an existing .dsn file becomes FILEDSN with its absolute path. The file is
// tested first, since a path may itself hold a "=".
std::unique_ptr<OutsideDatabase> OpenOdbcSource(const QString& connect, OutsideError* error)
{
    QString text = connect.trimmed();
    // A file DSN names its file; a bare name is a DSN of the user's or the system's.
    if (text.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive) && QFileInfo(text).isFile())
        text = QStringLiteral("FILEDSN=") + QFileInfo(text).absoluteFilePath();
    else if (!text.contains(u'='))
        text = QStringLiteral("DSN=") + text;
    auto db = std::make_unique<OdbcDatabase>();
    if (!db->Connect(text, error))
        return nullptr;
    return db;
}
