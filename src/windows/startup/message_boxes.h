#pragma once
// The system's message box and beep, for the message boxes of the startup services.
#include "startup/message_box.h"

MessageBoxHooks SystemMessageBoxes();
