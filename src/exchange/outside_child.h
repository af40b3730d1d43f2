#pragma once
// Old spreadsheets and Access files are read in a child process of ours (zym_outside_reader,
// beside the program), which streams the rows back: a fault of freexl or mdbtools on a
// damaged file ends the child, and the reader answers with an error instead.
#include "exchange/outside_rows.h"

#include <memory>

// A reader of the file of the format ("xls" or "mdb"); null with error set when the child
// cannot list its tables.
std::unique_ptr<OutsideRowReader> OpenChildReader(const QString& path, const QString& format, QString* error);

// The stream between the child and the program: records of a type byte and their values.
namespace outside_stream {
inline constexpr char kNames = 'N';   // the tables: a list of texts
inline constexpr char kHeader = 'H';  // a table's column names, then their types
inline constexpr char kRow = 'R';     // one row of cells
inline constexpr char kEnd = 'E';     // the end: a text, empty when all went well
}  // namespace outside_stream
