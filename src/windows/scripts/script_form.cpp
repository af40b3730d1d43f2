/*
 * Runs the script editor window in three roles: editing one script, browsing and editing the
 * database's scripts as a designer, and showing where a debugged run has stopped. Init picks the
 * role and fills EditedLines; the commands change that list, redraw the grid from it and rebuild
 * the variable lists. Several menu clicks leave a mark that MenuTimerTick carries out later. The
 * designer reads and stores scripts through ForEachScript and the shared ScriptBuffer, and
 * ScriptClose must store the open script before another is loaded. EditScriptInEditor and
 * WaitScriptDebugCommand call Init first and fetch the outcome from ActionNow() or DebugCommand.
 */
#include "windows/scripts/script_form.h"

#include "actions/editor_results.h"
#include "actions/script_debug.h"
#include "actions/script_state.h"
#include <QApplication>
#include <QEventLoop>
#include <QCursor>
#include <QTimer>
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "windows/dialogs/options/options_form.h"
#include "exchange/script_scan.h"
#include "platform/ui/ui_core.h"
#include "scripts/script_lines.h"
#include "scripts/script_tools.h"
#include "startup/help.h"
#include "startup/program_folders.h"
#include "startup/small_launchers.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/action_editor.h"
#include "windows/dialogs/action_editor_launch.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/scripts/script_launchers.h"
#include "data/record_module.h"
#include "common/list_keys.h"
#include "actions/action_executor.h"
#include "platform/ui/components.h"
#include <QFile>
#include <QTime>
#include <QUrl>
#include <memory>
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

// The icon of a row from the main window's image list; an action group's icon is added to the
// list on first use.
QPixmap RowIcon(const ScriptRowLook& look)
{
    ui::ImageList* images = LookImages();
    if (!images)
        return QPixmap();
    if (!look.IconKey.isEmpty()) {
        // IndexOf answers 0 for an unknown key, as the list counts from 1. The second test catches
        // an icon that could not be loaded, and the row then goes without one.
        if (images->IndexOf(look.IconKey) == 0)
            LoadIconToList(look.IconKey);
        if (images->IndexOf(look.IconKey) == 0)
            return QPixmap();
        return QPixmap::fromImage(images->Picture(look.IconKey));
    }
    if (look.IconIndex > 0 && look.IconIndex <= images->Count())
        return QPixmap::fromImage(images->Picture(look.IconIndex));
    return QPixmap();
}

ui::ScriptRow RowOf(const ScriptRowLook& look)
{
    ui::ScriptRow row;
    row.Icon = RowIcon(look);
    row.Number = look.Number;
    row.Text = look.Text;
    row.Fore = QColor::fromRgb(look.Fore);
    row.Back = QColor::fromRgb(look.Back);
    row.Hidden = look.Hidden;
    row.Underlined = look.Underlined;
    return row;
}

// The database's "stop at breakpoints" setting; an empty value reads as 0.
int32_t StoredDebugMode()
{
    return ClampedInt32(ValD(GetPar(Model().DatabaseNow.Params, QStringLiteral("script_debug_mode"))));
}

bool InputCancelled()
{
    // "1" is the mark of a cancelled dialog. It would stay in the shared result from an earlier
    // dialog, so DialogResult has to be cleared before a new one opens, as AskLine and the other
    // callers do.
    return DialogResults().DialogResult == QLatin1String("1");
}

