#pragma once
// Value format strings: how one value, held as text, becomes the text shown or passed on.
// A format is a kind word of four letters, one separator character and the kind's argument;
// "^" chains formats. Never fails: it always returns a text.
#include <QString>

QString FormatByFormatString(const QString& value, const QString& format);

// Escape codes of the grammar's own characters: ";" ":':", "[" ":{:", "]" ":}:", "->" ":>:",
// "^" ":/\:", and (decoding only) a tab ":>>:".
void FormatEscape(QString& text, bool encode);
