#pragma once
// Value format strings: how one value, held as text, becomes the text shown or passed on.
// A format is a kind word of four letters, one separator character and the kind's argument;
// "^" chains formats. So far the kind "text" knows the operations FROM and UPTO; every other
// kind, and every other operation, leaves the value unchanged.
#include <QString>

QString FormatByFormatString(const QString& value, const QString& format);
