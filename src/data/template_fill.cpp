#include "data/template_fill.h"

#include "common/param_string.h"
#include "data/output_template.h"
#include "data/script_variables.h"
#include "formula/value_format.h"

#include <QUrl>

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

QStringList SplitAtPlaceholders(const QString& text)
{
    QStringList pieces;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        if (close < 0) {
            pieces << text.mid(pos);
            return pieces;
        }
        pieces << text.mid(pos, open - pos) << text.mid(open, close - open + 1);
        pos = close + 1;
    }
}

QString FillSqlTemplate(const QString& text, RecordData& record, const ActionContext* context,
                        QStringList& values)
{
    // A text that is one placeholder alone names the whole statement: nothing to bind into.
    const QString whole = text.trimmed();
    if (whole.startsWith(u'[') && whole.indexOf(u']') == whole.size() - 1)
        return FillTemplateText(whole, record, context, true);
    QString sql;
    QChar quote;  // the quote of the text or name being read; null outside one
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c != u'[') {
            if (quote.isNull() && (c == u'\'' || c == u'"'))
                quote = c;
            else if (c == quote)
                quote = QChar();
            sql += c;
            ++pos;
            continue;
        }
        const qsizetype close = text.indexOf(u']', pos);
        if (close < 0) {
            sql += QStringView(text).mid(pos);
            break;
        }
        const QString placeholder = text.mid(pos, close - pos + 1);
        const QString value = FillTemplateText(placeholder, record, context, true);
        if (value == placeholder) {
            sql += placeholder;
        } else if (quote.isNull()) {
            sql += u'?';
            values << value;
        } else if (quote == u'\'' && sql.endsWith(quote) && close + 1 < text.size() &&
                   text.at(close + 1) == quote && (sql.size() < 2 || sql.at(sql.size() - 2) != quote)) {
            // The quotes around the mark go: the value is the whole quoted text. A name in
            // double quotes keeps them: a mark cannot stand for a name.
            sql.chop(1);
            sql += u'?';
            values << value;
            quote = QChar();
            pos = close + 2;
            continue;
        } else {
            sql += QString(value).replace(quote, QString(2, quote));
        }
        pos = close + 1;
    }
    return sql;
}

namespace {

QString EscapedPart(const QString& value, FilledPart part)
{
    if (part == FilledPart::FormData) {
        QString out;
        out.reserve(value.size());
        for (const QChar c : value) {
            if (c == u'%' || c == u'&' || c == u'=' || c == u'+')
                out += u'%' + QString::number(c.unicode(), 16).toUpper();
            else
                out += c;
        }
        return out;
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

QString FillPartsTemplate(const QString& text, RecordData& record, const ActionContext* context,
                          FilledPart part)
{
    const QString whole = text.trimmed();
    if (whole.startsWith(u'[') && whole.indexOf(u']') == whole.size() - 1)
        return FillTemplateText(text, record, context, true);
    const QStringList pieces = SplitAtPlaceholders(text);
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i % 2 == 0) {
            out += pieces[i];
            continue;
        }
        const QString value = FillTemplateText(pieces[i], record, context, true);
        out += value == pieces[i] ? value : EscapedPart(value, part);
    }
    return out;
}
