// The program as server: its clients' logins, what it serves them and how the share ends,
// against client transports of the test over loopback.
#include "session/sharing_fixture.h"
#include "support/raw_peer_rows.h"
#include "support/wait_until.h"
#include "net/loopback_client.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/engine_notices.h"
#include "engine/users/access_levels.h"
#include "engine/users/password_hash.h"
#include "engine/users/secret_store.h"
#include "engine/users/users_login.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_fields.h"
#include "engine/model/root_element.h"
#include "engine/records/stored_files.h"
#include "net/net_callback_queue.h"
#include "net/net_clients.h"
#include "net/net_dispatch.h"
#include "net/net_files.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/mail_send.h"
#include "net/net_serve.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "startup/event_report.h"
#include "startup/intro_form.h"
#include "startup/product_definition.h"

#include <QCoreApplication>
#include <QtEndian>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QChar kSep(8);

// Every way a client may come in, each on its own connection.
TEST_F(SharingTest, EachLoginIsAnsweredAsItsUserAndBuildDeserve)
{
    const QString list = QStringLiteral("ann\r\nbob\r\ncarl\r\n");  // admin works at the server
    const QString info =
        QStringLiteral("CCRElogin_info") + kSep + QStringLiteral("Welcome to the club") + kSep;
    struct Case {
        const char* name;
        QStringList sent;
        QString answer;  // the start of the last answer; empty: none
        bool dropped;
        int16_t user;  // the user logged in on the connection, -1 none
    };
    const std::vector<Case> cases = {
        {"name and password in another case",
         {Basic(QStringLiteral("ANN"), QStringLiteral("sECRET1"))},
         QStringLiteral("CCREwelcome") + kSep + QStringLiteral("1") + kSep,
         false,
         1},
        {"wrong password", {Basic(QStringLiteral("ann"), QStringLiteral("wrong"))}, info + list, false, -1},
        {"no such user", {Basic(QStringLiteral("zoe"), QStringLiteral("Secret1"))}, info + list, false, -1},
        {"the server's own user",
         {Basic(QStringLiteral("admin"), QStringLiteral("Secret0"))},
         info + list,
         false,
         -1},
        {"a group without access",
         {Basic(QStringLiteral("carl"), QStringLiteral("Secret3"))},
         info + list,
         false,
         -1},
        {"first free user",
         {Basic(QStringLiteral("first_free_user"), QStringLiteral("Secret1"))},
         QStringLiteral("CCREwelcome") + kSep + QStringLiteral("1"),
         false,
         1},
        {"another build",
         {Basic(QStringLiteral("ann"), QStringLiteral("Secret1"), QStringLiteral("#05702"))},
         QStringLiteral("CCREerror") + kSep + GetText(1861, 2),
         true,
         -1},
        {"another protocol",
         {Basic(QStringLiteral("ann"), QStringLiteral("Secret1"), kIntroBuildMark, QStringLiteral("299"))},
         QStringLiteral("CCREerror") + kSep + GetText(1861, 3),
         true,
         -1},
        {"login before the build check",
         {QStringLiteral("CINFlogin") + kSep + QStringLiteral("ann") + kSep + QStringLiteral("Secret1")},
         QString(),
         true,
         -1},
        {"login after a refused basic",
         {Basic(QStringLiteral("ann"), QStringLiteral("x")),
          QStringLiteral("CINFlogin") + kSep + QStringLiteral("bob") + kSep + QStringLiteral("Secret2")},
         QStringLiteral("CCREwelcome") + kSep + QStringLiteral("2"),
         false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = Join();
        ASSERT_TRUE(WaitUntil([] { return NetClients().ClientCount == 1; }));
        const int32_t id = NetClients().Clients[0].ID;
        QString last;
        for (const QString& message : c.sent) {
            client->Send(message);
            last = client->Next(c.answer.isEmpty() ? 500 : 5000);
        }
        if (c.answer.isEmpty())
            EXPECT_TRUE(last.isEmpty()) << last.toStdString();
        else
            EXPECT_TRUE(last.startsWith(c.answer)) << last.toStdString();
        if (c.dropped)
            EXPECT_TRUE(WaitUntil([&] { return client->Dropped(); }));
        if (c.user >= 0) {
            EXPECT_EQ(NetClients().Clients[0].UserIndex, c.user);
            EXPECT_EQ(ffnGetAccessLevel(id), 1);
            int32_t user = 0, group = 0;
            EXPECT_TRUE(ProgramNetTransport().ConnectionUser(id, user, group));
            EXPECT_EQ(user, Model().Users[static_cast<size_t>(c.user)].ID);
            EXPECT_TRUE(Model().Users[static_cast<size_t>(c.user)].LoggedIn);
        } else if (!c.dropped) {
            EXPECT_EQ(ffnGetAccessLevel(id), 0);
        }
        client->T.DisConnect();
        ASSERT_TRUE(WaitUntil([] { return NetClients().ClientCount == 0; }));
        for (int i = 1; i < 4; ++i)
            EXPECT_FALSE(Model().Users[static_cast<size_t>(i)].LoggedIn) << i;
    }
}

TEST_F(SharingTest, AUserLogsInOnceAndFailedLoginsEndTheConnection)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    // The same user again: refused, and no longer offered.
    auto again = Join();
    again->Send(Basic(QStringLiteral("ann"), QStringLiteral("Secret1")));
    const QString answer = again->Next();
    EXPECT_TRUE(answer.startsWith(QStringLiteral("CCRElogin_info"))) << answer.toStdString();
    EXPECT_FALSE(answer.contains(QStringLiteral("ann")));
    // Each failure is answered later than the one before; the fifth ends the connection.
    QElapsedTimer t;
    for (int i = 2; i <= kNetMaxFailedLogins; ++i) {
        t.start();
        again->Send(QStringLiteral("CINFlogin") + kSep + QStringLiteral("bob") + kSep + QStringLiteral("no"));
        const QString next = again->Next();
        if (i < kNetMaxFailedLogins) {
            EXPECT_TRUE(next.startsWith(QStringLiteral("CCRElogin_info"))) << i;
            EXPECT_GE(t.elapsed(), NetLoginDelayMs(i) - 5) << i;
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return again->Dropped(); }));
    EXPECT_FALSE(Model().Users[2].LoggedIn);
    EXPECT_EQ(NetClients().ClientCount, 1);
    // The delays double from the unit up to eight of it.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(NetLoginDelayMs(n), NetLoginDelayUnitMs() << std::min(n - 1, 3)) << n;
}

