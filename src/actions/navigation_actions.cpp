// Actions that move through records and change what the main window shows: record moves of
// the host window, the folder's layout and table style, the panes, always-on-top and the
// current folder's name.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/view_arm_hooks.h"
#include "actions/param_values.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/folder_commands.h"
#include "data/template_fill.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "engine/database/view_state.h"
#include "platform/vb/vb_error.h"
#include "startup/dialog_results.h"

namespace {

// The prefix has to be exactly three characters long, because only the first three characters of
// the parameter are compared: "na2 x" matches "na2", while the shorter "na" matches none of the
// choices.
bool Begins(const QString& par, const char* prefix)
{
    return par.left(3) == QLatin1String(prefix);
}

void MoveRecord(ArmCall& call, int16_t direction)
{
    // As a late-bound call on a window without the procedure, the error goes to the caller.
    if (!ViewArmCalls().NavRecords(call.Host, direction))
        throw vb::VbError(438, QStringLiteral("Object doesn't support this property or method"));
}

void ChooseMove(ArmCall& call)
{
    const QString& choice = call.Pars[0];
    // The position in this table is the direction handed to MoveRecord, in the same order as the
    // codes in RunNavigationActions: "na3" gives 2, just as "nextrec" does.
    const char* moves[] = {"na1", "na2", "na3", "na4"};
    if (choice.isEmpty()) {
        MoveRecord(call, 0);
        return;
    }
    for (int16_t i = 0; i < 4; ++i)
        if (Begins(choice, moves[i])) {
            MoveRecord(call, i);
            return;
        }
    // These two choices are not record moves: they go back through the executor under another
    // action code, with the same parameters and context. A choice outside "na1" to "na6" leaves
    // the text empty and runs nothing.
    const QString history = Begins(choice, "na5")   ? QStringLiteral("historyb")
                            : Begins(choice, "na6") ? QStringLiteral("historyf")
                                                    : QString();
    if (!history.isEmpty())
        ExecuteAction(history, call.Pars, call.Rec, call.Host, call.Ctx, call.DebugMode, true);
}

void SetRootLayout(ArmCall& call)
{
    ModelState& m = Model();
    bool changed = false;
    // Only the first character is read, and the stored layout counts from zero: a parameter
    // starting with "3" is stored as 2. A leading "0" leaves the layout as it was.
    const double layout = ValD(call.Pars[0].left(1));
    if (layout > 0) {
        SetPar(m.RootNow.Params, QStringLiteral("root_layout"),
               QString::number(static_cast<int>(layout) - 1));
        changed = true;
    }
    const auto style = static_cast<int32_t>(ClampToLong(ValD(call.Pars[1])));
    // An ID that has no style slot is ignored, and the folder keeps its present style.
    if (TableStyleSlotById(style) >= 0) {
        m.RootNow.TableStyleID = style;
        if (m.NetMode == kNetClient)
            ViewArmCalls().KeepClientFolderStyle(m.RootNow.ID, style);
        changed = true;
    }
    // The same folder is set again, with the current record, only after a layout or style was
    // accepted.
    if (changed)
        EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
}

void SetPanes(ArmCall& call)
{
    ViewArmHooks& h = ViewArmCalls();
    if (Begins(call.Pars[0], "sss"))
        MainView().FoldersShown = true;
    else if (Begins(call.Pars[0], "hhh"))
        MainView().FoldersShown = false;
    // The second parameter works independently of the first. Any text other than these three
    // leaves the report view alone.
    if (Begins(call.Pars[1], "sss"))
        h.SetReportView(true, false);
    else if (Begins(call.Pars[1], "hhh"))
        h.SetReportView(false, false);
    else if (Begins(call.Pars[1], "ccc"))
        h.ClearQueryResults();
    // Runs after both choices, so the menu and the view are brought up to date from the new state.
    h.UpdateViewMenu();
    h.RefreshRootView(false);
}

void SetTopMost(ArmCall& call)
{
    const QString& choice = call.Pars[0];
    if (choice.isEmpty() || Begins(choice, "ac1"))
        ViewArmCalls().SetTopMost(false, false);
    else if (Begins(choice, "ac2"))
        ViewArmCalls().SetTopMost(false, true);
    else if (Begins(choice, "ac3"))
        ViewArmCalls().SetTopMost(true, false);
}

// The rename's prompt answers itself once with the given name; the answer is taken back
// whatever the rename did.
bool RenameWithPreset(const QString& name)
{
    // Has to be a named local: it must live until the rename has returned, and a temporary would
    // be gone before the prompt opens.
    const PresetAnswer preset(name);
    return RenameCurrentFolder();
}

void NameRoot(ArmCall& call)
{
    // Without a name the user is asked; otherwise the template is filled from the call's record
    // first. The result changes only on a successful rename.
    const bool renamed = call.Pars[0].isEmpty()
                             ? RenameCurrentFolder()
                             : RenameWithPreset(FillTemplateText(call.Pars[0], call.Rec, &call.Ctx, true));
    if (renamed)
        call.Result = QStringLiteral("1");
}

}  // namespace

void RunNavigationActions(ArmCall& call)
{
    const QString& code = call.Code;
    const char* moves[] = {"firstrec", "prevrec", "nextrec", "lastrec"};
    for (int16_t i = 0; i < 4; ++i)
        if (code == QLatin1String(moves[i])) {
            MoveRecord(call, i);
            return;
        }
    if (code == QLatin1String("navrec"))
        ChooseMove(call);
    else if (code == QLatin1String("root_layout"))
        SetRootLayout(call);
    else if (code == QLatin1String("layout"))
        SetPanes(call);
    else if (code == QLatin1String("topmost"))
        SetTopMost(call);
    else if (code == QLatin1String("nameroot"))
        NameRoot(call);
}
