// Several people in one shared database, seen from the server: locks, saved records and
// folders, requests the server carries out for its clients, passwords and messages. The
// program is the server; its clients are transports of the test over loopback.
#include "session/database_fixture.h"
#include "net/loopback_client.h"
#include "support/action_text.h"
#include "support/fault_vfs.h"
#include "support/qt_printers.h"
#include "support/wait_until.h"

#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "common/id_list.h"
#include "common/param_string.h"
#include "engine/users/access_levels.h"
#include "engine/database/database_builder.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/model/head_element.h"
#include "engine/records/record_cache.h"
#include "data/new_records.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "net/lock_line.h"
#include "net/net_callback_queue.h"
#include "support/free_port.h"
#include "net/net_clients.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/net_serve.h"
#include "net/peer_requests.h"
#include "net/record_serial.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"
#include "startup/product_definition.h"
#include "startup/text_services.h"

#include <QFile>
#include <QTcpServer>

#include <array>
#include <functional>
#include <map>

#include <memory>

namespace {

// Separates the fields in notices, requests and answers. The four-letter code in front, such as
// DBCH or DRES, is joined to the first field without a separator.
const QChar kSep(8);

// An empty last part leaves a separator at the end of the text. Some tests use this to get the
// exact length of a notice's head, up to where the record begins.
QString Fields(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(kSep);
}

QString N(int32_t value)
{
    return QString::number(value);
}

// Shares a real database from the test program and logs three clients in over loopback. Tests send
// raw message texts through a client, use Sync to wait until the server has dealt with them, and
// then look at the lock table, the stored bodies and the messages each client received since a
// mark.
class SharedWorkTest : public DatabaseTest {
protected:
    int port = 0;
    int32_t members = 0;  // open to the editors
    int32_t board = 0;    // closed to the editors
    int32_t annsOwn = 0;  // ann has full control
    int32_t first = 0, second = 0, minutes = 0, annsNote = 0;
    int32_t form = 0;
    // Holds one entry for each notification of the server, as its kind, a bar and its text, for
    // example "netmsg|Coffee?". Tests filter on the kind.
    QStringList notified;
    std::unique_ptr<LoopbackClient> ann, bob, dave;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // SQLite ties a connection to its VFS when the connection is opened, so the fault layer
        // must be in place before NewDatabase.
        faultvfs::Install();
        EventHooks().ShowNotification = [this](const QString& text, const QString& kind, const QString&,
                                               const QString&,
                                               bool) { notified << kind + QLatin1Char('|') + text; };
        NetLoginDelayUnitMs() = 20;
        NetInit();
        NewDatabase();
        ModelState& m = Model();
        // admin works at the server; ann and bob may edit; dave reads, but not the members.
        m.Groups.resize(3);
        // The third value is the group's level, 2 for the editors and 1 for the guests.
        // ConnectionGroupLevel returns the same numbers in the test that moves users between
        // groups.
        m.Groups[1] = GroupDef{20, QStringLiteral("Editors"), 2, QString(), QString()};
        m.Groups[2] = GroupDef{30, QStringLiteral("Guests"), 1, QString(), QString()};
        m.GroupCount = 3;
        m.Users.resize(4);
        // A user's index and ID differ here: ann stands at index 1 and has ID 2. ClientOf, LinkOf
        // and the password request take the index, while lock owners and author fields hold the
        // ID; UserID turns one into the other.
        m.Users[0] = UserDef{1, 1, m.Groups[0].ID, QStringLiteral("admin"), QString(), {}, {}};
        m.Users[1] = UserDef{2, 1, 20, QStringLiteral("ann"), QString(), {}, {}};
        m.Users[2] = UserDef{3, 1, 20, QStringLiteral("bob"), QString(), {}, {}};
        m.Users[3] = UserDef{4, 1, 30, QStringLiteral("dave"), QString(), {}, {}};
        m.UserCount = 4;
        // The password follows the index, so admin has pw0, ann pw1, bob pw2 and dave pw3, which
        // is what the logins below use.
        for (int i = 0; i < 4; ++i)
            SetUserPassword(m.Users[static_cast<size_t>(i)], QStringLiteral("pw%1").arg(i));
        // The users were replaced and name their groups by ID, so the links between users and
        // groups are made again before anything asks for rights.
        RelinkUserGroups();
        m.UserIndexNow = 0;
        m.GroupIndexNow = 0;
        ASSERT_TRUE(SaveHeadEl(m.DatabaseNow));
        form = m.Forms[0].ID;
        members = AddFolder(kTopRootID, QStringLiteral("Members"));
        board = AddFolder(kTopRootID, QStringLiteral("Board"));
        annsOwn = AddFolder(kTopRootID, QStringLiteral("Ann's"));
        // The key !g followed by a group's ID carries that group's level in the folder: members
        // gives group 20 level 2 and group 30 level 0. The key !o names a user by ID, so the "2"
        // on annsOwn is ann and not a level.
        SetRootOptions(members, {{"!c", "1"}, {"!g20", "2"}, {"!g30", "0"}});
        SetRootOptions(board, {{"!c", "1"}, {"!g20", "0"}});
        SetRootOptions(annsOwn, {{"!o", "2"}});
        // The IDs come back in the order of the values, so ids[0] is the record with "first" and
        // ids[1] the one with "second".
        const std::vector<int32_t> ids =
            AddRecords(members, form, {{{1, QStringLiteral("first")}}, {{1, QStringLiteral("second")}}});
        first = ids[0];
        second = ids[1];
        minutes = AddRecords(board, form, {{{1, QStringLiteral("minutes")}}})[0];
        annsNote = AddRecords(annsOwn, form, {{{1, QStringLiteral("note")}}})[0];

