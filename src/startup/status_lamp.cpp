#include "startup/status_lamp.h"

#include "startup/text_table.h"

#include <algorithm>
#include <stdexcept>
#include "platform/vb/module_reset.h"

namespace {
StatusLampState g_lamp;

draw::ColorRef Shift(draw::ColorRef c, int by)
{
    const auto part = [&](int shift) {
        return std::clamp(static_cast<int>((c >> shift) & 0xFF) + by, 0, 255);
    };
    return static_cast<draw::ColorRef>(part(0) | (part(8) << 8) | (part(16) << 16));
}
}  // namespace

StatusLampState& StatusLamp()
{
    return g_lamp;
}
void ResetStatusLamp()
{
    g_lamp = StatusLampState{};
}

void SetLampStateText(int16_t state)
{
    if (state < 0 || state >= kLampStates)
        throw std::out_of_range("SetLampState: state out of range");
    SetLampText(g_lamp.LampTexts[static_cast<size_t>(state)]);
}

void SetLampText(const QString& text)
{
    g_lamp.LampText = text;
    g_lamp.LampLevel = 100;
    g_lamp.LampStartLevel = g_lamp.LampLevel;
}

LampDrawing StepStatusLamp(draw::ColorRef background)
{
    LampDrawing d;
    if (!g_lamp.LampText.isEmpty()) {
        if (!(g_lamp.LampLevel >= 5 && g_lamp.LampLevel != g_lamp.LampStartLevel)) {
            d.DrawText = true;
            d.Text = g_lamp.LampText;
            d.TextColour = g_lamp.LampLevel >= 5 ? 0 : Shift(background, (5 - g_lamp.LampLevel) * 51 - 255);
        }
        if (--g_lamp.LampLevel <= 0) {
            g_lamp.LampText.clear();
            g_lamp.LampIdleSteps = 0;
            const LampDrawing idle = StepStatusLamp(background);
            d.DrawHelp = idle.DrawHelp;
            d.HelpText = idle.HelpText;
        }
        return d;
    }
    g_lamp.LampIdleSteps = static_cast<int16_t>(std::min<int>(g_lamp.LampIdleSteps + 1, 11));
    if (g_lamp.LampIdleSteps == 10) {
        d.DrawHelp = true;
        d.HelpText = GetText(1730, 0);
    }
    return d;
}

ZYM_REGISTER_RESET(kResetStartup, ResetStatusLamp)
