// The users page of the database properties with 1,000 users in 100 groups: opening the
// dialog on it (tree, panes and group list built), and one keystroke in a login name, whose
// uniqueness is checked over all 1,000 names.
#include "widget_bench_main.h"

#include "windows/dialogs/database/database_properties.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include <QTemporaryDir>

namespace {

constexpr int kUsers = 1000, kGroups = 100;

// Fills the global model with users and groups once; the second benchmark to run finds them in
// place. No database file is opened, only the model is filled.
void MakeUsers()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        return static_cast<int32_t>(kMsgOk);
    };
    Globals().NoDatabase = false;
    ModelState& m = Model();
    MakeDefaultUsers(m.DatabaseNow);
    m.Groups.resize(kGroups);
    // Resizing keeps the entries already at the front, so the defaults in slots 0 and 1 stay and
    // new groups start at slot 2. An ID is the slot plus one.
    for (int g = 2; g < kGroups; ++g) {
        m.Groups[static_cast<size_t>(g)].ID = g + 1;
        m.Groups[static_cast<size_t>(g)].Name = QStringLiteral("Group %1").arg(g);
        m.Groups[static_cast<size_t>(g)].AccessLevel = 2;
        UpgradeGroupAbilities(m.Groups[static_cast<size_t>(g)].Params);
    }
    m.GroupCount = kGroups;
    m.Users.resize(kUsers);
    for (int u = 3; u < kUsers; ++u) {
        UserDef& user = m.Users[static_cast<size_t>(u)];
        user.ID = u + 1;
        user.Active = 1;
        // Spreads the users over group IDs 1 to 100: user 199 falls in group 100, user 200 in
        // group 1 again.
        user.GroupID = 1 + u % kGroups;
        user.Login = QStringLiteral("user%1").arg(u);
    }
    m.UserCount = kUsers;
    // Runs last, when both lists and their counts are complete.
    RelinkUserGroups();
}

void BM_UsersPageOpens(benchmark::State& state)
{
    MakeUsers();
    for (auto _ : state) {
        DBProps* d = ui::New<DBProps>();
        d->Load();
        d->Open(QStringLiteral("1"));
        // Only building and opening the dialog is timed; unloading it is not.
        state.PauseTiming();
        d->Unload();
        state.ResumeTiming();
    }
    state.SetLabel("1,000 users, 100 groups");
}
BENCHMARK(BM_UsersPageOpens)->Unit(benchmark::kMillisecond);

void BM_KeystrokeInALoginName(benchmark::State& state)
{
    MakeUsers();
    DBProps* d = ui::New<DBProps>();
    d->Load();
    d->Open(QStringLiteral("1"));
    d->SetU(kUsers / 2);
    QString typed = QStringLiteral("someone");
    for (auto _ : state) {
        // The letter follows from the length: "someone" has 7 characters, so "h" is added, then
        // "i". Each round thus sets a text different from the one before, and none equals a "user"
        // name made above.
        typed += QLatin1Char('a' + typed.size() % 26);
        // At 61 characters the text starts over, which keeps the cost of a keystroke from growing
        // with the run.
        if (typed.size() > 60)
            typed = QStringLiteral("someone");
        d->uLogText.SetText(typed);
    }
    state.SetLabel("uniqueness over 1,000 names");
    d->Unload();
}
BENCHMARK(BM_KeystrokeInALoginName)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
