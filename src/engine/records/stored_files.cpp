/*
 * Moves files between the disk and the elements of the database, and keeps the icon list in the
 * head in step with them. Storing goes through StoreFileEl, which hands the work to the storage
 * remote when the model is a network client and otherwise does it locally. After a replacement or
 * deletion, NoteFileElChanged drops what was cached for the element. Reading starts from a
 * record's property text, which yields an ID and a source path, and ends in ExtractFileEl, where
 * the policy text decides the target name and what happens when it is taken. Icon changes count
 * only once the head is saved, so a failed save is rolled back.
 */
#include "engine/records/stored_files.h"

#include "platform/storage/storage_remote.h"
#include "common/number_text_helpers.h"
#include "startup/startup_hooks.h"
#include "engine/report_model/save_report.h"
#include "engine/model/element_lookups.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/records/opened_files.h"
#include "engine/database/serializer.h"
#include "common/number_text.h"
#include "platform/storage/storage_library.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// StorePictureFile refuses a new icon once the head lists this many.
constexpr int kMaxIcons = 254;

// The text after the last "." of a name, unless a folder separator follows it.
QString FileExt(const QString& name)
{
    // "a.tar.gz" gives "gz", while "dir.x/file" gives an empty text because its last dot belongs
    // to the folder.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString rest = name.mid(dot + 1);
    if (rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('\\')))
        return QString();
    return rest;
}