// A user switched off at the server while she is connected, or whose group loses its access,
// gets nothing more: her next request is refused and her connection ended, her locks freed;
// the users written at the server end her connection without waiting for one.
TEST_F(SharingTest, AUserSwitchedOffWhileConnectedIsRefusedAndLetGo)
{
    ModelState& m = Model();
    m.Groups[1].AccessLevel = 2;
    struct Change {
        const char* name;
        std::function<void(bool off)> apply;
    };
    const std::vector<Change> changes = {
        {"made inactive", [&](bool off) { m.Users[1].Active = off ? 0 : 1; }},
        {"her group's access taken", [&](bool off) { m.Groups[1].AccessLevel = off ? 0 : 2; }},
        {"moved to a group without access",
         [&](bool off) {
             m.Users[1].GroupID = off ? 30 : 20;
             RelinkUserGroups();
         }},
    };
    const QString granted = QStringLiteral("DRES") + QStringLiteral("7").leftJustified(8, QLatin1Char(' '));
    const QString lock =
        QStringLiteral("DBCHrec_change_begin") + kSep + QString::number(shownRecord) + QStringLiteral(" -7");
    enum class Next { Lock, Read, UsersWritten };
    for (const Change& change : changes) {
        for (const Next next : {Next::Lock, Next::Read, Next::UsersWritten}) {
            SCOPED_TRACE(std::string(change.name) + " / " + std::to_string(static_cast<int>(next)));
            auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
            // She holds a record when she is switched off; asking for it again would be granted.
            ann->Send(QStringLiteral("DBCHrec_change_begin") + kSep + QString::number(shownRecord) +
                      QStringLiteral(" -6"));
            ASSERT_TRUE(WaitUntil([&] { return GetEditLockOwner(shownRecord) == 2; }));
            change.apply(true);
            if (next == Next::Lock) {
                ann->Send(lock);
            } else if (next == Next::Read) {
                QByteArray answer;
                std::atomic<int> result{-1};
                std::thread reader([&] {
                    result = ann->T.ReadRequest("R" + QByteArray::number(shownRecord), 10000, answer) ? 1 : 0;
                });
                WaitUntil([&] { return result.load() >= 0; }, 15000);
                reader.join();
                EXPECT_FALSE(answer.contains("open to all"));
            } else {
                EndConnectionsWithoutAccess();
            }
            EXPECT_TRUE(WaitUntil([&] { return ann->Dropped(); }));
            EXPECT_TRUE(WaitUntil([] { return NetClients().ClientCount == 0; }));
            EXPECT_FALSE(ann->Messages().contains(granted));
            EXPECT_EQ(GetEditLockOwner(shownRecord), -1);
            EXPECT_FALSE(m.Users[1].LoggedIn);
            change.apply(false);
        }
    }
}

// What a logged-in client may read, as its user may see it.
TEST_F(SharingTest, ReadsServeWhatTheUserMaySeeAndNeverAPassword)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    const QByteArray head = Read(*ann, "E1");
    ASSERT_TRUE(head.startsWith("1\n"));
    EXPECT_TRUE(head.contains("ann"));
    for (const UserDef& u : Model().Users) {
        ASSERT_FALSE(u.Password.isEmpty());
        EXPECT_FALSE(head.contains(u.Password.toUtf8())) << u.Login.toStdString();
    }
    // The served head is the engine's head with its passwords left out.
    EXPECT_EQ(head.mid(2), ServedHeadBody());
    EXPECT_FALSE(Model().Users[1].Password.isEmpty());  // the server's own users keep theirs
    // Nor the database password's hash: the served head has no database password at all.
    SetDatabasePassword(Model().DatabaseNow, QStringLiteral("dbsecret"));
    const QString hash = GetPar(Model().DatabaseNow.Params, QStringLiteral("db_password_hash"));
    ASSERT_FALSE(hash.isEmpty());
    const QByteArray guarded = Read(*ann, "E1");
    EXPECT_FALSE(guarded.contains(hash.toUtf8()));
    EXPECT_FALSE(guarded.contains("dbsecret"));
    EXPECT_TRUE(Model().DatabaseNow.PasswordSet);  // the server keeps its own
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("db_password_hash")), hash);
    {
        // Read as a client reads it (the reading fills the model: the server's is kept aside).
        const ModelState kept = Model();
        DatabaseDef served;
        StorageReadFromBuffer(guarded.mid(2));
        int32_t tag = 0;
        ffIn4(tag);
        EXPECT_TRUE(SerializeHead(true, served));
        Model() = kept;
        EXPECT_FALSE(served.PasswordSet);
        EXPECT_TRUE(GetPar(served.Params, QStringLiteral("db_password_hash")).isEmpty());
    }
    SetDatabasePassword(Model().DatabaseNow, QString());

    struct Case {
        QByteArray request;
        QByteArray answerStart;
        bool bodyAsStored;
        int32_t id;
    };
    const QByteArray shown = QByteArray::number(shownRecord);
    const QByteArray hidden = QByteArray::number(hiddenRecord);
    const QByteArray closed = QByteArray::number(closedRecord);
    const std::vector<Case> cases = {
        {"E2", "1\n", true, kFormsElementID},
        {"R" + shown, "2\n", true, shownRecord},
        {"E" + shown, "1\n", true, shownRecord},
        {"R" + hidden, "1\n", false, hiddenRecord},
        {"E" + hidden, "0\n", false, hiddenRecord},
        {"I" + hidden, "0\n", false, 0},
        {"R" + closed, "1\n", false, 0},  // visible by its own rights, in a folder closed to her group
        {"E" + closed, "0\n", false, 0},
        {"I" + closed, "0\n", false, 0},
        // Her records' kind and layout, but neither for a record hidden from her.
        {"T" + shown, QByteArray::number(kRecordTag) + "\n", false, 0},
        {"T" + hidden, "0\n", false, 0},
        {"T" + closed, "0\n", false, 0},
        {"L" + hidden, "0 0 0 0 0\n", false, 0},
        {"L" + closed, "0 0 0 0 0\n", false, 0},
        {"R999999", "0\n", false, 0},
        {"F" + shown, "0\n", false, 0},  // a record is no stored file
        {"Xjunk", "0\n", false, 0},
        {"", "0\n", false, 0},
    };
    for (const Case& c : cases) {
        const QByteArray answer = Read(*ann, c.request);
        EXPECT_TRUE(answer.startsWith(c.answerStart))
            << c.request.constData() << ": " << answer.left(20).constData();
        if (c.bodyAsStored)
            EXPECT_EQ(answer.mid(c.answerStart.size()), Body(c.id)) << c.request.constData();
        else
            EXPECT_EQ(answer.size(), c.answerStart.size()) << c.request.constData();
    }
    EXPECT_FALSE(Read(*ann, "R" + hidden).contains("board only"));
    EXPECT_NE(Read(*ann, "L" + shown), "0 0 0 0 0\n");
}

