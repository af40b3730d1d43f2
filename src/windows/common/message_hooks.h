#pragma once
// What windows need of events the toolkit hands them otherwise: the mouse wheel routed to the
// scroll bar of the view it turns over, and the web views kept from running their own
// commands.
#include <functional>

namespace ui {
class Control;
class VScrollBar;
class WebView;
class Window;
}  // namespace ui

// The wheel's delta (120 a notch, positive away from the user) goes to route; the control
// still gets the wheel after that.
void HookWindow(ui::Control& area, std::function<void(int delta)> route);
void HookWindow(ui::Window& window, std::function<void(int delta)> route);
void UnhookWindow(ui::Control& area);
void UnhookWindow(ui::Window& window);
// Three steps a notch; towards the user the value grows. A value outside the bar's range
// leaves it where it is.
void ScrollByWheel(ui::VScrollBar& bar, int delta);

// The folder view's browser (0) and the folder tree's (1) give up their own context commands
// on their first focus; the tree's only once the folder view's is hooked.
void HookBrowserWindow(int which, ui::WebView& browser);
bool BrowserHooked(int which);
void RestoreBrowserWindows();
