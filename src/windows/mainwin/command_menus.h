#pragma once
// The record menu and its pop-up, the user operations, the folder menu with the Add menu,
// the table-style menus and the folder tree's events: what each entry and event runs on
// the records and folders. The commands themselves are the record layer's.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <functional>

class MainForm;
namespace ui {
class Grid;
}

// The requests left for the main window's timers are theirs (MainTimers()); these are the
// folder drag's and the record lists'.
struct CommandMenuState {
    int32_t DropTargetRootID = 0;
    int16_t DropBelow = 0;  // -1 after the target folder, 1 before it
    bool FolderDragging = false;
    bool RecordPopUpOpen = false;  // the record pop-up, captioned for one record, is up
    // A press on a folder that the record shown refused to leave for: the node clicks of the
    // same press put the tree back instead of asking the record again.
    bool FolderPressRefused = false;
};
CommandMenuState& CommandMenus();
void ResetCommandMenus();

// The windows the menus open, installed by the program.
struct CommandMenuHooks {
    std::function<void(int32_t folderID, const QString& text)> ShowFindDialog;
    // The access page of the options dialog for a folder; true when confirmed.
    std::function<bool(QString& params, const QString& parentParams, const QString& name,
                       const QString& page)>
        ShowOptionsAccess;
    // The table-style editor and the column chooser on a style; cancelled on a cancel.
    std::function<QString(const QString& style, bool& cancelled)> EditTableStyle;
    std::function<QString(const QString& style, bool& cancelled)> ChooseSheetColumns;
    // Runs a user operation's script for the selected records.
    std::function<void(const QString& script, bool oneTime)> RunUserOperation;
};
CommandMenuHooks& CommandMenuCalls();
void ResetCommandMenuHooks();

void WireCommandMenus(MainForm& w);

// Sets the record menu's items for the selection and pops it up unless prepareOnly.
void PopUpRecordMenuNow(MainForm& w, bool fromRecordPane, bool prepareOnly);
// The user operations of the record's form as entries of the record menu.
void BuildUserOpMenu(MainForm& w, const RecordData& record);
void mnuRecOp_Click(MainForm& w, int index);
// Captions and the copy entry's state of the record menu for the selection, as it opens.
void PrepareRecordMenuAtOpening(MainForm& w);
void PrepareFolderPopUp(MainForm& w);
void mnuRootAct_Click(MainForm& w, int index);
// The folder commands of the folder menu that need more than one call.
void EditFolderAccess();
void ShowFolderViewProperties();
void FindInCurrentFolder();
void mnuFolderLayout2_Click(int index);
void mnuLV_TS_Click(MainForm& w, int index);
void mnuTS_Conf_Click(MainForm& w, int index);
// The Delete key on the folder tree.
void DeleteFolderFromTree(MainForm& w);
// The name typed into the tree's label; false when the label may not change it.
bool RenameFolderFromLabel(const QString& name);

// Where a folder dropped at (x, y) of the tree goes: into the folder whose label is there,
// or before or after the folder of that row, with the insertion line's place (twips).
struct TreeDropPlace {
    bool OnLabel = false;
    bool RowFound = false;
    QString Key;
    int16_t Below = 0;
    double LineTop = 0, LineLeft = 0, LineWidth = 0;
};
TreeDropPlace MeasureTreeDrop(const std::function<QString(double x, double y)>& keyAt, double x, double y,
                              double treeWidth, double twipsY);
