#pragma once
// The database timers that run on a schedule (every n seconds, on week days, monthly). The
// main window's half-second timer judges them; the ones that run at opening and closing are
// the engine's.
#include <QDateTime>
#include <QString>

// How the last-run and due texts are written; as texts they order in time.
QString TimerTimeText(const QDateTime& t);
// The text at which a timer with these parameters, last run at last ("" never), falls due,
// judged at now; "" when it is not due today (or never, for the opening and closing kinds).
QString TimerDueText(const QString& params, const QString& last, const QDateTime& now);
// Due at now: the due text has come and lies after the last run.
bool TimerIsDue(const QString& params, const QString& last, const QDateTime& now);

struct DatabaseTimersState {
    bool NoTimersChecked = false;  // the debug panel's "No Timers"
};
DatabaseTimersState& DatabaseTimers();
void ResetDatabaseTimers();

// One tick of the half-second timer: runs every due timer once and marks it run.
void TimersTimer_Timer();
