#include "startup/known_folders.h"

#include "platform/vb/vb_error.h"

#include "common/wildcard.h"
#include "startup/startup_hooks.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

#include <stdexcept>

#include <unistd.h>
#include "platform/vb/module_reset.h"

namespace {
FileOperationState& Instance()
{
    static FileOperationState state;
    return state;
}

struct SpecialFolder {
    int32_t code;
    QStandardPaths::StandardLocation location;
};

// The shell folder codes the program uses, by their meaning on this system.
const SpecialFolder kSpecialFolders[] = {
    {0, QStandardPaths::DesktopLocation},      {5, QStandardPaths::DocumentsLocation},
    {13, QStandardPaths::MusicLocation},       {14, QStandardPaths::MoviesLocation},
    {16, QStandardPaths::DesktopLocation},     {26, QStandardPaths::GenericDataLocation},
    {28, QStandardPaths::GenericDataLocation}, {32, QStandardPaths::GenericCacheLocation},
    {39, QStandardPaths::PicturesLocation},    {40, QStandardPaths::HomeLocation},
};

float SecondsSinceMidnight()
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

// A failed step of a file operation: the error number of the run-time table, with the path.
vb::VbError FileOpError(int number, const QString& path)
{
    return vb::VbError(number, vb::ErrorDescription(number) + QStringLiteral(": ") + path);
}

QString StripTrailingSeparator(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path.left(path.size() - 1);
    return path;
}

void CloseProgressIfLong(bool nested)
{
    if (!nested && SecondsSinceMidnight() - Instance().FileOpStartTime > 2)
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

int ProgressTextItem(const QString& operation)
{
    if (operation == QLatin1String("copy"))
        return 0;
    if (operation == QLatin1String("listfiles"))
        return 1;
    return 2;
}

// A mask as the walk tests it: file names are matched without case, and "*.*" takes names
// without a dot too, as the masks of stored scripts expect. "*" and "*.ext" are told apart
// once, so that a walk over many files compares each name only once.
class FileMask {
public:
    explicit FileMask(const QString& mask)
        : lower_(mask.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : mask.toLower())
    {
        const QString t = lower_.trimmed();
        all_ = t.isEmpty() || t == QLatin1String("*");
        const QString rest = lower_.mid(1);
        suffix_ = lower_.startsWith(QLatin1Char('*')) && !rest.contains(QLatin1Char('*')) &&
                  !rest.contains(QLatin1Char('?'));
    }
    bool Matches(const QString& name) const
    {
        if (all_)
            return true;
        if (suffix_)
            return name.size() >= lower_.size() - 1 &&
                   QStringView(name)
                           .right(lower_.size() - 1)
                           .compare(QStringView(lower_).mid(1), Qt::CaseInsensitive) == 0;
        return MatchWildcard(name.toLower(), lower_, true);
    }

private:
    QString lower_;
    bool all_ = false;
    bool suffix_ = false;
};

// A link is copied as the link itself, never as what it points at.
void Replace(const QString& from, const QString& to)
{
    const QFileInfo old(to);
    if ((old.exists() || old.isSymLink()) && !QFile::remove(to))
        throw FileOpError(vb::kErrPermissionDenied, to);
    const QFileInfo source(from);
    if (source.isSymLink()) {
        const QByteArray target = QFile::encodeName(source.symLinkTarget());
        char raw[4096];
        const ssize_t n = ::readlink(QFile::encodeName(from).constData(), raw, sizeof raw);
        const QByteArray linked = n > 0 && n < static_cast<ssize_t>(sizeof raw) ? QByteArray(raw, n) : target;
        if (::symlink(linked.constData(), QFile::encodeName(to).constData()) != 0)
            throw FileOpError(vb::kErrPathFileAccess, to);
        return;
    }
    if (!QFile::copy(from, to))
        throw FileOpError(vb::kErrPathFileAccess, to);
}
}  // namespace

FileOperationState& FileOperations()
{
    return Instance();
}

void ResetFileOperations()
{
    Instance() = FileOperationState{};
}

QString GetSpecialFolder(int32_t code)
{
    for (const SpecialFolder& f : kSpecialFolders) {
        if (f.code != code)
            continue;
        const QString path = QStandardPaths::writableLocation(f.location);
        return path.isEmpty() ? QString() : path + QLatin1Char('/');
    }
    return QString();
}

bool CanListPath(const QString& path)
{
    QString p = path;
    if (p.endsWith(QLatin1String("/*")))
        p.chop(2);
    return QFileInfo(p).isDir() && QFileInfo(p).isReadable();
}

bool DoFileOperation(const QString& folderIn, const QString& targetIn, const QString& mask,
                     const QString& operation, bool subfolders, bool nested)
{
    FileOperationState& s = Instance();
    if (!nested)
        s.FileOpStartTime = SecondsSinceMidnight();
    if (operation == QLatin1String("kill") && folderIn.isEmpty()) {
        ReportEvent(QStringLiteral("Can not delete files in root directory"), QStringLiteral("error"));
        return false;
    }
    const QString folder = StripTrailingSeparator(folderIn);
    const QString target = StripTrailingSeparator(targetIn);
    try {
        if (operation == QLatin1String("copy")) {
            const QFileInfo source(folder);
            if (source.isFile() && source.isReadable()) {
                Replace(folder, target);
                return true;
            }
            if (!QFileInfo(target).isDir() && !QDir().mkdir(target))
                throw FileOpError(vb::kErrPathNotFound, target);
        }
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            throw vb::VbError(-1, QStringLiteral("Directory doesn't exists: ") + folder);
        // Ordinary files only: hidden ones are left alone, as the listing always did. The names
        // are taken first, so that deleting never meets a folder changing under the walk.
        // One pass over the folder gives its files and, for the walk below, its folders.
        QStringList files;
        QStringList dirs;
        const QDir::Filters kinds =
            subfolders ? QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
        for (QDirIterator it(folder, kinds); it.hasNext();) {
            it.next();
            (subfolders && it.fileInfo().isDir() ? dirs : files) << it.fileName();
        }
        const FileMask matcher(mask);
        int sinceClock = 0;
        for (const QString& name : files) {
            // The clock is read now and then: the progress moves once a second at most.
            if (++sinceClock >= 64) {
                sinceClock = 0;
                const float elapsed = SecondsSinceMidnight() - s.FileOpStartTime;
                if (elapsed > 1) {
                    const int moving = (static_cast<int>(elapsed * 10) % 90) + 5;
                    StartupCalls().ShowProgress(QStringLiteral("?") + QString::number(moving),
                                                GetText(2710, ProgressTextItem(operation)), false);
                }
            }
            if (!matcher.Matches(name))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            if (operation == QLatin1String("kill")) {
                if (!QFile::remove(path))
                    throw FileOpError(vb::kErrPermissionDenied, path);
            } else if (operation == QLatin1String("copy")) {
                Replace(path, target + QLatin1Char('/') + name);
            } else if (operation == QLatin1String("listfiles")) {
                if (!s.FileListResult.isEmpty())
                    s.FileListResult += QStringLiteral("\r\n");
                s.FileListResult += path;
            }
        }
        if (subfolders) {
            for (const QString& name : dirs) {
                // Folders with a dot in their name are never entered.
                if (name.contains(QLatin1Char('.')))
                    continue;
                const QString sub = folder + QLatin1Char('/') + name;
                // A linked folder may lead anywhere: the walk stays inside the folder given.
                if (QFileInfo(sub).isSymLink())
                    continue;
                if (!CanListPath(sub + QStringLiteral("/*")))
                    continue;
                DoFileOperation(sub, target + QLatin1Char('/') + name, mask, operation, true, true);
                if (operation == QLatin1String("kill"))
                    QDir().rmdir(sub);
            }
        }
    } catch (const vb::VbError& e) {
        ReportEvent(QStringLiteral("Error during working with files: ") + QString::number(e.Number()) +
                        QLatin1Char(' ') + e.Description(),
                    QStringLiteral("error"));
        CloseProgressIfLong(nested);
        return false;
    }
    CloseProgressIfLong(nested);
    return true;
}

ZYM_REGISTER_RESET(kResetStartup, ResetFileOperations)
