#pragma once
#include <QString>

#include <cstdint>

// One font: face name, whole points, bold, italic. An empty text form means Arial 12.
struct FontDef {
    QString Name = QStringLiteral("Arial");
    int16_t Size = 12;
    bool Bold = false;
    bool Italic = false;
};
