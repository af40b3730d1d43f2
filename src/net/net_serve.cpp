// The server's answers to its clients' reads of the file: each read is answered at once on
// the user-interface thread, in one call that leaves any read of the server's own in
// progress as it is, and for the user the connection logged in with: never a password,
// never a record hidden from that user, nor a file that such a record holds.
#include "net/net_serve.h"
#include "net/net_requests.h"

#include "engine/users/access_levels.h"
#include "engine/users/secret_store.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "net/net_clients.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_query.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"

#include <QtEndian>

#include <map>
#include <mutex>
#include <tuple>

namespace {

int32_t TagOf(const QByteArray& body)
{
    return body.size() < 4 ? 0 : qFromLittleEndian<qint32>(body.constData());
}

int KindOf(int32_t tag)
{
    return static_cast<int>(static_cast<uint32_t>(tag) >> 28);
}

// Whom a read is made for: the group and user IDs (zeros for a full-access group) and the
// user's index in the users table.
struct Reader {
    int32_t GroupID = 0;
    int32_t UserID = 0;
    int32_t UserIndex = -1;
};

// The connection's user and the group that user is in now: an administrator's change of her
// group holds from her next read on, not only from her next login.
const GroupDef* ConnectionGroup(int32_t client, int32_t& userID, int32_t& userIndex)
{
    int32_t group = 0;
    userIndex = -1;
    if (!ProgramNetTransport().ConnectionUser(client, userID, group))
        return nullptr;
    const ModelState& m = Model();
    for (int i = 0; i < m.UserCount && i < static_cast<int>(m.Users.size()); ++i)
        if (m.Users[static_cast<size_t>(i)].ID == userID)
            userIndex = i;
    if (userIndex < 0)
        return nullptr;
    const int16_t g = m.Users[static_cast<size_t>(userIndex)].GroupIndex;
    if (g < 0 || g >= m.GroupCount || g >= static_cast<int16_t>(m.Groups.size()))
        return nullptr;
    const GroupDef* now = &m.Groups[static_cast<size_t>(g)];
    // The answers kept for quick reads are kept under the group: those made for the old one
    // are not given again.
    if (now->ID != group)
        ProgramNetTransport().SetConnectionUser(client, userID, now->ID);
    return now;
}

bool ReaderOf(int32_t client, Reader& r)
{
    int32_t user = 0;
    const GroupDef* group = ConnectionGroup(client, user, r.UserIndex);
    if (!group)
        return false;
    if (group->AccessLevel == 3)
        return true;
    r.GroupID = group->ID;
    r.UserID = user;
    return true;
}

// A record's folder that the user's group may see (a full-access group sees every one).
bool FolderAllows(int32_t groupID, int32_t userID, int32_t userIndex, int32_t folderID)
{
    return (groupID == 0 && userID == 0) || RootLevelOfUser(folderID, userIndex) >= 1;
}

// A stored file is served as the records that hold it are: to a user who may see one of
// them. A file that no record holds (a form's picture, an icon) belongs to the forms, which
// every user gets.
bool StoredFileVisible(int32_t fileID, int32_t groupID, int32_t userID, int32_t userIndex)
{
    if (groupID == 0 && userID == 0)
        return true;
    std::vector<int32_t> holders;
    if (!StorageRecordsHoldingFile(fileID, holders))
        return false;
    if (holders.empty())
        return true;
    for (const int32_t record : holders) {
        QByteArray body;
        if (ServedElement(record, groupID, userID, userIndex, body) == 2)
            return true;
    }
    return false;
}

// An element the reader may not know of: a record hidden from her, or a stored file only such
// records hold. Its kind and layout are answered as for no element, as its reads are.
bool HiddenFrom(int32_t id, const Reader& r)
{
    int32_t tag = 0;
    ffProGetElType(id, tag);
    switch (KindOf(tag)) {
    case 3: {
        int32_t folder = 0;
        ffProGetRecInfo(id, folder, r.GroupID, r.UserID);
        return folder <= 0 || !FolderAllows(r.GroupID, r.UserID, r.UserIndex, folder);
    }
    case 5:
        return !StoredFileVisible(id, r.GroupID, r.UserID, r.UserIndex);
    default:
        return false;
    }
}

}  // namespace

