#pragma once
// Focus changes that never fail.
#include "platform/ui/control.h"

// A background timer action sets SuppressFocus while it runs, so that it never takes the
// focus away from what the user is doing.
struct SafeFocusState {
    bool SuppressFocus = false;
};

SafeFocusState& SafeFocus();
void ResetSafeFocus();

// Gives the control the focus unless focus changes are switched off; errors are ignored.
void SafeSetFocus(ui::Control& control);
