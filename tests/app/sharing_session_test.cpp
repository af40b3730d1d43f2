// A shared database as its user meets it: started with "-share", the title and the File
// menu say so, the network window lists the client that logged in, and File > Stop sharing
// asks and lets the client go.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "data/record_operations.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/reconnect_page.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "engine/users/password_hash.h"
#include "engine/model/forms_element.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/main_timers.h"
#include "net/net_clients.h"
#include "net/net_dispatch.h"
#include "net/sharing.h"
#include "windows/net/net_form.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"
#include "startup/small_launchers.h"
#include "startup/intro_form.h"
#include "support/action_text.h"
#include "support/fake_net_server.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTcpServer>

namespace {

const QChar kSep(8);

class SharingSession : public UserSession {
protected:
    // A database with the folder "Served members" behind a server of the test, and this copy
    // started on a local database; false when the server did not come up.
    bool ServeAndStart(FakeServer& server)
    {
        MakeServed();
        server.Elements = StoredElements();
        CloseMadeDatabase();
        return StartAndServe(server);
    }
    // The served database made, open: ann may log in; its folder "Served members".
    void MakeServed()
    {
        CreateDatabase(QStringLiteral("served.zym"));
        Model().Users[1].Login = QStringLiteral("ann");
        Model().Users[1].Active = 1;
        AddFolder(kTopRootID, QStringLiteral("Served members"));
        SaveDB();
    }
    // Every element of the open database, as the server's reads hand them out.
    static std::map<int32_t, QByteArray> StoredElements()
    {
        std::map<int32_t, QByteArray> elements;
        int32_t n = 0;
        ffProGetElN(n);
        for (int32_t id = 1; id < n; ++id) {
            int32_t found = 0;
            ffReadElBegin(id, found);
            if (found) {
                QByteArray body(static_cast<qsizetype>(StorageReadRemaining()), '\0');
                ffInArr(body.data(), static_cast<int32_t>(body.size()));
                elements[id] = body;
            }
            ffReadElEnd();
        }
        return elements;
    }
    // This copy started on a local database, and the server of the test up.
    bool StartAndServe(FakeServer& server)
    {
        if (!Start(MakeDatabase({QStringLiteral("Local")})))
            return false;
        // The server takes a free port itself: one found free here could be taken by another
        // program before it listened.
        server.Port = 0;
        server.CertFolder = dir.filePath(QStringLiteral("server-certs"));
        server.start();
        return WaitFor([&] { return server.Ready.load(); });
    }
    // File > Open with the server's address; the login window answered with ann's password.
    bool ConnectThroughTheOpenDialog(FakeServer& server, const std::function<void(ui::Window&)>& atLogin = {})
    {
        OptionsModule().Net.NetUser = QStringLiteral("ann");  // remembered from an earlier connection
        answers.push_back(kMsgYes);  // the server's certificate, met for the first time
        WhenShown(QStringLiteral("LoginForm"), [atLogin](ui::Window& w) {
            if (atLogin)
                atLogin(w);
            auto* password = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("PassText")));
            auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(password && ok);
            uitest::Type(*password, QStringLiteral("pw"));
            uitest::Click(*ok);
        });
        uitest::FileDialogAnswers files({QStringLiteral("127.0.0.1::") + QString::number(server.Port)});
        uitest::Click(MainWindow().mnuFile2(1));
        return Model().NetMode == kNetClient;
    }
};

