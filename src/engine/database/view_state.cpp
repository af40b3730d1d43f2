/*
 * Holds the main window's single view state, which an engine reset returns to defaults.
 */
#include "engine/database/view_state.h"
#include "platform/vb/module_reset.h"

namespace {
MainViewState g_view;
}

MainViewState& MainView()
{
    return g_view;
}
void ResetMainView()
{
    g_view = MainViewState{};
}

ZYM_REGISTER_RESET(kResetEngine, ResetMainView)
