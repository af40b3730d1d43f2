// A database shared between real program processes over loopback, each driven through its
// control channel as its user drives it: one copy shares the database it was started with,
// another opens "127.0.0.1::port" as another user, logs in through the login window after a
// wrong password, reads the server's folders and a record and leaves through File; a third
// is let go when the server stops sharing.
#include "program_fixture.h"

#include "engine/model/element_kinds.h"
#include "engine/model/forms_element.h"
#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"
#include "net/net_dispatch.h"
#include "platform/storage/storage_net.h"
#include "support/action_text.h"
#include "support/english_texts.h"
#include "support/free_port.h"
#include "support/raw_peer_rows.h"
#include "support/running_program.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QtEndian>

#include <map>
#include <memory>

namespace {

const QString kGreeting = QStringLiteral("Welcome to the club");

class SharedPrograms : public ProgramTest {
protected:
    int port = 0;

    void SetUp() override
    {
        ProgramTest::SetUp();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }

    // A club made through the engine: admin works at the server, ann and bob connect; its
    // "Members" folder holds Ann Baker's record.
    QString MakeClub()
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        ModelState& m = Model();
        const int32_t fullGroup = m.Groups[0].ID;
        m.Users.resize(3);
        m.Users[0] = UserDef{1, 1, fullGroup, QStringLiteral("admin"), QString(), {}, {}};
        m.Users[1] = UserDef{2, 1, fullGroup, QStringLiteral("ann"), QString(), {}, {}};
        m.Users[2] = UserDef{3, 1, fullGroup, QStringLiteral("bob"), QString(), {}, {}};
        m.UserCount = 3;
        SetUserPassword(m.Users[0], QStringLiteral("boss"));
        SetUserPassword(m.Users[1], QStringLiteral("annpw"));
        SetUserPassword(m.Users[2], QStringLiteral("bobpw"));
        RelinkUserGroups();
        SetPar(m.DatabaseNow.Params, QStringLiteral("login_greeting"), kGreeting);
        EXPECT_TRUE(SaveHeadEl(m.DatabaseNow));
        const FormDef& form = m.Forms[0];
        // The record's form carries the buttons of the administrator's messages to bob.
        FormDef& buttons = m.Forms[0];
        const auto addButton = [&](const QString& name, const QString& action, int32_t left) {
            ElementDef e;
            e.ID = buttons.NextElementID++;
            e.Kind = kElementActionButton;
            e.Name = name;
            e.Left = left;
            e.Top = 1100;
            e.Width = 1500;
            e.Height = 400;
            e.BackColor = 0xE0E0E0;
            SetPar(e.Params, QStringLiteral("action"), action);
            buttons.Elements.push_back(e);
            buttons.ElementCount = static_cast<int16_t>(buttons.Elements.size());
        };
        addButton(QStringLiteral("Block"),
                  Act(QStringLiteral("netmsg"),
                      {QStringLiteral("Backup at noon"), QStringLiteral("blc"), QStringLiteral(" BOB")}),
                  600);
        addButton(QStringLiteral("Free"),
                  Act(QStringLiteral("netmsg"), {QString(), QStringLiteral("ubl"), QStringLiteral("bob")}),
                  2400);
        // And ann's button that makes a record among the members and moves it to "Former".
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        const int32_t former = AddFolder(kTopRootID, QStringLiteral("Former"));
        addButton(
            QStringLiteral("Elsewhere"),
            ScriptAct({Line(Act(QStringLiteral("addrec"), {QString::number(form.ID), QString::number(members),
                                                           QString(), QStringLiteral("nop")}),
                            QStringLiteral("made")),
                       Line(Act(QStringLiteral("moverec"),
                                {QString::number(former), QStringLiteral("05  made")}))}),
            4200);
        SaveFormsEl();
        AddRecords(members, form.ID,
                   {{{form.Elements[0].ID, QStringLiteral("Ann Baker")}},
                    {{form.Elements[0].ID, QStringLiteral("Cid Dane")}}});
        CloseMadeDatabase();
        EXPECT_TRUE(LoadEnglishTexts());
        return path;
    }

    // The club, and a database of a user's own beside it, "local.zym" with the folder "Local";
    // the club's path.
    QString MakeClubAndOwnDatabase()
    {
        const QString path = MakeClub();
        CreateDatabase(QStringLiteral("local.zym"));
        AddFolder(kTopRootID, QStringLiteral("Local"));
        CloseMadeDatabase();
        return path;
    }

    // A peer that reports an error over its link before any login.
    void ReportTroubleFromAPeer() const
    {
        NetTransport peer;
        bool connected = false;
        peer.SetCallBack([&](int32_t token, int32_t) {
            NetEvent e;
            if (peer.TakeEvent(token, e) && e.Kind == kNetConnected)
                connected = true;
        });
        peer.SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
        ASSERT_EQ(peer.Connect(QString(), port, QString::fromLatin1(kNetAppId), false), 0);
        QElapsedTimer t;
        t.start();
        while (!connected && t.elapsed() < kProgramWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(connected);
        EXPECT_EQ(peer.SendFrame(0, NetFrameType::Err, "disk full"), 0);
        QThread::msleep(200);
        peer.DisConnect();
    }

    QString Home(const QString& name) const { return dir.filePath(QStringLiteral("home-") + name); }
    QString Address() const { return QStringLiteral("127.0.0.1::") + QString::number(port); }

    static bool Contains(RunningProgram& p, const QStringList& command, const QString& part)
    {
        return p.WaitFor(command, [&](const QString& v) { return v.contains(part); });
    }
    static QStringList Messages(RunningProgram& p)
    {
        return p.Ask({QStringLiteral("messages")}).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    }

    // The file shared at start on a free port by its administrator, once its caption counts
    // no client. A port that another program took before the server listened makes the program
    // say it could not share: it is started again on another port.
    std::unique_ptr<RunningProgram> StartServer(const QString& path)
    {
        const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
        std::unique_ptr<RunningProgram> p;
        ListenOnAFreePort([&](int free) {
            port = free;
            p.reset();
            p = std::make_unique<RunningProgram>(prog, Home(QStringLiteral("server")),
                                                 QStringList{QStringLiteral("-user:admin#"),
                                                             QStringLiteral("-password:boss#"),
                                                             QStringLiteral("-port:") + QString::number(port),
                                                             QStringLiteral("-share"), path});
            if (!p->Connected())
                return true;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < kProgramWaitMs) {
                if (p->WaitFor(
                        caption, [](const QString& c) { return c.contains(QStringLiteral("Server(0)")); },
                        300))
                    return true;
                const QStringList said = Messages(*p);
                if (!said.isEmpty() && said.back().startsWith(GetText(1858, 0)))
                    return false;
            }
            return true;
        });
        return p;
    }
    std::unique_ptr<RunningProgram> Serve(const QString& path)
    {
        auto p = StartServer(path);
        EXPECT_TRUE(p->Connected());
        const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
        EXPECT_TRUE(Contains(*p, caption, QStringLiteral("Server(0)")))
            << p->Ask(caption).toStdString() << " " << Messages(*p).join('\n').toStdString();
        return p;
    }

