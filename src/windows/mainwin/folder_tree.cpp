#include "windows/mainwin/folder_tree.h"
#include "platform/storage/storage_library.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/progress_line.h"
#include "engine/users/access_levels.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QSet>

#include <cmath>
#include <exception>

namespace {

TreeNodeAdd g_adder;

ui::TreeView& Tree()
{
    return MainWindow().MainList;
}

// Adding a node fails only on damaged data or a tree out of step; such a failure is shown
// once, and the tree rebuilt at most once, for each call from outside.
struct AddFailureGuard {
    int Depth = 0;
    bool Reported = false;
    bool Rebuilt = false;
};
AddFailureGuard g_guard;

class OuterCall {
public:
    OuterCall()
    {
        if (g_guard.Depth++ == 0) {
            g_guard.Reported = false;
            g_guard.Rebuilt = false;
        }
    }
    ~OuterCall() { --g_guard.Depth; }
    OuterCall(const OuterCall&) = delete;
    OuterCall& operator=(const OuterCall&) = delete;
};

ui::TreeNode* AddNode(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                      const QString& image)
{
    return TreeNodeAdder()(Tree(), relativeKey, relationship, key, text, image);
}

void BuildTree()
{
    ClearRootTree();
    RootData top;
    LoadRootEl(kTreeTopFolder, top, 0, false);
    // Named once, and not waited for: a start that finds the name in place writes nothing.
    if (top.Name != QLatin1String("Root")) {
        top.Name = QStringLiteral("Root");
        StorageLazyWrites lazy;
        SaveRootEl(kTreeTopFolder, top, false);
    }
    for (int32_t i = 0; i < top.SubRootCount && static_cast<size_t>(i) < top.SubRootID.size(); ++i)
        AddRootNode(top.SubRootID[static_cast<size_t>(i)], false);
}

bool EnsureNode(int32_t rootID, QSet<int32_t>& visited)
{
    if (RootNodeExists(RootNodeKey(rootID)))
        return true;
    // A damaged chain of parents that comes back to a folder already asked ends here.
    if (visited.contains(rootID))
        return false;
    visited.insert(rootID);
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    if (rootID != kTreeTopFolder) {
        RootData parent;
        LoadRootEl(root.ParentID, parent, 0, false);
        if (GetRootAccessLevel(parent, -1, 0) < 1)
            return false;
    }
    const int32_t parentID = root.ParentID;
    if (parentID == kTreeTopFolder)
        return AddRootNode(rootID, true);
    if (RootNodeExists(SubRootPlaceholderKey(parentID))) {
        ExpandRootNode(parentID);
        return true;
    }
    if (RootNodeExists(RootNodeKey(parentID)))
        return AddRootNode(rootID, true);
    if (parentID <= 0 || !EnsureNode(parentID, visited))
        return false;
    visited.remove(rootID);
    return EnsureNode(rootID, visited);
}

}  // namespace

TreeNodeAdd& TreeNodeAdder()
{
    if (!g_adder)
        ResetTreeNodeAdder();
    return g_adder;
}

void ResetTreeNodeAdder()
{
    g_adder = [](ui::TreeView& tree, const QString& relativeKey, int relationship, const QString& key,
                 const QString& text, const QString& image) {
        if (relativeKey.isEmpty())
            return tree.Add(nullptr, ui::tvwLast, key, text, image);
        return tree.Add(relativeKey, relationship, key, text, image);
    };
}

QString RootNodeKey(int32_t rootID)
{
    return QStringLiteral("root") + QString::number(rootID);
}

QString SubRootPlaceholderKey(int32_t rootID)
{
    return QStringLiteral("subr") + QString::number(rootID);
}

void BuildRootTree()
{
    OuterCall call;
    BuildTree();
}

void ClearRootTree()
{
    ui::TreeView& tree = Tree();
    const int n = tree.NodeCount();
    try {
        std::vector<ui::TreeNode*> nodes = tree.Nodes();
        for (int i = n; i >= 1; --i) {
            ui::TreeNode* node = nodes[static_cast<size_t>(i - 1)];
            if (tree.Node(node->Key()) == node)
                tree.Remove(node);
            if (i % 300 == 0)
                ShowProgress(QString::number(std::lround(50.0 * (1.0 - double(i) / n))), GetText(820, 0));
        }
    } catch (...) {
        ReportCaughtError(QStringLiteral("folder tree"));
    }
    if (n >= 300)
        ShowProgress(QStringLiteral("200"), QString());
    tree.Clear();
}

