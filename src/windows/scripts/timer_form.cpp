/*
 * Lets the user edit the database timers in a modal window, writing each change straight into the
 * model's timer table. Choosing a tree node turns its key into an ID and then into a table index,
 * CurrentTimer, from which ShowTimer fills the panel. The control handlers go the other way and
 * store their value in that same timer, most of them through its parameter string. Both directions
 * share the m_showing flag, which keeps the filling of the controls from being taken for user
 * input. Adding or deleting a timer rebuilds the tree, and the database head is saved once the
 * window has closed.
 */
#include "windows/scripts/timer_form.h"

#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_module.h"
#include "engine/model/head_element.h"
#include "engine/model/model_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"
#include "engine/users/users_login.h"
#include "platform/ui/ui_core.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/script_launchers.h"

#include <algorithm>

namespace {
constexpr int kPeriods = 5;
constexpr int kWeekDays = 7;
constexpr int kSeparators = 5;
const QString kPer = QStringLiteral("per");

// Checks both the count and the storage, since a deletion lowers the count but leaves the storage
// as long as before. An index of -1, meaning no timer, gives null, so callers can pass
// CurrentTimer unchecked and test the result.
TimerDef* TimerAt(int16_t index)
{
    ModelState& m = Model();
    if (index < 0 || index >= m.TimerCount || static_cast<size_t>(index) >= m.Timers.size())
        return nullptr;
    return &m.Timers[static_cast<size_t>(index)];
}

// The editor hands back a "script" action even when OK closed it on no line at all.
bool HasScriptLines(const QString& action)
{
    // An action of another code counts as soon as its text is not empty. A "script" action needs a
    // first parameter longer than one character that parses into at least one line.
    const ActionCall call = ParseActionStr(action);
    if (call.Code != QLatin1String("script"))
        return !action.isEmpty();
    ScriptLines lines;
    return call.Params[0].size() > 1 && ParseScriptText(call.Params[0], lines) && !lines.empty();
}
}  // namespace

QString TimerNodeKey(int32_t id)
{
    // Timer 7 gets the key "timr7"; NodeClicked takes the ID back out of it with KeyToId.
    return QStringLiteral("timr") + QString::number(id);
}

TimerForm::TimerForm() : ui::Window(QStringLiteral("TimerForm"))
{
    // Element 0 of each control array exists from its declaration, so loading starts at 1 here and
    // in the loops below.
    tButt.Load(1);
    for (int i = 1; i < kSeparators; ++i)
        tSepPic.Load(i);
    for (int i = 1; i <= 5; ++i)
        tLab.Load(i);
    for (int i = 1; i < kPeriods; ++i)
        tPeriod.Load(i);
    for (int i = 1; i < kWeekDays; ++i)
        tWeekCheck.Load(i);

    tList.NodeClick = [this](ui::TreeNode* node) { NodeClicked(node); };
    tButt(0).Click = [this] { AddTimerButt_Click(); };
    tButt(1).Click = [this] { DeleteTimerButt_Click(); };
    ActButt.Click = [this] { ActButt_Click(); };
    tGrButt.Click = [this] { tGrButt_Click(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("timers.htm")); };
    CancelButt.Click = [this] { Hide(); };
    // The index is captured by value, because the handler runs long after the loop variable is
    // gone.
    for (int k = 0; k < kPeriods; ++k)
        tPeriod(k).Click = [this, k] { PeriodChosen(k); };
    for (int d = 0; d < kWeekDays; ++d)
        tWeekCheck(d).Click = [this, d] { WeekDayClicked(d); };

    // Like the handlers below, this one does nothing while ShowTimer fills the controls or when no
    // timer is shown; TimerAt cannot be null past the Writable test.
    tNameText.Change = [this] {
        if (!Writable())
            return;
        TimerDef* t = TimerAt(CurrentTimer);
        t->Title = tNameText.Text();
        UpdateTimerNode(t->ID);
    };
    EnabledCheck.Click = [this] {
        if (!Writable())
            return;
        TimerDef* t = TimerAt(CurrentTimer);
        t->Enabled = EnabledCheck.Value() == ui::vbChecked;
        UpdateTimerNode(t->ID);
    };
    DontCheckActiveCheck.Click = [this] {
        if (Writable())
            SetPar(ShownParams(), QStringLiteral("dont_check_active"),
                   QString::number(DontCheckActiveCheck.Value()));
    };
    tSecsText.Change = [this] {
        if (!Writable())
            return;
        // The box keeps what was typed; the setting never goes below five seconds.
        const double secs = std::max(5.0, ValD(tSecsText.Text()));
        // Typing 3 stores "5", and typing 7.5 stores "7.5".
        SetPar(ShownParams(), QStringLiteral("per_sec"), QString::number(secs, 'g', 15));
    };
    tTimeText.Change = [this] {
        if (Writable())
            SetPar(ShownParams(), QStringLiteral("per_time"), tTimeText.Text());
    };
    tDayCombo.Click = [this] {
        if (Writable() && tDayCombo.ListIndex() >= 0)
            SetPar(ShownParams(), QStringLiteral("per_day"), tDayCombo.List(tDayCombo.ListIndex()));
    };
    tGrCheck.Click = [this] {
        // Done before the Writable test, so the button follows the check box even when the box is
        // set by code.
        tGrButt.SetEnabled(tGrCheck.Value() == ui::vbChecked);
        if (Writable())
            SetPar(ShownParams(), QStringLiteral("only_for_groups"), QString::number(tGrCheck.Value()));
    };
}

void TimerForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    SetCaption(GetText(2170, 0));
    CancelButt.SetCaption(GetText(8, 0));
    CancelButt.SetCancel(true);
    HelpButt.SetCaption(GetText(5, 0));
    tNoLab.SetCaption(GetText(2182, 0));
    tNoLab.SetWordWrap(true);
    tButt(0).SetCaption(GetText(2172, 0));
    tButt(1).SetCaption(GetText(2172, 1));
    DontCheckActiveCheck.SetCaption(GetText(2177, 0));
    DontCheckActiveCheck.SetVisible(true);
    EnabledCheck.SetCaption(GetText(2178, 0));
    ActButt.SetCaption(GetText(2178, 3));
    tGrCheck.SetCaption(GetText(2185, 0));
    tGrButt.SetCaption(GetText(2185, 1));
    tLab(0).SetCaption(GetText(2174, 0));
    tLab(5).SetCaption(GetText(2174, 2));
    tLab(1).SetCaption(GetText(2174, 3) + QStringLiteral(":"));
    for (int k = 0; k < kPeriods; ++k)
        tPeriod(k).SetCaption(GetText(2176, k));
    for (int d = 0; d < kWeekDays; ++d)
        tWeekCheck(d).SetCaption(GetText(2179, d));
    // Day n sits at list index n - 1, which ShowTimer relies on when it selects the stored day.
    for (int day = 1; day <= 31; ++day)
        tDayCombo.AddItem(QString::number(day));
    tDayCombo.SetStyle(ui::vbComboDropdownList);

    // The list on the left, the settings panel on the right, the buttons below both.
    tList.Move(120, 120, 2700, 5760);
    // The hook may be unset or return null; the tree then gets no image list.
    if (const ui::ImageList* images =
            DialogMainWindowCalls().MenuImages ? DialogMainWindowCalls().MenuImages() : nullptr) {
        LoadIconToList(QStringLiteral("timer"));
        tList.SetImageList(images);
    }
    tButt(0).Move(120, 6000, 1290, 375);
    tButt(1).Move(1530, 6000, 1290, 375);
    tButt(1).SetVisible(true);
    tNoLab.Move(3060, 360, 4900, 900);
    tPic.Move(2940, 120, 5220, 5760);
    tPic.SetBorderStyle(0);

    const QString headings[kSeparators] = {GetText(2172, 2), GetText(2174, 1), GetText(2174, 5),
                                           GetText(2174, 4), QString()};
    const double sepTops[kSeparators] = {0, 1320, 3300, 4380, 5700};
    for (int i = 0; i < kSeparators; ++i) {
        // The last separator is only a thin closing line, 60 high, so it gets the form's look
        // instead of a heading.
        tSepPic(i).Move(0, sepTops[i], 5220, i == kSeparators - 1 ? 60 : 315);
        tSepPic(i).SetBorderStyle(0);
        tSepPic(i).SetVisible(true);
        if (i == kSeparators - 1)
            ApplyFormLook(tSepPic(i));
        else
            ApplyControlBackground(tSepPic(i), headings[i], false, true, true, QString(), 0);
    }
    tLab(0).Move(120, 420, 1000, 255);
    tNameText.Move(1140, 390, 3960, 315);
    EnabledCheck.Move(120, 780, 4980, 255);
    DontCheckActiveCheck.Move(120, 1020, 4980, 255);
    // Each period kind on a row of its own, with the control it uses beside it.
    for (int k = 0; k < kPeriods; ++k) {
        // Rows are 300 apart: kind 1 lies at 2040, level with the seconds box, and kind 3 at 2640,
        // level with the day list. A change to this step must move those controls too.
        tPeriod(k).Move(120, 1740 + k * 300, 2700, 255);
        tPeriod(k).SetVisible(true);
    }
    tLab(1).Move(2940, 2070, 1000, 255);
    tSecsText.Move(3960, 2040, 900, 315);
    tDayCombo.Move(2940, 2640, 900, 315);
    for (int d = 0; d < kWeekDays; ++d) {
        tWeekCheck(d).Move(120 + d * 735, 3720, 720, 255);
        tWeekCheck(d).SetVisible(true);
    }
    tLab(5).Move(120, 4050, 1000, 255);
    tTimeText.Move(1140, 4020, 1440, 315);
    ActButt.Move(120, 4740, 1800, 375);
    tGrCheck.Move(120, 5190, 3600, 255);
    tGrButt.Move(3900, 5130, 1200, 375);
    tGrLab.Move(120, 5430, 4980, 255);
    for (int i : {0, 1, 5})
        tLab(i).SetVisible(true);
    HelpButt.Move(5400, 6000, 1290, 375);
    CancelButt.Move(6870, 6000, 1290, 375);
    Move((ui::ScreenWidth() - 8400) / 2, (ui::ScreenHeight() - 7050) / 2, 8400, 7050);
}

