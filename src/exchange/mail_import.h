#pragma once
// The mails of a mail folder imported through a parse template.
#include <QString>

struct ActionContext;
struct RecordData;

// Runs the template over each mail of the folder it names; with preview, imports nothing and
// answers the tagged text of the first mail instead ("" otherwise).
QString ImportOutlookMails(RecordData& record, ActionContext& context, const QString& templateText,
                           bool preview);
