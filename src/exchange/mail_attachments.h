#pragma once
// The files that file-source settings name: attached files of the current record, of a record
// by identifier or of the records of a query, with name patterns (as mail attachments take them).
#include <QString>
#include <QStringList>

struct RecordData;
struct ActionContext;

QStringList CollectMailAttachments(const QString& settings, RecordData& record, ActionContext& context);
