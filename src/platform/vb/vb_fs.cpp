/*
 * Carries out the original's file and folder calls with Qt's QDir, QFile and QFileInfo. Paths are
 * first given forward slashes and matched component by component to what is on disk, so Qt gets a
 * spelling that exists. Dir and Kill split their pattern into folder and name and share one
 * listing routine. The only state kept here is the listing of the last Dir(pattern), which Dir()
 * steps through and ResetFsState clears. Failures raise errors, except in the whole-file save
 * functions at the end, which return false and take their path exactly as written.
 */
#include "platform/vb/vb_fs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_text.h"
#include "platform/vb/module_reset.h"

namespace vb {

namespace {

// The names are a snapshot, so files created or deleted while a caller walks the list do not shift
// its position. The started flag tells "never asked", where Dir() raises, from "nothing left",
// where it gives "".
struct FsState {
    QStringList listing;  // what Dir() still has to give
    qsizetype next = 0;
    bool started = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
// There is one for the whole process: a Dir(pattern) inside another Dir loop replaces the outer
// listing.
FsState& State()
{
    static FsState state;
    return state;
}

bool HasWildcard(const QString& s)
{
    return s.contains(u'*') || s.contains(u'?');
}

// File-name wildcards are the Like operator's '*' and '?' without case; its
// other special characters stand for themselves in a file name.
bool GlobMatch(QStringView name, QStringView pattern)
{
    // Like gives '[' and '#' a meaning of their own, so each is wrapped in brackets: "a#1*"
    // becomes "a[#]1*", which matches "a#1.txt" but not "a51.txt".
    QString escaped;
    escaped.reserve(pattern.size());
    for (QChar c : pattern) {
        if (c == u'[')
            escaped += QStringLiteral("[[]");
        else if (c == u'#')
            escaped += QStringLiteral("[#]");
        else
            escaped += c;
    }
    return Like(name.toString(), escaped, CompareMethod::Text);
}

bool IsHidden(const QString& name)
{
    return name.startsWith(u'.');
}

// Splits a pattern into the folder to list and the name pattern.
void SplitPattern(const QString& pattern, QString& folder, QString& name)
{
    QString p = NativePath(pattern);
    if (p.isEmpty() || p.endsWith(u'/'))
        p += u'*';
    const qsizetype slash = p.lastIndexOf(u'/');
    // A slash at index 0 needs its own case, because left(0) would give an empty folder instead of
    // the root.
    folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : p.left(slash));
    name = p.mid(slash + 1);
}

// A missing folder gives an empty list, not an error, so Kill has to test the folder itself before
// it calls this.
QStringList Listing(const QString& folder, const QString& namePattern, int attributes)
{
    QStringList out;
    const QString resolved = ResolvePath(folder);
    QDir dir(resolved);
    if (!dir.exists())
        return out;
    // Hidden and system entries are requested here so that the attribute tests in the loop decide
    // what is left out, not QDir.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString n = e.fileName();
        if (e.isDir() && !(attributes & vbDirectory))
            continue;
        if (IsHidden(n) && !(attributes & vbHidden))
            continue;
        if (FileNameMatches(n, namePattern))
            out.append(n);
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QString NextName()
{
    FsState& s = State();
    // The position stays at the end, so further calls keep giving "".
    if (s.next >= s.listing.size())
        return QString();
    return s.listing[s.next++];
}

// The result holds the resolved path; callers go on with its filePath(), since the path they were
// given may differ in case or slashes.
QFileInfo ExistingOrRaise(const QString& path, int error = kErrFileNotFound)
{
    const QFileInfo info(ResolvePath(NativePath(path)));
    if (!info.exists())
        RaiseError(error);
    return info;
}

// The path must not end in a slash: absoluteDir() of "a/b/" is "a/b" itself, not its parent.
void RequireParentFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        RaiseError(kErrPathNotFound);
}

}  // namespace

QString NativePath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString ResolvePath(const QString& path)
{
    const QString p = NativePath(path);
    // An exact spelling that exists wins and costs no folder listing, so "LOG" and "log" side by
    // side remain two separate files.
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(u'/');
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString base = current.isEmpty() ? QStringLiteral(".") : current;
        const QString exact =
            current.isEmpty() ? part : (current.endsWith(u'/') ? current + part : current + u'/' + part);
        QString chosen;
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            chosen = part;
        } else {
            // With "data/Log.txt" on disk, "DATA/log.TXT" finds "data" in the listing of ".", then
            // "Log.txt" in the listing of "data".
            const QStringList names =
                QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
                return n.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it == names.end()) {  // the rest does not exist: keep it as written
                // Keeping the tail lets a new file land in an existing folder: "DATA/New.txt"
                // becomes "data/New.txt" when only "data" exists.
                QStringList rest = parts.mid(i);
                return (current.isEmpty() ? QString() : (current.endsWith(u'/') ? current : current + u'/')) +
                       rest.join(u'/') + (p.endsWith(u'/') ? QStringLiteral("/") : QString());
            }
            chosen = *it;
        }
        current = current.isEmpty() ? chosen
                                    : (current.endsWith(u'/') ? current + chosen : current + u'/' + chosen);
    }
    if (p.endsWith(u'/') && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

bool FileNameMatches(const QString& name, const QString& pattern)
{
    // Has to come first: as an ordinary wildcard pattern "*.*" would demand a dot and miss
    // "README".
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // A final dot means an empty extension and is dropped, so "readme." finds "readme".
    if (pattern.endsWith(u'.') && !pattern.endsWith(u"*."))
        return GlobMatch(name, QStringView(pattern).chopped(1));
    if (pattern.endsWith(u"*."))
        return !name.contains(u'.') && GlobMatch(name, QStringView(pattern).chopped(1));
    return GlobMatch(name, pattern);
}

QString Dir(const QString& pattern, int attributes)
{
    FsState& s = State();
    // The old listing goes before the search starts, so a search that finds nothing also ends it,
    // and a following Dir() gives "" instead of raising.
    s = FsState();
    s.started = true;
    QString folder, name;
    SplitPattern(pattern, folder, name);
    if (attributes == vbVolume)
        return QString();  // no volume labels here
    if (!HasWildcard(name)) {
        // One name: it exists (as a file, or a folder when asked for) or not.
        const QFileInfo info(ResolvePath(folder + u'/' + name));
        // A single hit is returned without entering the listing, so the next Dir() gives "". The
        // name comes back in its spelling on disk.
        if (!info.exists() || (info.isDir() && !(attributes & vbDirectory)))
            return QString();
        if (IsHidden(info.fileName()) && !(attributes & vbHidden))
            return QString();
        return info.fileName();
    }
    s.listing = Listing(folder, name, attributes);
    return NextName();
}

QString Dir()
{
    if (!State().started)
        RaiseError(kErrInvalidCall);
    return NextName();
}

void Kill(const QString& pattern)
{
    // The Dir listing is not touched, so a loop over Dir() may call Kill on each name it gets.
    QString folder, name;
    SplitPattern(pattern, folder, name);
    QStringList victims;
    if (HasWildcard(name)) {
        const QString resolved = ResolvePath(folder);
        // Only a wildcard pattern reports a missing folder as 76; a single name in a missing
        // folder ends as 53 below.
        if (!QDir(resolved).exists())
            RaiseError(kErrPathNotFound);
        for (const QString& n : Listing(resolved, name, vbHidden))
            victims.append(resolved + u'/' + n);
    } else {
        const QFileInfo info(ResolvePath(folder + u'/' + name));
        if (info.exists() && !info.isDir())
            victims.append(info.filePath());
    }
    if (victims.isEmpty())
        RaiseError(kErrFileNotFound);
    // The first file that cannot be removed ends the loop; those before it are already gone.
    for (const QString& v : victims)
        if (!QFile::remove(v))
            RaiseError(kErrPathFileAccess);
}

void FileCopy(const QString& source, const QString& destination)
{
    const QFileInfo from = ExistingOrRaise(source);
    if (from.isDir())
        RaiseError(kErrFileNotFound);
    // Because the target is resolved, copying to "LOG.TXT" replaces an existing "log.txt" and
    // keeps the spelling on disk.
    const QString to = ResolvePath(NativePath(destination));
    RequireParentFolder(to);
    if (QFileInfo(to).isDir())
        RaiseError(kErrPathFileAccess);
    if (QFileInfo::exists(to) && !QFile::remove(to))
        RaiseError(kErrPermissionDenied);
    if (!QFile::copy(from.filePath(), to))
        RaiseError(kErrPathFileAccess);
}

void Name(const QString& oldPath, const QString& newPath)
{
    const QFileInfo from = ExistingOrRaise(oldPath);
    const QString to = ResolvePath(NativePath(newPath));
    // A change of case only is a rename of the same file.
    const bool sameFile =
        QFileInfo(to).exists() && QFileInfo(to).canonicalFilePath() == from.canonicalFilePath();
    if (QFileInfo::exists(to) && !sameFile)
        RaiseError(kErrFileAlreadyExists);
    RequireParentFolder(to);
    // Renaming "log.txt" to "LOG.TXT" resolves the new path back to "log.txt", so the file name is
    // taken again from newPath; otherwise the new case would be lost.
    const QString target =
        sameFile ? QFileInfo(to).absolutePath() + u'/' + QFileInfo(NativePath(newPath)).fileName() : to;
    const bool ok =
        from.isDir() ? QDir().rename(from.filePath(), target) : QFile::rename(from.filePath(), target);
    if (!ok)
        RaiseError(kErrPathFileAccess);
}

void MkDir(const QString& path)
{
    const QString p = ResolvePath(NativePath(path));
    if (QFileInfo::exists(p))
        RaiseError(kErrPathFileAccess);
    // Without cleanPath, "new/" would make the parent check look for "new" itself and raise 76.
    RequireParentFolder(QDir::cleanPath(p));
    if (!QDir().mkdir(p))
        RaiseError(kErrPathFileAccess);
}

void RmDir(const QString& path)
{
    const QFileInfo info = ExistingOrRaise(path, kErrPathNotFound);
    if (!info.isDir())
        RaiseError(kErrPathNotFound);
    // Hidden names count as content, so a folder holding only ".cfg" raises 75.
    if (!QDir(info.filePath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        RaiseError(kErrPathFileAccess);
    if (!QDir().rmdir(info.filePath()))
        RaiseError(kErrPathFileAccess);
}

qint64 FileLen(const QString& path)
{
    const QFileInfo info = ExistingOrRaise(path);
    return info.isDir() ? 0 : info.size();
}

double FileDateTime(const QString& path)
{
    const QFileInfo info = ExistingOrRaise(path);
    return ToAutomationDate(info.lastModified());
}

int GetAttr(const QString& path)
{
    const QFileInfo info = ExistingOrRaise(path);
    // The flags add up: a read-only file named ".cfg" gives 32 + 1 + 2 = 35.
    int a = info.isDir() ? vbDirectory : vbArchive;
    if (!(info.permissions() & QFileDevice::WriteOwner))
        a |= vbReadOnly;
    if (IsHidden(info.fileName()))
        a |= vbHidden;
    return a;
}

void SetAttr(const QString& path, int attributes)
{
    const QFileInfo info = ExistingOrRaise(path);
    QFileDevice::Permissions perms = info.permissions();
    // Setting read-only takes the write right from everyone, but clearing it gives it back to the
    // owner alone: rw-rw-r-- becomes r--r--r--, then rw-r--r--.
    if (attributes & vbReadOnly)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (!QFile::setPermissions(info.filePath(), perms))
        RaiseError(kErrPathFileAccess);
}

QString CurDir()
{
    return QDir::currentPath();
}

void ChDir(const QString& path)
{
    // The current folder belongs to the whole process, so a change alters what relative paths mean
    // in all the calls above.
    const QString p = ResolvePath(NativePath(path));
    if (!QFileInfo(p).isDir() || !QDir::setCurrent(p))
        RaiseError(kErrPathNotFound);
}

void ResetFsState()
{
    State() = FsState();
}

bool SaveTargetUsable(const QString& path)
{
    const QFileInfo target(path);
    return !path.isEmpty() && (!target.exists() || target.isFile());
}

bool CommitWhole(QSaveFile& file)
{
    if (!file.isOpen())
        return false;
    // Tested again at the end because the target may have changed since the file was opened, and a
    // caller may bring a QSaveFile that never went through WriteFileWhole.
    if (!SaveTargetUsable(file.fileName())) {
        file.cancelWriting();
        return false;
    }
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteFileWhole(const QByteArray& bytes, const QString& path)
{
    if (!SaveTargetUsable(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write is given up at once; the temporary file is discarded with the QSaveFile and
    // the target keeps its old content.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return CommitWhole(file);
}

}  // namespace vb

ZYM_REGISTER_RESET(kResetPlatform, vb::ResetFsState)
