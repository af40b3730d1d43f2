#pragma once
// The script editor: the lines of one script, drawn as sentences, changed line by line and
// checked before they are handed back.
#include "actions/script_text.h"
#include "common/action_string.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/script_line_view.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <vector>

class ScriptForm : public ui::Window {
public:
    ScriptForm();
    ui::ScriptLineView sLineList{this, "sLineList"};
    ui::CommandButton OKButt{this, "OKButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::TreeView BrowseTree{this, "BrowseTree"};
    ui::TextBox FindText{this, "FindText"};
    ui::ListBox DebugVarsList{this, "DebugVarsList"};
    ui::CommandButton Debug1{this, "debug1"};
    ui::CommandButton Debug2{this, "debug2"};
    ui::CommandButton Debug3{this, "debug3"};
    ui::CommandButton Debug4{this, "debug4"};
    ui::CommandButton Debug5{this, "debug5"};
    // Under the grid: add if (a menu), add comment, delete line; beside it the move buttons.
    ui::CommandButton AddIfButt{this, "AddLineButt", 1};
    ui::CommandButton AddCommentButt{this, "AddLineButt", 2};
    ui::CommandButton DelLineButt{this, "DelLineButt"};
    ui::CommandButton MoveUpButt{this, "sLineMove", 0};
    ui::CommandButton MoveDownButt{this, "sLineMove", 1};
    ui::PictureBox VSepPic{this, "VSepPic"};
    ui::TimerControl MenuTimer{this, "MenuTimer"};

    ui::Menu mnuScript{this, "mnuScript"};
    ui::Menu mnuSave{&mnuScript, "mnuSave"};
    ui::Menu mnuQuit{&mnuScript, "mnuQuit"};
    ui::Menu mnuEditM{this, "mnuEditM"};
    ui::Menu mnuEdit{&mnuEditM, "mnuEdit"};
    ui::MenuArray mnuEdit2{&mnuEditM, "mnuEdit2", "-"};
    ui::Menu mnuCommentLine{&mnuEditM, "mnuCommentLine"};
    ui::Menu mnuHS{&mnuEditM, "mnuHS"};
    ui::Menu mnuFind{&mnuEditM, "mnuFind"};
    ui::Menu mnuFindNext{&mnuEditM, "mnuFindNext"};
    ui::Menu mnuDelete{&mnuEditM, "mnuDelete"};
    ui::Menu mnuAdd{this, "mnuAdd"};
    ui::Menu mnuAddComment{&mnuAdd, "mnuAddComment"};
    ui::Menu mnuAddIf{&mnuAdd, "mnuAddIf"};
    ui::MenuArray mnuAddIf2{&mnuAddIf, "mnuAddIf2", "-", kLineIf};
    ui::Menu mnuAddGoTo{&mnuAdd, "mnuAddGoTo"};
    ui::MenuArray mnuAddGoTo2{&mnuAddGoTo, "mnuAddGoTo2", "-"};

    // Opens the script of an action string ("script", or any action as an empty script).
    void Init(const QString& mode, int32_t ufId, const QString& declaredVars);
    // The edited script into ActionNow.
    void SaveScript();
    // True when the window may close; in designer mode it first stores the open script at its
    // place, and refuses when the script fails the check.
    bool ScriptClose();
    // Designer mode: every stored script in the tree, the one edited last opened.
    void SetBrowseList();
    // Opens the script of the selected node (after storing the open one).
    void BrowseTreeDblClick();
    // Designer mode: deletes the script of the selected node, asking first when it has lines.
    void DeleteScript();
    // The current line, -1 for an empty script.
    int32_t sLineNow() const;

    // The line commands of the editor's keys and menus.
    void AddScriptLine(int16_t kind, const QString& actionCode, bool noRedraw = false);
    void EditLine();
    void CutCopyPasteDelete(int index);
    void MoveLine(bool down);
    // Comments the current line out, or a commented-out line back in.
    void CommentLine();
    // The add-line command chosen in a menu, run by the menu timer once the menu has closed:
    // entry + 1 of the if menu, entry + 100 of the jump and loop menu; 0 none.
    int32_t PendingAddLine = 0;
    QString PendingCommand;  // "editline": the line's editor, opened by the menu timer
    void ToggleBlock(bool searchDown);
    void OK();
    void Cancel();
    // The find bar: the next (or previous) line holding its text, ignoring case.
    void ShowFindBar();
    void FindNext(bool forward);

    // Debug mode: the command chosen (1 continue, 2 next line, 3 skip line, 4 skip sub, 5 stop);
    // it ends the interpreter's wait.
    void CloseDebugWnd(int16_t command);

    const ScriptLines& Lines() const { return EditedLines; }
    bool DesignerMode = false;
    QString CurrentScriptKey;
    bool DebugMode = false;
    int16_t DebugCommand = 0;
    bool DebugInEditor = false;  // a run started from this editor: the window stays open
    bool DebugCommandGiven = false;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void FillLineList(int32_t keepRow);
    void DrawLine(int32_t index);
    void SelectLine(int32_t row);
    void GridKeyDown(int& keyCode, int shift);
    void ShowDebugStop();
    void MenuTimerTick();
    void BuildMenus();
    ScriptLines EditedLines;
    std::vector<int16_t> m_depths;
    ActionCall EditedAction;
    QString DeclaredVars;
    int32_t EditedUFId = 0;
    QString ScriptTitle;
    bool m_debugShown = false;  // the run's lines are in the view
    double TreeWidth = 2800;    // the tree panel, set by the splitter
    double SplitStartX = 0;
    bool SplitDragging = false;
};

// Edits a stored script in the shared editor; the text as it was when the user cancelled.
QString EditScriptInEditor(const QString& text);
// Shows the running script stopped in the shared editor and waits for a debug command.
int16_t WaitScriptDebugCommand();
