#pragma once
// The text-formula editor on one text (fields, variables and formulas inserted into it).
#include <QString>

#include <cstdint>

// The edited text; the given text when the editor is cancelled or not there.
QString ShowTFDialog(const QString& text, int32_t formIndex, int16_t flag, const QString& title);
