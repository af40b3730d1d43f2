#pragma once
// Small text services: the character scrambler and the encoding of stored setting texts.
#include <QString>

#include <cstdint>

// Exclusive or of every character code with key; applying it twice gives the text back.
QString ScrambleText(const QString& text, int16_t key);

// A reversible encoding of a setting text into one line of plain characters (no quote, no
// line break), so it can sit between double quotes in a settings file.
QString EncodeText(const QString& text);
// The text back; undecodable input gives the empty text.
QString DecodeText(const QString& encoded);