TEST_F(SharingSession, SharedAtStartListsItsClientAndStopsFromTheFileMenu)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    {
        ModelState& m = Model();
        ASSERT_GE(m.UserCount, 2);
        m.Users[1].Login = QStringLiteral("ann");
        m.Users[1].Active = 1;
        m.Users[1].GroupID = m.Groups[0].ID;
        SetUserPassword(m.Users[1], QStringLiteral("pw1"));
        AddFolder(kTopRootID, QStringLiteral("Members"));
        CloseMadeDatabase();
    }
    // Started as the administrator, sharing at once on the port. A port found free may be
    // taken by another test program before the share listens on it; the share then says so,
    // and the program is started again on another.
    int port = 0;
    for (int attempt = 0; attempt < 5 && Model().NetMode != kNetServer; ++attempt) {
        if (attempt > 0) {
            uitest::Click(MainWindow().mnuQuit(3));
            ASSERT_TRUE(Globals().ProgramEnded);
            ResetAll();
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        messages.clear();
        ASSERT_TRUE(Start(QStringLiteral("-user:admin# ") + path + QStringLiteral(" -port:") +
                          QString::number(port) + QStringLiteral(" -share ")));
        if (Model().NetMode != kNetServer)
            ASSERT_TRUE(!messages.empty() && messages[0].Text.startsWith(GetText(1858, 0)))
                << Troubles().toStdString()
                << (messages.empty() ? std::string() : messages[0].Text.toStdString());
    }
    MainForm& w = MainWindow();
    ASSERT_EQ(Model().NetMode, kNetServer) << Troubles().toStdString();
    EXPECT_TRUE(w.Caption().contains(QStringLiteral("Server(0)"))) << w.Caption().toStdString();
    EXPECT_EQ(w.mnuFile2(4).Caption(), GetText(1850, 1));

    // Database > Database log opens the network window; its log shows what happens.
    uitest::Click(w.mnuDBOpt(2));
    ASSERT_TRUE(NetWindowLoaded());
    NetForm& net = NetWindow();
    EXPECT_TRUE(net.Visible());
    ASSERT_EQ(net.TabStrip1.Count(), 3);
    EventHooks().AddLine = [this, &net](const QString& text, const QString& kind) {
        events.emplace_back(kind, text);
        net.AddLine(text, kind);
    };

    // Ann connects from another copy and logs in.
    NetTransport client;
    std::vector<NetEvent> got;
    client.SetCallBack([&](int32_t token, int32_t) {
        NetEvent e;
        if (client.TakeEvent(token, e))
            got.push_back(e);
    });
    client.SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
    ASSERT_EQ(client.Connect(QString(), port, QString::fromLatin1(kNetAppId), false), 0);
    ASSERT_TRUE(WaitFor([&] { return !got.empty(); }));
    client.ToServer((QStringLiteral("CINFbasic") + kSep + kIntroBuildMark + kSep + kSep +
                     QStringLiteral("300") + kSep + kSep + QStringLiteral("ann") + kSep +
                     QStringLiteral("pw1"))
                        .toUtf8());
    const auto welcomed = [&] {
        for (const NetEvent& e : got)
            if (e.Text.startsWith("CCREwelcome"))
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(welcomed));
    ASSERT_TRUE(WaitFor([&] { return net.CList.Count() == 1; }));
    EXPECT_EQ(net.CList.Item(1)->Text(), QStringLiteral("ann"));
    EXPECT_TRUE(w.Caption().contains(QStringLiteral("Server(1)"))) << w.Caption().toStdString();
    // The log never shows her password.
    bool loginLogged = false;
    for (int p = net.logList.HeaderRows(); p < net.logList.PositionCount(); ++p) {
        const QString text = uitest::CellText(net.logList, p, 3);
        EXPECT_FALSE(text.contains(QStringLiteral("pw1"))) << text.toStdString();
        loginLogged = loginLogged || text.contains(QStringLiteral("CINFbasic"));
    }
    EXPECT_TRUE(loginLogged);

    // The three pages, looked at.
    for (int tab = 1; tab <= 3; ++tab) {
        net.TabStrip1.SetSelectedItem(tab);
        uitest::Pump();
        uitest::Capture(net, QStringLiteral("net_window_") + net.TabStrip1.Key(tab));
    }
    EXPECT_TRUE(net.ClientsFrame.Visible() || net.TabStrip1.Key(3) != QLatin1String("clist"));

    // File > Stop sharing asks first, then lets her go.
    answers.push_back(kMsgYes);
    uitest::Click(w.mnuFile2(4));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, GetText(1850, 3).replace(QStringLiteral("[*]"), QStringLiteral("1")));
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    EXPECT_EQ(NetClients().ClientCount, 0);
    EXPECT_EQ(w.mnuFile2(4).Caption(), GetText(1850, 0));
    EXPECT_FALSE(net.Visible());
    ASSERT_TRUE(WaitFor([&] {
        for (const NetEvent& e : got)
            if (e.Kind == kNetLinkLost)
                return true;
        return false;
    }));
    bool closing = false;
    for (const NetEvent& e : got)
        closing = closing || e.Text == "CLOSClosing";
    EXPECT_TRUE(closing);
    EXPECT_FALSE(Globals().NoDatabase);  // the database stays open here
}

// Lines reported before the network window is wanted wait for it, with the time they came,
// instead of building its widgets on the way (the start's first report would).
TEST_F(SharingSession, LinesReportedBeforeTheNetworkWindowShowInItsLogWhenItOpens)
{
    ASSERT_TRUE(Start(MakeDatabase({QStringLiteral("Local")})));
    InstallNetWindows();  // its log line hook, in place of the test's
    ReportEvent(QStringLiteral("Reported early"), QStringLiteral("log"));
    ReportEvent(QStringLiteral("Failed early"), QStringLiteral("error"), true);
    EXPECT_FALSE(NetWindowLoaded());

    ShowNetForm();
    ASSERT_TRUE(NetWindowLoaded());
    NetForm& net = NetWindow();
    EXPECT_TRUE(net.Visible());
    ReportEvent(QStringLiteral("Reported later"), QStringLiteral("log"));
    QStringList rows;
    for (int p = net.logList.HeaderRows(); p < net.logList.PositionCount(); ++p)
        rows << uitest::CellText(net.logList, p, 2) + QLatin1Char(' ') + uitest::CellText(net.logList, p, 3);
    const QStringList expected{QStringLiteral("log Reported early"), QStringLiteral("error Failed early"),
                               QStringLiteral("log Reported later")};
    EXPECT_EQ(rows, expected) << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(uitest::CellText(net.logList, net.logList.HeaderRows(), 1).isEmpty());
}

