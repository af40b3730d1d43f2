// What the user does with the button bars: clicks, drop-down menus and their choices, and
// the right click that edits a bar.
#include "windows/mainwin/user_button_bars.h"

#include "actions/action_executor.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "actions/query_runner.h"
#include "windows/dialogs/progress_line.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "engine/model/toolbar_def.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/key_names.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_services.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window.h"
#include "platform/vb/vb_number.h"
#include "windows/render/record_views.h"
#include "startup/message_box.h"

#include <QApplication>

namespace {

constexpr auto kListChoiceTag = "ksEnterVarList";

void RunEntry(int16_t bar, int16_t index)
{
    const ToolbarDef& def = Toolbars()[static_cast<size_t>(bar)];
    if (index < 0 || index >= def.ButtonCount || index >= static_cast<int16_t>(def.Buttons.size()))
        return;
    RunActionStr(def.Buttons[static_cast<size_t>(index)].ActionText, &Model().RecordNow,
                 MainWindow().Widget(), false);
}

// Fills the drop-down menu with the entries after button i that the user may see; the
// number of lines shown.
int FillDropDown(MainForm& w, const ToolbarDef& def, int16_t i)
{
    for (int k : w.ubMenuItem.Indexes())
        if (k != 0)
            w.ubMenuItem.Unload(k);
    int m = 0;
    for (int j : DropDownEntries(def, i)) {
        const ToolbarButton& b = def.Buttons[static_cast<size_t>(j)];
        if (!IsAllowedForGroups(b.ItemParams, false))
            continue;
        if (m != 0)
            w.ubMenuItem.Load(m);
        ui::Menu& item = w.ubMenuItem(m);
        item.SetCaption(b.ItemKind == kBarSeparator
                            ? QStringLiteral("-")
                            : b.Caption + QLatin1Char('\t') + HotKeyToText(static_cast<uint16_t>(b.HotKey)));
        item.SetTag(QString::number(j));
        item.SetVisible(true);
        ++m;
    }
    return m;
}

void EditFolderBar(int16_t index)
{
    RootData& root = Model().RootNow;
    if (GetParLong(root.Params, QStringLiteral("root_toolbar_show")) != 1) {
        BarBeep();
        return;
    }
    EditToolbar(1, index);
    SetPar(root.Params, QStringLiteral("root_toolbar"), ToolbarToText(Toolbars()[1]));
    frSetRoot(root.ID, 0, false);
}

void EditReportBar(int16_t index)
{
    const int32_t queryID = QueryRunModule().ResultListQueryIDs[1];
    const int16_t slot = FindQueryIndex(queryID, false);
    if (slot <= 0)
        return;
    EditToolbar(2, index);
    SetPar(Model().DatabaseNow.Queries[static_cast<size_t>(slot)].Params, QStringLiteral("rep_toolbar"),
           ToolbarToText(Toolbars()[2]));
    RunQueryByID(queryID, Model().RecordNow);
}

}  // namespace

void BarBeep()
{
    if (MessageBoxes().Beep)
        MessageBoxes().Beep();
    else
        QApplication::beep();
}

void ClickUserButton(int16_t bar, int16_t index)
{
    if (bar < 0 || bar >= kUserBarCount || index < 0)
        return;
    MainForm& w = MainWindow();
    const ToolbarDef& def = Toolbars()[static_cast<size_t>(bar)];
    const ButtonSlot& slot =
        UserButtonBars().ButtonLayout[static_cast<size_t>(bar)].Slots[static_cast<size_t>(index)];
    if (slot.HasMenu) {
        // A menu whose every line is hidden from this user is not shown: its first line
        // would still hold an entry of an earlier menu.
        if (FillDropDown(w, def, index) == 0)
            return;
        MainTimers().DropDownBar = bar;
        const ui::PictureBox& pic = w.ubPic(bar);
        w.PopupMenu(w.ubDropDown, pic.Left() + slot.Left,
                    pic.Top() + UserButtonBars().BarHeights[static_cast<size_t>(bar)]);
        return;
    }
    if (!ProgressLine().ProgressState)
        RunEntry(bar, index);
}

void RunMenuButton(int16_t bar, int16_t index)
{
    if (bar < 0 || bar >= kUserBarCount || index < 0 || ProgressLine().ProgressState)
        return;
    RunEntry(bar, index);
}

void ubMenuItem_Click(int index)
{
    MainForm& w = MainWindow();
    const QString tag = w.ubMenuItem(index).Tag();
    if (tag == QLatin1String(kListChoiceTag)) {
        w.ubDropDown.SetTag(QString::number(index));
        return;
    }
    MainTimers().PendingMenuButton = static_cast<int16_t>(vb::CInt(ValD(tag)));
}

void ubPic_MouseDown(int16_t bar, int button, int, double x, double y)
{
    UpdateHover(bar, x, y, button);
}

void ubPic_MouseMove(int16_t bar, int button, int, double x, double y)
{
    UpdateHover(bar, x, y, button);
}

void ubPic_MouseUp(int16_t bar, int button, int, double x, double y)
{
    if (button == 1) {
        UpdateHover(bar, x, y, button);
        ReleaseUserButton(bar, 0);
        return;
    }
    if (button != 2)
        return;
    const int16_t index = HitTestButton(bar, x, y);
    if (bar == 0)
        EditToolbar(0, index);
    else if (bar == 1)
        EditFolderBar(index);
    else if (bar == 2)
        EditReportBar(index);
}
