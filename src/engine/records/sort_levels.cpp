/*
 * Turns the sort text of a record list into SortLevels and back. Parsing first tries the text as a
 * bare form number, which needs the model to look up the title field, and otherwise splits it at
 * semicolons. Writing uses the long form, so a bare "12" whose title field is 5 comes back as
 * "12;5".
 */
#include "engine/records/sort_levels.h"

#include "common/number_text.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

int32_t RoundedLong(const QString& text)
{
    // A number that does not fit 32 bits becomes 0 instead of failing the parse.
    return CheckedInt32(std::nearbyint(ValD(text))).value_or(0);
}

}  // namespace

SortLevels ParseSortString(const QString& text)
{
    SortLevels levels;
    // A bare form ID is the form sorted by its title field; " 12" or "12;" is not bare.
    const double whole = ValD(text);
    // The bound keeps the cast to int64_t defined, and comparing with the printed number refuses
    // forms such as "007".
    if (!text.isEmpty() && whole == std::floor(whole) && std::fabs(whole) < 1e15 &&
        text == QString::number(static_cast<int64_t>(whole))) {
        levels.FormID = CheckedInt32(whole).value_or(0);
        const int32_t index = GetFormIndex(levels.FormID);
        levels.Count = 1;
        levels.Fields[0] = index >= 0 ? Model().Forms[static_cast<size_t>(index)].TitleFieldID : 0;
        return levels;
    }
    if (text.isEmpty())
        return levels;
    const QStringList items = text.split(QLatin1Char(';'));
    levels.FormID = RoundedLong(items[0]);
    // Every item after the form is a field, so a final ";" adds field 0.
    const int n = std::min<int>(static_cast<int>(items.size()) - 1, kMaxSortLevels);
    for (int k = 0; k < n; ++k) {
        const QString& item = items[k + 1];
        levels.Fields[static_cast<size_t>(k)] = RoundedLong(item);
        levels.Descending[static_cast<size_t>(k)] = item.contains(QLatin1Char('z'));
    }
    levels.Count = static_cast<int16_t>(n);
    return levels;
}

QString SortLevelsToString(const SortLevels& levels)
{
    QString text = QString::number(levels.FormID);
    // Form 7 sorted by field 12 descending, then field 3, gives "7;12z;3".
    for (int i = 0; i < levels.Count && i < kMaxSortLevels; ++i) {
        text += QLatin1Char(';') + QString::number(levels.Fields[size_t(i)]);
        if (levels.Descending[size_t(i)])
            text += QLatin1Char('z');
    }
    return text;
}