void TimerForm::Init()
{
    // Forgets the old index first, then shows the first timer, as ID 0 asks for no particular one.
    CurrentTimer = -1;
    FillTimerList(0);
}

void TimerForm::FillTimerList(int32_t id)
{
    const ModelState& m = Model();
    // Without timers the settings panel gives way to the notice label, and there is nothing to
    // delete.
    const bool any = m.TimerCount > 0;
    tPic.SetVisible(any);
    tNoLab.SetVisible(!any);
    tButt(1).SetEnabled(any);
    tList.Clear();
    for (int16_t i = 0; i < m.TimerCount && static_cast<size_t>(i) < m.Timers.size(); ++i) {
        const TimerDef& t = m.Timers[static_cast<size_t>(i)];
        // A damaged head may repeat an ID: the first timer with it is the one listed.
        if (!tList.Node(TimerNodeKey(t.ID)))
            tList.AddRoot(TimerNodeKey(t.ID), t.Title, QStringLiteral("timer"));
    }
    if (!any) {
        CurrentTimer = -1;
        return;
    }
    // An ID that is not in the tree falls back to the first node, just as an ID below 1 does.
    ui::TreeNode* node = id >= 1 ? tList.Node(TimerNodeKey(id)) : nullptr;
    if (!node && !tList.Nodes().empty())
        node = tList.Nodes().front();
    tList.SetSelectedItem(node);
    // The direct call sets CurrentTimer and fills the panel for the node just selected.
    NodeClicked(tList.SelectedItem());
}

void TimerForm::NodeClicked(ui::TreeNode* node)
{
    // The index is worked out from the ID at each click and not kept in the node, since a deletion
    // shifts the later timers. A null node leaves CurrentTimer as it was.
    if (Model().TimerCount > 0 && node)
        CurrentTimer = GetTimerIndex(KeyToId(node->Key()));
    ShowTimer();
}

