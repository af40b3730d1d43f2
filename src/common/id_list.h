#pragma once
// Id lists: record or object IDs as decimal numbers separated by single blanks.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

std::vector<int32_t> SplitIdList(const QString& text, QChar separator = QLatin1Char(' '));
QString JoinIdList(const std::vector<int32_t>& ids, int count,
                   const QString& separator = QStringLiteral(" "));
// True when id is a whole item of the list.
bool IdListContains(const QString& list, int32_t id);
// True when the ID was added (new IDs go to the end; one already there is not added again).
bool IdListAdd(QString& list, int32_t id);
// True when the ID was in the list.
bool IdListRemove(QString& list, int32_t id);
// Blanks plus one; 0 for the empty text.
int32_t CountListItems(const QString& text);
// ids[order[0]], ids[order[1]], ... for the first count entries of order, single blanks between.
QString JoinIdListOrdered(const std::vector<int32_t>& ids, int count, const std::vector<int32_t>& order);
// items[start] .. items[start + count - 1] with separator between them.
QString JoinTextRange(const QStringList& items, int count, const QString& separator, int start);
