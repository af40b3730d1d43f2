#pragma once
// Small text services: the character scrambler, the encoding of stored setting texts, the
// regular-expression match of the action language and free file names.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Exclusive or of every character code with key; applying it twice gives the text back.
QString ScrambleText(const QString& text, int16_t key);

// A reversible encoding of a setting text into one line of plain characters (no quote, no
// line break), so it can sit between double quotes in a settings file.
QString EncodeText(const QString& text);
// The text back; undecodable input gives the empty text.
QString DecodeText(const QString& encoded);

// The first match of pattern in text, letter case ignored, "^" and "$" at every line: the text
// of its first group when the pattern has groups, else "1"; empty when it does not match. A
// pattern the engine rejects raises run-time error 5017; a match that passes its bounds of
// steps, depth or memory raises error 5020.
QString RegExpMatch(const QString& text, const QString& pattern);

inline constexpr int32_t kRegExpBadPattern = 5017;
inline constexpr int32_t kRegExpPastLimits = 5020;
// Calls onMatch for each match of pattern in text in turn, with the same options and bounds
// as RegExpMatch, until it answers false. groups holds the whole match and then the text of
// each group ("" for a group that took no part). An empty match is followed by the next match
// that starts later. The answer is 0, or kRegExpBadPattern or kRegExpPastLimits with the
// engine's description; the matches before a failure have been handed on.
int32_t ForEachRegExpMatch(const QString& text, const QString& pattern,
                           const std::function<bool(const QStringList& groups)>& onMatch,
                           QString* description = nullptr);

// The same with the options chosen and the 0-based start of each match handed on.
struct RegExpOptions {
    bool ignoreCase = true;
    bool multiline = true;
};
int32_t ForEachRegExpMatchAt(const QString& text, const QString& pattern, RegExpOptions options,
                             const std::function<bool(qsizetype start, const QStringList& groups)>& onMatch,
                             QString* description = nullptr);

// The path itself when nothing exists there; otherwise the file name with its trailing digits
// replaced by none, 1, 2, ... (before the extension) until one names nothing that exists.
QString MakeFreeFileName(const QString& path);
