/*
 * Turns the user's clicks and keys on the record pane and the report lists into commits, record
 * display, menus and queries. WireRecordPane attaches the handlers; several of them act through a
 * table of replaceable hooks, whose working entries come from Defaults. Query buttons and menu
 * items carry the query's ID as text in their tag, and it is read at the moment of the click. The
 * handlers work on the model's current record itself, so a query receives that record and not a
 * copy.
 */
#include "windows/mainwin/record_pane_events.h"
#include "common/hook_table.h"

#include "common/number_text.h"
#include "engine/database/view_state.h"
#include "actions/query_runner.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/pane_control_events.h"
#include "windows/mainwin/pane_element_events.h"
#include "platform/vb/module_reset.h"
#include "windows/render/record_confirm.h"
#include "windows/render/record_show.h"
#include "windows/records/element_operations.h"
#include "windows/render/root_view.h"
#include "startup/event_report.h"

#include <cmath>

namespace {

// Compared for equality, so Ctrl held together with another modifier does not count.
constexpr int kCtrlAlone = 2;
constexpr int kRightButton = 2;

void NotAvailable(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}

RecordPaneHooks Defaults()
{
    RecordPaneHooks h;
    // The pane's record menu is for the record shown, whatever the lists have selected.
    h.PopUpRecordMenu = [] {
        if (MainWindowLoaded())
            PopUpRecordMenuNow(MainWindow(), true, false);
    };
    h.ToolbarButtonValue = [](const QString& key) {
        // A missing window or button reads as 0, which the shortcut then toggles to 1.
        const ui::ToolbarButton* b = MainWindowLoaded() ? MainWindow().RTBoxBar.Button(key) : nullptr;
        return b ? b->Value() : 0;
    };
    h.RTFToolbarClick = [](const QString& key, int value) {
        // The button is set before the formatting is applied, so it shows the new state also when
        // the press came from the keyboard. The call after it is the free function, not this hook
        // again.
        if (ui::ToolbarButton* b = MainWindowLoaded() ? MainWindow().RTBoxBar.Button(key) : nullptr)
            b->SetValue(value);
        RTFToolbarClick(key, value);
    };
    h.RunQueryByID = [](int32_t id, RecordData& record) { RunQueryByID(id, record); };
    h.PrintCurrentRecord = [] { NotAvailable("PrintCurrentRecord"); };
    h.ShowReportDialog = [] { NotAvailable("ShowReportDialog"); };
    return h;
}

RecordPaneHooks& Hooks()
{
    // Built on the first call and kept from then on. The two entries under ZYM_HOOK are those
    // whose default does no more than report that it is not available.
    static HookTable<RecordPaneHooks> table(
        "RecordPaneHooks", Defaults(),
        {ZYM_HOOK_SEAM(RecordPaneHooks, PopUpRecordMenu), ZYM_HOOK_SEAM(RecordPaneHooks, ToolbarButtonValue),
         ZYM_HOOK_SEAM(RecordPaneHooks, RTFToolbarClick), ZYM_HOOK_SEAM(RecordPaneHooks, RunQueryByID),
         ZYM_HOOK(RecordPaneHooks, PrintCurrentRecord), ZYM_HOOK(RecordPaneHooks, ShowReportDialog)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

int32_t IdOfTag(const QString& tag)
{
    // Rounded, not cut off: a value read as 11.9999999 still gives 12.
    return static_cast<int32_t>(std::lround(ValD(tag)));
}

}  // namespace

RecordPaneHooks& RecordPaneCalls()
{
    return Hooks();
}

void ResetRecordPaneHooks()
{
    // Assigned in place, so a reference obtained earlier from RecordPaneCalls stays valid and now
    // reaches the defaults.
    Hooks() = Defaults();
}

void RecordPaneClick()
{
    CommitCurrentRecord(true, true);
}

void RecordPaneMouseDown(int button)
{
    // A negative ID opens no menu; 0 does.
    if (button == kRightButton && Model().RecordNow.ID >= 0)
        Hooks().PopUpRecordMenu();
}

void FormsSwitchMouseUp(int button)
{
    RecordPaneMouseDown(button);
}

void RecordRefreshClick()
{
    frSetRecord(Model().RecordNow.ID, false, false, false);
}

QString RichTextShortcutButton(int keyCode, int shift)
{
    if (shift != kCtrlAlone)
        return {};
    // 66 and 85 are the key codes of the letters B and U.
    if (keyCode == 66)
        return QStringLiteral("b");
    if (keyCode == 85)
        return QStringLiteral("u");
    return {};
}

int ToggledButtonValue(int value)
{
    return value == 1 ? 0 : 1;
}

void RichTextKeyDown(int keyCode, int shift)
{
    const QString key = RichTextShortcutButton(keyCode, shift);
    if (key.isEmpty())
        return;
    // The default click hook stores the new value in the button, so the next press reads it back:
    // 0 becomes 1, then 1 becomes 0.
    Hooks().RTFToolbarClick(key, ToggledButtonValue(Hooks().ToolbarButtonValue(key)));
}

void RefreshReportButtonClick(const QString& buttonTag)
{
    Hooks().RunQueryByID(IdOfTag(buttonTag), Model().RecordNow);
}

void ReportListMenuClick(int index)
{
    // Item 1 is a switch and asks for the opposite of the view shown now. An index without a case,
    // such as 3, does nothing.
    switch (index) {
    case 1:
        SetReportView(!MainView().QueryResultsShown, false);
        break;
    case 2:
        Hooks().PrintCurrentRecord();
        break;
    case 4:
        Hooks().ShowReportDialog();
        break;
    default:
        break;
    }
}

void SavedQueryMenuClick(const QString& itemTag)
{
    Hooks().RunQueryByID(IdOfTag(itemTag), Model().RecordNow);
}

void WireRecordPane(MainForm& w)
{
    for (ui::Control* c :
         {static_cast<ui::Control*>(&w.Pane.BackPic), static_cast<ui::Control*>(&w.Pane.MainPic),
          static_cast<ui::Control*>(&w.RecordBarPic)}) {
        // A handler that is already set is kept, so whatever must take precedence has to be
        // attached before this runs.
        if (!c->Click)
            c->Click = [] { RecordPaneClick(); };
    }
    if (!w.Pane.BackPic.MouseDown)
        w.Pane.BackPic.MouseDown = [](int button, int, double, double) { RecordPaneMouseDown(button); };
    if (!w.Pane.FormsSwitch.MouseUp)
        w.Pane.FormsSwitch.MouseUp = [](int button, int, double, double) { FormsSwitchMouseUp(button); };
    // The tag is read from the first button at the click, whichever index was pressed, so a query
    // assigned after the wiring is the one that runs.
    w.RefreshRepButt.On(&ui::Control::Click,
                        [&w](int) { RefreshReportButtonClick(w.RefreshRepButt(0).Tag()); });
    // Set without a test, so it replaces an earlier handler.
    w.mnuRep2.Click = [&w](int index) { SavedQueryMenuClick(w.mnuRep2(index).Tag()); };
    WirePaneControls(w);
    WirePaneElementEvents(w);
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordPaneHooks)
