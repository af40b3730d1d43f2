/*
 * Keeps a queue of notices and shows one of them at a time in the main window's panel.
 * ShowNotification appends an entry, NextUnreadNotification picks which one is current and shows
 * the panel, and DrawNotifyPanel copies the result of ComputeNotifyPanel to the controls. Clicks
 * on the links change the read marks or the panel's visibility and then redraw, so the counter
 * follows. All of them share one state object, which works without a main window too. Visibility
 * has to be set before drawing, because the drawing depends on it.
 */
#include "windows/mainwin/notifications.h"

#include "actions/action_executor.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "engine/users/help_access.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"

#include <QLocale>
#include <algorithm>
#include <QTime>

#include "platform/vb/module_reset.h"

namespace {

NotificationState& Instance()
{
    static NotificationState state;
    return state;
}

constexpr ui::Color kPanelColour = 0xF0F0F0;  // RGB(240, 240, 240)

bool PanelVisible()
{
    // With a window loaded the control itself decides, since the layout hides it without touching
    // PanelShown.
    if (MainWindowLoaded())
        return MainWindow().NotifyPic.Visible();
    return Instance().PanelShown;
}

void SetPanelVisible(bool shown)
{
    Instance().PanelShown = shown;
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    w.NotifyPic.SetVisible(shown);
    if (shown)
        w.NotifyPic.ZOrder(0);
}

NotifyEntry* Current()
{
    // The range test also covers the empty queue: index 0 with count 0 gives null. The pointer
    // goes stale once the vector is resized or the state is reset.
    NotificationState& s = Instance();
    if (s.CurrentNotification < 0 || s.CurrentNotification >= s.NotificationCount)
        return nullptr;
    return &s.Notifications[static_cast<size_t>(s.CurrentNotification)];
}

void MarkCurrentRead()
{
    if (NotifyEntry* e = Current())
        e->Read = true;
}

}  // namespace

NotificationState& Notifications()
{
    return Instance();
}

// Puts back the 11 blank slots and PanelShown false, but leaves the controls as they are until the
// next draw.
void ResetNotifications()
{
    Instance() = NotificationState();
}

int32_t UnreadNotificationCount()
{
    const NotificationState& s = Instance();
    int32_t unread = 0;
    // Runs to NotificationCount, not to the vector's size: spare slots have Read false and would
    // count as unread.
    for (int32_t i = 0; i < s.NotificationCount; ++i)
        unread += s.Notifications[static_cast<size_t>(i)].Read ? 0 : 1;
    return unread;
}

void ShowNotification(const QString& text, const QString& kind, const QString& linkText, const QString& pars,
                      bool noLog)
{
    NotificationState& s = Instance();
    // Grows before the slot is taken, so that the reference below stays valid. With 11 slots, a
    // count of 5 gives 10 >= 10 and the vector grows to 106; the next growth comes at a count of
    // 100, to 201.
    if (static_cast<size_t>(s.NotificationCount) + 5 >= s.Notifications.size() - 1)
        s.Notifications.resize(static_cast<size_t>(s.NotificationCount) + 101);
    NotifyEntry& e = s.Notifications[static_cast<size_t>(s.NotificationCount)];
    e.Text = text;
    e.Kind = kind;
    e.LinkText = linkText;
    e.Pars = pars;
    e.Time = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
    e.Read = false;
    // A hidden panel opens on the new entry; a visible one keeps the entry being read, and the new
    // one waits its turn.
    if (!PanelVisible())
        s.CurrentNotification = s.NotificationCount;
    ++s.NotificationCount;
    if (!noLog)
        ReportEvent(text, QStringLiteral("notify"));
    NextUnreadNotification();
}

void ForgetDatabaseNotices()
{
    NotificationState& s = Instance();
    bool changed = false;
    for (int32_t i = 0; i < s.NotificationCount; ++i) {
        NotifyEntry& e = s.Notifications[static_cast<size_t>(i)];
        // A script link runs the notify_script of whichever database is open at the click, so an
        // old notice must not keep its link. Clearing Kind also makes a second call skip the
        // entry.
        if (e.Kind != QLatin1String("script"))
            continue;
        e.Kind.clear();
        e.LinkText.clear();
        e.Pars.clear();
        changed = true;
    }
    if (changed)
        DrawNotifyPanel();
}

