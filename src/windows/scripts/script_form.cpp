#include "windows/scripts/script_form.h"

#include "actions/editor_results.h"
#include "actions/script_state.h"
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "windows/dialogs/options/options_form.h"
#include "exchange/script_scan.h"
#include "platform/ui/ui_core.h"
#include "scripts/script_lines.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/input_dialog.h"

namespace {
constexpr double kButtonWidth = 1200;
constexpr double kLineButtonWidth = 1600;
constexpr double kButtonHeight = 375;
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;

ui::ScriptRow RowOf(const ScriptRowLook& look)
{
    ui::ScriptRow row;
    row.Number = look.Number;
    row.Text = look.Text;
    row.Fore = QColor::fromRgb(look.Fore);
    row.Back = QColor::fromRgb(look.Back);
    row.Hidden = look.Hidden;
    row.Underlined = look.Underlined;
    return row;
}

bool InputCancelled()
{
    return DialogResults().DialogResult == QLatin1String("1");
}

// What the dialog of a comment, go-to or label answers; the other kinds' dialogs are not
// there yet and answer as cancelled.
LineAnswer AskLine(LineDialog dialog, const QString& current)
{
    LineAnswer answer;
    answer.Cancelled = true;
    if (dialog == LineDialog::Comment) {
        DialogResults().DialogResult.clear();
        answer.Text = InputText(GetText(1786, 0), current, false, QString(), true, QString());
        answer.Cancelled = InputCancelled();
    } else if (dialog == LineDialog::Name) {
        DialogResults().DialogResult.clear();
        answer.Text = InputText(GetText(1789, 0), current, false, QString(), false, QString());
        answer.Cancelled = InputCancelled();
    } else if (dialog == LineDialog::Conditions) {
        RuleSet set;
        if (current.isEmpty())
            InitRuleSet(set, 0, -1);
        else
            set = ConditionsFromString(current, false);
        answer.Cancelled = !EditConditionsInOptions(set);
        answer.Text = ConditionsToString(set);
    } else if (dialog == LineDialog::None) {
        answer.Cancelled = false;
    }
    return answer;
}
}  // namespace

ScriptForm::ScriptForm() : ui::Window(QStringLiteral("ScriptForm"))
{
    ui::CommandButton* debug[] = {&Debug1, &Debug2, &Debug3, &Debug4, &Debug5};
    for (int16_t k = 0; k < 5; ++k)
        debug[k]->Click = [this, k] { CloseDebugWnd(static_cast<int16_t>(k + 1)); };
    OKButt.Click = [this] { OK(); };
    CancelButt.Click = [this] { Cancel(); };
    sLineList.KeyDown = [this](int& keyCode, int shift) { GridKeyDown(keyCode, shift); };
    // A double-click folds or unfolds the block at the line, else opens the line's editor;
    // after the view has placed its cursor at the click, as a deferred command runs.
    sLineList.DblClick = [this] {
        if (!DebugMode)
            QTimer::singleShot(0, sLineList.Widget(), [this] { ToggleBlock(false); });
    };
    BrowseTree.DblClick = [this] { BrowseTreeDblClick(); };
    FindText.KeyDown = [this](int& keyCode, int shift) {
        if (keyCode == 13 || keyCode == 114) {
            keyCode = 0;
            FindNext(!(shift & kShiftBit));
        } else if (keyCode == 27) {
            keyCode = 0;
            FindText.SetVisible(false);
            Form_Resize();
            sLineList.SetFocus();
        }
    };
    AddIfButt.Click = [this] { mnuAddIf.Popup(QCursor::pos()); };
    AddCommentButt.Click = [this] { AddScriptLine(kLineComment, QString()); };
    DelLineButt.Click = [this] { CutCopyPasteDelete(3); };
    MoveUpButt.Click = [this] { MoveLine(false); };
    MoveDownButt.Click = [this] { MoveLine(true); };
    VSepPic.MouseDown = [this](int, int, double x, double) {
        SplitStartX = x;
        SplitDragging = true;
    };
    VSepPic.MouseMove = [this](int, int, double x, double) {
        if (!SplitDragging)
            return;
        TreeWidth = SplitterWidth(TreeWidth, x, SplitStartX, ScaleWidth());
        Form_Resize();
    };
    VSepPic.MouseUp = [this](int, int, double, double) { SplitDragging = false; };
    MenuTimer.SetInterval(10);
    MenuTimer.Timer = [this] { MenuTimerTick(); };
    mnuSave.Click = [this] { OK(); };
    mnuQuit.Click = [this] { Cancel(); };
    mnuEdit.Click = [this] { PendingCommand = QStringLiteral("editline"); };
    mnuEdit2.Click = [this](int index) { CutCopyPasteDelete(index); };
    mnuCommentLine.Click = [this] { CommentLine(); };
    mnuHS.Click = [this] { ToggleBlock(true); };
    mnuFind.Click = [this] { ShowFindBar(); };
    mnuFindNext.Click = [this] { FindNext(true); };
    mnuDelete.Click = [this] { DeleteScript(); };
    mnuAddComment.Click = [this] { AddScriptLine(kLineComment, QString()); };
    mnuAddIf2.Click = [this](int index) { PendingAddLine = index + 1; };
    mnuAddGoTo2.Click = [this](int index) { PendingAddLine = index + 100; };
    BrowseTree.KeyDown = [this](int& keyCode, int) {
        if (keyCode == 13) {
            keyCode = 0;
            BrowseTreeDblClick();
        } else if (keyCode == 46) {
            keyCode = 0;
            DeleteScript();
        }
    };
}

