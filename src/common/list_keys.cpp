#include "common/list_keys.h"

#include <limits>

int32_t KeyToId(const QString& key)
{
    // The leading number of the rest, as the original read it: blanks skipped, a sign, digits.
    // Read in place: keys are read for every column of a list.
    const QStringView rest = QStringView(key).mid(4).trimmed();
    int i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == QLatin1Char('-') || rest[i] == QLatin1Char('+'))) {
        negative = rest[i] == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < rest.size() && rest[i].isDigit() && rest[i].unicode() < 128; ++i) {
        value = value * 10 + (rest[i].unicode() - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

QString IdToKey(int32_t id)
{
    return QStringLiteral("ffff") + QString::number(id);
}
