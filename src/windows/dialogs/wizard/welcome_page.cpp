/*
 * Builds the welcome page's rows and layout as plain values and carries out the chosen way to
 * begin, without touching any control. WelcomeRows gives each row a key, and WelcomeFinish later
 * decides by that key what to open, so it must get the same rows the user chose from. Recent
 * databases are found again in the options by the slot number in the key, because the row's text
 * is only a shortened path. Opening, creating and connecting go through a table of replaceable
 * calls.
 */
#include "windows/dialogs/wizard/welcome_page.h"
#include "session/database_session.h"
#include "common/hook_table.h"

#include "windows/startup/file_dialogs.h"
#include "startup/file_paths.h"
#include "common/list_keys.h"
#include "windows/dialogs/wizard/new_database.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/users/abilities.h"
#include "engine/database/database_open.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "startup/globals.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "platform/vb/module_reset.h"

#include <QFileInfo>

namespace {

WelcomeCalls DefaultCalls()
{
    WelcomeCalls c;
    c.OpenDatabase = [](const QString& path) { return ::OpenDatabase(path, false, QString(), QString()); };
    c.NewDatabase = [] { return ::NewDatabase(); };
    c.ConnectWizard = [] { return ShowWizard(kWizardConnect, QString(), QString()); };
    return c;
}

HookTable<WelcomeCalls>& WelcomeCallsTable()
{
    static HookTable<WelcomeCalls> table("WelcomeCalls", DefaultCalls(),
                                         {ZYM_HOOK_SEAM(WelcomeCalls, OpenDatabase),
                                          ZYM_HOOK_SEAM(WelcomeCalls, NewDatabase),
                                          ZYM_HOOK_SEAM(WelcomeCalls, ConnectWizard)});
    return table;
}
// A reference into the static table, so a replaced call takes effect here at once, and the reset
// assigns new contents without making the reference stale.
WelcomeCalls& g_calls = WelcomeCallsTable().Calls();

// A file is checked here, before the open closes anything, so that a missing recent file is
// reported and the page stays as it was.
bool OpenChecked(const QString& path)
{
    if (!CheckFileAccess(path, false, true, false))
        return false;
    return g_calls.OpenDatabase(path);
}

// Indexed by WelcomeWay, not by place on the page: by their tops the order is new, example,
// network, recent.
constexpr TwipsRect kOption[4] = {
    {240, 360, 4455, 255}, {240, 720, 4455, 255}, {240, 1440, 4455, 255}, {240, 1080, 4455, 255}};
constexpr TwipsRect kRecentLabel{240, 1800, 2895, 255};
constexpr TwipsRect kClearLabel{2640, 1800, 2415, 255};
constexpr TwipsRect kList{240, 2040, 4815, 1095};

}  // namespace

std::vector<WelcomeRow> WelcomeRows(const std::array<QString, kRecentSlots>& recent)
{
    std::vector<WelcomeRow> rows;
    // A first start copies the examples while it starts: the page lists them once they are in.
    WaitForDeliveredCopies();
    rows.push_back({GetText(1941, 0), QStringLiteral("file-1"), QStringLiteral("open")});
    if (QFileInfo::exists(ExampleDatabasePath()))
        rows.push_back({GetText(1941, 1), QStringLiteral("example"), QStringLiteral("filekrx")});
    if (QFileInfo::exists(DemoDatabasePath()))
        rows.push_back({GetText(1941, 2), QStringLiteral("demo"), QStringLiteral("filekrx")});
    // The key holds the slot, not the row. With the example and the demo both listed, slot 0 is
    // row 3 but still has the key "file0".
    for (int i = 0; i < 32; ++i) {
        const QString& path = recent[static_cast<size_t>(i)];
        if (path == QLatin1String("-") || path.isEmpty())
            break;
        rows.push_back({ShortenPath(path, kWelcomePathLength), QStringLiteral("file") + QString::number(i),
                        QStringLiteral("filekrx")});
    }
    return rows;
}

bool IsDeliveredRow(const WelcomeRow& row)
{
    return row.Key == QLatin1String("example") || row.Key == QLatin1String("demo");
}

