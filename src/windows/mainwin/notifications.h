#pragma once
// Notifications: every error and warning reported, messages of peers and those raised by
// scripts stay in one queue for the program run and show in a small panel of the main
// window; the status bar counts the unread ones. Nothing closes the panel by time.
#include <QString>

#include <cstdint>
#include <vector>

struct NotifyEntry {
    QString Text;
    QString Time;  // the time of day it was queued
    bool Read = false;
    QString Kind;  // what the link does: "help", "log", "script"; anything else nothing
    QString LinkText;
    QString Pars;  // the help topic, or the value handed to the notification script
};

struct NotificationState {
    std::vector<NotifyEntry> Notifications = std::vector<NotifyEntry>(11);
    int32_t NotificationCount = 0;
    int32_t CurrentNotification = 0;
    bool PanelShown = false;  // the panel's visibility when no main window exists
};
NotificationState& Notifications();
void ResetNotifications();

// Queues a notification and shows the panel; unless noLog it is also reported as a "notify"
// event (which never becomes a notification itself).
void ShowNotification(const QString& text, const QString& kind, const QString& linkText, const QString& pars,
                      bool noLog);
// Moves past a read entry to the first unread one, shows the panel and redraws it.
void NextUnreadNotification();
// The panel and the status bar's counter redrawn from the queue.
void DrawNotifyPanel();
// The notices the closed database's scripts gave keep their text but lose their links.
void ForgetDatabaseNotices();
int32_t UnreadNotificationCount();

// What the panel and the counter show, from the queue and the panel's visibility.
struct NotifyPanelView {
    QString Title;
    QString Text;
    QString LinkText;             // empty: the link is hidden
    bool ShowAllButtons = false;  // "hide all" and "show next", from two unread on
    QString Counter;
    bool CounterHighlighted = false;  // bold: clicking it opens the panel
};
NotifyPanelView ComputeNotifyPanel(const NotificationState& s, bool panelVisible);

// The panel's links: 0 the entry's own link, 1 all read and hide, 2 hide and this one read,
// 3 this one read and the next unread shown.
void NotifyLab_Click(int index);
// The status bar's labels: the counter (member 2) opens the panel while highlighted.
void StatusLab_Click(int index);

class MainForm;
// The panel's controls placed inside it, hidden until the first notification; wired to the
// handlers above.
void LayOutNotifyPanel(MainForm& w);
// The panel at the bottom right of the window, above the status bar.
void PlaceNotifyPanel(MainForm& w, double bottom);
