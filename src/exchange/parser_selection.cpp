/*
 * Turns a selection in sample text into the strings a parse template stores, and tidies and
 * searches keyword lists. Trimming and cutting work on the real line breaks, and LineBreaksAsTag
 * comes last to name them "[BR]". The keyword functions split and compare at CR LF only.
 */
#include "exchange/parser_selection.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString TrimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}

// The first line break: its position and length (2 for CR LF, 1 for a bare LF or CR).
std::pair<qsizetype, qsizetype> FirstLineBreak(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\r')
            return {i, i + 1 < s.size() && s.at(i + 1) == u'\n' ? 2 : 1};
        if (c == u'\n')
            return {i, 1};
    }
    return {-1, 0};
}

}  // namespace

QString LineBreaksAsTag(const QString& text)
{
    QString s = text;
    // CR LF has to go first: after the single characters, "a\r\nb" would become "a[BR][BR]b"
    // instead of "a[BR]b".
    s.replace(kCrLf, QStringLiteral("[BR]"));
    s.replace(u'\n', QStringLiteral("[BR]"));
    s.replace(u'\r', QStringLiteral("[BR]"));
    return s;
}

QString SampleSelection(const QString& text, int start, int length, bool trim, bool keepLineBreaks)
{
    if (start < 0 || length <= 0 || start >= text.size())
        return {};
    QString s = text.mid(start, length);
    if (trim)
        s = TrimBlanks(s);
    return keepLineBreaks ? s : LineBreaksAsTag(s);
}

// With 42 selected in "Name\r\nAge: 42\r\n", the ten characters before it are "ame\r\nAge: ",
// which give "[BR]Age:" on the left; the "\r\n" after it gives "[BR]" on the right.
SelectionBoundaries BoundariesAroundSelection(const QString& text, int start, int length)
{
    const qsizetype p = std::clamp<qsizetype>(start, 0, text.size());
    const qsizetype q = std::clamp<qsizetype>(length, 0, text.size() - p);
    const qsizetype from = std::max<qsizetype>(0, p - 10);
    QString before = text.mid(from, p - from);
    if (const auto [at, n] = FirstLineBreak(before); at >= 0)
        before = kCrLf + TrimBlanks(before.mid(at + n));
    QString after = text.mid(p + q, 10);
    if (const auto [at, n] = FirstLineBreak(after); at >= 0)
        after = TrimBlanks(after.left(at)) + kCrLf;
    return {LineBreaksAsTag(before), LineBreaksAsTag(after)};
}

QString CleanKeywordList(const QString& list)
{
    QStringList kept;
    const QStringList lines = (list + QLatin1Char(' ')).split(kCrLf);
    for (const QString& line : lines)
        if (!TrimBlanks(line).isEmpty())
            kept.push_back(line);
    return kept.join(kCrLf);
}

bool KeywordListHolds(const QString& list, const QString& keyword)
{
    // The breaks put around both texts make only whole lines match: "VAT" is not found in the line
    // "VAT number", while the first and last lines match like those between them.
    return (kCrLf + TrimBlanks(list) + kCrLf).contains(kCrLf + keyword + kCrLf, Qt::CaseSensitive);
}
