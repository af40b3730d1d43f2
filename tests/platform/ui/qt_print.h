/*
 * Lets GoogleTest print Qt strings in quotes and string lists in braces, found by
 * argument-dependent lookup in Qt's namespace.
 */
#pragma once
// Readable failure messages for Qt texts.
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (int i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
  *os << '}';
}
QT_END_NAMESPACE