QString NamePart(const QString& path)
{
    // Without a separator the larger position is -1, so the cut falls at 0 and the whole text is
    // the name; a path ending in a separator gives an empty name.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString WithSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

// Creates folder + name, or a free variant of it, without following a link or overwriting
// anything that appeared meanwhile; the path written, "" when nothing could be.
QString CreateFreeFile(const QString& folder, const QString& name, mode_t mode, int& fd)
{
    // The number goes before the extension: when "report.pdf" is taken, the next tries are "report
    // (2).pdf", "report (3).pdf" and so on up to 9999.
    const QString ext = FileExt(name);
    const QString stem = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name
                                         : stem + QStringLiteral(" (%1)").arg(n) +
                                               (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
        const QString path = folder + candidate;
        // O_EXCL makes the check and the creation one step, so two writers cannot both get the
        // same name, and a link at that place counts as taken.
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode);
        if (fd >= 0)
            return path;
        // Only a taken name is worth another try; an error such as a missing folder would come
        // back for each variant.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

bool ClientRun(int32_t operation, const QString& path, int32_t& id, const QString& progressText)
{
    int32_t answer = 0;
    // A negative answer means the operation is still running and carries the progress as its
    // absolute value, so the call is repeated until the answer is 0 or above.
    while ((answer = StorageRemoteFileOperation(operation, path, id)) < 0)
        StartupCalls().ShowProgress(QString::number(-answer), progressText, false);
    if (!progressText.isEmpty())
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    // For an add, the positive answer is the new element's ID; for other operations id stays as
    // the caller gave it.
    if (answer > 0 && operation == kStoreFileAdd)
        id = answer;
    return answer > 0;
}

}  // namespace

// Returns true only when the operation succeeded. With keepCopy, a replacement leaves the
// temporary copy, the opened-file entry and the cached slot and type as they are.
bool StoreFileEl(int16_t mode, const QString& path, int32_t& id, bool keepCopy)
{
    if (Model().NetMode == kNetClient) {
        switch (mode) {
        case kStoreFileAdd:
            return ClientRun(1, path, id, GetText(2590, 0));
        case kStoreFileReplace: {
            const bool ok = ClientRun(2, path, id, GetText(2590, 1));
            if (ok && !keepCopy)
                NoteFileElChanged(id, path);
            return ok;
        }
        case kStoreFileDelete: {
            const bool ok = StorageRemoteFileOperation(3, QString(), id) > 0;
            if (ok)
                NoteFileElChanged(id, QString());
            return ok;
        }
        default:
            return false;
        }
    }
    switch (mode) {
    case kStoreFileAdd:
        // The ID is an output here, so whatever the caller left in it is cleared before the file
        // is written.
        id = 0;
        if (!CheckSaved(ffOutFile(id, path)))
            return false;
        SetElementType(id, -1);
        return true;
    case kStoreFileReplace:
        if (!CheckSaved(ffUpdateFile(id, path)))
            return false;
        if (!keepCopy)
            NoteFileElChanged(id, path);
        return true;
    case kStoreFileDelete:
        DeleteEl(id);
        // The empty path tells the refresh that no new source file exists.
        NoteFileElChanged(id, QString());
        return true;
    default:
        return false;
    }
}

// Must follow each change of a stored file's content, because ExtractFileEl uses an existing
// temporary copy without comparing it with the element.
void NoteFileElChanged(int32_t id, const QString& newSourcePath)
{
    RefreshTempCopy(id, newSourcePath);
    RemoveOpenedFile(id);
    SetElementSlot(id, -1);
    SetElementType(id, -1);
}

void StorePictureFile(const QString& path, const QString& name)
{
    DatabaseDef& d = Model().DatabaseNow;
    if (d.IconCount >= kMaxIcons) {
        ShowMessage(GetText(1011, 1), 16, QString());
        return;
    }
    QString iconName = name;
    if (iconName.size() < 2) {
        const double seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        // At 01:00:00.250 the name starts with "<ico>3600.25"; the 17 random characters after it,
        // with codes 32 to 111, keep icons added at the same moment apart.
        iconName = QStringLiteral("<ico>") + QString::number(seconds, 'f', 2);
        for (int i = 0; i < 17; ++i)
            iconName += QChar(32 + QRandomGenerator::global()->bounded(80));
    }
    const size_t at = static_cast<size_t>(d.IconCount);
    int32_t id = 0;
    if (!StoreFileEl(kStoreFileAdd, path, id, false))
        return;
    // The entry goes into the first free slot and the count is raised before saving, because
    // SaveHeadEl writes the head as it stands in memory.
    d.IconNames[at] = iconName;
    d.IconIDs[at] = id;
    ++d.IconCount;
    // The library lists only what the head in the file lists.
    if (!SaveHeadEl(d)) {
        // Undoes the entry in memory and deletes the element just stored, which would otherwise
        // stay in the file with no list naming it.
        --d.IconCount;
        d.IconNames[at].clear();
        d.IconIDs[at] = 0;
        DeleteEl(id);
    }
}

void DeleteIcon(int32_t index)
{
    DatabaseDef& d = Model().DatabaseNow;
    if (index < 0 || index >= d.IconCount || index >= kFixedTableSlots)
        return;
    // The head stops naming the icon before its element goes, so that a failed write never
    // leaves the head naming an element that is gone.
    const std::vector<QString> names = d.IconNames;
    // Whole copies are kept because the shift below overwrites entries, so raising the count again
    // would not bring the old list back.
    const std::vector<int32_t> ids = d.IconIDs;
    const int32_t id = d.IconIDs[static_cast<size_t>(index)];
    // Closes the gap: deleting index 1 of 4 moves 2 to 1 and 3 to 2. The last slot keeps its old
    // content but lies beyond the lowered count.
    for (int32_t i = index; i + 1 < d.IconCount; ++i) {
        d.IconNames[static_cast<size_t>(i)] = d.IconNames[static_cast<size_t>(i + 1)];
        d.IconIDs[static_cast<size_t>(i)] = d.IconIDs[static_cast<size_t>(i + 1)];
    }
    --d.IconCount;
    if (!SaveHeadEl(d)) {
        ++d.IconCount;
        d.IconNames = names;
        d.IconIDs = ids;
        return;
    }
    DeleteEl(id);
}

// Names are compared exactly, with case, and the first of several equal names wins.
int32_t GetLibraryPictureID(const QString& name, bool missingAsMinus1)
{
    const DatabaseDef& d = Model().DatabaseNow;
    for (int32_t i = 0; i < d.PictureCount && i < kFixedTableSlots; ++i)
        if (d.PictureNames[static_cast<size_t>(i)] == name)
            return d.PictureIds[static_cast<size_t>(i)];
    return missingAsMinus1 ? -1 : d.PictureIds[0];
}

// Both the source key and a positive ID are needed, so a text with "file_id" 0 describes no file.
bool IsFileRecord(const QString& propertyText)
{
    return propertyText.contains(QLatin1String("file_addedfrom")) &&
           GetParLong(propertyText, QStringLiteral("file_id")) > 0;
}

// Day comes before month in the parameters but after it in the text: (2024, 5, 3, 14, 7, 9) gives
// "2024-03-05 14:07:09".
QString FormatFileTime(int16_t year, int16_t day, int16_t month, int16_t hour, int16_t minute, int16_t second)
{
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QString SetFileRecordInfo(const QString& sourcePath, int32_t id)
{
    QString pars;
    SetPar(pars, QStringLiteral("file_id"), QString::number(id));
    SetPar(pars, QStringLiteral("file_addedfrom"), sourcePath);
    // The time is added only while the source file can still be found, and in UTC, so the text
    // does not depend on the local time zone.
    if (FileExists(sourcePath)) {
        const QDateTime t = QFileInfo(sourcePath).lastModified().toUTC();
        SetPar(pars, QStringLiteral("file_modified"),
               FormatFileTime(static_cast<int16_t>(t.date().year()), static_cast<int16_t>(t.date().day()),
                              static_cast<int16_t>(t.date().month()), static_cast<int16_t>(t.time().hour()),
                              static_cast<int16_t>(t.time().minute()),
                              static_cast<int16_t>(t.time().second())));
    }
    return pars;
}

QString SafeAttachmentName(const QString& name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name)
        if (c.unicode() >= 32 && c.unicode() != 127 && c != QLatin1Char('/') && c != QLatin1Char('\\'))
            clean += c;
    // "." and ".." name folders, so they are replaced just like a name with nothing left.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        return QStringLiteral("attachment");
    // Room for " (nnnn)" within the 255 bytes a file name may have.
    constexpr int kMaxNameBytes = 240;
    // The limit counts encoded bytes, not characters, since one accented letter can take two or
    // more.
    if (QFile::encodeName(clean).size() <= kMaxNameBytes)
        return clean;
    const QString ext = FileExt(clean);
    // A short extension survives the cut, so 300 letters "a" with ".pdf" end as 236 letters and
    // ".pdf". An ending of more than 16 characters is treated as part of the name and cut with it.
    const QString tail = ext.isEmpty() || ext.size() > 16 ? QString() : QLatin1Char('.') + ext;
    QString stem = clean.left(clean.size() - tail.size());
    while (!stem.isEmpty() && QFile::encodeName(stem + tail).size() > kMaxNameBytes)
        stem.chop(1);
    // The loop drops one UTF-16 unit at a time and may stop in the middle of a surrogate pair; the
    // remaining half is no valid character.
    if (!stem.isEmpty() && stem.back().isHighSurrogate())
        stem.chop(1);
    return stem + tail;
}

QString WriteStoredFileFresh(int32_t id, const QString& folder, const QString& name, int mode)
{
    QByteArray content;
    // The content is read before the file is created, so a failed read leaves no empty file
    // behind.
    if (!StorageReadStoredFile(id, content))
        return QString();
    int fd = -1;
    const QString path = CreateFreeFile(WithSeparator(folder), name, static_cast<mode_t>(mode), fd);
    if (path.isEmpty())
        return QString();
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        // One write may take fewer bytes than asked: after 4 of 10, the next turn starts at the
        // fifth byte with 6 left. An interrupted call is simply repeated. Empty content skips the
        // loop and gives an empty file.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    ::close(fd);
    // A partly written file is removed, so a path returned to the caller stands for the whole
    // content.
    if (left > 0) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

// File number 2 is read from "file2id" and "file2addedfrom"; a negative number uses the keys
// without a number.
QString GetAttachedFile(const QString& propertyText, int32_t fileNumber, const QString& folder,
                        const QString& policy)
{
    QString idKey = QStringLiteral("file_id");
    QString fromKey = QStringLiteral("file_addedfrom");
    if (fileNumber >= 0) {
        idKey = QStringLiteral("file%1id").arg(fileNumber);
        fromKey = QStringLiteral("file%1addedfrom").arg(fileNumber);
    }
    const int32_t id = DoubleToLong(ValD(GetPar(propertyText, idKey)));
    return ExtractFileEl(id, GetPar(propertyText, fromKey), folder, policy);
}

// sourceOrTarget supplies only an extension or a file name, except under "use_fname", where it is
// the full path to write to. A policy not known here writes nothing and returns the folder.
QString ExtractFileEl(int32_t id, const QString& sourceOrTarget, const QString& folder, const QString& policy)
{
    // A folder text of fewer than 2 characters counts as none given and means the temp folder.
    const QString dir = folder.size() >= 2 ? WithSeparator(folder) : WithSeparator(GetTempFolder());
    if (policy.isEmpty()) {
        // The ID makes the name unique within the database, so element 12 from "plan.pdf" becomes
        // "f12.pdf" and later calls find that copy again.
        const QString name = QStringLiteral("f%1.").arg(id) + FileExt(sourceOrTarget);
        if (!QFileInfo::exists(dir + name))
            ffInFile(id, dir + name);
        return dir + name;
    }
    if (policy == QLatin1String("save_old_names_or_cancel")) {
        // Only a plain file name of the folder is written: "..", an empty name or one that
        // would have to be mended names no file there.
        const QString name = NamePart(sourceOrTarget);
        if (SafeAttachmentName(name) != name)
            return QString();
        const QString target = dir + name;
        if (!QFileInfo::exists(target)) {
            ffInFile(id, target);
        } else if (ShowMessage(ReplaceStar(GetText(502, 1), name), kMsgYesNoCancel | kMsgQuestion,
                               QString()) == kMsgYes) {
            if (QFile::remove(target))
                ffInFile(id, target);
            else
                ShowMessage(ReplaceStar(GetText(502, 2), name), kMsgExclamation, QString());
        }
        return target;
    }
    if (policy == QLatin1String("try_save_old_name")) {
        // Copies in our own temp folder are the user's alone; saved copies follow the umask.
        const bool temp = WithSeparator(GetTempFolder()) == dir;
        return WriteStoredFileFresh(id, dir, SafeAttachmentName(NamePart(sourceOrTarget)),
                                    temp ? 0600 : 0666);
    }
    if (policy == QLatin1String("use_fname"))
        return ffInFile(id, sourceOrTarget) ? sourceOrTarget : QString();
    return dir;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray GetFileRecordBytes(const QString& propertyText, bool* isFile)
{
    const bool described = IsFileRecord(propertyText);
    // Set before any reading, so the caller can tell a text without a file from a file without
    // content.
    if (isFile != nullptr)
        *isFile = described;
    if (!described)
        return QByteArray();
    return ReadFileBytes(GetAttachedFile(propertyText, -1, QString(), QString()));
}
