/*
 * Converts colour values to and from Qt colours, passing system colours to one shared resolver.
 */
#include "platform/draw/color.h"

#include <utility>

namespace draw {

namespace {
struct ColorState {
    SystemColorResolver resolver;
};
// Built on first use, so even static initialisers can install a resolver.
ColorState& S()
{
    static ColorState s;
    return s;
}
}  // namespace

void SetSystemColorResolver(SystemColorResolver resolver)
{
    S().resolver = std::move(resolver);
}

QColor ToQColor(ColorRef c)
{
    if (IsSystemColorRef(c)) {
        if (S().resolver)
            return S().resolver(c);
        return QColor(0, 0, 0);
    }
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Alpha is dropped: half-transparent red gives 0x000000FF.
ColorRef FromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace draw
