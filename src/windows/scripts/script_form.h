#pragma once
// The script editor: the lines of one script, drawn as sentences, changed line by line and
// checked before they are handed back.
#include "actions/script_text.h"
#include "common/action_string.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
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
    ScriptLines EditedLines;
    std::vector<int16_t> m_depths;
    ActionCall EditedAction;
    QString DeclaredVars;
    int32_t EditedUFId = 0;
    QString ScriptTitle;
    bool m_debugShown = false;  // the run's lines are in the view
};

// Edits a stored script in the shared editor; the text as it was when the user cancelled.
QString EditScriptInEditor(const QString& text);
// Shows the running script stopped in the shared editor and waits for a debug command.
int16_t WaitScriptDebugCommand();
