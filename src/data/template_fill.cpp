#include "data/template_fill.h"

#include "common/param_string.h"
#include "data/output_template.h"
#include "data/script_variables.h"
#include "formula/value_format.h"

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

QString FillTemplateVariables(const QString& text, const ActionContext* context)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        if (close < 0)
            break;
        const QString content = text.mid(open + 1, close - open - 1).trimmed();
        out += QStringView(text).mid(from, open - from);
        if (content.startsWith(u'$')) {
            const qsizetype caret = content.indexOf(u'^');
            const QString name = content.mid(1, caret < 0 ? -1 : caret - 1).trimmed();
            const QString value = GetSystemValue(context, name);
            out += caret < 0 ? value : FormatByFormatString(value, content.mid(caret + 1));
        } else {
            out += QStringView(text).mid(open, close - open + 1);
        }
        from = close + 1;
    }
    out += QStringView(text).mid(from);
    return out;
}
