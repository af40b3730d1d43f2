#pragma once
// The login window: user name (typed or chosen), password, greeting.
#include "engine/users_login.h"

// Shows the login window modally; true when confirmed, the request then holding what was typed.
bool ShowLoginWindow(LoginWindowRequest& request);