        SetProgramNetSetup(ProgramNetSetup{NetPinStore{}, nullptr, Path(QStringLiteral("certs"))});
        Product().ShareAllowed = true;
        // The function is handed a port to try and reports whether sharing on it worked; a result
        // of 0 means that no port was found.
        port = ListenOnAFreePort([](int free) { return ShareDatabase(free); });
        ASSERT_NE(port, 0);
        // The clients log in after the folders and records were made, so their message lists hold
        // no notices from the preparation.
        ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw1"));
        bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("pw2"));
        dave = LoggedIn(QStringLiteral("dave"), QStringLiteral("pw3"));
        // Many tests end by expecting shown_ to be empty, so whatever was shown during the
        // preparation must not count.
        shown_.clear();
    }
    void TearDown() override
    {
        // Disarming comes first, so that a fault still armed cannot make the end of the share or
        // the closing of the database fail.
        faultvfs::Disarm();
        ffnDisShare();
        ProgramNetTransport().SetReadServer(nullptr);
        DatabaseTest::TearDown();
    }

    // Changes single options and keeps the folder's others, because the folder is loaded first and
    // saved whole. The save asks for no notice. ASSERT_TRUE leaves just this helper when it fails,
    // so the calling test goes on.
    void SetRootOptions(int32_t id, std::initializer_list<std::pair<const char*, const char*>> options)
    {
        RootData root;
        LoadRootData(id, root);
        for (const auto& [name, value] : options)
            SetPar(root.Params, QString::fromLatin1(name), QString::fromLatin1(value));
        ASSERT_TRUE(SaveRootEl(id, root, true));
        // Rights already worked out for the folder would still follow the old options, so they are
        // dropped after the save.
        ResetRootAccess(id);
    }

    // Connects, waits for the connected event and only then sends the credentials. A failed step
    // is recorded but the client is returned all the same, so the test goes on to fail at its
    // first real use.
    std::unique_ptr<LoopbackClient> LoggedIn(const QString& user, const QString& password)
    {
        auto c = std::make_unique<LoopbackClient>();
        EXPECT_EQ(c->T.Connect(QString(), port, QString::fromLatin1(kNetAppId), false), 0);
        EXPECT_TRUE(WaitUntil([&] { return c->Count(kNetConnected) > 0; }));
        c->Send(Basic(user, password));
        EXPECT_TRUE(c->Next().startsWith(QStringLiteral("CCREwelcome")));
        return c;
    }

    // Everything the client sent before has been handled once the server's time comes back.
    static void Sync(LoopbackClient& c)
    {
        // The mark keeps the answer to an earlier Sync from being taken for this one. Sync speaks
        // for one client only: what the message caused at another client is certain to have
        // arrived after a Sync of that client as well.
        const qsizetype seen = c.Messages().size();
        c.Send(QStringLiteral("TIMEserver time"));
        ASSERT_TRUE(WaitUntil([&] {
            const QStringList all = c.Messages();
            for (qsizetype i = seen; i < all.size(); ++i)
                if (all[i].startsWith(QLatin1String("TIME")))
                    return true;
            return false;
        }));
    }
    // The messages of the client since the mark, the server's time left out.
    static QStringList Since(LoopbackClient& c, qsizetype mark)
    {
        // The mark is a message count taken earlier with Messages().size(); a mark of 0 covers the
        // whole connection. Leaving out the TIME answers lets tests call Sync as often as they
        // like without upsetting the counts.
        QStringList out;
        const QStringList all = c.Messages();
        for (qsizetype i = mark; i < all.size(); ++i)
            if (!all[i].startsWith(QLatin1String("TIME")))
                out << all[i];
        return out;
    }
    // Sends the message and waits for the first answer that starts so.
    static QString Ask(LoopbackClient& c, const QString& message, const QString& answerStart)
    {
        // The count is taken before sending. Taken afterwards, it could already include a quick
        // answer, which would then be missed.
        const qsizetype seen = c.Messages().size();
        c.Send(message);
        QString found;
        WaitUntil([&] {
            const QStringList all = c.Messages();
            for (qsizetype i = seen; i < all.size(); ++i)
                if (all[i].startsWith(answerStart)) {
                    found = all[i];
                    return true;
                }
            return false;
        });
        // Empty when no such answer came in time, so callers check for that before they read
        // anything out of the text.
        return found;
    }

    static QString Value(int32_t id)
    {
        // With true as the third argument the record is read from the file and not from the copy
        // the server may hold. The last test relies on this when it compares the two.
        RecordData r;
        neLoadZqRec(id, r, true, true);
        return zqGetData(r, 1);
    }
    // The record as the file holds it, with field 1 set to value, as a client's save sends it.
    static QString Changed(int32_t id, const QString& value, int32_t textID = 0)
    {
        RecordData r;
        neLoadZqRec(id, r, true, true);
        // Without a place in the cache r stands on its own, so the new value goes into this copy
        // and leaves a record the server holds untouched.
        r.CacheIndex = -1;
        PutFieldData(r, 1, value, -2);
        // Only the ID inside the record text is replaced; the notice still names id. The two then
        // contradict each other, which one refused case needs.
        if (textID != 0)
            r.ID = textID;
        return QStringLiteral("rec_changed") + kSep + N(id) + kSep + QStringLiteral("False") + kSep +
               recordToNetText(r);
    }
    // Takes the records for the client; the others have heard of it when it returns.
    QString Lock(LoopbackClient& c, const QString& ids, int32_t number)
    {
        // The number goes out behind the IDs as " -7" and comes back in the answer, padded to
        // eight characters. DRES and the padded number make 12 characters, so an answer of exactly
        // 12 is a grant and whatever follows is the reason for a refusal.
        const QString answer =
            Ask(c, QStringLiteral("DBCHrec_change_begin") + kSep + ids + QStringLiteral(" -") + N(number),
                QStringLiteral("DRES") + N(number).leftJustified(8, QLatin1Char(' ')));
        // After this the notices of the lock have reached all three clients, so a mark taken next
        // does not count them.
        for (LoopbackClient* other : {ann.get(), bob.get(), dave.get()})
            Sync(*other);
        return answer;
    }
    int32_t UserID(int index) const { return Model().Users[static_cast<size_t>(index)].ID; }
    // A stored-file operation of the client (its FILE_BEGIN text and bytes): whether the
    // server did it.
    static bool FileOperation(LoopbackClient& c, const QByteArray& begin, const QByteArray& bytes)
    {
        // The number of file ends seen so far is noted before sending, so an answer to an earlier
        // operation cannot end the wait.
        const int before = c.Count(kNetFileEnd);
        // The begin text holds the operation, the file's ID and the byte count. "1 0 4" adds a new
        // file of four bytes, operation 2 replaces a file and operation 3 deletes one.
        c.T.SendFrame(0, NetFrameType::FileBegin, begin);
        if (!bytes.isEmpty())
            c.T.SendFrame(0, NetFrameType::FileChunk, bytes);
        c.T.SendFrame(0, NetFrameType::FileEnd, QByteArray());
        EXPECT_TRUE(WaitUntil([&] { return c.Count(kNetFileEnd) > before; }));
        // Searching from the back finds the newest file end, which is the answer to this
        // operation. A number above 0 in its text means the server did it.
        for (auto e = c.Events.rbegin(); e != c.Events.rend(); ++e)
            if (e->Kind == kNetFileEnd)
                return e->Text.toInt() > 0;
        return false;
    }

    // The server's ID of the link the user at index logged in on.
    static int32_t LinkOf(int userIndex)
    {
        // Searches the server's client table by user index, since the link's ID is given by the
        // server and unknown to the client. Returns 0 when the user has no link.
        const ClientTableState& t = NetClients();
        for (int16_t i = 0; i < t.ClientCount; ++i)
            if (t.Clients[static_cast<size_t>(i)].UserIndex == userIndex)
                return t.Clients[static_cast<size_t>(i)].ID;
        return 0;
    }
    LoopbackClient* ClientOf(int userIndex) const
    {
        // Index 0 is the admin, who works at the server and has no client, so the result is null
        // there and must not be dereferenced.
        return std::array<LoopbackClient*, 4>{nullptr, ann.get(), bob.get(),
                                              dave.get()}[static_cast<size_t>(userIndex)];
    }
    // The messages of the users at the given indexes reach the server together: the server's
    // pump takes them in one turn. Returns once every client has everything they caused.
    void OneTurn(const std::vector<std::pair<int, QString>>& sent)
    {
        // The messages are put straight into the server's event queue under the users' links. Sent
        // through the sockets they could arrive apart and be handled in different turns.
        for (const auto& [user, message] : sent)
            ProgramNetTransport().QueueEvent(NetEvent{kNetData, LinkOf(user), message.toUtf8()});
        for (LoopbackClient* c : {ann.get(), bob.get(), dave.get()})
            Sync(*c);
    }
    // What a message is, without its values: a lock's answer, or the notice's kind and record.
    static QStringList Shapes(const QStringList& messages)
    {
        QStringList out;
        for (const QString& m : messages) {
            // An answer to a lock request has no separators to split at, so its length decides: 12
            // characters are a grant, more are a refusal.
            if (m.startsWith(QLatin1String("DRES"))) {
                out << (m.size() == 12 ? QStringLiteral("granted") : QStringLiteral("refused"));
                continue;
            }
            // Drops the four-letter code, then keeps the first field and the second up to its
            // first blank. A body of rec_change_begin with "5 -901" as its second field becomes
            // "rec_change_begin 5", so the request number does not enter the comparison.
            const QStringList f = m.mid(4).split(kSep);
            out << f.value(0) + QLatin1Char(' ') + f.value(1).section(QLatin1Char(' '), 0, 0);
        }
        return out;
    }
};

// A request for several records is granted whole or not at all, and the refusal names the record
// that stood in the way. Bob serves as the witness: he hears of a grant and must hear nothing of a
// refusal.
TEST_F(SharedWorkTest, ALockIsGrantedOnlyWhenEveryRecordMayBeChangedByTheAskingUser)
{
    const QString firstTitle = N(first);
    struct Case {
        const char* name;
        QString ids;
        bool bobHoldsSecond;
        QString refusalStart;  // empty: granted
        bool titled;           // the refusal names the record's title
    };
    // The refusal is expected to start with the ID of the blocking record. A title follows after a
    // comma only where she may see the record, as in the second row.
    const std::vector<Case> cases = {
        {"all free", N(first) + QLatin1Char(' ') + N(second), false, QString(), false},
        {"the second locked by another user", N(first) + QLatin1Char(' ') + N(second), true,
         N(second) + QStringLiteral(", "), true},
        {"a record of a folder closed to her", N(minutes), false, N(minutes), false},
        {"no record at all", QStringLiteral("999999"), false, QStringLiteral("999999"), false},
        {"a folder, not a record", N(members), false, N(members), false},
        {"her own folder's record", N(annsNote), false, QString(), false},
    };
    int32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Grants of the previous row would still be in force and would change the outcome of this
        // one.
        ClearRecordLocks();
        if (c.bobHoldsSecond)
            ASSERT_TRUE(Lock(*bob, N(second), ++number).size() == 12);
        // Taken after bob's own lock, so that what he receives from here on was caused by ann's
        // request.
        const qsizetype bobSeen = bob->Messages().size();
        const QString answer = Lock(*ann, c.ids, ++number);
        ASSERT_FALSE(answer.isEmpty());
        // The first 12 characters are DRES and the padded number; the reason begins behind them
        // and is empty for a grant.
        const QString refusal = answer.mid(12);
        if (c.refusalStart.isEmpty()) {
            EXPECT_EQ(answer.size(), 12) << answer.toStdString();
            for (const int32_t id : SplitIdList(c.ids))
                EXPECT_EQ(GetEditLockOwner(id), UserID(1)) << id;
            Sync(*bob);
            EXPECT_TRUE(Since(*bob, bobSeen)
                            .value(0)
                            .startsWith(QStringLiteral("DBCHrec_change_begin") + kSep + c.ids));
        } else {
            EXPECT_TRUE(refusal.startsWith(c.refusalStart)) << refusal.toStdString();
            // A record closed to her keeps its title to itself.
            EXPECT_EQ(refusal.contains(QLatin1Char(',')), c.titled) << refusal.toStdString();
            EXPECT_FALSE(refusal.contains(QStringLiteral("minutes")));
            // In the row where bob holds second, first was free, but it must not stay locked for
            // ann after the refusal. An owner of -1 means that nobody holds the record.
            for (const int32_t id : SplitIdList(c.ids))
                if (!(c.bobHoldsSecond && id == second))
                    EXPECT_EQ(GetEditLockOwner(id), -1) << id;
            // Silence proves something only once bob is known to be up to date, so the Sync has to
            // come before the look at his messages.
            Sync(*bob);
            EXPECT_TRUE(Since(*bob, bobSeen).isEmpty());
        }
    }
    EXPECT_TRUE(shown_.empty()) << shown_.front().Text.toStdString();
}

