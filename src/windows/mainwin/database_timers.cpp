#include "windows/mainwin/database_timers.h"

#include "actions/action_executor.h"
#include "actions/script_state.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/globals.h"

#include <QScopeGuard>

#include <cmath>

namespace {

DatabaseTimersState g_timers;
bool g_walking = false;  // a tick's walk is running

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

int RoundedPar(const QString& params, const char* key)
{
    const double v = ValD(GetPar(params, QString::fromLatin1(key)));
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(std::nearbyint(v)) : 0;
}

// A date with the time of day per_time; "" when the time does not read as one.
QString AtTimeOfDay(const QDate& date, const QString& timeText)
{
    QTime t = QTime::fromString(timeText.trimmed(), QStringLiteral("H:m:s"));
    if (!t.isValid())
        t = QTime::fromString(timeText.trimmed(), QStringLiteral("H:m"));
    if (!t.isValid() || !date.isValid())
        return QString();
    return TimerTimeText(QDateTime(date, t));
}

bool FormShown(const char* name)
{
    const ui::Window* w = ui::FindForm(QString::fromLatin1(name));
    return w && w->Visible();
}

// A close that asks (a failed save, a server's clients) lets the ticks run on while its box is
// up: the database is half closed then, and no timer's action may work on it.
bool TimersIdle()
{
    return ProgressLine().ProgressState || Globals().NoDatabase || DatabaseClose().ClosingDepth > 0 ||
           Model().ImportSourceOpen || ActionRun().ScriptRunning || FormShown("TimerForm") ||
           FormShown("DBProps") || DatabaseLoad().ScriptsDisabled;
}

bool MainWindowActive()
{
    return MainWindowLoaded() && ui::ActiveForm() == &MainWindow();
}

}  // namespace

QString TimerTimeText(const QDateTime& t)
{
    return t.toString(kTimePattern);
}

QString TimerDueText(const QString& params, const QString& last, const QDateTime& now)
{
    const int kind = RoundedPar(params, "per");
    if (kind == 0 || kind == 4)
        return QString();
    if (last.isEmpty())
        return TimerTimeText(now);
    const QDateTime lastTime = QDateTime::fromString(last, kTimePattern);
    switch (kind) {
    case 1: {
        if (!lastTime.isValid())
            return QString();
        const double seconds = ValD(GetPar(params, QStringLiteral("per_sec")));
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e11)
            return QString();
        return TimerTimeText(lastTime.addMSecs(static_cast<qint64>(std::llround(seconds * 1000))));
    }
    case 2: {
        const QString week = GetPar(params, QStringLiteral("per_week"));
        const int day = now.date().dayOfWeek();  // Monday 1
        if (week.size() < day || week[day - 1] != u'1')
            return QString();
        return AtTimeOfDay(now.date(), GetPar(params, QStringLiteral("per_time")));
    }
    case 3: {
        const int perDay = RoundedPar(params, "per_day");
        if (now.date().day() != perDay || !lastTime.isValid())
            return QString();
        const QDate lastDate = lastTime.date();
        const QDate firstOfTarget = QDate(lastDate.year(), lastDate.month(), 1).addMonths(1);
        // A day past the month's end rolls into the next month, as date arithmetic does.
        return AtTimeOfDay(firstOfTarget.addDays(perDay - 1), GetPar(params, QStringLiteral("per_time")));
    }
    default:
        return QString();
    }
}

bool TimerIsDue(const QString& params, const QString& last, const QDateTime& now)
{
    const QString next = TimerDueText(params, last, now);
    return !next.isEmpty() && TimerTimeText(now) >= next && next > last;
}

DatabaseTimersState& DatabaseTimers()
{
    return g_timers;
}

void ResetDatabaseTimers()
{
    g_timers = DatabaseTimersState{};
}

void TimersTimer_Timer()
{
    // A timer's action that waits (a message box, a dialog) lets the ticks run on; its
    // last-run text is written only when it returns, so a nested walk would run it again.
    if (TimersIdle() || g_walking)
        return;
    g_walking = true;
    const auto done = qScopeGuard([] { g_walking = false; });
    const QDateTime now = MainClock()();
    const QString nowText = TimerTimeText(now);
    const int count = Model().TimerCount;
    // An action may close the database (and the user open another meanwhile) or shorten the
    // table: the walk ends with the database it began on.
    const int32_t releases = DatabaseClose().ReleaseCount;
    const auto stillThere = [releases](int i) {
        return !Globals().NoDatabase && DatabaseClose().ReleaseCount == releases && i < Model().TimerCount &&
               i < static_cast<int>(Model().Timers.size());
    };
    for (int i = 0; i < count; ++i) {
        if (!stillThere(i))
            break;
        const TimerDef timer = Model().Timers[static_cast<size_t>(i)];
        const bool background = ValD(GetPar(timer.Params, QStringLiteral("dont_check_active"))) == 1;
        if (ValD(GetPar(timer.Params, QStringLiteral("dont_check_active"))) == 0 && !MainWindowActive())
            continue;
        if (!IsAllowedForGroups(timer.Params, true) || !timer.Enabled)
            continue;
        if (!TimerIsDue(timer.Params, timer.LastRun, now))
            continue;
        if (g_timers.NoTimersChecked ||
            GetParLong(Model().DatabaseNow.Params, QStringLiteral("notimers")) == 1) {
            ReportEvent(QStringLiteral("Timers are off. Not executed: ") + timer.Title,
                        QStringLiteral("timers"));
        } else {
            if (background)
                SafeFocus().SuppressFocus = true;
            RunActionStr(timer.Script, &Model().RecordNow,
                         MainWindowLoaded() ? MainWindow().Widget() : nullptr, false);
            SafeFocus().SuppressFocus = false;
        }
        if (stillThere(i))
            Model().Timers[static_cast<size_t>(i)].LastRun = nowText;
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetDatabaseTimers)
