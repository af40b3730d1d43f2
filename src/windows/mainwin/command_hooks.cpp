// The record and folder commands reach the windows that ask the user: pickers, the input
// dialog, the find dialog and the folder tree.
#include "windows/mainwin/command_hooks.h"
#include "startup/event_report.h"

#include "actions/action_executor.h"
#include "data/folder_commands.h"
#include "data/record_commands.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/find_form.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/choosers/sheet_columns.h"
#include "windows/dialogs/sort_form.h"
#include "engine/model/model_types.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/folder_tree.h"
#include "windows/mainwin/main_form.h"
#include "windows/render/root_paint.h"
#include "startup/dialog_results.h"
#include "startup/font_settings.h"
#include "startup/small_launchers.h"

namespace {

// Must give the same keys as the folder tree uses, "root17" for folder 17, or the lookups below
// find no node.
QString NodeKey(int32_t id)
{
    return QStringLiteral("root") + QString::number(id);
}

}  // namespace

void InstallCommandCalls()
{

    // Starts from a copy of the present calls, so those not set here keep their value. The copy
    // takes effect with InstallFolderCommandHooks.
    FolderCommandHooks f = FolderCommandCalls();
    f.ChooseColor = [](uint32_t colour) { return ChooseColor(colour); };
    f.SelectIcon = SelectIcon;
    f.ShowSortChooser = [](const QString& sort, int32_t formID, bool hideSystem, bool& cancelled) {
        const QString chosen = ShowSortChooser(sort, formID, hideSystem);
        // The dialogs report cancelling through the shared DialogResult, where "1" means
        // cancelled. It has to be read right after the dialog returns, before another one
        // overwrites it.
        cancelled = DialogResults().DialogResult == QLatin1String("1");
        return chosen;
    };
    f.InputText = [](const QString& prompt, const QString& defaultText, bool multiLine, bool& ok) {
        const QString text =
            InputText(prompt, defaultText, false, QString(), multiLine, QStringLiteral("text"));
        // The same "1" is turned round here, because this hook reports success and not cancelling.
        ok = DialogResults().DialogResult != QLatin1String("1");
        return text;
    };
    f.UpdateFolderTreeNode = [](const RootData& root) {
        if (!MainWindowLoaded())
            return;
        ui::TreeNode* node = MainWindow().MainList.Node(NodeKey(root.ID));
        if (node == nullptr)
            return;
        node->SetText(root.Name);
        // The icon is put into the image list before the node refers to it.
        LoadIconToList(root.Icon);
        node->SetImage(root.Icon);
    };
    f.SubFolderNodesShown = [](int32_t rootID) {
        if (!MainWindowLoaded())
            return false;
        ui::TreeNode* node = MainWindow().MainList.Node(NodeKey(rootID));
        // A first child with a "subr" key does not count as a shown sub-folder. The answer is
        // therefore false both for a folder without children in the tree and for one whose real
        // sub-folders are not there yet.
        return node != nullptr && node->Child() != nullptr &&
               !node->Child()->Key().startsWith(QLatin1String("subr"));
    };
    f.ReloadSubFolderNodes = [](const RootData& root) {
        if (!MainWindowLoaded())
            return;
        ui::TreeView& tree = MainWindow().MainList;
        // Each sub-folder's node goes to the end in turn, so the new order stands. The node is
        // made again as the tree makes it (the top folder's folders stand at the top of the
        // tree), an open one opened again, and the current folder's node kept reachable.
        for (int32_t k = 0; k < root.SubRootCount; ++k) {
            const int32_t id = root.SubRootID[static_cast<size_t>(k)];
            ui::TreeNode* node = tree.Node(NodeKey(id));
            if (node == nullptr)
                continue;
            // Has to be noted before RemoveRootNode, which takes the node and its state away. For
            // the same reason the node is looked up by key again below instead of using the old
            // pointer.
            const bool open = node->Expanded() && node->Child() != nullptr &&
                              !node->Child()->Key().startsWith(QLatin1String("subr"));
            RemoveRootNode(id);
            AddRootNode(id, false);
            if (open) {
                ExpandRootNode(id);
                if (ui::TreeNode* again = tree.Node(NodeKey(id)))
                    again->SetExpanded(true);
            }
        }
        const int32_t current = Model().RootNow.ID;
        // EnsureRootNode is tried when the current folder's node went away with a rebuilt parent.
        // The selection is set only if it differs, which spares a needless change of selection.
        if (current > 0 && (tree.Node(NodeKey(current)) != nullptr || EnsureRootNode(current)))
            if (ui::TreeNode* shown = tree.Node(NodeKey(current)); shown && tree.SelectedItem() != shown)
                tree.SetSelectedItem(shown);
    };
    // A new colour, name or icon shows in the folder head at once.
    f.DrawRootInfoPane = DrawRootInfoPane;
    InstallFolderCommandHooks(f);

    RecordCommandHooks r = RecordCommandCalls();
    r.ChooseEditableField = [](int32_t formIndex, const QString& prompt) {
        // formIndex must be a valid position in Forms. The result is a field ID, or -1 when the
        // chooser's cancel button carries the tag "1".
        const int32_t formID = Model().Forms[formIndex].ID;
        const int32_t chosen = BuildFieldList(formID, -1, QString(), prompt, QStringLiteral("editable"), 0);
        return ui::Default<SelectFieldForm>().CancelButt.Tag() == QLatin1String("1") ? -1 : chosen;
    };
    r.ShowOptionsAccess = [](QString& options, const QString& folderParams, const QString& title) {
        return ShowOptionsAccess(options, folderParams, title, QString());
    };
    InstallRecordCommandHooks(r);

    // Unlike the two tables above, this is a reference to the live table, so each assignment takes
    // effect at once and no install call follows.
    CommandMenuHooks& c = CommandMenuCalls();
    c.ShowFindDialog = ShowFindDialog;
    c.ShowOptionsAccess = ShowOptionsAccess;
    c.EditTableStyle = [](const QString& style, bool& cancelled) {
        return SelectTabbedItem(style, {}, cancelled);
    };
    c.ChooseSheetColumns = ChooseSheetColumns;
    c.RunUserOperation = [](const QString& script, bool) {
        QString variables;
        // The script works on the current record itself. Variables it leaves behind are dropped
        // when the call ends.
        RunAction(script, &Model().RecordNow, MainWindowLoaded() ? MainWindow().Widget() : nullptr,
                  variables);
    };
}