    // File > Quit at the server, then the file shared again by a new run of the program.
    void QuitAndServeAgain(std::unique_ptr<RunningProgram>& server, const QString& path)
    {
        server->Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"),
                     QStringLiteral("3")});
        EXPECT_EQ(server->Ended(), 0);
        server.reset();
        server = Serve(path);
    }

    // A client's copy logged in as the user, the server's certificate trusted.
    std::unique_ptr<RunningProgram> Client(const QString& user, const QString& password)
    {
        auto p = std::make_unique<RunningProgram>(
            prog, Home(user),
            QStringList{QStringLiteral("-user:") + user + QLatin1Char('#'),
                        QStringLiteral("-password:") + password + QLatin1Char('#'), Address()});
        EXPECT_TRUE(p->Connected());
        p->Ask({QStringLiteral("answer"), QString::number(kMsgYes)});
        // Logged in once the server's folders show.
        EXPECT_TRUE(
            p->WaitFor({QStringLiteral("tree"), QStringLiteral("MainForm"), QStringLiteral("MainList")},
                       [](const QString& v) { return v.contains(QStringLiteral("=Members")); }));
        return p;
    }

    // The row of the main grid that holds the text; -1 when none does.
    static int GridRow(RunningProgram& p, const QString& text)
    {
        const QStringList rows =
            p.Ask({QStringLiteral("rows"), QStringLiteral("MainForm"), QStringLiteral("MainGrid")})
                .split(QLatin1Char('\t'));
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].split(QLatin1Char('|')).contains(text))
                return i;
        return -1;
    }

    // The server's folder shown on the client, its record chosen: the field shows the name.
    static void ExpectServedRecord(RunningProgram& client)
    {
        const QStringList tree = {QStringLiteral("tree"), QStringLiteral("MainForm"),
                                  QStringLiteral("MainList")};
        ASSERT_TRUE(Contains(client, tree, QStringLiteral("=Members"))) << client.Ask(tree).toStdString();
        const int row = ShowFolderRow(client, QStringLiteral("Members"), QStringLiteral("Ann Baker"));
        ASSERT_GE(row, 0);
        EXPECT_GE(ShowRecordField(client, row, QStringLiteral("Ann Baker")), 0);
    }
};

