#pragma once
// Text boxes whose own context menu is suppressed: each is hooked under an index chosen by
// its caller (600 the parser editor's sample text, 10000 + position multi-line elements,
// 30000 + position action-text elements and the designer's boxes, plain positions the
// single-line elements). The window layer asks the table before it shows a context menu.
#include <cstdint>

inline constexpr int32_t kControlHookSlots = 60001;  // indexes 0..60000

// Hooks the control at the index; an index already in use keeps its control.
void HookControl(long handle, int32_t index);
// Unhooks the index and clears its control, so that a handle reused later is found again.
void UnhookControl(long handle, int32_t index);
// The lowest index under which the control is hooked, or -1.
int32_t HookedControlIndex(long handle);
// True when the control is hooked under an index whose context menu is suppressed
// (20000 or below, 30000 or above).
bool ContextMenuSuppressed(long handle);
void ResetControlHooks();
