#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Text functions with the original language's semantics: positions are 1-based,
// lengths and positions are Longs (int). Bad arguments raise vb::VbError 5 as the
// original did (Mid with start 0, Left with a negative length, ...).
namespace vb {

enum class CompareMethod { Binary = 0, Text = 1 };

int Len(const QString& s);

// Mid(s, start[, length]): start 1-based; a start past the end gives "".
// start < 1 or length < 0 raises error 5.
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);
// The Mid statement: Mid(target, start[, length]) = replacement. Overwrites in
// place, never changing target's length.
void MidAssign(QString& target, int start, const QString& replacement);
void MidAssign(QString& target, int start, int length, const QString& replacement);

QString Left(const QString& s, int length);
QString Right(const QString& s, int length);

// InStr([start,] haystack, needle[, compare]): 1-based position or 0.
// A start past the end gives 0; an empty needle gives start (0 when the
// haystack is empty or start is past its end + 1).
int InStr(const QString& haystack, const QString& needle);
int InStr(int start, const QString& haystack, const QString& needle,
          CompareMethod compare = CompareMethod::Binary);
// InStrRev(haystack, needle[, start = -1 (the end)[, compare]]): the match must
// end at or before start.
int InStrRev(const QString& haystack, const QString& needle, int start = -1,
             CompareMethod compare = CompareMethod::Binary);

// Trim only removes blanks (character 32), as the original did; tabs stay.
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Trim(const QString& s);

// Replace(expression, find, replacement[, start[, count[, compare]]]).
// As the original: the result begins at start (text before it is dropped);
// count -1 replaces all; an empty find returns the text from start unchanged.
QString Replace(const QString& expression, const QString& find, const QString& replacement, int start = 1,
                int count = -1, CompareMethod compare = CompareMethod::Binary);

// Split: an empty expression gives an empty list; an empty delimiter gives the
// whole expression as one item; limit -1 means all, otherwise the last item holds
// the rest; limit 0 gives an empty list.
QStringList Split(const QString& expression, const QString& delimiter = QStringLiteral(" "), int limit = -1,
                  CompareMethod compare = CompareMethod::Binary);
// Filter: the items that hold match (include) or do not (exclude), in their order.
QStringList Filter(const QStringList& items, const QString& match, bool include = true,
                   CompareMethod compare = CompareMethod::Binary);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));

QString LCase(const QString& s);
QString UCase(const QString& s);

// -1, 0 or 1. Binary compares UTF-16 code units; Text ignores case and orders accented
// letters after their base letter ("À" before "B"), accents counting only between texts
// whose letters are the same.
int StrComp(const QString& a, const QString& b, CompareMethod compare = CompareMethod::Binary);

// The Like operator: ? one character, * any run, # one digit, [list] one of the
// characters or ranges in list, [!list] one not in it. [[] [?] [*] [#] match
// the character itself; a '-' first or last in a list is literal. A list that is
// never closed raises error 93. In Text mode a range holds what sorts within it by that
// order ("À" is in [A-E]).
bool Like(const QString& text, const QString& pattern, CompareMethod compare = CompareMethod::Binary);

QString Space(int count);
QString String(int count, QChar ch);
QString String(int count, char16_t ch);        // u'x' is the character, not a code for Chr
QString String(int count, const QString& ch);  // first character of ch; empty raises 5
QString String(int count, int charCode);       // the character Chr(charCode Mod 256)

// Chr and Asc are exact inverses over 0..255: Chr(n) is the character with code
// n, so a text holding bytes one per character round-trips. Chr raises 5
// outside 0..255. Asc of a character above 255 gives its byte in the ANSI code
// page (63, '?', when it has none); Asc("") raises 5.
QString Chr(int code);
int Asc(const QString& s);
// ChrW takes -32768..65535 (negative values as the original's Integer, +65536);
// AscW gives the first UTF-16 code unit as 0..65535.
QString ChrW(int code);
int AscW(const QString& s);

QString StrReverse(const QString& s);

}  // namespace vb
