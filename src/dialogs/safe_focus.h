#pragma once
// Focus changes that never fail.
#include "platform/ui/control.h"

// Gives the control the focus unless focus changes are switched off; errors are ignored.
void SafeSetFocus(ui::Control& control);
