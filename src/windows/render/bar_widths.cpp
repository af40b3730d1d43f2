#include "windows/render/bar_widths.h"

#include "platform/vb/module_reset.h"

#include <unordered_map>

namespace {

// By the bar's address only: the entry is never followed to the control.
std::unordered_map<const ui::Control*, double>& Widths()
{
    static std::unordered_map<const ui::Control*, double> widths;
    return widths;
}

}  // namespace

void NoteBarDrawn(const ui::Control& bar, double width)
{
    Widths()[&bar] = width;
}

bool BarDrawnNarrowerThan(const ui::Control& bar, double width)
{
    const auto it = Widths().find(&bar);
    return it != Widths().end() && it->second < width;
}

void ResetBarWidths()
{
    Widths().clear();
}

ZYM_REGISTER_RESET(kResetWindows, ResetBarWidths)
