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
// What the parse of one mail of the import action asks for its attachments; cleared before
// each mail, set by the template's actions.
struct MailAttachmentFlags {
    bool Delete = false;  // taken out of the mail
    bool Copy = false;    // attached to the record made from the mail
    bool Move = false;    // both, the mail losing them only once the record holds them
};
MailAttachmentFlags& MailImportAttachmentFlags();
// The import action's hooks: a mail that stays where it is, and an attachment flag (0 delete,
// 1 move to the record, 2 copy to it).
void KeepImportedMailInPlace(const QString& entryId);
void SetMailImportAttachments(int32_t what);
struct ArmCall;
void RunImportOutlookAction(ArmCall& call);
