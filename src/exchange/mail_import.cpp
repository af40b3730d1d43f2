#include "exchange/mail_import.h"

#include "common/param_string.h"
#include "common/wildcard.h"
#include "data/script_variables.h"
#include "data/template_fill.h"
#include "exchange/parse_templates.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "net/mail_transport_library.h"
#include "startup/event_report.h"
#include "startup/message_box.h"

#include <vector>

QString ImportOutlookMails(RecordData& record, ActionContext& context, const QString& templateText,
                           bool preview)
{
    QString folderValue;
    if (GetParLong(templateText, QStringLiteral("src_ask")) == 1)
        folderValue = OutlookInputFolder(QString(), QString());
    else
        folderValue = OutlookInputFolder(
            QString(), GetParTemplate(templateText, QStringLiteral("src_url"), record, &context));
    if (folderValue.isEmpty())
        return QString();
    StoreFolder source;
    if (!FindStoreFolder(FolderValueId(folderValue), source)) {
        // An unknown entry ID leaves the Inbox, as an empty one does.
        const std::vector<StoreFolder> all = StoreFolders();
        if (all.empty() || all.front().Path != u"Inbox") {
            ShowMessage(MailImportMessage(MailImportText::NoSourceFolder), 64);
            return QString();
        }
        source = all.front();
    }
    const QString pattern = GetParLong(templateText, QStringLiteral("out_subjectf")) == 1
                                ? GetPar(templateText, QStringLiteral("out_subject")).trimmed()
                                : QString();

    const MailChoice offer = OfferStoreMails(source, preview ? QString() : pattern, preview);
    if (pattern.isEmpty() && offer.Keys.isEmpty()) {
        ShowMessage(MailImportMessage(MailImportText::NoMails, source.Path), 48);
        return QString();
    }
    QStringList chosen;
    if (!ChooseStoreMails(offer, pattern.isEmpty() && !preview, chosen) || chosen.isEmpty())
        return QString();

    StoreFolder target;
    bool moving = false;
    if (GetParLong(templateText, QStringLiteral("out_movetof")) == 1) {
        const QString id = FolderValueId(GetPar(templateText, QStringLiteral("out_moveto")));
        moving = !id.isEmpty() && FindStoreFolder(id, target) && target.EntryId != source.EntryId;
    }
    const bool saveAttachments = GetParLong(templateText, QStringLiteral("out_attf")) == 1;
    const std::vector<StoreMail> picked = PickedStoreMails(offer, chosen);
    QString attachmentFolder;
    bool warnedReadOnly = false;
    for (const StoreMail& mail : picked) {
        MailRead read;
        if (!ReadStoreMail(mail, false, read)) {
            ShowMessage(MailImportMessage(MailImportText::MailUnreadable, mail.EntryId), 64);
            return QString();
        }
        QString text = TaggedMailText(mail, read, MailTagForm::Colon);
        if (preview)
            return text;
        if (saveAttachments) {
            if (attachmentFolder.isEmpty() && !read.Attachments.empty())
                attachmentFolder = NewAttachmentFolder();
            const QStringList saved =
                read.Attachments.empty() ? QStringList() : SaveMailAttachments(read, attachmentFolder);
            SetVariable(context, QStringLiteral("att_files"), saved.join(QStringLiteral("\r\n")));
        }
        RunParseTemplate(text, record, templateText, context);
        if (moving)
            MoveImportedMail(mail, source, target, warnedReadOnly);
    }
    return QString();
}
