#pragma once
// Dates and times of imported and typed texts brought into the stored forms.
#include <QString>

// The text as "YYYY-MM-DD"; a text already in that form is kept.
void NormalizeDateText(const QString& text, QString& result);
// The text as "hh:mm:ss".
void NormalizeTimeText(const QString& text, QString& result);
