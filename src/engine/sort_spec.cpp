/*
 * Reads a sort string into a SortSpec and writes it back in the same form: form ID first, then up
 * to kMaxSortLevels field IDs in order of precedence.
 */
#include "engine/sort_spec.h"

#include <QStringList>

SortSpec ParseSortString(const QString& text)
{
    SortSpec spec;
    const QStringList parts = text.split(QLatin1Char(';'));
    spec.FormID = parts.isEmpty() ? 0 : parts[0].trimmed().toInt();
    // Only accepted fields count towards the limit, and those after it are dropped. "3;;8Z" gives
    // form 3 and one level, field 8 descending, because the empty part fails to parse; writing it
    // back gives "3;8z".
    for (int i = 1; i < parts.size() && spec.Count < kMaxSortLevels; ++i) {
        QString field = parts[i].trimmed();
        const bool descending = field.endsWith(QLatin1Char('z'), Qt::CaseInsensitive);
        if (descending)
            field.chop(1);
        bool ok = false;
        const int32_t id = field.toInt(&ok);
        if (!ok)
            continue;
        spec.Fields[size_t(spec.Count)] = id;
        spec.Descending[size_t(spec.Count)] = descending;
        ++spec.Count;
    }
    return spec;
}

QString SortSpecToString(const SortSpec& spec)
{
    QString text = QString::number(spec.FormID);
    for (int i = 0; i < spec.Count && i < kMaxSortLevels; ++i) {
        text += QLatin1Char(';') + QString::number(spec.Fields[size_t(i)]);
        if (spec.Descending[size_t(i)])
            text += QLatin1Char('z');
    }
    return text;
}