// A read asked again is answered as the file and the reader stand now: for each reader only
// what that reader may see, whoever read the record before, and after a change of the record
// or of its folder's rights, the changed one.
TEST_F(SharingTest, AReadAskedAgainIsAnsweredAsTheFileAndItsReaderStandNow)
{
    ModelState& m = Model();
    m.Users.push_back(UserDef{5, 1, m.Groups[0].ID, QStringLiteral("dora"), QString(), {}, {}});
    SetUserPassword(m.Users.back(), QStringLiteral("Secret4"));
    m.UserCount = static_cast<int32_t>(m.Users.size());
    RelinkUserGroups();
    ASSERT_TRUE(SaveHeadEl(m.DatabaseNow));
    auto dora = LoggedIn(QStringLiteral("dora"), QStringLiteral("Secret4"));  // sees every record
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    const QByteArray shown = QByteArray::number(shownRecord);
    const QByteArray hidden = QByteArray::number(hiddenRecord);
    const QByteArray closed = QByteArray::number(closedRecord);
    struct Case {
        Client* reader;
        QByteArray request;
        QByteArray answer;
    };
    const std::vector<Case> cases = {
        {dora.get(), "R" + hidden, "2\n" + Body(hiddenRecord)},
        {ann.get(), "R" + hidden, "1\n"},
        {ann.get(), "E" + hidden, "0\n"},
        {dora.get(), "R" + closed, "2\n" + Body(closedRecord)},
        {ann.get(), "R" + closed, "1\n"},
        {ann.get(), "R" + shown, "2\n" + Body(shownRecord)},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(Read(*c.reader, c.request), c.answer) << c.request.constData() << " round " << round;

    RecordData record;
    neLoadZqRec(shownRecord, record, true, true);
    PutFieldData(record, 1, QStringLiteral("changed at the server"), -2);
    record.Changed = true;
    ASSERT_TRUE(SaveRecEl(record, m.Users[0].ID));
    const QByteArray changed = Read(*ann, "R" + shown);
    EXPECT_EQ(changed, "2\n" + Body(shownRecord));
    EXPECT_TRUE(changed.contains("changed at the server"));

    // The board opened to ann's group: its record reaches her now.
    RecordData minutes;
    neLoadZqRec(closedRecord, minutes, true, true);
    RootData board;
    LoadRootEl(minutes.RootID, board, 0, true);
    SetPar(board.Params, QStringLiteral("!g20"), QStringLiteral("1"));
    SaveRootEl(minutes.RootID, board, true);
    ResetRootAccess(minutes.RootID);
    EXPECT_EQ(Read(*ann, "R" + closed), "2\n" + Body(closedRecord));
    // And closed again: it no longer does.
    SetPar(board.Params, QStringLiteral("!g20"), QStringLiteral("0"));
    SaveRootEl(minutes.RootID, board, true);
    ResetRootAccess(minutes.RootID);
    EXPECT_EQ(Read(*ann, "R" + closed), "1\n");
    EXPECT_EQ(Read(*dora, "R" + closed), "2\n" + Body(closedRecord));
}

TEST_F(SharingTest, AReadLeavesTheServersOwnReadAndBatchAlone)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    // The server is half way through reading a record when a client's read comes in.
    int32_t found = 0;
    ffReadElBegin(hiddenRecord, found);
    ASSERT_EQ(found, 1);
    QByteArray first(8, '\0');
    ffInArr(first.data(), 8);
    EXPECT_TRUE(Read(*ann, "E2").startsWith("1\n"));
    QByteArray rest(static_cast<qsizetype>(StorageReadRemaining()), '\0');
    ffInArr(rest.data(), static_cast<int32_t>(rest.size()));
    ffReadElEnd();
    EXPECT_FALSE(StorageReadDamaged());
    EXPECT_EQ(first + rest, hiddenBody);

    // While a batch of writes is open the read waits for its end.
    QByteArray answer;
    std::atomic<bool> answered{false};
    {
        StorageBatch batch;
        std::thread reader([&] { answered = ann->T.ReadRequest("E2", 10000, answer); });
        WaitUntil([] { return false; }, 300);
        EXPECT_FALSE(answered.load());
        batch.Commit();
        WaitUntil([&] { return answered.load(); });
        reader.join();
    }
    EXPECT_TRUE(answered.load());
    EXPECT_TRUE(answer.startsWith("1\n"));
}

