#pragma once
// The mails of a mail folder imported through a parse template.
#include <QString>

#include <cstdint>

struct ActionContext;
struct RecordData;

// Runs the template over each mail of the folder it names; with preview, imports nothing and
// answers the tagged text of the first mail instead ("" otherwise).
QString ImportOutlookMails(RecordData& record, ActionContext& context, const QString& templateText,
                           bool preview);

// The mail import of the import action: the chosen mails of folderFrom (a folder value; empty
// for the Inbox) as "#SUBJECT#" blocks parsed by the fitting template, all in one text or with
// a style beginning "one" each by itself, then moved to folderTo unless their entry ID stands
// between line breaks in OutlookMailMoveCancel. The number of mails imported, 0 when none.
int32_t oldOutlookGetIncomeMail(const QString& folderFrom, const QString& folderTo, const QString& parseStyle,
                                const QString& subjectMask);
QString& OutlookMailMoveCancel();
struct ArmCall;
void RunImportOutlookAction(ArmCall& call);
