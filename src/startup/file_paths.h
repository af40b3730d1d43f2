#pragma once
// Taking paths apart and building derived names. Both "\" and "/" separate folders; a folder
// part keeps its closing separator.
#include <QString>

// After the last separator; the whole path without one. The text (12, 0) comes back unchanged.
QString GetFileName(const QString& path);
// Up to and including the last separator; "" without one.
QString GetFolder(const QString& path);
// The file name up to its first "."; the whole name without one.
QString GetFileTitle(const QString& path);
// The file name after its first "." (tar.gz); the whole name without one.
QString GetFullExtension(const QString& path);
// The suffix inserted before the last "." of the whole path; appended when there is none.
QString InsertBeforeExtension(const QString& path, const QString& suffix);
// The path shortened for display to at most maxLen characters (the documents folder shown
// by its name), first letter in capitals.
QString ShortenPath(const QString& path, int maxLen);
// True when the file can be opened for reading.
bool CanReadFile(const QString& path);

// Whether the file can be written: it is opened for output (created, or emptied when it
// exists) and closed at once. On failure, unless silent, a message names the path.
bool CanWriteFile(const QString& path, bool silent);
// Tells the user that the file could not be written (or not whole).
void SayCannotWrite(const QString& path);