// Follows one save from ann through the server: into the file, out of the lock table, and to the
// other two clients in the form their rights allow.
TEST_F(SharedWorkTest, ASavedRecordIsStoredForItsLockHolderAndReachesWhoMaySeeIt)
{
    ASSERT_EQ(Lock(*ann, N(first), 1).size(), 12);
    // Lock has brought all three clients up to date, so the notice that ann took the record lies
    // before these marks.
    const qsizetype bobSeen = bob->Messages().size();
    const qsizetype daveSeen = dave->Messages().size();
    ann->Send(QStringLiteral("DBCH") + Changed(first, QStringLiteral("first, changed")));
    Sync(*ann);
    EXPECT_EQ(Value(first), QStringLiteral("first, changed"));
    // Storing the save ends the lock as well; ann sends no separate release.
    EXPECT_EQ(GetEditLockOwner(first), -1);
    // The author of the change is the user who made it.
    RecordData stored;
    neLoadZqRec(first, stored, true, true);
    // The author field holds the user's ID as text, so "2" for ann and not her index 1.
    EXPECT_EQ(zqGetData(stored, kFieldUpdatedBy), N(UserID(1)));
    Sync(*bob);
    Sync(*dave);
    const QString toBob = Since(*bob, bobSeen).value(0);
    ASSERT_TRUE(toBob.startsWith(QStringLiteral("DBCHrec_changed") + kSep + N(first))) << toBob.toStdString();
    EXPECT_TRUE(toBob.contains(QStringLiteral("first, changed")));
    // Dave may not see the members: he learns where the record is, not what it holds.
    const QString toDave = Since(*dave, daveSeen).value(0);
    ASSERT_TRUE(toDave.startsWith(QStringLiteral("DBCHrec_changed") + kSep + N(first)))
        << toDave.toStdString();
    EXPECT_FALSE(toDave.contains(QStringLiteral("first")));
    RecordData closed;
    // The record text starts after the head: DBCHrec_changed, the ID, and 8 more characters, which
    // are three separators and the five letters of False.
    ASSERT_TRUE(
        netTextToRecord(closed, toDave.mid(QStringLiteral("DBCHrec_changed").size() + N(first).size() + 8)));
    EXPECT_EQ(closed.ID, first);
    // The record still reads as a valid one with the right ID, but it has shrunk to a single
    // field, so none of the values are in it.
    EXPECT_EQ(closed.FieldCount, 1);
    // Ann hears nothing of her own change.
    EXPECT_TRUE(Since(*ann, 0).filter(QStringLiteral("rec_changed")).isEmpty());
    EXPECT_TRUE(shown_.empty());
}

// Who made a record and when, and who changed it last, are the server's to say: an editor's
// save that sends other stamps keeps the stored making and gets the server's own change stamp.
TEST_F(SharedWorkTest, AClientsSaveKeepsTheRecordsMakingAndGetsTheServersChangeStamp)
{
    const QString forgedTime = QStringLiteral("2000-01-01 00:00:00");
    {
        // Made by the server's user before anybody connected.
        RecordData made;
        neLoadZqRec(first, made, true, true);
        made.CacheIndex = -1;
        PutFieldData(made, kFieldCreated, QStringLiteral("2026-05-01 10:00:00"), -2);
        PutFieldData(made, kFieldCreatedBy, N(UserID(0)), -2);
        made.Changed = true;
        ASSERT_TRUE(SaveRecEl(made, UserID(0)));
    }
    struct Case {
        const char* name;
        QString value;  // field 1 as sent
        bool written;   // the file takes the save
    };
    // The rows must run in this order. The first stores "first, changed"; the second sends the
    // same value again, so after the server has set the sent stamps aside nothing differs and
    // nothing is written.
    const std::vector<Case> cases = {
        {"a change with forged stamps", QStringLiteral("first, changed"), true},
        {"forged stamps and nothing else", QStringLiteral("first, changed"), false},
    };
    int32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordData before;
        neLoadZqRec(first, before, true, true);
        // The whole stored body is kept, because the second row must leave it the same byte for
        // byte.
        const QByteArray body = Body(first);
        ASSERT_EQ(Lock(*ann, N(first), ++number).size(), 12);
        RecordData sent;
        neLoadZqRec(first, sent, true, true);
        sent.CacheIndex = -1;
        PutFieldData(sent, 1, c.value, -2);
        PutFieldData(sent, kFieldCreated, forgedTime, -2);
        // Names bob as the maker, by his ID 3, while the stored maker is the admin. Taking the
        // sent field over would therefore show.
        PutFieldData(sent, kFieldCreatedBy, N(UserID(2)), -2);
        PutFieldData(sent, kFieldUpdated, forgedTime, -2);
        PutFieldData(sent, kFieldUpdatedBy, N(UserID(2)), -2);
        ann->Send(QStringLiteral("DBCHrec_changed") + kSep + N(first) + kSep + QStringLiteral("False") +
                  kSep + recordToNetText(sent));
        Sync(*ann);
        // The lock ends in both rows, also in the one where there was nothing to write.
        EXPECT_EQ(GetEditLockOwner(first), -1);
        RecordData stored;
        neLoadZqRec(first, stored, true, true);
        EXPECT_EQ(Value(first), c.value);
        EXPECT_EQ(zqGetData(stored, kFieldCreated), QStringLiteral("2026-05-01 10:00:00"));
        EXPECT_EQ(zqGetData(stored, kFieldCreatedBy), N(UserID(0)));
        // Holds in both rows: a written save gets the server's time, and an unwritten one keeps
        // the stamp it had.
        EXPECT_NE(zqGetData(stored, kFieldUpdated), forgedTime);
        if (c.written) {
            EXPECT_EQ(zqGetData(stored, kFieldUpdatedBy), N(UserID(1)));
        } else {
            EXPECT_EQ(zqGetData(stored, kFieldUpdatedBy), zqGetData(before, kFieldUpdatedBy));
            EXPECT_EQ(Body(first), body);
        }
    }
}

// A user an administrator moved to another group works with that group's rights at once, on
// the connection she logged in on: the group she logged in with is not kept.
TEST_F(SharedWorkTest, AUserMovedToAnotherGroupHasItsRightsWithoutLoggingInAgain)
{
    // Adds a new file with the four bytes of "file". Each call makes another file, so the same
    // request can be repeated before and after the move.
    const auto add = [](LoopbackClient& c) { return FileOperation(c, "1 0 4", "file"); };
    struct Case {
        const char* name;
        int user;
        int32_t group;
        bool stores;  // may store a file afterwards
    };
    const std::vector<Case> cases = {
        {"an editor made a guest", 1, 30, false},
        {"a guest made an editor", 3, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked before the move, the same request must have the opposite result. This shows that
        // the change of group makes the difference and not something else about the user.
        EXPECT_EQ(add(*ClientOf(c.user)), !c.stores);
        // Only the server's user entry is changed, then the links are rebuilt and the head is
        // saved. The client stays connected and sends nothing in between.
        Model().Users[static_cast<size_t>(c.user)].GroupID = c.group;
        RelinkUserGroups();
        ASSERT_TRUE(SaveHeadEl(Model().DatabaseNow));
        EXPECT_EQ(add(*ClientOf(c.user)), c.stores);
        EXPECT_EQ(ConnectionGroupLevel(LinkOf(c.user)), c.stores ? 2 : 1);
    }
}

// What no client may do to a record: each notice is refused and the file keeps its content.
// A record its holder lets go goes first to a user who was refused it while it was held and
// asks again, not to the holder asking for it at once: the order of asking bounds a waiter's
// wait, where before a holder that saved and took the record again in one go kept it as long
// as it liked.
TEST_F(SharedWorkTest, ARecordLetGoGoesFirstToTheUserWhoWasRefusedItWhileItWasHeld)
{
    struct Case {
        const char* name;
        int waiter;          // the user refused while ann holds the record
        int holdMs;          // how long a refused user keeps his place
        // The grant is judged from the answer to ann's second request, which is sent together with
        // her save.
        bool annTakesAgain;  // ann's second ask, made with her save, is granted
    };
    const std::vector<Case> cases = {
        {"bob, who may change it, waits his turn", 2, 3000, false},
        {"dave, who may not change it, is no waiter", 3, 3000, true},
        {"bob did not ask again in time", 2, 1, true},
    };
    int32_t number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row allows a refused user 1 ms, which has passed by the time ann lets the
        // record go, so his place no longer counts. The 3000 ms of the other rows outlast the
        // exchange.
        LockLineHoldMs() = c.holdMs;
        ASSERT_EQ(Lock(*ann, N(first), ++number).size(), 12);
        // This must be refused, hence longer than 12 characters, because the refusal is what gives
        // bob his place in the line.
        ASSERT_GT(Lock(*ClientOf(c.waiter), N(first), ++number).size(), 12);
        const int32_t again = ++number;
        const qsizetype annSeen = ann->Messages().size();
        // The save and the new request arrive in one turn, so no other user can get a request in
        // between. Only the remembered refusal can hold ann back.
        OneTurn({{1, QStringLiteral("DBCH") + Changed(first, QStringLiteral("saved by ann"))},
                 {1, QStringLiteral("DBCHrec_change_begin") + kSep + N(first) + QStringLiteral(" -") +
                         N(again)}});
        const QString prefix = QStringLiteral("DRES") + N(again).leftJustified(8, QLatin1Char(' '));
        QString answer;
        // The save, the lock and the notices share one message list, so the answer is picked out
        // by its request number.
        for (const QString& m : Since(*ann, annSeen))
            if (m.startsWith(prefix))
                answer = m;
        ASSERT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer.size() == 12, c.annTakesAgain) << answer.toStdString();
        EXPECT_EQ(Value(first), QStringLiteral("saved by ann"));
        if (c.annTakesAgain) {
            EXPECT_EQ(GetEditLockOwner(first), UserID(1));
        } else {
            // The waiter asks again and has it; ann has it again once he lets it go.
            EXPECT_EQ(GetEditLockOwner(first), -1);
            // Ann was refused although nobody held the record: it was free but kept for the
            // waiter. His own request now gets it and uses up his place, so ann's next one is
            // granted again.
            ASSERT_EQ(Lock(*ClientOf(c.waiter), N(first), ++number).size(), 12);
            EXPECT_EQ(GetEditLockOwner(first), UserID(c.waiter));
            ClientOf(c.waiter)->Send(QStringLiteral("DBCH") + Changed(first, QStringLiteral("saved by bob")));
            Sync(*ClientOf(c.waiter));
            EXPECT_EQ(Value(first), QStringLiteral("saved by bob"));
            ASSERT_EQ(Lock(*ann, N(first), ++number).size(), 12);
        }
        // Both branches end with ann holding the record. Releasing it here lets the next row begin
        // with a free one.
        ann->Send(QStringLiteral("DBCHrec_free") + kSep + N(first) + kSep + QStringLiteral("False"));
        Sync(*ann);
        ASSERT_EQ(GetEditLockOwner(first), -1);
    }
}

