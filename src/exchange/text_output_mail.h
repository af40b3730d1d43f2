#pragma once
// The mail of text outputs: connecting to the mail service of the template's settings, and the
// attachment lists of each mail (the file set, its older settings, the "<FILE=" tags).
#include "data/file_sets.h"

#include <QString>
#include <QStringList>

struct ActionContext;
struct RecordData;

// Limits of the attachment lists: tags of one text, paths of the one mail for all records (one
// mail's paths: kMaxMailPaths). Beyond them the collection stops with a warning naming the count.
inline constexpr int kMaxFileTags = 256;
inline constexpr int kMaxCombinedPaths = 513;

// True when mail can be sent. A failed SMTP connect still answers true unless testOnly, so
// that each mail reaches the failed-mail queue. The SMTP server and login take variables only;
// the password is used as stored. testOnly connects only, on a connection of its own, and
// waits without holding the windows up (net/mail_send.h: smtpTestConnect).
bool ConnectMailService(QString& settings, RecordData& record, const ActionContext* context, bool testOnly);
// Fills "fileset" from the older "mail_add_files" and "mail_add_rec_att" when it is empty.
void ConvertMailAttachSettings(QString& settings);
// The file set of the settings (older settings converted first) collected into list.
void AttachFileset(RecordData& record, QString& settings, QStringList& list, const ActionContext* context,
                   const QString& folder, int limit = kMaxMailPaths);
// The text without its "<FILE=" tags; the stored files they name are written to folder (free
// names) and appended to list.
QString ExtractFileTags(const QString& text, QStringList& list, const QString& folder);
