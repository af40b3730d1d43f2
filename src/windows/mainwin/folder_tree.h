#pragma once
// The folder tree of the main window, kept in step with the folder elements: built after
// a database is opened, a branch filled only when it is opened, single folders added,
// found and removed, a folder made reachable, and the open branches kept with the database.
#include <QString>

#include <cstdint>
#include <functional>

namespace ui {
class TreeNode;
class TreeView;
}  // namespace ui

inline constexpr int32_t kTreeTopFolder = 3;

QString RootNodeKey(int32_t rootID);
QString SubRootPlaceholderKey(int32_t rootID);

void ClearRootTree();
// Adds the node of one folder under its parent's node (before its next sibling when
// inOrder); true when a node was added.
bool AddRootNode(int32_t rootID, bool inOrder);
// Replaces a folder's placeholder by the nodes of its sub-folders.
void ExpandRootNode(int32_t rootID);
// Makes sure the folder's node exists, adding or opening its ancestors; false when the
// folder cannot be shown.
bool EnsureRootNode(int32_t rootID);
bool RemoveRootNode(int32_t rootID);
bool RootNodeExists(const QString& key);
bool TreeNodeExists(const ui::TreeView& tree, const QString& key);
// The record-count text and the empty-folder page after records or folders changed.
void RefreshRootStatus(int32_t rootID);
// Lists a record of the current folder that the record list does not show yet.
void lstAddRec(int32_t recordID);

// How a node is put into the tree; tests replace it to make adding fail.
using TreeNodeAdd =
    std::function<ui::TreeNode*(ui::TreeView& tree, const QString& relativeKey, int relationship,
                                const QString& key, const QString& text, const QString& image)>;
TreeNodeAdd& TreeNodeAdder();
void ResetTreeNodeAdder();