// Sends changes and releases that the server must not carry out and compares the stored bodies
// before and after. The answer depends on whether bob holds the lock: a bad save by the holder
// comes back to him as the stored record and ends his lock, while a notice from somebody without
// the lock gets no answer.
TEST_F(SharedWorkTest, ARecordNoticeOfAnyoneButTheLockHolderOrOfAnotherRecordChangesNothing)
{
    // Starts from a correct save of second with a new value and lets the caller spoil one thing in
    // it, so each row is wrong in exactly the way its name says.
    const auto withText = [&](const std::function<void(RecordData&)>& change) {
        RecordData r;
        neLoadZqRec(second, r, true, true);
        r.CacheIndex = -1;
        PutFieldData(r, 1, QStringLiteral("forged"), -2);
        change(r);
        return QStringLiteral("rec_changed") + kSep + N(second) + kSep + QStringLiteral("False") + kSep +
               recordToNetText(r);
    };
    struct Case {
        const char* name;
        int32_t annLocks;  // a record ann holds first, 0 none
        int32_t bobLocks;  // a record bob holds first, 0 none
        QString sent;      // by bob
        bool storedBack;   // bob gets the stored record back, its lock freed
    };
    const std::vector<Case> cases = {
        {"a change of a record another user holds", first, 0, Changed(first, QStringLiteral("forged")),
         false},
        {"a release of a record another user holds", first, 0,
         Fields({QStringLiteral("rec_free"), N(first), QStringLiteral("False")}), false},
        {"a change of a record nobody holds", 0, 0, Changed(second, QStringLiteral("forged")), false},
        {"a text form of another record", 0, second, Changed(second, QStringLiteral("forged"), first), true},
        {"another form", 0, second, withText([](RecordData& r) { r.FormID = 999; }), true},
        {"another folder", 0, second, withText([&](RecordData& r) { r.RootID = board; }), true},
        {"a damaged text form", 0, second,
         Fields({QStringLiteral("rec_changed"), N(second), QStringLiteral("False"), QStringLiteral("xx")}),
         true},
        {"more fields counted than sent", 0, second,
         [&] {
             // The field count sits after the three IDs of the fixed part.
             QString text = withText([](RecordData&) {});
             const qsizetype fixed =
                 Fields({QStringLiteral("rec_changed"), N(second), QStringLiteral("False"), QString()})
                     .size();
             // The notice's head is followed by three IDs of four characters each, 12 in all, so
             // this is the first character of the field count. With 200 there the text claims far
             // more fields than it carries.
             text[fixed + 12] = QChar(200);
             return text;
         }(),
         true},
        {"no record", 0, 0,
         Fields({QStringLiteral("rec_changed"), QStringLiteral("999999"), QStringLiteral("False")}), false},
        {"a negative ID", 0, 0,
         Fields({QStringLiteral("rec_free"), QStringLiteral("-4"), QStringLiteral("False")}), false},
    };
    int32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecordLocks();
        if (c.annLocks)
            ASSERT_EQ(Lock(*ann, N(c.annLocks), ++number).size(), 12);
        if (c.bobLocks)
            ASSERT_EQ(Lock(*bob, N(c.bobLocks), ++number).size(), 12);
        // Both records are compared as one block, so a notice that was applied to the wrong one of
        // the two would be seen as well.
        const QByteArray before = Body(first) + Body(second);
        const qsizetype bobSeen = bob->Messages().size();
        const qsizetype annSeen = ann->Messages().size();
        bob->Send(QStringLiteral("DBCH") + c.sent);
        Sync(*bob);
        Sync(*ann);
        EXPECT_EQ(Body(first) + Body(second), before);
        // A notice from bob must not end ann's lock either, which matters above all for his
        // release of her record.
        if (c.annLocks)
            EXPECT_EQ(GetEditLockOwner(c.annLocks), UserID(1));
        const QStringList toBob = Since(*bob, bobSeen);
        if (c.storedBack) {
            ASSERT_EQ(toBob.size(), 1) << toBob.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(toBob[0].startsWith(QStringLiteral("DBCHrec_changed") + kSep + N(second)));
            EXPECT_TRUE(toBob[0].contains(QStringLiteral("second")));
            EXPECT_EQ(GetEditLockOwner(second), -1);
            // The others were told that bob had taken second, so they need the release even though
            // no change was stored. It is the only message ann gets.
            EXPECT_EQ(Since(*ann, annSeen), QStringList{QStringLiteral("DBCHrec_free") + kSep + N(second) +
                                                        kSep + QStringLiteral("False")});
        } else {
            EXPECT_TRUE(toBob.isEmpty()) << toBob.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(Since(*ann, annSeen).isEmpty());
        }
    }
    EXPECT_TRUE(shown_.empty());
}

