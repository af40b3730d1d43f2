#include "data/template_fill.h"

#include "common/param_string.h"
#include "data/output_template.h"

QString FillTemplateText(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText)
{
    return FillOutputTemplate(text, record, QString(), QString(), QString(), false, false, context,
                              filesAsText);
}

QString FillTemplateHtml(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText)
{
    QString settings;
    SetPar(settings, QStringLiteral("htmlrep"), QStringLiteral("1"));
    return FillOutputTemplate(text, record, QString(), QString(), settings, false, false, context,
                              filesAsText);
}

QString GetParTemplate(const QString& pars, const QString& name, RecordData& record,
                       const ActionContext* context)
{
    return FillOutputTemplate(GetPar(pars, name), record, QString(), QString(), QString(), false, false,
                              context, true);
}
