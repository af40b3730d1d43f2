/*
 * Converts between a sort string and a bounded list of sort levels. The string holds the form ID,
 * then the field IDs after semicolons, each with a trailing z when it sorts descending.
 */
#include "engine/sort_levels.h"

#include <QStringList>

SortLevels ParseSortString(const QString& text)
{
    SortLevels levels;
    const QStringList parts = text.split(QLatin1Char(';'));
    levels.FormID = parts.isEmpty() ? 0 : parts[0].trimmed().toInt();
    for (int i = 1; i < parts.size() && levels.Count < kMaxSortLevels; ++i) {
        QString field = parts[i].trimmed();
        const bool descending = field.endsWith(QLatin1Char('z'), Qt::CaseInsensitive);
        if (descending)
            field.chop(1);
        bool ok = false;
        const int32_t id = field.toInt(&ok);
        // A part that is no number is skipped without using up a level, so the levels stay
        // contiguous: "5;12z;x;-7" gives form 5, then 12 descending and -7 ascending, with Count
        // 2.
        if (!ok)
            continue;
        levels.Fields[size_t(levels.Count)] = id;
        levels.Descending[size_t(levels.Count)] = descending;
        ++levels.Count;
    }
    return levels;
}

QString SortLevelsToString(const SortLevels& levels)
{
    QString text = QString::number(levels.FormID);
    for (int i = 0; i < levels.Count && i < kMaxSortLevels; ++i) {
        text += QLatin1Char(';') + QString::number(levels.Fields[size_t(i)]);
        if (levels.Descending[size_t(i)])
            text += QLatin1Char('z');
    }
    return text;
}
