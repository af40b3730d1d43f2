/*
 * Runs the user's commands on the current folder, Model().RootNow, which they change in place. The
 * commands that edit its properties check the access level, keep a copy of the folder, apply the
 * new value, redraw and then save through SaveCurrentFolder, which puts the copy back when the
 * save fails. Dialogs and tree updates go through the hook table, so the commands hold no window
 * code of their own. The last record sort is kept in a shared state that is reset together with
 * the hooks.
 */
#include "data/folder_commands.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "data/record_commands.h"
#include "data/record_operations.h"
#include "engine/users/access_levels.h"
#include "engine/model/root_element.h"
#include "engine/network_state.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

// These stand in until real hooks are installed. Redrawing does nothing, and the colour and icon
// choosers report the missing hook and hand back the current value, so the folder keeps what it
// had.
FolderCommandHooks DefaultHooks()
{
    FolderCommandHooks h;
    h.UpdateFolderTreeNode = [](const RootData&) {};
    h.DrawRootInfoPane = [] {};
    h.ChooseColor = [](uint32_t colour) {
        ReportMissingHook("ChooseColor");
        return colour;
    };
    h.SelectIcon = [](const QString& current, bool) {
        ReportMissingHook("SelectIcon");
        return current;
    };
    h.ShowSortChooser = [](const QString& sort, int32_t, bool, bool& cancelled) {
        ReportMissingHook("ShowSortChooser");
        // Reporting a cancel makes SortCurrentFolderRecords return before it sorts or remembers
        // anything.
        cancelled = true;
        return sort;
    };
    h.InputText = [](const QString& prompt, const QString& defaultText, bool, bool& ok) {
        return StartupCalls().InputText(prompt, defaultText, false, ok);
    };
    h.SubFolderNodesShown = [](int32_t) { return false; };
    h.ReloadSubFolderNodes = [](const RootData&) {};
    return h;
}

