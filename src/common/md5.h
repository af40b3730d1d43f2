#pragma once
// The MD5 digest (RFC 1321) of a text taken as its ANSI bytes, one byte per character.
#include <QString>

// 32 hexadecimal digits in capital letters.
QString MD5String(const QString& text);
