// The file actions: scripts write, read, inspect, rename, create, delete, copy and list files
// and folders. Text files are single-byte text in the ANSI code page, written with CR LF and
// read with CR LF or LF. A relative path is taken inside the open database's folder, never
// the program's working folder.
#include "actions/file_actions.h"

#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "data/template_fill.h"
#include "engine/model/element_lookups.h"
#include "engine/database/database_close.h"
#include "engine/model/model_types.h"
#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "startup/known_folders.h"
#include "startup/program_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

QString Expanded(const ArmCall& call, size_t index)
{
    return FillTemplateText(call.Pars[index], call.Rec, &call.Ctx, true).trimmed();
}

bool SwitchOn(const QString& raw)
{
    return raw.left(3) == QLatin1String("yes");
}

QString ErrorText(int number)
{
    return QString::number(number) + QLatin1Char(' ') + vb::ErrorDescription(number);
}

// The run-time error an operating-system failure stands for.
int ErrorOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return vb::kErrFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
        return vb::kErrPermissionDenied;
    case EEXIST:
    case ENOTEMPTY:
        return vb::kErrFileAlreadyExists;
    case EXDEV:
        return vb::kErrRenameAcrossDrives;
    case ENOSPC:
        return vb::kErrDiskFull;
    default:
        return vb::kErrPathFileAccess;
    }
}

// False, with a script error, for a folder that file actions never empty or remove.
bool FolderMayBeEmptied(const QString& folder)
{
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return true;  // nothing there: the operation itself fails
    if (!IsProtectedFolder(canonical))
        return true;
    ScriptError(ReplaceStar(GetText(8900, 3), canonical));
    return false;
}

void WriteTextFile(ArmCall& call)
{
    const QString path = ResolveScriptPath(Expanded(call, 0));
    const QFileInfo info(path);
    // A device or a pipe is no text file: writing to one could hang or reach hardware.
    if (path.isEmpty() || (info.exists() && !info.isFile())) {
        call.Result = QStringLiteral("0");
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        call.Result = QStringLiteral("0");
        return;
    }
    const QByteArray bytes = vb::ToAnsi(Expanded(call, 1)) + "\r\n";
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    call.Result = written && file.error() == QFileDevice::NoError ? QStringLiteral("1") : QStringLiteral("0");
}

void ReadTextFile(ArmCall& call)
{
    const QString path = ResolveScriptPath(Expanded(call, 0));
    const double limit = ValD(FillTemplateText(call.Pars[1], call.Rec, &call.Ctx, true));
    call.Result.clear();
    int error = 0;
    QString lines;
    const QFileInfo info(path);
    if (!info.exists()) {
        error = vb::kErrFileNotFound;
    } else if (!info.isFile()) {
        error = vb::kErrBadFileNameOrNumber;
    } else if (info.size() > kReadFileCap) {
        error = vb::kErrOutOfMemory;
    } else {
        // The file is closed when it goes out of scope, on every way out.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.error() == QFileDevice::PermissionsError ? vb::kErrPermissionDenied
                                                                  : vb::kErrPathFileAccess;
        } else {
            const QByteArray bytes = file.readAll();
            if (bytes.size() > kReadFileCap)
                error = vb::kErrOutOfMemory;
            else if (bytes.isEmpty())
                error = vb::kErrInputPastEnd;  // the first line read meets the end
            else
                lines = JoinTextLines(bytes, limit > 0 ? static_cast<qint64>(std::floor(limit)) : 0);
        }
    }
    if (error != 0) {
        ScriptError(QStringLiteral("Error reading file: '") + path + QStringLiteral("' ") + ErrorText(error));
        return;
    }
    call.Result = lines;
}

