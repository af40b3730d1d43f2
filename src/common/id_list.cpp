#include "common/id_list.h"

#include "common/number_text.h"
#include "common/param_string.h"

#include <QStringList>

namespace {
QString Padded(const QString& s)
{
    return QLatin1Char(' ') + s + QLatin1Char(' ');
}
}  // namespace

namespace {
// Plain digits, the usual case, are read directly; anything else takes the full number reading.
int32_t PartToId(QStringView part)
{
    if (part.size() >= 1 && part.size() <= 9) {
        int32_t value = 0;
        for (const QChar c : part) {
            const char16_t u = c.unicode();
            if (u < u'0' || u > u'9')
                return DoubleToLong(ValD(part.toString()));
            value = value * 10 + static_cast<int32_t>(u - u'0');
        }
        return value;
    }
    return DoubleToLong(ValD(part.toString()));
}
}  // namespace

std::vector<int32_t> SplitIdList(const QString& text, QChar separator)
{
    std::vector<int32_t> ids;
    if (text.isEmpty())
        return ids;
    const QStringView all(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = all.indexOf(separator, start);
        ids.push_back(PartToId(all.mid(start, (end < 0 ? all.size() : end) - start)));
        if (end < 0)
            break;
        start = end + 1;
    }
    return ids;
}

QString JoinIdList(const std::vector<int32_t>& ids, int count, const QString& separator)
{
    QStringList parts;
    for (int i = 0; i < count && i < static_cast<int>(ids.size()); ++i)
        parts << QString::number(ids[static_cast<size_t>(i)]);
    return parts.join(separator);
}

bool IdListContains(const QString& list, int32_t id)
{
    return Padded(list).contains(Padded(QString::number(id)));
}

bool IdListAdd(QString& list, int32_t id)
{
    if (IdListContains(list, id))
        return false;
    if (!list.isEmpty())
        list += QLatin1Char(' ');
    list += QString::number(id);
    return true;
}

bool IdListRemove(QString& list, int32_t id)
{
    QString padded = Padded(list);
    const QString item = Padded(QString::number(id));
    const int at = static_cast<int>(padded.indexOf(item));
    if (at < 0)
        return false;
    padded.replace(at, item.size(), QStringLiteral(" "));
    list = padded.mid(1, padded.size() - 2);
    return true;
}

int32_t CountListItems(const QString& text)
{
    return text.isEmpty() ? 0 : static_cast<int32_t>(text.count(QLatin1Char(' '))) + 1;
}

QString JoinIdListOrdered(const std::vector<int32_t>& ids, int count, const std::vector<int32_t>& order)
{
    QStringList parts;
    for (int i = 0; i < count && i < static_cast<int>(order.size()); ++i) {
        const int32_t at = order[static_cast<size_t>(i)];
        parts << QString::number(
            at >= 0 && at < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(at)] : 0);
    }
    return parts.join(QLatin1Char(' '));
}

QString JoinTextRange(const QStringList& items, int count, const QString& separator, int start)
{
    QString result;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            result += separator;
        const int at = start + i;
        if (at >= 0 && at < items.size())
            result += items[at];
    }
    return result;
}
