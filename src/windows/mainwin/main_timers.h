#pragma once
// The main window's timers: the 10 ms command timer that carries out what menus and mouse
// handlers only asked for, and the background timers (housekeeping once a second with the
// scheduled backup and the watch over files edited outside, the 50 ms status lamp and
// activation, the 10 ms folder commands, the network pump).
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

struct ToolbarButton;

struct MainTimersState {
    // Requests left for the command timer; each is emptied before it is carried out.
    QString PendingOpenPath;
    QString PendingLinksRequest;
    int16_t PendingRecordCommand = 0;  // 1 record operation, 2 user operation
    int16_t PendingMenuButton = 0;     // the entry chosen from DropDownBar's drop-down menu, 0 none
    int16_t DropDownBar = 0;
    int32_t ConnectionState = 0;  // 2: the server link is lost, the reconnect dialog is due
    int32_t TickCount = 0;
    bool LeftButtonDown = false;
    int32_t TreeDownX = -1000;
    int32_t TreeDownY = -1000;
    int32_t PendingHotKey = 0;  // the virtual-key code pressed since the last tick, 0 none
    // The open options the window remembers for a queued open.
    QString OpenUser;
    QString OpenPassword;
    // Background timers.
    int16_t TreeShowDelay = 0;
    QString PopupClickTimerAct;
    // A failing scheduled backup is reported once and tried again a minute later, on the
    // database it failed on (counted by its release).
    QString FailedBackupTarget;
    QDateTime NextBackupTry;
    int32_t BackupDatabase = 0;
};
MainTimersState& MainTimers();
void ResetMainTimers();

// The clock the timers read; tests put a fake one in and reset it.
std::function<QDateTime()>& MainClock();

// --- the scheduled backup ---
struct BackupPlan {
    bool Due = false;
    QString Target;  // folder and file name of the copy
};
// From the database settings "rbackup_time", "rbackup_last", "rbackup_folder_use" and
// "rbackup_folder", for the database file at path, at now.
BackupPlan PlanScheduledBackup(const QString& params, const QString& path, const QDateTime& now);
// The calendar minutes from "rbackup_last" to now; 10000 when it holds no date.
int64_t MinutesSinceLastBackup(const QString& last, const QDateTime& now);
// How "rbackup_last" is written.
QString BackupTimeText(const QDateTime& t);
// Makes the copy when one is due; "rbackup_last" moves on only after a good copy, a failed
// one is reported as a notification. True when a copy was made.
bool RunScheduledBackup();

// --- files edited outside ---
// Asks about each opened file whose last write changed (date and time both) and stores it
// back into its element on Yes.
void WatchOpenedFiles();

// --- hot keys ---
// The hot-key code of a key with the modifiers held: Shift adds 256, Ctrl 2048.
int32_t HotKeyCode(int keyCode, bool shift, bool ctrl);
// Runs the first button of the bars 0, 1, 2 (bar 1 only when the folder shows a bar, bar 2
// only while it is in use) whose hot key is code, allowed for the user and not a separator;
// true when one ran.
bool RunHotKey(int32_t code);
// The button that the hot key code would run now, null when none is reached.
const ToolbarButton* HotKeyButton(int32_t code);

// --- the tick handlers ---
void ksTimer_Timer();
void SecTimer_Timer();
void animTimer_Timer();
void PopupClickTimer_Timer();
void netProcessBufferTimer_Timer();
// The pointer has left the folder tree: its press position and the drop line are cleared.
void ResetHoverLooks();
// The user operation chosen from the record menu, for each selected record in order.
void RunPopupMenuScripts();
