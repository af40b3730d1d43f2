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

    const ScriptLines& Lines() const { return EditedLines; }
    bool DesignerMode = false;
    QString CurrentScriptKey;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void FillLineList(int32_t keepRow);
    void DrawLine(int32_t index);
    void SelectLine(int32_t row);
    void GridKeyDown(int& keyCode, int shift);
    ScriptLines EditedLines;
    std::vector<int16_t> m_depths;
    ActionCall EditedAction;
    QString DeclaredVars;
    int32_t EditedUFId = 0;
    QString ScriptTitle;
};

// Edits a stored script in the shared editor; the text as it was when the user cancelled.
QString EditScriptInEditor(const QString& text);