// Lines of the log picked with the mouse, a click and a shift-click or ctrl-clicks, are copied
// together, each as its own line; with nothing picked the copy is empty.
TEST_F(SharingSession, SeveralLogLinesPickedWithTheMouseAreCopiedTogether)
{
    ASSERT_TRUE(Start(MakeDatabase({QStringLiteral("Local")})));
    InstallNetWindows();
    uitest::Click(MainWindow().mnuDBOpt(2));
    ASSERT_TRUE(NetWindowLoaded());
    NetForm& net = NetWindow();
    ASSERT_TRUE(net.Visible());
    const int first = net.logList.PositionCount();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    uitest::Click(net.CopyButt);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    for (const char* line : {"Line one", "Line two", "Line three", "Line four"})
        ReportEvent(QString::fromLatin1(line), QStringLiteral("log"));
    ASSERT_EQ(net.logList.PositionCount(), first + 4);
    const auto copied = [&] {
        uitest::Click(net.CopyButt);
        QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString());
        for (QString& l : lines) {
            EXPECT_TRUE(l.startsWith(QLatin1Char('>'))) << l.toStdString();
            l = l.section(QLatin1Char(' '), 1);  // without the time
        }
        return lines;
    };
    struct Pick {
        const char* how;
        std::vector<std::pair<int, int>> clicks;  // position after the first line, shift state
        QStringList lines;
    };
    const std::vector<Pick> picks = {
        {"one click", {{1, 0}}, {QStringLiteral("log Line two")}},
        {"a click and a shift-click",
         {{0, 0}, {2, 1}},
         {QStringLiteral("log Line one"), QStringLiteral("log Line two"), QStringLiteral("log Line three")}},
        {"ctrl-clicks", {{1, 0}, {3, 2}}, {QStringLiteral("log Line two"), QStringLiteral("log Line four")}},
    };
    for (const Pick& p : picks) {
        for (const auto& [at, shift] : p.clicks)
            uitest::ClickCell(net.logList, first + at, 3, ui::vbLeftButton, shift);
        EXPECT_EQ(copied(), p.lines) << p.how;
    }
}

// Another copy opens "address::port" through File > Open: with a wrong password the login
// window shows the server's greeting and names; then the server's folders are there, and
// File > Close leaves the server without a word about a lost link.
TEST_F(SharingSession, AClientLogsInThroughTheLoginWindowSeesTheServersFoldersAndLeaves)
{
    FakeServer server;
    ASSERT_TRUE(ServeAndStart(server));
    bool shown = false;
    ConnectThroughTheOpenDialog(server, [&](ui::Window& w) {
        shown = true;
        uitest::Capture(w, QStringLiteral("connect_login"));
    });
    QStringList said;
    for (const auto& m : messages)
        said << m.Text;
    EXPECT_TRUE(shown) << "the login window was shown";
    if (Model().NetMode != kNetClient) {
        server.quit();
        server.wait();
        FAIL() << Troubles().toStdString() << "\n" << said.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Served members")) != nullptr; }));
    EXPECT_EQ(FolderNode(QStringLiteral("Local")), nullptr);
    Look(QStringLiteral("client_connected"));

    // The find window is open when she leaves.
    uitest::Click(MainWindow().mnuFind);
    ASSERT_NE(ui::FindForm(QStringLiteral("FindForm")), nullptr);
    const size_t before = messages.size();
    // A client does not share; File > Close leaves the server, and the window closes with it.
    EXPECT_FALSE(MainWindow().mnuFile2(4).Enabled());
    uitest::Click(MainWindow().mnuQuit(1));
    EXPECT_TRUE(WaitFor([] { return Model().NetMode == kNetStandAlone; }));
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_EQ(ui::FindForm(QStringLiteral("FindForm")), nullptr);
    EXPECT_FALSE(MainWindow().MainList.Visible());
    EXPECT_EQ(messages.size(), before) << "no word about a lost link";
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(MainTimers().ConnectionState, 0) << "no reconnect page";
    EXPECT_FALSE(ui::FindForm(QStringLiteral("OptionsForm")) &&
                 ui::FindForm(QStringLiteral("OptionsForm"))->Visible());
    server.quit();
    server.wait();
}

// The server's link goes without a word: the copy closes the database and the windows that
// showed it and, at the main window's next tick, offers the reconnect page.
TEST_F(SharingSession, ALinkLostWithoutAWordOffersTheReconnectPage)
{
    FakeServer server;
    ASSERT_TRUE(ServeAndStart(server));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    // The user has the find window of the server's folder open, and the network window that a
    // notification's link opens.
    uitest::Click(MainWindow().mnuFind);
    ui::Window* find = ui::FindForm(QStringLiteral("FindForm"));
    ASSERT_TRUE(find && find->Visible());
    ShowNetForm();
    ASSERT_TRUE(NetWindowLoaded() && NetWindow().Visible());
    int offered = 0;
    NetHooks net = NetCalls();
    const std::function<void()> offer = net.OfferReconnect;
    net.OfferReconnect = [&offered, offer] {
        ++offered;
        offer();
    };
    InstallNetHooks(net);
    // The page counts down to the next attempt; the user cancels it.
    bool prompted = false;
    WhenShown(QStringLiteral("OptionsForm"), [&prompted](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        prompted = f.DialogMode == 19;
        EXPECT_TRUE(f.Reconnect().ReconnectLab0.Caption().contains(QStringLiteral("127.0.0.1")));
        uitest::Click(f.Reconnect().ReconnectButt0);
    });
    server.Drop();
    EXPECT_TRUE(WaitFor([&] { return offered == 1; }));
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    EXPECT_TRUE(Globals().NoDatabase);
    // The other windows closed with the database; the main window stays, showing none.
    EXPECT_EQ(ui::FindForm(QStringLiteral("FindForm")), nullptr);
    EXPECT_FALSE(NetWindow().Visible());
    MainForm& w = MainWindow();
    EXPECT_TRUE(w.Visible());
    EXPECT_FALSE(w.MainList.Visible());
    EXPECT_FALSE(w.MainStatus.Visible());
    EXPECT_FALSE(w.mnuView.Enabled());
    Look(QStringLiteral("client_link_lost"));
    // The main window's timer took the mark and opened the page.
    EXPECT_TRUE(WaitFor([] { return MainTimers().ConnectionState == 0; }));
    EXPECT_TRUE(WaitFor([&prompted] { return prompted && ShownOptionsForms().empty(); }));
    server.quit();
    server.wait();
}

// A read the server does not answer in time ends the link as a lost one: its late answer can
// never pass for the next read's. The user meets the lost link's path, and reconnects from it.
TEST_F(SharingSession, AReadNotAnsweredInTimeLosesTheLinkAndTheReconnectPageBringsItBack)
{
    FakeServer server;
    ASSERT_TRUE(ServeAndStart(server));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Served members")) != nullptr; }));
    // The database closed as at any lost link, by the time the reconnect page is offered.
    int offered = 0;
    bool closed = false;
    NetHooks net = NetCalls();
    const std::function<void()> offer = net.OfferReconnect;
    net.OfferReconnect = [&offered, &closed, offer] {
        ++offered;
        closed =
            Globals().NoDatabase && !MainWindow().MainList.Visible() && Model().NetMode == kNetStandAlone;
        Look(QStringLiteral("client_read_timed_out"));
        offer();
    };
    InstallNetHooks(net);
    // The server answers again by the time the user asks to reconnect now.
    bool prompted = false;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        prompted = f.DialogMode == 19;
        server.HoldReads = false;
        uitest::Click(f.Reconnect().ReconnectButt1);
    });
    NetSession().RemoteReadMs = 300;
    server.HoldReads = true;
    ClickFolder(QStringLiteral("Served members"));
    EXPECT_GE(server.HeldReads.load(), 1) << "the click reads from the server";
    EXPECT_TRUE(WaitFor([&] { return offered == 1; }));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(WaitFor([&] { return prompted && Model().NetMode == kNetClient; }))
        << Troubles().toStdString();
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Served members")) != nullptr; }));
    EXPECT_TRUE(ClickFolder(QStringLiteral("Served members")));
    EXPECT_EQ(Model().NetMode, kNetClient);
    EXPECT_EQ(offered, 1);
    server.quit();
    server.wait();
}

