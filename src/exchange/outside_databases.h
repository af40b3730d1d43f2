#pragma once
// The one outside database that scripts are connected to: its table, a record set on it and
// the SQL run through it. The record-set actions and the import and export use it too.
#include "exchange/outside_db.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct ExternalDbState {
    std::unique_ptr<OutsideDatabase> Database;
    QString Table;  // the chosen table's name
    std::unique_ptr<OutsideTable> Recordset;
    bool Connected = false;  // a database and its table's rows are open
    QString EditState;       // "in_edit" while a script edits a row of the record set
};

ExternalDbState& ExternalDbConnection();
void ResetExternalDbConnection();

// Connects to a file (or a connect text that is no file) and the first table whose name
// contains table (both in lower case); false, with a script error, when it could not open.
bool OpenExternalDB(const QString& file, const QString& table);
// The rows of a SELECT (field names first; rowSeparator before each row, fieldSeparator
// between values), else "" after running the statement; its "?" marks take values in order.
QString ExternalSqlQuery(const QString& sql, const QString& rowSeparator, const QString& fieldSeparator,
                         const QStringList& values = {});
// A query whose "?" marks take values, each row to onRow; false, with a script error, when it
// could not run.
bool RunExternalQuery(const QString& sql, const QStringList& values,
                      const std::function<bool(const QStringList& names, const QStringList& row)>& onRow);
// Starts editing the record set's current row; the edit state follows only a successful start.
bool EditExternalRow();
