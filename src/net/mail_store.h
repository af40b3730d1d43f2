#pragma once
// The local mail store as the mail import reads it: a Maildir tree (the root is the Inbox,
// Maildir++ ".A.B" folders show as "A/B") with mbox files beside it. Messages are read
// through the mail library; mbox folders are read only.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct MailRead;

struct StoreFolder {
    QString Path;      // as shown: "Inbox", "Work/2024", "archive.mbox"
    QString EntryId;   // "md:" + the Maildir folder's name ("." the root), "mbox:" + the file's
    QString Location;  // the directory or file on disk
    bool Mbox = false;
};
// Every folder of the store, the Inbox first, then by path.
std::vector<StoreFolder> StoreFolders();
bool FindStoreFolder(const QString& entryId, StoreFolder& out);
// A folder value: its path, CR LF, its entry ID.
QString StoreFolderValue(const StoreFolder& folder);
// The entry ID of a folder value's second line; empty when it has none.
QString FolderValueId(const QString& value);

struct StoreMail {
    QString EntryId;  // the folder's + "/" + the Maildir unique name, or + "@" + the mbox offset
    QString File;
    int64_t Offset = 0;  // mbox: where the message starts, after its "From " line
    int64_t Size = 0;
    int64_t ReceivedSecs = 0;  // the delivery: the file's time, or the mbox "From " line's
    bool Unread = true;
};
// The mails of a folder, oldest delivery first (equal times by name or offset).
std::vector<StoreMail> StoreMails(const StoreFolder& folder);
// The mail's bytes; empty when they cannot all be read.
QByteArray StoreMailBytes(const StoreMail& mail);
// False when the mail library cannot be opened or the message cannot be read.
bool ReadStoreMail(const StoreMail& mail, bool headersOnly, MailRead& out);
// Moves a Maildir mail into the target's cur, its flags kept; false (nothing done) for an
// mbox source or target, or when the file is gone.
bool MoveStoreMail(const StoreMail& mail, const StoreFolder& target);
// Takes the attachments out of a Maildir mail, its name and delivery time kept; false (the
// file unchanged) for an mbox mail, or when it cannot be read or written.
bool RemoveStoreMailAttachments(StoreMail& mail);

// The mails of a folder as an import offers them: key "ffff" + the number (from 1), caption
// the number, ": " and the subject. An empty pattern keeps every mail; firstOnly stops after
// the first one kept.
struct MailChoice {
    std::vector<StoreMail> Mails;  // the folder's, all of them
    QStringList Names, Keys, Icons;
};
MailChoice OfferStoreMails(const StoreFolder& folder, const QString& pattern, bool firstOnly);
// With ask, the user's choice from the offer (false after a cancel); otherwise every key.
bool ChooseStoreMails(const MailChoice& offer, bool ask, QStringList& keys);
// The mails the keys name, fixed before anything moves (later positions would shift).
std::vector<StoreMail> PickedStoreMails(const MailChoice& offer, const QStringList& keys);
// Moves an imported mail; the first refusal of an mbox folder logs one warning.
void MoveImportedMail(const StoreMail& mail, const StoreFolder& source, const StoreFolder& target,
                      bool& warned);

// The two tag forms of the mail text: "#SUBJECT: " lines for a parse template's import,
// "#SUBJECT#" lines for the import action.
enum class MailTagForm { Colon, Hash };
QString TaggedMailText(const StoreMail& mail, const MailRead& read, MailTagForm form);
// Importance as the store's mails give it: 0 low, 1 normal, 2 high.
int MailImportance(const MailRead& read);

// An attachment's name as it may be saved: its base name with no path, "..", or control
// characters; "attachment" when nothing is left.
QString MailAttachmentFileName(const QString& name);
// A new folder of its own under the temp folder for one import's attachments.
QString NewAttachmentFolder();
// Saves the attachments into folder; a second equal name gets "_2" (then "_3"...) before its
// extension. The saved paths, each once.
QStringList SaveMailAttachments(const MailRead& read, const QString& folder);

// Lets the user pick a folder of the store; mask keeps the folders whose path contains it,
// and a mask that keeps one folder takes it without asking. The folder value, the default
// after a cancel, empty when the store has no folders.
QString OutlookInputFolder(const QString& defaultFolder, const QString& mask);

// The mail import's messages in the program's language; [*] and [*2] take first and second.
enum class MailImportText {
    ChooseMails = 0,
    MboxNotMoved = 1,
    NoSourceFolder = 2,
    NoMailLibrary = 3,
    NoNewMails = 4,
    NoMails = 5,
    MailUnreadable = 6,
    MboxKeepsAttachments = 7,
    AttachmentsNotRemoved = 8,
};
QString MailImportMessage(MailImportText which, const QString& first = QString(),
                          const QString& second = QString());