TEST_F(SharedPrograms, AClientLogsInReadsTheServersRecordLeavesAndIsLetGoWhenSharingStops)
{
    const QString path = MakeClub();
    const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};

    // The server: the club shared at once on the port, as its administrator.
    const auto served = StartServer(path);
    RunningProgram& server = *served;
    ASSERT_TRUE(server.Connected());
    ASSERT_TRUE(Contains(server, caption, QStringLiteral("Server(0)"))) << server.Ask(caption).toStdString();

    // Ann's copy, with a wrong password: the login window shows the greeting and the names.
    {
        RunningProgram client(prog, Home(QStringLiteral("ann")),
                              {QStringLiteral("-user:ann#"), QStringLiteral("-password:wrong#"), Address()});
        ASSERT_TRUE(client.Connected());
        client.Ask({QStringLiteral("answer"), QString::number(kMsgYes)});  // the server's certificate
        ASSERT_TRUE(
            client.WaitFor({QStringLiteral("visible"), QStringLiteral("LoginForm")}, QStringLiteral("1")));
        EXPECT_EQ(client.Ask({QStringLiteral("text"), QStringLiteral("LoginForm"), QStringLiteral("lLab"),
                              QStringLiteral("2")}),
                  kGreeting);
        const QStringList names =
            client.Ask({QStringLiteral("rows"), QStringLiteral("LoginForm"), QStringLiteral("UserCombo")})
                .split(QLatin1Char('\t'));
        EXPECT_TRUE(names.contains(QStringLiteral("ann")) && names.contains(QStringLiteral("bob")))
            << names.join(' ').toStdString();
        client.Capture(QStringLiteral("LoginForm"), QStringLiteral("shared_programs_login"));
        client.Ask({QStringLiteral("type"), QStringLiteral("LoginForm"), QStringLiteral("PassText"),
                    QString(), QStringLiteral("annpw")});
        client.Ask({QStringLiteral("click"), QStringLiteral("LoginForm"), QStringLiteral("OkButt")});

        // The server's folder and record on Ann's screen.
        ExpectServedRecord(client);
        client.Capture(QStringLiteral("MainForm"), QStringLiteral("shared_programs_client"));

        // The server counts her.
        EXPECT_TRUE(Contains(server, caption, QStringLiteral("Server(1)")))
            << server.Ask(caption).toStdString();

        // A peer that has not logged in sends an error report: the server refuses it, and the
        // notification of that links to its network window, which lists her.
        ReportTroubleFromAPeer();
        const QStringList link = {QStringLiteral("click"), QStringLiteral("MainForm"),
                                  QStringLiteral("NotifyLab"), QStringLiteral("0")};
        EXPECT_TRUE(server.WaitFor(link, [](const QString&) { return true; }));
        ASSERT_TRUE(
            server.WaitFor({QStringLiteral("visible"), QStringLiteral("NetForm")}, QStringLiteral("1")));
        for (const QString& page : {QStringLiteral("log"), QStringLiteral("alog"), QStringLiteral("clist")}) {
            server.Ask({QStringLiteral("tab"), QStringLiteral("NetForm"), QStringLiteral("TabStrip1"), page});
            server.Ask({QStringLiteral("visible"), QStringLiteral("NetForm")});  // after the click
            server.Capture(QStringLiteral("NetForm"), QStringLiteral("shared_programs_net_") + page);
        }
        const QStringList clients = {QStringLiteral("rows"), QStringLiteral("NetForm"),
                                     QStringLiteral("CList")};
        EXPECT_TRUE(Contains(server, clients, QStringLiteral("ann"))) << server.Ask(clients).toStdString();

        // File > Close leaves the server on purpose: no word of a lost link, no reconnect.
        const auto said = Messages(client).size();
        const QString connected = client.Ask(caption);
        EXPECT_TRUE(connected.contains(QStringLiteral("127.0.0.1"))) << connected.toStdString();
        client.Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"),
                    QStringLiteral("1")});
        EXPECT_TRUE(client.WaitFor(caption, [&](const QString& c) { return c != connected; }))
            << connected.toStdString();
        EXPECT_TRUE(Contains(server, caption, QStringLiteral("Server(0)")))
            << server.Ask(caption).toStdString();
        EXPECT_EQ(Messages(client).size(), said) << Messages(client).join('\n').toStdString();
        EXPECT_FALSE(client.WaitFor(
            {QStringLiteral("visible"), QStringLiteral("OptionsForm")},
            [](const QString& v) { return v == QLatin1String("1"); }, 500));
    }

    // Bob connects with his password; stopping the share asks, and he is told why he is let go.
    RunningProgram bob(prog, Home(QStringLiteral("bob")),
                       {QStringLiteral("-user:bob#"), QStringLiteral("-password:bobpw#"), Address()});
    ASSERT_TRUE(bob.Connected());
    bob.Ask({QStringLiteral("answer"), QString::number(kMsgYes)});
    ExpectServedRecord(bob);
    ASSERT_TRUE(Contains(server, caption, QStringLiteral("Server(1)"))) << server.Ask(caption).toStdString();
    server.Ask({QStringLiteral("answer"), QString::number(kMsgYes)});
    server.Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuFile2"),
                QStringLiteral("4")});
    EXPECT_TRUE(
        server.WaitFor(caption, [](const QString& c) { return !c.contains(QStringLiteral("Server(")); }));
    EXPECT_TRUE(
        Messages(server).contains(GetText(1850, 3).replace(QStringLiteral("[*]"), QStringLiteral("1"))))
        << Messages(server).join('\n').toStdString();
    EXPECT_TRUE(bob.WaitFor({QStringLiteral("messages")}, [](const QString& m) {
        return m.contains(GetText(1851, 3));
    })) << Messages(bob).join('\n').toStdString();
    EXPECT_TRUE(server.State(0) == path) << "the server keeps its database open";
    EXPECT_FALSE(bob.WaitFor(
        {QStringLiteral("visible"), QStringLiteral("OptionsForm")},
        [](const QString& v) { return v == QLatin1String("1"); }, 500))
        << "no reconnect page after the server said it stops";
}