void TimerForm::UpdateTimerNode(int32_t id)
{
    // Both lookups can fail: the timer may have left the table, or its ID may have no node. In
    // either case nothing is changed.
    const int16_t index = GetTimerIndex(id);
    if (ui::TreeNode* node = tList.Node(TimerNodeKey(id)); node && index >= 0)
        node->SetText(Model().Timers[static_cast<size_t>(index)].Title);
}

bool TimerForm::Writable() const
{
    // The flag is false for all user input and true only inside ShowTimer.
    return !m_showing && TimerAt(CurrentTimer) != nullptr;
}

QString& TimerForm::ShownParams()
{
    // Dereferences without a test, so a caller must first know that CurrentTimer is valid, through
    // Writable or TimerAt. The reference points into the table's storage and must not be kept
    // while the table may change.
    return TimerAt(CurrentTimer)->Params;
}

void TimerForm::ShowTimer()
{
    const TimerDef* t = TimerAt(CurrentTimer);
    if (!t)
        return;
    // Showing a timer fills the controls only: nothing goes back into the table.
    m_showing = true;
    const QString& p = t->Params;
    DontCheckActiveCheck.SetValue(GetParLong(p, QStringLiteral("dont_check_active")) != 0 ? ui::vbChecked
                                                                                          : ui::vbUnchecked);
    tNameText.SetText(t->Title);
    int kind = static_cast<int>(GetParLong(p, kPer));
    // A missing, blank or out-of-range period is shown as kind 1. The blank test is needed because
    // 0 is itself a valid kind. The choice affects the display only; the stored setting stays
    // until the user clicks a period.
    if (kind < 0 || kind >= kPeriods || GetPar(p, kPer).trimmed().isEmpty())
        kind = 1;
    tPeriod(kind).SetValue(true);
    EnablePeriodControls(kind);
    tSecsText.SetText(GetPar(p, QStringLiteral("per_sec")));
    int day = static_cast<int>(GetParLong(p, QStringLiteral("per_day")));
    // A day outside 1 to 31 is shown as day 1, so the list index stays between 0 and 30: day 31
    // selects index 30.
    if (day < 1 || day > 31)
        day = 1;
    tDayCombo.SetListIndex(day - 1);
    const QString week = GetPar(p, QStringLiteral("per_week"));
    // Character d belongs to check box d, so "0100000" ticks only the second box. Past the end of
    // a short or empty string mid() gives an empty string, which leaves the box unticked.
    for (int d = 0; d < kWeekDays; ++d)
        tWeekCheck(d).SetValue(week.mid(d, 1) == QLatin1String("1") ? ui::vbChecked : ui::vbUnchecked);
    tTimeText.SetText(GetPar(p, QStringLiteral("per_time")));
    EnabledCheck.SetValue(t->Enabled ? ui::vbChecked : ui::vbUnchecked);
    tGrLab.SetCaption(GroupNamesFromList(GetPar(p, QStringLiteral("groups"))));
    tGrCheck.SetValue(GetParLong(p, QStringLiteral("only_for_groups")) != 0 ? ui::vbChecked
                                                                            : ui::vbUnchecked);
    tGrButt.SetEnabled(tGrCheck.Value() == ui::vbChecked);
    // Must be cleared on the way out, or Writable would refuse all later input.
    m_showing = false;
}

// Kind 1 uses the seconds, kind 2 the week days and the time, kind 3 the day of the month and the
// time. Kinds 0 and 4 use none of these controls, so all are disabled.
void TimerForm::EnablePeriodControls(int kind)
{
    tSecsText.SetEnabled(kind == 1);
    tLab(1).SetEnabled(kind == 1);
    for (int d = 0; d < kWeekDays; ++d)
        tWeekCheck(d).SetEnabled(kind == 2);
    tDayCombo.SetEnabled(kind == 3);
    tTimeText.SetEnabled(kind == 2 || kind == 3);
    tLab(5).SetEnabled(kind == 2 || kind == 3);
}