// Ann may rename and recolour the folder she controls; elsewhere the stored folder stays as it was
// and nobody hears of the attempt.
TEST_F(SharedWorkTest, AFolderChangesOnlyForAUserWithFullControlOfIt)
{
    // Builds a full folder notice with the name, the colour 255, an icon text and encoded options.
    // The options name user 2, ann herself, under !o, so the refused rows also ask for control of
    // a folder that is not hers.
    const auto notice = [&](int32_t id, const QString& name) {
        return Fields({QStringLiteral("root_changed"), N(id), name, QStringLiteral("255"),
                       QStringLiteral("<ico>x"),
                       EncodeText(QStringLiteral("!o") + QChar(7) + QStringLiteral("2") + QChar(7))});
    };
    struct Case {
        const char* name;
        QString sent;
        // Where the notice names a record or no element at all, there is no folder of that ID to
        // compare, so members stands in.
        int32_t folder;  // its name in the file afterwards says whether it changed
        bool changed;
    };
    // The colour row targets ann's own folder, so her rights are not the reason for its refusal:
    // "red" is no number, and then the name in the same notice is not taken over either.
    const std::vector<Case> cases = {
        {"her own folder", notice(annsOwn, QStringLiteral("Ann's, renamed")), annsOwn, true},
        {"a folder she may only edit in", notice(members, QStringLiteral("Taken")), members, false},
        {"a folder closed to her", notice(board, QStringLiteral("Taken")), board, false},
        {"a record, not a folder", notice(first, QStringLiteral("Taken")), members, false},
        {"no element", notice(999999, QStringLiteral("Taken")), members, false},
        {"a colour that is no number",
         Fields({QStringLiteral("root_changed"), N(annsOwn), QStringLiteral("Taken"), QStringLiteral("red"),
                 QString(), QString()}),
         annsOwn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RootData before;
        LoadRootData(c.folder, before);
        const QByteArray body = Body(c.folder);
        const qsizetype bobSeen = bob->Messages().size();
        ann->Send(QStringLiteral("DBCH") + c.sent);
        // Ann's Sync shows that the server has dealt with the notice; bob's then shows that
        // whatever it sent him has arrived.
        Sync(*ann);
        Sync(*bob);
        const QStringList toBob = Since(*bob, bobSeen);
        if (c.changed) {
            RootData after;
            LoadRootData(c.folder, after);
            EXPECT_EQ(after.Name, QStringLiteral("Ann's, renamed"));
            EXPECT_EQ(after.Color, 255);
            // The notice is passed on exactly as ann sent it, with the same fields in the same
            // order.
            EXPECT_EQ(toBob, QStringList{QStringLiteral("DBCH") + c.sent});
        } else {
            EXPECT_EQ(Body(c.folder), body);
            EXPECT_TRUE(toBob.isEmpty());
        }
    }
    EXPECT_TRUE(shown_.empty());
}

// Each request a client may make, and what the server answers and tells the others.
TEST_F(SharedWorkTest, TheServerCarriesOutARequestForTheAskingUserOrRefusesItWhole)
{
    const QString refusedText = GetText(1853, 5);
    struct Case {
        const char* name;
        QString action;
        // Stands for the first field of the answer, "1" or "0". An action the server does not know
        // is answered with "1" as well, but changes no folder for anybody and causes no notice.
        bool done;
        QString doneNotice;  // the start of the DONE notice everybody gets; empty: none
        QString error;       // the error text when not done; empty: any
    };
    // The rows share one database and run in order: second moves to ann's folder in one row, and
    // annsNote is deleted in a later one. The refused delete of annsNote together with first must
    // come before that, as it needs both records in place.
    const std::vector<Case> cases = {
        {"a new record",
         Fields({QStringLiteral("new_record"), N(members), N(form), QStringLiteral("True"), QString()}), true,
         QStringLiteral("DONEnew_record") + kSep + N(members) + kSep, QString()},
        {"a new record in a folder closed to her",
         Fields({QStringLiteral("new_record"), N(board), N(form), QStringLiteral("True"), QString()}), false,
         QString(), refusedText},
        {"a new record in no folder",
         Fields({QStringLiteral("new_record"), N(first), N(form), QStringLiteral("True"), QString()}), false,
         QString(), refusedText},
        {"a new record of no form",
         Fields({QStringLiteral("new_record"), N(members), QStringLiteral("999"), QStringLiteral("True"),
                 QString()}),
         false, QString(), refusedText},
        {"records moved into a folder closed to her",
         Fields({QStringLiteral("move_recs"), QStringLiteral("1"), N(members), N(board), N(second)}), false,
         QString(), refusedText},
        {"a count larger than the IDs",
         Fields({QStringLiteral("move_recs"), QStringLiteral("3"), N(members), N(annsOwn), N(second)}), false,
         QString(), refusedText},
        {"a negative count",
         Fields({QStringLiteral("move_recs"), QStringLiteral("-1"), N(members), N(annsOwn), N(second)}),
         false, QString(), refusedText},
        {"a count too long for a number",
         Fields({QStringLiteral("move_recs"), QStringLiteral("99999999999999999999"), N(members), N(annsOwn),
                 N(second)}),
         false, QString(), refusedText},
        {"a record moved into her own folder",
         Fields({QStringLiteral("move_recs"), QStringLiteral("1"), N(members), N(annsOwn), N(second)}), true,
         QStringLiteral("DONEmove_recs") + kSep + N(members) + kSep + N(annsOwn) + kSep + N(second),
         QString()},
        {"a record of another folder deleted",
         Fields({QStringLiteral("del_recs"), N(annsOwn), QStringLiteral("2"), N(annsNote), N(first)}), false,
         QString(), refusedText},
        {"a record she may only edit deleted",
         Fields({QStringLiteral("del_recs"), N(members), QStringLiteral("1"), N(first)}), false, QString(),
         refusedText},
        {"her own record deleted",
         Fields({QStringLiteral("del_recs"), N(annsOwn), QStringLiteral("1"), N(annsNote)}), true,
         QStringLiteral("DONEdel_recs") + kSep + N(annsOwn) + kSep + QStringLiteral("1") + kSep + N(annsNote),
         QString()},
        {"a clone of a record closed to her",
         Fields({QStringLiteral("clone_recs"), QStringLiteral("1"), N(members), QStringLiteral("True"),
                 QStringLiteral("False"), N(minutes)}),
         false, QString(), refusedText},
        {"a new folder under a folder closed to her",
         Fields({QStringLiteral("new_root"), N(board), QStringLiteral("0"), QStringLiteral("Mine")}), false,
         QString(), refusedText},
        {"a new folder under her own",
         Fields({QStringLiteral("new_root"), N(annsOwn), QStringLiteral("0"), QStringLiteral("Mine")}), true,
         QStringLiteral("DONEnew_root") + kSep, QString()},
        {"the top folder moved",
         Fields({QStringLiteral("move_root"), N(kTopRootID), N(annsOwn), QStringLiteral("-1")}), false,
         QString(), refusedText},
        {"a folder moved under a record",
         Fields({QStringLiteral("move_root"), N(annsOwn), N(first), QStringLiteral("-1")}), false, QString(),
         refusedText},
        {"an action the server does not know", Fields({QStringLiteral("paint_it"), QStringLiteral("1")}),
         true, QString(), QString()},
    };
    int32_t number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the bodies of all the folders and records the rows touch. A refused request must
        // leave each of them alone, also the part of a list that would have been allowed by
        // itself.
        std::map<int32_t, QByteArray> before;
        for (const int32_t id : {first, second, minutes, annsNote, members, board, annsOwn})
            before[id] = Body(id);
        const qsizetype bobSeen = bob->Messages().size();
        // Request and answer carry the same number. The first row sends DBAC101 and waits for an
        // answer that starts with ACTR101 and a separator.
        const QString head = QStringLiteral("ACTR") + N(++number) + kSep;
        const QString answer = Ask(*ann, QStringLiteral("DBAC") + N(number) + kSep + c.action, head);
        ASSERT_FALSE(answer.isEmpty());
        // Behind the head come the result and then either the error text or, for a new record, its
        // ID.
        const QStringList f = answer.mid(head.size()).split(kSep);
        EXPECT_EQ(f.value(0), c.done ? QStringLiteral("1") : QStringLiteral("0")) << answer.toStdString();
        if (!c.done && !c.error.isEmpty()) {
            EXPECT_EQ(f.value(1), c.error);
        }
        Sync(*bob);
        const QStringList toBob = Since(*bob, bobSeen);
        if (c.doneNotice.isEmpty()) {
            EXPECT_TRUE(toBob.isEmpty()) << toBob.join(QLatin1Char('|')).toStdString();
        } else {
            // Exactly one notice is expected, so a request for several records must not be
            // announced piece by piece.
            ASSERT_EQ(toBob.size(), 1) << toBob.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(toBob[0].startsWith(c.doneNotice)) << toBob[0].toStdString();
            // The one who asked hears of it too, before the answer.
            const QStringList toAnn = ann->Messages();
            EXPECT_TRUE(toAnn.indexOf(toBob[0]) >= 0 && toAnn.indexOf(toBob[0]) < toAnn.indexOf(answer));
        }
        if (!c.done) {
            for (const auto& [id, body] : before)
                EXPECT_EQ(Body(id), body) << id;
        }
        if (c.done && c.action.startsWith(QLatin1String("new_record"))) {
            // A text that is no number gives 0, so the assertion also catches an answer without an
            // ID before the record is loaded.
            const auto made = static_cast<int32_t>(f.value(1).toInt());
            ASSERT_GT(made, 0);
            RecordData r;
            neLoadZqRec(made, r, true, true);
            EXPECT_EQ(GetRecordRootID(r), members);
            // Made for the user who asked: hers.
            EXPECT_EQ(GetFieldDataLong(r, kFieldCreatedBy), UserID(1));
        }
        // What follows the start of the notice is read as one number. It comes out as 0 if
        // anything but the new folder's ID stands there.
        if (c.done && c.action.startsWith(QLatin1String("new_root")))
            EXPECT_GE(toBob[0].mid(c.doneNotice.size()).toInt(), 1);
    }
    EXPECT_TRUE(shown_.empty()) << shown_.front().Text.toStdString();
}

// A request that would have asked the server's user something is answered for the client.
TEST_F(SharedWorkTest, ARequestThatMeetsAMessageAnswersWithItsTextAndOpensNoBox)
{
    // Ann's folder takes only records of another form: the operation says so in a box.
    RootData own;
    LoadRootData(annsOwn, own);
    // The records in members use the form made with the database, so with 999 as the only form
    // allowed the move must be turned down.
    SetPar(own.Params, QStringLiteral("root_rectype"), QStringLiteral("999"));
    ASSERT_TRUE(SaveRootEl(annsOwn, own, true));
    const QString answer =
        Ask(*ann,
            QStringLiteral("DBAC7") + kSep +
                Fields({QStringLiteral("move_recs"), QStringLiteral("1"), N(members), N(annsOwn), N(second)}),
            QStringLiteral("ACTR7") + kSep);
    // ACTR7 and the separator are 6 characters; the fields of the answer start after them.
    const QStringList f = answer.mid(6).split(kSep);
    EXPECT_EQ(f.value(0), QStringLiteral("0"));
    EXPECT_FALSE(f.value(1).isEmpty());
    // The client should get the text of the very message the operation raised, so it must differ
    // from this general one.
    EXPECT_NE(f.value(1), GetText(1853, 0));
    EXPECT_TRUE(shown_.empty());
    // The folder is loaded again from the database for the search, so the result shows where the
    // record is now and not where it was before the request.
    EXPECT_EQ(FindRecordInRoot(second,
                               [&] {
                                   RootData r;
                                   LoadRootData(members, r);
                                   return r;
                               }()),
              1);
}

// The request names a user by index, together with the old password, the new one and a number for
// the answer. The server must check both who is asking and what the old password is before it
// changes anything.
TEST_F(SharedWorkTest, AUserChangesOnlyHerOwnPasswordAndOnlyWithTheOldOne)
{
    struct Case {
        const char* name;
        int32_t index;
        QString oldPassword;
        bool changed;
    };
    // The first row gives bob's correct password, so only the fact that ann is asking can refuse
    // it. The last row writes her old password in capitals, which is accepted for pw1.
    const std::vector<Case> cases = {
        {"another user's", 2, QStringLiteral("pw2"), false},
        {"with a wrong old password", 1, QStringLiteral("wrong"), false},
        {"her own with the old one", 1, QStringLiteral("PW1"), true},
    };
    // Her group has no full access: the database lets its users change their passwords.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("login_allow_change_password"), QStringLiteral("1"));
    // Element 1 is the head of the file, where the users are stored, so its body shows whether the
    // new password was saved.
    const QByteArray headBefore = Body(1);
    int32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString head = QStringLiteral("DRES") + N(++number).leftJustified(8, QLatin1Char(' '));
        const QString answer =
            Ask(*ann,
                QStringLiteral("DBCH") + Fields({QStringLiteral("new_pass"), N(c.index), c.oldPassword,
                                                 QStringLiteral("fresh"), N(number)}),
                head);
        ASSERT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer.size() == 12, c.changed) << answer.toStdString();
        // Ann is checked in each row, also when the request was about bob: her password becomes
        // "fresh" in the last row and not earlier.
        EXPECT_EQ(PasswordMatches(Model().Users[1].Password, QStringLiteral("fresh")), c.changed);
        EXPECT_TRUE(PasswordMatches(Model().Users[2].Password, QStringLiteral("pw2")));
    }
    // The new password went into the file's head.
    EXPECT_NE(Body(1), headBefore);
    EXPECT_TRUE(shown_.empty());
}

