// The import steps that take the button bar, a folder's settings and whole folder trees from
// another database of the program.
#include "actions/arm_window_calls.h"
#include "data/folder_commands.h"
#include "data/record_operations.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "exchange/database_import.h"
#include "exchange/import_state.h"
#include "exchange/import_step_batch.h"
#include "exchange/import_steps.h"
#include "exchange/import_windows.h"
#include "common/number_text_helpers.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QFileInfo>

#include <set>

namespace {

// A damaged tree may name a folder twice or nest without end: deeper levels are not copied.
constexpr int kMaxTreeDepth = 64;

struct PickedRoot {
    RootData Root;
    int Parent = -1;  // index of the parent among the picked folders; -1 the chosen folder
};

// While the source is in: the folder and its sub-folders, parents before children.
void PickTree(int32_t id, int depth, int parent, std::set<int32_t>& seen, std::vector<PickedRoot>& picked,
              int& skipped)
{
    if (depth >= kMaxTreeDepth || !seen.insert(id).second) {
        ++skipped;
        return;
    }
    PickedRoot entry;
    LoadRootEl(id, entry.Root, 0, true);
    if (entry.Root.ID <= 0 || entry.Root.LoadState == 2)
        return;
    entry.Parent = parent;
    CollectRootIcons(entry.Root);
    const int32_t subs = std::clamp<int32_t>(entry.Root.SubRootCount, 0, kMaxSubRoots);
    const auto children = entry.Root.SubRootID;
    picked.push_back(std::move(entry));
    const int self = static_cast<int>(picked.size()) - 1;
    for (int32_t k = 0; k < subs; ++k)
        PickTree(children[static_cast<size_t>(k)], depth + 1, self, seen, picked, skipped);
}

}  // namespace

void ImportToolbar(const QString& sourcePath, bool silent)
{
    if (!silent && ShowMessage(GetText(1827, 0), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
        return;
    if (!QFileInfo::exists(sourcePath)) {
        // A new database without the example database's bar keeps an empty one.
        ReportEvent(QStringLiteral("No button bar to import: ") + sourcePath, QStringLiteral("log"));
        return;
    }
    ToolbarDef bar;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return;
        ReportEvent(QStringLiteral("Importing ToolBar"), QStringLiteral("debug"));
        const ToolbarDef& theirs = Model().DatabaseNow.Toolbar;
        bar.ButtonCount =
            std::clamp<int16_t>(theirs.ButtonCount, 0, static_cast<int16_t>(theirs.Buttons.size()));
        for (int16_t b = 0; b < bar.ButtonCount; ++b) {
            bar.Buttons[static_cast<size_t>(b)] = theirs.Buttons[static_cast<size_t>(b)];
            ExportSourceIcon(bar.Buttons[static_cast<size_t>(b)].IconName);
        }
    }
    // Slots past the new count keep what they held; they are not in use.
    ToolbarDef& own = Model().DatabaseNow.Toolbar;
    own.ButtonCount = bar.ButtonCount;
    for (int16_t b = 0; b < bar.ButtonCount; ++b)
        own.Buttons[static_cast<size_t>(b)] = bar.Buttons[static_cast<size_t>(b)];
    ImportNow().ImportToolbarDone = true;
    ImportWindowCalls().ShowDatabaseToolbar();
}

void ImportRootSettings(const QString& sourcePath)
{
    RootData picked;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return;
        const int32_t id = ArmWindowCalls().SelectRoot(0, GetText(2877, 0));
        if (id < 0)
            return;
        LoadRootEl(id, picked, 0, true);
        if (picked.ID <= 0)
            return;
        CollectRootIcons(picked);
    }
    const int32_t target = ArmWindowCalls().SelectRoot(picked.ID, GetText(2877, 1));
    if (target < 0)
        return;
    ImportStepBatch batch;
    RootData root;
    LoadRootEl(target, root, 0, true);
    if (root.ID <= 0)
        return;
    root.Name = picked.Name;
    root.Icon = picked.Icon;
    root.Color = picked.Color;
    root.TableStyleID = picked.TableStyleID;
    root.Params = picked.Params;
    SaveRootEl(target, root, false);
    // Its scripts came from the source: the restore re-points them.
    ImportNow().Roots.insert(target);
    if (!batch.Commit())
        return;
    ModelState& m = Model();
    if (m.RootNow.ID == target)
        m.RootNow = root;
    FolderCommandCalls().UpdateFolderTreeNode(root);
}

void ImportRootTree(const QString& sourcePath, int32_t& sourceRootID, int32_t& targetRootID)
{
    ModelState& m = Model();
    std::vector<PickedRoot> picked;
    int skipped = 0;
    {
        // The whole tree is read in one switch: the same folders as one switch a level.
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return;
        if (sourceRootID == -1)
            sourceRootID = ArmWindowCalls().SelectRoot(0, GetText(2876, 0));
        if (sourceRootID < 0)
            return;
        std::set<int32_t> seen;
        PickTree(sourceRootID, 0, -1, seen, picked, skipped);
    }
    if (picked.empty())
        return;
    if (targetRootID == -1)
        targetRootID = ArmWindowCalls().SelectRoot(0, GetText(2876, 1));
    if (targetRootID < 0)
        return;
    ImportStepBatch batch;
    ImportStateData& s = ImportNow();
    std::vector<int32_t> made(picked.size(), 0);
    // Folders that could not be made here (a refused right, a full parent), with all below them.
    int notMade = 0;
    for (size_t i = 0; i < picked.size(); ++i) {
        RootData& root = picked[i].Root;
        const int32_t parent =
            picked[i].Parent < 0 ? targetRootID : made[static_cast<size_t>(picked[i].Parent)];
        if (parent <= 0) {
            ++notMade;
            continue;
        }
        QString name = root.Name;
        QString icon = root.Icon;
        bool noShow = true;
        const int32_t id = NewRoot(parent, m.UserIndexNow, 0, name, noShow, icon);
        if (id <= 0) {
            ++notMade;
            continue;
        }
        made[i] = id;
        SortedIdSetAdd(s.ImportRootMap, root.ID, id);
        s.Roots.insert(id);
        // The folder as the source has it, without its records and sub-folders.
        root.ID = id;
        root.ParentID = parent;
        root.SubRootCount = 0;
        root.RecordCount = 0;
        SaveRootEl(id, root, false);
    }
    if (!batch.Commit())
        return;
    if (skipped > 0)
        ShowMessage(ReplaceStar(GetText(2876, 2), QString::number(skipped)), kMsgExclamation);
    if (notMade > 0)
        ShowMessage(ReplaceStar(GetText(2876, 3), QString::number(notMade))
                        .replace(QStringLiteral("[*2]"), QString::number(picked.size())),
                    kMsgExclamation);
}