// A folder moved on the server (for any client's request) shows in its new place: where its
// node was, or its new parent's node is, the branch opens to it; the current folder stays
// selected even when its node went with the moved branch; a move within its parent keeps the
// parent's order.
TEST_F(SharingSession, AFolderMovedOnTheServerShowsInItsNewPlaceOnTheClient)
{
    // A > A1 > A11, B > B1, and C; each step's file kept as the server holds it after the move.
    MakeServed();
    const int32_t a = AddFolder(kTopRootID, QStringLiteral("A"));
    const int32_t a1 = AddFolder(a, QStringLiteral("A1"));
    const int32_t a11 = AddFolder(a1, QStringLiteral("A11"));
    const int32_t b1 = AddFolder(AddFolder(kTopRootID, QStringLiteral("B")), QStringLiteral("B1"));
    const int32_t c = AddFolder(kTopRootID, QStringLiteral("C"));
    FakeServer server;
    server.Elements = StoredElements();
    struct Step {
        const char* what;
        int32_t folder, parent;
        int16_t position;
        // Where the folders show afterwards ("" no node, else the path of captions).
        std::map<QString, QString> places;
        std::map<int32_t, QByteArray> file;
        int32_t former = 0;
    };
    std::vector<Step> steps = {
        {"the current folder into a shown top folder", a1, c, -1, {{"A1", "C\\A1"}, {"A11", ""}}},
        {"a folder not shown into another", a11, b1, -1, {{"A11", ""}, {"B1", ""}, {"A1", "C\\A1"}}},
        {"a folder not shown into a shown one", b1, c, -1, {{"A11", ""}, {"B1", "C\\B1"}}},
        {"the current folder into one not shown: the branch opens to it",
         a1,
         a11,
         -1,
         {{"A11", "C\\B1\\A11"}, {"A1", "C\\B1\\A11\\A1"}}},
        {"a branch that holds the current folder to the top",
         a11,
         kTopRootID,
         -1,
         {{"A11", "A11"}, {"B1", "C\\B1"}, {"A1", "A11\\A1"}}},
    };
    for (Step& s : steps) {
        RootData moved;
        LoadRootEl(s.folder, moved, 0, true);
        s.former = moved.ParentID;
        int32_t folder = s.folder, parent = s.parent;
        ASSERT_TRUE(MoveRoot(folder, parent, s.position, Model().UserIndexNow)) << s.what;
        s.file = StoredElements();
    }
    // And C first among the top folders, its parent unchanged.
    {
        int32_t folder = c, top = kTopRootID;
        ASSERT_TRUE(MoveRoot(folder, top, 0, Model().UserIndexNow));
    }
    const std::map<int32_t, QByteArray> reordered = StoredElements();
    CloseMadeDatabase();
    ASSERT_TRUE(StartAndServe(server));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("A")) != nullptr; }));

    // The user opens A and looks at A1.
    FolderNode(QStringLiteral("A"))->SetExpanded(true);
    uitest::Pump();
    ASSERT_TRUE(ClickFolder(QStringLiteral("A1")));
    ASSERT_EQ(Model().RootNow.ID, a1);
    const auto place = [](const QString& caption) {
        const ui::TreeNode* node = FolderNode(caption);
        return node ? node->FullPath() : QString();
    };
    const auto notice = [&server](int32_t folder, int32_t parent, int32_t former) {
        server.Send(QStringLiteral("DONEmove_root") + kSep + QString::number(folder) + kSep +
                    QString::number(parent) + kSep + QString::number(former));
    };
    for (const Step& s : steps) {
        server.SetElements(s.file);
        notice(s.folder, s.parent, s.former);
        // Handled once this copy holds the folder as the server does now.
        EXPECT_TRUE(WaitFor([&] {
            const RootData* held = CachedRoot(s.folder);
            return held && held->ParentID == s.parent;
        })) << s.what;
        for (const auto& [caption, where] : s.places)
            EXPECT_EQ(place(caption), where) << s.what << ": " << caption.toStdString();
        ui::TreeNode* selected = MainWindow().MainList.SelectedItem();
        EXPECT_TRUE(selected && selected->Text() == QLatin1String("A1")) << s.what;
        EXPECT_EQ(Model().RootNow.ID, a1) << s.what;
    }
    EXPECT_EQ(Model().RootNow.ParentID, a11);

    server.SetElements(reordered);
    notice(c, kTopRootID, kTopRootID);
    EXPECT_TRUE(WaitFor([] {
        const ui::TreeNode* node = FolderNode(QStringLiteral("C"));
        return node && node->FirstSibling() == node;
    }));
    EXPECT_EQ(place(QStringLiteral("C")), QStringLiteral("C"));
    EXPECT_EQ(Troubles(), QString());
    Look(QStringLiteral("client_folder_moved"));
    server.quit();
    server.wait();
}