// Stored-file operations of clients: a writer's add, replace and delete of a stored file,
// a file no record holds replaced or deleted only by its adder or a full-access user (or deleted
// by the one whose save let it go, as the sessions of shared work show), each refused for a
// reader, for a record, the forms or the head, and for bytes that do not
// match what was announced; a peer that has not logged in gets nothing and changes nothing.
TEST_F(SharingTest, StoredFileOperationsAreForWritersAndStoredFilesOnly)
{
    const QString source = Path(QStringLiteral("kept.txt"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    int32_t stored = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, source, stored, false));
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    auto bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("Secret2"));
    const auto send = [](Client& c, const QByteArray& begin, const QByteArray& bytes) {
        const int before = c.Count(kNetFileEnd);
        EXPECT_EQ(c.T.SendFrame(0, NetFrameType::FileBegin, begin), 0);
        for (qsizetype at = 0; at < bytes.size(); at += 3)
            c.T.SendFrame(0, NetFrameType::FileChunk, bytes.mid(at, 3));
        c.T.SendFrame(0, NetFrameType::FileEnd, QByteArray());
        if (!WaitUntil([&] { return c.Count(kNetFileEnd) > before; }))
            return -1;
        for (auto e = c.Events.rbegin(); e != c.Events.rend(); ++e)
            if (e->Kind == kNetFileEnd)
                return e->Text.toInt();
        return -1;
    };
    const auto content = [](int32_t id) {
        QByteArray bytes;
        return StorageReadStoredFile(id, bytes) ? bytes : QByteArray("(none)");
    };
    const QByteArray recordBody = Body(shownRecord);
    const QByteArray formsBody = Body(kFormsElementID);
    const QByteArray id = QByteArray::number(stored);
    const QByteArray record = QByteArray::number(shownRecord);

    struct Case {
        const char* what;
        int16_t level;  // of ann's group
        QByteArray begin;
        QByteArray bytes;
        bool done;
        QByteArray storedAfter;  // the stored file's content afterwards
    };
    const std::vector<Case> cases = {
        {"a reader adds", 1, "1 0 5", "hello", false, "kept"},
        {"a reader replaces", 1, "2 " + id + " 4", "mine", false, "kept"},
        {"a reader deletes", 1, "3 " + id + " 0", "", false, "kept"},
        {"a writer replaces a file no record holds", 2, "2 " + id + " 4", "mine", false, "kept"},
        {"a full-access user replaces it", 3, "2 " + id + " 7", "changed", true, "changed"},
        {"a writer replaces a record", 2, "2 " + record + " 1", "x", false, "changed"},
        {"a writer deletes a record", 2, "3 " + record + " 0", "", false, "changed"},
        {"a writer deletes the forms", 2, "3 2 0", "", false, "changed"},
        {"a writer deletes the head", 2, "3 1 0", "", false, "changed"},
        {"more bytes than announced", 2, "2 " + id + " 3", "toolong", false, "changed"},
        {"fewer bytes than announced", 2, "2 " + id + " 10", "ab", false, "changed"},
        {"a damaged head", 2, "2 " + id, "ab", false, "changed"},
        {"a writer adds", 2, "1 0 9", "new file!", true, "changed"},
        {"a writer deletes a file no record holds", 2, "3 " + id + " 0", "", false, "changed"},
        {"a full-access user deletes it", 3, "3 " + id + " 0", "", true, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().Groups[1].AccessLevel = c.level;
        const int answer = send(*ann, c.begin, c.bytes);
        EXPECT_EQ(answer > 0, c.done) << answer;
        EXPECT_EQ(content(stored), c.storedAfter);
        EXPECT_EQ(Body(shownRecord), recordBody);
        EXPECT_EQ(Body(kFormsElementID), formsBody);
        if (c.begin.startsWith("1 ") && c.done) {
            EXPECT_EQ(content(answer), c.bytes);
            EXPECT_TRUE(IsFileEl(answer));
        }
        if (c.begin.startsWith("2 ") || c.begin.startsWith("3 ")) {
            // The other clients hear of a stored file that changed, and only then.
            const QString notice = QStringLiteral("DBCHfile_changed") + kSep + QString::number(stored);
            const bool told =
                WaitUntil([&] { return bob->Messages().count(notice) > 0; }, c.done ? 5000 : 50);
            EXPECT_EQ(told, c.done);
            bob->Events.clear();
        }
    }

    // A file that no record holds yet is its adder's: another writer does not replace it.
    Model().Groups[1].AccessLevel = 2;
    const int added = send(*ann, "1 0 5", "added");
    ASSERT_GT(added, 0);
    const QByteArray addedID = QByteArray::number(added);
    EXPECT_LE(send(*bob, "2 " + addedID + " 3", "bob"), 0);
    EXPECT_EQ(content(added), "added");
    EXPECT_GT(send(*ann, "2 " + addedID + " 3", "ann"), 0);
    EXPECT_EQ(content(added), "ann");
    // Nor deletes it; its adder does.
    EXPECT_LE(send(*bob, "3 " + addedID + " 0", ""), 0);
    EXPECT_EQ(content(added), "ann");
    EXPECT_GT(send(*ann, "3 " + addedID + " 0", ""), 0);
    EXPECT_EQ(content(added), "(none)");

    // A peer that has not logged in: no answer, nothing stored.
    auto stranger = Join();
    int32_t before = 0;
    ffProGetElN(before);
    EXPECT_EQ(stranger->T.SendFrame(0, NetFrameType::FileBegin, "1 0 3"), 0);
    stranger->T.SendFrame(0, NetFrameType::FileChunk, "bad");
    stranger->T.SendFrame(0, NetFrameType::FileEnd, QByteArray());
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(stranger->Count(kNetFileEnd), 0);
    int32_t after = 0;
    ffProGetElN(after);
    EXPECT_EQ(after, before);
}

}  // namespace

namespace {

// The verifier a forms body keeps after its tag, the empty text before it and the form count.
int32_t FormsVerifier(const QByteArray& body)
{
    return body.size() < 16 ? -1 : qFromLittleEndian<qint32>(body.constData() + 12);
}

}  // namespace

// A file from before the password's hash, opened with its password and never saved since:
// its forms element still holds the password's checksum and the password itself, and a
// client gets neither.
TEST_F(SharingTest, FormsStoredBeforeThePasswordHashReachNoClientWithThePassword)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    const QString secret = QStringLiteral("OldSecret7");
    DatabaseDef& db = Model().DatabaseNow;
    db.PasswordSet = true;
    db.Password = secret;
    SetPar(db.Params, QStringLiteral("db_password_hash"), QString());
    ASSERT_TRUE(SaveHeadEl(db));
    SaveFormsEl();
    QByteArray old = Body(kFormsElementID);
    ASSERT_TRUE(old.endsWith(QByteArray(4, '\0')));
    old.chop(4);
    QByteArray length(4, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(secret.size()), length.data());
    old += length + secret.toUtf8();
    ffUpdateElBegin();
    ffOutArr(old.constData(), static_cast<int32_t>(old.size()));
    ASSERT_TRUE(ffUpdateElEnd(kFormsElementID));
    ASSERT_TRUE(neLoadAllFR(true));
    ASSERT_TRUE(HeadElement().StoredFormsHoldPassword);
    const int32_t checksum = TextChecksum(secret, 1);
    ASSERT_NE(checksum, 0);
    ASSERT_EQ(FormsVerifier(Body(kFormsElementID)), checksum);
    ASSERT_TRUE(Body(kFormsElementID).contains(secret.toUtf8()));  // the file keeps them

    for (const QByteArray& request : {QByteArray("E2"), QByteArray("R2")}) {
        SCOPED_TRACE(request.constData());
        const QByteArray answer = Read(*ann, request);
        ASSERT_TRUE(answer.startsWith(request == "E2" ? "1\n" : "2\n"));
        const QByteArray served = answer.mid(2);
        EXPECT_FALSE(served.contains(secret.toUtf8()));
        EXPECT_EQ(FormsVerifier(served), 0);
        // The client reads the forms whole, under the served head that has no password.
        const ModelState kept = Model();
        const HeadElementState keptHead = HeadElement();
        Model().DatabaseNow.PasswordSet = false;
        Model().DatabaseNow.Password.clear();
        StorageReadFromBuffer(served);
        int32_t tag = 0;
        ffIn4(tag);
        EXPECT_EQ(tag, kFormsTag);
        EXPECT_TRUE(SerializeForms(true, true));
        EXPECT_EQ(Model().Forms[0].Name, kept.Forms[0].Name);
        Model() = kept;
        HeadElement() = keptHead;
    }

    // Once the forms are written again they are served as stored, and still without it.
    SaveFormsEl();
    EXPECT_FALSE(HeadElement().StoredFormsHoldPassword);
    const QByteArray stored = Body(kFormsElementID);
    EXPECT_FALSE(stored.contains(secret.toUtf8()));
    EXPECT_EQ(Read(*ann, "E2").mid(2), stored);
}

