/*
 * Sends network events through the program's transport and call-back queue and checks what the
 * dispatcher makes of them. Deliver queues an event and runs the event loop until the queue is
 * empty and the event's log line has appeared. Reached and Routed then judge from the collected
 * log lines and the model whether it was logged and which handler ran. Routing depends on NetMode
 * and UserIndexNow, so tests set these before delivering. The last test replaces the queued events
 * with a real client connecting over loopback.
 */
#include "net/net_dispatch.h"

#include "engine/model/model_types.h"
#include "net/net_callback_queue.h"
#include "net/net_clients.h"
#include "net/net_routes.h"
#include "net/net_pins.h"
#include "net/pending_requests.h"
#include "platform/storage/storage_net.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <climits>
#include <functional>
#include <vector>

namespace {

// Separates the fields of a message; the same character as \x08 in the literals below.
const QChar kSep(8);

// Every line the dispatcher and the handlers leave in the network window's log.
class NetDispatchTest : public ::testing::Test {
protected:
    // Log lines in order, as "kind|text"; errors holds the text alone of those whose kind is
    // "error".
    QStringList lines;
    QStringList errors;
    void SetUp() override
    {
        // The reset comes before the hooks are set, and NetInit after them, so lines logged during
        // its start are collected as well.
        ResetAllModuleState();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            lines << kind + QLatin1Char('|') + text;
            if (kind == QLatin1String("error"))
                errors << text;
        };
        EventHooks().ShowNotification = [](const QString&, const QString&, const QString&, const QString&,
                                           bool) {};
        NetInit();
    }
    void TearDown() override { ResetAllModuleState(); }

    // An event as the program's transport delivers it, drained through the queue.
    void Deliver(int32_t kind, int32_t client, const QString& text)
    {
        ProgramNetTransport().QueueEvent(NetEvent{kind, client, text.toUtf8()});
        QElapsedTimer t;
        // After 5 seconds the loop gives up without failing, so a lost event shows only in the
        // expectations of the calling test.
        t.start();
        // The call-back comes through the event loop, then the pump runs.
        while (t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            // An empty queue is not enough, since the call-back may not have come yet; the log
            // line proves that it did. Reached looks through all lines collected so far, so a
            // repeated event can match an older line unless lines is cleared.
            if (NetQueue().CallbackQueueCount == 0 && !NetQueue().PumpScheduled && Reached(kind, text))
                return;
        }
    }
    // The dispatcher's line in the network window: client, kind, the text as it may be shown.
    bool Reached(int32_t kind, const QString& text) const
    {
        for (const QString& l : lines) {
            if (!l.startsWith(QLatin1String("net|")))
                continue;
            // Skips the 4 characters of "net|", which leaves "client kind text" separated by
            // spaces.
            const QString line = l.mid(4);
            // The text goes through NetLogText first because the log holds the masked form. An
            // empty text accepts any line of that kind.
            if (line.section(QLatin1Char(' '), 1, 1) == QString::number(kind) &&
                (text.isEmpty() || line.section(QLatin1Char(' '), 2).startsWith(NetLogText(text))))
                return true;
        }
        return false;
    }
    // Whether the handler ran: what it leaves behind (a refused saved variable for change
    // notices, a record added to the current folder for DONE notices), else its line.
    bool Routed(const char* handler) const
    {
        if (QLatin1String(handler) == QLatin1String("HandleChangeNotice"))
            return lines.filter(QStringLiteral("A saved variable from the network was refused")).size() > 0;
        // Holds only if the count was 0 before and RootNow.ID is the folder named in the notice;
        // tests must set up both.
        if (QLatin1String(handler) == QLatin1String("HandleDoneNotice"))
            return Model().RootNow.RecordCount > 0;
        // The other handlers are recognised by the line they log with their own name.
        return lines.filter(QString::fromLatin1(handler) + QStringLiteral(" is not available yet")).size() >
               0;
    }
};

struct CodeCase {
    const char* text;
    int16_t mode;
    const char* handler;  // the later handler reached, or null
};

