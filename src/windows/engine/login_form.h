#pragma once
// The login window: user name (typed or chosen), password, greeting.
#include "engine/users/users_login.h"

namespace ui {
class Window;
}

// Shows the login window modally; true when confirmed, the request then holding what was typed.
bool ShowLoginWindow(LoginWindowRequest& request);
// The window itself (loaded on first use), for tests that drive it as a user would.
ui::Window& LoginFormWindow();
