// The import action's reading of the mail store: the mails of a folder as "#SUBJECT#" blocks
// that the fitting parse template turns into records, then moved to the target folder.
#include "exchange/mail_import.h"

#include "actions/action_executor.h"
#include "actions/view_arm_hooks.h"
#include "common/param_string.h"
#include "common/wildcard.h"
#include "data/attachments.h"
#include "data/template_fill.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "net/mail_transport_library.h"
#include "startup/event_report.h"
#include "startup/message_box.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kNewMessage = QStringLiteral("\r\n\r\n***NEW_MESSAGE***\r\n\r\n");

// Carries out what the parse of one mail set for its attachments.
void HandleAttachments(StoreMail& mail, const MailRead& read, QString& folder, bool& warnedReadOnly)
{
    const MailAttachmentFlags flags = MailImportAttachmentFlags();
    if (read.Attachments.empty() || !(flags.Delete || flags.Copy || flags.Move))
        return;
    RecordData& record = Model().RecordNow;
    bool allInRecord = false;
    if ((flags.Copy || flags.Move) && record.ID > 0) {
        if (folder.isEmpty())
            folder = NewAttachmentFolder();
        const QStringList saved = SaveMailAttachments(read, folder);
        int added = 0;
        for (const QString& path : saved)
            added += zqAddFileToRecord(record, path) ? 1 : 0;
        if (added > 0) {
            SaveRecord(record, false, false);
            ViewArmCalls().ShowMainRecord(record.ID);
        }
        allInRecord = added == static_cast<int>(read.Attachments.size());
    }
    // A move takes the files out of the mail only once the record holds every one of them.
    if (!flags.Delete && !(flags.Move && allInRecord))
        return;
    if (QFileInfo(mail.File).dir().dirName() != u"cur" && QFileInfo(mail.File).dir().dirName() != u"new") {
        if (!warnedReadOnly)
            ReportEvent(MailImportMessage(MailImportText::MboxKeepsAttachments), QStringLiteral("warning"));
        warnedReadOnly = true;
    } else if (!RemoveStoreMailAttachments(mail)) {
        ReportEvent(MailImportMessage(MailImportText::AttachmentsNotRemoved, mail.EntryId),
                    QStringLiteral("error"));
    }
}

}  // namespace

QString& OutlookMailMoveCancel()
{
    static QString ids;
    return ids;
}

MailAttachmentFlags& MailImportAttachmentFlags()
{
    static MailAttachmentFlags flags;
    return flags;
}

void KeepImportedMailInPlace(const QString& entryId)
{
    OutlookMailMoveCancel() += QStringLiteral("\r\n") + entryId + QStringLiteral("\r\n");
}

void SetMailImportAttachments(int32_t what)
{
    MailAttachmentFlags& flags = MailImportAttachmentFlags();
    if (what == 0)
        flags.Delete = true;
    else if (what == 1)
        flags.Move = true;
    else if (what == 2)
        flags.Copy = true;
}

int32_t oldOutlookGetIncomeMail(const QString& folderFrom, const QString& folderTo, const QString& parseStyle,
                                const QString& subjectMask)
{
    const QString style = parseStyle.isEmpty() ? QStringLiteral("all") : parseStyle.left(3);
    const QString mask = subjectMask.trimmed();
    OutlookMailMoveCancel().clear();
    std::vector<StoreFolder> folders = StoreFolders();
    StoreFolder source;
    const QString fromId = FolderValueId(folderFrom);
    if (!fromId.isEmpty()) {
        if (!FindStoreFolder(fromId, source)) {
            ShowMessage(MailImportMessage(MailImportText::NoSourceFolder), 64);
            return 0;
        }
    } else if (!folders.empty() && folders.front().Path == u"Inbox") {
        source = folders.front();
    } else {
        ShowMessage(MailImportMessage(MailImportText::NoSourceFolder), 64);
        return 0;
    }
    if (!MailLibrary()) {
        ShowMessage(MailImportMessage(MailImportText::NoMailLibrary), 64);
        return 0;
    }
    const MailChoice offer = OfferStoreMails(source, mask, false);
    if (mask.isEmpty() && offer.Keys.isEmpty()) {
        ShowMessage(MailImportMessage(MailImportText::NoNewMails, source.Path), 48);
        return 0;
    }
    QStringList chosen;
    if (!ChooseStoreMails(offer, mask.isEmpty(), chosen) || chosen.isEmpty())
        return 0;
    StoreFolder target;
    const QString toId = FolderValueId(folderTo);
    const bool moving = !toId.isEmpty() && FindStoreFolder(toId, target) && target.EntryId != source.EntryId;

    std::vector<StoreMail> picked = PickedStoreMails(offer, chosen);
    QString text;
    QString attachmentFolder;
    bool warnedReadOnly = false;
    bool succeeded = false;
    int32_t imported = static_cast<int32_t>(chosen.size());
    for (size_t at = 0; at < picked.size(); ++at) {
        StoreMail& mail = picked[at];
        MailRead read;
        if (!ReadStoreMail(mail, false, read)) {
            ShowMessage(MailImportMessage(MailImportText::MailUnreadable, mail.EntryId), 64);
            if (style != u"one" || at == 0)
                return 0;
            // The mails before it are records already: they move on as imported mails do, so
            // that the next run does not make them again.
            picked.resize(at);
            imported = static_cast<int32_t>(at);
            break;
        }
        if (style == u"all" && !text.isEmpty())
            text += kNewMessage;
        text += TaggedMailText(mail, read, MailTagForm::Hash);
        MailImportAttachmentFlags() = MailAttachmentFlags();
        if (style == u"one") {
            ParseTextAuto(text, Model().RecordNow);
            HandleAttachments(mail, read, attachmentFolder, warnedReadOnly);
            text.clear();
        }
    }
    if (style == u"all")
        succeeded = ParseTextAuto(text, Model().RecordNow);
    else if (style == u"one")
        succeeded = true;
    if (moving && succeeded) {
        bool warned = false;
        for (auto it = picked.rbegin(); it != picked.rend(); ++it)
            if (!OutlookMailMoveCancel().contains(QStringLiteral("\r\n") + it->EntryId +
                                                  QStringLiteral("\r\n")))
                MoveImportedMail(*it, source, target, warned);
    }
    return succeeded ? imported : 0;
}

void RunImportOutlookAction(ArmCall& call)
{
    const QString mask = FillTemplateText(call.Pars[3], call.Rec, &call.Ctx, true);
    call.Result = QString::number(oldOutlookGetIncomeMail(call.Pars[0], call.Pars[1], call.Pars[2], mask));
}
