/*
 * Turns clicks and text changes on the record pane's controls into tags, stored results and hook
 * calls. WirePaneControls attaches the handlers; pop-up menus and folder commands go through a
 * replaceable hook table. The folder pane works in two steps: a mouse release leaves the zone in
 * the tag of RootInfPic, and a double-click reads it back. Script results gather in one static
 * state whose index moves on with each text change.
 */
#include "windows/mainwin/pane_control_events.h"
#include "common/hook_table.h"

#include "common/sort_keys.h"
#include "data/folder_commands.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/database/work_mode_state.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_pane_events.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"

namespace {

constexpr int kRightButton = 2;

struct PictureItem {
    const char* name;
    const char* word;
};
constexpr PictureItem kPictureItems[] = {
    {"mnuPicChange", "change"},  {"mnuPicScan", "scan"}, {"mnuPicClip", "clip"},
    {"mnuPicClipTo", "clip_to"}, {"mnuPicEdit", "edit"}, {"mnuPicDelete", "del"},
    {"mnuPicFullsize", "show"},
};

PaneControlHooks Defaults()
{
    PaneControlHooks h;
    h.PopUpFolderMenu = [](MainForm& w) { w.PopupMenu(w.mnuFolder); };
    h.PopUpReportMenu = [](MainForm& w) { w.PopupMenu(w.mnuREp); };
    // A zone outside these four, such as an empty tag, matches no branch and runs nothing.
    h.FolderZoneCommand = [](const QString& zone) {
        if (zone == QLatin1String("ico"))
            ChangeFolderIcon();
        else if (zone == QLatin1String("name"))
            RenameCurrentFolder();
        else if (zone == QLatin1String("col"))
            ChangeFolderColour();
        else if (zone == QLatin1String("info"))
            EditFolderDescription();
    };
    return h;
}

PaneControlHooks& Hooks()
{
    static HookTable<PaneControlHooks> table("PaneControlHooks", Defaults(),
                                             {ZYM_HOOK_SEAM(PaneControlHooks, PopUpFolderMenu),
                                              ZYM_HOOK_SEAM(PaneControlHooks, PopUpReportMenu),
                                              ZYM_HOOK_SEAM(PaneControlHooks, FolderZoneCommand)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

ScriptResultState& Box()
{
    static ScriptResultState state;
    return state;
}

}  // namespace

PaneControlHooks& PaneControlCalls()
{
    return Hooks();
}

void ResetPaneControlHooks()
{
    Hooks() = Defaults();
}

ScriptResultState& ScriptResultBox()
{
    return Box();
}

void ResetScriptResultBox()
{
    Box() = ScriptResultState{};
}

QString PictureMenuWord(const QString& itemName)
{
    for (const PictureItem& item : kPictureItems) {
        if (itemName == QLatin1String(item.name))
            return QString::fromLatin1(item.word);
    }
    return {};
}

QString FolderInfoZone(double x, double y, double twipsX, double twipsY, int32_t nameWidth)
{
    // The limits are exclusive. With 15 twips per pixel and a name 1200 wide, the top row is y
    // below 300; in it x below 300 gives "ico", below 1575 (375 + 1200) "name", and the rest
    // "col". y = 300 is already "info".
    if (y < 20 * twipsY) {
        if (x < 20 * twipsX)
            return QStringLiteral("ico");
        if (x < 25 * twipsX + nameWidth)
            return QStringLiteral("name");
        return QStringLiteral("col");
    }
    return QStringLiteral("info");
}

void ScriptResultTextChange(const QString& text)
{
    // Each change uses up one index, stored or not. From -1, the first change just moves the index
    // to 0 and the second lands in entry 0.
    ScriptResultState& s = Box();
    if (s.ScriptResultIndex >= 0) {
        // Growing fills the gap with empty strings: index 2 on an empty list gives three entries.
        if (s.ScriptResults.size() <= s.ScriptResultIndex)
            s.ScriptResults.resize(s.ScriptResultIndex + 1);
        s.ScriptResults[s.ScriptResultIndex] = SafeRight(text, static_cast<int32_t>(text.size()) - 4);
    }
    ++s.ScriptResultIndex;
}

void RootInfPicMouseUp(MainForm& w, int button, double x, double y)
{
    // Set for whichever button was released, and before the menu opens, so that the menu's
    // commands and a later double-click can both find the zone of this point.
    w.RootInfPic.SetTag(FolderInfoZone(x, y, Globals().TwipsX, Globals().TwipsY, Box().RootNameWidth));
    if (button == kRightButton)
        Hooks().PopUpFolderMenu(w);
}

void RootInfPicDblClick(MainForm& w)
{
    if (!WorkMode().FolderEditAllowed)
        return;
    Hooks().FolderZoneCommand(w.RootInfPic.Tag());
}

void LabelClick(MainForm& w, int)
{
    SafeSetFocus(w.Pane.MainPic);
    if (w.Pane.MainPic.Click)
        w.Pane.MainPic.Click();
}

void LabelMouseDown(MainForm& w, int index, int button, int shift, double x, double y)
{
    SafeSetFocus(w.Pane.MainPic);
    // The press arrives relative to the label; adding the label's corner gives the canvas point,
    // so x = 45 in a label at 600 becomes 645.
    const ui::Label& label = w.Pane.SomeLabel(index);
    if (w.Pane.MainPic.MouseDown)
        w.Pane.MainPic.MouseDown(button, shift, label.Left() + x, label.Top() + y);
}

void ReportPicClick(MainForm& w)
{
    if (w.mnuREp.Visible())
        Hooks().PopUpReportMenu(w);
}

void WirePaneControls(MainForm& w)
{
    for (ui::Menu* item : {&w.mnuPicChange, &w.mnuPicScan, &w.mnuPicClip, &w.mnuPicClipTo, &w.mnuPicEdit,
                           &w.mnuPicDelete, &w.mnuPicFullsize}) {
        // The closure holds a reference to the form and a pointer to one of its menus, so the form
        // must outlive its handlers.
        item->Click = [&w, item] { w.mnPic.SetTag(PictureMenuWord(item->Name())); };
    }
    w.Pane.SomeLabel.On(&ui::Control::Click, [&w](int index) { LabelClick(w, index); });
    w.Pane.SomeLabel.On(&ui::Control::MouseDown, [&w](int index, int button, int shift, double x, double y) {
        LabelMouseDown(w, index, button, shift, x, y);
    });
    w.RootInfPic.MouseUp = [&w](int button, int, double x, double y) { RootInfPicMouseUp(w, button, x, y); };
    w.RootInfPic.DblClick = [&w] { RootInfPicDblClick(w); };
    // A handler set earlier is kept, so one that should replace this default has to be in place
    // before the call or be assigned over it later.
    if (!w.Pane.MainPic.MouseDown)
        w.Pane.MainPic.MouseDown = [](int button, int, double, double) { RecordPaneMouseDown(button); };
    w.VBScriptResultText.SetVisible(false);
    w.VBScriptResultText.Change = [&w] { ScriptResultTextChange(w.VBScriptResultText.Text()); };
    if (!w.ReportPic.Click)
        w.ReportPic.Click = [&w] { ReportPicClick(w); };
}

ZYM_REGISTER_RESET(kResetWindows, ResetPaneControlHooks)
ZYM_REGISTER_RESET(kResetWindows, ResetScriptResultBox)
