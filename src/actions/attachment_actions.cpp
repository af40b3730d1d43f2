// Actions on a record's attached files (field -10) and its links to other records (field
// -20): attaching files from disk or made on the spot, deleting and saving them by name
// pattern, and adding, removing or reading links.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/arm_window_calls.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "common/url_helpers.h"
#include "common/wildcard.h"
#include "data/attachments.h"
#include "data/record_drops.h"
#include "data/script_variables.h"
#include "data/template_fill.h"
#include "engine/database/storage_doors.h"
#include "engine/model/model_types.h"
#include "engine/records/record_change.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "engine/users/access_levels.h"
#include "startup/file_paths.h"
#include "startup/program_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int32_t kFilesField = -10;
constexpr int32_t kLinksField = -20;

QString Expand(ArmCall& call, int k)
{
    return FillTemplateText(call.Pars[static_cast<size_t>(k)], call.Rec, &call.Ctx, true);
}

QString AttachmentName(const QString& list, int32_t i)
{
    return GetFileName(GetPar(list, QStringLiteral("file%1addedfrom").arg(i)));
}

int32_t AttachmentCount(const QString& list)
{
    return GetParLong(list, QStringLiteral("filen"));
}

void FilesChanged(ArmCall& call, bool links)
{
    ArmWindowCalls().RecordFilesChanged(call.Host, call.Rec, links);
}

// The file the path names, or the files of the folder it names that match the mask.
QStringList CandidateFiles(const QString& path, QString mask)
{
    const QFileInfo info(path);
    if (info.isFile())
        return info.isReadable() ? QStringList{path} : QStringList();
    if (!info.isDir())
        return {};
    mask = mask.trimmed();
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        mask = QStringLiteral("*");
    QStringList files;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name))
        if (MatchWildcard(name, mask))
            files << dir.filePath(name);
    return files;
}

QString FileTime(const QString& path)
{
    int16_t year = 0, day = 0, month = 0, hour = 0, minute = 0, second = 0;
    GetFileDateTime(path, year, day, month, hour, minute, second);
    return FormatFileTime(year, day, month, hour, minute, second);
}

// The indexes, last first, of the attachments of the file's name older than the file.
std::vector<int32_t> OlderVersions(const QString& list, const QString& file)
{
    const QString name = GetFileName(file);
    const QString time = FileTime(file);
    std::vector<int32_t> older;
    for (int32_t i = AttachmentCount(list) - 1; i >= 0; --i)
        if (AttachmentName(list, i) == name && GetPar(list, QStringLiteral("file%1modified").arg(i)) < time)
            older.push_back(i);
    return older;
}

// Indexes descending, so that each deletion leaves the others where they were.
void DeleteEntries(QString& list, const std::vector<int32_t>& lastFirst)
{
    for (const int32_t i : lastFirst)
        attDelete(list, i);
}

bool MayChange(RecordData& record)
{
    return BeginRecordsChange(QString::number(record.ID));
}

void Attach(ArmCall& call)
{
    const QString mode = call.Pars[2];
    int32_t count = 0;
    for (const QString& file : CandidateFiles(Expand(call, 0), Expand(call, 1))) {
        if (mode == QLatin1String("parse")) {
            QFile in(file);
            if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
                QString text = QString::fromUtf8(in.readAll());
                RecordDropCalls().ParseTextAuto(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
                                                call.Rec);
            }
            continue;
        }
        if (mode == QLatin1String("replace_by_date")) {
            const std::vector<int32_t> older = OlderVersions(zqGetData(call.Rec, kFilesField), file);
            // The old versions go only once the change is allowed and the new one is stored:
            // deleting frees their stored files at once.
            if (older.empty() || !MayChange(call.Rec) || !zqAddFileToRecord(call.Rec, file))
                continue;
            QString list = zqGetData(call.Rec, kFilesField);
            DeleteEntries(list, older);
            SetFieldData(call.Rec, kFilesField, list, false, false);
            ++count;
            continue;
        }
        if (zqAddFileToRecord(call.Rec, file))
            ++count;
    }
    if (count > 0)
        FilesChanged(call, false);
    call.Result = QString::number(count);
}