void TimerForm::PeriodChosen(int kind)
{
    // Only the button that is now chosen may store its kind; a click that leaves it off is
    // ignored.
    if (!tPeriod(kind).Value())
        return;
    EnablePeriodControls(kind);
    if (Writable())
        SetPar(ShownParams(), kPer, QString::number(kind));
}

void TimerForm::WeekDayClicked(int day)
{
    if (!Writable())
        return;
    QString week = GetPar(ShownParams(), QStringLiteral("per_week"));
    // Writing at index 0 to 6 needs all seven characters. With an empty setting, ticking day 2
    // gives "0010000".
    if (week.size() < kWeekDays)
        week = QStringLiteral("0000000");
    week[day] = tWeekCheck(day).Value() == ui::vbChecked ? QLatin1Char('1') : QLatin1Char('0');
    SetPar(ShownParams(), QStringLiteral("per_week"), week);
}

void TimerForm::tGrButt_Click()
{
    if (!TimerAt(CurrentTimer))
        return;
    // The picker starts from the stored group list, and its answer goes both into the parameters
    // and, as names, into the label.
    const QString groups = SelectGroup(GetPar(ShownParams(), QStringLiteral("groups")));
    SetPar(ShownParams(), QStringLiteral("groups"), groups);
    tGrLab.SetCaption(GroupNamesFromList(groups));
}

void TimerForm::ActButt_Click()
{
    TimerDef* t = TimerAt(CurrentTimer);
    if (!t)
        return;
    // The ID is copied before the editor opens, because the pointer may no longer fit the table
    // afterwards. If the timer has disappeared by then, the edited script is dropped.
    const int32_t id = t->ID;
    const QString script = EditScript(t->Script);
    // The editor may have run scripts that changed the table: find the timer again.
    if (TimerDef* again = TimerAt(GetTimerIndex(id))) {
        again->Script = script;
        CurrentTimer = GetTimerIndex(id);
    }
    ShowTimer();
}

void TimerForm::AddTimerButt_Click()
{
    const ModelState& m = Model();
    bool ok = false;
    // The suggested title carries the next number: with three timers in the table it is 4.
    const QString title =
        InputText(GetText(2180, 0), ReplaceStar(GetText(2170, 2), m.TimerCount + 1), false, ok);
    if (!ok || title.isEmpty())
        return;
    const QString script = EditScript(QString());
    // The table is touched only after both the title and the script are there, so giving up at
    // either step leaves no half-made timer behind.
    if (!HasScriptLines(script))
        return;
    const int32_t id = AddTimer();
    // The new timer is taken from the last counted place, and its ID then makes the rebuilt tree
    // select it.
    TimerDef& t = Model().Timers[static_cast<size_t>(Model().TimerCount - 1)];
    t.Script = script;
    t.Enabled = true;
    t.Title = title;
    FillTimerList(id);
}

void TimerForm::DeleteTimerButt_Click()
{
    const TimerDef* t = TimerAt(CurrentTimer);
    if (!t)
        return;
    // Any answer but yes, including cancel, keeps the timer.
    if (ShowMessage(ReplaceStar(GetText(2180, 1), t->Title), kMsgQuestion + kMsgYesNoCancel) != kMsgYes)
        return;
    ModelState& m = Model();
    // The table keeps its storage; only the count goes down.
    for (int16_t i = CurrentTimer; i + 1 < m.TimerCount; ++i)
        m.Timers[static_cast<size_t>(i)] = m.Timers[static_cast<size_t>(i + 1)];
    --m.TimerCount;
    // The old index now means another timer or none, so it is dropped before the first timer is
    // shown.
    CurrentTimer = -1;
    FillTimerList(0);
}

void TimerForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box only hides the window, which ends the modal Show; ShowTimersWindow still holds
    // the form and unloads it itself. Other unload modes go through.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    Hide();
}

void ShowTimersWindow()
{
    TimerForm* form = ui::New<TimerForm>();
    // Load comes before Init, because filling the tree and panel needs the day list and icons that
    // Form_Load prepares.
    form->Load();
    form->Init();
    form->Show(ui::vbModal);
    form->Unload();
    // The timers live in the database head: keep the changes if the program ends abruptly.
    SaveHeadEl(Model().DatabaseNow);
}
