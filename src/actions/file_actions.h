#pragma once
// What the file actions share with their tests: where a script's relative path leads, how a
// text file's bytes become its lines, and the rename that never replaces a file.
#include <QByteArray>
#include <QString>

// The largest text file "readfile" reads.
inline constexpr qint64 kReadFileCap = 256LL * 1024 * 1024;

// The folders whose loss would take the system or the user's whole home with it: "/", the
// home folder and the top-level system folders, each as a canonical path.
bool IsProtectedFolder(const QString& canonical);
// A relative path taken inside the open database's folder, without one inside the program's
// private temp folder; empty when that folder cannot be made.
QString ResolveScriptPath(const QString& path);
// The lines of ANSI bytes (ended by CR LF or LF) joined by CR LF, at most limit of them (0 all);
// no line end after the last.
QString JoinTextLines(const QByteArray& bytes, qint64 limit);
// Renames or moves a file within its file system; an existing target is never replaced. 0, or
// the run-time error number of the failure (58 the target exists, 74 another file system).
int RenameWithoutReplace(const QString& from, const QString& to);
