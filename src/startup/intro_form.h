#pragma once
// The splash and about window.
#include <QString>

// The caption of the window's build label.
QString IntroBuildLabelCaption();
