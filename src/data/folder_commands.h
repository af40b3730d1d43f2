#pragma once
// Commands on the current folder: colour, name, description and icon; a new folder like it;
// deletion (into the recycle bin, or for good inside it); the order of its sub-folders and
// of its records. The folder tree and the pickers answer through FolderCommandCalls().
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct FolderCommandHooks {
    // The folder's tree node takes its name and icon (when the node is there).
    std::function<void(const RootData& root)> UpdateFolderTreeNode;
    std::function<void()> DrawRootInfoPane;
    // A colour from the colour dialog, starting from colour.
    std::function<uint32_t(uint32_t colour)> ChooseColor;
    // The icon chooser; the current name back when cancelled.
    std::function<QString(const QString& current, bool allowNoIcon)> SelectIcon;
    // The sort chooser on the form's fields; cancelled tells a cancel.
    std::function<QString(const QString& sort, int32_t formID, bool hideSystem, bool& cancelled)>
        ShowSortChooser;
    // A text, on one line or several; ok false when cancelled.
    std::function<QString(const QString& prompt, const QString& defaultText, bool multiLine, bool& ok)>
        InputText;
    // True when the folder's node shows its sub-folders (no placeholder child).
    std::function<bool(int32_t rootID)> SubFolderNodesShown;
    // The nodes of the folder's sub-folders are put into the tree again in its stored order.
    std::function<void(const RootData& root)> ReloadSubFolderNodes;
};
FolderCommandHooks& FolderCommandCalls();
void InstallFolderCommandHooks(const FolderCommandHooks& calls);
void ResetFolderCommandHooks();

// The last sort order chosen and the form it was chosen for; kept while its database is open.
struct LastSortState {
    QString Order;
    int32_t FormID = 0;
};
LastSortState& LastRecordSort();

void ChangeFolderColour();
bool RenameCurrentFolder();
bool EditFolderDescription();
void ChangeFolderIcon();
bool NewFolderLikeCurrent();
// Returns 0 on the recycle bin itself (nothing done), else 1 or -1 for the move or deletion.
int16_t DeleteCurrentFolder();
void SortSubFolders(bool ascending);
void SortCurrentFolderRecords(const QString& order);

// The sub-folders' order for their names: numeric keys when more than half of the names
// are numbers, a bubble sort of n full passes that also swaps equal neighbours ascending.
std::vector<int32_t> SortedSubFolderOrder(const std::vector<int32_t>& ids, const std::vector<QString>& names,
                                          bool ascending);
