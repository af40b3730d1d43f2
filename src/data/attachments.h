#pragma once
// Files attached to records: the record's attachment list (field -10), adding and deleting
// attached files, opening one with the program the desktop associates with it, and files
// dropped on the record views.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// An added file may be at most this large.
inline constexpr int64_t kMaxAttachedFileBytes = 268435456;
// One drop adds at most this many files.
inline constexpr int32_t kMaxDroppedFiles = 256;

// Adds the file at path to the record's attachments; true when it was added.
bool zqAddFileToRecord(RecordData& record, const QString& path);
// One entry of a record's attachment list.
struct AttachmentEntry {
    int32_t ID = 0;
    QString AddedFrom;
    double Size = 0;
    QString SizeText;
    QString Modified;
};
// The list's entries, read in one pass; a "filen" beyond what the list holds is cut down.
std::vector<AttachmentEntry> ReadAttachmentList(const QString& list);
// Takes the attachments at the indexes out of the list, the others moving down; the stored
// file IDs of those taken, for the caller to delete once the record holds the new list.
std::vector<int32_t> attRemoveEntries(QString& list, std::vector<int32_t> indexes);
// Deletes attachment index of the list (and its stored file); the caller writes the list back.
void attDelete(QString& list, int32_t index);
// The extension of a file name without the dot; "" when there is none.
QString GetFileExt(const QString& name);
// The image-list key of a file's type icon: "ext:" and the name's extension as written.
QString FileTypeIconKey(const QString& name);
// The text up to its first character 0.
QString TrimAtNull(const QString& text);
// True when n more files may be attached to the record.
bool CanAttachFiles(RecordData& record, int32_t n);
// The files of a drop on the current record, for a user who may edit and attach; true when
// some were handed on to be added.
bool AddDroppedFiles(const QStringList& paths);
// True for files the desktop would run rather than open as a document: by the name's
// extension, or by the first bytes (programs, scripts with "#!", desktop entries).
bool IsRunnableFile(const QString& path);

// What opening an attachment asks of the desktop.
struct AttachmentHooks {
    // Opens the file with the program the desktop associates with it; false when none did.
    std::function<bool(const QString& path)> OpenWithDesktop;
    // The icon of the file's type, kept in the main window's image list.
    std::function<void(const QString& name)> GetFileTypeIcon;
    // The current record's attachments changed: its attachment menus and record bar.
    std::function<void()> CurrentRecordFilesChanged;
};
AttachmentHooks& AttachmentCalls();
void ResetAttachmentHooks();

// Opens the stored file already written to path. A file of a runnable type is opened only
// after the user agreed. The file is watched when the user may edit the record.
void OpenAttachment(int32_t elementID, const QString& path, int32_t recordID);
// Writes attached file index of the list (-1: the stored-file value the list is) to the temp
// folder under the name it was attached with and opens it as OpenAttachment does; a copy
// that cannot be written is told to the user and nothing is opened.
void OpenAttachedFile(const QString& list, int32_t index, int32_t recordID);
