// The action "exportto": the records of a record source that belong to the template's form
// are written by the template; without a template the user picks an output kind and the
// text-output wizard runs it.
#include "exchange/template_export.h"

#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/record_sources.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "exchange/text_output_kinds.h"
#include "exchange/text_output_write.h"
#include "platform/vb/module_reset.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"

namespace {

HookTable<TemplateExportHooks>& Hooks()
{
    static HookTable<TemplateExportHooks> table("TemplateExportHooks",
                                                [] {
                                                    TemplateExportHooks h;
                                                    h.ChooseTextOutputMode = [] {
                                                        ReportMissingHook("ChooseTextOutputMode");
                                                        return static_cast<int16_t>(-1);
                                                    };
                                                    return h;
                                                }(),
                                                {ZYM_HOOK(TemplateExportHooks, ChooseTextOutputMode)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

// The kind of output the wizard of text outputs runs.
constexpr int kRunTextOutputWizard = 7;

}  // namespace

TemplateExportHooks& TemplateExportCalls()
{
    return Hooks().Calls();
}
void InstallTemplateExportHooks(const TemplateExportHooks& calls)
{
    Hooks().Install(calls);
}
void ResetTemplateExportHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetTemplateExportHooks)

TemplateExportState& TemplateExportLists()
{
    static TemplateExportState state;
    return state;
}
void ResetTemplateExportState()
{
    TemplateExportLists() = TemplateExportState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetTemplateExportState)

void RunTemplateExportAction(ArmCall& call)
{
    const QString& ref = call.Pars[0];
    if (IsValidFormItemRef(ref)) {
        const int16_t formIndex = GetFormItemRefFormIndex(ref);
        const int16_t templateIndex = GetFormItemRefIndex(ref);
        FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
        TextOutTemplate& tpl = form.Templates[static_cast<size_t>(templateIndex)];
        TemplateExportState& lists = TemplateExportLists();
        lists.SourceRecords = LoadRecordsOfSource(call.Pars[1], &call.Ctx, call.Rec);
        lists.FormRecords = FilterRecordRefs(form.ID, lists.SourceRecords);
        QString path = call.Pars[2];
        if (path.isEmpty()) {
            const QString ext = tpl.Kind == kOutDocumentPerRecord
                                    ? QStringLiteral("doc")
                                    : GetPar(tpl.Settings, QStringLiteral("ext"));
            path = GetTempFolder() + QStringLiteral("out.") + ext;
        }
        WriteOutputFiles(path, lists.FormRecords, static_cast<int32_t>(lists.FormRecords.size()), tpl,
                         &call.Ctx, false);
        return;
    }
    if (ValD(ref) > 0)
        ScriptError(QStringLiteral("Custom Export Template with ID=") + ref +
                    QStringLiteral(" was not found"));
    const int16_t kind = TemplateExportCalls().ChooseTextOutputMode();
    if (kind < 0)
        return;
    StartupCalls().ShowWizard(kRunTextOutputWizard, QString(), QString::number(kind));
}