namespace {

uint8_t TypeByte(NetFrameType type)
{
    return static_cast<uint8_t>(type);
}

// The program transport's login time, shortened for a test and given back after it.
struct ShortLoginTime {
    explicit ShortLoginTime(int ms)
    {
        NetTimings t;
        t.LoginMs = ms;
        ProgramNetTransport().SetTimings(t);
    }
    ~ShortLoginTime() { ProgramNetTransport().SetTimings(NetTimings{}); }
};

}  // namespace

// Peers speaking the wire format themselves that never log in: whatever frame or message they
// send, they are served nothing, change nothing, hear at most the login's answer and are
// dropped; the server goes on serving the others.
TEST_F(SharingTest, RawPeersThatHaveNotLoggedInGetNothingButTheLoginsAnswerAndAreDropped)
{
    const ShortLoginTime loginTime(2000);
    const std::vector<RawPeerRow> rows =
        RawPeerRowsBeforeLogin(QStringLiteral("ann"), QStringLiteral("Secret1"), shownRecord);
    const std::map<int32_t, QByteArray> stored = LiveElements();
    const QByteArray head = ServedHeadBody();
    std::vector<QString> passwords;
    for (const UserDef& u : Model().Users)
        passwords.push_back(u.Password);
    const std::vector<std::unique_ptr<RawNetPeer>> peers = SendRawPeerRows(rows, port);
    ASSERT_EQ(peers.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        ExpectRawPeerRowHeard(rows[i], *peers[i], true, 6000);
    ASSERT_TRUE(WaitUntil([] { return NetClients().ClientCount == 0; }));
    // Nothing changed: not the file, not the head in memory, nobody logged in, no lock taken.
    EXPECT_TRUE(LiveElements() == stored);
    EXPECT_EQ(ServedHeadBody(), head);
    for (size_t i = 0; i < passwords.size(); ++i) {
        EXPECT_EQ(Model().Users[i].Password, passwords[i]) << i;
        EXPECT_FALSE(Model().Users[i].LoggedIn) << i;
    }
    EXPECT_EQ(GetEditLockOwner(shownRecord), -1);
    // And the server serves a client that logs in as before.
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    EXPECT_EQ(Read(*ann, "R" + QByteArray::number(shownRecord)), "2\n" + Body(shownRecord));
}

// A peer that logged in and then speaks the wire format itself: each frame gets its answer,
// what it may not have it is refused, and a frame out of place ends only its own link.
TEST_F(SharingTest, ALoggedInRawPeerIsAnsweredFrameByFrameAndRefusedWithoutHarm)
{
    const QByteArray shown = QByteArray::number(shownRecord);
    const QByteArray hidden = QByteArray::number(hiddenRecord);
    struct Row {
        const char* name;
        QByteArray sent;
        NetFrameType answerType;
        QByteArray answer;  // the whole payload of the one answer; "*": any; empty type Data: none
        bool dropped;
    };
    const auto frame = [](NetFrameType type, const QByteArray& payload) {
        return NetFrameBytes(TypeByte(type), payload);
    };
    const QByteArray none;
    const std::vector<Row> rows = {
        {"PING", frame(NetFrameType::Ping, ""), NetFrameType::Pong, "", false},
        {"READ_REQ of a record she may see", frame(NetFrameType::ReadReq, "R" + shown),
         NetFrameType::ReadResp, "2\n" + Body(shownRecord), false},
        {"READ_REQ of a record hidden from her", frame(NetFrameType::ReadReq, "R" + hidden),
         NetFrameType::ReadResp, "1\n", false},
        {"READ_REQ of an element hidden from her", frame(NetFrameType::ReadReq, "E" + hidden),
         NetFrameType::ReadResp, "0\n", false},
        {"READ_REQ of its folder", frame(NetFrameType::ReadReq, "I" + hidden), NetFrameType::ReadResp, "0\n",
         false},
        {"READ_REQ empty", frame(NetFrameType::ReadReq, ""), NetFrameType::ReadResp, "0\n", false},
        {"READ_REQ of an unknown kind", frame(NetFrameType::ReadReq, "X" + shown), NetFrameType::ReadResp,
         "0\n", false},
        {"READ_REQ of an ID too long", frame(NetFrameType::ReadReq, "R99999999999999"),
         NetFrameType::ReadResp, "0\n", false},
        {"READ_REQ of a missing record", frame(NetFrameType::ReadReq, "R-7"), NetFrameType::ReadResp, "0\n",
         false},
        {"FILE replacing a record",
         frame(NetFrameType::FileBegin, "2 " + shown + " 4") + frame(NetFrameType::FileChunk, "abcd") +
             frame(NetFrameType::FileEnd, ""),
         NetFrameType::FileEnd, "0", false},
        {"FILE deleting a record",
         frame(NetFrameType::FileBegin, "3 " + shown + " 0") + frame(NetFrameType::FileEnd, ""),
         NetFrameType::FileEnd, "0", false},
        {"FILE_BEGIN damaged", frame(NetFrameType::FileBegin, "one two") + frame(NetFrameType::FileEnd, ""),
         NetFrameType::FileEnd, "0", false},
        {"FILE_CHUNK and FILE_END without a beginning",
         frame(NetFrameType::FileChunk, "abcd") + frame(NetFrameType::FileEnd, ""), NetFrameType::FileEnd,
         "0", false},
        {"an unknown message code", frame(NetFrameType::Data, "ZZZZhello"), NetFrameType::Data, none, false},
        {"an empty message", frame(NetFrameType::Data, ""), NetFrameType::Data, none, false},
        {"a second login on the same link",
         frame(NetFrameType::Data,
               (QStringLiteral("CINFlogin") + kSep + QStringLiteral("bob") + kSep + QStringLiteral("Secret2"))
                   .toUtf8()),
         NetFrameType::Data, none, false},
        {"ERR", frame(NetFrameType::Err, "trouble"), NetFrameType::Data, none, false},
        {"READ_RESP from a client", frame(NetFrameType::ReadResp, "1\n"), NetFrameType::Data, none, true},
        {"HELLO again", NetHelloFrame(), NetFrameType::Data, none, true},
        {"HELLO_OK", frame(NetFrameType::HelloOk, ""), NetFrameType::Data, none, true},
        {"length above the cap",
         NetFrameHead(static_cast<quint32>(kNetMaxFrame + 1), TypeByte(NetFrameType::Data)),
         NetFrameType::Data, none, true},
        {"length 0", NetFrameHead(0, TypeByte(NetFrameType::Data)), NetFrameType::Data, none, true},
        {"type byte 255", NetFrameHead(2, 255) + "x", NetFrameType::Data, none, true},
        {"BYE", frame(NetFrameType::Bye, ""), NetFrameType::Data, none, true},
    };
    const std::map<int32_t, QByteArray> stored = LiveElements();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RawNetPeer peer;
        ASSERT_TRUE(LogInRaw(peer, port, QStringLiteral("ann"), QStringLiteral("Secret1")));
        const size_t before = peer.Frames().size();
        peer.socket.write(row.sent);
        const bool answers = !(row.answerType == NetFrameType::Data && row.answer.isEmpty());
        if (answers)
            EXPECT_TRUE(WaitUntil([&] {
                peer.Take();
                return peer.Frames().size() > before || peer.IsClosed();
            }));
        if (row.dropped) {
            EXPECT_TRUE(peer.Closed());
        } else {
            // Still served: a read after the frame is answered.
            WaitUntil([] { return false; }, answers ? 0 : 300);
            peer.socket.write(frame(NetFrameType::ReadReq, "N0"));
            EXPECT_TRUE(WaitUntil([&] {
                peer.Take();
                const std::vector<NetFrame> f = peer.Frames();
                return !f.empty() && f.back().Type == NetFrameType::ReadResp && f.size() > before + answers;
            }));
        }
        const std::vector<NetFrame> frames = peer.Frames();
        std::vector<NetFrame> after(frames.begin() + static_cast<std::ptrdiff_t>(before), frames.end());
        if (!row.dropped)
            after.pop_back();  // the read that showed the link alive
        if (answers) {
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].Type, row.answerType);
            EXPECT_EQ(after[0].Payload, row.answer);
        } else {
            EXPECT_TRUE(after.empty())
                << int(TypeByte(after.front().Type)) << " " << after.front().Payload.left(40).toStdString();
        }
        peer.socket.abort();
        ASSERT_TRUE(WaitUntil([] { return NetClients().ClientCount == 0; }));
        EXPECT_FALSE(Model().Users[1].LoggedIn);
        EXPECT_FALSE(Model().Users[2].LoggedIn);
    }
    // Only the head changed: its activity log has her comings and goings.
    std::map<int32_t, QByteArray> now = LiveElements();
    std::map<int32_t, QByteArray> kept = stored;
    now.erase(kHeadElementID);
    kept.erase(kHeadElementID);
    EXPECT_TRUE(now == kept);
    // Her head has no password.
    RawNetPeer peer;
    ASSERT_TRUE(LogInRaw(peer, port, QStringLiteral("ann"), QStringLiteral("Secret1")));
    const QByteArray head = RawRead(peer, "E1");
    EXPECT_TRUE(head.startsWith("1\n"));
    EXPECT_TRUE(head.contains("ann"));
    for (const UserDef& u : Model().Users)
        EXPECT_FALSE(head.contains(u.Password.toUtf8())) << u.Login.toStdString();
}

