#pragma once
// Small text services: the character scrambler, the encoding of stored setting texts, the
// regular-expression match of the action language and free file names.
#include <QString>

#include <cstdint>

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

// The path itself when nothing exists there; otherwise the file name with its trailing digits
// replaced by none, 1, 2, ... (before the extension) until one names nothing that exists.
QString MakeFreeFileName(const QString& path);
