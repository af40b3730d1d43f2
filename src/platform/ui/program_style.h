#pragma once
// The program's widget style: Fusion in the desktop's palette, except that the icons of the overflow
// buttons every menu bar and tool bar makes are read when first drawn, not when the bar is
// made (reading them at start loads every image plugin for a button seldom seen).
namespace ui {

// Puts the style in place once; later calls do nothing.
void UseProgramStyle();

}  // namespace ui