// A stored file is read as the record that holds it: a file attached to a record hidden from
// the reader, by its own rights or by its folder's, is refused both as a file and as an
// element; one of a record she may see, and one that no record holds, are served.
TEST_F(SharingTest, StoredFilesAreServedOnlyToThoseWhoMaySeeTheirRecord)
{
    const int32_t form = Model().Forms[0].ID;
    const auto [inShown, shownInfo] = StoreFile("shown");
    const auto [inHidden, hiddenInfo] = StoreFile("hidden");
    const auto [inClosed, closedInfo] = StoreFile("closed");
    const auto [inAttachments, attachedInfo] = StoreFile("attached");
    const auto [inNone, noneInfo] = StoreFile("loose");
    int32_t members = 0;
    ffProGetRecInfo(shownRecord, members, 0, 0);
    int32_t board = 0;
    ffProGetRecInfo(closedRecord, board, 0, 0);
    ASSERT_GT(members, 0);
    ASSERT_GT(board, 0);
    NewRecordElement(members, form, {{2, shownInfo}});
    NewRecordElement(members, form,
                     {{2, hiddenInfo},
                      {kFieldOwnLevels, QStringLiteral("1")},
                      {kFieldGroupLevelBase - 20, QStringLiteral("0")}});
    NewRecordElement(board, form, {{2, closedInfo}});
    // An attachment list keeps its files as "file" + n + "id".
    QString list;
    SetPar(list, QStringLiteral("file0id"), QString::number(inAttachments));
    NewRecordElement(board, form, {{-10, list}});

    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    struct Case {
        int32_t id;
        QByteArray file;  // the answer to F: "1\n" and the content, or "0\n"
        bool element;     // E serves the element
    };
    const std::vector<Case> cases = {
        {inShown, "1\nshown", true},   {inHidden, "0\n", false},   {inClosed, "0\n", false},
        {inAttachments, "0\n", false}, {inNone, "1\nloose", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Read(*ann, "F" + QByteArray::number(c.id)), c.file);
        EXPECT_EQ(Read(*ann, "E" + QByteArray::number(c.id)).startsWith("1\n"), c.element);
        EXPECT_EQ(Read(*ann, "R" + QByteArray::number(c.id)).startsWith("2\n"), c.element);
    }
    // The server's own reads are not touched.
    QByteArray content;
    EXPECT_TRUE(StorageReadStoredFile(inClosed, content));
    EXPECT_EQ(content, "closed");
}

// A request number that no 32-bit number holds names no request: the request is not run.
TEST_F(SharingTest, AnActionRequestNumberedOutOfRangeIsNotRun)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    Model().Groups[1].AccessLevel = 2;
    const QString huge = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    for (const QString& number :
         {huge, QLatin1Char('-') + huge, QStringLiteral("2147483648"), QStringLiteral("-2147483649")}) {
        SCOPED_TRACE(number.left(20).toStdString());
        ann->Events.clear();
        ann->Send(QStringLiteral("DBAC") + number + kSep + QStringLiteral("nothing"));
        // A request in range after it is answered, and its answer is the only one: the link
        // keeps the order of the answers.
        ann->Send(QStringLiteral("DBAC5") + kSep + QStringLiteral("nothing"));
        ASSERT_TRUE(WaitUntil([&] { return !ann->Messages().filter(QStringLiteral("ACTR")).isEmpty(); }));
        const QStringList answers = ann->Messages().filter(QStringLiteral("ACTR"));
        ASSERT_EQ(answers.size(), 1) << answers.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(answers[0].startsWith(QStringLiteral("ACTR5") + kSep)) << answers[0].toStdString();
    }
}

