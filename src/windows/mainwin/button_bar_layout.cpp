/*
 * Turns a flat list of bar entries, in which a menu's items simply follow their button, into
 * button positions and menu contents. The other functions read entries through EntryKind, whose
 * bounds check lets LayOutButtonBar look one entry ahead at the end of the list. Nothing is drawn
 * here: visibility and widths come in through the two callbacks.
 */
#include "windows/mainwin/button_bar_layout.h"

int16_t EntryKind(const ToolbarDef& bar, int i)
{
    if (i < 0 || i >= bar.ButtonCount || i >= static_cast<int>(bar.Buttons.size()))
        return kBarButton;
    return bar.Buttons[static_cast<size_t>(i)].ItemKind;
}

bool ButtonHasMenu(const ToolbarDef& bar, int i)
{
    return i + 1 < bar.ButtonCount && EntryKind(bar, i + 1) == kBarMenuItem;
}

std::vector<int> DropDownEntries(const ToolbarDef& bar, int i)
{
    std::vector<int> entries;
    const int count = std::min<int>(bar.ButtonCount, static_cast<int>(bar.Buttons.size()));
    for (int j = i + 1; j < count; ++j) {
        const int16_t kind = EntryKind(bar, j);
        // A separator joins the menu only when a menu item follows it. After button 0, the kinds
        // 1, 2, 1, 2, 0 give entries 1, 2 and 3.
        const bool chained = kind == kBarMenuItem || (kind == kBarSeparator && j + 1 < count &&
                                                      EntryKind(bar, j + 1) == kBarMenuItem);
        if (!chained)
            break;
        entries.push_back(j);
    }
    return entries;
}

ButtonBarLayout LayOutButtonBar(const ToolbarDef& bar, double drawingWidth, double px,
                                const std::function<bool(int)>& shown,
                                const std::function<double(int, bool)>& widthOf)
{
    ButtonBarLayout layout;
    const int count = std::min<int>(bar.ButtonCount, static_cast<int>(bar.Buttons.size()));
    double right = px;  // where the next button starts, before any separator gap
    double gap = 0;
    for (int i = 0; i < count; ++i) {
        if (!shown(i))
            continue;
        const int16_t kind = EntryKind(bar, i);
        if (kind == kBarButton) {
            ButtonSlot& slot = layout.Slots[static_cast<size_t>(i)];
            slot.HasMenu = ButtonHasMenu(bar, i);
            slot.Left = right + gap;
            slot.Width = widthOf(i, slot.HasMenu);
            right = slot.Left + slot.Width;
            gap = 0;
            if (right > drawingWidth)
                break;  // drawn cut off; nothing after it fits
            ++layout.LaidOut;
        } else if (kind == kBarSeparator && EntryKind(bar, i + 1) != kBarMenuItem) {
            // With px 15, a button ending at 615 puts the line at 660 and the next button at 720.
            // Successive separators add up in gap.
            layout.SeparatorX.push_back(right + gap + 3 * px);
            gap += 7 * px;
        }
    }
    return layout;
}
