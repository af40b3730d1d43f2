#include "data/template_fill.h"
#include "common/hook_table.h"

#include "common/param_string.h"
#include "startup/event_report.h"
#include "platform/vb/module_reset.h"

namespace {

TemplateFillHooks DefaultHooks()
{
    const auto missing = [](const QString& text, RecordData&, const ActionContext*, bool) {
        ReportEvent(QStringLiteral("FillOutputTemplate is not available"), QStringLiteral("warning"));
        return text;
    };
    return {missing, missing};
}

TemplateFillHooks& Instance()
{
    static HookTable<TemplateFillHooks> table(
        "TemplateFillHooks", DefaultHooks(),
        {ZYM_HOOK(TemplateFillHooks, FillOutputTemplate), ZYM_HOOK(TemplateFillHooks, FillHtmlTemplate)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Instance)

}  // namespace

TemplateFillHooks& TemplateFills()
{
    return Instance();
}

void ResetTemplateFillHooks()
{
    Instance() = DefaultHooks();
}

QString FillTemplateText(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText)
{
    return Instance().FillOutputTemplate(text, record, context, filesAsText);
}

QString FillTemplateHtml(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText)
{
    return Instance().FillHtmlTemplate(text, record, context, filesAsText);
}

namespace {
ParTemplateHooks DefaultParTemplateHooks()
{
    return {[](const QString& text, RecordData&, const ActionContext*) {
        ReportEvent(QStringLiteral("FillOutputTemplate is not available"), QStringLiteral("warning"));
        return text;
    }};
}
ParTemplateHooks& ParTemplateInstance()
{
    static HookTable<ParTemplateHooks> table("ParTemplateHooks", DefaultParTemplateHooks(),
                                             {ZYM_HOOK(ParTemplateHooks, FillTemplate)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(ParTemplateInstance)
}  // namespace

ParTemplateHooks& ParTemplateCalls()
{
    return ParTemplateInstance();
}

void ResetParTemplateHooks()
{
    ParTemplateInstance() = DefaultParTemplateHooks();
}

QString GetParTemplate(const QString& pars, const QString& name, RecordData& record,
                       const ActionContext* context)
{
    return ParTemplateInstance().FillTemplate(GetPar(pars, name), record, context);
}

ZYM_REGISTER_RESET(kResetData, ResetTemplateFillHooks)
ZYM_REGISTER_RESET(kResetData, ResetParTemplateHooks)