void NextUnreadNotification()
{
    NotificationState& s = Instance();
    // An unread current entry stays. If it is read, the search starts at the oldest, so an earlier
    // unread entry comes before a newer one; with none unread the current entry stays and is shown
    // again.
    if (const NotifyEntry* e = Current(); e && e->Read) {
        for (int32_t i = 0; i < s.NotificationCount; ++i)
            if (!s.Notifications[static_cast<size_t>(i)].Read) {
                s.CurrentNotification = i;
                break;
            }
    }
    SetPanelVisible(true);
    DrawNotifyPanel();
}

// Works from its arguments alone, apart from the text table. With nothing unread, a hidden panel
// gives the plain caption and a visible one the caption with 0. With one unread and the panel
// hidden, the counter reads 1 and is highlighted, while the title has no number until there are
// two.
NotifyPanelView ComputeNotifyPanel(const NotificationState& s, bool panelVisible)
{
    NotifyPanelView v;
    int32_t unread = 0;
    for (int32_t i = 0; i < s.NotificationCount; ++i)
        unread += s.Notifications[static_cast<size_t>(i)].Read ? 0 : 1;
    v.ShowAllButtons = unread >= 2;
    if (unread + (panelVisible ? 1 : 0) > 0)
        v.Counter = GetText(4905, 0) + QLatin1Char(' ') + QString::number(unread);
    else
        v.Counter = GetText(4905, 1);
    v.CounterHighlighted = !panelVisible && unread > 0;
    v.Title = unread > 1 ? GetText(4900, 1) + QLatin1Char(' ') + QString::number(unread) : GetText(4900, 0);
    if (s.CurrentNotification >= 0 && s.CurrentNotification < s.NotificationCount) {
        const NotifyEntry& e = s.Notifications[static_cast<size_t>(s.CurrentNotification)];
        v.Text = e.Time + QStringLiteral(": ") + e.Text;
        v.LinkText = e.LinkText;
    }
    return v;
}

void DrawNotifyPanel()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const NotifyPanelView v = ComputeNotifyPanel(Instance(), w.NotifyPic.Visible());
    w.NotifyLab(3).SetCaption(GetText(4910, 0));
    w.NotifyLab(2).SetCaption(GetText(4910, 1));
    w.NotifyLab(1).SetCaption(GetText(4910, 2));
    w.NotifyLab(1).SetVisible(v.ShowAllButtons);
    w.NotifyLab(3).SetVisible(v.ShowAllButtons);

    ui::Label& counter = w.StatusLab(2);
    counter.SetCaption(v.Counter);
    QFont font = counter.Font();
    // The bold font is more than looks: StatusLab_Click reads it to decide whether a click opens
    // the panel.
    font.setBold(v.CounterHighlighted);
    font.setUnderline(v.CounterHighlighted);
    counter.SetFont(font);
    counter.SetForeColor(v.CounterHighlighted ? w.NotifyLab(0).ForeColor() : ui::Color(0));
    counter.SetMousePointer(v.CounterHighlighted ? 99 : 0);
    counter.SetVisible(true);

    w.NotifyText.SetBackColor(kPanelColour);
    w.NotifyText.SetText(v.Text);
    w.NotifyLab(0).SetCaption(v.LinkText);
    w.NotifyLab(0).SetVisible(!v.LinkText.isEmpty());

    // A hidden panel's title waits until the panel is shown, which draws it anew: its bold
    // font would otherwise be loaded at every start, where most starts never show it.
    ui::PictureBox& panel = w.NotifyPic;
    if (!panel.Visible())
        return;
    panel.SetAutoRedraw(true);
    panel.SetBackColor(kPanelColour);
    panel.Cls();
    QFont titleFont = w.NotifyText.Font();
    titleFont.setBold(true);
    panel.SetFont(titleFont);
    panel.SetForeColor(0);
    // 5 * 15 is 75, the left edge of the text box below the title.
    panel.SetCurrentX(5 * 15);
    panel.SetCurrentY(3 * 15);
    panel.Print(v.Title, false);
    titleFont.setBold(false);
    panel.SetFont(titleFont);
}