TEST_F(NetDispatchTest, EveryMessageCodeIsRoutedByTheTable)
{
    // Literals are split after \x08 because a hex escape takes in all hex digits that follow:
    // "\x085" would be one character, not the separator and a 5.
    const std::vector<CodeCase> cases = {
        {"DBCHstat\x08"
         "undeclared\x08"
         "5",
         kNetClient, "HandleChangeNotice"},
        {"DONEnew_record\x08"
         "77\x08"
         "5",
         kNetClient, "HandleDoneNotice"},
        {"DONEnew_record\x08"
         "77\x08"
         "5",
         kNetStandAlone, nullptr},
        {"DBAC7\x08"
         "new_rec",
         kNetClient, nullptr},              // only a server runs actions
        {"NETTquit", kNetClient, nullptr},  // never an engine command
        {"PING17", kNetClient, nullptr},
        {"ACTR7\x08"
         "1\x08",
         kNetClient, nullptr},
        {"DRES7       ", kNetClient, nullptr},
        {"FAILold", kNetClient, nullptr},
        {"XYZWwhat", kNetClient, nullptr},
        {"DB", kNetClient, nullptr},
        {"", kNetClient, nullptr},
    };
    for (const CodeCase& c : cases) {
        // Lines and folder start afresh for each case, so that Routed cannot see traces of the one
        // before. ID 77 is the folder named in the DONE notices.
        lines.clear();
        Model().NetMode = c.mode;
        Model().UserIndexNow = 0;
        Model().RootNow = RootData{};
        Model().RootNow.ID = 77;
        Deliver(kNetData, 0, QString::fromLatin1(c.text));
        // All four handlers are checked in each case, so a message that reaches a wrong one fails
        // too. A null handler means that none of them may run.
        for (const char* h :
             {"HandleChangeNotice", "HandleDoneNotice", "RunServerAction", "ReceiveClientInfo"})
            EXPECT_EQ(Routed(h), c.handler && QLatin1String(h) == QLatin1String(c.handler))
                << c.text << " " << h;
    }
    // Each code of the protocol has its entry.
    for (const char* code : {"CINF", "CCRE", "CNAM", "FAIL", "TIME", "DATE", "NETT", "CLOS", "DBAC", "ACTR",
                             "DONE", "DBCH", "DRES", "PING"})
        EXPECT_NE(FindNetCode(QString::fromLatin1(code)), nullptr) << code;
    // Codes are matched with their case.
    EXPECT_EQ(FindNetCode(QStringLiteral("cinf")), nullptr);
}

TEST_F(NetDispatchTest, ClientIgnoresAllButTheLoginAnswersUntilItHasAUser)
{
    Model().NetMode = kNetClient;
    // An index of -1 means that no user is logged in yet. The folder ID still fits the DONE
    // notice, so only the missing user can keep the record from being counted.
    Model().UserIndexNow = -1;
    Model().RootNow.ID = 77;
    for (const char* text : {"DBCHstat\x08undeclared\x08x",
                             "DONEnew_record\x08"
                             "77\x08"
                             "5",
                             "TIME", "PING1", "CLOSClosing"})
        Deliver(kNetData, 0, QString::fromLatin1(text));
    EXPECT_FALSE(Routed("HandleChangeNotice"));
    EXPECT_FALSE(Routed("HandleDoneNotice"));
    EXPECT_FALSE(NetDispatch().ServerClosing);
    // The login answer gets through without a user, and its body is kept without the four letters
    // of the code.
    Deliver(kNetData, 0, QStringLiteral("CCRElogin_info") + kSep + QStringLiteral("Hello"));
    EXPECT_EQ(NetDispatch().LastCcreBody, QStringLiteral("login_info") + kSep + QStringLiteral("Hello"));
    // With a user set, the same closing message that was ignored above now takes effect.
    Model().UserIndexNow = 0;
    Deliver(kNetData, 0, QStringLiteral("CLOSClosing"));
    EXPECT_TRUE(NetDispatch().ServerClosing);
}

// Numbers in a server's notice that no 32-bit ID can hold name no folder, not even one at
// the end of the range (where an unchecked conversion lands them).
TEST_F(NetDispatchTest, ANoticeNamingAFolderOutOfRangeReachesNone)
{
    // A 1 with 300 zeros still fits a double but no integer type. The others lie one past either
    // end of the 32-bit range, and 1 with 20 nines is beyond 64 bits as well.
    const QString huge = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    for (const QString& number :
         {huge, QLatin1Char('-') + huge, QStringLiteral("2147483648"), QStringLiteral("-2147483649"),
          QStringLiteral("1") + QString(20, QLatin1Char('9'))}) {
        // A conversion that clamps or wraps would end at one of these two IDs, so the open folder
        // takes each in turn.
        for (const int32_t edge : {INT32_MIN, INT32_MAX}) {
            lines.clear();
            Model().NetMode = kNetClient;
            Model().UserIndexNow = 0;
            Model().RootNow = RootData{};
            Model().RootNow.ID = edge;
            Deliver(kNetData, 0,
                    QStringLiteral("DONEnew_record") + kSep + number + kSep + QStringLiteral("5"));
            EXPECT_EQ(Model().RootNow.RecordCount, 0) << number.left(20).toStdString() << " " << edge;
        }
    }
    // A folder in range still hears of its new record.
    Model().RootNow = RootData{};
    // Shows that the notice works with a valid number, so the zero counts above come from the
    // range check.
    Model().RootNow.ID = 77;
    Deliver(kNetData, 0,
            QStringLiteral("DONEnew_record") + kSep + QStringLiteral("77") + kSep + QStringLiteral("5"));
    EXPECT_EQ(Model().RootNow.RecordCount, 1);
}

