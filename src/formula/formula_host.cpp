/*
 * Keeps three hook tables through which the formula language reaches the rest of the program: one
 * for the record host, one for calls into higher folders, one for services such as messages,
 * random numbers and time. Host() asks the first table for its host on each call, so a change made
 * through SetFormulaHost shows at the next call. Each table is a function-local static built with
 * defaults, so it can be used before anything is installed. The host and folder defaults give
 * neutral answers, while the service defaults do real work. ResetFormulaHooks resets the three
 * together.
 */
#include "formula/formula_host.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/message_hook.h"
#include "platform/vb/vb_random.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"

#include <QElapsedTimer>
#include "platform/vb/module_reset.h"

namespace {

// Nothing remembers earlier calls, so a formula evaluated over many records sends the same warning
// once per call.
void NotAvailable(const char* what)
{
    ReportEvent(QStringLiteral("Formula engine: ") + QLatin1String(what) +
                    QStringLiteral(" is not available yet"),
                QStringLiteral("warning"));
}

// Without a host the language still runs: what it needs of the records answers empty.
class AbsentHost : public FormulaHost {
public:
    int32_t RecordId(const RecordData*) override
    {
        NotAvailable("RecordId");
        return -1;
    }
    int32_t RecordFormId(const RecordData*) override
    {
        NotAvailable("RecordFormId");
        return 0;
    }
    int32_t RecordFolderId(const RecordData*) override
    {
        NotAvailable("RecordFolderId");
        return 0;
    }
    QString FieldText(const RecordData*, int32_t, bool) override
    {
        NotAvailable("FieldText");
        return QString();
    }
    bool RecordAvailable(int32_t) override
    {
        NotAvailable("RecordAvailable");
        return false;
    }
    std::shared_ptr<RecordData> LoadRecord(int32_t) override
    {
        NotAvailable("LoadRecord");
        return nullptr;
    }
    bool FolderRecordIds(int32_t, std::vector<int32_t>&) override
    {
        // False means "no such folder" to the caller. The ids list is left as it came, so its
        // contents count only after a true result; the query and link lookups below do the same,
        // the latter with relatedForm too.
        NotAvailable("FolderRecordIds");
        return false;
    }
    bool QueryRecordIds(int32_t, double, double, const ActionContext*, std::vector<int32_t>&) override
    {
        NotAvailable("QueryRecordIds");
        return false;
    }
    bool LinkedRecordIds(const RecordData*, int32_t, std::vector<int32_t>&, int32_t&) override
    {
        NotAvailable("LinkedRecordIds");
        return false;
    }
    QString InputNumber(const QString&, const QString&, bool& cancelled) override
    {
        NotAvailable("InputNumber");
        // Reported as a cancel, so that the empty text is not mistaken for a number the user
        // typed.
        cancelled = true;
        return QString();
    }
    void NoteCalcDependency(const RecordData*, int32_t, int32_t) override
    {
        NotAvailable("NoteCalcDependency");
    }
    void NoteDataDependency(int32_t, int32_t) override { NotAvailable("NoteDataDependency"); }
    int16_t FormIndex(int32_t) override
    {
        NotAvailable("FormIndex");
        return -1;
    }
    QString FolderName(const RecordData*) override
    {
        NotAvailable("FolderName");
        return QString();
    }
    int32_t RecordPosition(const RecordData*) override
    {
        NotAvailable("RecordPosition");
        return 0;
    }
    QString FormName(int32_t) override
    {
        NotAvailable("FormName");
        return QStringLiteral("???");
    }
    QString FieldName(int32_t, int32_t) override
    {
        NotAvailable("FieldName");
        return QString();
    }
    QString NormalizeDate(const QString&) override
    {
        NotAvailable("NormalizeDate");
        return QString();
    }
    QString NormalizeTime(const QString&) override
    {
        NotAvailable("NormalizeTime");
        return QString();
    }
    int32_t FieldIdOfName(int16_t, const QString&) override
    {
        NotAvailable("FieldIdOfName");
        return 0;
    }
    QString EngineSetting(const QString&) override
    {
        NotAvailable("EngineSetting");
        return QString();
    }
    QString FillTemplate(const QString& templ) override
    {
        NotAvailable("FillTemplate");
        // The layout comes back unchanged, placeholders included, so the number format around them
        // is not lost.
        return templ;
    }
};

FormulaHost& Absent()
{
    // Built at the first call and kept until the program ends, so the pointer the default hook
    // hands out stays valid between calls.
    static AbsentHost absent;
    return absent;
}

HookTable<FormulaHostHooks>& HostTable()
{
    static HookTable<FormulaHostHooks> table("FormulaHostHooks", FormulaHostHooks{[] { return &Absent(); }},
                                             {ZYM_HOOK(FormulaHostHooks, Installed)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(HostTable)

FormulaHooks NoHigherFolders()
{
    FormulaHooks h;
    h.SystemValue = [](const ActionContext*, const QString&, bool, bool) {
        NotAvailable("SystemValue");
        return QString();
    };
    // No report or text output runs: their lists are empty.
    h.ReportRun = [](std::vector<int32_t>& ids, int32_t& form, int32_t& first, int32_t& last) {
        // The caller may pass a list still holding earlier IDs, so it is emptied here and not just
        // left alone.
        ids.clear();
        form = 0;
        first = 0;
        // With first 0 and last -1 an inclusive walk from first to last makes no step; a last of 0
        // would make it read index 0 of an empty list.
        last = -1;
    };
    h.OutputRun = [](std::vector<int32_t>& ids, int32_t& form) {
        ids.clear();
        form = 0;
    };
    // Does nothing and sends no event, unlike SystemValue above.
    h.ErrorIndicator = [](bool, const QString&) {};
    return h;
}

HookTable<FormulaHooks>& CallTable()
{
    static HookTable<FormulaHooks> table(
        "FormulaHooks", NoHigherFolders(),
        {ZYM_HOOK(FormulaHooks, SystemValue), ZYM_HOOK(FormulaHooks, ReportRun),
         ZYM_HOOK(FormulaHooks, OutputRun), ZYM_HOOK(FormulaHooks, ErrorIndicator)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(CallTable)

FormulaSeamHooks RealServices()
{
    FormulaSeamHooks s;
    s.ShowMessage = [](const QString& text, int style) { ShowHookedMessage(text, style); };
    s.ReportEvent = [](const QString& text, const QString& kind) { ReportEvent(text, kind); };
    s.ShowProgress = [](const QString& percentage, const QString& text) {
        StartupCalls().ShowProgress(percentage, text, false);
    };
    s.Random = [] { return static_cast<double>(vb::Rnd()); };
    s.Seconds = [] {
        // The clock starts at the first call, not at program start, so that call gives about 0 and
        // only differences between readings mean anything. Being static, it is not restarted when
        // the hook table is reset.
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5, where an integer division
        // would give 1.
        return clock.elapsed() / 1000.0;
    };
    return s;
}

HookTable<FormulaSeamHooks>& SeamTable()
{
    static HookTable<FormulaSeamHooks> table(
        "FormulaSeamHooks", RealServices(),
        {ZYM_HOOK_SEAM(FormulaSeamHooks, ShowMessage), ZYM_HOOK_SEAM(FormulaSeamHooks, ReportEvent),
         ZYM_HOOK_SEAM(FormulaSeamHooks, ShowProgress), ZYM_HOOK_SEAM(FormulaSeamHooks, Random),
         ZYM_HOOK_SEAM(FormulaSeamHooks, Seconds)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(SeamTable)

}  // namespace

double FormulaHost::FieldValue(const RecordData* record, int32_t fieldId)
{
    // Goes through the virtual FieldText with forCalc set, so a host that overrides only the text
    // still gets matching numbers.
    return ValD(FieldText(record, fieldId, true), false);
}

FormulaHost& Host()
{
    // The result is dereferenced unchecked, so an Installed hook must never return null.
    return *HostTable().Calls().Installed();
}

void SetFormulaHost(FormulaHost* host)
{
    // Only the pointer is captured and ownership stays with the caller: the host must outlive its
    // time in the table. Null restores the built-in default, which differs from a reset, since a
    // reset returns to the installed host.
    if (host)
        HostTable().Install(FormulaHostHooks{[host] { return host; }});
    else
        HostTable().RestoreDefaults();
}

FormulaHostHooks& FormulaHostCalls()
{
    return HostTable().Calls();
}

FormulaHooks& FormulaCalls()
{
    return CallTable().Calls();
}

void InstallFormulaHooks(const FormulaHooks& calls)
{
    CallTable().Install(calls);
}

FormulaSeamHooks& FormulaSeams()
{
    return SeamTable().Calls();
}

void ResetFormulaHooks()
{
    HostTable().Reset();
    CallTable().Reset();
    SeamTable().Reset();
}

ZYM_REGISTER_RESET(kResetFormula, ResetFormulaHooks)
