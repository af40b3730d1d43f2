/*
 * Offers the formula language the same kind of access to records, folders, user and clock as one
 * flat struct of replaceable functions, kept in a single hook table. MakeDefaults fills every
 * entry, so a call through Services() finds a target even before a host is installed. Record,
 * folder and query entries then warn and give a neutral answer, the run entries give empty lists
 * without a warning, and the message, event, progress, random and clock entries do real work.
 * InstallFormulaServices puts a host's entries in the table and ResetFormulaServices undoes later
 * replacements.
 */
#include "formula/formula_services.h"

#include "common/hook_table.h"
#include "common/message_hook.h"
#include "platform/vb/vb_random.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"

#include <QElapsedTimer>
#include "platform/vb/module_reset.h"

namespace {

// Sits in the unnamed namespace, so it does not clash at link time with another helper of the same
// name. The names passed in are plain ASCII literals, which QLatin1String wraps without decoding.
void NotAvailable(const char* what)
{
    ReportEvent(QStringLiteral("Formula engine: ") + QLatin1String(what) +
                    QStringLiteral(" is not available yet"),
                QStringLiteral("warning"));
}

// Without a host the language still runs: what it needs of the records answers empty.
FormulaServices MakeDefaults()
{
    FormulaServices s;
    s.RecordId = [](const RecordData*) -> int32_t {
        NotAvailable("RecordId");
        // -1 stands for "no record" here, while the form and folder IDs below fall back to 0.
        return -1;
    };
    s.RecordFormId = [](const RecordData*) -> int32_t {
        NotAvailable("RecordFormId");
        return 0;
    };
    s.RecordFolderId = [](const RecordData*) -> int32_t {
        NotAvailable("RecordFolderId");
        return 0;
    };
    s.FieldText = [](const RecordData*, int32_t, bool) {
        NotAvailable("FieldText");
        return QString();
    };
    s.RecordAvailable = [](int32_t) {
        NotAvailable("RecordAvailable");
        return false;
    };
    s.LoadRecord = [](int32_t) -> std::shared_ptr<RecordData> {
        NotAvailable("LoadRecord");
        return nullptr;
    };
    s.FolderRecordIds = [](int32_t, std::vector<int32_t>&) {
        NotAvailable("FolderRecordIds");
        // The list is not cleared on this path, so a caller must look at the result before reading
        // ids. The same holds for the query and link entries that follow.
        return false;
    };
    s.QueryRecordIds = [](int32_t, double, double, const ActionContext*, std::vector<int32_t>&) {
        NotAvailable("QueryRecordIds");
        return false;
    };
    s.LinkedRecordIds = [](const RecordData*, int32_t, std::vector<int32_t>&, int32_t&) {
        NotAvailable("LinkedRecordIds");
        return false;
    };
    s.ReportRun = [](std::vector<int32_t>& ids, int32_t& form, int32_t& first, int32_t& last) {
        ids.clear();
        form = 0;
        first = 0;
        // Last lies one below first, which marks an empty group: last - first + 1 gives -1 - 0 + 1
        // = 0 entries.
        last = -1;
    };
    s.OutputRun = [](std::vector<int32_t>& ids, int32_t& form) {
        // Emptied explicitly because the list belongs to the caller and may be reused from an
        // earlier call.
        ids.clear();
        form = 0;
    };
    s.SystemValue = [](const ActionContext*, const QString&, bool, bool) {
        NotAvailable("SystemValue");
        return QString();
    };
    s.InputNumber = [](const QString&, const QString&, bool& cancelled) {
        NotAvailable("InputNumber");
        // Must be set along with the empty result: the caller passes the flag in by reference, and
        // an untouched one could read as a confirmed input.
        cancelled = true;
        return QString();
    };
    s.NoteCalcDependency = [](const RecordData*, int32_t, int32_t) { NotAvailable("NoteCalcDependency"); };
    s.NoteDataDependency = [](int32_t, int32_t) { NotAvailable("NoteDataDependency"); };
    s.FormIndex = [](int32_t) -> int16_t {
        NotAvailable("FormIndex");
        // -1 and not 0, as 0 could be read as the first index.
        return -1;
    };
    s.FolderName = [](const RecordData*) {
        NotAvailable("FolderName");
        return QString();
    };
    s.RecordPosition = [](const RecordData*) -> int32_t {
        NotAvailable("RecordPosition");
        return 0;
    };
    s.FormName = [](int32_t) {
        NotAvailable("FormName");
        // A visible filler, because form names go into a message for the user, where an empty one
        // would leave a gap.
        return QStringLiteral("???");
    };
    s.FieldName = [](int32_t, int32_t) {
        NotAvailable("FieldName");
        return QString();
    };
    s.NormalizeDate = [](const QString&) {
        NotAvailable("NormalizeDate");
        // Empty is the agreed answer for a text that is no date, so callers need no extra case
        // while no host is installed; the time entry works alike.
        return QString();
    };
    s.NormalizeTime = [](const QString&) {
        NotAvailable("NormalizeTime");
        return QString();
    };
    s.FieldIdOfName = [](int16_t, const QString&) -> int32_t {
        NotAvailable("FieldIdOfName");
        return 0;
    };
    s.EngineSetting = [](const QString&) {
        NotAvailable("EngineSetting");
        return QString();
    };
    s.FillTemplate = [](const QString& templ) {
        NotAvailable("FillOutputTemplate");
        return templ;
    };
    // Deliberately callable but silent: an empty std::function would throw std::bad_function_call
    // when invoked.
    s.ErrorIndicator = [](bool, const QString&) {};
    s.ShowMessage = [](const QString& text, int style) { ShowHookedMessage(text, style); };
    s.ReportEvent = [](const QString& text, const QString& kind) { ReportEvent(text, kind); };
    s.ShowProgress = [](const QString& percentage, const QString& text) {
        StartupCalls().ShowProgress(percentage, text, false);
    };
    s.Random = [] { return static_cast<double>(vb::Rnd()); };
    s.Seconds = [] {
        // Started by the first call and shared by later ones. It is a separate static from any
        // other clock, so readings are only comparable with others from this same entry.
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        // elapsed() counts whole milliseconds, so 250 becomes 0.25 seconds.
        return clock.elapsed() / 1000.0;
    };
    return s;
}

HookTable<FormulaServices>& Table()
{
    // Each member of FormulaServices is listed by name, so a new member needs a default in
    // MakeDefaults and a line here. The last five use the seam form because their defaults are
    // already the real calls; the others wait for a host to fill them.
    static HookTable<FormulaServices> table(
        "FormulaServices", MakeDefaults(),
        {ZYM_HOOK(FormulaServices, RecordId),           ZYM_HOOK(FormulaServices, RecordFormId),
         ZYM_HOOK(FormulaServices, RecordFolderId),     ZYM_HOOK(FormulaServices, FieldText),
         ZYM_HOOK(FormulaServices, RecordAvailable),    ZYM_HOOK(FormulaServices, LoadRecord),
         ZYM_HOOK(FormulaServices, FolderRecordIds),    ZYM_HOOK(FormulaServices, QueryRecordIds),
         ZYM_HOOK(FormulaServices, LinkedRecordIds),    ZYM_HOOK(FormulaServices, ReportRun),
         ZYM_HOOK(FormulaServices, OutputRun),          ZYM_HOOK(FormulaServices, SystemValue),
         ZYM_HOOK(FormulaServices, InputNumber),        ZYM_HOOK(FormulaServices, NoteCalcDependency),
         ZYM_HOOK(FormulaServices, NoteDataDependency), ZYM_HOOK(FormulaServices, FormIndex),
         ZYM_HOOK(FormulaServices, FolderName),         ZYM_HOOK(FormulaServices, RecordPosition),
         ZYM_HOOK(FormulaServices, FormName),           ZYM_HOOK(FormulaServices, FieldName),
         ZYM_HOOK(FormulaServices, ErrorIndicator),     ZYM_HOOK(FormulaServices, NormalizeDate),
         ZYM_HOOK(FormulaServices, NormalizeTime),      ZYM_HOOK(FormulaServices, FieldIdOfName),
         ZYM_HOOK(FormulaServices, EngineSetting),      ZYM_HOOK(FormulaServices, FillTemplate),
         ZYM_HOOK_SEAM(FormulaServices, ShowMessage),   ZYM_HOOK_SEAM(FormulaServices, ReportEvent),
         ZYM_HOOK_SEAM(FormulaServices, ShowProgress),  ZYM_HOOK_SEAM(FormulaServices, Random),
         ZYM_HOOK_SEAM(FormulaServices, Seconds)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

FormulaServices& Services()
{
    // Hands out the live table by reference, so assigning to an entry takes effect for every later
    // call until a reset.
    return Table().Calls();
}
void InstallFormulaServices(const FormulaServices& host)
{
    Table().Install(host);
}
void ResetFormulaServices()
{
    // Returns to the installed entries, not to the defaults of MakeDefaults, once a host has been
    // installed.
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetFormula, ResetFormulaServices)
