// The connect and share wizards' rules and pages: ports from any text, link lines from
// outside, the remembered addresses at their bounds, and what each page shows and does.
#include "welcome_fixture.h"

#include "common/param_string.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"
#include "platform/uitest/ui_driver.h"
#include "startup/options_file.h"
#include "windows/dialogs/wizard/wizard_connect.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "windows/dialogs/wizard/wizard_share.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

namespace {

TEST(WizardPort, AnyTextGivesAPortOrZero)
{
    // Spaces around the number are dropped and a fraction is cut off, so "6423.2" gives 6423. A
    // number too large for 32 bits gives 0 and is not clamped, while 2147483647 still fits. A
    // negative number comes through as it is, so a caller can't take the result for a usable port.
    const struct {
        const char* text;
        int32_t port;
    } cases[] = {
        {"6421", 6421},   {" 6422 ", 6422},   {"", 0},
        {"abc", 0},       {"-", 0},           {"-5", -5},
        {"6423.2", 6423}, {"99999999999", 0}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortFromText(QString::fromLatin1(c.text)), c.port) << c.text;
}

TEST(WizardLinkLine, HostileLinesGiveAnAddressAndAPortOrNothing)
{
    // No length limit applies to the address: these 102400 characters have to come back whole.
    const QString longAddress(100 * 1024, QLatin1Char('a'));
    // A line is valid once it has two bars. The first field is not compared with "network", so
    // "||" is valid with an empty address. A port that reads as 0 becomes 6420, and fields after
    // the third are ignored. With fewer bars the line is invalid and both address and port stay
    // empty.
    const struct {
        QString line;
        bool valid;
        QString address;
        QString port;
    } cases[] = {
        {QStringLiteral("network|10.0.0.5|6421"), true, QStringLiteral("10.0.0.5"), QStringLiteral("6421")},
        {QStringLiteral("network|host|port"), true, QStringLiteral("host"), QStringLiteral("6420")},
        {QStringLiteral("network|host|0"), true, QStringLiteral("host"), QStringLiteral("6420")},
        {QStringLiteral("network|host|99999999999"), true, QStringLiteral("host"), QStringLiteral("6420")},
        {QStringLiteral("network|host|6421|more"), true, QStringLiteral("host"), QStringLiteral("6421")},
        {QStringLiteral("network|") + longAddress + QStringLiteral("|6422"), true, longAddress,
         QStringLiteral("6422")},
        {QStringLiteral("||"), true, QString(), QStringLiteral("6420")},
        {QStringLiteral("network|host"), false, QString(), QString()},
        {QStringLiteral("|"), false, QString(), QString()},
        {QStringLiteral("network"), false, QString(), QString()},
        {QString(longAddress), false, QString(), QString()},
        {QString(), false, QString(), QString()},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, so a failure with the long address stays readable.
        SCOPED_TRACE(c.line.left(40).toStdString());
        const NetworkLink link = ParseNetworkLink(c.line);
        EXPECT_EQ(link.Valid, c.valid);
        EXPECT_EQ(link.Address, c.address);
        EXPECT_EQ(link.Port, c.port);
    }
}

TEST(WizardLinkLine, TheWrittenLineReadsBack)
{
    EXPECT_EQ(NetworkLinkLine(QStringLiteral("A"), QStringLiteral("6420")),
              QStringLiteral("network|A|6420\r\n"));
    // A port that is no number is written as 0, which the reader above turns into 6420.
    EXPECT_EQ(NetworkLinkLine(QStringLiteral("A"), QStringLiteral("port")),
              QStringLiteral("network|A|0\r\n"));
    // The written line ends in CR LF, which is trimmed off here before the line is read.
    const NetworkLink back =
        ParseNetworkLink(NetworkLinkLine(QStringLiteral("B"), QStringLiteral("6423")).trimmed());
    EXPECT_EQ(back.Address, QStringLiteral("B"));
    EXPECT_EQ(back.Port, QStringLiteral("6423"));
}

// Fills the slots and sets the count separately, so a case can hold a count that disagrees with
// the slots. The list must fit into NetAddresses.
NetOptions Remembered(const QStringList& addresses, int16_t count)
{
    NetOptions n;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        n.NetAddresses[static_cast<size_t>(i)] = addresses[i];
    n.NetAddressCount = count;
    return n;
}

// Gives h0, h1 and so on: Numbered(3) is h0, h1, h2.
QStringList Numbered(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("h") + QString::number(i);
    return list;
}

TEST(WizardAddresses, TheListKeepsTenAndPutsTheLastFirst)
{
    // The list is newest first. With h0 to h9 remembered, "new" goes in front and h9 drops out,
    // which leaves "new" and Numbered(9). A count of 17 is cut to ten in the same way, and a
    // negative count is taken as nothing remembered, whatever the slots hold. Addresses differing
    // only in case are separate entries, and an empty address is remembered like any other.
    const struct {
        const char* name;
        NetOptions before;
        QString address;
        QStringList after;
    } cases[] = {
        {"none remembered", Remembered({}, 0), QStringLiteral("A"), {QStringLiteral("A")}},
        {"a new one",
         Remembered({QStringLiteral("A")}, 1),
         QStringLiteral("B"),
         {QStringLiteral("B"), QStringLiteral("A")}},
        {"one remembered moves first",
         Remembered({QStringLiteral("A"), QStringLiteral("B")}, 2),
         QStringLiteral("B"),
         {QStringLiteral("B"), QStringLiteral("A")}},
        {"case counts",
         Remembered({QStringLiteral("a")}, 1),
         QStringLiteral("A"),
         {QStringLiteral("A"), QStringLiteral("a")}},
        {"the oldest of ten drops", Remembered(Numbered(10), 10), QStringLiteral("new"),
         QStringList{QStringLiteral("new")} + Numbered(9)},
        {"a count past the slots", Remembered(Numbered(17), 17), QStringLiteral("h12"),
         QStringList{QStringLiteral("h12")} + Numbered(9)},
        {"a negative count", Remembered(Numbered(3), -4), QStringLiteral("A"), {QStringLiteral("A")}},
        {"an empty address",
         Remembered({QStringLiteral("A")}, 1),
         QString(),
         {QString(), QStringLiteral("A")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because RememberNetAddress changes the options in place and the table is const.
        NetOptions n = c.before;
        RememberNetAddress(n, c.address);
        EXPECT_EQ(RememberedNetAddresses(n), c.after);
        EXPECT_EQ(n.NetAddressCount, c.after.size());
        // Slots behind the count have to be cleared, so a dropped address does not linger in the
        // options.
        for (size_t i = static_cast<size_t>(c.after.size()); i < n.NetAddresses.size(); ++i)
            EXPECT_TRUE(n.NetAddresses[i].isEmpty()) << i;
    }
}

TEST(WizardAddresses, TheComputersAddressesAsLines)
{
    // The addresses come joined by bars and go out one to a line. Two of them take heading 0; a
    // single one, or none, takes heading 1.
    const struct {
        const char* joined;
        const char* lines;
        int heading;
    } cases[] = {
        {"10.0.0.5", "10.0.0.5", 1},
        {" 10.0.0.5|fe80::1 ", "10.0.0.5\r\nfe80::1", 0},
        {"", "", 1},
    };
    for (const auto& c : cases) {
        const ComputerAddressList list = ListComputerAddresses(QString::fromLatin1(c.joined));
        EXPECT_EQ(list.Lines, QString::fromLatin1(c.lines)) << c.joined;
        EXPECT_EQ(list.Heading, GetText(1862, c.heading)) << c.joined;
    }
}

TEST(WizardMonitor, TheMonitorGetsNoPassword)
{
    // Program path, database and port go as arguments, and the user name goes separately as input.
    // The call has no parameter for a password.
    const MonitorStart s = MakeMonitorStart(QStringLiteral("/opt/zym/zym"), QStringLiteral("/d/club.zym"),
                                            QStringLiteral("6421"), QStringLiteral("ann"));
    EXPECT_TRUE(s.Program.endsWith(QStringLiteral("zym_server_monitor")));
    EXPECT_EQ(s.Arguments, (QStringList{QStringLiteral("/opt/zym/zym"), QStringLiteral("/d/club.zym"),
                                        QStringLiteral("6421")}));
    EXPECT_EQ(s.Input, QStringLiteral("ann"));
}

// Runs the wizard with its outside contacts replaced: no picture is loaded, the computer's
// addresses are fixed, and a program start is only noted. Tests show a page through Wizard and act
// on it inside the body.
class NetworkWizardPage : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ResetWizardWindowHooks();
        WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
        WizardWindowHooks().ComputerAddresses = [] { return QStringLiteral("192.168.1.7|fe80::7"); };
        // Notes the start as one flat list of program, arguments and input, and answers false,
        // which means the program did not start. It captures the fixture, so TearDown has to
        // remove it.
        WizardWindowHooks().StartDetached = [this](const QString& program, const QStringList& args,
                                                   const QString& input) {
            started << program << args << input;
            return false;
        };
        // Saved before a derived fixture installs its own hooks, which is why that one must call
        // this SetUp first.
        saved = WizardCalls();
    }
    void TearDown() override
    {
        // Hooks of a derived fixture capture it, so they go first, before the windows are
        // unloaded. The base fixture is torn down last.
        InstallWizardHooks(saved);
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    // Requests the kind and runs body inside its modal show; cancels what body left shown.
    bool Wizard(int16_t kind, const QString& text1, std::function<void(WizardForm&)> body)
    {
        // Queued before the show, because ShowWizard does not return until its window closes; the
        // body then runs from the event loop of the modal window. The final click keeps a body
        // that leaves the window open from blocking the test, and makes the call return false.
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kind, text1, QString());
    }
    QStringList started;
    WizardHooks saved;
};

TEST_F(NetworkWizardPage, ConnectShowsTheRememberedAddressesAndTheLogin)
{
    // Two slots are in use, so the list offers two addresses and the first, the latest used, is
    // filled in.
    OptionsModule().Net = Remembered({QStringLiteral("srv1"), QStringLiteral("srv2")}, 2);
    OptionsModule().Net.NetUser = QStringLiteral("ann");
    EXPECT_FALSE(Wizard(kWizardConnect, QString(), [](WizardForm& w) {
        EXPECT_TRUE(w.NetCFrame.Visible());
        EXPECT_FALSE(w.NetSFrame.Visible());
        EXPECT_EQ(w.Caption(), GetText(1910, 6));
        EXPECT_EQ(w.netCCombo0.Text(), QStringLiteral("srv1"));
        EXPECT_EQ(w.netCCombo0.ListCount(), 2);
        EXPECT_EQ(w.netCCombo1.Text(), QStringLiteral("6420"));
        EXPECT_EQ(w.netCCombo1.ListCount(), 5);
        EXPECT_EQ(w.NetCText1.Text(), QStringLiteral("ann"));
        EXPECT_EQ(w.NetCText0.PasswordChar(), QStringLiteral("*"));
        // Connecting takes a single page, so there is no next one and Finish is available at once.
        EXPECT_FALSE(w.NextButt.Enabled());
        EXPECT_TRUE(w.FinButt.Enabled());
        EXPECT_FALSE(w.NetCLogLab.Visible());
        uitest::Capture(w, QStringLiteral("wizard_connect_page"));
    }));
}

TEST_F(NetworkWizardPage, ALinkLineNeverTakesAPasswordTypedBefore)
{
    // Typed on an earlier use and cancelled: the shared window keeps it.
    EXPECT_FALSE(Wizard(kWizardConnect, QString(),
                        [](WizardForm& w) { w.NetCText0.SetText(QStringLiteral("secret")); }));
    // An empty text is an ordinary opening and keeps the typed password. Any other text clears it,
    // even "nonsense", which is no link line at all. None of these lines is valid, so AutoFinish
    // stays false.
    const struct {
        const char* line;
        bool keeps;
    } cases[] = {{"", true}, {"network|host", false}, {"nonsense", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Wizard(kWizardConnect, QString::fromLatin1(c.line), [&](WizardForm& w) {
            EXPECT_EQ(w.NetCText0.Text().isEmpty(), !c.keeps);
            EXPECT_FALSE(w.AutoFinish);
            // Typed again so that the next case has a password to keep or lose.
            w.NetCText0.SetText(QStringLiteral("secret"));
        }));
    }
}

TEST_F(NetworkWizardPage, NothingRememberedLeavesTheAddressEmpty)
{
    // The slot still holds an address but the count is 0, and the count decides.
    OptionsModule().Net = Remembered({QStringLiteral("stale")}, 0);
    EXPECT_FALSE(Wizard(kWizardConnect, QString(), [](WizardForm& w) {
        EXPECT_EQ(w.netCCombo0.Text(), QString());
        EXPECT_EQ(w.netCCombo0.ListCount(), 0);
    }));
}

// A link line fills the page and connects as soon as the window is active; the server is not
// there, so the page stays with the link's values for the user to correct.
TEST_F(NetworkWizardPage, ALinkLineConnectsOnItsOwnAndAFailureKeepsThePage)
{
    // Port 0 lets the system choose a free port. Closing the probe leaves nothing listening there,
    // so the connection attempt fails.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    OptionsModule().Net = Remembered({QStringLiteral("srv1")}, 1);
    // Looked at once the attempt is over and the window takes input again.
    bool stayed = false;
    // Queues itself again every 20 ms until the window is visible, enabled and modal, that is,
    // until the attempt is over. It is captured by reference and has to live until ShowWizard
    // returns, which happens only after the Cancel click at its end.
    std::function<void()> look = [&] {
        WizardForm& w = ui::Default<WizardForm>();
        if (!w.Visible() || !w.Enabled() || !w.IsModal()) {
            uitest::Later(look, 20);
            return;
        }
        uitest::Pump();
        EXPECT_FALSE(w.AutoFinish) << "taken by the activation";
        stayed = w.Visible();
        EXPECT_EQ(w.netCCombo0.Text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(w.netCCombo1.Text(), port);
        EXPECT_TRUE(w.FinButt.Enabled());
        EXPECT_FALSE(w.NetCLogLab.Visible());
        uitest::Click(w.CancelButt);
    };
    uitest::Later(look, 20);
    EXPECT_FALSE(ShowWizard(kWizardConnect, QStringLiteral("network|127.0.0.1|") + port, QString()));
    // Set only inside look, so this also proves that the checks in there were reached.
    EXPECT_TRUE(stayed);
    // Finish ran: the address was remembered first, before the attempt.
    EXPECT_EQ(RememberedNetAddresses(OptionsModule().Net),
              (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("srv1")}));
    // A failed attempt leaves the program stand-alone and puts no entry at the front of the recent
    // files.
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    EXPECT_EQ(Options().RecentFiles[0], QStringLiteral("-"));
}

TEST_F(NetworkWizardPage, SavingTheSettingsWritesOneLinkLine)
{
    const QString link = Path(QStringLiteral("Remote DB.zym"));
    // One answer for each of the two save clicks, in this order: a path that can be written, then
    // one in a folder that does not exist.
    uitest::FileDialogAnswers files({link, Path(QStringLiteral("no/such/folder/x.zym"))});
    EXPECT_FALSE(Wizard(kWizardConnect, QString(), [](WizardForm& w) {
        w.netCCombo0.SetText(QStringLiteral("10.1.2.3"));
        w.netCCombo1.SetText(QStringLiteral("6421"));
        uitest::Click(w.netSaveButt);
        uitest::Click(w.netSaveButt);
    }));
    QFile f(link);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exact bytes of a single line: the second, failed save must not have touched this file.
    EXPECT_EQ(f.readAll(), QByteArray("network|10.1.2.3|6421\r\n"));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Text, GetText(1857, 3));
    // Only the part before the [*] placeholder is compared, since the rest is filled in when the
    // message is shown.
    EXPECT_TRUE(shown_[1].Text.startsWith(GetText(1864, 0).section(QStringLiteral("[*]"), 0, 0)));
}