void NotifyLab_Click(int index)
{
    NotificationState& s = Instance();
    switch (index) {
    // Following the link neither marks the entry read nor hides the panel.
    case 0: {
        const NotifyEntry* e = Current();
        if (!e)
            return;
        if (e->Kind == QLatin1String("help")) {
            ShowHelp(e->Pars);
        } else if (e->Kind == QLatin1String("log")) {
            ShowNetForm();
        } else if (e->Kind == QLatin1String("script")) {
            QString context;
            // Everything the script needs is copied from the entry before it runs, since a script
            // may queue notices and so move the entries.
            SetPar(context, QStringLiteral("text"), e->Text);
            SetPar(context, QStringLiteral("btext"), e->LinkText);
            SetPar(context, QStringLiteral("pars"), e->Pars);
            const QString script = GetPar(Model().DatabaseNow.Params, QStringLiteral("notify_script"));
            QWidget* main = MainWindowLoaded() ? MainWindow().Widget() : nullptr;
            RunAction(script, &Model().RecordNow, main, context);
        }
        return;
    }
    case 1:
        for (int32_t i = 0; i < s.NotificationCount; ++i)
            s.Notifications[static_cast<size_t>(i)].Read = true;
        SetPanelVisible(false);
        break;
    // Other unread entries stay unread, so the redraw below highlights the counter, and a click on
    // it goes on to the first of them.
    case 2:
        SetPanelVisible(false);
        MarkCurrentRead();
        break;
    // The mark has to come first, because NextUnreadNotification moves on only from a read entry.
    // It redraws by itself, hence the return.
    case 3:
        MarkCurrentRead();
        NextUnreadNotification();
        return;
    default:
        return;
    }
    DrawNotifyPanel();
}

void StatusLab_Click(int index)
{
    if (index != 2 || !MainWindowLoaded())
        return;
    if (MainWindow().StatusLab(2).Font().bold())
        NextUnreadNotification();
}

void LayOutNotifyPanel(MainForm& w)
{
    constexpr double kWidth = 4500, kHeight = 1500;
    w.NotifyPic.SetVisible(false);
    w.NotifyPic.SetBorderStyle(1);
    w.NotifyPic.Move(0, 0, kWidth, kHeight);
    w.NotifyText.SetMultiLine(true);
    w.NotifyText.SetLocked(true);
    w.NotifyText.SetBorderStyle(0);
    // The text box ends at 330 + 780 = 1110, above the links, which start at 1170.
    w.NotifyText.Move(75, 330, kWidth - 180, kHeight - 720);
    // The links along the foot, the entry's own link first.
    const double lefts[] = {75, 1200, 2400, 3450};
    // The first link is 1100 wide and ends at 1175, just before the next at 1200; the last ends at
    // 4450, inside the width of 4500.
    for (int i = 0; i <= 3; ++i) {
        ui::Label& lab = w.NotifyLab(i);
        lab.Move(lefts[i], kHeight - 330, i == 0 ? 1100 : 1000, 255);
        lab.SetForeColor(ui::RGB(0, 0, 192));
        lab.SetFontUnderline(true);
        lab.SetMousePointer(99);
        lab.SetBackColor(kPanelColour);
    }
    w.NotifyLab.On(&ui::Control::Click, [](int index) { NotifyLab_Click(index); });
    w.StatusLab.On(&ui::Control::Click, [](int index) { StatusLab_Click(index); });
}

void PlaceNotifyPanel(MainForm& w, double bottom)
{
    // Where the folder view's arrangement puts it too: clear of the record pane's scroll bar.
    ui::PictureBox& p = w.NotifyPic;
    const double clear = w.Pane.VScroll1.Width() + 2.0 * Globals().TwipsX;
    // Both coordinates stop at 0, so a window smaller than the panel still shows its top left
    // corner: a bottom of 1200 less a height of 1500 gives 0, not -300.
    p.Move(std::max(w.ScaleWidth() - p.Width() - clear, 0.0), std::max(bottom - p.Height(), 0.0));
}

ZYM_REGISTER_RESET(kResetWindows, ResetNotifications)
