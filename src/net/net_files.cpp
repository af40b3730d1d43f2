#include "net/net_files.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/users/access_levels.h"
#include "engine/model/model_types.h"
#include "engine/records/stored_files.h"
#include "net/net_clients.h"
#include "net/net_messages.h"
#include "net/net_requests.h"
#include "net/net_routes.h"
#include "net/net_serve.h"
#include "net/pending_requests.h"
#include "net/sharing.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "startup/event_report.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// ---- The server's side ----

// What one client has begun to send: its operation and the bytes so far, kept on disk.
struct Upload {
    FileBeginRequest Begin;
    std::unique_ptr<QTemporaryFile> File;
    qint64 Received = 0;
    bool Damaged = false;
};

std::map<int32_t, Upload>& Uploads()
{
    static std::map<int32_t, Upload> uploads;
    return uploads;
}

// The stored files each connection added: until its record is saved no record holds such a
// file, and only the one who added it may put other content in it.
std::map<int32_t, std::set<int32_t>>& AddedFiles()
{
    static std::map<int32_t, std::set<int32_t>> added;
    return added;
}

// The stored files each connection's saves let go: the saved record named them in the
// server's copy and names them no more. The client deletes them after its save.
std::map<int32_t, std::set<int32_t>>& ReleasedFiles()
{
    static std::map<int32_t, std::set<int32_t>> released;
    return released;
}

bool Holds(const std::map<int32_t, std::set<int32_t>>& table, int32_t client, int32_t fileID)
{
    const auto at = table.find(client);
    return at != table.end() && at->second.count(fileID) > 0;
}

// The stored files a record's values name, as the file's own look-up of their holders reads
// them.
std::set<int32_t> StoredFilesNamedBy(const RecordData& record)
{
    std::set<int32_t> ids;
    for (int32_t i = 0; i < record.FieldCount && static_cast<size_t>(i) < record.ValueRoom(); ++i) {
        const QString value = record.ValueOf(static_cast<size_t>(i));
        if (!value.contains(QChar(7)))
            continue;
        QStringList names, values;
        int count = 0;
        SplitPars(value, names, values, count);
        for (int k = 0; k < count && k < names.size() && k < values.size(); ++k) {
            const QString& name = names[k];
            // "file_id", or "file" + n + "id" for the n-th file of a field or of the attachments.
            const bool fileName = name == QLatin1String("file_id") ||
                                  (name.size() >= 7 && name.startsWith(QLatin1String("file")) &&
                                   name.endsWith(QLatin1String("id")) &&
                                   std::all_of(name.begin() + 4, name.end() - 2, [](QChar c) {
                                       return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                                   }));
            const int32_t id = fileName ? ClampedInt32(ValD(values[k])) : 0;
            if (id > 0)
                ids.insert(id);
        }
    }
    return ids;
}

// A stored file that records hold is replaced only by a user who may edit one of them, and
// deleted only by one who may edit it now, not while another user holds it. A file that no
// record holds (a form's picture, an icon, one just added) is replaced or deleted only by the
// connection that added it or by a group with full access, which keeps the forms, and deleted
// too by the connection whose save let it go: never on a writer's word alone.
bool MayChangeStoredFile(int32_t client, int32_t operation, int32_t fileID)
{
    const int16_t at = FindClient(client);
    const int16_t acting = at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1;
    std::vector<int32_t> holders;
    if (acting < 0 || !StorageRecordsHoldingFile(fileID, holders))
        return false;
    if (holders.empty()) {
        if (Holds(AddedFiles(), client, fileID))
            return true;
        if (operation == 3 && Holds(ReleasedFiles(), client, fileID))
            return true;
        return ConnectionGroupLevel(client) == 3;
    }
    for (const int32_t record : holders) {
        const int16_t level = operation == 3 ? GetRecordAccessLevelByID(record, false, acting)
                                             : RecordRightsLevelByID(record, acting);
        if (level >= 2)
            return true;
    }
    return false;
}

// The operation carried out in one transaction; the element ID, or 0.
int32_t RunUpload(int32_t client, Upload& u)
{
    const FileBeginRequest& b = u.Begin;
    // Only a user whose group may change the database stores files.
    if (ConnectionGroupLevel(client) < 2)
        return 0;
    // Only a stored file is replaced or deleted: never a record, folder, head or forms.
    if (b.Operation != 1 && (!IsFileEl(b.ID) || !MayChangeStoredFile(client, b.Operation, b.ID)))
        return 0;
    if (b.Operation != 3 && (u.Damaged || u.Received != b.Size || !u.File->flush()))
        return 0;
    int32_t id = b.Operation == 1 ? 0 : b.ID;
    const int16_t mode = b.Operation == 1   ? kStoreFileAdd
                         : b.Operation == 2 ? kStoreFileReplace
                                            : kStoreFileDelete;
    if (!StoreFileEl(mode, u.File ? u.File->fileName() : QString(), id, false) || id <= 0)
        return 0;
    if (b.Operation == 1) {
        AddedFiles()[client].insert(id);
    } else if (b.Operation == 3) {
        // A deleted element's ID may be given again: it is nobody's any more.
        for (auto* table : {&AddedFiles(), &ReleasedFiles()})
            for (auto& entry : *table)
                entry.second.erase(id);
    }
    // The others renew their copies of it, as for any file written here.
    if (b.Operation != 1)
        ProgramNetTransport().QueueEvent(
            NetEvent{b.Operation == 2 ? 402 : 403, client, QByteArray::number(id)});
    return id;
}

