#pragma once
// The splash and about window's build mark, which other parts read.
#include <QString>

// The caption of the window's build label; no code changes it.
inline const QString kIntroBuildMark = QStringLiteral("#05701");

// The caption of the window's build label.
QString IntroBuildLabelCaption();