WelcomeLayout LayOutWelcome(bool restricted, bool networkAllowed, bool hasRecent)
{
    WelcomeLayout l;
    for (int i = 0; i < 4; ++i)
        l.Option[static_cast<size_t>(i)] = kOption[i];
    l.RecentLabel = kRecentLabel;
    l.ClearLabel = kClearLabel;
    l.List = kList;
    l.OptionVisible = {true, true, true, true};
    // The options move up into the places of the hidden ones and the list grows upwards with its
    // bottom kept at 2040 + 1095 = 3135. Its top becomes 1080, so its height is 2055; the recent
    // option goes to 720 and the network option to 360. The list must take the network option's
    // top before that option moves.
    if (restricted) {
        l.OptionVisible[kWelcomeNew] = l.OptionVisible[kWelcomeExample] = false;
        const double bottom = l.List.Top + l.List.Height;
        l.List.Top = l.Option[kWelcomeNetwork].Top;
        l.List.Height = bottom - l.List.Top;
        l.Option[kWelcomeRecent].Top = l.Option[kWelcomeExample].Top;
        l.Option[kWelcomeNetwork].Top = l.Option[kWelcomeNew].Top;
    }
    // Follows the list's final top, so it comes after the restricted case: 2040 - 255 = 1785
    // normally, 1080 - 255 = 825 when restricted.
    l.ClearLabel.Top = l.List.Top - l.ClearLabel.Height;
    l.ClearVisible = hasRecent;
    l.OptionVisible[kWelcomeNetwork] = networkAllowed;
    // The example database is never offered on the page; it opens after the list was emptied.
    l.OptionVisible[kWelcomeExample] = false;
    return l;
}

bool WelcomeRestricted()
{
    // Either condition is enough: the product's switch restricts the page even for a user who has
    // the right.
    return !HasRight(15) || Product().AbilityOff15;
}

WelcomeCalls& WelcomeHooks()
{
    return g_calls;
}
void ResetWelcomeHooks()
{
    g_calls = DefaultCalls();
}

QString ExampleDatabasePath()
{
    return GetUserDataFolder() + QStringLiteral("example") + Product().DbExt;
}

QString DemoDatabasePath()
{
    return GetUserDataFolder() + QStringLiteral("demo") + Product().DbExt;
}

bool WelcomeFinish(int way, int row, const std::vector<WelcomeRow>& rows)
{
    switch (way) {
    case kWelcomeRecent: {
        // Row 0, no selection (-1) and a row past the end all lead to the file dialog, so the
        // indexing below stays within the rows.
        if (row <= 0 || row >= static_cast<int>(rows.size())) {
            const QString path =
                AskOpenFile(Globals().OpenFileFilter, GetText(20, 2), false, DatabaseOpenFolder());
            if (path == QLatin1String("cancel"))
                return false;
            return OpenChecked(path);
        }
        if (IsDeliveredRow(rows[static_cast<size_t>(row)]))
            return OpenChecked(rows[static_cast<size_t>(row)].Key == QLatin1String("demo")
                                   ? DemoDatabasePath()
                                   : ExampleDatabasePath());
        // The slot comes from text, so it is checked against the 32 slots before it is used as an
        // index.
        const int32_t slot = KeyToId(rows[static_cast<size_t>(row)].Key);
        if (slot < 0 || slot >= 32)
            return false;
        // Read from the options at this moment: if the list of recent files changed after the rows
        // were built, the slot's present entry is opened.
        const QString path = Options().RecentFiles[static_cast<size_t>(slot)];
        // A server address from the connection wizard connects instead of opening a file.
        if (path.contains(QLatin1String("::")))
            return g_calls.OpenDatabase(path);
        return OpenChecked(path);
    }
    case kWelcomeNew:
        return g_calls.NewDatabase();
    case kWelcomeExample:
        return OpenChecked(ExampleDatabasePath());
    case kWelcomeNetwork:
        return g_calls.ConnectWizard();
    default:
        return false;
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetWelcomeHooks)
