#include "data/template_fill.h"

#include "startup/event_report.h"

namespace {

TemplateFillHooks DefaultHooks()
{
    return {[](const QString& text, RecordData&, const ActionContext*, bool) {
        ReportEvent(QStringLiteral("FillOutputTemplate is not available"), QStringLiteral("warning"));
        return text;
    }};
}

TemplateFillHooks& Instance()
{
    static TemplateFillHooks hooks = DefaultHooks();
    return hooks;
}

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