// What the dialog of a line's kind answers. An action line offers the actions of the group
// when it is new; a loop offers the loop heads.
LineAnswer AskLine(LineDialog dialog, const QString& current, const ScriptArrays& varLists,
                   const QString& group = QString(), const QString& currentVar = QString())
{
    LineAnswer answer;
    // Cancelled unless a branch below says otherwise, so a kind without a dialog here, such as
    // NoEditor, comes back as cancelled. LineDialog::None asks nothing and counts as agreed.
    answer.Cancelled = true;
    if (dialog == LineDialog::Action || dialog == LineDialog::Loop) {
        const bool loop = dialog == LineDialog::Loop;
        SelectActForm& editor = ActionEditorWindow();
        // VarText carries the variable both ways: it is set before the editor opens and read after
        // it closes. A loop starts it empty, or the variable of an earlier action would still
        // stand there.
        editor.VarText.SetText(loop ? QString() : currentVar);
        answer.Text = EditActionString(current, varLists, loop ? QStringLiteral("for") : group);
        answer.VarName = editor.VarText.Text();
        answer.Cancelled = ActionEditorCancelMark() == QLatin1String("1") || answer.Text.isEmpty();
    } else if (dialog == LineDialog::Formula) {
        DialogResults().DialogResult.clear();
        answer.Text = ShowTFDialog(current, -1, 0, QString());
        answer.Cancelled = InputCancelled() || answer.Text.isEmpty();
    } else if (dialog == LineDialog::Comment) {
        DialogResults().DialogResult.clear();
        answer.Text = InputText(GetText(1786, 0), current, false, QString(), true, QString());
        // An empty text without a cancel is a valid answer here, and for a name below, whereas
        // actions and formulas take it as a cancel.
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
        // The text is built after a cancel too, so callers have to go by Cancelled and not by an
        // empty Text.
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
    // k is copied into each handler; the buttons send the commands 1 to 5, and command 1 is also
    // what closing the frame sends.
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
        // Enter or F3 searches on, backwards with Shift; 27 is Escape, which hides the bar and has
        // Form_Resize give its space back to the grid. A key code set to 0 counts as used up.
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
    AddActionButt.Click = [this] { AddScriptLine(kLineAction, QStringLiteral("b")); };
    AddVarButt.Click = [this] { mnuAddVar.Popup(QCursor::pos()); };
    AddIfButt.Click = [this] { mnuAddIf.Popup(QCursor::pos()); };
    ruleBar.ButtonClick = [this](ui::ToolbarButton* button) { RuleBarClick(button->Key()); };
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
    // Carries out the marks that menu handlers below leave in PendingCommand, PendingAddLine and
    // the tag of mnuAddVar; such a click has returned by the time its command opens a dialog or
    // starts a run.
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
    mnuAdd2.Click = [this](int index) {
        if (index == 0)
            AddScriptLine(kLineAction, QStringLiteral("b"));
    };
    mnuAddVar2.Click = [this](int index) { mnuAddVar.SetTag(QString::number(index)); };
    // Zero means that nothing is waiting, hence the + 1, and the offset of 100 keeps the goto
    // menu's entries apart: entry 2 of the if menu leaves 3, entry 2 of the goto menu 102.
    // PendingAddLineOf takes the code apart again.
    mnuAddIf2.Click = [this](int index) { PendingAddLine = index + 1; };
    mnuAddGoTo2.Click = [this](int index) { PendingAddLine = index + 100; };
    TreeStrip.Click = [this] { TreeStripClick(); };
    SHTreeButt.Click = [this] { ToggleTreePanel(); };
    ScriptTree.MouseUp = [this](int button, int, double, double) {
        if (button == ui::vbRightButton)
            ScriptTreeMenu(false);
    };
    ScriptUFTree.MouseUp = [this](int button, int, double, double) {
        if (button == ui::vbRightButton)
            ScriptTreeMenu(true);
    };
    mnuPEdit.Click = [this] { PendingCommand = QStringLiteral("edit"); };
    mnuPNew.Click = [this] { PendingCommand = QStringLiteral("new"); };
    mnuPGlob.Click = [this] { PendingCommand = QStringLiteral("glob"); };
    mnuPStat.Click = [this] { PendingCommand = QStringLiteral("stat"); };
    mnuPDel.Click = [this] { PendingCommand = QStringLiteral("del"); };
    mnuScriptHTML.Click = [this] { ExportHtml(); };
    mnuUFIns.Click = [this] { InsertFunctionCall(); };
    mnuUFNew.Click = [this] { NewUserFunction(false); };
    mnuUFEdit.Click = [this] { OpenUserFunction(-1); };
    mnuUFProps.Click = [this] { EditFunctionProps(); };
    mnuUFDelete.Click = [this] { DeleteEditedFunction(); };
    ScriptUFTree.DblClick = [this] { FunctionTreeDblClick(); };
    // Entry 5 turns the stored setting round: 0 becomes 1 and 1 becomes 0. Entries 2 and 4 have no
    // action here.
    mnuDebug2.Click = [this](int index) {
        if (index == 0 || index == 1)
            PendingCommand = index == 0 ? QStringLiteral("start") : QStringLiteral("startdebug");
        else if (index == 3)
            ToggleBreakpointLine();
        else if (index == 5)
            SetDebugMode(1 - StoredDebugMode());
    };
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
        // An entry is loaded where it is missing and then captioned, so a second call renews the
        // texts without adding entries. The rule bar below is guarded by its count instead and
        // keeps its first captions.
        if (!mnuEdit2.Exists(k))
            mnuEdit2.Load(k);
        mnuEdit2(k).SetCaption(GetText(1779, 2 + k) + QString::fromLatin1(editKeys[k]));
    }
    mnuCommentLine.SetCaption(GetText(1779, 6));
    mnuHS.SetCaption(GetText(1785, 0) + QStringLiteral("\tF2"));
    mnuFind.SetCaption(GetText(1779, 7) + QStringLiteral("\tCtrl+Shift+F"));
    mnuFindNext.SetCaption(GetText(1779, 8) + QStringLiteral("\tF3"));
    mnuDelete.SetCaption(GetText(2360, 0));
    mnuScriptHTML.SetCaption(GetText(2625, 0));
    mnuUFunctions.SetCaption(GetText(2200, 0));
    mnuUFIns.SetCaption(GetText(2200, 1));
    mnuUFNew.SetCaption(GetText(2200, 2));
    mnuUFEdit.SetCaption(GetText(2200, 3));
    mnuUFProps.SetCaption(GetText(2200, 4) + QStringLiteral("\tCtrl+P"));
    mnuUFDelete.SetCaption(GetText(2206, 0));
    mnuDebug.SetCaption(GetText(2385, 0));
    static const char* const debugKeys[] = {"\tF5", "\tF8", "", "\tF9", "", ""};
    for (int k = 0; k < 6; ++k) {
        if (!mnuDebug2.Exists(k))
            mnuDebug2.Load(k);
        mnuDebug2(k).SetCaption(GetText(2386, k) + QString::fromLatin1(debugKeys[k]));
    }
    // This menu is not shown in the bar: ScriptTreeMenu opens it at the mouse pointer. Its
    // captions follow the order of the array, so the array and the texts have to change together.
    mnuPUpEdit.SetVisible(false);
    ui::Menu* popup[] = {&mnuPEdit, &mnuPNew, &mnuPDel, &mnuPGlob, &mnuPStat};
    for (int k = 0; k < 5; ++k)
        popup[k]->SetCaption(GetText(2274, k));
    SHTreeButt.SetCaption(GetText(2273, 2));
    mnuAdd.SetCaption(GetText(1779, 9));
    mnuAdd2(0).SetCaption(GetText(1779, 21));
    mnuAddVar.SetCaption(GetText(1779, 22));
    for (int k = 0; k < 5; ++k) {
        if (!mnuAddVar2.Exists(k))
            mnuAddVar2.Load(k);
        mnuAddVar2(k).SetCaption(GetText(4820, k));
    }
    mnuAddComment.SetCaption(GetText(1779, 10) + QStringLiteral("\tCtrl+T"));
    mnuAddIf.SetCaption(GetText(1779, 12));
    // The if of a text formula has no key of its own.
    static const char* const ifKeys[] = {"\tCtrl+I", "\tCtrl+F", "\tCtrl+E", "\tCtrl+Y", "", ""};
    for (int k : {kLineIf, kLineEndIf, kLineElse, kLineElseIf, kLineAskYes}) {
        if (!mnuAddIf2.Exists(k))
            mnuAddIf2.Load(k);
        mnuAddIf2(k).SetCaption(GetText(1796, k) + QString::fromLatin1(ifKeys[k - kLineIf]));
    }
    mnuAddGoTo.SetCaption(GetText(1779, 11));
    // Entry k adds a line of kind 8 + k.
    for (int k = 0; k <= 5; ++k) {
        if (!mnuAddGoTo2.Exists(k))
            mnuAddGoTo2.Load(k);
        mnuAddGoTo2(k).SetCaption(GetText(1796, kLineGoTo + k));
    }
    AddActionButt.SetCaption(GetText(1779, 19));
    AddVarButt.SetCaption(GetText(1779, 20));
    AddIfButt.SetCaption(GetText(1779, 13));
    if (ruleBar.Count() == 0) {
        ruleBar.Add(0, QStringLiteral("add_action"), GetText(1779, 19));
        ruleBar.Add(0, QStringLiteral("add_variable"), GetText(1779, 20));
        ruleBar.Add(0, QStringLiteral("add_rule"), GetText(1779, 13));
        ruleBar.Add(0, QStringLiteral("add_goto"), GetText(1779, 23));
        ruleBar.Add(0, QStringLiteral("add_comment"), GetText(1779, 14));
        ruleBar.Add(0, QStringLiteral("del"), GetText(1779, 15));
        ruleBar.Add(0, QStringLiteral("ufprops"), GetText(2200, 4));
    }
    AddCommentButt.SetCaption(GetText(1779, 14));
    DelLineButt.SetCaption(GetText(1779, 15));
    MoveUpButt.SetCaption(QStringLiteral("/\\"));
    MoveDownButt.SetCaption(QStringLiteral("\\/"));
}