void ScriptForm::BuildMenus()
{
    // The keys are the grid's own (the captions only name them), so that one press acts once.
    mnuScript.SetCaption(GetText(1779, 16));
    mnuSave.SetCaption(GetText(1779, 17) + QStringLiteral("\tCtrl+S"));
    mnuQuit.SetCaption(GetText(1779, 18) + QStringLiteral("\tCtrl+F4"));
    mnuEditM.SetCaption(GetText(1779, 0));
    mnuEdit.SetCaption(GetText(1779, 1) + QStringLiteral("\tEnter"));
    static const char* const editKeys[] = {"\tCtrl+X", "\tCtrl+C", "\tCtrl+V", "\tDel"};
    for (int k = 0; k < 4; ++k) {
        if (!mnuEdit2.Exists(k))
            mnuEdit2.Load(k);
        mnuEdit2(k).SetCaption(GetText(1779, 2 + k) + QString::fromLatin1(editKeys[k]));
    }
    mnuCommentLine.SetCaption(GetText(1779, 6));
    mnuHS.SetCaption(GetText(1785, 0) + QStringLiteral("\tF2"));
    mnuFind.SetCaption(GetText(1779, 7) + QStringLiteral("\tCtrl+Shift+F"));
    mnuFindNext.SetCaption(GetText(1779, 8) + QStringLiteral("\tF3"));
    mnuDelete.SetCaption(GetText(2360, 0));
    mnuAdd.SetCaption(GetText(1779, 9));
    mnuAddComment.SetCaption(GetText(1779, 10) + QStringLiteral("\tCtrl+T"));
    mnuAddIf.SetCaption(GetText(1779, 12));
    // The text-formula if waits for its dialog.
    static const char* const ifKeys[] = {"\tCtrl+I", "\tCtrl+F", "\tCtrl+E", "\tCtrl+Y"};
    for (int k = kLineIf; k <= kLineElseIf; ++k) {
        if (!mnuAddIf2.Exists(k))
            mnuAddIf2.Load(k);
        mnuAddIf2(k).SetCaption(GetText(1796, k) + QString::fromLatin1(ifKeys[k - kLineIf]));
    }
    mnuAddGoTo.SetCaption(GetText(1779, 11));
    // Entry k adds a line of kind 8 + k; the loop itself waits for its dialog.
    for (int k = 0; k <= 5; ++k) {
        if (k == kLineLoop - kLineGoTo)
            continue;
        if (!mnuAddGoTo2.Exists(k))
            mnuAddGoTo2.Load(k);
        mnuAddGoTo2(k).SetCaption(GetText(1796, kLineGoTo + k));
    }
    AddIfButt.SetCaption(GetText(1779, 13));
    AddCommentButt.SetCaption(GetText(1779, 14));
    DelLineButt.SetCaption(GetText(1779, 15));
    MoveUpButt.SetCaption(QStringLiteral("/\\"));
    MoveDownButt.SetCaption(QStringLiteral("\\/"));
}

