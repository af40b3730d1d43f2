#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QSaveFile;

// File-system calls of the original language. Paths may be written with '\'
// as the original's code wrote them; names are matched without case where
// the original (on Windows) matched so, and written as given. Failures raise
// vb::VbError with the original's numbers (53 file not found, 58 file already
// exists, 75 path/file access error, 76 path not found).
namespace vb {

// File attributes as the original numbered them.
constexpr int vbNormal = 0;
constexpr int vbReadOnly = 1;
constexpr int vbHidden = 2;  // here: a name starting with '.'
constexpr int vbSystem = 4;
constexpr int vbVolume = 8;
constexpr int vbDirectory = 16;
constexpr int vbArchive = 32;  // every plain file, as Windows usually reported

// True when a save may put its file at path: nothing there yet, or a plain file (a link
// followed). A save file would replace a device, a pipe or a folder with a plain file.
bool SaveTargetUsable(const QString& path);
// Ends a save file, true when it now holds every byte written to it. Its last bytes are
// flushed first: the save file takes the place of the old one even when their write failed
// (a full disk), and it is then given up, so the old file stays. A target that is no plain
// file is left as it is.
bool CommitWhole(QSaveFile& file);
// The bytes as the file at path, whole or not at all: a full disk leaves the old file.
bool WriteFileWhole(const QByteArray& bytes, const QString& path);

// '\' becomes '/'.
QString NativePath(const QString& path);
// The existing path that path names when case is ignored, component by
// component; the part that does not exist is kept as given.
QString ResolvePath(const QString& path);
// Windows file-name wildcards, without case: '*' any run, '?' one character;
// "*.*" matches every name, "*." names without an extension.
bool FileNameMatches(const QString& name, const QString& pattern);

// Dir(pattern[, attributes]) gives the first matching name (no folder), or ""
// when none; Dir() then gives the next, "" after the last. Folders come only
// with vbDirectory, hidden names only with vbHidden; "." and ".." are never
// given. A pattern without wildcards names one file (or folder, with
// vbDirectory). Dir() before any Dir(pattern) raises error 5.
QString Dir(const QString& pattern, int attributes = vbNormal);
QString Dir();

void Kill(const QString& pattern);  // files only, wildcards allowed; none raises 53
void FileCopy(const QString& source, const QString& destination);  // overwrites
void Name(const QString& oldPath, const QString& newPath);         // 58 when newPath exists
void MkDir(const QString& path);
void RmDir(const QString& path);  // 75 when not empty
qint64 FileLen(const QString& path);
double FileDateTime(const QString& path);  // last change, as an automation date
int GetAttr(const QString& path);
void SetAttr(const QString& path, int attributes);  // only vbReadOnly has an effect
QString CurDir();
void ChDir(const QString& path);

void ResetFsState();  // forgets a pending Dir() listing, for tests

}  // namespace vb
