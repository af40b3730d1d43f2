#pragma once
// Databases outside the program that scripts and the import and export read and write: one
// driver per format behind one interface, chosen by the file's first bytes (the extension
// for text files). Cell texts are the same for every format: numbers in the C locale,
// dates "YYYY-MM-DD", times "hh:mm:ss", yes/no "1" and "0"; binary cells are null.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A cell: its text, or no value.
using OutsideCell = std::optional<QString>;

struct OutsideColumn {
    QString Name;
    QString Type;  // the format's own type name ("INTEGER", "text", ...)
};

// The last error of a database or table: a number (0 none) and its description, which names
// the file (and the row where known) but never a connect text.
struct OutsideError {
    int32_t Number = 0;
    QString Description;
};

// Error numbers of the layer; a driver's own numbers (SQLite's result codes) pass through.
inline constexpr int32_t kOutsideNotFound = 3024;    // no such file or table
inline constexpr int32_t kOutsideReadOnly = 3027;    // the format or file takes no such write
inline constexpr int32_t kOutsideDamaged = 3343;     // not a readable file of its format
inline constexpr int32_t kOutsideTooLarge = 3183;    // above a cap of the layer
inline constexpr int32_t kOutsideNotBuilt = 3170;    // a format this program does not read yet
inline constexpr int32_t kOutsideNoRow = 3021;       // no current row
inline constexpr int32_t kOutsideOdbcFailed = 3146;  // an ODBC call failed without a number

// One table's rows, read forward; the current row is the one the cells and writes apply to.
class OutsideTable {
public:
    virtual ~OutsideTable() = default;
    virtual const std::vector<OutsideColumn>& Columns() const = 0;
    virtual bool MoveFirst() = 0;
    virtual bool MoveNext() = 0;
    // rows forward (negative: back) from the current row.
    virtual bool Move(int64_t rows) = 0;
    virtual bool MoveLast() = 0;
    virtual bool Eof() const = 0;
    // The rows known so far: exact once the end was reached.
    virtual int64_t RecordCount() const = 0;
    virtual OutsideCell Cell(int column) const = 0;
    // A new row (AddNew) or the current one (Edit) takes cells until Update writes it.
    virtual bool AddNew() = 0;
    virtual bool Edit() = 0;
    virtual bool SetCell(int column, const OutsideCell& value) = 0;
    virtual bool Update() = 0;
    virtual bool Delete() = 0;
    // Writes what Update left waiting (an xlsx workbook is rewritten once for all its new
    // rows; it is also written when its database is let go). Other formats write at Update.
    virtual bool Flush() { return true; }
    const OutsideError& LastError() const { return error_; }

protected:
    bool Fail(int32_t number, const QString& description);
    OutsideError error_;
};

class OutsideDatabase {
public:
    virtual ~OutsideDatabase() = default;
    // The table names in the format's own order, its system tables included.
    virtual QStringList TableNames() = 0;
    // A table reads through its database: it is let go before the database.
    virtual std::unique_ptr<OutsideTable> OpenTable(const QString& name) = 0;
    // Runs one statement whose "?" marks take values in order; each row (column names and
    // cells, a null as "") goes to onRow, which answers false to stop.
    bool Query(const QString& sql, const QStringList& values,
               const std::function<bool(const QStringList& names, const QStringList& row)>& onRow);
    // The same, giving the column names also when no row comes.
    virtual bool
    QueryNames(const QString& sql, const QStringList& values,
               const std::function<bool(const QStringList& names, const QStringList& row)>& onRow,
               QStringList* names) = 0;
    bool Execute(const QString& sql);
    virtual bool ReadOnly() const = 0;
    virtual QString QuoteIdentifier(const QString& name) const;
    const OutsideError& LastError() const { return error_; }

protected:
    bool Fail(int32_t number, const QString& description);
    OutsideError error_;
};

// Opens a file by its first bytes (its extension for text files), or a text that is no file
// as a connect string; the program's own open database is refused. Null with *error set when it cannot be opened.
std::unique_ptr<OutsideDatabase> OpenOutsideDatabase(const QString& pathOrConnect, OutsideError* error);
// A CSV text held in memory (read only), named as its table.
std::unique_ptr<OutsideDatabase> OpenCsvBuffer(const QByteArray& bytes, const QString& tableName,
                                               QChar delimiter, OutsideError* error);

// The CSV rows of an open device (read only), named in errors by name.
std::unique_ptr<OutsideTable> OpenCsvDeviceTable(std::unique_ptr<QIODevice> device, const QString& name,
                                                 OutsideError* error);

// An xlsx workbook held in memory (read only), named in errors by name.
std::unique_ptr<OutsideDatabase> OpenXlsxBuffer(const QByteArray& bytes, const QString& name,
                                                OutsideError* error);

// The bytes of a CSV file up to the end of its line of column names, which quotes may carry
// over several lines; false with error set when the file cannot be read as CSV.
bool ReadCsvHeader(const QString& path, QByteArray& header, OutsideError& error);

// The CSV writer: one record line of fields, quoted where they hold the delimiter, a quote or
// a line break, ending with lineEnd.
QString CsvRecordLine(const std::vector<OutsideCell>& fields, QChar delimiter, const QString& lineEnd);

// Caps of the readers: one CSV field, and a CSV file copied into SQL.
inline constexpr qint64 kCsvFieldCap = 16 * 1024 * 1024;
inline constexpr qint64 kCsvSqlCopyCap = 256 * 1024 * 1024;

// A table or column name as it goes into the SQL of an ODBC driver whose quote for names is
// driverQuote ("" when the driver reports none). Without a quote of the driver's, a plain name
// (letters, digits and "_", not starting with a digit) goes as it is, so that drivers that
// quote nothing keep taking it; any other name takes the standard double quotes, so that it
// stays one name whatever it holds.
QString OdbcQuotedName(const QString& name, const QString& driverQuote);

// An ODBC source: a connect text ("DRIVER=...;..." or "DSN=..."), a bare DSN name, or a file
// DSN's path. Errors carry the driver's message, never the connect text.
std::unique_ptr<OutsideDatabase> OpenOdbcSource(const QString& connect, OutsideError* error);
