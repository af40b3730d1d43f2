// The program as a client among others: the locks it asks for, the notices of the server and
// of the other clients, messages, and the requests the server carries out for it.
#include "session/connected_client.h"

#include "engine/records/record_change.h"
#include "data/record_commands.h"
#include "engine/users/access_levels.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "net/net_dispatch.h"
#include "net/net_install.h"
#include "net/net_messages.h"
#include "net/peer_requests.h"
#include "net/record_serial.h"
#include "startup/startup_hooks.h"
#include "startup/user_rights.h"

namespace {

// Runs the program as a logged-in client against the fixture's server and checks both directions
// of the link. Tests push notices with server.Send and wait for their effect on locks, blocking
// and messages, or make a request that the Reply function answers. The member refusal decides that
// answer: empty grants, any other text refuses with that text. Hooks collect what the program
// reports, so a test can compare it afterwards. DBCH messages carry notices and lock requests,
// answered by DRES; DBAC carries actions, answered by ACTR. Fields within a message are separated
// by kSep.
const QChar kSep(8);

// An empty part still takes its place, so later fields keep their positions: a last empty
// recipient leaves the text ending in a separator.
QString Fields(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(kSep);
}

class ClientWorkTest : public ConnectedClientTest {
protected:
    // Entries are joined with a bar: "kind|text" in events and notified, "value|text" in progress.
    QStringList events, notified, progress;
    QString refusal;  // what the server answers a waiting notice with

    void SetUp() override
    {
        ConnectedClientTest::SetUp();
        // Returns the messages to send back; a message that matches no branch gets an empty list,
        // hence no answer.
        server.Reply = [this](const QString& message) {
            QStringList out;
            if (message.startsWith(QLatin1String("DBCHrec_change_begin"))) {
                // The request number is the last word of the ID list, negated: from "5 -12" this
                // takes "-12" and drops the sign. The answer is then "DRES12" padded so that the
                // number fills 8 places, followed by the refusal, if there is one.
                const QString n = message.section(QLatin1Char(' '), -1).mid(1);
                out << QStringLiteral("DRES") + n.leftJustified(8, QLatin1Char(' ')) + refusal;
            } else if (message.startsWith(QLatin1String("DBCHnew_pass"))) {
                // Here the number is a field of its own at the end, without a minus sign, so it is
                // cut at the separator.
                out << QStringLiteral("DRES") + message.section(kSep, -1).leftJustified(8, QLatin1Char(' ')) +
                           refusal;
            } else if (message.startsWith(QLatin1String("DBAC"))) {
                // The number comes first in an action request, right after the four-letter prefix.
                // The answer repeats it, then gives 1 and a record ID, or 0 and the reason.
                const QString n = message.mid(4).section(kSep, 0, 0);
                out << (refusal.isEmpty()
                            ? QStringLiteral("ACTR") + n + kSep + QStringLiteral("1") + kSep +
                                  QString::number(record)
                            : QStringLiteral("ACTR") + n + kSep + QStringLiteral("0") + kSep + refusal);
            }
            return out;
        };
        ASSERT_TRUE(OpenDatabase(Address(), false, QStringLiteral("ann"), QStringLiteral("pw")));
        ASSERT_EQ(Model().NetMode, kNetClient);
        // The hooks go in only after the login, so the lists hold nothing of it; shown_ is emptied
        // below for the same reason.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events << kind + QLatin1Char('|') + text;
        };
        EventHooks().ShowNotification = [this](const QString& text, const QString& kind, const QString&,
                                               const QString&,
                                               bool) { notified << kind + QLatin1Char('|') + text; };
        StartupCalls().ShowProgress = [this](const QString& value, const QString& text, bool) {
            progress << value + QLatin1Char('|') + text;
        };
        shown_.clear();
    }
    // Index 0 is the server's user and index 1 is ann, who logs in here.
    int32_t UserID(int index) const { return Model().Users[static_cast<size_t>(index)].ID; }
    // Returns the oldest message with this start, even if later ones match too, or an empty string
    // when none comes before the wait ends.
    QString Received(const QString& start)
    {
        QString found;
        WaitUntil([&] {
            for (const QString& m : server.Messages())
                if (m.startsWith(start)) {
                    found = m;
                    return true;
                }
            return false;
        });
        return found;
    }
};

TEST_F(ClientWorkTest, ARecordIsTakenForEditingOnlyWhenTheServerGrantsIt)
{
    // The server names the record and its holder, and the error line must carry this text in place
    // of the [*] of the program's own message.
    refusal = QString::number(record) + QStringLiteral(", Ann Smith");
    EXPECT_FALSE(BeginRecordsChange(QString::number(record)));
    EXPECT_FALSE(IsHeldForEdit(record));
    EXPECT_EQ(GetEditLockOwner(record), -1);
    EXPECT_TRUE(
        events.contains(QStringLiteral("Error|") + GetText(577, 0).replace(QStringLiteral("[*]"), refusal)))
        << events.join(QLatin1Char('\n')).toStdString();

    refusal.clear();
    EXPECT_TRUE(BeginRecordsChange(QString::number(record)));
    EXPECT_TRUE(IsHeldForEdit(record));
    // A granted lock is entered under the client's own user, unlike one announced by the server,
    // which goes under user 0.
    EXPECT_EQ(GetEditLockOwner(record), UserID(1));
    // The request ends its list with its number, negated.
    const QString sent = Received(QStringLiteral("DBCHrec_change_begin"));
    EXPECT_TRUE(sent.startsWith(QStringLiteral("DBCHrec_change_begin") + kSep + QString::number(record) +
                                QStringLiteral(" -")))
        << sent.toStdString();
}