// What each kind of request asks of the editor's rights: a save that hands out the record's
// rights needs full control of it, a password change the database's leave, and a change of a
// stored file the right to edit a record that holds it (or, for a file no record holds, to
// have added it). Nothing is written for a refusal.
TEST_F(SharedWorkTest, ARequestIsCarriedOutOnlyWithTheRightItsKindNeeds)
{
    // The four files differ in who holds them: a record in the folder closed to ann, a record bob
    // will have locked, a record she may edit, and no record at all. StoreFile gives the file's ID
    // and the text that a record's field needs to refer to it.
    const auto [ofMinutes, minutesInfo] = StoreFile("minutes");
    const auto [ofHeld, heldInfo] = StoreFile("held");
    const auto [ofOpen, openInfo] = StoreFile("open");
    const auto [loose, looseInfo] = StoreFile("loose");
    // Field 2 of the form takes the stored file's text, which makes the new record the holder of
    // that file.
    const int32_t closedHolder = AddRecords(board, form, {{{2, minutesInfo}}})[0];
    const int32_t heldHolder = AddRecords(members, form, {{{2, heldInfo}}})[0];
    AddRecords(members, form, {{{2, openInfo}}});
    // The rows about a closed file rest on this. If the record could be seen after all, their
    // refusals would say nothing about rights.
    ASSERT_EQ(GetRecordAccessLevelByID(closedHolder, false, 1), 0);

    // Ann saves the record with the fields changed; done unless it comes back to her.
    int32_t number = 0;
    // Takes the lock, sends the record with the given fields and reports whether the server
    // accepted it. A sender hears nothing of a save that was stored, so a rec_changed notice
    // coming back to ann is the sign of a refusal.
    const auto save = [&](int32_t id, std::vector<std::pair<int32_t, QString>> changes) {
        EXPECT_EQ(Lock(*ann, N(id), ++number).size(), 12);
        RecordData r;
        neLoadZqRec(id, r, true, true);
        r.CacheIndex = -1;
        for (const auto& [field, value] : changes)
            PutFieldData(r, field, value, -2);
        const qsizetype seen = ann->Messages().size();
        ann->Send(QStringLiteral("DBCHrec_changed") + kSep + N(id) + kSep + QStringLiteral("False") + kSep +
                  recordToNetText(r));
        Sync(*ann);
        return Since(*ann, seen).filter(QStringLiteral("DBCHrec_changed")).isEmpty();
    };
    const auto password = [&](bool allowed) {
        // The row where the change succeeds leaves "fresh" behind, so the old password is put back
        // to keep the rows independent of their order.
        SetUserPassword(Model().Users[1], QStringLiteral("pw1"));
        SetPar(Model().DatabaseNow.Params, QStringLiteral("login_allow_change_password"),
               allowed ? QStringLiteral("1") : QStringLiteral("0"));
        ++number;
        const QString answer =
            Ask(*ann,
                QStringLiteral("DBCH") + Fields({QStringLiteral("new_pass"), N(1), QStringLiteral("pw1"),
                                                 QStringLiteral("fresh"), N(number)}),
                QStringLiteral("DRES") + N(number).leftJustified(8, QLatin1Char(' ')));
        EXPECT_FALSE(answer.isEmpty());
        return answer.size() == 12;
    };
    // Operation 2 replaces the file and 3 deletes it. The byte count in the begin text is taken
    // from the data, so it is 0 for a delete, and then no chunk is sent.
    const auto file = [&](int operation, int32_t id, const QByteArray& bytes) {
        const int before = ann->Count(kNetFileEnd);
        ann->T.SendFrame(0, NetFrameType::FileBegin,
                         QByteArray::number(operation) + ' ' + QByteArray::number(id) + ' ' +
                             QByteArray::number(bytes.size()));
        if (!bytes.isEmpty())
            ann->T.SendFrame(0, NetFrameType::FileChunk, bytes);
        ann->T.SendFrame(0, NetFrameType::FileEnd, QByteArray());
        EXPECT_TRUE(WaitUntil([&] { return ann->Count(kNetFileEnd) > before; }));
        for (auto e = ann->Events.rbegin(); e != ann->Events.rend(); ++e)
            if (e->Kind == kNetFileEnd)
                return e->Text.toInt() > 0;
        return false;
    };
    const int32_t annID = UserID(1);
    struct Case {
        const char* name;
        // For the password rows this is 1, the head with the users; for the file rows it is the
        // stored file itself.
        int32_t element;  // whose stored body shows whether anything was written
        std::function<bool()> run;
        bool done;
    };
    // The field for a group's own level on a record is found by subtracting the group's ID from
    // kFieldGroupLevelBase, so minus 30 is the guests and minus 20 the editors. The same kind of
    // save is refused in members and accepted in annsOwn, where ann has full control.
    const std::vector<Case> cases = {
        {"a save that makes the record hers", first,
         [&] {
             return save(first, {{kFieldOwner, N(annID)}});
         },
         false},
        {"a save that closes the record to the guests", first,
         [&] {
             return save(first, {{kFieldOwnLevels, QStringLiteral("1")}, {kFieldGroupLevelBase - 30, N(0)}});
         },
         false},
        {"a save that gives her group full control", first,
         [&] {
             return save(first, {{kFieldOwnLevels, QStringLiteral("1")}, {kFieldGroupLevelBase - 20, N(3)}});
         },
         false},
        {"a save of a value", first,
         [&] {
             return save(first, {{1, QStringLiteral("first, changed")}});
         },
         true},
        {"a save of the rights of a record in her own folder", annsNote,
         [&] {
             return save(annsNote,
                         {{kFieldOwnLevels, QStringLiteral("1")}, {kFieldGroupLevelBase - 30, N(0)}});
         },
         true},
        {"her password where the database keeps them", 1, [&] { return password(false); }, false},
        {"her password where the database lets her change it", 1, [&] { return password(true); }, true},
        {"a file of a record closed to her replaced", ofMinutes, [&] { return file(2, ofMinutes, "mine"); },
         false},
        {"a file of a record closed to her deleted", ofMinutes, [&] { return file(3, ofMinutes, {}); },
         false},
        {"a file of a record another user holds replaced", ofHeld,
         [&] {
             // Bob's lock is entered directly and stays for the next row. With it in place the
             // replacement goes through, while the delete that follows is refused.
             AddEditLock(UserID(2), heldHolder);
             return file(2, ofHeld, "newer");
         },
         true},
        {"a file of a record another user holds deleted", ofHeld, [&] { return file(3, ofHeld, {}); }, false},
        {"a file of a record she may edit deleted", ofOpen, [&] { return file(3, ofOpen, {}); }, true},
        {"a file of no record that she did not add replaced", loose, [&] { return file(2, loose, "looser"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Body(c.element);
        EXPECT_EQ(c.run(), c.done);
        // One comparison covers both directions: a refusal leaves the body as it was, and a
        // request that was carried out must have changed it.
        EXPECT_EQ(Body(c.element) == before, !c.done);
    }
    EXPECT_TRUE(shown_.empty()) << shown_.front().Text.toStdString();
}

// A client deletes the stored files her save let go, as its edit ends: the server knows them
// from the record it held before the save, and deletes no other file on her word, neither a
// file no record holds (a form's picture, an icon) nor one another connection's save let go.
TEST_F(SharedWorkTest, AStoredFileIsDeletedOnAClientsWordOnlyWhenItsSaveLetItGo)
{
    // Picture, let-go and kept are going to be held by one record; icon is held by none
    // throughout.
    const auto [picture, pictureInfo] = StoreFile("picture");
    const auto [icon, iconInfo] = StoreFile("icon");
    const auto [letGo, letGoInfo] = StoreFile("let-go attachment");
    const auto [kept, keptInfo] = StoreFile("kept attachment");
    QString attachments;
    // An attachment list holds its length under filen and the IDs under file0id, file1id and so
    // on, counted from 0.
    SetPar(attachments, QStringLiteral("filen"), QStringLiteral("2"));
    SetPar(attachments, QStringLiteral("file0id"), N(letGo));
    SetPar(attachments, QStringLiteral("file1id"), N(kept));
    const int32_t holder =
        AddRecords(members, form, {{{2, pictureInfo}, {kFieldAttachments, attachments}}})[0];
    const auto file = [](LoopbackClient& c, int32_t id) {
        return FileOperation(c, "3 " + QByteArray::number(id) + " 0", QByteArray());
    };
    // Ann's save takes the picture and the first attachment out of the record.
    ASSERT_EQ(Lock(*ann, N(holder), 1).size(), 12);
    RecordData r;
    neLoadZqRec(holder, r, true, true);
    r.CacheIndex = -1;
    PutFieldData(r, 2, QString(), -2);
    // The shorter list moves kept from file1id to file0id. Its ID is in both lists, so it still
    // belongs to the record although its place has changed.
    QString keptList;
    SetPar(keptList, QStringLiteral("filen"), QStringLiteral("1"));
    SetPar(keptList, QStringLiteral("file0id"), N(kept));
    PutFieldData(r, kFieldAttachments, keptList, -2);
    ann->Send(QStringLiteral("DBCHrec_changed") + kSep + N(holder) + kSep + QStringLiteral("False") + kSep +
              recordToNetText(r));
    Sync(*ann);
    // The save must be finished before the deletes are tried, since it is what lets the files go.
    ASSERT_EQ(GetEditLockOwner(holder), -1);

    struct Case {
        const char* name;
        LoopbackClient* by;
        int32_t file;
        bool deleted;
    };
    // Bob's attempt on the picture stands before ann's: once she has deleted the file there would
    // be nothing left to refuse him.
    const std::vector<Case> cases = {
        {"a file no record holds, by a writer", ann.get(), icon, false},
        {"the picture her save let go, by another writer", bob.get(), picture, false},
        {"the picture her save let go, by her", ann.get(), picture, true},
        {"the attachment her save let go, by her", ann.get(), letGo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        EXPECT_EQ(file(*c.by, c.file), c.deleted);
        // Reading the file back checks the storage itself and not just the server's answer; it
        // must fail exactly for the files that were deleted.
        EXPECT_EQ(StorageReadStoredFile(c.file, bytes), !c.deleted);
    }
    // The record keeps its own file.
    QByteArray bytes;
    EXPECT_TRUE(StorageReadStoredFile(kept, bytes));
    EXPECT_EQ(bytes, "kept attachment");
}

// The message fields are the text, a command, the recipients and, once the server has passed it
// on, the sender.
TEST_F(SharedWorkTest, AClientsMessageReachesItsRecipientsFromItsSenderAndBlocksNobody)
{
    const qsizetype bobSeen = bob->Messages().size();
    const qsizetype daveSeen = dave->Messages().size();
    // The recipients are written with stray blanks and in capitals on purpose: the server still
    // has to recognise its own user admin among them.
    ann->Send(QStringLiteral("DBCH") + Fields({QStringLiteral("msg"), QStringLiteral("Coffee?"),
                                               QStringLiteral("blc"), QStringLiteral(" BOB , admin")}));
    Sync(*ann);
    Sync(*bob);
    Sync(*dave);
    // The command field is emptied, the recipients stay as typed and ann's name is added as a last
    // field that she did not send herself.
    const QString passed =
        QStringLiteral("DBCH") + Fields({QStringLiteral("msg"), QStringLiteral("Coffee?"), QString(),
                                         QStringLiteral(" BOB , admin"), QStringLiteral("ann")});
    // Everybody but the sender gets it, the command taken off and the sender named.
    EXPECT_EQ(Since(*bob, bobSeen), QStringList{passed});
    // Dave is not among the recipients and gets the same text, so the server does not sort the
    // clients by that field.
    EXPECT_EQ(Since(*dave, daveSeen), QStringList{passed});
    // The server's own user is among the recipients: the notification comes after the event.
    ASSERT_TRUE(WaitUntil([&] { return !notified.filter(QStringLiteral("netmsg|")).isEmpty(); }, 2000));
    EXPECT_EQ(notified.filter(QStringLiteral("netmsg|")), QStringList{QStringLiteral("netmsg|Coffee?")});
    // Ann sent the command blc with her message; it must not have taken effect on the server.
    EXPECT_FALSE(NetBlocked());
}

// Sends the same message twice, with and without a script in the database's options. The second
// round shows that the silence of the first came from the script.
TEST_F(SharedWorkTest, AMessageScriptThatCancelsKeepsTheNotificationBack)
{
    // The script below is made of the action var_strn, which the catalogue has to know before it
    // can be run.
    ASSERT_TRUE(
        LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_var_strn,var_strn,\"VAR: test\",0\r\n"));
    // The script sets the variable cancel to 1, which tells the server to drop the notification.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("netmsg_script"),
           Act(QStringLiteral("var_strn"), {QStringLiteral("cancel"), QStringLiteral("1")}));
    ann->Send(QStringLiteral("DBCH") +
              Fields({QStringLiteral("msg"), QStringLiteral("Hi"), QString(), QString()}));
    Sync(*ann);
    // The condition is never true, so this simply lets 200 ms pass. Notifications are shown after
    // the message has been handled, so a Sync alone would not prove that none is coming.
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(notified.filter(QStringLiteral("netmsg|")).isEmpty())
        << notified.join(QLatin1Char('|')).toStdString();
    SetPar(Model().DatabaseNow.Params, QStringLiteral("netmsg_script"), QString());
    ann->Send(QStringLiteral("DBCH") +
              Fields({QStringLiteral("msg"), QStringLiteral("Hi"), QString(), QString()}));
    EXPECT_TRUE(WaitUntil([&] { return !notified.filter(QStringLiteral("netmsg|")).isEmpty(); }, 2000));
}

TEST_F(SharedWorkTest, ASharedVariableReachesTheOthersAndAStoredFileNoticeFromAClientIsIgnored)
{
    // Only a variable declared as saved is accepted from a client; "undeclared" is left out on
    // purpose.
    AddSavedVarName(QStringLiteral("score"));
    const qsizetype bobSeen = bob->Messages().size();
    ann->Send(QStringLiteral("DBCH") +
              Fields({QStringLiteral("stat"), QStringLiteral("score"), QStringLiteral("7")}));
    ann->Send(QStringLiteral("DBCH") +
              Fields({QStringLiteral("stat"), QStringLiteral("undeclared"), QStringLiteral("7")}));
    ann->Send(QStringLiteral("DBCH") + Fields({QStringLiteral("file_changed"), N(first)}));
    Sync(*ann);
    Sync(*bob);
    // The value is kept among the database's options under the variable's name with svar_ in
    // front.
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("svar_score")), QStringLiteral("7"));
    EXPECT_TRUE(GetPar(Model().DatabaseNow.Params, QStringLiteral("svar_undeclared")).isEmpty());
    // Three notices were sent and exactly one arrives, so neither the undeclared variable nor the
    // file notice was passed on.
    EXPECT_EQ(Since(*bob, bobSeen),
              QStringList{QStringLiteral("DBCH") +
                          Fields({QStringLiteral("stat"), QStringLiteral("score"), QStringLiteral("7")})});
}