TEST_F(NetDispatchTest, ServerRoutesOnlyMessagesOfConnectionsThatLoggedIn)
{
    // Nobody is logged in at the server itself; client 7 has no link with access.
    Model().NetMode = kNetServer;
    Model().UserIndexNow = -1;
    Deliver(kNetData, 7,
            QStringLiteral("DBCHstat") + kSep + QStringLiteral("undeclared") + kSep + QStringLiteral("x"));
    Deliver(kNetData, 7, QStringLiteral("DBAC3") + kSep + QStringLiteral("new_rec"));
    EXPECT_FALSE(Routed("HandleChangeNotice"));
    EXPECT_FALSE(Routed("RunServerAction"));
    // Its login is looked at, but a sender the clients list does not hold has no index.
    Deliver(kNetData, 7,
            QStringLiteral("CINFlogin") + kSep + QStringLiteral("ann") + kSep + QStringLiteral("pw"));
    EXPECT_FALSE(Routed("ReceiveClientInfo"));
}

TEST_F(NetDispatchTest, KindsAreRoutedAndAnswerWaitingRequests)
{
    Model().NetMode = kNetServer;
    // The request must be waiting before the event arrives, since it is the event that answers it.
    const int32_t id = AddPendingRequest(kNetClientConnected, QString(), -1, 5000);
    Deliver(kNetClientConnected, 4, QStringLiteral("127.0.0.1"));
    // FindClient gives the place in the clients list: 0 for the first one, -1 once it has left.
    EXPECT_EQ(FindClient(4), 0);
    EXPECT_EQ(WaitPendingRequest(id), kPendingAnswered);
    Deliver(kNetClientLeft, 4, QString());
    EXPECT_EQ(FindClient(4), -1);
    Deliver(kNetStatus, 0, QStringLiteral("listening"));
    EXPECT_EQ(NetDispatch().NetStatusText, QStringLiteral("listening"));
    Deliver(kNetError, 0, QStringLiteral("bad frame"));
    EXPECT_TRUE(errors.contains(QStringLiteral("Net Error: bad frame")));
    Deliver(104, 0, QStringLiteral("other"));
    // A lost link changes nothing on a server.
    Deliver(kNetLinkLost, 0, QString());
    EXPECT_EQ(Model().NetMode, kNetServer);
}

TEST_F(NetDispatchTest, LostLinkClosesWhileStillClientThenStandsAlone)
{
    Model().NetMode = kNetClient;
    // No mode has been recorded yet; if the listener never ran, the -1 would fail the check below.
    int16_t modeWhenClosing = -1;
    ServerLinkEndListeners().Mute();
    ServerLinkEndListeners().Add([&modeWhenClosing] { modeWhenClosing = Model().NetMode; });
    Deliver(kNetLinkLost, 0, QString());
    // The listeners must run before the mode changes, so that they still see a client; only
    // afterwards does the program stand alone.
    EXPECT_EQ(modeWhenClosing, kNetClient);
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
}

struct SecretCase {
    const char* message;
    const char* shown;
};

TEST_F(NetDispatchTest, PasswordsNeverReachTheLogOrTheNetworkWindow)
{
    // The password field is emptied and its separator stays. Whatever follows the password is
    // hidden too: "s3cret" and "more" leave just the empty field. "new_pass" is found with or
    // without a number in front, while the same word in a "stat" notice is no password and stays.
    const std::vector<SecretCase> cases = {
        {"CINFbasic\x08"
         "b1\x08\x08"
         "300\x08zym_v6\x08"
         "ann\x08s3cret",
         "CINFbasic\x08"
         "b1\x08\x08"
         "300\x08zym_v6\x08"
         "ann\x08"},
        {"CINFlogin\x08"
         "ann\x08s3cret",
         "CINFlogin\x08"
         "ann\x08"},
        {"CINFlogin\x08"
         "ann\x08s3cret\x08more",
         "CINFlogin\x08"
         "ann\x08\x08"},
        {"DBCHnew_pass\x08"
         "3\x08s3cret",
         "DBCHnew_pass\x08"
         "3\x08"},
        {"DBCH12\x08new_pass\x08"
         "3\x08s3cret",
         "DBCH12\x08new_pass\x08"
         "3\x08"},
        {"DBCHstat\x08"
         "s3cret",
         "DBCHstat\x08"
         "s3cret"},
        {"CINF", "CINF"},
    };
    for (const SecretCase& c : cases)
        EXPECT_EQ(NetLogText(QString::fromLatin1(c.message)), QString::fromLatin1(c.shown)) << c.shown;

    Model().NetMode = kNetServer;
    Deliver(kNetData, 3, QString::fromLatin1(cases[0].message));
    // Searches lines of every kind, not just those of the network window.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1String("s3cret")));
    // Makes sure the message was logged at all; otherwise the check above would pass on an empty
    // log.
    EXPECT_TRUE(Reached(kNetData, QString()));
}