void ScriptForm::RuleBarClick(const QString& key)
{
    if (key == QLatin1String("add_action"))
        AddScriptLine(kLineAction, QStringLiteral("b"));
    else if (key == QLatin1String("add_variable"))
        mnuAddVar.Popup(QCursor::pos());
    else if (key == QLatin1String("add_rule"))
        mnuAddIf.Popup(QCursor::pos());
    else if (key == QLatin1String("add_goto"))
        mnuAddGoTo.Popup(QCursor::pos());
    else if (key == QLatin1String("add_comment"))
        AddScriptLine(kLineComment, QString());
    else if (key == QLatin1String("del"))
        CutCopyPasteDelete(3);
    else if (key == QLatin1String("ufprops"))
        EditFunctionProps();
}

void ScriptForm::MenuTimerTick()
{
    // Each mark is taken and cleared before its command runs. The command can open a modal dialog
    // whose event loop lets the timer tick again, and a mark still standing would then run a
    // second time.
    if (!mnuAddVar.Tag().isEmpty()) {
        const std::optional<DeferredLine> line = PendingVarLineOf(mnuAddVar.Tag());
        mnuAddVar.SetTag(QString());
        if (line)
            AddScriptLine(line->Kind, line->ActionCode);
    }
    if (!PendingCommand.isEmpty()) {
        const QString command = PendingCommand;
        PendingCommand.clear();
        if (command == QLatin1String("editline"))
            EditLine();
        else if (command == QLatin1String("start") || command == QLatin1String("startdebug"))
            StartRun(command == QLatin1String("startdebug"));
        else
            RunTreeCommand(command);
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
    ui::ImageList* images = LookImages();
    const int32_t icon = look.IconKey.isEmpty() || !images ? look.IconIndex : images->IndexOf(look.IconKey);
    if (ToggleCommentedOut(EditedLines[static_cast<size_t>(cur)], icon, look.Text.trimmed()))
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
    UpdateCaption();
    OKButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    Move(Left(), Top(), 9000, 6600);
}

// Sets what is visible as well as where it stands, from DebugMode, DesignerMode, TreeShown and the
// find box's own visibility, so a change of one of these has to be followed by a call here. In a
// window narrower than 3000 or lower than 1500 it leaves everything as it was.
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
    for (ui::CommandButton* b :
         {&AddActionButt, &AddVarButt, &AddIfButt, &AddCommentButt, &DelLineButt, &MoveUpButt, &MoveDownButt})
        b->SetVisible(!DebugMode);
    ruleBar.SetVisible(!DebugMode);
    // A stopped run's lines are looked at, not changed.
    mnuEditM.SetEnabled(!DebugMode);
    mnuAdd.SetEnabled(!DebugMode);
    mnuUFunctions.SetEnabled(!DebugMode);
    mnuDebug.SetEnabled(!DebugMode);
    VSepPic.SetVisible(false);
    OKButt.SetVisible(!DebugMode && !DesignerMode);
    CancelButt.SetVisible(!DebugMode);
    SHTreeButt.SetVisible(!DebugMode);
    if (DebugMode) {
        for (ui::Control* c :
             std::initializer_list<ui::Control*>{&TreeStrip, &BrowseTree, &ScriptTree, &ScriptUFTree})
            c->SetVisible(false);
        FindText.SetVisible(false);
        // With a width of 9000 the variable list takes 3000. The grid then runs from 120 to 5760
        // and the list from 5880 to 8880, which leaves gaps of 120 between and beside them.
        const double vars = w / 3;
        sLineList.Move(120, 120, w - vars - 360, h - kButtonHeight - 360);
        DebugVarsList.Move(w - vars - 120, 120, vars, h - kButtonHeight - 360);
        return;
    }
    const bool panel = TreeShown;
    const double tree = panel ? std::min(TreeWidth, std::max(w - 1000, 0.0)) : 0;
    TreeStrip.SetVisible(panel);
    VSepPic.SetVisible(panel);
    TreeStripClick();
    // Two button rows and four gaps of 120 come off the height. At a height of 6600 the grid area
    // is 5370 high and ends at 5490, the line buttons stand from 5610 to 5985 and the bottom row
    // from 6105 to 6480.
    const double gridHeight = h - 2 * kButtonHeight - 480;
    if (panel) {
        const double panelHeight = gridHeight + kButtonHeight + 120;
        TreeStrip.Move(120, 120, tree, kButtonHeight);
        for (ui::TreeView* t : {&BrowseTree, &ScriptTree, &ScriptUFTree})
            t->Move(120, 120 + kButtonHeight, tree, std::max(panelHeight - kButtonHeight, 0.0));
        VSepPic.Move(120 + tree, 0, 120, h);
    }
    SHTreeButt.Move(120, h - kButtonHeight - 120, kButtonWidth, kButtonHeight);
    const double left = 120 + (panel ? tree + 120 : 0);
    const double moveWidth = 360;
    const double gridWidth = std::max(w - left - moveWidth - 240, 0.0);
    const double bar = kButtonHeight + 60;
    ruleBar.Move(left, 120, gridWidth, kButtonHeight);
    const double find = FindText.Visible() ? kButtonHeight + 60 : 0;
    if (FindText.Visible())
        FindText.Move(left, 120 + bar, gridWidth, kButtonHeight);
    sLineList.Move(left, 120 + bar + find, gridWidth, std::max(gridHeight - bar - find, 0.0));
    const double half = std::max(gridHeight / 2 - 60, 0.0);
    MoveUpButt.Move(left + gridWidth + 120, 120, moveWidth, half);
    MoveDownButt.Move(left + gridWidth + 120, 120 + half + 120, moveWidth, half);
    const double row = 120 + gridHeight + 120;
    // The five share a narrow grid's width rather than overlap.
    const double lineButton = std::min(kLineButtonWidth, std::max((gridWidth - 240) / 5, 0.0));
    ui::CommandButton* lineButtons[] = {&AddActionButt, &AddVarButt, &AddIfButt, &AddCommentButt};
    for (int k = 0; k < 4; ++k)
        lineButtons[k]->Move(left + k * (lineButton + 60), row, lineButton, kButtonHeight);
    DelLineButt.Move(left + gridWidth - lineButton, row, lineButton, kButtonHeight);
    CancelButt.Move(w - kButtonWidth - 120, h - kButtonHeight - 120, kButtonWidth, kButtonHeight);
    OKButt.Move(w - 2 * kButtonWidth - 240, h - kButtonHeight - 120, kButtonWidth, kButtonHeight);
}

void ScriptForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // An unload that does not come from the window's frame, such as own->Unload() in
    // WaitScriptDebugCommand, goes through. A close by the frame is refused and turned into Cancel
    // or debug command 1, so the window and its state live on for the caller that still reads
    // them.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    // Closing a debug stop by its frame continues the run.
    if (DebugMode)
        CloseDebugWnd(1);
    else
        Cancel();
}

// mode is either one of two words, "debug" or "script_designer", or the action text of the script
// to open. A ufId above 0 says that a user function is edited, whose stored script then takes the
// place of that text. A debug stop returns early and leaves the pending marks, CurrentScriptKey
// and EditedAction untouched.
void ScriptForm::Init(const QString& mode, int32_t ufId, const QString& declaredVars)
{
    EditedUFId = ufId;
    DebugMode = mode == QLatin1String("debug");
    mnuUFDelete.SetVisible(EditedUFId > 0);
    mnuUFProps.SetVisible(EditedUFId > 0);
    if (DebugMode) {
        ShowDebugStop();
        return;
    }
    // The next debug stop has to load the run's lines again, since the grid is about to show
    // others.
    m_debugShown = false;
    DesignerMode = mode == QLatin1String("script_designer");
    CurrentScriptKey.clear();
    ScriptTitle.clear();
    // A "1" left here would still tell EditScriptInEditor of an earlier cancel.
    CancelButt.SetTag(QString());
    CancelButt.SetCaption(DesignerMode ? GetText(372, 0) : GetText(4, 0));
    OKButt.SetEnabled(!DesignerMode);
    OKButt.SetVisible(!DesignerMode);
    mnuSave.SetEnabled(!DesignerMode);
    mnuDelete.SetEnabled(DesignerMode);
    // Marks left from an earlier use of the window would otherwise act on the new script at the
    // next tick.
    PendingAddLine = 0;
    PendingCommand.clear();
    mnuAddVar.SetTag(QString());
    if (ui::ToolbarButton* props = ruleBar.Button(QStringLiteral("ufprops")))
        props->SetVisible(EditedUFId > 0);
    BrowseTree.Clear();
    QString opened = DesignerMode ? QString() : mode;
    EditedUFIndex = EditedUFId > 0 ? FindScriptIndex(EditedUFId) : -1;
    if (EditedUFIndex >= 0)
        opened = Model().UserFunctions[static_cast<size_t>(EditedUFIndex)].Script;
    EditedAction = opened.isEmpty() ? ActionCall() : ParseActionStr(opened);
    DeclaredVars.clear();
    // Parameter 0 holds the script's text and parameter 1 its declared variables. Another action's
    // first parameter is not a script and is emptied, so that it is not read as script lines.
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
    UpdateCaption();
    TreeShown = true;
    mnuDebug.SetVisible(DesignerMode);
    // Only the check mark follows the setting: opening the editor writes nothing.
    if (mnuDebug2.Exists(5))
        mnuDebug2(5).SetChecked(StoredDebugMode() == 1);
    FillLineList(-1);
    SetScriptTree();
    TreeStrip.Clear();
    if (DesignerMode) {
        // Opens the last edited script as well, by way of BrowseTreeDblClick. CurrentScriptKey was
        // cleared above, so ScriptClose in there finds nothing open; with an old key it would
        // store the now empty lines over that script.
        SetBrowseList();
        TreeStrip.Add(0, QStringLiteral("browse"), GetText(2355, 0));
    }
    TreeStrip.Add(0, QStringLiteral("vars"), GetText(2273, 0));
    TreeStrip.Add(0, QStringLiteral("ufs"), GetText(2273, 1));
    TreeStrip.SetSelectedItem(1);
    Form_Resize();
}

void ScriptForm::ShowDebugStop()
{
    ScriptRunState& run = ScriptRun();
    DesignerMode = false;
    SetCaption(GetText(1795, 5));
    // The lines are copied when the run marks new ones or at the first stop; at further stops the
    // grid keeps them and two rows at most are drawn again.
    if (run.DebugLinesSet || !m_debugShown) {
        m_debugShown = true;
        run.DebugLinesSet = false;
        // A negative count becomes 0 and a count beyond the vector is cut to its size, so the
        // range below cannot leave DebugLines.
        const auto n = std::min<size_t>(static_cast<size_t>(std::max<int32_t>(run.DebugLineCount, 0)),
                                        run.DebugLines.size());
        EditedLines.assign(run.DebugLines.begin(), run.DebugLines.begin() + static_cast<std::ptrdiff_t>(n));
        FillLineList(-1);
        LastDebugRow = -1;
    }
    // Only the row marked last time and the stopped one are drawn again.
    const int32_t current = run.CurScriptLine;
    if (LastDebugRow >= 0 && LastDebugRow < sLineList.Rows() && LastDebugRow != current)
        DrawLine(LastDebugRow);
    if (current >= 0 && current < sLineList.Rows()) {
        ui::ScriptRow row = RowOf(DrawScriptLine(EditedLines, current, m_depths));
        row.Back = QColor(255, 150, 150);
        sLineList.SetRow(current, row);
    }
    LastDebugRow = current;
    SelectLine(current);
    DebugVarsList.Clear();
    // The script's own variables, then the global and the saved ones.
    for (const ActionContext* vars : {&run.DebugContext, &GlobalVarContext(), &SavedVarContext()})
        for (int32_t i = 0; i < vars->Count && i < static_cast<int32_t>(vars->Entries.size()); ++i) {
            const ContextEntry& e = vars->Entries[static_cast<size_t>(i)];
            // The executor's own values ("sys:result") are not the user's variables.
            if (e.Name.startsWith(QLatin1String("sys:")))
                continue;
            DebugVarsList.AddItem(VarRef(e.Name) + QStringLiteral(" = ") + e.Value);
        }
    Form_Resize();
}