// A record another client moves into the folder the user is looking at shows there, and the
// user stays in that folder, though this copy had read the record in its old folder.
TEST_F(SharingSession, ARecordMovedOnTheServerIntoTheShownFolderKeepsTheUserThere)
{
    MakeServed();
    const FormDef& form = Model().Forms[0];
    const QString name = form.Elements[0].Name;
    const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
    const std::vector<int32_t> ids = AddRecords(
        members, form.ID,
        {{{form.Elements[0].ID, QStringLiteral("Ann")}}, {{form.Elements[0].ID, QStringLiteral("Bob")}}});
    const int32_t former = AddFolder(kTopRootID, QStringLiteral("Former"));
    SaveDB();
    FakeServer server;
    server.Elements = StoredElements();
    // Moved by hand, by the file's first user, of the full-access group.
    Model().UserIndexNow = 0;
    Model().GroupIndexNow = 0;
    std::vector<int32_t> moved = {ids[0]};
    int32_t source = -1;
    ASSERT_TRUE(MoveRecords(moved, 1, former, 0, source));
    const std::map<int32_t, QByteArray> afterMove = StoredElements();
    CloseMadeDatabase();
    ASSERT_TRUE(StartAndServe(server));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Former")) != nullptr; }));

    // The user reads Ann among the members, then looks at the empty "Former".
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    ASSERT_EQ(Model().RootNow.ID, former);
    ASSERT_FALSE(Listed(QStringLiteral("Ann")));

    server.SetElements(afterMove);
    server.Send(QStringLiteral("DONEmove_recs") + kSep + QString::number(members) + kSep +
                QString::number(former) + kSep + QString::number(ids[0]));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    EXPECT_EQ(Model().RootNow.ID, former);
    const ui::TreeNode* selected = MainWindow().MainList.SelectedItem();
    EXPECT_TRUE(selected && selected->Text() == QLatin1String("Former"));
    EXPECT_FALSE(Listed(QStringLiteral("Bob")));
    EXPECT_EQ(Troubles(), QString());
    Look(QStringLiteral("client_record_moved_in"));
    server.quit();
    server.wait();
}

// A script's "delete folder" on a folder in the recycle bin, run on a client, is refused as the
// tree's delete command is: the server's file would keep the folder, so the client neither
// says it is gone nor has the server delete its records.
TEST_F(SharingSession, AClientsScriptDoesNotDeleteAFolderInTheRecycleBinForGood)
{
    MakeServed();
    Model().Users[1].GroupID = Model().Groups[0].ID;  // ann has full control
    const FormDef& form = Model().Forms[0];
    const QString name = form.Elements[0].Name;
    AddButton(0, QStringLiteral("Purge"), Act(QStringLiteral("delroot")));
    SaveFormsEl();
    const int32_t bin = Model().DatabaseNow.RecycleRootID;
    ASSERT_GT(bin, 0);
    const int32_t old = AddFolder(bin, QStringLiteral("Old"));
    AddRecords(old, form.ID, {{{form.Elements[0].ID, QStringLiteral("Kept")}}});
    SaveDB();
    FakeServer server;
    server.Elements = StoredElements();
    // A deletion asked for is granted, as a server that let it would answer.
    server.Reply = [](const QString& message) {
        if (!message.startsWith(QLatin1String("DBAC")))
            return QStringList();
        const QString number = message.mid(4).section(kSep, 0, 0);
        return QStringList{QStringLiteral("ACTR") + number + kSep + QStringLiteral("1") + kSep};
    };
    CloseMadeDatabase();
    ASSERT_TRUE(StartAndServe(server));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    ui::TreeNode* binNode = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        binNode = MainWindow().MainList.Node(QStringLiteral("root") + QString::number(bin));
        return binNode != nullptr;
    }));
    binNode->SetExpanded(true);
    uitest::Pump();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Old")));
    ASSERT_EQ(Model().RootNow.ID, old);
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Kept"), name));

    answers.push_back(kMsgYes);  // were it asked whether to delete for good
    messages.clear();
    ASSERT_TRUE(Press(QStringLiteral("Purge")));
    uitest::Pump();
    QStringList said;
    for (const auto& m : messages)
        said << m.Text;
    EXPECT_TRUE(said.contains(GetText(1850, 2))) << said.join('\n').toStdString();
    EXPECT_NE(FolderNode(QStringLiteral("Old")), nullptr);
    for (const QString& m : server.Messages())
        EXPECT_FALSE(m.startsWith(QLatin1String("DBAC"))) << m.toStdString();
    server.quit();
    server.wait();
}