int16_t ConnectionGroupLevel(int32_t client)
{
    int32_t user = 0;
    int32_t index = -1;
    const GroupDef* group = ConnectionGroup(client, user, index);
    return group ? group->AccessLevel : -1;
}

QByteArray ServedHeadBody()
{
    ModelState& m = Model();
    const std::vector<UserDef> users = m.Users;
    DatabaseDef db = m.DatabaseNow;
    for (UserDef& u : m.Users)
        u.Password.clear();
    // The database password guards the file, and a client's login stands in for it: neither
    // the password nor its hash leaves the server.
    SetDatabasePassword(db, QString());
    StorageWriteToBuffer();
    ffOut4(kHeadTag);
    SerializeHead(false, db);
    m.Users = users;
    return StorageWrittenBuffer();
}

QByteArray ServedFormsBody()
{
    // No client gets a mail template's SMTP password, sealed or not: a client that sends the
    // mail asks its own keyring or its user.
    ModelState& m = Model();
    const FormTable forms = m.Forms;
    for (FormDef& f : m.Forms.Slots)
        for (TextOutTemplate& t : f.Templates)
            t.Settings = MailSettingsWithoutPassword(t.Settings);
    StorageWriteToBuffer();
    ffOut4(kFormsTag);
    const bool written = SerializeForms(false, true);
    m.Forms = forms;
    return written ? StorageWrittenBuffer() : QByteArray();
}

namespace {

// Whether a form's mail template keeps an SMTP password that a client may not have.
bool FormsHoldMailPassword()
{
    for (const FormDef& f : Model().Forms.Slots)
        for (const TextOutTemplate& t : f.Templates)
            if (MailSettingsWithoutPassword(t.Settings) != t.Settings)
                return true;
    return false;
}

}  // namespace

int32_t ServedElement(int32_t id, int32_t groupID, int32_t userID, int32_t userIndex, QByteArray& body)
{
    if (!StorageElementBody(id, body))
        return 0;
    switch (KindOf(TagOf(body))) {
    case 1:  // the head: a copy without passwords
        if (id != kHeadElementID)
            break;
        body = ServedHeadBody();
        return 2;
    case 2:  // forms, folders and stored files as stored
        // Forms stored before the password's hash keep the password: the client gets them as
        // they are written now, without it.
        if (id == kFormsElementID && (HeadElement().StoredFormsHoldPassword || FormsHoldMailPassword())) {
            body = ServedFormsBody();
            return body.isEmpty() ? 0 : 2;
        }
        return 2;
    case 4:
        return 2;
    case 5:  // a stored file, as the records that hold it
        if (StoredFileVisible(id, groupID, userID, userIndex))
            return 2;
        break;
    case 3: {
        int32_t state = 0;
        int32_t info = 0;
        StorageRecordInfoFromBuffer(body, groupID, userID, state, info);
        if (state == 2 && FolderAllows(groupID, userID, userIndex, info))
            return 2;
        body.clear();
        return 1;
    }
    default:
        break;
    }
    body.clear();
    return 0;
}

namespace {

// The answers to element reads given lately, for the network thread to give again without a
// turn of the user-interface thread. Each is kept for the user and group the reader logged
// in with, so that it is one that user was found allowed; the whole store stands only while
// the file's change mark is the one the answers were made at (the head, with the users and
// groups, and the folders' rights are elements of the file too).
struct QuickAnswers {
    std::mutex Lock;
    uint64_t Mark = 0;
    std::map<std::tuple<int32_t, int32_t, int32_t, char>, QByteArray> Answers;
    qsizetype Bytes = 0;
};
constexpr qsizetype kQuickAnswerBytes = 32 * 1024 * 1024;

QuickAnswers& Quick()
{
    static QuickAnswers q;
    return q;
}

bool QuickOp(char op, int32_t id)
{
    // The head and the forms are served from copies made for the reader, not as stored.
    return (op == 'R' || op == 'E') && id != kHeadElementID && id != kFormsElementID;
}

void KeepQuickAnswer(int32_t client, const ReadRequest& read, uint64_t mark, const QByteArray& answer)
{
    int32_t user = 0;
    int32_t group = 0;
    if (!QuickOp(read.Op, read.ID) || !ProgramNetTransport().ConnectionUser(client, user, group))
        return;
    QuickAnswers& q = Quick();
    std::lock_guard<std::mutex> g(q.Lock);
    if (q.Mark != mark || q.Bytes + answer.size() > kQuickAnswerBytes) {
        q.Answers.clear();
        q.Bytes = 0;
        q.Mark = mark;
    }
    QByteArray& kept = q.Answers[{user, group, read.ID, read.Op}];
    q.Bytes += answer.size() - kept.size();
    kept = answer;
}

}  // namespace