namespace {

// Plain TCP connections that never speak, each from the given loopback address.
std::vector<std::unique_ptr<QTcpSocket>> IdleSockets(int count, const QString& from, int port)
{
    std::vector<std::unique_ptr<QTcpSocket>> out;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(s->bind(QHostAddress(from), 0)) << from.toStdString();
        s->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        out.push_back(std::move(s));
    }
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& s : out)
            if (s->state() == QAbstractSocket::ConnectingState ||
                s->state() == QAbstractSocket::HostLookupState)
                return false;
        return true;
    }));
    return out;
}

}  // namespace

// Idle connections that never begin TLS, from one address and from many, do not keep a user
// out: the user logs in at once, and one who logged in before them stays.
TEST_F(SharingTest, IdleConnectionsOfStrangersNeverKeepAUserOut)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    std::vector<std::unique_ptr<QTcpSocket>> idle = IdleSockets(64, QStringLiteral("127.0.0.2"), port);
    for (int a = 3; a <= 22; ++a) {
        std::vector<std::unique_ptr<QTcpSocket>> more =
            IdleSockets(4, QStringLiteral("127.0.0.%1").arg(a), port);
        for (auto& s : more)
            idle.push_back(std::move(s));
    }
    // The transport has taken them all in or turned them away by now.
    WaitUntil([] { return false; }, 200);
    EXPECT_LE(ProgramNetTransport().ConnectionCount(), 1 + kNetMaxPendingLogins);
    // Bob comes from this computer's own address and logs in well within the handshake's time.
    QElapsedTimer t;
    t.start();
    auto bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("Secret2"));
    EXPECT_TRUE(Model().Users[2].LoggedIn);
    EXPECT_TRUE(Model().Users[1].LoggedIn);
    EXPECT_FALSE(ann->Dropped());
    EXPECT_EQ(Read(*ann, "R" + QByteArray::number(shownRecord)), "2\n" + Body(shownRecord));
}

// A link that never begins TLS is let go after the handshake's time, well before the login's.
TEST_F(SharingTest, ALinkWithoutAHandshakeIsLetGoAfterTheHandshakesTime)
{
    NetTimings timings;
    timings.HandshakeMs = 200;
    timings.LoginMs = 60000;
    ProgramNetTransport().SetTimings(timings);
    std::vector<std::unique_ptr<QTcpSocket>> idle = IdleSockets(3, QStringLiteral("127.0.0.2"), port);
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& s : idle)
            if (s->state() != QAbstractSocket::UnconnectedState)
                return false;
        return true;
    }));
    ProgramNetTransport().SetTimings(NetTimings{});
}

namespace {

// A raw peer from the address that has said HELLO and sent its first login, for user.
std::unique_ptr<RawNetPeer> RawLogin(int port, const QString& from, const QString& user,
                                     const QString& password)
{
    auto peer = std::make_unique<RawNetPeer>();
    EXPECT_TRUE(peer->Open(port, QSsl::TlsV1_3, from)) << from.toStdString();
    EXPECT_TRUE(peer->Hello()) << from.toStdString();
    peer->socket.write(DataFrame(Basic(user, password)));
    return peer;
}

// The login answers a raw peer heard so far.
std::vector<QByteArray> LoginAnswers(RawNetPeer& peer)
{
    peer.Take();
    std::vector<QByteArray> out;
    for (const QByteArray& p : peer.Payloads(NetFrameType::Data))
        if (p.startsWith("CCRE"))
            out.push_back(p);
    return out;
}

}  // namespace

// Guesses of one account spread over connections and addresses are looked at one growing
// wait apart; the account's owner still logs in, and that success forgets the failures.
TEST_F(SharingTest, FailedLoginsOfAnAccountSlowTheNextAcrossConnectionsAndASuccessForgetsThem)
{
    // Three failures for bob on one link first: names are offered only after the build check.
    auto first = std::make_unique<RawNetPeer>();
    ASSERT_TRUE(first->Open(port, QSsl::TlsV1_3, QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(first->Hello());
    first->socket.write(DataFrame(Basic(QStringLiteral("bob"), QStringLiteral("no"))));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(WaitUntil([&] { return LoginAnswers(*first).size() >= static_cast<size_t>(n); })) << n;
        if (n < 3)
            first->socket.write(DataFrame(QStringLiteral("CINFlogin") + kSep + QStringLiteral("bob") + kSep +
                                          QStringLiteral("no")));
    }
    // Four guesses at once, each on a link of its own from an address of its own: each is
    // looked at a wait after the one before, the waits doubling with each failure.
    std::vector<std::unique_ptr<RawNetPeer>> guesses;
    for (int a = 3; a <= 6; ++a) {
        auto peer = std::make_unique<RawNetPeer>();
        ASSERT_TRUE(peer->Open(port, QSsl::TlsV1_3, QStringLiteral("127.0.0.%1").arg(a)));
        ASSERT_TRUE(peer->Hello());
        peer->socket.write(DataFrame(Basic(QStringLiteral("Bob"), QStringLiteral("guess%1").arg(a))));
        guesses.push_back(std::move(peer));
    }
    QElapsedTimer t;
    t.start();
    std::vector<qint64> heardAt(guesses.size(), -1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            bool all = true;
            for (size_t i = 0; i < guesses.size(); ++i) {
                if (heardAt[i] < 0 && !LoginAnswers(*guesses[i]).empty())
                    heardAt[i] = t.elapsed();
                all = all && heardAt[i] >= 0;
            }
            return all;
        },
        20000));
    for (const auto& g : guesses)
        EXPECT_TRUE(LoginAnswers(*g).front().startsWith("CCRElogin_info"));
    std::sort(heardAt.begin(), heardAt.end());
    // The account had failed 3, 4, 5 and 6 times before the guesses two to four were looked at.
    const qint64 unit = NetLoginDelayUnitMs();
    // (Timers may fire a twentieth early.)
    EXPECT_GE(heardAt[3] - heardAt[0], ((unit << 3) + (unit << 4) + (unit << 5)) * 9 / 10);

    // The owner, from an address of her own, is held but not kept out; her success forgets the
    // account's failures and her address's.
    auto owner =
        RawLogin(port, QStringLiteral("127.0.0.7"), QStringLiteral("bob"), QStringLiteral("Secret2"));
    ASSERT_TRUE(WaitUntil([&] { return !LoginAnswers(*owner).empty(); }, 20000));
    EXPECT_TRUE(LoginAnswers(*owner).front().startsWith("CCREwelcome"));
    EXPECT_EQ(NetLoginHoldMs(QStringLiteral("127.0.0.7"), QStringLiteral("bob")), 0);
}

