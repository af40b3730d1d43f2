/*
 * Checks the layout of a button bar as pure calculation, without a window: LayOutButtonBar gets
 * the bar, a width and two callbacks for visibility and button width, and returns slots and
 * separator positions. Bar builds a definition from a string of letters and Lay supplies the
 * callbacks, so each test can state a bar in one word.
 */
#include "windows/mainwin/button_bar_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kPx = 15;

// One letter an entry: b button, m menu item, s separator, h a hidden button.
ToolbarDef Bar(const std::string& kinds)
{
    ToolbarDef bar;
    bar.ButtonCount = static_cast<int16_t>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        bar.Buttons[i].ItemKind = kinds[i] == 'm'   ? kBarMenuItem
                                  : kinds[i] == 's' ? kBarSeparator
                                                    : kBarButton;
        // The caption keeps the letter, which is how the visibility callback in Lay recognises a
        // hidden button.
        bar.Buttons[i].Caption = QString(QChar::fromLatin1(kinds[i]));
    }
    return bar;
}

ButtonBarLayout Lay(const ToolbarDef& bar, double width = 100000, double buttonWidth = 300)
{
    return LayOutButtonBar(
        bar, width, kPx, [&bar](int i) { return bar.Buttons[static_cast<size_t>(i)].Caption != "h"; },
        [buttonWidth](int, bool menu) { return buttonWidth + (menu ? 9 * kPx : 0); });
}

TEST(ButtonBarLayout, PlacesButtonsSeparatorsAndMenuArrows)
{
    struct Case {
        const char* kinds;
        int laidOut;
        std::vector<double> lefts;  // of the entries laid out, in order
        std::vector<double> separators;
    };
    const Case cases[] = {
        {"bb", 2, {15, 315}, {}},         {"bssb", 2, {15, 315 + 14 * kPx}, {315 + 3 * kPx, 315 + 10 * kPx}},
        {"bsmb", 2, {15, 315}, {}},        // a separator inside a menu is not on the bar
        {"bs", 1, {15}, {315 + 3 * kPx}},  // the entry after the last counts as a button
        {"mms", 0, {}, {15 + 3 * kPx}},   {"hhb", 1, {15}, {}},
        {"hsh", 0, {}, {15 + 3 * kPx}},
    };
    for (const Case& c : cases) {
        const ToolbarDef bar = Bar(c.kinds);
        const ButtonBarLayout l = Lay(bar);
        EXPECT_EQ(l.LaidOut, c.laidOut) << c.kinds;
        std::vector<double> lefts;
        // Hidden buttons and menu items keep a slot of width 0, so the slot index still equals the
        // entry index.
        for (int i = 0; i < bar.ButtonCount; ++i)
            if (l.Slots[static_cast<size_t>(i)].Width > 0)
                lefts.push_back(l.Slots[static_cast<size_t>(i)].Left);
        EXPECT_EQ(lefts, c.lefts) << c.kinds;
        EXPECT_EQ(l.SeparatorX, c.separators) << c.kinds;
    }
}

TEST(ButtonBarLayout, TheLastEntryNeverHasAnArrowAndMenusEndAtTheLastEntry)
{
    const ToolbarDef bar = Bar("bmsmbsm");
    EXPECT_TRUE(ButtonHasMenu(bar, 0));
    EXPECT_FALSE(ButtonHasMenu(bar, 4)) << "a separator comes first";
    EXPECT_FALSE(ButtonHasMenu(bar, 6));
    EXPECT_EQ(DropDownEntries(bar, 0), (std::vector<int>{1, 2, 3}));
    const ToolbarDef tail = Bar("bms");
    EXPECT_EQ(DropDownEntries(tail, 0), (std::vector<int>{1})) << "a trailing separator is no menu line";
    // Index 3 lies just past the end and reads as a button, which closes the last menu.
    EXPECT_EQ(EntryKind(tail, 3), kBarButton);
    EXPECT_EQ(Lay(Bar("b")).Slots[0].Width, 300) << "no arrow on the last entry";
}

TEST(ButtonBarLayout, ABarCutsOffAtItsOwnDrawingWidthWhateverCameBefore)
{
    const ToolbarDef bar = Bar("bbbb");
    // Many wide bars in a row must not push a later bar's buttons out of sight.
    for (int round = 0; round < 3; ++round) {
        // The buttons start at 15, 315, 615 and 915. The fourth would end at 1215, beyond 1000, so
        // it is not counted but still has a slot.
        const ButtonBarLayout l = Lay(bar, 1000);
        EXPECT_EQ(l.LaidOut, 3) << round;
        EXPECT_EQ(l.Slots[3].Left, 915) << "drawn cut off";
        EXPECT_GT(l.Slots[3].Width, 0);
    }
    const ButtonBarLayout wide = Lay(Bar("bbbbbbbbbb"), 40000, 4000);
    // The tenth button would end at 15 + 10 * 4000 = 40015, just over 40000.
    EXPECT_EQ(wide.LaidOut, 9);
}

}  // namespace
