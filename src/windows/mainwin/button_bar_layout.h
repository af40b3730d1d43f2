#pragma once
// Where the buttons of a user button bar go. Entries of kind 1 belong to the drop-down menu of
// the button before them; kind 2 is a separator.
#include "engine/model/model_types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int16_t kBarButton = 0;
inline constexpr int16_t kBarMenuItem = 1;
inline constexpr int16_t kBarSeparator = 2;
inline constexpr int kBarEntries = 129;

struct ButtonSlot {
    double Left = 0;
    double Width = 0;  // 0: not laid out
    bool HasMenu = false;
};

struct ButtonBarLayout {
    std::array<ButtonSlot, kBarEntries> Slots{};
    std::vector<double> SeparatorX;  // the darker line of each etched separator
    int16_t LaidOut = 0;             // buttons that fit the drawing width
};

// The kind of entry i; past the last entry every index reads as a plain button.
int16_t EntryKind(const ToolbarDef& bar, int i);
// A button opens a drop-down menu when the entry right after it is a menu item.
bool ButtonHasMenu(const ToolbarDef& bar, int i);
// The entries of the drop-down menu of button i, in order: menu items and the separators
// between them. The chain ends at the last entry.
std::vector<int> DropDownEntries(const ToolbarDef& bar, int i);

// Lays the bar out in a strip drawingWidth wide (twips; px one pixel). shown says whether the
// user may see entry i; widthOf gives a button's drawn width with its trailing space. A button
// that crosses the drawing width ends the strip; nothing carries over from another bar.
ButtonBarLayout LayOutButtonBar(const ToolbarDef& bar, double drawingWidth, double px,
                                const std::function<bool(int)>& shown,
                                const std::function<double(int, bool)>& widthOf);