// Through the wizards, as users do it: the administrator's copy shares the club through
// File > Share the database... on the port typed there; Ann's copy, on a database of its own,
// connects through File > Connect to a database..., saving a link file on the way. Her recent
// list then holds "address::port", and the link file, opened as a database, connects again
// without the password typed before: the login window asks for it.
TEST_F(SharedPrograms, OneCopySharesThroughItsWizardAndAnotherConnectsThroughItsWizard)
{
    const QString path = MakeClubAndOwnDatabase();
    ASSERT_TRUE(LoadEnglishTexts());
    const QString local = dir.filePath(QStringLiteral("local.zym"));
    const QString link = dir.filePath(QStringLiteral("Club link.zym"));
    const QString portText = QString::number(port);
    const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
    const QStringList wizardShown = {QStringLiteral("visible"), QStringLiteral("WizardForm")};
    const auto ask = [](RunningProgram& p, std::initializer_list<QString> command) {
        return p.Ask(QStringList(command));
    };
    // Ctrl+A and the text typed over what the control held.
    const auto typeOver = [&](RunningProgram& p, const QString& control, const QString& index,
                              const QString& text) {
        ask(p, {QStringLiteral("key"), QStringLiteral("WizardForm"), control, index, QStringLiteral("65"),
                QStringLiteral("2")});
        ask(p, {QStringLiteral("type"), QStringLiteral("WizardForm"), control, index, text});
    };

    RunningProgram server(prog, Home(QStringLiteral("server")),
                          {QStringLiteral("-user:admin#"), QStringLiteral("-password:boss#"), path});
    ASSERT_TRUE(server.Connected());
    ASSERT_TRUE(server.WaitFor({QStringLiteral("visible"), QStringLiteral("MainForm")}, QStringLiteral("1")));
    ask(server, {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuFile2"),
                 QStringLiteral("4")});
    ASSERT_TRUE(server.WaitFor(wizardShown, QStringLiteral("1")));
    EXPECT_EQ(server.Ask({QStringLiteral("caption"), QStringLiteral("WizardForm")}), GetText(1910, 9));
    typeOver(server, QStringLiteral("netSPort"), QString(), portText);
    const QStringList sharePort = {QStringLiteral("text"), QStringLiteral("WizardForm"),
                                   QStringLiteral("netSPort")};
    EXPECT_TRUE(server.WaitFor(sharePort, portText)) << server.Ask(sharePort).toStdString();
    server.Capture(QStringLiteral("WizardForm"), QStringLiteral("shared_programs_share_wizard"));
    ask(server, {QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
    ASSERT_TRUE(Contains(server, caption, QStringLiteral("Server(0)"))) << server.Ask(caption).toStdString();
    EXPECT_TRUE(server.WaitFor(wizardShown, QStringLiteral("0")));

    RunningProgram ann(prog, Home(QStringLiteral("ann")), {local});
    ASSERT_TRUE(ann.Connected());
    const QStringList tree = {QStringLiteral("tree"), QStringLiteral("MainForm"), QStringLiteral("MainList")};
    ASSERT_TRUE(Contains(ann, tree, QStringLiteral("=Local"))) << ann.Ask(tree).toStdString();
    ask(ann, {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuFile2"),
              QStringLiteral("2")});
    ASSERT_TRUE(ann.WaitFor(wizardShown, QStringLiteral("1")));
    EXPECT_EQ(ann.Ask({QStringLiteral("caption"), QStringLiteral("WizardForm")}), GetText(1910, 6));
    typeOver(ann, QStringLiteral("netCCombo"), QStringLiteral("0"), QStringLiteral("127.0.0.1"));
    typeOver(ann, QStringLiteral("netCCombo"), QStringLiteral("1"), portText);
    const QStringList connectPort = {QStringLiteral("text"), QStringLiteral("WizardForm"),
                                     QStringLiteral("netCCombo"), QStringLiteral("1")};
    EXPECT_TRUE(ann.WaitFor(connectPort, portText)) << ann.Ask(connectPort).toStdString();
    typeOver(ann, QStringLiteral("NetCText"), QStringLiteral("1"), QStringLiteral("ann"));
    ask(ann, {QStringLiteral("type"), QStringLiteral("WizardForm"), QStringLiteral("NetCText"),
              QStringLiteral("0"), QStringLiteral("annpw")});
    ask(ann, {QStringLiteral("file-answer"), link});
    ask(ann, {QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("netSaveButt")});
    ASSERT_TRUE(ann.WaitFor({QStringLiteral("messages")}, [](const QString& m) {
        return m.contains(GetText(1857, 3));
    })) << Messages(ann).join('\n').toStdString();
    ann.Capture(QStringLiteral("WizardForm"), QStringLiteral("shared_programs_connect_wizard"));
    ask(ann, {QStringLiteral("answer"), QString::number(kMsgYes)});  // the server's certificate
    ask(ann, {QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
    ASSERT_TRUE(Contains(ann, tree, QStringLiteral("=Members"))) << Messages(ann).join('\n').toStdString();
    EXPECT_TRUE(ann.WaitFor(wizardShown, QStringLiteral("0")));
    EXPECT_TRUE(Contains(server, caption, QStringLiteral("Server(1)"))) << server.Ask(caption).toStdString();
    {
        QFile saved(link);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), (QStringLiteral("network|127.0.0.1|") + portText + "\r\n").toUtf8());
    }

    // File > Close, then the link file through File > Open: the wizard connects by itself with
    // an empty password, so the server refuses and the login window asks.
    const QString connected = ann.Ask(caption);
    EXPECT_TRUE(connected.contains(QStringLiteral("127.0.0.1"))) << connected.toStdString();
    ask(ann,
        {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"), QStringLiteral("1")});
    ASSERT_TRUE(Contains(server, caption, QStringLiteral("Server(0)"))) << server.Ask(caption).toStdString();
    ASSERT_TRUE(ann.WaitFor(caption, [&](const QString& c) { return c != connected; }));
    ask(ann, {QStringLiteral("file-answer"), link});
    ask(ann, {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuFile2"),
              QStringLiteral("1")});
    ASSERT_TRUE(ann.WaitFor({QStringLiteral("visible"), QStringLiteral("LoginForm")}, QStringLiteral("1")))
        << Messages(ann).join('\n').toStdString();
    ask(ann, {QStringLiteral("type"), QStringLiteral("LoginForm"), QStringLiteral("PassText"), QString(),
              QStringLiteral("annpw")});
    ask(ann, {QStringLiteral("click"), QStringLiteral("LoginForm"), QStringLiteral("OkButt")});
    EXPECT_TRUE(Contains(ann, caption, QStringLiteral("127.0.0.1"))) << ann.Ask(caption).toStdString();
    EXPECT_TRUE(Contains(ann, tree, QStringLiteral("=Members"))) << ann.Ask(tree).toStdString();
    EXPECT_TRUE(Contains(server, caption, QStringLiteral("Server(1)"))) << server.Ask(caption).toStdString();

    // Her recent list, as the options file keeps it when her copy ends.
    ask(ann,
        {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"), QStringLiteral("3")});
    EXPECT_EQ(ann.Ended(), 0);
    QString options;
    QDirIterator files(Home(QStringLiteral("ann")), {QStringLiteral("options.ini")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (files.hasNext()) {
        QFile f(files.next());
        if (f.open(QIODevice::ReadOnly))
            options = QString::fromUtf8(QByteArray::fromBase64(f.readAll()));
    }
    EXPECT_EQ(GetPar(options, QStringLiteral("file0")), QStringLiteral("127.0.0.1::") + portText)
        << options.toStdString();
    EXPECT_FALSE(options.contains(QStringLiteral("annpw")));
}

// Two clients at work: what one types into is read-only on the other until it lets go.
TEST_F(SharedPrograms, AFieldTypedIntoOnOneClientIsReadOnlyOnTheOtherUntilThatClientLetsGo)
{
    const auto served = Serve(MakeClub());
    RunningProgram& server = *served;

    const auto client = [&](const QString& user, const QString& password) { return Client(user, password); };
    auto ann = client(QStringLiteral("ann"), QStringLiteral("annpw"));
    auto bob = client(QStringLiteral("bob"), QStringLiteral("bobpw"));
    const int annRow = ShowFolderRow(*ann, QStringLiteral("Members"), QStringLiteral("Ann Baker"));
    const int bobRow = ShowFolderRow(*bob, QStringLiteral("Members"), QStringLiteral("Ann Baker"));
    ASSERT_GE(annRow, 0);
    ASSERT_GE(bobRow, 0);
    const int annField = ShowRecordField(*ann, annRow, QStringLiteral("Ann Baker"));
    const int bobField = ShowRecordField(*bob, bobRow, QStringLiteral("Ann Baker"));
    ASSERT_GE(annField, 0);
    ASSERT_GE(bobField, 0);
    const QStringList bobReadOnly = {QStringLiteral("readonly"), QStringLiteral("MainForm"),
                                     QStringLiteral("SomeText"), QString::number(bobField)};
    EXPECT_EQ(bob->Ask(bobReadOnly), QStringLiteral("0"));

    // Ann types: the record is hers to change, and Bob's field turns read-only.
    ann->Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
              QString::number(annField), QStringLiteral(" Jr")});
    EXPECT_TRUE(server.WaitFor({QStringLiteral("locks")}, [](const QString& v) { return !v.isEmpty(); }))
        << server.Ask({QStringLiteral("locks")}).toStdString();
    EXPECT_TRUE(bob->WaitFor(bobReadOnly, QStringLiteral("1")))
        << bob->Ask({QStringLiteral("locks")}).toStdString();
    bob->Capture(QStringLiteral("MainForm"), QStringLiteral("shared_work_locked_on_bob"));

    // Ann moves on to the next record: her save reaches the server, which frees the lock,
    // and Bob shows the new value, editable again.
    const int annNext = GridRow(*ann, QStringLiteral("Cid Dane"));
    ASSERT_GE(annNext, 0);
    const int nextField = ShowRecordField(*ann, annNext, QStringLiteral("Cid Dane"));
    ASSERT_GE(nextField, 0);
    EXPECT_TRUE(server.WaitFor({QStringLiteral("locks")}, QString()))
        << server.Ask({QStringLiteral("locks")}).toStdString();
    const QStringList bobText = {QStringLiteral("text"), QStringLiteral("MainForm"),
                                 QStringLiteral("SomeText"), QString::number(bobField)};
    EXPECT_TRUE(bob->WaitFor(bobText, QStringLiteral("Ann Baker Jr"))) << bob->Ask(bobText).toStdString();
    EXPECT_TRUE(bob->WaitFor(bobReadOnly, QStringLiteral("0")));

    // Ann's button makes a record among the members and moves it to "Former": bob's list of
    // the members ends as it was, and his "Former" holds the record.
    const QStringList buttons =
        ann->Ask({QStringLiteral("array"), QStringLiteral("MainForm"), QStringLiteral("SomeRB")})
            .split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    ASSERT_EQ(buttons.size(), 3) << buttons.join(' ').toStdString();
    const QStringList bobRows = {QStringLiteral("rows"), QStringLiteral("MainForm"),
                                 QStringLiteral("MainGrid")};
    const auto rowCount = [](const QString& rows) { return rows.split(QLatin1Char('\t')).size(); };
    const QString bobMembers = bob->Ask(bobRows);
    ann->Ask({QStringLiteral("click"), QStringLiteral("MainForm"), QStringLiteral("SomeRB"),
              buttons[2].section(QLatin1Char('='), 0, 0)});
    ShowFolderRow(*bob, QStringLiteral("Former"), QString());
    // The heading and the one record.
    EXPECT_TRUE(bob->WaitFor(bobRows, [&](const QString& v) { return rowCount(v) == 2; }))
        << bob->Ask(bobRows).toStdString();
    const int bobBack = ShowFolderRow(*bob, QStringLiteral("Members"), QStringLiteral("Ann Baker Jr"));
    ASSERT_GE(bobBack, 0);
    EXPECT_EQ(bob->Ask(bobRows), bobMembers);
    ASSERT_GE(ShowRecordField(*bob, bobBack, QStringLiteral("Ann Baker Jr")), 0);

    // Ann's copy dies while it holds the lock: the server frees it, and Bob may edit again.
    ASSERT_GE(ShowRecordField(*ann, annRow, QStringLiteral("Ann Baker Jr")), 0);
    ann->Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
              QString::number(annField), QStringLiteral(" Sr")});
    EXPECT_TRUE(bob->WaitFor(bobReadOnly, QStringLiteral("1")));
    ann->Kill();
    EXPECT_TRUE(server.WaitFor({QStringLiteral("locks")}, QString()))
        << server.Ask({QStringLiteral("locks")}).toStdString();
    EXPECT_TRUE(bob->WaitFor(bobReadOnly, QStringLiteral("0")));
    // Her last typing was never saved.
    EXPECT_EQ(bob->Ask(bobText), QStringLiteral("Ann Baker Jr"));
}

// The administrator's buttons send bob a message that blocks his work, then one that frees it.
TEST_F(SharedPrograms, AMessageFromTheServersButtonReachesItsRecipientAndBlocksAndFreesHisWork)
{
    const auto served = Serve(MakeClub());
    RunningProgram& server = *served;
    auto ann = Client(QStringLiteral("ann"), QStringLiteral("annpw"));
    auto bob = Client(QStringLiteral("bob"), QStringLiteral("bobpw"));
    for (RunningProgram* p : {&server, ann.get(), bob.get()}) {
        const int row = ShowFolderRow(*p, QStringLiteral("Members"), QStringLiteral("Ann Baker"));
        ASSERT_GE(row, 0);
        ASSERT_GE(ShowRecordField(*p, row, QStringLiteral("Ann Baker")), 0);
    }
    const QStringList buttons =
        server.Ask({QStringLiteral("array"), QStringLiteral("MainForm"), QStringLiteral("SomeRB")})
            .split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    ASSERT_EQ(buttons.size(), 3) << buttons.join(' ').toStdString();
    const auto press = [&](int button) {
        server.Ask({QStringLiteral("click"), QStringLiteral("MainForm"), QStringLiteral("SomeRB"),
                    buttons[button].section(QLatin1Char('='), 0, 0)});
    };
    const int bobField =
        ShowRecordField(*bob, GridRow(*bob, QStringLiteral("Ann Baker")), QStringLiteral("Ann Baker"));
    const QStringList bobReadOnly = {QStringLiteral("readonly"), QStringLiteral("MainForm"),
                                     QStringLiteral("SomeText"), QString::number(bobField)};
    const QStringList notice = {QStringLiteral("text"), QStringLiteral("MainForm"),
                                QStringLiteral("NotifyText")};
    const QStringList wait = {QStringLiteral("text"), QStringLiteral("MainForm"),
                              QStringLiteral("PleaseWaitText")};
    EXPECT_EQ(bob->Ask(bobReadOnly), QStringLiteral("0"));

    // "Block": bob is told and may not work; ann, not named, hears nothing and works on.
    press(0);
    EXPECT_TRUE(Contains(*bob, notice, QStringLiteral("Backup at noon"))) << bob->Ask(notice).toStdString();
    EXPECT_TRUE(bob->WaitFor(bobReadOnly, QStringLiteral("1")));
    EXPECT_TRUE(Contains(*bob, wait, GetText(2830, 1))) << bob->Ask(wait).toStdString();
    bob->Capture(QStringLiteral("MainForm"), QStringLiteral("shared_work_message_on_bob"));
    EXPECT_FALSE(ann->Ask(notice).contains(QStringLiteral("Backup at noon")));
    const int annField =
        ShowRecordField(*ann, GridRow(*ann, QStringLiteral("Ann Baker")), QStringLiteral("Ann Baker"));
    EXPECT_EQ(ann->Ask({QStringLiteral("readonly"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                        QString::number(annField)}),
              QStringLiteral("0"));

    // "Free": bob may work again.
    press(1);
    EXPECT_TRUE(bob->WaitFor(bobReadOnly, QStringLiteral("0")));
}

// The server dies while ann types: nothing hangs, and a new server on the same file holds
// what was saved and not what was only typed; ann, started again, edits that record.
TEST_F(SharedPrograms, AServerThatDiesKeepsWhatWasSavedAndANewOneTakesTheClientsBack)
{
    const QString path = MakeClub();
    auto server = Serve(path);
    auto ann = Client(QStringLiteral("ann"), QStringLiteral("annpw"));
    auto bob = Client(QStringLiteral("bob"), QStringLiteral("bobpw"));
    const QStringList locks = {QStringLiteral("locks")};
    const auto type = [](RunningProgram& p, int field, const QString& text) {
        p.Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
               QString::number(field), text});
    };

    // Ann saves X by moving on to Y, then types into Y.
    const int annField =
        ShowRecordField(*ann, ShowFolderRow(*ann, QStringLiteral("Members"), QStringLiteral("Ann Baker")),
                        QStringLiteral("Ann Baker"));
    ASSERT_GE(annField, 0);
    ASSERT_GE(ShowFolderRow(*bob, QStringLiteral("Members"), QStringLiteral("Ann Baker")), 0);
    type(*ann, annField, QStringLiteral(" Jr"));
    ASSERT_TRUE(server->WaitFor(locks, [](const QString& v) { return !v.isEmpty(); }));
    const int annY =
        ShowRecordField(*ann, GridRow(*ann, QStringLiteral("Cid Dane")), QStringLiteral("Cid Dane"));
    ASSERT_GE(annY, 0);
    ASSERT_TRUE(server->WaitFor(locks, QString())) << server->Ask(locks).toStdString();
    type(*ann, annY, QStringLiteral(" Sr"));
    ASSERT_TRUE(server->WaitFor(locks, [](const QString& v) { return !v.isEmpty(); }));

    // The server is killed: both clients lose the link and, still answering, offer to connect
    // again.
    server->Kill();
    for (RunningProgram* c : {ann.get(), bob.get()})
        EXPECT_TRUE(
            c->WaitFor({QStringLiteral("visible"), QStringLiteral("OptionsForm")}, QStringLiteral("1")));
    ann->Kill();
    bob->Kill();

    // A new server on the same file: X as saved, Y as last saved.
    server.reset();
    server = Serve(path);
    EXPECT_GE(ShowFolderRow(*server, QStringLiteral("Members"), QStringLiteral("Ann Baker Jr")), 0);
    EXPECT_GE(GridRow(*server, QStringLiteral("Cid Dane")), 0);

    // Ann, started again, edits Y without refusal.
    ann = Client(QStringLiteral("ann"), QStringLiteral("annpw"));
    const int again = ShowFolderRow(*ann, QStringLiteral("Members"), QStringLiteral("Cid Dane"));
    ASSERT_GE(again, 0);
    const int field = ShowRecordField(*ann, again, QStringLiteral("Cid Dane"));
    ASSERT_GE(field, 0);
    const auto said = Messages(*ann).size();
    type(*ann, field, QStringLiteral(" Sr"));
    // The lock is hers (user 2).
    EXPECT_TRUE(server->WaitFor(locks, [](const QString& v) { return v.endsWith(QStringLiteral("=2")); }))
        << server->Ask(locks).toStdString();
    EXPECT_EQ(Messages(*ann).size(), said) << Messages(*ann).join('\n').toStdString();
    EXPECT_EQ(ann->Ask({QStringLiteral("text"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                        QString::number(field)}),
              QStringLiteral("Cid Dane Sr"));
}

// The administrator at the server is shown a record that a client's user is typing into: it
// is read-only for him until she lets go. Her copy dies, or sharing stops while she types:
// the record he is shown is his to change again at once, and what he types there is kept.
TEST_F(SharedPrograms, ARecordShownAtTheServerIsEditableAgainOnceTheClientHoldingItIsGone)
{
    const QString path = MakeClub();
    auto server = Serve(path);
    const QStringList locks = {QStringLiteral("locks")};
    const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
    const auto type = [](RunningProgram& p, int field, const QString& text) {
        p.Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
               QString::number(field), text});
    };
    const auto readOnly = [](int field) {
        return QStringList{QStringLiteral("readonly"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                           QString::number(field)};
    };
    const auto text = [](int field) {
        return QStringList{QStringLiteral("text"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                           QString::number(field)};
    };
    // She types into the record he is shown, and it turns read-only for him.
    const auto sheTypesInto = [&](RunningProgram& client, const QString& name, const QString& typed) {
        const int field = ShowRecordField(*server, GridRow(*server, name), name);
        EXPECT_GE(field, 0);
        const int hers =
            ShowRecordField(client, ShowFolderRow(client, QStringLiteral("Members"), name), name);
        EXPECT_GE(hers, 0);
        type(client, hers, typed);
        EXPECT_TRUE(server->WaitFor(locks, [](const QString& v) { return v.endsWith(QStringLiteral("=2")); }))
            << server->Ask(locks).toStdString();
        EXPECT_TRUE(server->WaitFor(readOnly(field), QStringLiteral("1")));
        return field;
    };
    ASSERT_GE(ShowFolderRow(*server, QStringLiteral("Members"), QStringLiteral("Ann Baker")), 0);

    // Her copy dies while she types into Ann Baker.
    auto ann = Client(QStringLiteral("ann"), QStringLiteral("annpw"));
    const int first = sheTypesInto(*ann, QStringLiteral("Ann Baker"), QStringLiteral(" Sr"));
    ann->Kill();
    EXPECT_TRUE(server->WaitFor(locks, QString())) << server->Ask(locks).toStdString();
    EXPECT_TRUE(server->WaitFor(readOnly(first), QStringLiteral("0")));
    type(*server, first, QStringLiteral(" Jr"));
    EXPECT_EQ(server->Ask(text(first)), QStringLiteral("Ann Baker Jr"));

    // Started again, she types into Cid Dane; he stops sharing meanwhile.
    ann = Client(QStringLiteral("ann"), QStringLiteral("annpw"));
    const int second = sheTypesInto(*ann, QStringLiteral("Cid Dane"), QStringLiteral(" Sr"));
    server->Ask({QStringLiteral("answer"), QString::number(kMsgYes)});
    server->Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuFile2"),
                 QStringLiteral("4")});
    EXPECT_TRUE(
        server->WaitFor(caption, [](const QString& c) { return !c.contains(QStringLiteral("Server(")); }));
    EXPECT_TRUE(server->WaitFor(readOnly(second), QStringLiteral("0")));
    type(*server, second, QStringLiteral(" III"));
    EXPECT_EQ(server->Ask(text(second)), QStringLiteral("Cid Dane III"));
    ann->Kill();

    // Both kept: File > Quit saves, and the next start shows them.
    QuitAndServeAgain(server, path);
    EXPECT_GE(ShowFolderRow(*server, QStringLiteral("Members"), QStringLiteral("Ann Baker Jr")), 0);
    EXPECT_GE(GridRow(*server, QStringLiteral("Cid Dane III")), 0)
        << server->Ask({QStringLiteral("rows"), QStringLiteral("MainForm"), QStringLiteral("MainGrid")})
               .toStdString();
}

// Ann leaves through File > Close and Bob through File > Quit, each in the middle of typing
// into a record: what they typed reaches the server before the link goes, and the file holds
// it after the server's next start.
TEST_F(SharedPrograms, WhatAClientTypedIsKeptWhenItClosesOrQuitsWhileTyping)
{
    const QString path = MakeClub();
    auto server = Serve(path);
    const QStringList locks = {QStringLiteral("locks")};
    const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
    const QStringList rows = {QStringLiteral("rows"), QStringLiteral("MainForm"), QStringLiteral("MainGrid")};
    ASSERT_GE(ShowFolderRow(*server, QStringLiteral("Members"), QStringLiteral("Cid Dane")), 0);
    const auto typeInto = [&](RunningProgram& client, const QString& name, const QString& typed) {
        const int field =
            ShowRecordField(client, ShowFolderRow(client, QStringLiteral("Members"), name), name);
        ASSERT_GE(field, 0);
        client.Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                    QString::number(field), typed});
        ASSERT_TRUE(server->WaitFor(locks, [](const QString& v) { return !v.isEmpty(); }));
    };
    const auto shownAtTheServer = [&](const QString& text) {
        return server->WaitFor(rows, [&](const QString& v) { return v.contains(text); });
    };

    auto ann = Client(QStringLiteral("ann"), QStringLiteral("annpw"));
    typeInto(*ann, QStringLiteral("Ann Baker"), QStringLiteral(" Jr"));
    const QString connected = ann->Ask(caption);
    ann->Ask(
        {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"), QStringLiteral("1")});
    EXPECT_TRUE(ann->WaitFor(caption, [&](const QString& c) { return c != connected; }));
    EXPECT_TRUE(server->WaitFor(locks, QString())) << server->Ask(locks).toStdString();
    EXPECT_TRUE(shownAtTheServer(QStringLiteral("Ann Baker Jr"))) << server->Ask(rows).toStdString();

    auto bob = Client(QStringLiteral("bob"), QStringLiteral("bobpw"));
    typeInto(*bob, QStringLiteral("Cid Dane"), QStringLiteral(" Sr"));
    bob->Ask(
        {QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"), QStringLiteral("3")});
    EXPECT_EQ(bob->Ended(), 0);
    EXPECT_TRUE(server->WaitFor(locks, QString())) << server->Ask(locks).toStdString();
    EXPECT_TRUE(shownAtTheServer(QStringLiteral("Cid Dane Sr"))) << server->Ask(rows).toStdString();

    ann->Kill();
    QuitAndServeAgain(server, path);
    EXPECT_GE(ShowFolderRow(*server, QStringLiteral("Members"), QStringLiteral("Ann Baker Jr")), 0);
    EXPECT_GE(GridRow(*server, QStringLiteral("Cid Dane Sr")), 0) << server->Ask(rows).toStdString();
}

// Ann, at work on a database of her own, connects through File > Connect to a database...
// with a wrong password and cancels the login window: her database was closed for the
// connection, so the main window shows no database any more (no folders of it, no title
// naming it), while the wizard stays with what she typed.
TEST_F(SharedPrograms, AConnectionGivenUpAtTheLoginLeavesTheMainWindowWithoutTheClosedDatabase)
{
    const QString path = MakeClubAndOwnDatabase();
    ASSERT_TRUE(LoadEnglishTexts());
    auto server = Serve(path);
    const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
    const QStringList wizardShown = {QStringLiteral("visible"), QStringLiteral("WizardForm")};
    const QStringList tree = {QStringLiteral("tree"), QStringLiteral("MainForm"), QStringLiteral("MainList")};
    RunningProgram ann(prog, Home(QStringLiteral("ann")), {dir.filePath(QStringLiteral("local.zym"))});
    ASSERT_TRUE(ann.Connected());
    ASSERT_TRUE(Contains(ann, tree, QStringLiteral("=Local"))) << ann.Ask(tree).toStdString();
    const QString working = ann.Ask(caption);
    QString localNode;
    for (const QString& node : ann.Ask(tree).split(QLatin1Char('\t')))
        if (node.endsWith(QStringLiteral("=Local")))
            localNode = node.section(QLatin1Char('='), 0, 0);
    ann.Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuFile2"),
             QStringLiteral("2")});
    ASSERT_TRUE(ann.WaitFor(wizardShown, QStringLiteral("1")));
    const auto type = [&](const QString& control, const QString& index, const QString& text) {
        ann.Ask({QStringLiteral("type"), QStringLiteral("WizardForm"), control, index, text});
        EXPECT_TRUE(
            ann.WaitFor({QStringLiteral("text"), QStringLiteral("WizardForm"), control, index}, text));
    };
    ann.Ask({QStringLiteral("key"), QStringLiteral("WizardForm"), QStringLiteral("netCCombo"),
             QStringLiteral("1"), QStringLiteral("65"), QStringLiteral("2")});
    type(QStringLiteral("netCCombo"), QStringLiteral("1"), QString::number(port));
    type(QStringLiteral("netCCombo"), QStringLiteral("0"), QStringLiteral("127.0.0.1"));
    type(QStringLiteral("NetCText"), QStringLiteral("1"), QStringLiteral("ann"));
    type(QStringLiteral("NetCText"), QStringLiteral("0"), QStringLiteral("wrong"));
    ann.Ask({QStringLiteral("answer"), QString::number(kMsgYes)});  // the server's certificate
    ann.Ask({QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
    ASSERT_TRUE(ann.WaitFor({QStringLiteral("visible"), QStringLiteral("LoginForm")}, QStringLiteral("1")))
        << Messages(ann).join('\n').toStdString();
    ann.Ask({QStringLiteral("click"), QStringLiteral("LoginForm"), QStringLiteral("CancelButt")});
    EXPECT_TRUE(ann.WaitFor({QStringLiteral("visible"), QStringLiteral("LoginForm")}, QStringLiteral("0")));
    EXPECT_EQ(ann.Ask(wizardShown), QStringLiteral("1"));
    EXPECT_EQ(ann.Ask({QStringLiteral("text"), QStringLiteral("WizardForm"), QStringLiteral("netCCombo"),
                       QStringLiteral("1")}),
              QString::number(port));
    EXPECT_TRUE(ann.State(0).isEmpty()) << ann.State(0).toStdString();
    EXPECT_TRUE(ann.WaitFor(caption, [&](const QString& c) { return c != working; }))
        << working.toStdString();
    // The folders of the closed database are out of the user's reach.
    QString refusal;
    EXPECT_FALSE(ann.TryAsk(
        {QStringLiteral("node"), QStringLiteral("MainForm"), QStringLiteral("MainList"), localNode},
        refusal));
    ann.Ask({QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("CancelButt")});
    ann.Capture(QStringLiteral("MainForm"), QStringLiteral("shared_programs_login_given_up"));
    EXPECT_TRUE(Contains(*server, caption, QStringLiteral("Server(0)")))
        << server->Ask(caption).toStdString();
}

}  // namespace

namespace {

// Every element a logged-in raw peer reads, by its ID, as served.
std::map<int32_t, QByteArray> ServedElements(RawNetPeer& reader)
{
    std::map<int32_t, QByteArray> served;
    const QByteArray count = RawRead(reader, "N0");
    const int32_t n = count.left(count.indexOf('\n')).toInt();
    EXPECT_GT(n, 3) << count.toStdString();
    for (int32_t id = 1; id < n; ++id)
        served[id] = RawRead(reader, "E" + QByteArray::number(id));
    return served;
}

// The ID of the first record among the served elements; 0 when there is none.
int32_t FirstRecord(const std::map<int32_t, QByteArray>& served)
{
    for (const auto& [id, answer] : served) {
        const QByteArray body = answer.mid(answer.indexOf('\n') + 1);
        if (answer.startsWith("1\n") && body.size() >= 4 &&
            (qFromLittleEndian<quint32>(body.constData()) >> 28) == 3)
            return id;
    }
    return 0;
}

}  // namespace

// Peers that speak the wire format themselves and never log in, against the program started
// as server: each frame type, each message code and damaged frames, all at once. None is
// served anything or hears more than the login's answer, the shared file stays as it was, and
// the server goes on serving and letting its users in.
TEST_F(SharedPrograms, RawPeersThatNeverLogInAreServedNothingAndChangeNothing)
{
    const QStringList caption = {QStringLiteral("caption"), QStringLiteral("MainForm")};
    const auto served = StartServer(MakeClub());
    RunningProgram& server = *served;
    ASSERT_TRUE(server.Connected());
    ASSERT_TRUE(Contains(server, caption, QStringLiteral("Server(0)"))) << server.Ask(caption).toStdString();

    // Bob reads every element before and after.
    RawNetPeer reader;
    ASSERT_TRUE(LogInRaw(reader, port, QStringLiteral("bob"), QStringLiteral("bobpw")));
    const std::map<int32_t, QByteArray> before = ServedElements(reader);
    const int32_t record = FirstRecord(before);
    ASSERT_GT(record, 0);
    EXPECT_TRUE(before.at(record).contains("Ann Baker"));
    const auto said = Messages(server).size();

    const std::vector<RawPeerRow> rows =
        RawPeerRowsBeforeLogin(QStringLiteral("ann"), QStringLiteral("annpw"), record);
    {
        const std::vector<std::unique_ptr<RawNetPeer>> peers = SendRawPeerRows(rows, port);
        ASSERT_EQ(peers.size(), rows.size());
        // The program's login time is 10 s: a peer it has no reason to drop before is only
        // checked for hearing nothing else meanwhile.
        for (size_t i = 0; i < rows.size(); ++i)
            ExpectRawPeerRowHeard(rows[i], *peers[i], false, 1500);
    }
    EXPECT_TRUE(Contains(server, caption, QStringLiteral("Server(1)"))) << server.Ask(caption).toStdString();
    EXPECT_TRUE(ServedElements(reader) == before);
    EXPECT_EQ(Messages(server).size(), said) << Messages(server).join('\n').toStdString();
    // Ann, whose name the peers used, still logs in.
    RawNetPeer ann;
    ASSERT_TRUE(LogInRaw(ann, port, QStringLiteral("ann"), QStringLiteral("annpw")));
    EXPECT_EQ(RawRead(ann, "R" + QByteArray::number(record)), "2\n" + before.at(record).mid(2));
    EXPECT_TRUE(Contains(server, caption, QStringLiteral("Server(2)"))) << server.Ask(caption).toStdString();
}
