#include "formula/value_format.h"

#include <QStringList>

#include <functional>

namespace {

struct TextOperation {
  const char* word;
  // Applied to the text with the operation's text argument (its written form).
  std::function<QString(const QString& text, const QString& arg)> apply;
};

// Tried in this order; a longer word must come before any word it begins with.
const TextOperation kTextOperations[] = {
    {"FROM",
     [](const QString& t, const QString& a) {
       if (a.isEmpty()) return t;
       const qsizetype at = t.indexOf(a, 0, Qt::CaseSensitive);
       return at < 0 ? QString() : t.mid(at + a.size());
     }},
    {"UPTO",
     [](const QString& t, const QString& a) {
       if (a.isEmpty()) return QString();
       const qsizetype at = t.indexOf(a, 0, Qt::CaseSensitive);
       return at < 0 ? QString() : t.left(at);
     }},
};

QString RemoveBlanksUpper(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s)
    if (c != QLatin1Char(' ')) out.append(c);
  return out.toUpper();
}

QString ApplyTextOperations(const QString& value, const QString& argument) {
  // Only blanks are trimmed: a line break from [BR] may be an argument.
  qsizetype from = 0, to = argument.size();
  while (from < to && argument.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && argument.at(to - 1) == QLatin1Char(' ')) --to;
  const QString ops = argument.mid(from, to - from);
  if (ops.isEmpty()) return value;
  QString text = value;
  for (const QString& written : ops.split(QLatin1Char(';'))) {
    if (text.isEmpty()) break;  // only the fill operations act on an empty text; none here
    const QString normal = RemoveBlanksUpper(written);
    for (const TextOperation& op : kTextOperations) {
      if (!normal.startsWith(QLatin1String(op.word))) continue;
      // The text argument keeps its blanks and case: the written form less its word.
      qsizetype lead = 0;
      while (lead < written.size() && written.at(lead) == QLatin1Char(' ')) ++lead;
      text = op.apply(text, written.mid(lead + 4));
      break;
    }
  }
  return text;
}

}  // namespace

QString FormatByFormatString(const QString& value, const QString& format) {
  qsizetype lead = 0;
  while (lead < format.size() && format.at(lead) == QLatin1Char(' ')) ++lead;
  QString f = format.mid(lead);
  if (f.isEmpty()) return value;
  if (f.contains(QLatin1Char('^'))) {
    QString text = value;
    for (const QString& piece : f.split(QLatin1Char('^'))) text = FormatByFormatString(text, piece);
    return text;
  }
  const QString kind = f.left(4);
  f.replace(QLatin1String("[BR]"), QLatin1String("\r\n"), Qt::CaseInsensitive);
  const QString argument = f.mid(5);
  if (kind == QLatin1String("text")) return ApplyTextOperations(value, argument);
  return value;
}