// The program's transport, a client transport of the test, the queue and the dispatcher.
TEST_F(NetDispatchTest, ServerAndClientOverLoopbackThroughTheQueue)
{
    QTemporaryDir dir;
    SetProgramNetSetup(ProgramNetSetup{ProgramPinStore(), AskAboutCertificate, dir.path()});
    // Listening on port 0 lets the system pick a free port. The probe is closed again before
    // sharing, because the server has to bind the same port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    ASSERT_EQ(ffnShare(port, QString::fromLatin1(kNetAppId)), 0);
    Model().NetMode = kNetServer;

    NetTransport client;
    std::vector<NetEvent> got;
    // The call-back brings only a token; the event itself is fetched with TakeEvent.
    client.SetCallBack([&](int32_t token, int32_t) {
        NetEvent e;
        if (client.TakeEvent(token, e))
            got.push_back(e);
    });
    std::vector<NetPinQuestion> asked;
    // Answers yes to the certificate question and keeps it, so the test can look up the pin by the
    // address asked about.
    client.SetPins(ProgramPinStore(), [&asked](const NetPinQuestion& q) {
        asked.push_back(q);
        return true;
    });
    // Waits by running the event loop, which the call-backs need to arrive; a plain sleep would
    // hold them up. It returns the condition's last value, false after 10 seconds.
    auto waitFor = [&](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return done();
    };
    ASSERT_EQ(client.Connect(QString(), port, QString::fromLatin1(kNetAppId), false), 0);
    ASSERT_TRUE(waitFor([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].Kind, kNetConnected);
    EXPECT_EQ(got[0].Text, QByteArray("lev0"));
    ASSERT_EQ(asked.size(), 1u);
    // The pin went to the options.
    EXPECT_EQ(GetPar(OptionsModule().OptionsParams, NetPinKey(asked[0].Address)).toLatin1(),
              ProgramNetTransport().ServerFingerprint());
    // The server learns of the client through its own queue, which may be later than the client's
    // "connected" event.
    ASSERT_TRUE(waitFor([&] { return NetClients().ClientCount == 1; }));

    EXPECT_EQ(client.ToServer(QByteArray("CINFbasic\x08#05701\x08\x08"
                                         "300\x08\x08"
                                         "ann\x08"
                                         "pw")),
              0);
    ASSERT_TRUE(waitFor([&] { return Reached(kNetData, QStringLiteral("CINF")); }));
    const QString logged = lines.filter(QStringLiteral("net|")).join(QLatin1Char('\n'));
    EXPECT_FALSE(logged.contains(QLatin1String("pw")));

    // The client id the server gave this link, from its "connected" line.
    int32_t id = 0;
    // In "net|5 101 ..." the second field is the kind and the first, after the prefix, the client
    // id 5. Without such a line the id stays 0 and the next check stops the test.
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("net|")) && l.section(QLatin1Char(' '), 1, 1) == QLatin1String("101"))
            id = l.mid(4).section(QLatin1Char(' '), 0, 0).toInt();
    ASSERT_GT(id, 0);
    // Without access the server would drop the change notice, so the level is raised before it is
    // sent.
    ffnSetAccessLevel(id, 1);
    EXPECT_EQ(client.ToServer(QByteArray("DBCHstat\x08undeclared\x08"
                                         "1")),
              0);
    // The variable is undeclared, so the handler refuses it; that refusal is the proof that the
    // message reached it.
    ASSERT_TRUE(waitFor([&] { return Routed("HandleChangeNotice"); }));

    // The server answers TIME to the asking client (the refused login is answered too).
    EXPECT_EQ(client.ToServer(QByteArray("TIMEserver time")), 0);
    // Searches again on every call, because got grows while waiting and a kept pointer could
    // become invalid. Other answers may come first, so it looks for the code.
    const auto time = [&]() -> const NetEvent* {
        for (const NetEvent& e : got)
            if (e.Kind == kNetData && e.Text.startsWith("TIME"))
                return &e;
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return time() != nullptr; }));
    // Four letters of the code and 8 bytes of time.
    EXPECT_EQ(time()->Text.size(), 12);

    // The client leaves while the server is still sharing, so that the server can be seen to take
    // it off its list.
    client.DisConnect();
    ASSERT_TRUE(waitFor([&] { return NetClients().ClientCount == 0; }));
    ffnDisShare();
}

}  // namespace
