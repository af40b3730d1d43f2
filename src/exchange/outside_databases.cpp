/*
 * Keeps one shared connection to an outside database in a static state and runs SQL and row edits
 * through it. OpenExternalDB fills the state: it resets it, opens the database, picks a table,
 * reads its first row and sets Connected as the last step. The query and edit functions test
 * Connected before they touch the database or the record set, since both surely exist only then.
 * Errors of opening and of SQL are taken from the database or table that failed and told as script
 * errors.
 */
#include "exchange/outside_databases.h"

#include "actions/action_trace.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_lookups.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {

void ReportSqlError(const OutsideError& error)
{
    ScriptError(QStringLiteral("SQL Error ") + QString::number(error.Number) + QStringLiteral(": ") +
                error.Description);
}

}  // namespace

// The state is emptied in place by a reset and never replaced, so a reference to it stays valid.
ExternalDbState& ExternalDbConnection()
{
    static ExternalDbState state;
    return state;
}

void ResetExternalDbConnection()
{
    ExternalDbState& c = ExternalDbConnection();
    // The record set reads through its database: it goes first.
    c.Recordset.reset();
    c.Database.reset();
    c.Table.clear();
    c.Connected = false;
    c.EditState.clear();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetExternalDbConnection)

bool OpenExternalDB(const QString& file, const QString& table)
{
    // Whatever was open before is let go first, so that a failed open never leaves the last
    // table looking connected.
    ResetExternalDbConnection();
    ExternalDbState& c = ExternalDbConnection();
    auto fail = [](const OutsideError& error) {
        // The description names a file at most: a connect text may hold a password.
        ScriptError(QStringLiteral("Connect to External db Error ") + QString::number(error.Number) +
                    QStringLiteral(" ") + error.Description);
        return false;
    };
    OutsideError error;
    c.Database = OpenOutsideDatabase(file, &error);
    if (!c.Database)
        return fail(error);
    const QStringList names = c.Database->TableNames();
    // An empty list alone does not tell a failed read from a file without tables; the error number
    // does.
    if (c.Database->LastError().Number != 0)
        return fail(c.Database->LastError());
    // No tables is told to the user yet returned as success. Connected stays false, so later
    // queries refuse to run.
    if (names.isEmpty()) {
        ShowMessage(ReplaceStar(GetText(3600, 1), FileExists(file) ? file : GetText(3610, 15)),
                    kMsgExclamation);
        return true;
    }
    // The first name that contains the wanted text wins: "ORD" picks "Orders" from "Items",
    // "Orders", "OldOrders". Without a match the user is told and the first table is used.
    QString chosen = names[0];
    if (!table.isEmpty()) {
        const QString wanted = table.toLower();
        auto found = std::find_if(names.begin(), names.end(),
                                  [&](const QString& name) { return name.toLower().contains(wanted); });
        if (found != names.end())
            chosen = *found;
        else
            ShowMessage(ReplaceStar(GetText(3600, 0), table), kMsgExclamation);
    }
    auto rows = c.Database->OpenTable(chosen);
    if (!rows)
        return fail(c.Database->LastError());
    if (!rows->MoveFirst())
        return fail(rows->LastError());
    c.Table = chosen;
    c.Recordset = std::move(rows);
    c.Connected = true;
    return true;
}

QString ExternalSqlQuery(const QString& sql, const QString& rowSeparator, const QString& fieldSeparator,
                         const QStringList& values)
{
    ExternalDbState& c = ExternalDbConnection();
    if (!c.Connected) {
        ScriptError(QStringLiteral("Cannot execute SQL query: no connection to external db."));
        return QString();
    }
    const QString rowSep = rowSeparator.isEmpty() ? QStringLiteral("\r\n") : rowSeparator;
    const QString fieldSep = fieldSeparator.isEmpty() ? QStringLiteral(", ") : fieldSeparator;
    // The test looks at the first six characters as they stand. Any other text, such as one
    // starting with a blank or WITH, is run too but gives an empty string.
    if (sql.left(6).toUpper() != QLatin1String("SELECT")) {
        if (!c.Database->QueryNames(sql, values, {}, nullptr))
            ReportSqlError(c.Database->LastError());
        return QString();
    }
    QString result;
    QStringList names;
    const bool ok = c.Database->QueryNames(
        sql, values,
        [&](const QStringList&, const QStringList& row) {
            // The separator goes before each row because the names are put in front at the end:
            // names a, b and one row 1, 2 give "a, b", a line break, "1, 2".
            result += rowSep + row.join(fieldSep);
            return true;
        },
        &names);
    if (!ok) {
        ReportSqlError(c.Database->LastError());
        return QString();
    }
    return names.join(fieldSep) + result;
}

bool RunExternalQuery(const QString& sql, const QStringList& values,
                      const std::function<bool(const QStringList& names, const QStringList& row)>& onRow)
{
    ExternalDbState& c = ExternalDbConnection();
    if (!c.Connected)
        return false;
    if (c.Database->Query(sql, values, onRow))
        return true;
    ReportSqlError(c.Database->LastError());
    return false;
}

bool EditExternalRow()
{
    ExternalDbState& c = ExternalDbConnection();
    if (!c.Connected || !c.Recordset->Edit())
        return false;
    c.EditState = QStringLiteral("in_edit");
    return true;
}
