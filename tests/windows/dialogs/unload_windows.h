#pragma once
// Every window of a test unloaded and the window layer back at its start, so that the next
// test finds no window, timer or modal loop of this one.
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"

inline void UnloadAllWindows()
{
    ui::UnloadAll();
    uitest::Pump();
    ui::ResetUiState();
}