// A name to write under in a folder: only the file-name part, and never one that leaves it.
QString SafeFileName(const QString& stored)
{
    QString name = GetFileName(stored);
    for (const QChar c : name)
        if (c.unicode() < 32 || c == QChar(127) || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("attachment");
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("attachment");
    return name;
}

// Creates folder/name, or a numbered name beside it when that exists; never follows a link
// and never replaces a file. The path written, or the empty text.
QString WriteNewFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString ext = QFileInfo(name).suffix();
    const QString stem =
        ext.isEmpty() || name.startsWith(QLatin1Char('.')) ? name : name.left(name.size() - ext.size() - 1);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name
                                         : stem + QStringLiteral(" (%1)").arg(n) +
                                               (stem == name ? QString() : QLatin1Char('.') + ext);
        const QString path = QDir(folder).filePath(candidate);
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (w <= 0)
                break;
            done += w;
        }
        ::close(fd);
        if (done != bytes.size()) {
            QFile::remove(path);
            return QString();
        }
        return path;
    }
    return QString();
}

void SaveAttachments(ArmCall& call)
{
    QString folder = Expand(call, 0);
    if (folder.size() < 2)
        folder = GetTempFolder();
    const QString pattern = Expand(call, 1);
    const QString list = zqGetData(call.Rec, kFilesField);
    QStringList saved;
    const int32_t n = AttachmentCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const QString stored = GetPar(list, QStringLiteral("file%1addedfrom").arg(i));
        if (!MatchWildcard(GetFileName(stored), pattern, true))
            continue;
        const int32_t id = ClampedInt32(ValD(GetPar(list, QStringLiteral("file%1id").arg(i))));
        const QString path = WriteNewFile(folder, SafeFileName(stored), ReadStoredFileBytes(id));
        if (!path.isEmpty())
            saved << QFileInfo(path).fileName();
    }
    call.Result = saved.join(QStringLiteral("\r\n"));
}

void DeleteAttachments(ArmCall& call)
{
    if (GetRecordAccessLevel(call.Rec, false, -1, -1) < 2)
        return;
    const QString pattern = Expand(call, 0);
    QString list = zqGetData(call.Rec, kFilesField);
    std::vector<int32_t> matching;
    for (int32_t i = AttachmentCount(list) - 1; i >= 0; --i)
        if (MatchWildcard(AttachmentName(list, i), pattern, true))
            matching.push_back(i);
    // Deleting frees the stored files at once: only after the change was allowed.
    if (!matching.empty() && !MayChange(call.Rec))
        return;
    DeleteEntries(list, matching);
    SetFieldData(call.Rec, kFilesField, list, false, false);
    if (!matching.empty())
        FilesChanged(call, false);
    call.Result = QString::number(matching.size());
}

void CreateAttachment(ArmCall& call)
{
    const QString name = SafeFileName(Expand(call, 0));
    const QString content = Expand(call, 1);
    const QString path = QDir(GetTempFolder()).filePath(name);
    QFile file(path);
    const QByteArray bytes = (content + QStringLiteral("\r\n")).toUtf8();
    // Only a file written whole is attached: a full disk shows at the flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        ScriptError(QStringLiteral("Error while creating attachment: ") + file.errorString());
        if (file.isOpen()) {
            file.close();
            QFile::remove(path);
        }
        return;
    }
    file.close();
    if (zqAddFileToRecord(call.Rec, path))
        FilesChanged(call, false);
}

void Links(ArmCall& call)
{
    const QString sub = call.Pars[0].left(3);
    QString links = zqGetData(call.Rec, kLinksField);
    QString result;
    auto eachGiven = [&](auto&& change) {
        for (const int32_t id : SplitIdList(GetSystemValue(&call.Ctx, call.Pars[1], false, false, false)))
            if (change(id))
                result += (result.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(id);
    };
    if (sub.isEmpty() || sub == QLatin1String("add")) {
        eachGiven([&](int32_t id) { return IdListAdd(links, id); });
    } else if (sub == QLatin1String("del")) {
        eachGiven([&](int32_t id) { return IdListRemove(links, id); });
    } else if (sub == QLatin1String("dea")) {
        result = links;
        links.clear();
    } else if (sub == QLatin1String("get")) {
        result = links;
    }
    // A refused write stores nothing, so nothing was linked.
    if (!SetFieldData(call.Rec, kLinksField, links, false, false)) {
        call.Result = QString();
        return;
    }
    FilesChanged(call, true);
    call.Result = result;
}

}  // namespace

void RunAttachmentActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("links"))
        Links(call);
    else if (code == QLatin1String("attach"))
        Attach(call);
    else if (code == QLatin1String("attach_create"))
        CreateAttachment(call);
    else if (code == QLatin1String("attach_del"))
        DeleteAttachments(call);
    else if (code == QLatin1String("attach_save"))
        SaveAttachments(call);
}
