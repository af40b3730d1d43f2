/*
 * Holds the single designer state, shared by reference, with its reset and group flag helpers.
 */
#include "windows/designer/designer_state.h"

#include "platform/vb/module_reset.h"

namespace {
DesignerState g_designer;
}  // namespace

DesignerState& Designer()
{
    return g_designer;
}

void ResetDesignerState()
{
    g_designer = DesignerState();
}

bool IsGroupMember(int32_t elementIndex)
{
    const auto& flags = g_designer.EdSelFlags;
    // Bounds come first: the flags may be empty or shorter than the form.
    return elementIndex >= 0 && static_cast<size_t>(elementIndex) < flags.size() &&
           flags[static_cast<size_t>(elementIndex)] != 0;
}

void ClearGroupFlags(int32_t count)
{
    // A negative count would cast to a huge size, so it becomes 0.
    g_designer.EdSelFlags.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
}

ZYM_REGISTER_RESET(kResetWindows, ResetDesignerState)