void ReadFileProperty(ArmCall& call)
{
    const QString path = ResolveScriptPath(Expanded(call, 0));
    call.Result.clear();
    const QFileInfo info(path);
    // A search of normal files: folders, devices and hidden (dot) files are not found.
    if (path.isEmpty() || !info.isFile() || info.fileName().startsWith(QLatin1Char('.')))
        return;
    const QString mode = call.Pars[1].left(3);
    if (mode.isEmpty() || mode == QLatin1String("siz")) {
        call.Result = QString::number(info.size());
    } else if (mode == QLatin1String("exi")) {
        call.Result = QStringLiteral("1");
    } else if (mode == QLatin1String("mdd") || mode == QLatin1String("mdt")) {
        const QDateTime changed = info.lastModified();
        if (!changed.isValid()) {
            ScriptError(QStringLiteral("Error reading file attribute: ") + ErrorText(vb::kErrPathFileAccess));
            return;
        }
        if (mode == QLatin1String("mdd")) {
            const QDate d = changed.date();
            call.Result = vb::FormatDate(vb::DateSerial(d.year(), d.month(), d.day()), ShortDateForm());
        } else {
            const QTime t = changed.time();
            call.Result =
                vb::FormatDate(vb::TimeSerial(t.hour(), t.minute(), t.second()), QStringLiteral("Long Time"));
        }
    } else if (mode == QLatin1String("wri")) {
        call.Result = CheckFileAccess(path, true, true, true) ? QStringLiteral("1") : QStringLiteral("0");
    } else if (mode == QLatin1String("ims")) {
        // The header alone gives the size: the picture is never decoded.
        QImageReader reader(path);
        const QSize size = reader.size();
        call.Result = size.isValid() && reader.canRead()
                          ? QString::number(size.width()) + QLatin1Char(' ') + QString::number(size.height())
                          : QStringLiteral("0");
    } else {
        call.Result = QStringLiteral("0");
    }
}

void RenameFile(ArmCall& call)
{
    const QString from = ResolveScriptPath(Expanded(call, 0));
    const QString to = ResolveScriptPath(Expanded(call, 1));
    const int error = RenameWithoutReplace(from, to);
    if (error == 0)
        return;  // the result stays "0"
    call.Result.clear();
    ScriptError(QStringLiteral("Error renaming file : ") + ErrorText(error));
}

void MakeFolder(ArmCall& call)
{
    const QString path = ResolveScriptPath(Expanded(call, 0));
    call.Result = !path.isEmpty() && QDir().mkdir(path) ? QStringLiteral("1") : QStringLiteral("0");
}

void RemoveFolder(ArmCall& call)
{
    const QString path = ResolveScriptPath(Expanded(call, 0));
    call.Result = QStringLiteral("0");
    if (path.isEmpty() || !FolderMayBeEmptied(path))
        return;
    // rmdir removes an empty folder only, and never follows a link to one.
    if (::rmdir(QFile::encodeName(path).constData()) == 0)
        call.Result = QStringLiteral("1");
}

