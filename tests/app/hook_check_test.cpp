// The program installs every call that a lower layer makes into a higher one, except the
// calls whose subsystem is not built yet, which wait in one list (waiting_hooks.h).
#include "program_fixture.h"
#include "waiting_hooks.h"

#include "app/install_hooks.h"
#include "app/start_sequence.h"
#include "common/hook_table.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every table as the program leaves it: its installs at start and the main window's own
// wiring when it loads. The tables are put back afterwards.
class InstalledTables {
public:
    // Takes the main window's loading as a callback, so the fixture can choose the program folder
    // first. Keep the object alive for as long as the tables are read, because its destructor
    // undoes the installs.
    explicit InstalledTables(const std::function<void()>& loadMainWindow)
    {
        // Each table is saved before any is reset; otherwise the destructor would put back the
        // defaults instead of the earlier calls.
        for (HookTableBase* table : AllHookTables())
            m_saved.push_back(table->Saved());
        // Starting from the defaults keeps an install left by an earlier test in the same process
        // from passing for one of the program's own.
        for (HookTableBase* table : AllHookTables())
            table->RestoreDefaults();
        InstallAllHooks();
        InstallProgramHooks();
        loadMainWindow();
    }
    ~InstalledTables()
    {
        // The window goes first, so whatever its teardown does to the tables is overwritten by the
        // restore below.
        DiscardMainWindow();
        for (const auto& restore : m_saved)
            restore();
    }

private:
    // One callback per table, filled by the constructor and run by the destructor.
    std::vector<std::function<void()>> m_saved;
};

using EntryKey = std::pair<std::string, std::string>;  // table, entry

// Faults in the list are added to problems instead of ending the test, so one run reports them all
// together with the table check's findings.
std::map<EntryKey, std::string> WaitingByEntry(std::vector<std::string>& problems)
{
    std::map<EntryKey, std::string> out;
    for (const WaitingHook& w : WaitingHooks()) {
        // emplace leaves an existing key alone, so of two rows for one entry the first keeps its
        // subsystem and the second is reported.
        if (!out.emplace(EntryKey{w.table, w.entry}, w.subsystem).second)
            problems.push_back(std::string(w.table) + "." + w.entry + " waits twice");
        if (std::string(w.subsystem).empty())
            problems.push_back(std::string(w.table) + "." + w.entry + " waits for no named subsystem");
    }
    return out;
}

using HookCheck = ProgramTest;

TEST_F(HookCheck, EveryEntryIsInstalledByTheProgramOrWaitsForItsSubsystem)
{
    InstalledTables installed([this] {
        UseProgramFolder();
        MainWindow();
    });
    std::vector<std::string> problems;
    std::map<EntryKey, std::string> waiting = WaitingByEntry(problems);
    std::set<EntryKey> seen;
    for (const HookTableBase* table : AllHookTables()) {
        const std::vector<HookEntryState> entries = table->Entries();
        // The loop below sees named entries only. A table that holds four and names three would
        // hide the fourth, so the counts must agree.
        if (entries.size() != table->HeldEntries())
            problems.push_back(table->Name() + " names " + std::to_string(entries.size()) + " of its " +
                               std::to_string(table->HeldEntries()) + " entries");
        for (const HookEntryState& e : entries) {
            const EntryKey key{table->Name(), e.name};
            // Noted before any verdict, so that the loop over the waiting list can spot rows whose
            // table or entry name matches nothing.
            seen.insert(key);
            const std::string name = table->Name() + "." + e.name;
            const auto w = waiting.find(key);
            const bool waits = w != waiting.end();
            // The real default is tested first because such an entry can be installed as well, as
            // Empty is in the probe test below. Three states pass: a real default that does not
            // wait, an installed entry that does not wait, and a plain default that waits.
            if (e.realDefault && waits)
                problems.push_back(name + " has the real call as its default: it waits for nothing");
            else if (e.installed && waits)
                problems.push_back(name + " is installed now: take it off the waiting list (" + w->second +
                                   ")");
            else if (!e.installed && !e.realDefault && !waits)
                problems.push_back(name + " keeps its default: install it, or list it as waiting");
        }
    }
    for (const auto& [key, subsystem] : waiting)
        if (!seen.count(key))
            problems.push_back(key.first + "." + key.second + " waits (" + subsystem +
                               ") but no table has it");
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):\n" << all;
}