// Guesses from one address against several accounts hold back the address's next login,
// whichever account it names, while a login from another address is looked at at once; the
// address's own success forgets its failures.
TEST_F(SharingTest, FailedLoginsOfAnAddressAgainstSeveralAccountsSlowItsNextLoginOnly)
{
    NetLoginDelayUnitMs() = 400;
    const QString guesser = QStringLiteral("127.0.0.2");
    QElapsedTimer t;
    t.start();
    qint64 lastGuessAt = 0;
    for (const char* account : {"zoe", "carl", "admin"}) {
        lastGuessAt = t.elapsed();
        auto peer = RawLogin(port, guesser, QString::fromLatin1(account), QStringLiteral("guess"));
        ASSERT_TRUE(WaitUntil([&] { return !LoginAnswers(*peer).empty(); }, 20000)) << account;
        EXPECT_TRUE(LoginAnswers(*peer).front().startsWith("CCRElogin_info")) << account;
    }
    // ann never failed, yet her login from the guessing address waits for its three failures;
    // bob's from an address of his own does not.
    auto ann = RawLogin(port, guesser, QStringLiteral("ann"), QStringLiteral("Secret1"));
    auto bob = RawLogin(port, QStringLiteral("127.0.0.3"), QStringLiteral("bob"), QStringLiteral("Secret2"));
    qint64 annAt = -1;
    qint64 bobAt = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (bobAt < 0 && !LoginAnswers(*bob).empty())
                bobAt = t.elapsed();
            if (annAt < 0 && !LoginAnswers(*ann).empty())
                annAt = t.elapsed();
            return annAt >= 0 && bobAt >= 0;
        },
        20000));
    EXPECT_TRUE(LoginAnswers(*bob).front().startsWith("CCREwelcome"));
    ASSERT_TRUE(LoginAnswers(*ann).front().startsWith("CCREwelcome"));
    const qint64 unit = NetLoginDelayUnitMs();
    EXPECT_GE(annAt - lastGuessAt, (unit << 2) * 9 / 10);  // (timers may fire a tenth early)
    EXPECT_LT(bobAt, annAt);
    // ann's success forgets the address's failures for every account (held, its count would
    // still ask four units of a new login from there).
    EXPECT_EQ(NetLoginHoldMs(guesser, QStringLiteral("bob")), 0);
}

// The password's slow hash runs away from the window thread: while a login is compared, the
// server goes on answering its logged-in users.
TEST_F(SharingTest, ALoginsPasswordIsComparedWhileTheServerGoesOnServing)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    PasswordHashRounds() = 1000000;  // a second or more of hashing
    SetUserPassword(Model().Users[2], QStringLiteral("Secret2"));
    auto bob = Join();
    bob->Send(Basic(QStringLiteral("bob"), QStringLiteral("Secret2")));
    // Bob's login is being looked at (or, hashed on the window thread, was looked at already).
    ASSERT_TRUE(WaitUntil([] {
        const int16_t at = NetClients().ClientCount > 1 ? 1 : -1;
        return Model().Users[2].LoggedIn || (at >= 0 && NetClients().Clients[1].AnswerPending);
    }));
    EXPECT_EQ(Read(*ann, "R" + QByteArray::number(shownRecord)), "2\n" + Body(shownRecord));
    EXPECT_FALSE(Model().Users[2].LoggedIn) << "the read waited for the hash";
    EXPECT_TRUE(WaitUntil([&] { return Model().Users[2].LoggedIn; }, 60000));
}

// A mail template's SMTP password: never in the file's bytes, never in anything served, and
// still there for the server's own mail.
TEST_F(SharingTest, AMailTemplatesPasswordIsNeitherStoredInClearNorServed)
{
    SecretKeyPath() = Path(QStringLiteral("keys/secret.key"));
    const QString password = QStringLiteral("Sm7p-S3cret!");
    TextOutTemplate t;
    t.Name = QStringLiteral("Newsletter");
    t.ID = 1;
    t.Kind = 8;
    SetPar(t.Settings, QStringLiteral("mail_send_via"), QStringLiteral("2"));
    SetPar(t.Settings, QStringLiteral("smtp_server"), QStringLiteral("mail.example.org"));
    SetPar(t.Settings, QStringLiteral("smtp_login"), QStringLiteral("club"));
    SetPar(t.Settings, QStringLiteral("smtp_need_login"), QStringLiteral("1"));
    SetPar(t.Settings, QStringLiteral("smtp_password"), password);
    FormDef& form = Model().Forms[0];
    form.Templates.push_back(t);
    form.TemplateCount = static_cast<int16_t>(form.Templates.size());
    SaveFormsEl();
    const QByteArray clear = password.toUtf8();
    const QByteArray wide(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
    const auto holds = [&](const QByteArray& bytes) { return bytes.contains(clear) || bytes.contains(wide); };

    // In memory and in the file the password is sealed.
    const QString kept = GetPar(Model().Forms[0].Templates.back().Settings, QStringLiteral("smtp_password"));
    EXPECT_TRUE(IsSealedSecret(kept)) << kept.toStdString();
    for (const auto& [id, body] : LiveElements())
        EXPECT_FALSE(holds(body)) << id;
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile f(StorageOpenPath() + suffix);
        if (f.open(QIODevice::ReadOnly))
            EXPECT_FALSE(holds(f.readAll())) << suffix.toStdString();
    }
    // The server still sends its mail with it.
    bool found = false;
    EXPECT_EQ(MailLoginPassword(kept, QStringLiteral("mail.example.org"), QStringLiteral("club"), found),
              password);
    EXPECT_TRUE(found);

    // A client gets neither the password nor its sealed form, in any element.
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    const QByteArray forms = Read(*ann, "E" + QByteArray::number(kFormsElementID));
    ASSERT_TRUE(forms.startsWith("1\n"));
    EXPECT_TRUE(forms.contains("Newsletter"));
    EXPECT_TRUE(forms.contains("mail.example.org"));
    EXPECT_FALSE(forms.contains(kept.toUtf8()));
    for (const auto& [id, body] : LiveElements()) {
        for (const char op : {'E', 'R', 'F'}) {
            const QByteArray answer = Read(*ann, op + QByteArray::number(id));
            EXPECT_FALSE(holds(answer)) << op << id;
            EXPECT_FALSE(answer.contains(kept.toUtf8())) << op << id;
        }
    }
    // The sealed form in the file is this server's: another user's key opens nothing.
    SecretKeyPath() = Path(QStringLiteral("other-keys/secret.key"));
    QString opened;
    EXPECT_FALSE(OpenSealedSecret(kept, opened));
    ResetSecretKeyPath();
}