// A client's choice of table style for a folder lasts for its connection: connected again, the
// folder shows the style the database gives it.
TEST_F(SharingSession, AClientsStyleChoiceForAFolderLastsOnlyForItsConnection)
{
    MakeServed();
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Members"));
    const FormDef& form = Model().Forms[0];
    AddRecords(folder, form.ID, {{{form.Elements[0].ID, QStringLiteral("Ann")}}});
    SaveDB();
    FakeServer server;
    server.Elements = StoredElements();
    CloseMadeDatabase();
    ASSERT_TRUE(StartAndServe(server));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Members")) != nullptr; }));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    const int32_t own = Model().RootNow.TableStyleID;
    // View > the table style menu: the first style offered that is not the folder's own.
    MainForm& w = MainWindow();
    int other = -1;
    for (int i = 0; i < w.mnuLV_TS.Count() && other < 0; ++i)
        if (w.mnuLV_TS(i).Visible() &&
            GetPar(w.mnuLV_TS(i).Tag(), QStringLiteral("ts_id")) != QString::number(own))
            other = i;
    ASSERT_GE(other, 0);
    const int32_t chosen = GetPar(w.mnuLV_TS(other).Tag(), QStringLiteral("ts_id")).toInt();
    uitest::Click(w.mnuLV_TS(other));
    ASSERT_EQ(Model().RootNow.TableStyleID, chosen);
    // Shown again in the same connection, the folder keeps the choice.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Served members")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_EQ(Model().RootNow.TableStyleID, chosen);

    // File > Close leaves the server; connected again, the folder has its own style.
    uitest::Click(w.mnuQuit(1));
    ASSERT_TRUE(WaitFor([] { return Model().NetMode == kNetStandAlone; }));
    ASSERT_TRUE(ConnectThroughTheOpenDialog(server)) << Troubles().toStdString();
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Members")) != nullptr; }));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_EQ(Model().RootNow.ID, folder);
    EXPECT_EQ(Model().RootNow.TableStyleID, own);
    server.quit();
    server.wait();
}

// File > Share the database... through its wizard: a backup is made, the database is shared
// on the port typed there, and another copy's user logs in.
TEST_F(SharingSession, TheShareWizardSharesOnThePortTyped)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    {
        ModelState& m = Model();
        m.Users[1].Login = QStringLiteral("ann");
        m.Users[1].Active = 1;
        m.Users[1].GroupID = m.Groups[0].ID;
        SetUserPassword(m.Users[1], QStringLiteral("pw1"));
        CloseMadeDatabase();
    }
    ASSERT_TRUE(Start(QStringLiteral("-user:admin# ") + path));
    // A port found free may be taken by another test program before the share listens on
    // it; the share then says so, and the user types another.
    int port = 0;
    for (int attempt = 0; attempt < 5 && Model().NetMode != kNetServer; ++attempt) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        messages.clear();
        WhenShown(QStringLiteral("WizardForm"), [port](ui::Window& win) {
            auto& w = static_cast<WizardForm&>(win);
            EXPECT_TRUE(w.NetSFrame.Visible());
            EXPECT_FALSE(w.netSCheck1.Visible()) << "no monitor program here";
            uitest::Focus(w.netSPort);
            uitest::PressKey(w.netSPort, 'A', kCtrl);
            uitest::Type(w.netSPort, QString::number(port));
            if (w.netSCheck0.Value() != ui::vbChecked)
                uitest::Click(w.netSCheck0);
            EXPECT_EQ(w.netSCheck0.Value(), ui::vbChecked);
            uitest::Capture(w, QStringLiteral("session_share_wizard"));
            uitest::Click(w.FinButt);
        });
        uitest::Click(MainWindow().mnuFile2(4));
        if (Model().NetMode != kNetServer)
            ASSERT_TRUE(!messages.empty() && messages[0].Text.startsWith(GetText(1858, 0)))
                << Troubles().toStdString()
                << (messages.empty() ? std::string() : messages[0].Text.toStdString());
    }
    ASSERT_EQ(Model().NetMode, kNetServer) << Troubles().toStdString();
    // The backup asked for is made beside the database before it is shared, and the choice
    // is kept for the next time.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("club_backup.zym"))));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("net_backup")), QStringLiteral("1"));

    NetTransport client;
    std::vector<NetEvent> got;
    client.SetCallBack([&](int32_t token, int32_t) {
        NetEvent e;
        if (client.TakeEvent(token, e))
            got.push_back(e);
    });
    client.SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
    ASSERT_EQ(client.Connect(QString(), port, QString::fromLatin1(kNetAppId), false), 0);
    ASSERT_TRUE(WaitFor([&] { return !got.empty(); }));
    client.ToServer((QStringLiteral("CINFbasic") + kSep + kIntroBuildMark + kSep + kSep +
                     QStringLiteral("300") + kSep + kSep + QStringLiteral("ann") + kSep +
                     QStringLiteral("pw1"))
                        .toUtf8());
    EXPECT_TRUE(WaitFor([&] {
        for (const NetEvent& e : got)
            if (e.Text.startsWith("CCREwelcome"))
                return true;
        return false;
    }));
    answers.push_back(kMsgYes);
    uitest::Click(MainWindow().mnuFile2(4));
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
}