HookTable<FolderCommandHooks>& Table()
{
    static HookTable<FolderCommandHooks> table(
        "FolderCommandHooks", DefaultHooks(),
        {ZYM_HOOK(FolderCommandHooks, UpdateFolderTreeNode), ZYM_HOOK(FolderCommandHooks, DrawRootInfoPane),
         ZYM_HOOK(FolderCommandHooks, ChooseColor), ZYM_HOOK(FolderCommandHooks, SelectIcon),
         ZYM_HOOK(FolderCommandHooks, ShowSortChooser), ZYM_HOOK(FolderCommandHooks, InputText),
         ZYM_HOOK(FolderCommandHooks, SubFolderNodesShown),
         ZYM_HOOK(FolderCommandHooks, ReloadSubFolderNodes)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

LastSortState& LastSort()
{
    static LastSortState state;
    return state;
}
void ResetLastSort()
{
    // Form IDs belong to one database, so an order kept beyond it could be offered for an
    // unrelated form with the same ID.
    LastSort() = LastSortState();
}

// The folder commands that change the folder need level 2 to it.
bool MayChangeCurrentFolder()
{
    return GetRootAccessLevel(Model().RootNow, -1, 0) >= 2;
}

// A change the file refused is taken back, so that the session shows what the file holds.
bool SaveCurrentFolder(bool noNotice, const RootData& before)
{
    // This is a reference to the session's folder, so assigning before to it undoes the change for
    // all who read RootNow. The callers redraw before they save, which is why the node and the
    // pane are both drawn again here.
    RootData& root = Model().RootNow;
    if (SaveRootEl(root.ID, root, noNotice))
        return true;
    root = before;
    FolderCommandCalls().UpdateFolderTreeNode(root);
    FolderCommandCalls().DrawRootInfoPane();
    return false;
}

}  // namespace

FolderCommandHooks& FolderCommandCalls()
{
    return Table().Calls();
}
void InstallFolderCommandHooks(const FolderCommandHooks& calls)
{
    Table().Install(calls);
}
void ResetFolderCommandHooks()
{
    Table().Reset();
}
LastSortState& LastRecordSort()
{
    return LastSort();
}
ZYM_REGISTER_RESET(kResetData, ResetFolderCommandHooks)
ZYM_REGISTER_RESET(kResetData, ResetLastSort)

void ChangeFolderColour()
{
    if (!MayChangeCurrentFolder())
        return;
    RootData& root = Model().RootNow;
    // The copy has to be made before the first change to root, which is a reference: taken later,
    // it would hold the new colour and undo nothing.
    const RootData before = root;
    root.Color = static_cast<int32_t>(FolderCommandCalls().ChooseColor(static_cast<uint32_t>(root.Color)));
    FolderCommandCalls().DrawRootInfoPane();
    SaveCurrentFolder(false, before);
}

bool RenameCurrentFolder()
{
    if (!MayChangeCurrentFolder())
        return false;
    RootData& root = Model().RootNow;
    bool ok = false;
    const QString name = FolderCommandCalls().InputText(GetText(499, 1), root.Name, false, ok);
    // A cancelled prompt changes nothing.
    if (!ok)
        return false;
    const RootData before = root;
    root.Name = name;
    FolderCommandCalls().UpdateFolderTreeNode(root);
    return SaveCurrentFolder(false, before);
}

bool EditFolderDescription()
{
    if (!MayChangeCurrentFolder())
        return false;
    RootData& root = Model().RootNow;
    bool ok = false;
    // The description has no field of its own; it is the "info" entry of the folder's parameter
    // text, so SetPar writes it there below.
    const QString text = FolderCommandCalls().InputText(
        GetText(499, 2), GetPar(root.Params, QStringLiteral("info")), true, ok);
    if (!ok)
        return false;
    const RootData before = root;
    SetPar(root.Params, QStringLiteral("info"), text);
    FolderCommandCalls().UpdateFolderTreeNode(root);
    return SaveCurrentFolder(false, before);
}

void ChangeFolderIcon()
{
    if (!MayChangeCurrentFolder())
        return;
    RootData& root = Model().RootNow;
    const RootData before = root;
    // The chooser has no cancel flag. After a cancel it returns the current name, and the folder
    // is saved with the same icon.
    root.Icon = FolderCommandCalls().SelectIcon(root.Icon, false);
    FolderCommandCalls().UpdateFolderTreeNode(root);
    SaveCurrentFolder(false, before);
}

bool NewFolderLikeCurrent()
{
    if (!MayChangeCurrentFolder())
        return false;
    ModelState& m = Model();
    bool ok = false;
    // The prompt starts with the current folder's name; a cancel returns before NewRoot is called.
    QString name = FolderCommandCalls().InputText(GetText(3951, 0), m.RootNow.Name, false, ok);
    if (!ok)
        return false;
    bool noShow = false;
    QString icon = QStringLiteral("<ico>root");
    NewRoot(m.RootNow.ParentID, m.UserIndexNow, m.RootNow.ID, name, noShow, icon);
    return false;
}

int16_t DeleteCurrentFolder()
{
    ModelState& m = Model();
    // There are three cases: the bin itself is refused with a message, a folder outside it is
    // moved into it, and a folder at any depth inside it is deleted for good after a question. The
    // result -1 covers a declined question as well as a failed move or deletion.
    const int32_t bin = m.DatabaseNow.RecycleRootID;
    if (m.RootNow.ID == bin) {
        ShowMessage(GetText(520, 0), kMsgInformation);
        return 0;
    }
    // IsRootInside also answers false when a parent on the way cannot be loaded, so a folder with
    // a broken chain is moved to the bin and not deleted for good.
    if (!IsRootInside(m.RootNow.ID, bin)) {
        // MoveRoot gets local copies of both IDs, so nothing it does to its arguments can reach
        // the model's own fields.
        int32_t id = m.RootNow.ID;
        int32_t target = bin;
        return MoveRoot(id, target, -1, m.UserIndexNow) ? 1 : -1;
    }
    // Deleting for good is the file's own work, as at the tree's delete command: a client's copy
    // has none, and a server's clients would go on showing the folder.
    if (!IsNotNetworked(false))
        return -1;
    if (ShowMessage(ReplaceStar(GetText(520, 2), m.RootNow.Name), kMsgYesNo | kMsgExclamation) != kMsgYes)
        return -1;
    return DeleteCurrentRoot() ? 1 : -1;
}

std::vector<int32_t> SortedSubFolderOrder(const std::vector<int32_t>& ids, const std::vector<QString>& names,
                                          bool ascending)
{
    // names must be as long as ids, with names[i] belonging to ids[i]; the loops below index both
    // by this count.
    const size_t n = ids.size();
    std::vector<int32_t> order = ids;
    std::vector<QString> keys = names;
    size_t numeric = 0;
    // A name counts as a number when its value is not 0, so "0" itself does not count.
    for (const QString& k : keys)
        if (ValD(k) != 0)
            ++numeric;
    // With 5 names, n / 2 is 2, so 3 numbers are needed. All the keys are then converted, not just
    // the numeric ones, so that they compare alike; as plain text "10" would come before "9".
    if (numeric > n / 2)
        for (QString& k : keys)
            k = MakeSortKey(k, 1);
    // The number of passes is fixed on purpose. Equal names compare as not less and are swapped in
    // every ascending pass, so a loop that ran until nothing was swapped would never end. Two
    // equal names are swapped in both passes and end up in their old order.
    for (size_t pass = 0; pass < n; ++pass) {
        for (size_t j = 0; j + 1 < n; ++j) {
            const bool less = keys[j].toLower() < keys[j + 1].toLower();
            if (less != ascending) {
                std::swap(order[j], order[j + 1]);
                // The keys move together with the IDs, otherwise the next comparison would judge
                // the wrong folder.
                std::swap(keys[j], keys[j + 1]);
            }
        }
    }
    return order;
}

void SortSubFolders(bool ascending)
{
    RootData& root = Model().RootNow;
    if (!IsNotNetworked(false) || root.SubRootCount < 2)
        return;
    // Only the first SubRootCount entries of SubRootID are taken, and the sorted IDs go back over
    // the same entries.
    std::vector<int32_t> ids(root.SubRootID.begin(), root.SubRootID.begin() + root.SubRootCount);
    std::vector<QString> names;
    for (int32_t id : ids) {
        RootData sub;
        LoadRootEl(id, sub, 0, false);
        // A name is added for each ID whether or not the folder was loaded, which keeps both lists
        // in step for the sort.
        names.push_back(sub.Name);
    }
    const std::vector<int32_t> order = SortedSubFolderOrder(ids, names, ascending);
    std::copy(order.begin(), order.end(), root.SubRootID.begin());
    // A node that does not show its sub-folders has nothing to put in order, so it is left alone.
    if (FolderCommandCalls().SubFolderNodesShown(root.ID))
        FolderCommandCalls().ReloadSubFolderNodes(root);
}

void SortCurrentFolderRecords(const QString& order)
{
    ModelState& m = Model();
    if (m.RootNow.PageOnly)
        return;
    QString sort = order;
    const int32_t formID = m.FormIndexNow >= 0 ? m.Forms[m.FormIndexNow].ID : 0;
    if (sort.isEmpty()) {
        // The last order is offered only when it was chosen for the same form, since it refers to
        // that form's fields; formID 0 means there is no current form and never matches.
        const QString start = LastSort().FormID == formID && formID != 0 ? LastSort().Order : QString();
        bool cancelled = false;
        sort = FolderCommandCalls().ShowSortChooser(start, formID > 0 ? formID : -1, true, cancelled);
        if (cancelled)
            return;
    }
    // Reached only with an order passed in or confirmed in the chooser, so a cancel leaves the
    // remembered one as it was.
    LastSort().Order = sort;
    LastSort().FormID = formID;
    SortRootRecords(sort, true);
}
