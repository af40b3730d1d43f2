#pragma once
// The readers of outside files whose sheets are read forward from the first row
// (spreadsheets, Access files). The outside layer (outside_db.h) makes a database of each:
// its tables, moves, and SQL on an in-memory copy. Only pure virtual members, so that a
// reader may live in a child process or a library the program opens late (outside_library/).
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class OutsideRowReader {
public:
    virtual ~OutsideRowReader() = default;
    // The sheets or tables in the file's order.
    virtual QStringList SheetNames() = 0;
    // Starts sheet i at its first row: the column names and types (the first row's texts for
    // a spreadsheet). False with error set (naming the file) when it cannot be read.
    virtual bool OpenSheet(int i, QStringList& names, QStringList& types, QString& error) = 0;
    // The next row's cells (a null for none); false at the end, with error set when the rest
    // cannot be read.
    virtual bool NextRow(std::vector<std::optional<QString>>& cells, QString& error) = 0;
};

// The program's library of the xlsx writer.
inline constexpr const char* kOutsideFilesLibrary = "zym_outside";

// One sheet's values as an xlsx workbook is written: its column names, then its rows. A text
// that is a number in the C locale is written as a number, a date, time or both as one.
struct OutsideSheetValues {
    QString Name;
    QStringList Columns;
    std::vector<std::vector<std::optional<QString>>> Rows;
};
// Writes a new workbook at path (values only); false with error set when it cannot.
using WriteXlsxFn = bool (*)(const QString& path, const std::vector<OutsideSheetValues>& sheets,
                             QString* error);
inline constexpr const char* kWriteXlsx = "ZymWriteXlsx";