// A first start's welcome page, "Open a database shared over the network" and Finish: the
// connect wizard comes up over the page; connected through it, both go and the server's
// folders are there.
TEST_F(SharingSession, TheWelcomePagesNetworkChoiceConnectsThroughTheConnectWizard)
{
    FakeServer server;
    MakeServed();
    server.Elements = StoredElements();
    CloseMadeDatabase();
    server.Port = 0;  // the server takes a free port itself
    server.CertFolder = dir.filePath(QStringLiteral("server-certs"));
    server.start();
    ASSERT_TRUE(WaitFor([&] { return server.Ready.load(); }));
    const QString port = QString::number(server.Port);
    answers.push_back(kMsgYes);  // the server's certificate, met for the first time
    bool welcomeUnder = false, welcomeGone = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& win) {
        auto& welcome = static_cast<WizardForm&>(win);
        ASSERT_TRUE(welcome.WelcomeFrame.Visible());
        uitest::Click(welcome.WelcomeOpt3);
        std::function<void()> connect = [&] {
            WizardForm* w = nullptr;
            for (ui::Window* f : ui::Forms())
                if (f != &welcome && f->Name() == QLatin1String("WizardForm") && f->Visible())
                    w = static_cast<WizardForm*>(f);
            if (!w || !w->NetCFrame.Visible()) {
                uitest::Later(connect, 20);
                return;
            }
            uitest::Pump();
            welcomeUnder = welcome.Visible();
            uitest::Focus(w->netCCombo0);
            uitest::Type(w->netCCombo0, QStringLiteral("127.0.0.1"));
            uitest::Focus(w->netCCombo1);
            uitest::PressKey(w->netCCombo1, 'A', kCtrl);
            uitest::Type(w->netCCombo1, port);
            uitest::Focus(w->NetCText1);
            uitest::PressKey(w->NetCText1, 'A', kCtrl);
            uitest::Type(w->NetCText1, QStringLiteral("ann"));
            uitest::Focus(w->NetCText0);
            uitest::Type(w->NetCText0, QStringLiteral("pw"));
            uitest::Click(w->FinButt);
            // A failed connection keeps the page: the test goes on without it.
            if (w->Visible())
                uitest::Click(w->CancelButt);
        };
        uitest::Later(connect, 20);
        uitest::Click(welcome.FinButt);
        welcomeGone = !welcome.Visible();
        if (!welcomeGone)
            uitest::Click(welcome.CancelButt);
    });
    ASSERT_TRUE(Start(QString()));
    EXPECT_TRUE(welcomeUnder);
    EXPECT_TRUE(welcomeGone);
    EXPECT_EQ(Model().NetMode, kNetClient) << Troubles().toStdString();
    EXPECT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Served members")) != nullptr; }));
    EXPECT_EQ(Options().RecentFiles[0], QStringLiteral("127.0.0.1::") + port);
    uitest::Click(MainWindow().mnuQuit(1));
    WaitFor([] { return Model().NetMode == kNetStandAlone; });
    server.quit();
    server.wait();
}