void FinishUpload(int32_t client)
{
    auto at = Uploads().find(client);
    if (at == Uploads().end())
        return;
    // A batch of the server's own writes ends first.
    if (StorageBatchOpen()) {
        QTimer::singleShot(10, [client] { FinishUpload(client); });
        return;
    }
    const int32_t id = RunUpload(client, at->second);
    Uploads().erase(client);
    ProgramNetTransport().SendFrame(client, NetFrameType::FileEnd, QByteArray::number(id));
}

void ServeFileStep(int32_t client, int32_t kind, const QByteArray& bytes)
{
    if (kind == kNetFileEnd) {
        if (Uploads().count(client) == 0)
            ProgramNetTransport().SendFrame(client, NetFrameType::FileEnd, QByteArray("0"));
        else
            FinishUpload(client);
        return;
    }
    if (bytes.isEmpty())
        return;
    const auto type = static_cast<NetFrameType>(bytes[0]);
    const QByteArray payload = bytes.mid(1);
    if (type == NetFrameType::FileBegin) {
        Upload u;
        if (!ParseFileBegin(payload, u.Begin) || u.Begin.Size > kNetMaxStoredFile) {
            u.Damaged = true;
        } else if (u.Begin.Operation != 3) {
            u.File = std::make_unique<QTemporaryFile>();
            u.Damaged = !u.File->open();
        }
        Uploads()[client] = std::move(u);
        return;
    }
    auto at = Uploads().find(client);
    if (type != NetFrameType::FileChunk || at == Uploads().end())
        return;
    Upload& u = at->second;
    if (u.Damaged || !u.File || u.Received + payload.size() > u.Begin.Size) {
        u.Damaged = true;
        return;
    }
    u.Damaged = u.File->write(payload) != payload.size();
    u.Received += payload.size();
}

// ---- The client's side ----

struct Sending {
    bool Active = false;
    QByteArray Content;
    qsizetype Sent = 0;
};

Sending& Outgoing()
{
    static Sending s;
    return s;
}

int32_t Send(NetFrameType type, const QByteArray& payload)
{
    return ProgramNetTransport().SendFrame(0, type, payload);
}

// The operation's end: the server's answer, waited for.
int32_t Finish()
{
    Outgoing() = Sending();
    const int32_t request = AddPendingRequest(kNetFileEnd, QString(), 0, kNetRemoteReadMs);
    if (Send(NetFrameType::FileEnd, QByteArray()) > 0) {
        CancelPendingRequest(request);
        return 0;
    }
    if (WaitPendingRequest(request) != kPendingAnswered)
        return 0;
    return std::max(0, LastAnswer().toInt());
}

}  // namespace

void HandleFileFrame(int32_t client, int32_t kind, const QByteArray& bytes)
{
    const int16_t mode = Model().NetMode;
    if (mode == kNetClient && client == 0 && kind == kNetFileEnd) {
        MarkPendingRequests(kind, client, QString::fromLatin1(bytes));
        return;
    }
    // Only a connection that logged in may send files.
    if (mode == kNetServer && client > 0 && ffnGetAccessLevel(client) >= 1 &&
        !EndConnectionIfSwitchedOff(client))
        ServeFileStep(client, kind, bytes);
}

void DropClientUpload(int32_t client)
{
    Uploads().erase(client);
    AddedFiles().erase(client);
    ReleasedFiles().erase(client);
}

void NoteSavedRecordFiles(int32_t client, const RecordData& before, const RecordData& after)
{
    const std::set<int32_t> now = StoredFilesNamedBy(after);
    for (const int32_t id : StoredFilesNamedBy(before))
        if (!now.count(id))
            ReleasedFiles()[client].insert(id);
}

int32_t ffnFileOperation(int32_t operation, const QString& path, int32_t id)
{
    Sending& s = Outgoing();
    if (!s.Active) {
        if (Model().NetMode != kNetClient || operation < 1 || operation > 3 || (operation != 1 && id <= 0))
            return 0;
        QByteArray content;
        if (operation != 3) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return 0;
            content = f.readAll();
            if (content.size() > kNetMaxStoredFile)
                return 0;
        }
        const QByteArray begin = QByteArray::number(operation) + ' ' +
                                 QByteArray::number(operation == 1 ? 0 : id) + ' ' +
                                 QByteArray::number(content.size());
        if (Send(NetFrameType::FileBegin, begin) > 0)
            return 0;
        if (content.isEmpty())
            return Finish();
        s.Active = true;
        s.Content = content;
    }
    if (s.Sent >= s.Content.size())
        return Finish();
    const QByteArray chunk = s.Content.mid(s.Sent, kNetFileChunk);
    if (Send(NetFrameType::FileChunk, chunk) > 0) {
        s = Sending();
        return 0;
    }
    s.Sent += chunk.size();
    return -std::clamp(static_cast<int32_t>(s.Sent * 100 / s.Content.size()), 1, 99);
}
