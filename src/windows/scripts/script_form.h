#pragma once
// The script editor: the lines of one script, drawn as sentences, changed line by line and
// checked before they are handed back.
#include "actions/action_context.h"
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
    ui::TabStrip TreeStrip{this, "TreeStrip"};
    ui::TreeView BrowseTree{this, "BrowseTree"};
    ui::TreeView ScriptTree{this, "ScriptTree"};
    ui::TreeView ScriptUFTree{this, "ScriptUFTree"};
    ui::CommandButton SHTreeButt{this, "SHTreeButt"};
    ui::TextBox FindText{this, "FindText"};
    ui::ListBox DebugVarsList{this, "DebugVarsList"};
    ui::CommandButton Debug1{this, "debug1"};
    ui::CommandButton Debug2{this, "debug2"};
    ui::CommandButton Debug3{this, "debug3"};
    ui::CommandButton Debug4{this, "debug4"};
    ui::CommandButton Debug5{this, "debug5"};
    // Above the grid the rule bar; under it add action, add variable (a menu), add if (a
    // menu), add comment, delete line; beside it the move buttons.
    ui::Toolbar ruleBar{this, "ruleBar"};
    ui::CommandButton AddActionButt{this, "AddLineButt", 0};
    ui::CommandButton AddVarButt{this, "AddLineButt", 3};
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
    ui::Menu mnuScriptHTML{&mnuScript, "mnuScriptHTML"};
    ui::Menu mnuDebug{this, "mnuDebug"};
    ui::MenuArray mnuDebug2{&mnuDebug, "mnuDebug2", "-"};
    ui::Menu mnuUFunctions{this, "mnuUFunctions"};
    ui::Menu mnuUFIns{&mnuUFunctions, "mnuUFIns"};
    ui::Menu mnuUFNew{&mnuUFunctions, "mnuUFNew"};
    ui::Menu mnuUFEdit{&mnuUFunctions, "mnuUFEdit"};
    ui::Menu mnuUFProps{&mnuUFunctions, "mnuUFProps"};
    ui::Menu mnuUFDelete{&mnuUFunctions, "mnuUFDelete"};
    // The right-click menu of the variable and user-function trees.
    ui::Menu mnuPUpEdit{this, "mnuPUpEdit"};
    ui::Menu mnuPEdit{&mnuPUpEdit, "mnuPEdit"};
    ui::Menu mnuPNew{&mnuPUpEdit, "mnuPNew"};
    ui::Menu mnuPGlob{&mnuPUpEdit, "mnuPGlob"};
    ui::Menu mnuPStat{&mnuPUpEdit, "mnuPStat"};
    ui::Menu mnuPDel{&mnuPUpEdit, "mnuPDel"};
    ui::Menu mnuAdd{this, "mnuAdd"};
    ui::MenuArray mnuAdd2{&mnuAdd, "mnuAdd2", "-"};
    // Its tag holds the chosen variable kind until the menu timer adds the line.
    ui::Menu mnuAddVar{&mnuAdd, "mnuAddVar"};
    ui::MenuArray mnuAddVar2{&mnuAddVar, "mnuAddVar2", "-"};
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
    // The four name lists of the open script, published for the other editors.
    void SetVL3();
    // Both trees again from scratch; the variable tree in place.
    void SetScriptTree();
    void SetScriptVars();
    // Shows the tree of the selected tab, when the panel is shown.
    void TreeStripClick();
    // Shows or hides the tree panel.
    void ToggleTreePanel();
    // The variable or user-function tree's right-click menu for its selected node.
    void ScriptTreeMenu(bool functions);
    // Runs a command of that menu ("glob", "stat", "new", "del", "edit").
    void RunTreeCommand(const QString& command);
    // Designer mode: runs the open script (stepping from its first line with step), after
    // storing it.
    void StartRun(bool step);
    void ToggleBreakpointLine();
    // Stores whether runs stop at breakpoints; the menu's check mark follows.
    void SetDebugMode(int32_t mode);
    // User functions: a new one named and opened in its own window; one chosen (or the
    // entry at index) opened; a call of a chosen one inserted; this window's one described
    // or deleted; the entry at index deleted after a question.
    void NewUserFunction(bool fromTree);
    void OpenUserFunction(int32_t index);
    void InsertFunctionCall();
    void FunctionTreeDblClick();
    void EditFunctionProps();
    void DeleteEditedFunction();
    void DeleteUserFunction(int32_t index);
    void UpdateCaption();
    // The script as drawn, as an HTML page in the temp folder, opened by the desktop.
    void ExportHtml();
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
    // The user function this window edits; 0 none.
    int32_t FunctionId() const { return EditedUFId; }
    bool DesignerMode = false;
    QString CurrentScriptKey;
    bool DebugMode = false;
    int16_t DebugCommand = 0;
    bool DebugInEditor = false;  // a run started from this editor: the window stays open
    bool DebugCommandGiven = false;
    bool TreeShown = true;
    int32_t EditedUFIndex = -1;
    ScriptArrays VarLists;
    QString SelectedVarName;
    QString LastHtmlFile;  // the page the HTML export wrote last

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
    void RuleBarClick(const QString& key);
    void BuildMenus();
    void AddVarNode(const QString& scope, const QString& key, const QString& name);
    void ExpandNode(const QString& key);
    ScriptLines EditedLines;
    std::vector<int16_t> m_depths;
    ActionCall EditedAction;
    QString DeclaredVars;
    int32_t EditedUFId = 0;
    QString ScriptTitle;
    bool m_debugShown = false;  // the run's lines are in the view
    int32_t LastDebugRow = -1;  // the row marked as the stopped line
    double TreeWidth = 3400;    // the tree panel, set by the splitter; room for its three tabs
    double SplitStartX = 0;
    bool SplitDragging = false;
};

// Edits a stored script in the shared editor; the text as it was when the user cancelled.
QString EditScriptInEditor(const QString& text);
// Shows the running script stopped in the shared editor and waits for a debug command.
int16_t WaitScriptDebugCommand();