// The others hear of a change only once the file holds it.
TEST_F(SharedWorkTest, ASaveOnTheServerThatTheFileRefusesTellsNobody)
{
    RecordData r;
    neLoadZqRec(first, r, true, true);
    // Marks the record as held by the server's own user, as if it were being edited there, since
    // SaveRecord is called directly and no client is involved.
    IdListAddAll(EditLockModule().HeldForEdit, N(first));
    r.CacheIndex = -1;
    PutFieldData(r, 1, QStringLiteral("lost"), -2);
    r.Changed = true;
    const qsizetype bobSeen = bob->Messages().size();
    {
        // The fault lasts as long as this object, so the braces limit the full disk to the one
        // save.
        faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        SaveRecord(r, false, true);
    }
    Sync(*bob);
    EXPECT_TRUE(Since(*bob, bobSeen).isEmpty());
    // Saved again once the disk has room: now they hear of it, with its stamp.
    IdListAddAll(EditLockModule().HeldForEdit, N(first));
    // Nothing but the hold is put back: r still carries the value "lost" and counts as changed,
    // because the failed save did not complete.
    SaveRecord(r, false, true);
    Sync(*bob);
    const QStringList toBob = Since(*bob, bobSeen);
    ASSERT_EQ(toBob.size(), 1);
    EXPECT_TRUE(toBob[0].contains(QStringLiteral("lost")));
    // A folder the file refuses is told to nobody either.
    RootData folder;
    LoadRootData(members, folder);
    folder.Name = QStringLiteral("Renamed");
    {
        faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        // The folder's save reports the failure to its caller, and bob's count further down stays
        // at the one notice for the record.
        EXPECT_FALSE(SaveRootEl(members, folder, false));
    }
    Sync(*bob);
    EXPECT_EQ(Since(*bob, bobSeen).size(), 1);
    RecordData sent;
    // The empty last part gives the head its closing separator, so its length is the place where
    // the record text starts.
    ASSERT_TRUE(netTextToRecord(sent, toBob[0].mid(Fields({QStringLiteral("DBCHrec_changed"), N(first),
                                                           QStringLiteral("False"), QString()})
                                                       .size())));
    EXPECT_FALSE(zqGetData(sent, kFieldUpdated).isEmpty());
    shown_.clear();
}

}  // namespace

