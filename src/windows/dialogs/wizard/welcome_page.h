#pragma once
// The welcome page of the wizard window without the window: its rows of recent databases,
// its layout for the user's rights, and what Finish does for the chosen way to begin.
#include "windows/dialogs/wizard/wizard_flow.h"
#include "startup/options_file.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

// The four ways, in the order of the option buttons.
enum WelcomeWay { kWelcomeNew = 0, kWelcomeExample = 1, kWelcomeRecent = 2, kWelcomeNetwork = 3 };

struct WelcomeRow {
    QString Text;
    QString Key;
    QString Icon;
};
// The first row asks for any database file; then a row for the example and one for the demo
// where they are in the per-user data folder; then one row per recent database, slots 0 to
// 31 up to the first free one.
std::vector<WelcomeRow> WelcomeRows(const std::array<QString, kRecentSlots>& recent);
// Whether the row opens one of the databases that come with the program: a click on such a
// row opens it at once.
bool IsDeliveredRow(const WelcomeRow& row);
inline constexpr int kWelcomePathLength = 45;

// Positions of the page's controls, in twips.
struct WelcomeLayout {
    std::array<TwipsRect, 4> Option;
    std::array<bool, 4> OptionVisible{};
    TwipsRect RecentLabel;
    TwipsRect ClearLabel;
    bool ClearVisible = false;
    TwipsRect List;
};
// Always from the designed positions, so that a page shown again never moves from where an
// earlier use left it. restricted: the user may not create databases (right 15).
WelcomeLayout LayOutWelcome(bool restricted, bool networkAllowed, bool hasRecent);

// True when this user may not create databases on the page.
bool WelcomeRestricted();

// What Finish calls; each defaults to the real operation.
struct WelcomeCalls {
    std::function<bool(const QString& path)> OpenDatabase;
    std::function<bool()> NewDatabase;
    std::function<bool()> ConnectWizard;
};
WelcomeCalls& WelcomeHooks();
void ResetWelcomeHooks();

// Finish of the page for the chosen way and the current list row (0: ask for a file); true
// when a database is open afterwards. A file that is missing or cannot be opened is reported
// before anything is closed, and the page stays.
bool WelcomeFinish(int way, int row, const std::vector<WelcomeRow>& rows);
// The example and the demo database in the per-user data folder.
QString ExampleDatabasePath();
QString DemoDatabasePath();