void ScriptForm::MenuTimerTick()
{
    if (!PendingCommand.isEmpty()) {
        const QString command = PendingCommand;
        PendingCommand.clear();
        if (command == QLatin1String("editline"))
            EditLine();
    }
    if (PendingAddLine != 0) {
        const int32_t code = PendingAddLine;
        PendingAddLine = 0;
        if (const std::optional<DeferredLine> line = PendingAddLineOf(code))
            AddScriptLine(line->Kind, line->ActionCode);
    }
}

void ScriptForm::CommentLine()
{
    const int32_t cur = sLineNow();
    if (cur < 0 || DebugMode)
        return;
    const ScriptRowLook look = DrawScriptLine(EditedLines, cur, m_depths);
    if (ToggleCommentedOut(EditedLines[static_cast<size_t>(cur)], look.IconIndex, look.Text.trimmed()))
        FillLineList(cur);
}

void ScriptForm::Form_Load()
{
    BuildMenus();
    FindText.SetVisible(false);
    ui::CommandButton* debug[] = {&Debug1, &Debug2, &Debug3, &Debug4, &Debug5};
    for (int k = 0; k < 5; ++k) {
        debug[k]->SetCaption(GetText(1795, k));
        debug[k]->SetVisible(false);
    }
    DebugVarsList.SetVisible(false);
    SetCaption(GetText(1780, 0));
    OKButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    Move(Left(), Top(), 9000, 6600);
}

void ScriptForm::Form_Resize()
{
    const double w = ScaleWidth(), h = ScaleHeight();
    if (w < 3000 || h < 1500)
        return;
    ui::CommandButton* debug[] = {&Debug1, &Debug2, &Debug3, &Debug4, &Debug5};
    for (int k = 0; k < 5; ++k) {
        debug[k]->SetVisible(DebugMode);
        debug[k]->Move(120 + k * (kButtonWidth + 60), h - kButtonHeight - 120, kButtonWidth, kButtonHeight);
    }
    DebugVarsList.SetVisible(DebugMode);
    for (ui::CommandButton* b : {&AddIfButt, &AddCommentButt, &DelLineButt, &MoveUpButt, &MoveDownButt})
        b->SetVisible(!DebugMode);
    // A stopped run's lines are looked at, not changed.
    mnuEditM.SetEnabled(!DebugMode);
    mnuAdd.SetEnabled(!DebugMode);
    VSepPic.SetVisible(false);
    OKButt.SetVisible(!DebugMode && !DesignerMode);
    CancelButt.SetVisible(!DebugMode);
    if (DebugMode) {
        BrowseTree.SetVisible(false);
        FindText.SetVisible(false);
        const double vars = w / 3;
        sLineList.Move(120, 120, w - vars - 360, h - kButtonHeight - 360);
        DebugVarsList.Move(w - vars - 120, 120, vars, h - kButtonHeight - 360);
        return;
    }
    const double tree = DesignerMode ? std::min(TreeWidth, std::max(w - 1000, 0.0)) : 0;
    BrowseTree.SetVisible(DesignerMode);
    VSepPic.SetVisible(DesignerMode);
    const double gridHeight = h - 2 * kButtonHeight - 480;
    if (DesignerMode) {
        BrowseTree.Move(120, 120, tree, gridHeight + kButtonHeight + 120);
        VSepPic.Move(120 + tree, 0, 120, h);
    }
    const double left = 120 + (DesignerMode ? tree + 120 : 0);
    const double moveWidth = 360;
    const double gridWidth = std::max(w - left - moveWidth - 240, 0.0);
    const double find = FindText.Visible() ? kButtonHeight + 60 : 0;
    if (FindText.Visible())
        FindText.Move(left, 120, gridWidth, kButtonHeight);
    sLineList.Move(left, 120 + find, gridWidth, std::max(gridHeight - find, 0.0));
    const double half = std::max(gridHeight / 2 - 60, 0.0);
    MoveUpButt.Move(left + gridWidth + 120, 120, moveWidth, half);
    MoveDownButt.Move(left + gridWidth + 120, 120 + half + 120, moveWidth, half);
    const double row = 120 + gridHeight + 120;
    AddIfButt.Move(left, row, kLineButtonWidth, kButtonHeight);
    AddCommentButt.Move(left + kLineButtonWidth + 60, row, kLineButtonWidth, kButtonHeight);
    DelLineButt.Move(left + gridWidth - kLineButtonWidth, row, kLineButtonWidth, kButtonHeight);
    CancelButt.Move(w - kButtonWidth - 120, h - kButtonHeight - 120, kButtonWidth, kButtonHeight);
    OKButt.Move(w - 2 * kButtonWidth - 240, h - kButtonHeight - 120, kButtonWidth, kButtonHeight);
}

void ScriptForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    // Closing a debug stop by its frame continues the run.
    if (DebugMode)
        CloseDebugWnd(1);
    else
        Cancel();
}

void ScriptForm::Init(const QString& mode, int32_t ufId, const QString& declaredVars)
{
    EditedUFId = ufId;
    DebugMode = mode == QLatin1String("debug");
    if (DebugMode) {
        ShowDebugStop();
        return;
    }
    m_debugShown = false;
    DesignerMode = mode == QLatin1String("script_designer");
    CurrentScriptKey.clear();
    ScriptTitle.clear();
    CancelButt.SetTag(QString());
    CancelButt.SetCaption(DesignerMode ? GetText(372, 0) : GetText(4, 0));
    OKButt.SetEnabled(!DesignerMode);
    OKButt.SetVisible(!DesignerMode);
    mnuSave.SetEnabled(!DesignerMode);
    mnuDelete.SetEnabled(DesignerMode);
    PendingAddLine = 0;
    PendingCommand.clear();
    BrowseTree.Clear();
    const QString opened = DesignerMode ? QString() : mode;
    EditedAction = opened.isEmpty() ? ActionCall() : ParseActionStr(opened);
    DeclaredVars.clear();
    if (EditedAction.Code == QLatin1String("script"))
        DeclaredVars = EditedAction.Params[1];
    else
        EditedAction.Params[0].clear();
    EditedLines.clear();
    // A stored script the reader rejects, or of one character, opens empty.
    if (EditedAction.Params[0].size() > 1 && !ParseScriptText(EditedAction.Params[0], EditedLines))
        EditedLines.clear();
    if (!declaredVars.isEmpty())
        DeclaredVars = declaredVars;
    EditedAction.Code = QStringLiteral("script");
    SetCaption(GetText(1780, 0));
    FillLineList(-1);
    Form_Resize();
    if (DesignerMode)
        SetBrowseList();
}

void ScriptForm::ShowDebugStop()
{
    ScriptRunState& run = ScriptRun();
    DesignerMode = false;
    SetCaption(GetText(1795, 5));
    if (run.DebugLinesSet || !m_debugShown) {
        m_debugShown = true;
        run.DebugLinesSet = false;
        const auto n = std::min<size_t>(static_cast<size_t>(std::max<int32_t>(run.DebugLineCount, 0)),
                                        run.DebugLines.size());
        EditedLines.assign(run.DebugLines.begin(), run.DebugLines.begin() + static_cast<std::ptrdiff_t>(n));
        FillLineList(-1);
    }
    const int32_t current = run.CurScriptLine;
    for (int32_t i = 0; i < sLineList.Rows(); ++i) {
        // Only the line the run stopped at stands out.
        const bool stopped = i == current;
        if (stopped == (sLineList.Row(i).Back == QColor(255, 150, 150)))
            continue;
        ui::ScriptRow row = RowOf(DrawScriptLine(EditedLines, i, m_depths));
        if (stopped)
            row.Back = QColor(255, 150, 150);
        sLineList.SetRow(i, row);
    }
    SelectLine(current);
    DebugVarsList.Clear();
    const ActionContext& vars = run.DebugContext;
    for (int32_t i = 0; i < vars.Count; ++i) {
        const ContextEntry& e = vars.Entries[static_cast<size_t>(i)];
        DebugVarsList.AddItem(VarRef(e.Name) + QStringLiteral(" = ") + e.Value);
    }
    Form_Resize();
}

void ScriptForm::CloseDebugWnd(int16_t command)
{
    DebugCommand = command;
    if (DebugInEditor)
        DebugCommandGiven = true;
    else
        Hide();
}

