#pragma once
// Test helpers: drive windows as a user would (real Qt mouse and key events sent to the
// controls' widgets), answer modal boxes with given answers, and capture windows to PNG.
//
//   uitest::MessageBoxAnswers answers({ui::vbYes});
//   uitest::Click(form.OkButt);
//   EXPECT_EQ(answers.Asked().size(), 1u);
#include "platform/ui/components.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace uitest {

// Mouse: a click at the middle of the control (or at a point in twips from its top-left).
void Click(ui::Control& control);
void ClickAt(ui::Control& control, double x, double y, int button = ui::vbLeftButton, int shift = 0);
void DblClick(ui::Control& control);
void DblClickAt(ui::Control& control, double x, double y);
void MouseDown(ui::Control& control, int button, int shift, double x, double y);
void MouseMove(ui::Control& control, int button, int shift, double x, double y);
void MouseUp(ui::Control& control, int button, int shift, double x, double y);
// The same on a window's own surface (client twips).
void MouseDown(ui::Window& window, int button, int shift, double x, double y);
void MouseMove(ui::Window& window, int button, int shift, double x, double y);
void MouseUp(ui::Window& window, int button, int shift, double x, double y);
void Click(ui::Window& window, double x, double y);

// Keys: text typed character by character into the control, one key by its key code.
void Type(ui::Control& control, const QString& text);
void PressKey(ui::Control& control, int keyCode, int shift = 0);
void PressKey(ui::Window& window, int keyCode, int shift = 0);
// The keys as the desktop hands them to the active window: its shortcuts take them first,
// else the control that has the focus gets them.
void PressKeys(ui::Window& window, const QKeySequence& keys);

// Lists: the user picks an item.
void ChooseItem(ui::ComboBox& combo, int index);
void ChooseItem(ui::ListBox& list, int index);

// Trees and list views: a click on the node with the key, on the item at the 1-based index
// (brought into view first).
void ClickNode(ui::TreeView& tree, const QString& key);
// The middle of the node's caption in the tree's twips, where a drop onto the node lands.
QPointF NodePoint(ui::TreeView& tree, const QString& key);
void ClickItem(ui::ListView& list, int index);

// Grids: cells by display position and column number (from 1), brought into view first.
void ClickCell(ui::Grid& grid, int position, int column, int button = ui::vbLeftButton, int shift = 0);
void DblClickCell(ui::Grid& grid, int position, int column);
// The point of a cell in the unit of the grid's mouse events (x, y), for MouseDown and such.
QPointF CellPoint(ui::Grid& grid, int position, int column);
// Opens the cell's editor with a double click, types the text and presses Enter; false
// when no editor opened.
bool TypeIntoCell(ui::Grid& grid, int position, int column, const QString& text);
// Opens a drop-down cell's editor and chooses an item (0-based) of its list.
bool ChooseInCell(ui::Grid& grid, int position, int column, int item);
// A key pressed while the grid has the focus (Enter, Space, arrows, letters).
void PressGridKey(ui::Grid& grid, int keyCode, int shift = 0);
void ClickColumnHeader(ui::Grid& grid, int column, int button = ui::vbLeftButton);
// Scrolls so that the position is the top row on view, as the user's scroll bar does.
void ScrollGridTo(ui::Grid& grid, int position);
// The text a cell shows.
QString CellText(const ui::Grid& grid, int position, int column);

// Files dropped onto the control from another program, at a point in twips.
void DropFiles(ui::Control& control, const QStringList& files, double x, double y);
void DropText(ui::Control& control, const QString& text, double x, double y);
// The user presses on the grid's cell and moves with the left button held; the drag that
// starts there is dropped onto the control at the point (twips), as another program's drop
// of its text would be.
void DragCellOnto(ui::Grid& grid, int position, int column, ui::Control& target, double x, double y);
// The same drag dropped onto the grid's own row at targetPosition, in the upper or lower half
// of the row under the same column.
void DragCellOntoRow(ui::Grid& grid, int position, int column, int targetPosition, bool lowerHalf);
// The user moves the focus to the control (with the Tab key or a click).
void Focus(ui::Control& control);

// Toolbars: the user clicks a button of the bar.
void Click(ui::ToolbarButton& button);

// Menus: the user clicks an item (its parents open first, firing their Click).
void Click(ui::Menu& menu);

// The user closes the window with its close box.
void CloseBox(ui::Window& window);

// Runs f once the event loop runs next (inside a modal Show, for example).
void Later(std::function<void()> f, int ms = 0);
// Lets pending events run.
void Pump(int times = 3);

// Message boxes are answered from a queue while this object lives; past the end of the
// queue each box takes its default answer. Every box asked is kept.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(std::vector<int> answers = {});
    ~MessageBoxAnswers();
    const std::vector<ui::MessageBoxRequest>& Asked() const { return m_asked; }

private:
    std::deque<int> m_answers;
    std::vector<ui::MessageBoxRequest> m_asked;
};

// File dialogs are answered with the given paths; "cancel" (or an empty queue) cancels.
// A path may hold several files separated by "|" for a multi-select dialog.
class FileDialogAnswers {
public:
    explicit FileDialogAnswers(QStringList answers = {});
    ~FileDialogAnswers();
    const std::vector<ui::FileDialogRequest>& Asked() const { return m_asked; }

private:
    std::deque<QString> m_answers;
    std::vector<ui::FileDialogRequest> m_asked;
};

// Pop-up menus are answered by choosing the item with the given name (and index), or
// nothing for an empty name.
class PopupAnswers {
public:
    explicit PopupAnswers(std::vector<std::pair<QString, int>> choices = {});
    ~PopupAnswers();
    const std::vector<QString>& Shown() const { return m_shown; }

private:
    std::deque<std::pair<QString, int>> m_choices;
    std::vector<QString> m_shown;
};

// Saves a picture of the window (shown first if it is not) to a PNG file; returns the
// path, empty on failure.
QString CaptureTo(ui::Window& window, const QString& path);
QString CaptureTo(QWidget* widget, const QString& path);

#ifdef ZYM_TEST_OUTPUT_DIR
inline QString Capture(ui::Window& window, const QString& name)
{
    return CaptureTo(window, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png"));
}
#endif

}  // namespace uitest
