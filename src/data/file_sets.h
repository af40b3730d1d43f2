#pragma once
// File sets: the lines of a setting that name files to send (a mail's attachments, an upload):
// the record's own attached files, another record's, files on disk by pattern, the records of
// a query, each filtered by a mask of names. Collected as one list of paths.
#include <QString>
#include <QStringList>

struct ActionContext;
struct RecordData;

// How many paths one collection holds; beyond it the collection stops with a warning.
inline constexpr int kMaxMailPaths = 1000;

// One line of a file set: its kind ("current_rec", "rec_by_id", "file", "recs_by_query"), the
// value the kind reads and the mask of names.
QString FileSetLine(const QString& kind, const QString& value, const QString& mask);
// Adds a path the list does not hold yet, while there is room (a warning names the limit).
void AppendFilePath(QStringList& list, const QString& path, int limit);
// Appends the files the file set names (each path once); stored files are written to folder.
void CollectMailAttachments(const QString& fileset, RecordData& record, QStringList& list,
                            const ActionContext* context, const QString& folder, int limit = kMaxMailPaths);
// A new folder of the temp folder for one mail's files; made when the first file is written.
QString MailFolder();