void ScriptForm::CloseDebugWnd(int16_t command)
{
    DebugCommand = command;
    // Inside the editor WaitScriptDebugCommand loops until the flag is set and the window stays
    // open; otherwise it waits in a modal Show, which Hide ends. The command is stored first
    // because the waiting side reads it as soon as it goes on.
    if (DebugInEditor)
        DebugCommandGiven = true;
    else
        Hide();
}

void ScriptForm::SetBrowseList()
{
    ScriptWalk().ScriptBuffer.clear();
    ForEachScript(QStringLiteral("generate_list"));
    // The split leaves one piece behind the last separator, which is dropped: two keys, each
    // followed by character 5, give three pieces. An empty buffer gives one empty piece and so no
    // keys.
    QStringList keys = ScriptWalk().ScriptBuffer.split(QChar(5));
    keys.removeLast();
    BrowseTree.Clear();
    for (const QString& key : keys) {
        // A key reads group::title, with a third part where ScriptClose looks for a folder's
        // number. The whole key names the node, so two scripts with the same title stay apart as
        // long as another part differs.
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
    // An empty or unreadable script is deleted without a question; one that has lines needs a Yes.
    if (stored.size() > 1 && ParseScriptText(stored, lines) && !lines.empty() &&
        ShowMessage(ReplaceStar(GetText(2360, 1), node->Text()), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
        return;
    ForEachScript(QStringLiteral("delete_script"), key);
    // Else reopening a script would store the deleted one back first.
    if (key == CurrentScriptKey)
        CurrentScriptKey.clear();
    // Rebuilding the list also opens a script, and ScriptClose first stores the one still open
    // under its key.
    SetBrowseList();
}

void ScriptForm::BrowseTreeDblClick()
{
    ui::TreeNode* node = BrowseTree.SelectedItem();
    if (!node || !node->Key().contains(QStringLiteral("::")))
        return;
    // The open script is stored under the old key, so this comes before CurrentScriptKey changes.
    // If it has a fault, the editor stays with it and the new script is not opened.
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
    UpdateCaption();
    FillLineList(-1);
    SetScriptTree();
}

void ScriptForm::FillLineList(int32_t keepRow)
{
    m_depths = ScriptBlockDepths(EditedLines);
    std::vector<ui::ScriptRow> rows;
    rows.reserve(EditedLines.size());
    for (int32_t i = 0; i < static_cast<int32_t>(EditedLines.size()); ++i)
        rows.push_back(RowOf(DrawScriptLine(EditedLines, i, m_depths)));
    const int32_t n = static_cast<int32_t>(rows.size());
    // A row outside the list falls back to the last one: after the last of five lines is deleted,
    // keepRow 4 becomes 3, and callers pass -1 to ask for the last row. With no lines the result
    // is -1.
    sLineList.SetRows(rows, keepRow >= 0 && keepRow < n ? keepRow : n - 1);
}

void ScriptForm::DrawLine(int32_t index)
{
    // Relies on m_depths from the last FillLineList, so it suits a change that leaves the lines'
    // order and blocks as they are; after an insert, a delete or a move the whole list is filled
    // again.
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
    const std::optional<ScriptLine> line =
        NewScriptLine(kind, actionCode, AskLine(dialog, QString(), VarLists, actionCode));
    if (!line)
        return;
    // With noRedraw the lines change but the grid, the depths and the variable lists do not; the
    // caller then has to call FillLineList and SetScriptVars once it is done.
    const int32_t at = InsertScriptLine(EditedLines, sLineNow(), *line);
    if (at >= 0 && !noRedraw) {
        FillLineList(at);
        SetScriptVars();
    }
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
    // A cancelled answer is passed on too, so it is EditedScriptLine that decides what stays of
    // the old line.
    line = EditedScriptLine(line, AskLine(dialog, line.ActionText, VarLists, QString(),
                                          GetPar(line.Options, QStringLiteral("varname"))));
    DrawLine(cur);
    SetScriptVars();
}

// 0 cuts, 1 copies, 2 pastes and 3 deletes, in the order of the Edit menu's entries, which hand
// their index straight in. Where no row is selected, the current one is cut, copied or deleted.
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
            SetScriptVars();
        }
        return;
    case 2: {
        // A negative answer means that nothing was pasted, and brings the same message as the line
        // limit in AddScriptLine. An empty clipboard changes nothing and needs no redraw.
        const int32_t at = PasteScriptLines(EditedLines, cur, ScriptLineClipboard());
        if (at < 0)
            ShowMessage(GetText(1781, 8), kMsgExclamation);
        else if (!ScriptLineClipboard().empty()) {
            FillLineList(at);
            SetScriptVars();
        }
        return;
    }
    case 3:
        if (selected.empty() && cur >= 0)
            selected.push_back(cur);
        if (selected.empty())
            return;
        DeleteScriptLines(EditedLines, selected);
        FillLineList(selected.front());
        SetScriptVars();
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
    // If there is no block to fold, the F2 key (searchDown) says so, while a double-click opens
    // the line's editor instead.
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
    // ActionNow() is the shared place from which ScriptClose, StartRun and EditScriptInEditor take
    // the finished script. It is emptied first so that parameters of an earlier action do not stay
    // behind the two set here.
    ActionCall& now = ActionNow();
    now = ActionCall();
    now.Code = QStringLiteral("script");
    now.Params[0] = BuildScriptText(static_cast<int32_t>(EditedLines.size()), EditedLines);
    now.Params[1] = DeclaredVars;
}

bool ScriptForm::ScriptClose()
{
    // Outside the designer, or with no script open, there is nothing to store and closing may go
    // on. A false answer means that a fault was found: the cursor stands on its line, nothing was
    // stored, and the callers stop what they were doing.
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
    // The key's third part is compared with the number of the folder shown: with folder 12 open, a
    // folder key ending in ::12 has that folder set up again.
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
    // Hide ends the modal wait in EditScriptInEditor, which then reads the tag and ActionNow(), so
    // both are set before it. The empty tag means accepted.
    CancelButt.SetTag(QString());
    SaveScript();
    Hide();
}

void ScriptForm::Cancel()
{
    // In the designer this stores the script before the window closes, and a fault keeps the
    // window open.
    if (!ScriptClose())
        return;
    CancelButt.SetTag(QStringLiteral("1"));
    // Puts back the action as it was parsed on opening, so later readers of ActionNow() do not
    // take the edits for an accepted script.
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
    // Ctrl+Shift+F is tested before plain Ctrl+F, which does not look at Shift and would otherwise
    // catch it and add a kLineEndIf line. The codes 113 to 120 are the function keys F2 to F9.
    // Starting a run just leaves a mark for MenuTimerTick.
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
    else if (ctrl && key == 'P')
        EditFunctionProps();
    else if (ctrl && key == 115)
        Cancel();
    else if (!ctrl && key == 46)
        CutCopyPasteDelete(3);
    else if (!ctrl && key == 113)
        ToggleBlock(true);
    else if (!ctrl && key == 13)
        EditLine();
    else if (!ctrl && (key == 116 || key == 119) && DesignerMode)
        PendingCommand = key == 116 ? QStringLiteral("start") : QStringLiteral("startdebug");
    else if (!ctrl && key == 120)
        ToggleBreakpointLine();
    else if (!ctrl && key == 219)
        MoveLine(false);
    else if (!ctrl && key == 221)
        MoveLine(true);
    else
        taken = false;
    // Zero tells the grid that the key was used up; a key not matched above keeps its code.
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

void ScriptForm::SetVL3()
{
    VarLists = ScriptVarLists(EditedLines, EditedUFId, DeclaredVars);
    ScriptEditorVars() = VarLists;
}

void ScriptForm::SetScriptTree()
{
    ScriptTree.Clear();
    // The scope nodes come before SetScriptVars, as AddVarNode leaves out a variable whose scope
    // has no node.
    for (const ScriptVarScope& scope : kScriptVarScopes)
        ScriptTree.AddRoot(QString::fromLatin1(scope.Key), GetText(2270, scope.Item),
                           QStringLiteral("add_variable"));
    SetScriptVars();
    ScriptUFTree.Clear();
    ScriptUFTree.AddRoot(QStringLiteral("ufncs"), GetText(2271, 0), QStringLiteral("add_sub"));
    const ModelState& m = Model();
    // The key holds the function's place in the list, not its ID: "ufun0" is the first function.
    // DeleteUserFunction shifts the places, so the tree has to be rebuilt after it. The action
    // codes of function calls also start with "ufun" but carry the ID.
    for (int i = 0; i < m.UserFunctionCount && i < static_cast<int>(m.UserFunctions.size()); ++i)
        ScriptUFTree.Add(QStringLiteral("ufncs"), ui::tvwChild, QStringLiteral("ufun") + QString::number(i),
                         m.UserFunctions[static_cast<size_t>(i)].Name, QStringLiteral("add_sub"));
}

void ScriptForm::SetScriptVars()
{
    SetVL3();
    // Nodes still listed stay as they are (expanded, selected); the others go.
    for (ui::TreeNode* node : ScriptTree.Nodes())
        node->SetTag(QStringLiteral("1"));
    // AddVarNode clears the tag of a node it finds again and adds new ones without that tag, so a
    // "1" left afterwards marks a variable that is no longer listed. With a and b in the tree and
    // b and c in the list, b stays, c is added and a is removed.
    for (const ScriptVarNode& node : ScriptVarNodes(VarLists))
        AddVarNode(node.Scope, node.Key, node.Text);
    const std::vector<ui::TreeNode*> nodes = ScriptTree.Nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if ((*it)->Key().startsWith(QLatin1String("var")) && (*it)->Tag() == QLatin1String("1"))
            ScriptTree.Remove(*it);
}

void ScriptForm::AddVarNode(const QString& scope, const QString& key, const QString& name)
{
    if (ui::TreeNode* node = ScriptTree.Node(key)) {
        if (node->Text() == name) {
            node->SetTag(QString());
            return;
        }
        ScriptTree.Remove(node);
    }
    if (ScriptTree.Node(scope))
        ScriptTree.Add(scope, ui::tvwChild, key, name, QStringLiteral("add_variable"));
}

void ScriptForm::ExpandNode(const QString& key)
{
    for (ui::TreeView* tree : {&ScriptTree, &ScriptUFTree})
        if (ui::TreeNode* node = tree->Node(key))
            node->SetExpanded(true);
}

void ScriptForm::TreeStripClick()
{
    // Tabs count from 1, and 0 means that none is selected; the key is then empty and no tree is
    // shown.
    const int tab = TreeStrip.SelectedItem();
    const QString key = tab > 0 ? TreeStrip.Key(tab) : QString();
    const bool shown = TreeShown && !DebugMode;
    ScriptUFTree.SetVisible(shown && key == QLatin1String("ufs"));
    ScriptTree.SetVisible(shown && key == QLatin1String("vars"));
    BrowseTree.SetVisible(shown && key == QLatin1String("browse"));
}

void ScriptForm::ToggleTreePanel()
{
    TreeShown = !TreeShown;
    TreeStripClick();
    Form_Resize();
}

void ScriptForm::ScriptTreeMenu(bool functions)
{
    ui::TreeView& tree = functions ? ScriptUFTree : ScriptTree;
    ui::TreeNode* node = tree.SelectedItem();
    TreeMenuOffer offer;
    if (node) {
        // Kept for the "glob" and "stat" commands, which add this variable's name after the menu
        // has closed.
        if (!functions)
            SelectedVarName = node->Text();
        offer = functions ? FunctionTreeMenu(node->Key()) : VarTreeMenu(node->Key(), node->Text());
    }
    mnuPEdit.SetEnabled(offer.EditEnabled);
    mnuPDel.SetEnabled(offer.DelEnabled);
    mnuPNew.SetEnabled(offer.NewEnabled);
    mnuPEdit.SetVisible(offer.EditVisible);
    mnuPDel.SetVisible(offer.DelVisible);
    mnuPNew.SetVisible(offer.NewVisible);
    mnuPGlob.SetVisible(offer.GlobVisible);
    mnuPStat.SetVisible(offer.StatVisible);
    // The tags tell RunTreeCommand which node the menu was opened on; it runs from the timer and
    // does not look at the tree's selection.
    mnuPEdit.SetTag(offer.EditTag);
    mnuPDel.SetTag(offer.DelTag);
    mnuPNew.SetTag(offer.NewTag);
    if (offer.Pops())
        mnuPUpEdit.Popup(QCursor::pos());
}

void ScriptForm::RunTreeCommand(const QString& command)
{
    const auto rebuilt = [this](const QString& scope) {
        SetScriptVars();
        ExpandNode(scope);
    };
    if (command == QLatin1String("glob")) {
        AddGlobalVarName(SelectedVarName);
        rebuilt(QStringLiteral("glob"));
    } else if (command == QLatin1String("stat")) {
        AddSavedVarName(SelectedVarName);
        rebuilt(QStringLiteral("stat"));
    } else if (command == QLatin1String("new")) {
        const QString prefix = mnuPNew.Tag().left(4);
        if (prefix == QLatin1String("glob") || prefix == QLatin1String("stat")) {
            DialogResults().DialogResult.clear();
            const QString name = InputText(GetText(2275, 0), QString(), false, QString(), false, QString());
            if (InputCancelled())
                return;
            // The name is trimmed and put in lower case before it is added; if it is not added,
            // the tree stays as it is.
            const QString clean = name.trimmed().toLower();
            const bool added =
                prefix == QLatin1String("glob") ? AddGlobalVarName(clean) : AddSavedVarName(clean);
            if (added)
                rebuilt(prefix);
        } else if (prefix == QLatin1String("locl")) {
            AddScriptLine(kLineAction, QStringLiteral("only_var"));
        } else if (prefix == QLatin1String("ufnc")) {
            NewUserFunction(true);
        }
    } else if (command == QLatin1String("del")) {
        // The first four letters of the tag say what is to be deleted and the rest is the name:
        // "vargtotal" splits into "varg" and total. For a "ufun" tag the rest is the function's
        // place in the list.
        const QString prefix = mnuPDel.Tag().left(4);
        const QString name = mnuPDel.Tag().mid(4);
        if (prefix == QLatin1String("varg")) {
            RemoveGlobalVarName(name);
            rebuilt(QStringLiteral("glob"));
        } else if (prefix == QLatin1String("vars")) {
            RemoveSavedVarName(name);
            rebuilt(QStringLiteral("stat"));
        } else if (prefix == QLatin1String("ufun")) {
            DeleteUserFunction(KeyToId(mnuPDel.Tag()));
        }
    } else if (command == QLatin1String("edit") && mnuPEdit.Tag().startsWith(QLatin1String("ufun"))) {
        OpenUserFunction(KeyToId(mnuPEdit.Tag()));
        ExpandNode(QStringLiteral("ufncs"));
    }
}

void ScriptForm::SetDebugMode(int32_t mode)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("script_debug_mode"), QString::number(mode));
    if (mnuDebug2.Exists(5))
        mnuDebug2(5).SetChecked(mode == 1);
}