// Adds an open database to share, and counts the requests to close it and to unload the main
// window.
class ShareWizardPage : public NetworkWizardPage {
public:
    void SetUp() override
    {
        NetworkWizardPage::SetUp();
        database = NewDatabase(QStringLiteral("club.zym"));
        // Starts from the hooks in place, so the ones not replaced here keep working. The base
        // TearDown puts the saved set back.
        WizardHooks h = WizardCalls();
        h.TryCloseDatabase = [this] {
            ++closes;
            // With mayClose false the && stops before CloseDB, so the refusal really leaves the
            // database open.
            return mayClose && CloseDB();
        };
        // Only counted: there is no main window to unload in these tests.
        h.UnloadMainWindow = [this] { ++unloads; };
        InstallWizardHooks(h);
    }
    // The monitor program stands in the engine folder.
    void PutMonitor()
    {
        // Opening a file for writing does not create its folders, so the path is made first.
        QDir().mkpath(Globals().AppPath + Globals().EngineDir);
        // An empty file is enough, as the page only needs to find the program there to offer the
        // monitor.
        QFile f(MonitorProgramPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString database;
    bool mayClose = true;
    int closes = 0;
    int unloads = 0;
};

TEST_F(ShareWizardPage, ANewDatabaseStartsClearWithTheAddressesAndNoMonitor)
{
    EXPECT_FALSE(Wizard(kWizardShare, QString(), [](WizardForm& w) {
        EXPECT_TRUE(w.NetSFrame.Visible());
        EXPECT_FALSE(w.NetCFrame.Visible());
        EXPECT_EQ(w.netSCheck0.Value(), ui::vbUnchecked);
        // No monitor program was put in place, so its check box is not offered.
        EXPECT_FALSE(w.netSCheck1.Visible());
        EXPECT_EQ(w.netSPort.Text(), QStringLiteral("6420"));
        // The fixture gives two addresses, so heading 0 applies, and the bar between them becomes
        // a line break below.
        EXPECT_EQ(w.netSIPsLab0.Caption(), GetText(1862, 0));
        EXPECT_EQ(w.netSIPsLab1.Caption(), QStringLiteral("192.168.1.7\r\nfe80::7"));
        uitest::Capture(w, QStringLiteral("wizard_share_page"));
    }));
}

TEST_F(ShareWizardPage, TheStoredOptionsAreShownAndAMonitorOnlyWhereItIs)
{
    // Both options are stored as on. Without the program the monitor box is hidden and unchecked
    // all the same, so a hidden choice can't take effect.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("net_backup"), QStringLiteral("1"));
    SetPar(Model().DatabaseNow.Params, QStringLiteral("net_monitor"), QStringLiteral("1"));
    EXPECT_FALSE(Wizard(kWizardShare, QString(), [](WizardForm& w) {
        EXPECT_EQ(w.netSCheck0.Value(), ui::vbChecked);
        EXPECT_EQ(w.netSCheck1.Value(), ui::vbUnchecked);
        EXPECT_FALSE(w.netSCheck1.Visible());
    }));
    // The same stored option now shows as checked, so cancelling the first window must not have
    // written the unchecked box back.
    PutMonitor();
    EXPECT_FALSE(Wizard(kWizardShare, QString(), [](WizardForm& w) {
        EXPECT_EQ(w.netSCheck1.Value(), ui::vbChecked);
        EXPECT_TRUE(w.netSCheck1.Visible());
    }));
}

TEST_F(ShareWizardPage, TheMonitorWays)
{
    PutMonitor();
    // The steps run in the order question, close, start, unload, and each case stops one step
    // later than the one before. "No" closes nothing. A refused close starts nothing. A failed
    // start comes after the close, so the database has to be opened again. Only a successful start
    // unloads the main window and leaves the database closed.
    const struct {
        const char* name;
        int32_t answer;
        bool mayClose;
        bool starts;
        int closes;
        int startedCalls;
        bool hidden;
        int unloads;
        bool open;
    } cases[] = {
        {"answered No", kMsgNo, true, true, 0, 0, false, 0, true},
        {"the database refuses to close", kMsgYes, false, true, 1, 0, false, 0, true},
        {"the monitor does not start", kMsgYes, true, false, 1, 1, true, 0, true},
        {"the monitor starts", kMsgYes, true, true, 1, 1, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ends with the database closed would spoil the next one, so it is opened
        // again here.
        if (Globals().NoDatabase)
            ASSERT_TRUE(OpenDatabase(database, true, QString(), QString()));
        // The fixture lives through the whole table, so counters, notes and messages are cleared
        // for each case.
        closes = unloads = 0;
        started.clear();
        shown_.clear();
        mayClose = c.mayClose;
        answers_ = {c.answer};
        WizardWindowHooks().StartDetached = [&](const QString& program, const QStringList& args,
                                                const QString& input) {
            started << program << args << input;
            return c.starts;
        };
        bool hidden = false;
        Wizard(kWizardShare, QString(), [&](WizardForm& w) {
            w.netSCheck0.SetValue(ui::vbUnchecked);
            w.netSCheck1.SetValue(ui::vbChecked);
            w.netSPort.SetText(QStringLiteral("6421"));
            uitest::Click(w.FinButt);
            // Read right after Finish, because Wizard cancels a window still shown once this body
            // ends, and then it would be hidden in every case.
            hidden = !w.Visible();
        });
        EXPECT_EQ(closes, c.closes);
        // The notes are one flat list, so this only tells whether a start was tried; the size
        // check below catches a second one.
        EXPECT_EQ(started.isEmpty() ? 0 : 1, c.startedCalls);
        EXPECT_EQ(hidden, c.hidden);
        EXPECT_EQ(unloads, c.unloads);
        EXPECT_EQ(!Globals().NoDatabase, c.open);
        if (!started.isEmpty()) {
            // The list holds the monitor at 0, this program's path at 1, the database at 2, the
            // port at 3 and the user name at 4. A second start would make it ten long.
            EXPECT_EQ(started[2], database);
            EXPECT_EQ(started[3], QStringLiteral("6421"));
            EXPECT_EQ(started.size(), 5);
        }
        // Checked even after the answer No, so the choice is stored whether or not the monitor
        // runs. With the database closed there are no parameters of it to look at.
        if (c.open)
            EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("net_monitor")), QStringLiteral("1"));
        // A monitor that did not start is told, and the database is open again for this copy.
        bool toldNotStarted = false;
        for (const ShownMessage& m : shown_)
            toldNotStarted |= m.Text == GetText(1864, 1);
        // The message belongs only to a start that was tried and failed, not to a refusal or the
        // answer No.
        EXPECT_EQ(toldNotStarted, c.startedCalls == 1 && !c.starts);
    }
}

// A stand-in monitor of the test, started for real: it notes its arguments and what reached
// its standard input. The user's name comes on the input, her password nowhere.
TEST_F(ShareWizardPage, TheMonitorStartedForRealGetsTheDatabaseAndTheNameButNoPassword)
{
    const QString noted = Path(QStringLiteral("monitor-noted.txt"));
    QDir().mkpath(Globals().AppPath + Globals().EngineDir);
    {
        QFile script(MonitorProgramPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writes each argument on its own line, then "--", then the whole standard input. The
        // result goes to a .part file and is renamed at the end, so the wait below can't find a
        // half-written one.
        script.write(
            QStringLiteral("#!/bin/sh\n"
                           "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo --; cat; } > '%1.part'\n"
                           "mv '%1.part' '%1'\n")
                .arg(noted)
                .toUtf8());
        // Closed here so the whole script is in the file before it is made executable and started.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Removes the replaced StartDetached so that a real process starts. The reset drops the other
    // two hooks as well, so they are set again.
    ResetWizardWindowHooks();
    WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
    WizardWindowHooks().ComputerAddresses = [] { return QStringLiteral("192.168.1.7"); };
    // Ann is logged in with her password.
    ModelState& m = Model();
    ASSERT_FALSE(m.Users.empty());
    // The first user gets a name, a group with access level 3 and a password, and is then made the
    // current one. The password has to be set, or its absence from the notes would prove nothing.
    m.Users[0].Login = QStringLiteral("ann");
    ASSERT_FALSE(m.Groups.empty());
    m.Groups[0].AccessLevel = 3;
    m.Users[0].GroupID = m.Groups[0].ID;
    SetUserPassword(m.Users[0], QStringLiteral("annpw"));
    m.UserIndexNow = 0;
    m.GroupIndexNow = 0;
    ASSERT_TRUE(CheckFullAccess(false));
    answers_ = {kMsgYes};
    Wizard(kWizardShare, QString(), [](WizardForm& w) {
        // A failed ASSERT leaves only this lambda; Wizard then cancels the window, so the test
        // goes on and does not hang.
        ASSERT_TRUE(w.netSCheck1.Visible());
        w.netSCheck1.SetValue(ui::vbChecked);
        w.netSPort.SetText(QStringLiteral("6422"));
        uitest::Click(w.FinButt);
    });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(unloads, 1);
    QElapsedTimer waited;
    waited.start();
    // The monitor runs detached, so its result file is the only sign of it. The wait gives up
    // after 10 seconds and the open below reports the failure.
    while (!QFile::exists(noted) && waited.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(noted);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the monitor did not run";
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The first argument is the path of the running program, here the test itself. The name is the
    // last item with no empty one behind it, so it reaches the input without a line end.
    EXPECT_EQ(lines, (QStringList{QCoreApplication::applicationFilePath(), database, QStringLiteral("6422"),
                                  QStringLiteral("--"), QStringLiteral("ann")}))
        << lines.join(QLatin1Char('|')).toStdString();
    // Joined into one text, so the password would be found among the arguments as well as in the
    // input.
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("annpw")));
}

TEST_F(ShareWizardPage, EveryKindOfTheTableIsBuiltAndAKindWithoutPagesIsRefused)
{
    for (int16_t kind : {kWizardConnect, kWizardShare, kWizardImport, kWizardRecordType, kWizardParserField,
                         kWizardTextImport})
        EXPECT_TRUE(WizardKindBuilt(kind)) << kind;
    // The kind is also the index of its name in text 1910, so the numbers of the kinds and the
    // order of that text have to agree.
    EXPECT_EQ(WizardKindName(kWizardParserField), GetText(1910, kWizardParserField));
    // Kind 2 has no pages: the request answers false and shows no empty window.
    EXPECT_FALSE(WizardKindBuilt(2));
    EXPECT_FALSE(ShowWizard(2, QString(), QString()));
    // The window is shared by all kinds, so a refused one must leave it hidden.
    EXPECT_FALSE(ui::Default<WizardForm>().Visible());
}

}  // namespace
