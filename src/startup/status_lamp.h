#pragma once
// The status lamp at the left of the status bar: a state's text shown in black, kept, then
// faded into the background over its last four steps; after ten idle steps a help hint.
#include "platform/draw/color.h"

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kLampStates = 65;

struct StatusLampState {
    std::array<QString, kLampStates> LampTexts;
    QString LampText;
    int16_t LampLevel = 0;
    int16_t LampStartLevel = 0;
    int16_t LampIdleSteps = 0;
};
StatusLampState& StatusLamp();
void ResetStatusLamp();

// What one step draws (nothing, the text in a colour, or the help hint).
struct LampDrawing {
    bool DrawText = false;
    QString Text;
    draw::ColorRef TextColour = 0;
    bool DrawHelp = false;
    QString HelpText;
};

// Sets the state's text; a state outside 0..64 throws.
void SetLampStateText(int16_t state);
// Shows a text of its own as a state's text is shown.
void SetLampText(const QString& text);
// Advances one step; background is the colour the fading goes to.
LampDrawing StepStatusLamp(draw::ColorRef background);