void ScriptForm::ToggleBreakpointLine()
{
    const int32_t cur = sLineNow();
    if (cur < 0 || DebugMode)
        return;
    if (!ToggleBreakpoint(EditedLines[static_cast<size_t>(cur)])) {
        ShowMessage(GetText(2392, 0), kMsgInformation);
        return;
    }
    DrawLine(cur);
    // Switches on the database's setting to stop at breakpoints, also when the toggle has just
    // removed one.
    SetDebugMode(1);
}

void ScriptForm::StartRun(bool step)
{
    if (!DesignerMode || DebugMode || CurrentScriptKey.isEmpty())
        return;
    // A script with a fault is not run, and a good one is stored before the run, so that Init can
    // read it back afterwards.
    if (!ScriptClose())
        return;
    SaveScript();
    const QString action = BuildActionStr(ActionNow());
    // While this is set, WaitScriptDebugCommand shows its stops in this window and waits for a
    // flag rather than in a modal Show.
    DebugInEditor = true;
    ScriptRun().StepMode = step;
    RunActionStr(action, &Model().RecordNow, Widget());
    ScriptRun().StepMode = false;
    DebugInEditor = false;
    m_debugShown = false;
    // A stop leaves the window in debug mode with the run's lines in the grid. Init brings the
    // designer back and, through last_edited_script, reads the script again as it was stored.
    Init(QStringLiteral("script_designer"), 0, QString());
}

