#pragma once
// The three user button bars of the main window (0 the database's, 1 the folder's, 2 the
// query results'): drawn three times into a hidden buffer per bar (normal, raised and
// pressed looks, one stripe each), the visible bar keeping the normal look; the mouse, the
// drop-down menus, the hot keys and the right-click editing run them.
#include "windows/mainwin/button_bar_layout.h"

#include <QString>

#include <array>
#include <cstdint>

class QWidget;

inline constexpr int kUserBarCount = 3;

struct BarHover {
    bool HoverActive = false;
    int16_t HoverIndex = -1;  // the entry under the mouse, -1 none
    double LastMouseX = -1;   // twips
    double LastMouseY = -1;
    int LastMouseButton = 0;
};

struct UserButtonBarsState {
    std::array<ButtonBarLayout, kUserBarCount> ButtonLayout{};
    std::array<double, kUserBarCount> BarHeights{};  // twips
    std::array<BarHover, kUserBarCount> Hover{};
    // The base colour each bar was drawn on (its buffer's pixel at the left edge).
    std::array<int32_t, kUserBarCount> BaseColour{};
};
UserButtonBarsState& UserButtonBars();
void ResetUserButtonBars();

// Lays out and draws bar 0..2: its buffer's three stripes, then the normal look on the
// visible bar; a bar without a button on view gets height 0.
void DrawUserButtonBar(int16_t bar);
// The button-face colour made a little lighter, as the main bar's face.
int32_t ButtonFaceTint();

// The first laid-out entry under (x, y) in twips, -1 none.
int16_t HitTestButton(int16_t bar, double x, double y);
// Copies a button's look (stripe 0 normal, 1 raised, 2 pressed) onto the visible bar.
void ShowButtonState(int16_t bar, int16_t index, int stripe);
// The hover of a bar follows the mouse: buttons change their look and the tooltip follows.
void UpdateHover(int16_t bar, double x, double y, int buttons);
void ClearHover(int16_t bar);
// Clears the hover of every visible bar that is not the widget under the mouse.
void ClearHoverOutside(const QWidget* underMouse);
// The left button came up: the hovered button is clicked when no button is held.
void ReleaseUserButton(int16_t bar, int buttons);
// A button opens its drop-down menu, or runs its action unless a progress line shows.
void ClickUserButton(int16_t bar, int16_t index);
// The tooltip of a bar's entry: its hint and, when it has one, its hot key in brackets.
QString ButtonToolTip(const ToolbarButton& button);

// The main window's events of the bars and of their drop-down menu.
void ubPic_MouseDown(int16_t bar, int button, int shift, double x, double y);
void ubPic_MouseMove(int16_t bar, int button, int shift, double x, double y);
void ubPic_MouseUp(int16_t bar, int button, int shift, double x, double y);
void ubMenuItem_Click(int index);
// The system beep of the bars' keys and clicks (through the message-box hooks when set).
void BarBeep();