namespace {

// One turn of the server's pump, as its clients see it: the saves of the turn are written in
// one transaction, and every message waits for it. A failed commit hands every save of it back.
TEST_F(SharedWorkTest, TheSavesOfOneTurnAreWrittenTogetherAndHeardOfAsOneAtATime)
{
    enum What { Save, Take, Free, Say };
    // The user is an index as in ClientOf. The ID is unused for Say, where the rows pass 0.
    struct Event {
        int user;
        What what;
        int32_t id;
    };
    // Builds an expected entry in the form Shapes produces, such as "rec_changed 5".
    const auto S = [](const char* kind, int32_t id) {
        return QString::fromLatin1(kind) + QLatin1Char(' ') + N(id);
    };
    const QString granted = QStringLiteral("granted");
    const QString said = QStringLiteral("msg Coffee?");
    struct Case {
        const char* name;
        std::vector<std::pair<int, int32_t>> locks;  // taken before the turn
        std::vector<Event> events;
        int commits;                         // the transactions the turn writes
        // The keys are the indexes 1 to 3 for ann, bob and dave, and the order within each list
        // counts.
        std::map<int, QStringList> kept;     // what each user hears, the commit kept
        // When a commit fails, the saver gets rec_changed with the stored record, while the others
        // get rec_free instead of the change they would have heard of.
        std::map<int, QStringList> failed;   // the same when the first commit fails
        std::vector<int32_t> lostOnFailure;  // the records whose save that commit held
    };
    // A lock request or a release between two saves leaves them in one transaction, so those rows
    // count one commit. A message to the users ends it, so the last row needs two; there just the
    // first fails and second is stored all the same.
    const std::vector<Case> cases = {
        {"two users save and take their records again",
         {{1, first}, {2, second}},
         {{1, Save, first}, {1, Take, first}, {2, Save, second}, {2, Take, second}},
         1,
         {{1, {granted, S("rec_changed", second), S("rec_change_begin", second)}},
          {2, {S("rec_changed", first), S("rec_change_begin", first), granted}},
          {3,
           {S("rec_changed", first), S("rec_change_begin", first), S("rec_changed", second),
            S("rec_change_begin", second)}}},
         // A grant to the saver leaves before the commit; the save handed back follows it.
         {{1, {granted, S("rec_changed", first), S("rec_free", second), S("rec_change_begin", second)}},
          {2, {S("rec_free", first), S("rec_change_begin", first), S("rec_changed", second), granted}},
          {3,
           {S("rec_free", first), S("rec_change_begin", first), S("rec_free", second),
            S("rec_change_begin", second)}}},
         {first, second}},
        {"one user saves two records, another lets his go",
         {{1, first}, {1, annsNote}, {2, second}},
         {{1, Save, first}, {2, Free, second}, {1, Save, annsNote}},
         1,
         {{1, {S("rec_free", second)}},
          {2, {S("rec_changed", first), S("rec_changed", annsNote)}},
          {3, {S("rec_changed", first), S("rec_free", second), S("rec_changed", annsNote)}}},
         {{1, {S("rec_changed", first), S("rec_free", second), S("rec_changed", annsNote)}},
          {2, {S("rec_free", first), S("rec_free", annsNote)}},
          {3, {S("rec_free", first), S("rec_free", second), S("rec_free", annsNote)}}},
         {first, annsNote}},
        {"a user saves a record and takes another at once",
         {{1, first}},
         {{1, Save, first}, {1, Take, second}},
         1,
         {{1, {granted}},
          {2, {S("rec_changed", first), S("rec_change_begin", second)}},
          {3, {S("rec_changed", first), S("rec_change_begin", second)}}},
         {{1, {granted, S("rec_changed", first)}},
          {2, {S("rec_free", first), S("rec_change_begin", second)}},
          {3, {S("rec_free", first), S("rec_change_begin", second)}}},
         {first}},
        {"a user hears of another's save before the grant made after it",
         {{1, first}},
         {{1, Save, first}, {2, Take, second}},
         1,
         {{1, {S("rec_change_begin", second)}},
          {2, {S("rec_changed", first), granted}},
          {3, {S("rec_changed", first), S("rec_change_begin", second)}}},
         {{1, {S("rec_changed", first), S("rec_change_begin", second)}},
          {2, {S("rec_free", first), granted}},
          {3, {S("rec_free", first), S("rec_change_begin", second)}}},
         {first}},
        {"another user takes a record saved in the same turn",
         {{1, first}},
         {{1, Save, first}, {2, Take, first}},
         1,
         {{1, {S("rec_change_begin", first)}},
          {2, {S("rec_changed", first), granted}},
          {3, {S("rec_changed", first), S("rec_change_begin", first)}}},
         {{1, {S("rec_changed", first), S("rec_change_begin", first)}},
          {2, {S("rec_free", first), granted}},
          {3, {S("rec_free", first), S("rec_change_begin", first)}}},
         {first}},
        {"a message between two saves",
         {{1, first}, {2, second}},
         {{1, Save, first}, {1, Say, 0}, {2, Save, second}},
         2,
         {{1, {S("rec_changed", second)}},
          {2, {S("rec_changed", first), said}},
          {3, {S("rec_changed", first), said, S("rec_changed", second)}}},
         {{1, {S("rec_changed", first), S("rec_changed", second)}},
          {2, {S("rec_free", first), said}},
          {3, {S("rec_free", first), said, S("rec_changed", second)}}},
         {first}},
    };
    // Builds all the texts before any is sent, so each save starts from the record as it stood
    // before the turn.
    const auto messages = [&](const Case& c, const QString& value) {
        std::vector<std::pair<int, QString>> out;
        // The lock requests of a turn count from 901, well away from the small numbers Lock used
        // for the same clients before it.
        int32_t number = 900;
        for (const Event& e : c.events) {
            QString m = QStringLiteral("DBCH");
            switch (e.what) {
            case Save:
                // The value ends with the record's ID, for example "lost 5", so a value that
                // landed in the wrong record would be noticed.
                m += Changed(e.id, value + N(e.id));
                break;
            case Take:
                m += Fields(
                    {QStringLiteral("rec_change_begin"), N(e.id) + QStringLiteral(" -") + N(++number)});
                break;
            case Free:
                m += Fields({QStringLiteral("rec_free"), N(e.id), QStringLiteral("False")});
                break;
            case Say:
                m += Fields(
                    {QStringLiteral("msg"), QStringLiteral("Coffee?"), QString(), QStringLiteral("bob")});
                break;
            }
            out.emplace_back(e.user, m);
        }
        return out;
    };
    struct Heard {
        std::map<int, QStringList> shapes;
        std::map<int32_t, int32_t> owners;
        int syncs = 0;
    };
    // Runs the events in one turn, or each in a turn of its own as before.
    const auto run = [&](const Case& c, const QString& value, bool together) {
        // The previous run may have ended with records taken, and those locks would change what
        // this one is allowed to do.
        ClearRecordLocks();
        int32_t number = 0;
        for (const auto& [user, id] : c.locks)
            EXPECT_EQ(Lock(*ClientOf(user), N(id), ++number).size(), 12);
        // The marks come after the locks, whose notices Lock has already waited for, so what is
        // collected belongs to the events alone.
        std::map<int, qsizetype> marks;
        for (int user = 1; user <= 3; ++user)
            marks[user] = ClientOf(user)->Messages().size();
        // The counter runs on for the whole program, so the cost of this run is the difference
        // between two readings.
        const int syncs = faultvfs::Calls(faultvfs::Op::Sync);
        const auto sent = messages(c, value);
        if (together) {
            OneTurn(sent);
        } else {
            // OneTurn waits for all the clients before it returns, so each message is finished
            // before the next is queued and no two share a transaction.
            for (const auto& one : sent)
                OneTurn({one});
        }
        Heard h;
        h.syncs = faultvfs::Calls(faultvfs::Op::Sync) - syncs;
        for (int user = 1; user <= 3; ++user)
            h.shapes[user] = Shapes(Since(*ClientOf(user), marks[user]));
        // The owners are read once the clients are up to date. They show whether a save freed its
        // record and who got it afterwards.
        for (const int32_t id : {first, second, annsNote})
            h.owners[id] = GetEditLockOwner(id);
        return h;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int saves = 0;
        for (const Event& e : c.events)
            saves += e.what == Save ? 1 : 0;
        // The run with one message per turn is the yardstick: handled together, the events must
        // lead to the same messages and the same locks.
        const Heard alone = run(c, QStringLiteral("alone "), false);
        EXPECT_EQ(alone.shapes, c.kept);
        const Heard together = run(c, QStringLiteral("together "), true);
        EXPECT_EQ(together.shapes, c.kept);
        EXPECT_EQ(together.owners, alone.owners);
        for (const Event& e : c.events)
            if (e.what == Save)
                EXPECT_EQ(Value(e.id), QStringLiteral("together ") + N(e.id));
        // Without this the comparison below could pass with zero on both sides, for instance if
        // the syncs were not counted at all.
        ASSERT_GT(alone.syncs, 0);
        // Each save in a turn of its own is one commit, so alone.syncs is the saves times the
        // syncs of a commit. With two saves and 3 syncs to a commit that is 6; one shared commit
        // takes 3, and 3 times 2 equals 6 times 1.
        EXPECT_EQ(together.syncs * saves, alone.syncs * c.commits) << "the saves were not written together";

        // The server holds its own copy of the first record: it must not keep what the file lost.
        RecordData held;
        neLoadZqRec(first, held, true, true);
        // Keeps the server's copy of first in use through the failing run. A rollback of the file
        // alone would leave the new value in that copy.
        RecordCacheGet(held, SplashHost());
        // These are the values the run before has stored, so a lost save must bring back
        // "together" and the ID.
        std::map<int32_t, QString> before;
        for (const int32_t id : {first, second, annsNote})
            before[id] = Value(id);
        Heard lost;
        {
            // The failed sync keeps the commit from completing. The fault strikes once, so a
            // second commit in the same run succeeds, and the braces end it before the checks read
            // the file.
            faultvfs::Armed failing({faultvfs::Op::Sync, 0, SQLITE_IOERR_FSYNC, false, false, false, false});
            lost = run(c, QStringLiteral("lost "), true);
        }
        EXPECT_EQ(lost.shapes, c.failed);
        // A lost save still ends its lock, and a record granted after it stays granted, so the
        // owners match those of a run without any fault.
        EXPECT_EQ(lost.owners, alone.owners);
        for (const Event& e : c.events) {
            if (e.what != Save)
                continue;
            const bool wasLost =
                std::find(c.lostOnFailure.begin(), c.lostOnFailure.end(), e.id) != c.lostOnFailure.end();
            // In the row with two commits second must show the new value and first the old one;
            // elsewhere all the saves of the turn are lost together.
            EXPECT_EQ(Value(e.id), wasLost ? before[e.id] : QStringLiteral("lost ") + N(e.id)) << e.id;
            RecordData copy;
            // With false as the third argument the load may use the server's own copy, while Value
            // reads the file. The two must agree, or the server would go on showing what was never
            // stored.
            neLoadZqRec(e.id, copy, false, true);
            EXPECT_EQ(zqGetData(copy, 1), Value(e.id)) << "the server's copy differs from the file: " << e.id;
        }
        // Looks at the copy that was in use the whole time, since a fresh load alone would not
        // show that it still carries the lost value.
        EXPECT_EQ(zqGetData(RecordTarget(held), 1), Value(first));
        // The sender got the stored record back, not its own.
        for (const Event& e : c.events)
            if (e.what == Save &&
                std::find(c.lostOnFailure.begin(), c.lostOnFailure.end(), e.id) != c.lostOnFailure.end())
                EXPECT_TRUE(Since(*ClientOf(e.user), 0)
                                .filter(QStringLiteral("rec_changed") + kSep + N(e.id))
                                .last()
                                .contains(before[e.id]));
        // Gives back the copy taken in this round, so each round of the loop pairs one
        // RecordCacheGet with one release.
        RecordCacheRelease(held, false, true);
    }
    EXPECT_TRUE(shown_.empty());
}

}  // namespace