TEST_F(ClientWorkTest, TheServersNoticesLockChangeAndFreeARecordHere)
{
    RecordData before;
    neLoadZqRec(record, before, true, true);
    ASSERT_EQ(zqGetData(before, 1), QStringLiteral("Ann Smith"));
    // The -9 closing the ID list is a request number, not a record; the check of -9 below makes
    // sure that it gets no lock.
    server.Send(QStringLiteral("DBCH") + Fields({QStringLiteral("rec_change_begin"),
                                                 QString::number(record) + QStringLiteral(" -9")}));
    // Locked elsewhere: recorded under the server's user, read-only here.
    ASSERT_TRUE(WaitUntil([&] { return GetEditLockOwner(record) != -1; }));
    EXPECT_EQ(GetEditLockOwner(record), UserID(0));
    EXPECT_EQ(GetEditLockOwner(-9), -1);
    EXPECT_EQ(GetRecordAccessLevelByID(record, false, -1), 1);

    RecordData changed = before;
    changed.CacheIndex = -1;
    // The new value contains character 8, the separator of the message itself, so this also checks
    // that a field's text survives the transfer whole.
    PutFieldData(changed, 1, QStringLiteral("Ann") + QChar(8) + QStringLiteral("Jones"), -2);
    // One notice does two things: it brings the changed record and ends the lock on it.
    server.Send(QStringLiteral("DBCH") + Fields({QStringLiteral("rec_changed"), QString::number(record),
                                                 QStringLiteral("False"), recordToNetText(changed)}));
    ASSERT_TRUE(WaitUntil([&] { return GetEditLockOwner(record) == -1; }));
    // The new value is here without a read of the server's file, which still holds the old.
    RecordData after;
    neLoadZqRec(record, after, false, true);
    EXPECT_EQ(zqGetData(after, 1), QStringLiteral("Ann") + QChar(8) + QStringLiteral("Jones"));
    EXPECT_GE(GetRecordAccessLevelByID(record, false, -1), 2);

    // This time the list has no request number at its end, and the record must be locked all the
    // same.
    server.Send(QStringLiteral("DBCH") +
                Fields({QStringLiteral("rec_change_begin"), QString::number(record)}));
    ASSERT_TRUE(WaitUntil([&] { return GetEditLockOwner(record) != -1; }));
    // Frees the record without bringing any data, the way out when nothing was changed.
    server.Send(QStringLiteral("DBCH") +
                Fields({QStringLiteral("rec_free"), QString::number(record), QStringLiteral("False")}));
    EXPECT_TRUE(WaitUntil([&] { return GetEditLockOwner(record) == -1; }));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ClientWorkTest, MessagesReachTheirRecipientsAndOnlyTheServerBlocksTheWork)
{
    struct Case {
        const char* name;
        QString notice;
        QString notification;  // empty: none
        bool blockedAfter;
    };
    // The cases run in order on one connection, and the block set by the first lasts into the next
    // ones. An "ubl" meant for bob changes nothing, and one with a fifth field naming another
    // client is shown but does not unblock. Only the last lifts the block: "  ANN " matches ann
    // despite blanks and case, and its empty text gives no notification.
    const std::vector<Case> cases = {
        {"a block for everybody",
         Fields({QStringLiteral("msg"), QStringLiteral("Backup"), QStringLiteral("blc"), QString()}),
         QStringLiteral("netmsg|Backup"), true},
        {"a message for another user",
         Fields({QStringLiteral("msg"), QStringLiteral("For bob"), QStringLiteral("ubl"),
                 QStringLiteral("bob")}),
         QString(), true},
        {"a block passed on from another client",
         Fields({QStringLiteral("msg"), QStringLiteral("Mine"), QStringLiteral("ubl"), QString(),
                 QStringLiteral("bob")}),
         QStringLiteral("netmsg|Mine"), true},
        {"the end of the block, for her by name",
         Fields({QStringLiteral("msg"), QString(), QStringLiteral("ubl"), QStringLiteral("  ANN ")}),
         QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notified.clear();
        server.Send(QStringLiteral("DBCH") + c.notice);
        // A plain message after it says when it has been handled.
        server.Send(QStringLiteral("DBCH") +
                    Fields({QStringLiteral("msg"), QStringLiteral("mark"), QString(), QString()}));
        ASSERT_TRUE(WaitUntil([&] { return notified.contains(QStringLiteral("netmsg|mark")); }));
        notified.removeAll(QStringLiteral("netmsg|mark"));
        EXPECT_EQ(notified, c.notification.isEmpty() ? QStringList() : QStringList{c.notification});
        EXPECT_EQ(NetBlocked(), c.blockedAfter);
    }
    // Blocking puts up a wait line with the value 50; 200 with no text takes it away.
    EXPECT_TRUE(progress.contains(QStringLiteral("50|") + GetText(2830, 1)));
    EXPECT_EQ(progress.last(), QStringLiteral("200|"));
}

// The block lasts until the server lifts it or the rights are applied again (the database
// closed, or its user's rights read afresh); applying them without a block leaves another
// wait line alone.
TEST_F(ClientWorkTest, ABlockOfTheWorkEndsWhenTheRightsAreAppliedAgain)
{
    InstallNetServices();
    server.Send(QStringLiteral("DBCH") +
                Fields({QStringLiteral("msg"), QStringLiteral("Backup"), QStringLiteral("blc"), QString()}));
    ASSERT_TRUE(WaitUntil([&] { return NetBlocked(); }));
    ApplyUserRights();
    EXPECT_FALSE(NetBlocked());
    EXPECT_EQ(progress.last(), QStringLiteral("200|"));
    // Emptied so that the second call, made with no block in force, can be seen to send no
    // progress at all.
    progress.clear();
    ApplyUserRights();
    EXPECT_TRUE(progress.isEmpty()) << progress.join(' ').toStdString();
}

TEST_F(ClientWorkTest, TheServerCarriesOutTheRequestAndAnswersWithItsResult)
{
    // A new record: the server's answer names it, and it is read into the buffer.
    EXPECT_TRUE(RequestServerAction(Fields({QStringLiteral("new_record"), QString::number(folder),
                                            QStringLiteral("1"), QStringLiteral("True"), QString()})));
    // The Reply function creates nothing: it names the fixture's existing record, so finding Ann
    // Smith in the buffer shows that the ID in the answer was used for the read.
    EXPECT_EQ(ServerRecord().ID, record);
    EXPECT_EQ(zqGetData(SharedWork().NetRecordBuffer, 1), QStringLiteral("Ann Smith"));
    const QString sent = Received(QStringLiteral("DBAC"));
    EXPECT_TRUE(sent.contains(QStringLiteral("new_record"))) << sent.toStdString();

    // A refusal comes back as the server's text, reported as an error.
    refusal = QStringLiteral("Not yours");
    EXPECT_FALSE(RequestServerAction(Fields(
        {QStringLiteral("move_root"), QString::number(folder), QStringLiteral("3"), QStringLiteral("-1")})));
    EXPECT_TRUE(events.contains(QStringLiteral("error|Not yours")))
        << events.join(QLatin1Char('\n')).toStdString();
    // The ID from the request before must not outlive a refusal, or a caller could take it for the
    // result of this one.
    EXPECT_EQ(ServerRecord().ID, -1);

    // One request at a time: a second one while the first waits is refused unsent.
    const qsizetype sentBefore = server.Messages().size();
    // Set by hand to stand for a request still waiting, and put back to 0 at once because the
    // counter is shared.
    SharedWork().ActionRequestDepth = 1;
    EXPECT_FALSE(RequestServerAction(QStringLiteral("new_root")));
    SharedWork().ActionRequestDepth = 0;
    // The condition never holds, so this waits out its limit and gives a wrongly sent message time
    // to arrive before the count is compared.
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(server.Messages().size(), sentBefore);
}

TEST_F(ClientWorkTest, APasswordChangeSendsTheOldPasswordAndTheServerDecides)
{
    refusal = GetText(730, 1);
    EXPECT_FALSE(RequestRecordLock(Fields({QStringLiteral("new_pass"), QStringLiteral("1"),
                                           QStringLiteral("oldsecret"), QStringLiteral("freshsecret")}),
                                   true, true));
    // A refused password appears in a message window, whereas the refused lock and action above
    // are checked as event lines.
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(730, 1));
    refusal.clear();
    EXPECT_TRUE(RequestRecordLock(Fields({QStringLiteral("new_pass"), QStringLiteral("1"),
                                          QStringLiteral("oldsecret"), QStringLiteral("freshsecret")}),
                                  true, true));
    // This finds the first, refused request; both attempts passed the same four fields.
    const QString sent = Received(QStringLiteral("DBCHnew_pass"));
    const QStringList f = sent.split(kSep);
    // Four fields were passed in and the fifth is the request number added on sending, which the
    // Reply function reads back from the end.
    ASSERT_EQ(f.size(), 5) << sent.toStdString();
    EXPECT_EQ(f[2], QStringLiteral("oldsecret"));
    EXPECT_EQ(f[3], QStringLiteral("freshsecret"));
    // No password reaches a log line.
    const QString logged = NetLogText(sent);
    EXPECT_FALSE(logged.contains(QStringLiteral("oldsecret")));
    EXPECT_FALSE(logged.contains(QStringLiteral("freshsecret")));
    // The separator after the password makes this search for a piece of the raw request among the
    // event lines.
    for (const QString& e : events)
        EXPECT_FALSE(e.contains(QStringLiteral("oldsecret") + kSep)) << e.toStdString();
}

}  // namespace