// A table that nobody has called yet is on the list too, as every table of the source is.
TEST(HookTables, EveryTableOfTheSourceIsOnTheList)
{
    std::set<std::string> listed;
    for (const HookTableBase* table : AllHookTables())
        listed.insert(table->Name());
    // Captures the type argument where a table is constructed with parentheses:
    // HookTable<ProbeHooks> table(...) would give ProbeHooks. A reference, HookTable<ProbeHooks>&,
    // does not match. A table's Name() must therefore equal its type's name.
    const QRegularExpression made(QStringLiteral(R"(HookTable<(\w+)>\s+\w+\s*\()"));
    std::set<std::string> inSource;
    QDirIterator it(QStringLiteral(ZYM_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = made.globalMatch(text); m.hasNext();)
            inSource.insert(m.next().captured(1).toStdString());
    }
    // Guards against an empty pass: with a wrong folder or pattern the loop below would have
    // nothing to check.
    EXPECT_GT(inSource.size(), 40u);
    for (const std::string& name : inSource)
        EXPECT_TRUE(listed.count(name)) << name << " is made in the source but not on the list of tables";
}

// The comparison that the check rests on: a default stays a default through copies, and any
// other call, a plain function or a lambda, counts as installed.
struct ProbeHooks {
    std::function<int()> Plain;
    std::function<int()> Lambda;
    // Not assigned again after the defaults, so it reaches Install only as a copy of a copy.
    std::function<int()> Copied;
    // Has no target in the defaults and is declared with ZYM_HOOK_SEAM, unlike the other three.
    std::function<int()> Empty;
};

int One()
{
    return 1;
}
int Two()
{
    return 2;
}

TEST(HookTables, TellAnInstalledEntryFromItsDefault)
{
    ProbeHooks defaults;
    defaults.Plain = One;
    defaults.Lambda = [] { return 0; };
    defaults.Copied = [] { return 0; };
    HookTable<ProbeHooks> table("ProbeHooks", defaults,
                                {ZYM_HOOK(ProbeHooks, Plain), ZYM_HOOK(ProbeHooks, Lambda),
                                 ZYM_HOOK(ProbeHooks, Copied), ZYM_HOOK_SEAM(ProbeHooks, Empty)});
    ProbeHooks calls = table.Calls();
    calls.Plain = Two;
    // The same body as the default, yet each lambda expression has its own type, so this must
    // count as installed.
    calls.Lambda = [] { return 0; };
    table.Install(calls);
    // Written straight into the table without Install; the state has to show it all the same.
    table.Calls().Empty = [] { return 3; };

    struct Row {
        const char* name;
        bool installed;
        bool realDefault;
    };
    // The rows follow the order in which the entries were given to the table, since the loop
    // compares by index.
    const std::vector<Row> expected = {
        {"Plain", true, false}, {"Lambda", true, false}, {"Copied", false, false}, {"Empty", true, true}};
    const std::vector<HookEntryState> entries = table.Entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].installed, expected[i].installed);
        EXPECT_EQ(entries[i].realDefault, expected[i].realDefault);
    }
    EXPECT_EQ(table.HeldEntries(), 4u);
    // Nothing here registers the table, so finding its address shows that construction alone put
    // it on the list.
    const auto found = std::find(AllHookTables().begin(), AllHookTables().end(), &table);
    EXPECT_NE(found, AllHookTables().end());

    // A reset keeps what was installed; the defaults bring every entry back.
    table.Reset();
    EXPECT_EQ(table.Calls().Plain(), 2);
    table.RestoreDefaults();
    for (const HookEntryState& e : table.Entries())
        EXPECT_FALSE(e.installed) << e.name;
}

}  // namespace