bool AddRootNode(int32_t rootID, bool inOrder)
{
    OuterCall call;
    const QString key = RootNodeKey(rootID);
    if (RootNodeExists(key))
        return false;
    try {
        RootData root;
        LoadRootEl(rootID, root, 0, false);
        if (!IsRootVisible(root))
            return false;
        const int32_t parentID = root.ParentID;
        const bool underTop = parentID == kTreeTopFolder;
        if (!underTop &&
            (!RootNodeExists(RootNodeKey(parentID)) || RootNodeExists(SubRootPlaceholderKey(parentID)))) {
            SaveRootEl(rootID, root, false);
            return false;
        }
        if (root.Icon.isEmpty()) {
            root.Icon = QStringLiteral("xxxxxx");
            SaveRootEl(rootID, root, false);
        }
        LoadMenuIcon(root.Icon);
        if (!inOrder) {
            AddNode(underTop ? QString() : RootNodeKey(parentID), ui::tvwChild, key, root.Name, root.Icon);
        } else {
            RootData parent;
            LoadRootEl(parentID, parent, 0, false);
            QString relative;
            for (int32_t i = 0;
                 i + 1 < parent.SubRootCount && static_cast<size_t>(i + 1) < parent.SubRootID.size(); ++i) {
                if (parent.SubRootID[static_cast<size_t>(i)] == rootID) {
                    relative = RootNodeKey(parent.SubRootID[static_cast<size_t>(i + 1)]);
                    break;
                }
            }
            if (relative.isEmpty() || !RootNodeExists(relative)) {
                AddRootNode(rootID, false);
                return true;
            }
            AddNode(relative, ui::tvwPrevious, key, root.Name, root.Icon);
        }
        if (root.SubRootCount > 0)
            AddNode(key, ui::tvwChild, SubRootPlaceholderKey(rootID), QStringLiteral("Content"), QString());
        RefreshRootStatus(rootID);
        return true;
    } catch (const std::exception& e) {
        if (!g_guard.Reported) {
            g_guard.Reported = true;
            ShowMessage(QStringLiteral("lstAddRoot: ERROR (DEBUG): ") + QString::fromLocal8Bit(e.what()), 48,
                        QString());
        }
        // A half-made node goes again, so that the folder is skipped cleanly.
        if (RootNodeExists(key))
            RemoveRootNode(rootID);
        if (inOrder)
            return AddRootNode(rootID, false);
        if (!g_guard.Rebuilt) {
            g_guard.Rebuilt = true;
            BuildTree();
            EnsureRootNode(rootID);
        }
        return false;
    }
}

void ExpandRootNode(int32_t rootID)
{
    OuterCall call;
    ui::TreeView& tree = Tree();
    if (ui::TreeNode* placeholder = tree.Node(SubRootPlaceholderKey(rootID)))
        tree.Remove(placeholder);
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    for (int32_t i = 0; i < root.SubRootCount && static_cast<size_t>(i) < root.SubRootID.size(); ++i)
        AddRootNode(root.SubRootID[static_cast<size_t>(i)], false);
}

bool EnsureRootNode(int32_t rootID)
{
    OuterCall call;
    QSet<int32_t> visited;
    return EnsureNode(rootID, visited);
}

bool RemoveRootNode(int32_t rootID)
{
    ui::TreeView& tree = Tree();
    ui::TreeNode* node = tree.Node(RootNodeKey(rootID));
    if (!node)
        return false;
    tree.Remove(node);
    return true;
}

bool TreeNodeExists(const ui::TreeView& tree, const QString& key)
{
    return tree.Node(key) != nullptr;
}

bool RootNodeExists(const QString& key)
{
    return TreeNodeExists(Tree(), key);
}

void RefreshRootStatus(int32_t rootID)
{
    try {
        UpdateRecordCountText();
        const RootData& now = Model().RootNow;
        if (ValD(GetPar(now.Params, QStringLiteral("root_content_type"))) == 0 && rootID == now.ID)
            MainWindow().RootsPic.SetVisible(now.RecordCount == 0 || now.ShownEmpty);
    } catch (...) {
        ReportCaughtError(QStringLiteral("folder tree"));
    }
}

void lstAddRec(int32_t recordID)
{
    RecordData record;
    neLoadZqRec(recordID, record, false, false);
    const int32_t rootID = GetRecordRootID(record);
    const int32_t nowID = Model().RootNow.ID;
    if (rootID != nowID) {
        WriteLog(QStringLiteral("lstAddRec error. RecId=") + QString::number(recordID) +
                     QStringLiteral(", RootNow.ID=") + QString::number(nowID) +
                     QStringLiteral(" Rec.RootId=") + QString::number(rootID),
                 QStringLiteral("WARN"));
        return;
    }
    ui::Grid& grid = MainWindow().MainGrid;
    if (FindGridRowByRecordId(grid, recordID) >= 1)
        return;
    AddGridRowForRecord(grid, recordID);
    UpdateGridRowsOfRecord(grid, record, -1);
}

void RestoreExpandedFolders()
{
    const DatabaseDef& db = Model().DatabaseNow;
    for (int32_t i = 0; i < db.ExpandedCount && static_cast<size_t>(i) < db.ExpandedRoots.size(); ++i) {
        const int32_t id = db.ExpandedRoots[static_cast<size_t>(i)];
        if (!EnsureRootNode(id))
            continue;
        if (RootNodeExists(SubRootPlaceholderKey(id)))
            ExpandRootNode(id);
        if (ui::TreeNode* node = Tree().Node(RootNodeKey(id)))
            node->SetExpanded(true);
    }
}
