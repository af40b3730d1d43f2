#pragma once
// Files kept inside the database file (attachments, pictures, icons): storing, replacing,
// deleting and extracting them, the temporary copy of each one in use, the description of
// an attached file in a record, and the icon and picture libraries of the head.
#include <QByteArray>
#include <QString>

#include <cstdint>

enum StoreFileModes : int16_t { kStoreFileAdd = 1, kStoreFileReplace = 2, kStoreFileDelete = 3 };

// id is out for adding, in for replacing and deleting.
bool StoreFileEl(int16_t mode, const QString& path, int32_t& id, bool keepCopy);
// After a stored file changed: fresh temporary copy, no opened-file entry, no cached type.
void NoteFileElChanged(int32_t id, const QString& newSourcePath);
// Adds an icon to the library (a name shorter than 2 characters gets a generated one).
void StorePictureFile(const QString& path, const QString& name);
void DeleteIcon(int32_t index);
// The element ID of the library picture with that name; missing gives -1 with missingAsMinus1,
// else the ID of picture 0.
int32_t GetLibraryPictureID(const QString& name, bool missingAsMinus1);

bool IsFileRecord(const QString& propertyText);
QString SetFileRecordInfo(const QString& sourcePath, int32_t id);
QString FormatFileTime(int16_t year, int16_t day, int16_t month, int16_t hour, int16_t minute,
                       int16_t second);
// fileNumber below 0 = the single file of the text.
QString GetAttachedFile(const QString& propertyText, int32_t fileNumber, const QString& folder,
                        const QString& policy);
// "use_fname" and "try_save_old_name" give an empty path when the file could not be written
// whole.
QString ExtractFileEl(int32_t id, const QString& sourceOrTarget, const QString& folder,
                      const QString& policy);
// The bytes of the described file; an empty array with isFile false when it describes none.
QByteArray GetFileRecordBytes(const QString& propertyText, bool* isFile = nullptr);
QByteArray ReadFileBytes(const QString& path);
// A stored name made safe to create in a folder: without control characters and folder
// separators, "attachment" when nothing usable is left, and short enough for the file system.
QString SafeAttachmentName(const QString& name);
// Writes stored file id into folder under name, or a free variant of it, never over an
// existing file or through a link; the path written, "" on failure.
QString WriteStoredFileFresh(int32_t id, const QString& folder, const QString& name, int mode);