// File > Connect to a database... through its wizard: the recent list then holds the
// server's "address::port"; a link file saved on its page and opened as a database connects
// again, and a password typed before is not sent to the server the file names.
TEST_F(SharingSession, TheConnectWizardConnectsAndItsLinkFileConnectsAgain)
{
    FakeServer server;
    ASSERT_TRUE(ServeAndStart(server));
    const QString address = QStringLiteral("127.0.0.1::") + QString::number(server.Port);
    const QString link = dir.filePath(QStringLiteral("Remote DB.zym"));
    OptionsModule().Net.NetUser = QStringLiteral("ann");
    answers.push_back(kMsgOk);   // the link file saved
    answers.push_back(kMsgYes);  // the server's certificate, met for the first time
    uitest::FileDialogAnswers files({link});
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& win) {
        auto& w = static_cast<WizardForm&>(win);
        EXPECT_TRUE(w.NetCFrame.Visible());
        uitest::Focus(w.netCCombo0);
        uitest::Type(w.netCCombo0, QStringLiteral("127.0.0.1"));
        uitest::Focus(w.netCCombo1);
        uitest::PressKey(w.netCCombo1, 'A', kCtrl);
        uitest::Type(w.netCCombo1, QString::number(server.Port));
        uitest::Focus(w.NetCText0);
        uitest::Type(w.NetCText0, QStringLiteral("pw"));
        uitest::Click(w.netSaveButt);
        uitest::Capture(w, QStringLiteral("session_connect_wizard"));
        uitest::Click(w.FinButt);
        // A failed connection keeps the page: the test goes on without it.
        if (w.Visible())
            uitest::Click(w.CancelButt);
    });
    uitest::Click(MainWindow().mnuFile2(2));
    ASSERT_EQ(Model().NetMode, kNetClient) << Troubles().toStdString();
    EXPECT_EQ(Options().RecentFiles[0], address);
    EXPECT_EQ(OptionsModule().Net.NetAddresses[0], QStringLiteral("127.0.0.1"));
    QFile saved(link);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(),
              (QStringLiteral("network|127.0.0.1|") + QString::number(server.Port) + "\r\n").toUtf8());
    saved.close();
    uitest::Click(MainWindow().mnuQuit(1));
    ASSERT_TRUE(WaitFor([] { return Model().NetMode == kNetStandAlone; }));

    // The link file opened as a database: the wizard connects by itself; the password typed
    // above is not sent, so the login window asks for it.
    {
        std::lock_guard<std::mutex> g(server.Lock);
        server.Received.clear();
    }
    bool asked = false;
    WhenShown(QStringLiteral("LoginForm"), [&asked](ui::Window& w) {
        asked = true;
        auto* password = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("PassText")));
        auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
        ASSERT_TRUE(password && ok);
        uitest::Type(*password, QStringLiteral("pw"));
        uitest::Click(*ok);
    });
    uitest::FileDialogAnswers again({link});
    uitest::Click(MainWindow().mnuFile2(1));
    EXPECT_TRUE(WaitFor([] { return Model().NetMode == kNetClient; }));
    EXPECT_TRUE(asked);
    {
        std::lock_guard<std::mutex> g(server.Lock);
        ASSERT_FALSE(server.Received.isEmpty());
        EXPECT_FALSE(server.Received.first().endsWith(QStringLiteral("pw")))
            << server.Received.first().toStdString();
    }
    uitest::Click(MainWindow().mnuQuit(1));
    WaitFor([] { return Model().NetMode == kNetStandAlone; });
    server.quit();
    server.wait();
}

// The connect wizard's link file saved over the database that is open: refused, the database
// stays whole and opens with its folder at the next start; another file takes the link.
TEST_F(SharingSession, TheConnectWizardsLinkFileNeverReplacesTheOpenDatabase)
{
    const QString path = MakeDatabase({QStringLiteral("Local")});
    ASSERT_TRUE(Start(path));
    const QString link = dir.filePath(QStringLiteral("Remote DB.zym"));
    uitest::FileDialogAnswers files({path, link});
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& win) {
        auto& w = static_cast<WizardForm&>(win);
        uitest::Focus(w.netCCombo0);
        uitest::Type(w.netCCombo0, QStringLiteral("127.0.0.1"));
        answers = {kMsgYes};  // replacing the file confirmed
        uitest::Click(w.netSaveButt);
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(messages[1].Text, ReplaceStar(GetText(1864, 2), path));
        EXPECT_FALSE(QFileInfo::exists(link));
        messages.clear();
        uitest::Click(w.netSaveButt);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].Text, GetText(1857, 3));
        messages.clear();
        uitest::Click(w.CancelButt);
    });
    uitest::Click(MainWindow().mnuFile2(2));
    QFile saved(link);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("network|127.0.0.1|6420\r\n"));
    EXPECT_GT(QFileInfo(path).size(), 300);
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Local")));
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
}

// A port typed that is no port number (beyond 65535, negative, or no number at all) is
// refused by the share wizard and by the connect wizard: nothing is shared on some other
// port, and no other port is called.
TEST_F(SharingSession, APortThatIsNoPortNumberIsRefusedWhenSharingAndConnecting)
{
    const QString path = MakeDatabase({QStringLiteral("Local")});
    ASSERT_TRUE(Start(path));
    for (const QString port : {QStringLiteral("70000"), QStringLiteral("-5"), QStringLiteral("none")}) {
        SCOPED_TRACE(port.toStdString());
        const auto typePort = [&port](ui::ComboBox& box) {
            uitest::Focus(box);
            uitest::PressKey(box, 'A', kCtrl);
            uitest::Type(box, port);
        };
        messages.clear();
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& win) {
            auto& w = static_cast<WizardForm&>(win);
            typePort(w.netSPort);
            uitest::Click(w.FinButt);
        });
        uitest::Click(MainWindow().mnuFile2(4));
        EXPECT_EQ(Model().NetMode, kNetStandAlone);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages[0].Text.startsWith(GetText(1858, 0))) << messages[0].Text.toStdString();
        if (Model().NetMode == kNetServer)
            uitest::Click(MainWindow().mnuFile2(4));

        messages.clear();
        bool stays = false;
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& win) {
            auto& w = static_cast<WizardForm&>(win);
            uitest::Focus(w.netCCombo0);
            uitest::Type(w.netCCombo0, QStringLiteral("127.0.0.1"));
            typePort(w.netCCombo1);
            uitest::Click(w.FinButt);
            stays = w.Visible();
            if (stays)
                uitest::Click(w.CancelButt);
        });
        uitest::Click(MainWindow().mnuFile2(2));
        EXPECT_TRUE(stays);
        EXPECT_NE(Model().NetMode, kNetClient);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].Text, GetText(1858, 2));
        if (Model().NetMode == kNetClient)
            uitest::Click(MainWindow().mnuQuit(1));
        // Connecting closed the database first: it is opened again for the next port.
        ResetAll();
        Hooks();
        ASSERT_TRUE(Start(path));
    }
}

}  // namespace
