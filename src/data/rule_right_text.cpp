/*
 * Splits the right side of a stored condition into kind, value and IDs, and joins them again.
 * ReadRightText takes the kind from the first character and, for kinds 3 to 5, cuts the rest at
 * "&" and reads each piece with RightTextId. WriteRightText puts defaults where an ID is missing,
 * so a damaged text comes back well formed but not always unchanged.
 */
#include "data/rule_right_text.h"

#include <limits>

std::optional<int32_t> RightTextId(const QString& part)
{
    const QString t = part.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    // isDigit also accepts digits of other scripts, hence the limit to ASCII. A lone "-" passes
    // here and is refused by toLongLong.
    for (int i = 0; i < t.size(); ++i)
        if (!(t.at(i).isDigit() && t.at(i).unicode() < 128) && !(i == 0 && t.at(i) == u'-'))
            return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(n);
}

RightTextParts ReadRightText(const QString& rightText)
{
    RightTextParts p;
    if (rightText.isEmpty())
        return p;
    const QChar lead = rightText.at(0);
    // A first character that is no number counts as kind 0, as the number reader gives it.
    const int kind = lead.isDigit() && lead.unicode() < 128 ? lead.unicode() - u'0' : 0;
    // "7abc" gives kind -1 with an empty value.
    if (kind >= kRightKinds) {
        p.Kind = -1;
        return p;
    }
    p.Kind = kind;
    p.Value = rightText.mid(1);
    if (kind == 3) {
        p.FieldID = RightTextId(p.Value);
    } else if (kind == 4) {
        // "412&7" gives form 12 and field 7; without "&" both stay empty.
        const qsizetype amp = p.Value.indexOf(u'&');
        if (amp >= 0) {
            p.FormID = RightTextId(p.Value.left(amp));
            p.FieldID = RightTextId(p.Value.mid(amp + 1));
        }
    } else if (kind == 5) {
        // Both separators must be there: "59&12&7" gives record 9, form 12 and field 7, while
        // "59&12" sets no ID.
        const qsizetype a1 = p.Value.indexOf(u'&');
        const qsizetype a2 = a1 >= 0 ? p.Value.indexOf(u'&', a1 + 1) : -1;
        if (a2 >= 0) {
            p.RecordID = RightTextId(p.Value.left(a1));
            p.FormID = RightTextId(p.Value.mid(a1 + 1, a2 - a1 - 1));
            p.FieldID = RightTextId(p.Value.mid(a2 + 1));
        }
    }
    return p;
}

QString WriteRightText(const RightTextParts& parts)
{
    // Kind -1 is written as a bare "0", an empty text condition.
    const int kind = parts.Kind < 0 ? 0 : parts.Kind;
    QString out = QString::number(kind);
    const auto id = [](const std::optional<int32_t>& v, int32_t missing) {
        return QString::number(v.value_or(missing));
    };
    if (kind == 3)
        out += id(parts.FieldID, 0);
    else if (kind == 4)
        out += id(parts.FormID, -1) + QLatin1Char('&') + id(parts.FieldID, 0);
    else if (kind == 5)
        out += id(parts.RecordID, -1) + QLatin1Char('&') + id(parts.FormID, -1) + QLatin1Char('&') +
               id(parts.FieldID, 0);
    else if (parts.Kind >= 0)
        out += parts.Value;
    return out;
}
