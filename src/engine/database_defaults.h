#pragma once
// Defaults the engine gives new databases and their parts.
#include "engine/model_types.h"

// Fills the button with the default user button ("Show Message" showing a short message).
void MakeDefaultButtonScript(ToolbarButton& button);
