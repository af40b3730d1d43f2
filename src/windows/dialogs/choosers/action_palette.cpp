// The action palette: the chooser's rows drawn as columns of cells on ActPic, lit under the
// mouse and chosen by click or arrow keys.
#include "windows/dialogs/choosers/field_chooser.h"

#include "platform/draw/color.h"
#include "platform/ui/grid.h"

#include <algorithm>

namespace {

// Places and sizes are in twips, like the boxes that the mouse position is compared with.
constexpr double kFirstLeft = 30;
constexpr double kFirstTop = 50;
constexpr double kItemWidth = 2300;
constexpr double kItemHeight = 270;
constexpr double kIconField = 270;
// The chooser's list columns counted from 0, as CellValue takes them; column 0 is the key.
constexpr int kListIconColumn = 1;
constexpr int kListTextColumn = 2;

constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyEnter = 13;

int ItemCount(const SelectFieldForm& f)
{
    return f.lv2.RowCount();
}

// An item is a shown position below the header rows; the row index behind it may be another
// number.
int RowIndex(const SelectFieldForm& f, int item)
{
    return f.lv2.IndexAt(f.lv2.HeaderRows() + item);
}

// The first item whose box holds the point; edges belong to both neighbours.
int ItemAt(const SelectFieldForm& f, double x, double y)
{
    // Item 0 spans y from 50 to 320 and item 1 starts at 320, so a point at exactly 320 gives item
    // 0.
    for (size_t i = 0; i < f.PaletteBoxes.size(); ++i) {
        const std::array<double, 4>& b = f.PaletteBoxes[i];
        if (b[0] <= x && x <= b[2] && b[1] <= y && y <= b[3])
            return static_cast<int>(i);
    }
    return -1;
}

// Mouse moves come in quick succession and a redraw paints every cell, so only a change of item
// redraws.
void Hover(SelectFieldForm& f, int item)
{
    if (item == f.PaletteHover)
        return;
    f.PaletteHover = item;
    RedrawActions(f);
}

// Left and right step by one item like up and down, not by a column. With nothing chosen (-1),
// right or down takes item 0 while left and up change nothing; at either end the choice stays put.
void KeyReleased(SelectFieldForm& f, int key)
{
    const int count = ItemCount(f);
    int& selected = f.PaletteSelected;
    if ((key == kKeyUp || key == kKeyLeft) && selected > 0) {
        --selected;
    } else if (selected < count - 1 && (key == kKeyRight || key == kKeyDown)) {
        ++selected;
    } else if (key == kKeyPageUp) {
        selected = count > 0 ? 0 : -1;
    } else if (key == kKeyPageDown) {
        // An empty list gives -1, the mark for nothing chosen.
        selected = count - 1;
    } else if (key == kKeyEnter && selected >= 0) {
        f.OkButt_Click();
        // OK has hidden the form, so there is nothing left to redraw.
        return;
    }
    RedrawActions(f);
}

}  // namespace

// Paints all cells and records their boxes on the way. ItemAt reads these boxes, so this must run
// after each change of rows or size for the mouse to hit what is seen.
void RedrawActions(SelectFieldForm& f)
{
    ui::PictureBox& pic = f.ActPic;
    pic.Cls();
    pic.Move(f.lv2.Left(), f.lv2.Top(), f.lv2.Width(), f.lv2.Height());
    // One pixel in twips. Fills end one pixel short on the right and bottom, to keep off the
    // neighbouring cell.
    const double px = pic.Surface::ScaleX(1, ui::vbPixels, ui::vbTwips);
    const double py = pic.Surface::ScaleY(1, ui::vbPixels, ui::vbTwips);
    const double height = pic.ScaleHeight();
    const int count = ItemCount(f);
    f.PaletteBoxes.assign(static_cast<size_t>(std::max(count, 0)), {});
    double x = kFirstLeft, y = kFirstTop;
    for (int i = 0; i < count; ++i) {
        f.PaletteBoxes[static_cast<size_t>(i)] = {x, y, x + kItemWidth, y + kItemHeight};
        pic.Line(x, y, x + kItemWidth - px, y + kItemHeight - py,
                 i == f.PaletteHover ? draw::RGB(220, 220, 255) : draw::RGB(255, 255, 255),
                 ui::LineBoxFilled);
        ui::Color text = draw::RGB(0, 0, 0);
        if (i == f.PaletteSelected) {
            text = draw::RGB(255, 255, 255);
            // The dark bar starts behind the icon field, so the hover colour stays visible around
            // the icon of a chosen item.
            pic.Line(x + kIconField, y, x + kItemWidth - px, y + kItemHeight - py, draw::RGB(0, 0, 100),
                     ui::LineBoxFilled);
        }
        const int row = RowIndex(f, i);
        const int icon = f.lv2.CellValue(row, kListIconColumn).toInt();
        // FillList stores 0 for a row without an icon.
        if (icon > 0)
            f.Icons().Draw(pic.hDC(), QString::number(icon), static_cast<int>(pic.ToPixelX(x + px)),
                           static_cast<int>(pic.ToPixelY(y + py)), 1);
        pic.SetForeColor(text);
        pic.SetCurrentX(x + kIconField + px);
        pic.SetCurrentY(y + 2 * py);
        pic.Print(f.lv2.CellValue(row, kListTextColumn).toString(), false);
        y += kItemHeight;
        // Tests whether the next cell still fits. With a height of 900, cells start at 50, 320 and
        // 590; a fourth at 860 would end at 1130, so it opens the next column.
        if (y + kItemHeight > height) {
            x += kItemWidth;
            y = kFirstTop;
        }
    }
    pic.UpdateCanvas();
}

void WireActionPalette(SelectFieldForm& f)
{
    f.ActPic.SetAutoRedraw(true);
    f.ActPic.SetBackColor(draw::RGB(255, 255, 255));
    f.ActPic.MouseMove = [&f](int, int, double x, double y) {
        const int item = ItemAt(f, x, y);
        // Leaving the cells gives -1, which has to get through once to clear the old hover.
        if (item >= 0 || f.PaletteHover >= 0)
            Hover(f, item);
    };
    f.ActPic.Click = [&f] {
        if (f.PaletteHover < 0)
            return;
        // The click takes the item lit by the last mouse move and does not look at its own
        // position.
        f.PaletteSelected = f.PaletteHover;
        RedrawActions(f);
    };
    // The click before has chosen the item already.
    f.ActPic.DblClick = [&f] {
        if (f.PaletteHover >= 0)
            f.OkButt_Click();
    };
    // Enter belongs to the palette: without a chosen item it does nothing.
    f.ActPic.KeyDown = [](int& key, int) {
        if (key == kKeyEnter)
            key = 0;
    };
    f.ActPic.KeyUp = [&f](int& key, int) { KeyReleased(f, key); };
}
