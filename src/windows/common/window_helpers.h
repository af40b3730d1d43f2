#pragma once
// The window half of the system helpers: window icons, stay-on-top, popping menus up by a
// control or a position, and the control that receives text copied from other programs.
#include <QString>

class QWidget;
namespace ui {
class Control;
class Menu;
class Window;
}  // namespace ui

// Gives the window (and, with alsoOwner, its top-level window) the program's named icon.
void SetWindowIcon(QWidget* window, const QString& name, bool alsoOwner);

// Toggles the window's stay-on-top state, or forces it off or on (on wins).
bool SetTopMost(QWidget* window, bool forceOff, bool forceOn);
// Pops the menu up 5 pixels right of and below the control's corner; the control lies on the
// host's record canvas (MainPic inside BackPic).
void PopupMenuUnderControl(ui::Window& host, ui::Menu& menu, const ui::Control& control);
// "x y" in the form's units pops the menu up there; without a blank after the first character
// it pops up at the mouse.
void PopupMenuAt(ui::Window& form, ui::Menu& menu, const QString& position);

// Lets messages of other programs reach the loaded database's message script (after the
// database is loaded), and stops them again (when it closes).
void HookCopyDataWindow();
void UnhookCopyDataWindow();
