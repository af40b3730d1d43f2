/*
 * Fills bracketed placeholders in a text, with rules that depend on where the result goes. The
 * short forms pass fixed options to FillOutputTemplate, and FillTemplateText among them also fills
 * the single placeholders for the SQL and web forms. FillSqlTemplate scans the text and moves
 * values out into a list of bound values, while FillPartsTemplate cuts it with SplitAtPlaceholders
 * and escapes what was filled. Both take a result equal to the placeholder itself as "nothing
 * filled". FillTemplateVariables stands apart: it asks GetSystemValue and never touches a record.
 */
#include "data/template_fill.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/output_template.h"
#include "data/script_variables.h"
#include "formula/value_format.h"
#include "startup/text_table.h"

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

// The setting is taken out of pars before it is filled, so a record value that looks like a
// further parameter is not parsed as one.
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
            // For "$total^0.00" the caret is at 6, so the name is the 5 characters "total" and the
            // format is "0.00". Without a caret, the length -1 takes the rest of the content.
            const QString name = content.mid(1, caret < 0 ? -1 : caret - 1).trimmed();
            const QString value = GetSystemValue(context, name);
            out += caret < 0 ? value : FormatByFormatString(value, content.mid(caret + 1));
        } else {
            out += QStringView(text).mid(open, close - open + 1);
        }
        // The search goes on in the source text, not in out, so brackets inside a value just
        // inserted are not filled in turn.
        from = close + 1;
    }
    out += QStringView(text).mid(from);
    return out;
}

// The number of pieces is always odd, because the text after the last placeholder is added even
// when empty: "[x][y]" gives "", "[x]", "", "[y]", "". FillPartsTemplate relies on this to tell
// placeholders by their odd index.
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
                        QStringList& values, QString& refused)
{
    refused.clear();
    // A text that is one placeholder alone names the whole statement: nothing to bind into.
    const QString whole = text.trimmed();
    // The first "]" must also be the last character, so "[a]" is a whole statement but "[a][b]" is
    // not. This way out leaves values untouched.
    if (whole.startsWith(u'[') && whole.indexOf(u']') == whole.size() - 1)
        return FillTemplateText(whole, record, context, true);
    QString sql;
    qsizetype pos = 0;
    // The scan runs left to right, so the added marks and the entries of values keep the same
    // order. With y = O'Brien, "a = [x] AND b = '[y]%'" becomes "a = ? AND b = ?" with the value
    // of x and then "O'Brien%".
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == u'[') {
            const qsizetype close = text.indexOf(u']', pos);
            if (close < 0) {
                sql += QStringView(text).mid(pos);
                break;
            }
            const QString placeholder = text.mid(pos, close - pos + 1);
            const QString value = FillTemplateText(placeholder, record, context, true);
            // An unchanged placeholder is kept with its brackets, so a bracketed name in the SQL
            // that fills nothing survives.
            if (value == placeholder) {
                sql += placeholder;
            } else {
                sql += u'?';
                values << value;
            }
            pos = close + 1;
            continue;
        }
        if (c != u'\'' && c != u'"') {
            sql += c;
            ++pos;
            continue;
        }
        // A quoted text or name: what it stands for (its doubled quotes single, its values in),
        // and the same written with the values' quotes doubled.
        const QChar quote = c;
        QString meant;
        QString written;
        QString backslashed;  // a filled placeholder whose value holds a backslash
        bool filled = false;
        bool closed = false;
        qsizetype end = pos + 1;
        while (end < text.size()) {
            const QChar d = text.at(end);
            if (d == quote) {
                // A doubled quote is one quote character of the content and does not end it:
                // 'it''s' means it's. Both characters are skipped together, or the second would be
                // taken for the closing quote.
                if (end + 1 < text.size() && text.at(end + 1) == quote) {
                    meant += quote;
                    written += QString(2, quote);
                    end += 2;
                    continue;
                }
                closed = true;
                ++end;
                break;
            }
            const qsizetype close = d == u'[' ? text.indexOf(u']', end) : -1;
            if (close < 0) {
                meant += d;
                written += d;
                ++end;
                continue;
            }
            const QString placeholder = text.mid(end, close - end + 1);
            const QString value = FillTemplateText(placeholder, record, context, true);
            if (value != placeholder) {
                filled = true;
                if (backslashed.isEmpty() && value.contains(u'\\'))
                    backslashed = placeholder;
            }
            meant += value;
            written += QString(value).replace(quote, QString(2, quote));
            end = close + 1;
        }
        if (!filled) {
            // With nothing filled, the source is copied exactly, quotes included, so literals the
            // statement already had do not become marks.
            sql += QStringView(text).mid(pos, end - pos);
        } else if (quote == u'\'' && closed) {
            // The whole text is the value: no character of it is read as SQL by any server.
            sql += u'?';
            values << meant;
        } else if (!backslashed.isEmpty()) {
            // A name cannot be bound, and servers that read a backslash as an escape (MySQL
            // by default, also inside double quotes) would let it end the name early.
            refused = ReplaceStar(GetText(3610, 22), backslashed);
            // A refusal drops the whole list, including values gathered earlier in this scan, to
            // match the empty statement.
            values.clear();
            return QString();
        } else {
            // With n = a"b, the name "col[n]" is written as "cola""b". A closing quote is added
            // only where the source had one.
            sql += quote + written + (closed ? QString(quote) : QString());
        }
        pos = end;
    }
    return sql;
}

namespace {

// For form data, "a&b=c" becomes "a%26b%3Dc". "%" is escaped as well, since a value holding "%26"
// would otherwise be decoded to "&" by the receiver. The address form gives plain ASCII, so
// fromLatin1 loses nothing.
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
