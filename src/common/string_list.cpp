/*
 * Keeps a list of unique names, reads the two numbers of a field reference and picks single lines
 * out of a text. In StringList it is Count, not the size of Items, that tells how many entries are
 * in use.
 */
#include "common/string_list.h"

#include "common/number_text.h"
#include "common/param_string.h"

#include <algorithm>
#include <array>

void StringListAddUnique(StringList& list, const QString& text)
{
    const QString item = text.trimmed().toLower();
    for (int i = 0; i < list.Count && i < list.Items.size(); ++i)
        if (list.Items[i] == item)
            return;
    // Items may be shorter than Count; empty texts fill the gap so that the new entry lands at
    // index Count.
    while (list.Items.size() < list.Count)
        list.Items << QString();
    if (list.Items.size() > list.Count)
        list.Items[list.Count] = item;
    else
        list.Items << item;
    ++list.Count;
}

int32_t FieldRefElementId(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? 0 : DoubleToLong(ValD(text.left(blank)));
}

int32_t FieldRefFormId(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return 0;
    const qsizetype second = text.indexOf(QLatin1Char(' '), blank + 1);
    const QString part = second < 0 ? text.mid(blank + 1) : text.mid(blank + 1, second - blank - 1);
    return DoubleToLong(ValD(part));
}

bool IsFieldRefParamType(int16_t type)
{
    static constexpr std::array<int16_t, 9> kTypes{108, 112, 113, 114, 121, 123, 132, 133, 143};
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

QString GetTextLine(const QString& text, int32_t n)
{
    const int len = text.size();
    int start = 0;
    int32_t line = 0;
    for (int i = 0; i < len; ++i) {
        const bool cr = text[i] == QLatin1Char('\r');
        if (!cr && i != len - 1)
            continue;
        const int end = cr ? i : len;
        if (line == n)
            return text.mid(start, end - start);
        ++line;
        start = i + 2;
        if (cr)
            ++i;
    }
    return QString();
}