void BulkOperation(ArmCall& call)
{
    const QString& code = call.Code;
    const QString folderText = Expanded(call, 0);
    // An empty folder stays empty: the operation refuses it with its own report.
    const QString folder = folderText.isEmpty() ? QString() : ResolveScriptPath(folderText);
    bool ok = false;
    if (code == QLatin1String("deletefiles")) {
        const bool subfolders = SwitchOn(call.Pars[2]);
        if (subfolders && !folder.isEmpty() && !FolderMayBeEmptied(folder)) {
            call.Result = QStringLiteral("0");
            return;
        }
        ok = DoFileOperation(folder, QString(), Expanded(call, 1), QStringLiteral("kill"), subfolders, false);
    } else if (code == QLatin1String("copyfiles")) {
        const QString targetText = Expanded(call, 1);
        const QString target = targetText.isEmpty() ? QString() : ResolveScriptPath(targetText);
        ok = DoFileOperation(folder, target, Expanded(call, 2), QStringLiteral("copy"),
                             SwitchOn(call.Pars[3]), false);
    } else {
        FileOperations().FileListResult.clear();
        ok = DoFileOperation(folder, QString(), Expanded(call, 1), QStringLiteral("listfiles"),
                             SwitchOn(call.Pars[2]), false);
        call.Result = ok ? FileOperations().FileListResult : QString();
        FileOperations().FileListResult.clear();
        return;
    }
    call.Result = ok ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

bool IsProtectedFolder(const QString& canonical)
{
    if (canonical == QLatin1String("/") || canonical == QDir(QDir::homePath()).canonicalPath())
        return true;
    static const char* const kSystem[] = {"/bin", "/boot", "/dev", "/etc", "/opt", "/proc", "/root",
                                          "/run", "/sbin", "/srv", "/sys", "/usr", "/var"};
    for (const char* folder : kSystem)
        if (canonical == QLatin1String(folder))
            return true;
    // /lib, /lib32, /lib64, /libx32 and the like.
    return canonical.startsWith(QLatin1String("/lib")) && canonical.indexOf(QLatin1Char('/'), 1) < 0;
}

QString ResolveScriptPath(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    const QString db = OpenDatabasePath();
    // Without a database the program's own temp folder (made private to this run) takes the
    // file, never the shared one where anybody may have put a file or a link of that name;
    // without that folder the path is refused. A closed database keeps its path, but its
    // folder is no longer the script's.
    const QString base = db.isEmpty() ? GetTempFolder() : QFileInfo(db).absolutePath();
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(path);
}

QString JoinTextLines(const QByteArray& bytes, qint64 limit)
{
    // The text ends where the limit-th line ends, else before the file's last line end.
    qsizetype stop = bytes.size();
    if (limit > 0) {
        qsizetype at = -1;
        qint64 n = 0;
        while (n < limit) {
            const qsizetype next = bytes.indexOf('\n', at + 1);
            if (next < 0)
                break;
            at = next;
            ++n;
        }
        if (n == limit)
            stop = at;
    }
    if (stop == bytes.size() && stop > 0 && bytes[stop - 1] == '\n')
        --stop;
    if (stop > 0 && stop < bytes.size() && bytes[stop] == '\n' && bytes[stop - 1] == '\r')
        --stop;
    const QByteArrayView text(bytes.constData(), stop);
    // Lines ended by LF alone are joined by CR LF like the others; one decoding for all.
    qsizetype lone = -1;
    for (qsizetype at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') {
            lone = at;
            break;
        }
    if (lone < 0)
        return vb::FromAnsi(text.toByteArray());
    QByteArray joined;
    joined.reserve(stop + stop / 16);
    qsizetype from = 0;
    for (qsizetype at = lone; at >= 0; at = text.indexOf('\n', at + 1)) {
        joined.append(text.sliced(from, at - from));
        if (at == 0 || text[at - 1] != '\r')
            joined.append('\r');
        joined.append('\n');
        from = at + 1;
    }
    joined.append(text.sliced(from));
    return vb::FromAnsi(joined);
}

int RenameWithoutReplace(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return vb::kErrBadFileNameOrNumber;
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int refused = errno;
    if (refused != EINVAL && refused != ENOSYS && refused != ENOTSUP)
        return ErrorOfErrno(refused);
    // A file system without the flag: a new name that fails when it exists, then the old one goes.
    if (::link(a.constData(), b.constData()) != 0)
        return ErrorOfErrno(errno);
    if (::unlink(a.constData()) != 0) {
        const int error = errno;
        ::unlink(b.constData());
        return ErrorOfErrno(error);
    }
    return 0;
}

void RunFileActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("writefile"))
        WriteTextFile(call);
    else if (code == QLatin1String("readfile"))
        ReadTextFile(call);
    else if (code == QLatin1String("readfilea"))
        ReadFileProperty(call);
    else if (code == QLatin1String("namefile"))
        RenameFile(call);
    else if (code == QLatin1String("dircreate"))
        MakeFolder(call);
    else if (code == QLatin1String("dirdelete"))
        RemoveFolder(call);
    else
        BulkOperation(call);
}
