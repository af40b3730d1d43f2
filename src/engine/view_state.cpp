/*
 * Holds the single main view state, shared by reference until reset.
 */
#include "engine/view_state.h"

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