bool ServeQuickRead(int32_t client, const QByteArray& request, QByteArray& answer)
{
    ReadRequest read;
    int32_t user = 0;
    int32_t group = 0;
    if (!ParseReadRequest(request, read) || !QuickOp(read.Op, read.ID) ||
        !ProgramNetTransport().ConnectionUser(client, user, group))
        return false;
    const uint64_t mark = StorageChangeMarkFromAnyThread();
    QuickAnswers& q = Quick();
    std::lock_guard<std::mutex> g(q.Lock);
    if (q.Mark != mark)
        return false;
    const auto it = q.Answers.find({user, group, read.ID, read.Op});
    if (it == q.Answers.end())
        return false;
    answer = it->second;
    return true;
}

void ServeClientReads()
{
    {
        QuickAnswers& q = Quick();
        std::lock_guard<std::mutex> g(q.Lock);
        q.Answers.clear();
        q.Bytes = 0;
        q.Mark = 0;
    }
    ProgramNetTransport().SetReadServer(ServeRemoteRead);
    ProgramNetTransport().SetQuickReadServer(ServeQuickRead);
}

bool ServeRemoteRead(int32_t client, const QByteArray& request, QByteArray& answer)
{
    // A batch of writes in progress is not read into: the read waits for its end.
    if (StorageBatchOpen())
        return false;
    Reader reader;
    ReadRequest read;
    const bool parsed = ParseReadRequest(request, read);
    const char op = read.Op;
    const int32_t id = read.ID;
    if (Model().NetMode != kNetServer || !parsed || EndConnectionIfSwitchedOff(client) ||
        !ReaderOf(client, reader)) {
        answer = StorageRemoteAnswer({0});
        return true;
    }
    QByteArray body;
    // Taken before the read: a write made meanwhile would only make the kept answer stale.
    const uint64_t mark = StorageChangeMarkFromAnyThread();
    switch (op) {
    case 'E': {
        const int32_t state = ServedElement(id, reader.GroupID, reader.UserID, reader.UserIndex, body);
        answer = StorageRemoteAnswer({state == 2 ? 1 : 0}, body);
        KeepQuickAnswer(client, read, mark, answer);
        break;
    }
    case 'R': {
        const int32_t state = ServedElement(id, reader.GroupID, reader.UserID, reader.UserIndex, body);
        answer = StorageRemoteAnswer({state}, body);
        KeepQuickAnswer(client, read, mark, answer);
        break;
    }
    case 'I': {
        int32_t info = 0;
        ffProGetRecInfo(id, info, reader.GroupID, reader.UserID);
        if (info != 0 && !FolderAllows(reader.GroupID, reader.UserID, reader.UserIndex, info))
            info = 0;
        answer = StorageRemoteAnswer({info});
        break;
    }
    case 'N': {
        int32_t count = 0;
        ffProGetElN(count);
        answer = StorageRemoteAnswer({count});
        break;
    }
    case 'L': {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
        if (!HiddenFrom(id, reader))
            ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
        answer = StorageRemoteAnswer({size, spare, freeSlot, freeKind, present});
        break;
    }
    case 'T': {
        int32_t tag = 0;
        if (!HiddenFrom(id, reader))
            ffProGetElType(id, tag);
        answer = StorageRemoteAnswer({tag});
        break;
    }
    case 'F': {
        QByteArray content;
        const bool ok = StoredFileVisible(id, reader.GroupID, reader.UserID, reader.UserIndex) &&
                        StorageReadStoredFile(id, content);
        answer = StorageRemoteAnswer({ok ? 1 : 0}, content);
        break;
    }
    default:
        answer = StorageRemoteAnswer({0});
        break;
    }
    return true;
}