void ScriptForm::SetBrowseList()
{
    ScriptWalk().ScriptBuffer.clear();
    ForEachScript(QStringLiteral("generate_list"));
    QStringList keys = ScriptWalk().ScriptBuffer.split(QChar(5));
    keys.removeLast();
    BrowseTree.Clear();
    for (const QString& key : keys) {
        const QStringList parts = key.split(QStringLiteral("::"));
        const QString group = parts.value(0), title = parts.value(1);
        if (!BrowseTree.Node(group))
            BrowseTree.AddRoot(group, group);
        if (!BrowseTree.Node(key))
            BrowseTree.Add(group, ui::tvwChild, key, title);
    }
    ui::TreeNode* chosen =
        BrowseTree.Node(GetPar(Model().DatabaseNow.Params, QStringLiteral("last_edited_script")));
    if (!chosen && !keys.isEmpty())
        chosen = BrowseTree.Node(keys.first());
    if (!chosen)
        return;
    BrowseTree.SetSelectedItem(chosen);
    BrowseTreeDblClick();
}

void ScriptForm::DeleteScript()
{
    ui::TreeNode* node = DesignerMode ? BrowseTree.SelectedItem() : nullptr;
    if (!node || !node->Key().contains(QStringLiteral("::")))
        return;
    // The question is about the script to be deleted, which need not be the open one.
    const QString key = node->Key();
    ScriptWalk().ScriptBuffer.clear();
    ForEachScript(QStringLiteral("get_script"), key);
    ScriptLines lines;
    const QString stored = ParseActionStr(ScriptWalk().ScriptBuffer).Params[0];
    if (stored.size() > 1 && ParseScriptText(stored, lines) && !lines.empty() &&
        ShowMessage(ReplaceStar(GetText(2360, 1), node->Text()), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
        return;
    ForEachScript(QStringLiteral("delete_script"), key);
    // Else reopening a script would store the deleted one back first.
    if (key == CurrentScriptKey)
        CurrentScriptKey.clear();
    SetBrowseList();
}

void ScriptForm::BrowseTreeDblClick()
{
    ui::TreeNode* node = BrowseTree.SelectedItem();
    if (!node || !node->Key().contains(QStringLiteral("::")))
        return;
    if (!ScriptClose())
        return;
    CurrentScriptKey = node->Key();
    SetPar(Model().DatabaseNow.Params, QStringLiteral("last_edited_script"), CurrentScriptKey);
    ScriptTitle = node->Text();
    ScriptWalk().ScriptBuffer.clear();
    ForEachScript(QStringLiteral("get_script"), CurrentScriptKey);
    EditedLines.clear();
    EditedAction = ParseActionStr(ScriptWalk().ScriptBuffer);
    DeclaredVars = EditedAction.Params[1];
    if (EditedAction.Params[0].size() > 1 && !ParseScriptText(EditedAction.Params[0], EditedLines))
        EditedLines.clear();
    EditedAction.Code = QStringLiteral("script");
    SetCaption(GetText(1780, 0) + QStringLiteral(" - ") + ScriptTitle);
    FillLineList(-1);
}

void ScriptForm::FillLineList(int32_t keepRow)
{
    m_depths = ScriptBlockDepths(EditedLines);
    std::vector<ui::ScriptRow> rows;
    rows.reserve(EditedLines.size());
    for (int32_t i = 0; i < static_cast<int32_t>(EditedLines.size()); ++i)
        rows.push_back(RowOf(DrawScriptLine(EditedLines, i, m_depths)));
    const int32_t n = static_cast<int32_t>(rows.size());
    sLineList.SetRows(rows, keepRow >= 0 && keepRow < n ? keepRow : n - 1);
}

void ScriptForm::DrawLine(int32_t index)
{
    sLineList.SetRow(index, RowOf(DrawScriptLine(EditedLines, index, m_depths)));
}

void ScriptForm::SelectLine(int32_t row)
{
    sLineList.SetCurrentRow(row);
}

int32_t ScriptForm::sLineNow() const
{
    return sLineList.CurrentRow();
}

void ScriptForm::AddScriptLine(int16_t kind, const QString& actionCode, bool noRedraw)
{
    if (static_cast<int32_t>(EditedLines.size()) >= kMaxScriptLines) {
        ShowMessage(GetText(1781, 8), kMsgExclamation);
        return;
    }
    const LineDialog dialog = DialogForNewLine(kind, actionCode);
    const std::optional<ScriptLine> line = NewScriptLine(kind, actionCode, AskLine(dialog, QString()));
    if (!line)
        return;
    const int32_t at = InsertScriptLine(EditedLines, sLineNow(), *line);
    if (at >= 0 && !noRedraw)
        FillLineList(at);
}

void ScriptForm::EditLine()
{
    const int32_t cur = sLineNow();
    if (cur < 0)
        return;
    ScriptLine& line = EditedLines[static_cast<size_t>(cur)];
    const LineDialog dialog = DialogForEdit(line.Kind);
    if (dialog == LineDialog::NoEditor) {
        ShowMessage(GetText(1781, 3), kMsgInformation);
        return;
    }
    line = EditedScriptLine(line, AskLine(dialog, line.ActionText));
    DrawLine(cur);
}

void ScriptForm::CutCopyPasteDelete(int index)
{
    std::vector<int> selected = sLineList.SelectedRows();
    const int32_t cur = sLineNow();
    if ((index == 0 || index == 1) && selected.empty() && cur >= 0)
        selected.push_back(cur);
    switch (index) {
    case 0:
    case 1:
        if (selected.empty()) {
            ShowMessage(GetText(1788, 0), kMsgInformation);
            return;
        }
        ScriptLineClipboard() = CopyScriptLines(EditedLines, selected);
        if (index == 0) {
            DeleteScriptLines(EditedLines, selected);
            FillLineList(selected.front());
        }
        return;
    case 2: {
        const int32_t at = PasteScriptLines(EditedLines, cur, ScriptLineClipboard());
        if (at < 0)
            ShowMessage(GetText(1781, 8), kMsgExclamation);
        else if (!ScriptLineClipboard().empty())
            FillLineList(at);
        return;
    }
    case 3:
        if (selected.empty() && cur >= 0)
            selected.push_back(cur);
        if (selected.empty())
            return;
        DeleteScriptLines(EditedLines, selected);
        FillLineList(selected.front());
        return;
    default:
        return;
    }
}

void ScriptForm::MoveLine(bool down)
{
    const int32_t target = MoveScriptLine(EditedLines, sLineNow(), down);
    if (target < 0)
        QApplication::beep();
    else
        FillLineList(target);
}

void ScriptForm::ToggleBlock(bool searchDown)
{
    const ToggleOutcome t = ToggleScriptBlock(EditedLines, sLineNow(), searchDown);
    if (!t.Acted) {
        if (searchDown)
            ShowMessage(GetText(1785, 5), kMsgInformation);
        else
            EditLine();
        return;
    }
    if (t.NoBlockStart)
        ShowMessage(GetText(1785, 4), kMsgInformation);
    FillLineList(t.Current);
}

void ScriptForm::SaveScript()
{
    ActionCall& now = ActionNow();
    now = ActionCall();
    now.Code = QStringLiteral("script");
    now.Params[0] = BuildScriptText(static_cast<int32_t>(EditedLines.size()), EditedLines);
    now.Params[1] = DeclaredVars;
}

bool ScriptForm::ScriptClose()
{
    if (!DesignerMode || CurrentScriptKey.isEmpty())
        return true;
    ScriptFault fault;
    if (!CheckScript(EditedLines, fault)) {
        SelectLine(fault.Line);
        ShowMessage(fault.Message, kMsgExclamation);
        return false;
    }
    SaveScript();
    ScriptWalk().ScriptBuffer = BuildActionStr(ActionNow());
    ForEachScript(QStringLiteral("set_script"), CurrentScriptKey);
    // A script of the folder now shown (its button bar or its events) takes effect at once.
    // The group is the walker's own text for folders, in whatever language it is shown.
    const QStringList parts = CurrentScriptKey.split(QStringLiteral("::"));
    ModelState& m = Model();
    if (parts.size() == 3 && parts[0] == GetText(1799, 6) && parts[2] == QString::number(m.RootNow.ID))
        EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    return true;
}

void ScriptForm::OK()
{
    // The designer stores its script at its place when it closes; hiding it here would lose
    // the edits.
    if (DesignerMode) {
        Cancel();
        return;
    }
    ScriptFault fault;
    if (!CheckScript(EditedLines, fault)) {
        SelectLine(fault.Line);
        ShowMessage(fault.Message, kMsgExclamation);
        return;
    }
    ResetScriptEditorVars();
    CancelButt.SetTag(QString());
    SaveScript();
    Hide();
}

void ScriptForm::Cancel()
{
    if (!ScriptClose())
        return;
    CancelButt.SetTag(QStringLiteral("1"));
    ActionNow() = EditedAction;
    ResetScriptEditorVars();
    Hide();
}

void ScriptForm::GridKeyDown(int& keyCode, int shift)
{
    // A stopped run's lines are looked at, not changed.
    if (DebugMode)
        return;
    const bool ctrl = (shift & kCtrlBit) != 0;
    const int key = keyCode;
    bool taken = true;
    if (ctrl && !(shift & kShiftBit) && key == 'T')
        AddScriptLine(kLineComment, QString());
    else if (ctrl && (shift & kShiftBit) && key == 'F')
        ShowFindBar();
    else if (!ctrl && key == 114)
        FindNext(!(shift & kShiftBit));
    else if (ctrl && key == 'I')
        AddScriptLine(kLineIf, QString());
    else if (ctrl && key == 'F')
        AddScriptLine(kLineEndIf, QString());
    else if (ctrl && key == 'E')
        AddScriptLine(kLineElse, QString());
    else if (ctrl && key == 'Y')
        AddScriptLine(kLineElseIf, QString());
    else if (ctrl && key == 'X')
        CutCopyPasteDelete(0);
    else if (ctrl && key == 'C')
        CutCopyPasteDelete(1);
    else if (ctrl && key == 'V')
        CutCopyPasteDelete(2);
    else if (ctrl && key == 'S')
        OK();
    else if (ctrl && key == 115)
        Cancel();
    else if (!ctrl && key == 46)
        CutCopyPasteDelete(3);
    else if (!ctrl && key == 113)
        ToggleBlock(true);
    else if (!ctrl && key == 13)
        EditLine();
    else if (!ctrl && key == 219)
        MoveLine(false);
    else if (!ctrl && key == 221)
        MoveLine(true);
    else
        taken = false;
    if (taken)
        keyCode = 0;
}

void ScriptForm::ShowFindBar()
{
    FindText.SetVisible(true);
    Form_Resize();
    FindText.SetFocus();
}

void ScriptForm::FindNext(bool forward)
{
    const QString text = FindText.Text();
    if (text.isEmpty()) {
        ShowFindBar();
        return;
    }
    const int row = sLineList.FindRow(text, sLineNow(), forward);
    if (row < 0) {
        QApplication::beep();
        return;
    }
    // A match inside a folded block shows the block again.
    bool unfolded = false;
    for (int32_t j = row; j >= 0 && IsLineHidden(EditedLines[static_cast<size_t>(j)]); --j) {
        SetPar(EditedLines[static_cast<size_t>(j)].Options, QStringLiteral("hidden"), QStringLiteral("0"));
        unfolded = true;
    }
    for (int32_t j = row + 1;
         j < static_cast<int32_t>(EditedLines.size()) && IsLineHidden(EditedLines[static_cast<size_t>(j)]);
         ++j) {
        SetPar(EditedLines[static_cast<size_t>(j)].Options, QStringLiteral("hidden"), QStringLiteral("0"));
        unfolded = true;
    }
    if (unfolded)
        FillLineList(row);
    else
        SelectLine(row);
}

QString EditScriptInEditor(const QString& text)
{
    QString mode = text;
    const ActionCall call = ParseActionStr(text);
    // A single action opens as a script of that one line.
    if (!call.Code.isEmpty() && call.Code != QLatin1String("script")) {
        ActionCall script;
        script.Code = QStringLiteral("script");
        script.Params[0] = BuildScriptText(1, {ScriptLine{kLineAction, text, QString()}});
        mode = BuildActionStr(script);
    }
    ScriptForm& form = ui::Default<ScriptForm>();
    form.Init(mode, 0, QString());
    form.Show(ui::vbModal);
    if (form.CancelButt.Tag() == QLatin1String("1"))
        return text;
    return BuildActionStr(ActionNow());
}

int16_t WaitScriptDebugCommand()
{
    ScriptForm& form = ui::Default<ScriptForm>();
    form.Init(QStringLiteral("debug"), 0, QString());
    if (form.DebugInEditor) {
        form.DebugCommandGiven = false;
        while (!form.DebugCommandGiven)
            ui::DoEvents();
    } else {
        form.DebugCommand = 0;
        form.Show(ui::vbModal);
    }
    return form.DebugCommand;
}