void ScriptForm::ExportHtml()
{
    std::vector<ScriptHtmlRow> rows;
    rows.reserve(static_cast<size_t>(sLineList.Rows()));
    for (int i = 0; i < sLineList.Rows(); ++i)
        rows.push_back({sLineList.RowText(i), sLineList.Row(i).Fore.rgb()});
    const QByteArray page = ScriptHtmlPage(GetText(2625, 1), rows);
    // The name counts tenths of a second since midnight: noon gives 43200000 / 100 = 432000, so
    // script432000.htm. A file already there under the same name is overwritten.
    const int tenths = QTime::currentTime().msecsSinceStartOfDay() / 100;
    LastHtmlFile =
        GetTempFolder() + QStringLiteral("script") + QString::number(tenths) + QStringLiteral(".htm");
    QFile file(LastHtmlFile);
    // A page left short by a full disk is not opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(page) != page.size() ||
        !file.flush()) {
        ShowMessage(ReplaceStar(GetText(2625, 2), LastHtmlFile), kMsgExclamation);
        return;
    }
    file.close();
    // The desktop's answer is not waited for.
    if (OpenUrlCall())
        OpenUrlCall()(QUrl::fromLocalFile(LastHtmlFile));
}

void ScriptForm::UpdateCaption()
{
    if (DesignerMode) {
        SetCaption(GetText(1780, 0) + QStringLiteral(" - ") + ScriptTitle);
        return;
    }
    if (EditedUFIndex < 0) {
        SetCaption(GetText(1780, 0));
        return;
    }
    const UserFunction& f = Model().UserFunctions[static_cast<size_t>(EditedUFIndex)];
    QStringList params;
    const int n = ClampedInt32(ValD(GetPar(f.Params, QStringLiteral("parn"))));
    // A broken count from a file names no more than the keys it could hold.
    for (int k = 0; k < std::min(n, 100); ++k)
        params << VarRef(GetPar(f.Params, QStringLiteral("parname") + QString::number(k)));
    SetCaption(f.Name + QStringLiteral(" (") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void ScriptForm::NewUserFunction(bool fromTree)
{
    DialogResults().DialogResult.clear();
    const QString name = InputText(
        GetText(2202, 1), QStringLiteral("My Function ") + QString::number(Model().UserFunctionCount + 1),
        false, QString(), false, QString());
    if (InputCancelled())
        return;
    AddUserFunction();
    ModelState& m = Model();
    // The new function is taken from the end of the list, at UserFunctionCount - 1. Its ID is
    // copied because f refers into the list, which may change while the function's own editor is
    // open.
    UserFunction& f = m.UserFunctions[static_cast<size_t>(m.UserFunctionCount - 1)];
    f.Name = name;
    const int32_t id = f.ID;
    EditUserFunction(id);
    if (EditedUFId > 0)
        EditedUFIndex = FindScriptIndex(EditedUFId);
    SetScriptTree();
    if (fromTree)
        ExpandNode(QStringLiteral("ufncs"));
}

void ScriptForm::OpenUserFunction(int32_t index)
{
    const ModelState& m = Model();
    int32_t id = 0;
    // A negative index means that no function was picked in the tree, so the chooser is asked. An
    // ID of 0 or below, such as the chooser's failure value -1, opens nothing.
    if (index < 0)
        id = SelectScript(0, QString());
    else if (index < m.UserFunctionCount && index < static_cast<int32_t>(m.UserFunctions.size()))
        id = m.UserFunctions[static_cast<size_t>(index)].ID;
    if (id > 0 && FindScriptIndex(id) >= 0)
        EditUserFunction(id);
    if (EditedUFId > 0)
        EditedUFIndex = FindScriptIndex(EditedUFId);
    SetScriptTree();
}

void ScriptForm::InsertFunctionCall()
{
    const int32_t id = SelectScript(0, QString());
    // The action code takes the function's ID, which stays the same when other functions are
    // deleted, unlike its place in the list.
    if (id > 0 && FindScriptIndex(id) >= 0)
        AddScriptLine(kLineAction, QStringLiteral("ufun") + QString::number(id));
}

void ScriptForm::FunctionTreeDblClick()
{
    ui::TreeNode* node = ScriptUFTree.SelectedItem();
    if (!node || !node->Key().startsWith(QLatin1String("ufun")) || DebugMode)
        return;
    const int32_t index = KeyToId(node->Key());
    const ModelState& m = Model();
    if (index < 0 || index >= m.UserFunctionCount || index >= static_cast<int32_t>(m.UserFunctions.size()))
        return;
    // AddScriptLine returns nothing, so a grown line count is the sign that a line was added and
    // not refused or cancelled.
    const size_t before = EditedLines.size();
    AddScriptLine(kLineAction,
                  QStringLiteral("ufun") + QString::number(m.UserFunctions[static_cast<size_t>(index)].ID));
    // The line's editor asks for the call's arguments, once the click is over.
    if (EditedLines.size() > before)
        PendingCommand = QStringLiteral("editline");
}

void ScriptForm::EditFunctionProps()
{
    if (EditedUFId <= 0)
        return;
    // Looked up afresh by ID, since a place found earlier is outdated once a function before it
    // has been deleted.
    EditedUFIndex = FindScriptIndex(EditedUFId);
    if (EditedUFIndex < 0)
        return;
    EditUserFunctionProps(Model().UserFunctions[static_cast<size_t>(EditedUFIndex)]);
    UpdateCaption();
    SetScriptTree();
}

void ScriptForm::DeleteEditedFunction()
{
    if (EditedUFId <= 0)
        return;
    EditedUFIndex = FindScriptIndex(EditedUFId);
    if (EditedUFIndex < 0)
        return;
    const QString& name = Model().UserFunctions[static_cast<size_t>(EditedUFIndex)].Name;
    if (ShowMessage(ReplaceStar(GetText(2206, 1), name), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
        return;
    // The function is not removed here: the window just leaves the mark "del" and closes, without
    // storing the script.
    CancelButt.SetTag(QStringLiteral("del"));
    ResetScriptEditorVars();
    Hide();
}

void ScriptForm::DeleteUserFunction(int32_t index)
{
    ModelState& m = Model();
    if (index < 0 || index >= m.UserFunctionCount || index >= static_cast<int32_t>(m.UserFunctions.size()))
        return;
    // f refers to the place, not the function: after the loop below it would mean the next
    // function, so it is not used from there on.
    const UserFunction& f = m.UserFunctions[static_cast<size_t>(index)];
    if (f.ID == EditedUFId) {
        DeleteEditedFunction();
        return;
    }
    // Its window would store it back, or act on an entry that has moved.
    if (UserFunctionOpen(f.ID)) {
        ShowMessage(ReplaceStar(GetText(2206, 2), f.Name), kMsgInformation);
        return;
    }
    if (ShowMessage(ReplaceStar(GetText(2206, 1), f.Name), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
        return;
    // The later functions move down by one and the count drops, while the vector keeps its size.
    // Deleting place 1 of 4 moves 2 to 1 and 3 to 2; the old entry at 3 remains beyond the count,
    // which is why a loop over the list has to stop at UserFunctionCount and not just at size().
    for (int32_t i = index; i < m.UserFunctionCount - 1; ++i)
        m.UserFunctions[static_cast<size_t>(i)] = m.UserFunctions[static_cast<size_t>(i) + 1];
    --m.UserFunctionCount;
    if (EditedUFId > 0)
        EditedUFIndex = FindScriptIndex(EditedUFId);
    SetScriptTree();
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
    // Cancelling gives the caller its own text back, so a single action is not turned into a
    // one-line script by merely looking at it. After OK the script is in ActionNow().
    if (form.CancelButt.Tag() == QLatin1String("1"))
        return text;
    return BuildActionStr(ActionNow());
}

int16_t WaitScriptDebugCommand()
{
    ScriptForm& shared = ui::Default<ScriptForm>();
    // A script that stops while the shared editor is open on a script of its own (a timer that
    // runs in the background) is shown in a window of its own: the editor keeps its lines.
    if (shared.Visible() && !shared.DebugInEditor) {
        auto own = std::make_unique<ScriptForm>();
        own->Init(QStringLiteral("debug"), 0, QString());
        own->DebugCommand = 0;
        own->Show(ui::vbModal);
        // The command is read before the window is unloaded, and the unique_ptr destroys the
        // window on return.
        const int16_t command = own->DebugCommand;
        own->Unload();
        return command;
    }
    ScriptForm& form = shared;
    form.Init(QStringLiteral("debug"), 0, QString());
    if (form.DebugInEditor) {
        // Cleared after Init and before the loop, or the command of an earlier stop would end this
        // one at once.
        form.DebugCommandGiven = false;
        // Sleeps until the next event rather than spinning; a window gone without a command
        // (the program ending) stops the run.
        while (!form.DebugCommandGiven && form.Visible())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!form.DebugCommandGiven)
            form.DebugCommand = kDebugStop;
    } else {
        // A command left from an earlier stop must not be returned if the window goes away without
        // a button being pressed.
        form.DebugCommand = 0;
        form.Show(ui::vbModal);
    }
    return form.DebugCommand;
}
