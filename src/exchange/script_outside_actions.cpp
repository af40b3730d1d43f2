// The outside-database actions of scripts. The connection is the one of the outside layer
// (outside_databases.h): it outlives the action and the script until "export_end", and the
// script's SQL loop reads through it too.
#include "exchange/script_outside_actions.h"

#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "data/template_fill.h"
#include "exchange/outside_databases.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QLocale>

#include <cmath>

namespace {

HookTable<ExportDefinitionHooks>& Hooks()
{
    // Built on the first call, so the table exists for whichever code asks for it first, whatever
    // the order of static initialisation.
    static HookTable<ExportDefinitionHooks> table(
        "ExportDefinitionHooks",
        [] {
            ExportDefinitionHooks h;
            h.RunExportDefinition = [](const QString&, int32_t, bool) {
                ReportMissingHook("RunExportDefinition");
                return 0;
            };
            h.RunImportDefinition = [](const QString&, int32_t, bool) {
                ReportMissingHook("RunImportDefinition");
                return 0;
            };
            return h;
        }(),
        {ZYM_HOOK(ExportDefinitionHooks, RunExportDefinition),
         ZYM_HOOK(ExportDefinitionHooks, RunImportDefinition)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

QString Expanded(const ArmCall& call, size_t index)
{
    return FillTemplateText(call.Pars[index], call.Rec, &call.Ctx, true);
}

bool Begins(const QString& par, const char* prefix)
{
    // Compares exactly three characters, so "nopx" counts as "nop", and a prefix longer than three
    // would never match.
    return par.left(3) == QLatin1String(prefix);
}

// A whole 32-bit number, halves to even; beyond 32 bits 0.
int32_t WholeNumber(double value)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The strict comparison also sends
    // 2147483647 itself and a NaN to 0, so the cast never meets a value it cannot hold.
    const double v = std::nearbyint(value);
    return std::abs(v) < 2147483647.0 ? static_cast<int32_t>(v) : 0;
}

void ReportSqlError(const OutsideError& error)
{
    ScriptError(QStringLiteral("SQL Error ") + QString::number(error.Number) + QStringLiteral(": ") +
                error.Description);
}

// The column types that take a number rather than a text: the floating and small whole
// number types (a 32- or 64-bit whole number column, as SQLite's INTEGER, keeps the text).
bool IsNumericColumn(const QString& type)
{
    static const char* const kNumeric[] = {"SMALLINT", "INT2",  "TINYINT", "CURRENCY", "MONEY", "SINGLE",
                                           "REAL",     "FLOAT", "DOUBLE",  "NUMERIC",  "NUMBER"};
    // Only the first word without its size counts: "numeric(10,2)" is compared as "NUMERIC" and
    // "double precision" as "DOUBLE".
    const QString word =
        type.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0).toUpper();
    for (const char* n : kNumeric)
        if (word == QLatin1String(n))
            return true;
    return false;
}

QString NumberCell(double value)
{
    // The shortest text that reads back as the same double, with a decimal point whatever the
    // locale: 0.1 stays "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void StartExport(ArmCall& call)
{
    const QString table = Expanded(call, 1).trimmed().toLower();
    // The script sees "1" for an opened connection and an empty text for a failed one.
    call.Result = OpenExternalDB(Expanded(call, 0), table) ? QStringLiteral("1") : QString();
}

// Writes the open row, then flushes the table, and only then resets the connection, because both
// earlier steps need the recordset. A failure in either becomes a script error and does not stop
// the reset, so the connection state is reset on every path.
void EndExport()
{
    ExternalDbState& c = ExternalDbConnection();
    if (!c.Connected) {
        ResetExternalDbConnection();
        return;
    }
    CommitExternalEdit();
    if (c.Recordset && !c.Recordset->Flush())
        ReportSqlError(c.Recordset->LastError());
    ResetExternalDbConnection();
}

void RowOperation(ArmCall& call)
{
    ExternalDbState& c = ExternalDbConnection();
    if (!c.Connected || !c.Recordset) {
        ScriptError(GetText(8900, 2));
        call.Result.clear();
        return;
    }
    OutsideTable& rows = *c.Recordset;
    // The sub-command is read from the raw parameter, without filling in template fields, and only
    // its first three characters count.
    const QString sub = call.Pars[0].left(3);
    const auto moved = [&](bool ok) {
        if (!ok)
            ReportSqlError(rows.LastError());
    };
    if (sub == QLatin1String("fst") || sub == QLatin1String("lst") || sub == QLatin1String("nxt") ||
        sub == QLatin1String("mov") || sub == QLatin1String("add")) {
        // An open edit belongs to the row the cursor stands on, so it is written before the cursor
        // leaves that row. CommitExternalEdit reports a refusal itself, and the move or add then
        // goes ahead.
        CommitExternalEdit();
        if (sub == QLatin1String("fst")) {
            moved(rows.MoveFirst());
        } else if (sub == QLatin1String("lst")) {
            moved(rows.MoveLast());
        } else if (sub == QLatin1String("nxt")) {
            // At the end of the rows "nxt" does nothing, so a loop may call it once more without
            // raising a script error.
            if (!rows.Eof())
                moved(rows.MoveNext());
        } else if (sub == QLatin1String("mov")) {
            // A move beyond the rows is no error of the script's.
            rows.Move(WholeNumber(ValD(Expanded(call, 1))));
        } else if (rows.AddNew()) {
            // Marks the new row as open: the "set" calls that follow fill it without opening an
            // edit, and the next move, "add" or "export_end" writes it.
            c.EditState = QStringLiteral("in_edit");
        } else {
            ReportSqlError(rows.LastError());
        }
        return;
    }
    // Columns count from 0 and are checked as a double before the cast drops the fraction: with
    // three columns, 2.7 means column 2, while 3 is out of range.
    const double column = ValD(Expanded(call, 1));
    const auto count = static_cast<double>(rows.Columns().size());
    if (sub == QLatin1String("get")) {
        call.Result.clear();
        if (column >= 0 && column < count && !rows.Eof()) {
            // A cell without a value gives an empty text and no script error, which sets it apart
            // from a failed read.
            call.Result = rows.Cell(static_cast<int>(column)).value_or(QString());
            return;
        }
        ScriptError(QStringLiteral("Can not read cell ") + NumberCell(column) +
                    QStringLiteral(" value from an external db"));
    } else if (sub == QLatin1String("set")) {
        // The row opens for change only when Edit succeeded: a failed one leaves no edit behind
        // that every later move would try to write.
        if (c.EditState.isEmpty() && !EditExternalRow()) {
            ReportSqlError(rows.LastError());
            return;
        }
        // Unlike "get", "set" passes over a column out of range without a script error.
        if (column < 0 || column >= count)
            return;
        const int i = static_cast<int>(column);
        const QString value = Expanded(call, 3);
        // A numeric column receives the number written afresh, another one the text as filled in:
        // "12.50" goes to a NUMERIC column as "12.5" and to an INTEGER column unchanged.
        const OutsideCell cell = IsNumericColumn(rows.Columns()[static_cast<size_t>(i)].Type)
                                     ? OutsideCell(NumberCell(ValD(value)))
                                     : OutsideCell(value);
        if (!rows.SetCell(i, cell))
            ReportSqlError(rows.LastError());
    }
    // Any other sub-command, "edt" and "upd" among them, does nothing.
}

}  // namespace

ExportDefinitionHooks& ExportDefinitionCalls()
{
    return Hooks().Calls();
}
void InstallExportDefinitionHooks(const ExportDefinitionHooks& calls)
{
    Hooks().Install(calls);
}
void ResetExportDefinitionHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetExportDefinitionHooks)

bool CommitExternalEdit()
{
    ExternalDbState& c = ExternalDbConnection();
    if (c.EditState != QLatin1String("in_edit"))
        return true;
    // Cleared before the write, so a row the database refused is not tried again by the next move
    // or by "export_end".
    c.EditState.clear();
    if (!c.Recordset || c.Recordset->Update())
        return true;
    ReportSqlError(c.Recordset->LastError());
    return false;
}

void RunScriptOutsideActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("export_start")) {
        StartExport(call);
    } else if (code == QLatin1String("export_sql")) {
        QStringList values;
        QString refused;
        // The values travel to the query in their own list beside the statement. When the fill
        // sets a refusal text, the statement is not run and the script gets that text as its
        // error.
        const QString sql = FillSqlTemplate(call.Pars[0], call.Rec, &call.Ctx, values, refused);
        if (refused.isEmpty()) {
            call.Result = ExternalSqlQuery(sql, Expanded(call, 1), Expanded(call, 2), values);
        } else {
            ScriptError(refused);
            call.Result.clear();
        }
    } else if (code == QLatin1String("export_end")) {
        EndExport();
    } else if (code == QLatin1String("export_op")) {
        RowOperation(call);
    } else if (code == QLatin1String("export")) {
        // The definition ID is read from the raw parameter, while the file name has its fields
        // filled in. The run is shown unless the third parameter begins with "nop".
        const int32_t id = WholeNumber(ValD(call.Pars[1]));
        const int32_t n =
            ExportDefinitionCalls().RunExportDefinition(Expanded(call, 0), id, !Begins(call.Pars[2], "nop"));
        call.Result = QString::number(n);
    } else if (code == QLatin1String("import")) {
        const int32_t id = WholeNumber(ValD(call.Pars[1]));
        const int32_t n =
            ExportDefinitionCalls().RunImportDefinition(Expanded(call, 0), id, !Begins(call.Pars[2], "nop"));
        call.Result = QString::number(n);
    }
}
