/*
 * Keeps one progress line for the whole program and shows it only when work lasts long enough.
 * Successive ShowProgress calls move g_line on: an unforced first call only notes the time, later
 * ones disable the window and menus, bring up the panel and refresh it, and a value of 100 or more
 * undoes all this. The screen is reached through the g_view hooks, which are tested before use. A
 * run has to end with such a value or through ProgressScope, or the window stays disabled.
 */
#include "windows/dialogs/progress_line.h"
#include "common/hook_table.h"

#include "engine/model/model_types.h"
#include "common/number_text.h"
#include "startup/text_table.h"

#include <QElapsedTimer>

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

ProgressLineState g_line;

double MonotonicSeconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

ProgressView DefaultView()
{
    ProgressView v;
    v.Clock = MonotonicSeconds;
    v.NetMode = [] { return Model().NetMode; };
    v.CurrentFolderHasRecords = [] {
        const RootData& root = Model().RootNow;
        return root.RecordCount > 0 && !root.ShownEmpty;
    };
    return v;
}

HookTable<ProgressView>& ProgressViewTable()
{
    static HookTable<ProgressView> table(
        "ProgressView", DefaultView(),
        {ZYM_HOOK(ProgressView, EnableWorkArea), ZYM_HOOK(ProgressView, EnableMenus),
         ZYM_HOOK(ProgressView, ShowPanel), ZYM_HOOK(ProgressView, HidePanel),
         ZYM_HOOK(ProgressView, UpdatePanel), ZYM_HOOK(ProgressView, PumpMessages),
         ZYM_HOOK_SEAM(ProgressView, Clock), ZYM_HOOK_SEAM(ProgressView, NetMode),
         ZYM_HOOK_SEAM(ProgressView, CurrentFolderHasRecords)});
    return table;
}
ProgressView& g_view = ProgressViewTable().Calls();

double Now()
{
    return g_view.Clock ? g_view.Clock() : MonotonicSeconds();
}

void Pump()
{
    if (g_view.PumpMessages)
        g_view.PumpMessages();
}

constexpr double kQuietSeconds = 0.5;
constexpr double kThrottleSeconds = 0.5;
constexpr double kPanelDelaySeconds = 1.0;

}  // namespace

ProgressLineState& ProgressLine()
{
    return g_line;
}
void ResetProgressLine()
{
    g_line = ProgressLineState{};
}
ProgressView& ProgressViewHooks()
{
    return g_view;
}
void ResetProgressView()
{
    g_view = DefaultView();
}

QString ProgressLineText(double percent, bool showPercent, const QString& text)
{
    QString part;
    // The percentage is cut, not rounded: with 42.7 and the text "Copying" the line begins
    // "Copying. 42% ".
    if (showPercent)
        part = QString::number(static_cast<int64_t>(std::trunc(percent))) + QStringLiteral("% ") +
               GetText(815, 2) + QStringLiteral(". ");
    if (text.isEmpty())
        return part + GetText(815, 0);
    return text + QStringLiteral(". ") + part + GetText(815, 0);
}

void ShowProgress(QString& percentText, const QString& text, bool force)
{
    ProgressLineState& s = g_line;
    if (s.ProgressMuted)
        return;
    bool showPercent = true;
    double percent = 0;
    // A leading "?" hides the number: "?40" counts as 40 but is shown without a percentage, and
    // the caller's own string becomes "40".
    if (percentText.startsWith(QLatin1Char('?'))) {
        percent = ValD(percentText.mid(1));
        percentText = percentText.mid(1);
        showPercent = false;
    } else {
        percent = ValD(percentText);
    }
    if (percent < 0) {
        percent = 1;
        percentText = QStringLiteral("1");
    }
    if (percent >= 100) {
        if (g_view.HidePanel)
            g_view.HidePanel();
        EnableMainWindow(true);
        EnableMainMenus(true);
        s.ProgressState = s.ProgressBusy = false;
        s.Waiting = false;
        s.PanelPending = false;
        return;
    }
    const double now = Now();
    // With unforced calls coming steadily from second 0, nothing is disabled before 0.5. A call at
    // 0.5 disables the window and sets StartTime, and the panel appears once more than another
    // second has passed, after 1.5. Work that ends earlier shows no panel. A forced first call
    // passes straight through to the panel.
    if (!s.Waiting) {
        s.Waiting = true;
        s.FirstCallTime = now;
        if (!force)
            return;
    } else if (!force && now - s.FirstCallTime < kQuietSeconds) {
        return;
    }
    if (!s.ProgressState) {
        // The flags are set before Pump, so a call made from a pumped event finds the run already
        // begun.
        s.ProgressState = s.ProgressBusy = true;
        s.PanelPending = true;
        s.StartTime = s.LastUpdateTime = now;
        EnableMainWindow(false);
        EnableMainMenus(false);
        Pump();
        if (!force)
            return;
    } else if (now - s.LastUpdateTime < kThrottleSeconds) {
        return;
    }
    s.LastUpdateTime = now;
    if (force) {
        // Long past: the panel comes up at once and the next call is not held back.
        s.StartTime = s.LastUpdateTime = now - 1000;
    }
    if (s.PanelPending && now - s.StartTime > kPanelDelaySeconds) {
        s.PanelPending = false;
        if (g_view.ShowPanel)
            g_view.ShowPanel();
    }
    if (!s.PanelPending) {
        if (g_view.UpdatePanel)
            g_view.UpdatePanel(percent, ProgressLineText(percent, showPercent, text));
        Pump();
    }
}

void ShowProgress(const QString& value, const QString& text, bool force)
{
    // The copy keeps the caller's value unchanged, and being a non-const lvalue it selects the
    // other overload instead of calling this one again.
    QString percent = value;
    ShowProgress(percent, text, force);
}

std::array<bool, kMainMenuSlots> MainMenuStates(bool enabled, int16_t netMode, bool folderHasRecords)
{
    std::array<bool, kMainMenuSlots> on{};
    on.fill(enabled);
    on[kMenuMod] = enabled && netMode == 0;
    on[kMenuRecord] = enabled && folderHasRecords;
    return on;
}

void EnableMainWindow(bool enabled)
{
    if (g_view.EnableWorkArea)
        g_view.EnableWorkArea(enabled);
}

void EnableMainMenus(bool enabled)
{
    if (!g_view.EnableMenus)
        return;
    // Without these hooks the menus are set as for net mode 0 and a folder with no records, which
    // leaves kMenuRecord off.
    const int16_t net = g_view.NetMode ? g_view.NetMode() : 0;
    const bool records = g_view.CurrentFolderHasRecords ? g_view.CurrentFolderHasRecords() : false;
    g_view.EnableMenus(MainMenuStates(enabled, net, records));
}

ProgressScope::~ProgressScope()
{
    // The value 200 takes the closing branch for 100 and above. The test skips it when the line is
    // already closed or was not begun, so the window and menus are then left alone.
    if (g_line.Waiting || g_line.ProgressState)
        ShowProgress(QStringLiteral("200"), QString());
}

ZYM_REGISTER_RESET(kResetWindows, ResetProgressLine)
ZYM_REGISTER_RESET(kResetWindows, ResetProgressView)
