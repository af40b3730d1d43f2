#pragma once
// The main window's progress line: long operations report a percentage and a text; nothing
// shows during the first half second, the main window is locked from then on, the panel comes
// up about a second later and is redrawn at most twice a second.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

struct ProgressLineState {
    // From the moment an operation has reported for half a second until its final call.
    bool ProgressState = false;
    bool ProgressBusy = false;
    // While set, reports do nothing at all.
    bool ProgressMuted = false;
    // The private clock readings, in seconds of the monotonic clock.
    bool Waiting = false;  // a first call was seen
    double FirstCallTime = 0;
    bool PanelPending = false;  // locked, panel not up yet
    double StartTime = 0;
    double LastUpdateTime = 0;
};
ProgressLineState& ProgressLine();
void ResetProgressLine();

// The main-window menus the line switches, in this order.
enum MainMenuSlot { kMenuFile, kMenuAdd, kMenuRep, kMenuMod, kMenuRecord, kMenuFolder, kMenuMyMenu };
inline constexpr int kMainMenuSlots = 7;

// What the main window does for the line; it installs these. Unset members do nothing.
struct ProgressView {
    // The working area: ubBackPic(0), the folder tree, MainPic and the window itself.
    std::function<void(bool enabled)> EnableWorkArea;
    std::function<void(const std::array<bool, kMainMenuSlots>& enabled)> EnableMenus;
    std::function<void()> ShowPanel;
    std::function<void()> HidePanel;
    std::function<void(double percent, const QString& line)> UpdatePanel;
    // Lets waiting window messages through.
    std::function<void()> PumpMessages;
    // Seconds of a clock that never goes back (replaced by tests).
    std::function<double()> Clock;
    // The state the menus depend on.
    std::function<int16_t()> NetMode;
    std::function<bool()> CurrentFolderHasRecords;
};
ProgressView& ProgressViewHooks();
void ResetProgressView();

// Reports progress: percent is a number, or "?" and a number to show the text without a
// percentage; 100 or more ends the display. force updates at once, past the quiet time.
// The caller's percent is rewritten: a "?" text becomes its number, a negative value 1.
void ShowProgress(QString& percent, const QString& text, bool force = false);
void ShowProgress(const QString& value, const QString& text, bool force = false);

// The line that the panel shows for a percentage and an operation's text.
QString ProgressLineText(double percent, bool showPercent, const QString& text);

// Enables or disables the main window's working area, and its main menus (two of them are
// also held back by the network role and an empty current folder).
void EnableMainWindow(bool enabled);
void EnableMainMenus(bool enabled);
std::array<bool, kMainMenuSlots> MainMenuStates(bool enabled, int16_t netMode, bool folderHasRecords);

// Ends the display when the scope is left while an operation still reports, so that an early
// return or an exception never leaves the main window locked.
class ProgressScope {
public:
    ProgressScope() = default;
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};
