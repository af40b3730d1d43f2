/*
 * Shows a paused script and turns a button press into a command number from 1 to 5.
 * WaitDebugCommand fills the form through Init and then waits in one of two ways: a loop over
 * DoEvents, or a modal window. CloseDebugWnd ends the wait in the matching way, so DebugFromEditor
 * must not change between the two.
 */
#include "windows/actions/script_debug_view.h"

#include "actions/action_trace.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "platform/ui/ui_core.h"
#include "startup/text_table.h"

namespace {
constexpr double kWidth = 9000;
constexpr double kHeight = 6600;
constexpr double kButtonWidth = 1600;
constexpr double kButtonHeight = 375;
}  // namespace

ScriptDebugForm::ScriptDebugForm() : ui::Window(QStringLiteral("ScriptForm"))
{
    ui::CommandButton* buttons[] = {&Debug1, &Debug2, &Debug3, &Debug4, &Debug5};
    // The lambda copies k, as the local array and the loop are gone when a click comes; Debug3
    // sends 3.
    for (int16_t k = 0; k < 5; ++k)
        buttons[k]->Click = [this, k] { CloseDebugWnd(static_cast<int16_t>(k + 1)); };
    ContinueButt.Click = [this] { CloseDebugWnd(1); };
}

void ScriptDebugForm::Form_Load()
{
    SetCaption(GetText(1795, 5));
    Move(Left(), Top(), kWidth, kHeight);
    ui::CommandButton* buttons[] = {&Debug1, &Debug2, &Debug3, &Debug4, &Debug5};
    for (int k = 0; k < 5; ++k) {
        buttons[k]->Move(120 + k * (kButtonWidth + 60), 120, kButtonWidth, kButtonHeight);
        buttons[k]->SetCaption(GetText(1795, k));
    }
    LinesList.Move(120, 600, 5400, kHeight - 1400);
    VarsList.Move(5640, 600, kWidth - 5880, kHeight - 1400);
    ContinueButt.Move(kWidth - kButtonWidth - 240, kHeight - 720, kButtonWidth, kButtonHeight);
    ContinueButt.SetCaption(GetText(1795, 0));
}

void ScriptDebugForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Closing the view stops nothing by itself: it continues, as the panel's button does.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // The window stays loaded, and command 1 ends the wait that would otherwise go on.
    cancel = 1;
    CloseDebugWnd(1);
}

void ScriptDebugForm::Init(const QString& mode)
{
    if (mode != QLatin1String("debug"))
        return;
    ScriptRunState& run = ScriptRun();
    // The lines are rebuilt only when the flag is set, and it is cleared here; other stops just
    // move the selection and refill the variables.
    if (run.DebugLinesSet) {
        run.DebugLinesSet = false;
        LinesList.Clear();
        for (int32_t i = 0; i < run.DebugLineCount && i < static_cast<int32_t>(run.DebugLines.size()); ++i)
            LinesList.AddItem(DebugLineText(i));
    }
    if (run.CurScriptLine >= 0 && run.CurScriptLine < LinesList.ListCount())
        LinesList.SetListIndex(run.CurScriptLine);
    VarsList.Clear();
    const ActionContext& vars = run.DebugContext;
    for (int32_t i = 0; i < vars.Count; ++i) {
        const ContextEntry& e = vars.Entries[static_cast<size_t>(i)];
        VarsList.AddItem(VarRef(e.Name) + QStringLiteral(" = ") + e.Value);
    }
}

void ScriptDebugForm::CloseDebugWnd(int16_t command)
{
    // Stored before the flag or Hide ends the wait, because WaitDebugCommand returns this value
    // next.
    DebugCommand = command;
    if (DebugFromEditor)
        DebugCommandReady = true;
    else
        Hide();
}

QString DebugLineText(int32_t index)
{
    const ScriptRunState& run = ScriptRun();
    if (index < 0 || index >= static_cast<int32_t>(run.DebugLines.size()))
        return QString();
    const ScriptLine& line = run.DebugLines[static_cast<size_t>(index)];
    // Four blanks a block level, so depth 2 gives eight; a negative depth counts as 0.
    const QString indent(4 * std::max<int>(0, GetBlockDepth(run.DebugLines, index)), QLatin1Char(' '));
    const QString shown = line.Kind == kLineAction ? DescribeAction(line.ActionText) : line.ActionText;
    const QString kind = line.Kind >= 1 && line.Kind <= 14 ? GetText(1796, line.Kind) : QString();
    // Only the text is trimmed, the indent in front of it stays.
    return indent + (kind.isEmpty() ? shown : kind + QLatin1Char(' ') + shown).trimmed();
}

int16_t WaitDebugCommand()
{
    ScriptDebugForm& form = ui::Default<ScriptDebugForm>();
    form.Init(QStringLiteral("debug"));
    if (form.DebugFromEditor) {
        // Cleared before the loop, or the press that ended the last stop would end this one at
        // once.
        form.DebugCommandReady = false;
        while (!form.DebugCommandReady)
            ui::DoEvents();
    } else {
        form.DebugCommand = 0;
        form.Show(ui::vbModal);
    }
    return form.DebugCommand;
}
