#pragma once
// What the dialogs ask of the main window, which lies above them: the window itself as the
// owner of modeless dialogs, its menu pictures, whether folders may be added, showing a
// record there, its report list and record windows, its work mode and folder view, its menus
// of forms and queries. The program installs these; until then the window counts as not
// loaded.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace ui {
class Grid;
class Window;
class ImageList;
}  // namespace ui

struct DialogMainWindowHooks {
    std::function<ui::Window*()> MainWindow;  // null while it is not loaded
    std::function<const ui::ImageList*()> MenuImages;
    std::function<bool()> MayAddFolders;
    // frSetRecord: false when the record being left refused to be left.
    std::function<bool(int32_t recordID)> ShowRecord;
    // The record lists' row change on a dialog's list: the row's record shown, or the row
    // removed with a message when its record is gone.
    std::function<void(ui::Grid& grid)> GridRowChange;
    std::function<void(const std::vector<int32_t>& ids, const QString& style, const QString& barText)>
        ShowRecordsInReportList;
    std::function<void(int32_t recordID)> OpenRecordInWindow;
    // After the preferences changed: the folder-tree page, the folder and its record shown
    // again, the button bars redrawn and the panes arranged.
    std::function<void()> ShowPreferencesOnMainWindow;
    // After the form designer's options changed: the current form laid out in the designer.
    std::function<void()> LayOutFormDesigner;
    // After the users' rights changed: the window prepared for work again; the folder view
    // arranged again.
    std::function<void(bool flag)> PrepareWorkMode;
    std::function<void(bool noRedraw)> RefreshRootView;
    // After the forms or the queries changed: the new-record menu and the query menu built
    // again.
    std::function<void()> BuildNewRecordMenu;
    std::function<void()> BuildQueryMenu;
    // The window offers the parse-template designer: its designer menu and that menu's
    // parser entry are both there.
    std::function<bool()> OffersParserDesigner;
};
DialogMainWindowHooks& DialogMainWindowCalls();
void InstallDialogMainWindowHooks(const DialogMainWindowHooks& calls);
