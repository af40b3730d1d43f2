// The action palette of the chooser: how its cells fill the columns, and how mouse and keys
// light, choose and answer an action.
#include "dialog_fixture.h"

#include "windows/dialogs/choosers/field_chooser.h"

namespace {

class ActionPalette : public DialogTest {
public:
    // Shows the palette of n actions; body runs while it is shown. Answers the chosen key.
    QString Show(int n, std::function<void(SelectFieldForm&)> body)
    {
        QStringList names, keys, icons;
        for (int i = 0; i < n; ++i) {
            names << QStringLiteral("Action %1").arg(i);
            keys << QStringLiteral("ffff%1").arg(i);
            icons << (i % 2 ? QStringLiteral("dbnext") : QStringLiteral("act"));
        }
        // The body has to be registered before ShowFieldChooser runs, because the chooser returns
        // its answer only once the form has closed.
        While<SelectFieldForm>(QStringLiteral("SelectFieldForm"), [body](SelectFieldForm& f) {
            body(f);
            // A body that chose an action has closed the form already. Otherwise Cancel closes it
            // here, so that the chooser returns.
            if (f.Visible())
                uitest::Click(f.CancelButt);
        });
        SelectFieldForm& form = ui::Default<SelectFieldForm>();
        // The flag sits on the default form instance, which outlives this call, so it is set just
        // before the chooser and cleared just after it.
        form.UseActionsPalette = true;
        const QString chosen =
            ShowFieldChooser(names, keys, icons, n, QStringLiteral("ffff5"), "Actions", "");
        form.UseActionsPalette = false;
        return chosen;
    }
    static void MoveTo(SelectFieldForm& f, int item)
    {
        // A box is left, top, right, bottom, and the mouse goes to its middle: for item 0, (30 +
        // 2330) / 2 = 1180 across and (50 + 320) / 2 = 185 down. An item without a box makes at()
        // throw.
        const std::array<double, 4>& b = f.PaletteBoxes.at(static_cast<size_t>(item));
        uitest::MouseMove(f.ActPic, 0, 0, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
    }
};

TEST_F(ActionPalette, ColumnsFillFromTopToBottom)
{
    Show(60, [](SelectFieldForm& f) {
        ASSERT_TRUE(f.ActPic.Visible());
        ASSERT_EQ(f.PaletteBoxes.size(), 60u);
        EXPECT_EQ(f.PaletteBoxes[0], (std::array<double, 4>{30, 50, 2330, 320}));
        const double height = f.ActPic.ScaleHeight();
        int columns = 1;
        for (size_t i = 1; i < f.PaletteBoxes.size(); ++i) {
            const auto& a = f.PaletteBoxes[i - 1];
            const auto& b = f.PaletteBoxes[i];
            // The same left edge means the same column, where each row starts 270 below the one
            // before. A new left edge must be exactly one column width of 2300 further right.
            if (b[0] == a[0]) {
                EXPECT_EQ(b[1], a[1] + 270) << i;
            } else {
                ++columns;
                EXPECT_EQ(b[0], a[0] + 2300) << i;
                EXPECT_EQ(b[1], 50) << i;
                // The item would have ended below the palette.
                EXPECT_GT(a[3] + 270, height) << i;
            }
            // A box may reach below the palette only in the top row, which is the case of a
            // palette lower than one row.
            EXPECT_TRUE(b[3] <= height || b[1] == 50) << i;
        }
        // Without a second column the checks on column changes above would never have run.
        EXPECT_GT(columns, 1);
        MoveTo(f, 21);
        uitest::PressKey(f.ActPic, 40);
        uitest::Capture(f, QStringLiteral("action_palette_60"));
    });
}

TEST_F(ActionPalette, ALowPalettePutsEachItemInAColumnOfItsOwn)
{
    Show(4, [](SelectFieldForm& f) {
        // The first row ends at 320 and a second would end at 590, past the height of 580, so each
        // item has to open a new column. RedrawActions then works out the boxes again for the new
        // size.
        f.lv2.Move(f.lv2.Left(), f.lv2.Top(), 12000, 580);
        RedrawActions(f);
        for (size_t i = 0; i < f.PaletteBoxes.size(); ++i) {
            EXPECT_EQ(f.PaletteBoxes[i][1], 50) << i;
            EXPECT_EQ(f.PaletteBoxes[i][0], 30 + 2300.0 * static_cast<double>(i)) << i;
        }
    });
}

TEST_F(ActionPalette, EnterWithNothingSelectedWaitsAndDownEnterAnswersTheFirstKey)
{
    const QString chosen = Show(30, [](SelectFieldForm& f) {
        // The preselected key is not shown as chosen in the palette.
        EXPECT_EQ(f.PaletteSelected, -1);
        uitest::PressKey(f.ActPic, 13);
        EXPECT_TRUE(f.Visible());
        // Key 38 with nothing selected leaves the selection at -1, while key 40 goes from -1 to
        // item 0.
        uitest::PressKey(f.ActPic, 38);
        EXPECT_EQ(f.PaletteSelected, -1);
        uitest::PressKey(f.ActPic, 40);
        EXPECT_EQ(f.PaletteSelected, 0);
        uitest::PressKey(f.ActPic, 13);
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(chosen, QStringLiteral("ffff0"));
}

TEST_F(ActionPalette, KeysStayWithinTheItems)
{
    Show(25, [](SelectFieldForm& f) {
        // With nothing selected, key 34 goes straight to the last of the 25 items, index 24. Key
        // 40 then stays there instead of wrapping round to 0.
        uitest::PressKey(f.ActPic, 34);
        EXPECT_EQ(f.PaletteSelected, 24);
        uitest::PressKey(f.ActPic, 40);
        EXPECT_EQ(f.PaletteSelected, 24);
        uitest::PressKey(f.ActPic, 33);
        EXPECT_EQ(f.PaletteSelected, 0);
        uitest::PressKey(f.ActPic, 37);
        EXPECT_EQ(f.PaletteSelected, 0);
    });
}

TEST_F(ActionPalette, TheMouseLightsChoosesAndLeavesTheItems)
{
    const QString chosen = Show(40, [](SelectFieldForm& f) {
        MoveTo(f, 3);
        EXPECT_EQ(f.PaletteHover, 3);
        // The stamp stands for the drawn state: if it is unchanged after the move, nothing was
        // drawn again.
        const auto stamp = f.ActPic.Stamp();
        const auto& b = f.PaletteBoxes[3];
        uitest::MouseMove(f.ActPic, 0, 0, b[0] + 40, b[1] + 40);
        EXPECT_EQ(f.ActPic.Stamp(), stamp) << "a move inside one item draws nothing";
        // Between the last row and the palette's foot no item is hovered.
        uitest::MouseMove(f.ActPic, 0, 0, 10, 10);
        // The point (10, 10) is left of 30 and above 50, where the first box begins, so it falls
        // in no box.
        EXPECT_EQ(f.PaletteHover, -1);
        uitest::DblClick(f.ActPic);
        EXPECT_TRUE(f.Visible()) << "a double-click on no item does nothing";
        MoveTo(f, 3);
        uitest::Click(f.ActPic);
        EXPECT_EQ(f.PaletteSelected, 3);
        // Leaving the palette for the window clears the highlight.
        uitest::MouseMove(f, 0, 0, 5, 5);
        EXPECT_EQ(f.PaletteHover, -1);
        MoveTo(f, 7);
        // The click selects item 7 and the double-click answers it, which closes the form. Show
        // therefore has nothing left to cancel.
        uitest::Click(f.ActPic);
        uitest::DblClick(f.ActPic);
    });
    EXPECT_EQ(chosen, QStringLiteral("ffff7"));
}

TEST_F(ActionPalette, OkWithNothingSelectedAnswersNothing)
{
    // The preselected "ffff5" does not count as a choice: OK answers an empty string, not that
    // key.
    const QString chosen = Show(25, [](SelectFieldForm& f) { uitest::Click(f.OkButt); });
    EXPECT_EQ(chosen, QString());
}

}  // namespace
