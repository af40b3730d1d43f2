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
            ShowMessage(QStringLiteral("Source folder was not found"), 64);
            return QString();
        }
        source = all.front();
    }
    const QString pattern = GetParLong(templateText, QStringLiteral("out_subjectf")) == 1
                                ? GetPar(templateText, QStringLiteral("out_subject")).trimmed()
                                : QString();

    const std::vector<StoreMail> mails = StoreMails(source);
    QStringList names, keys, icons;
    for (size_t i = 0; i < mails.size(); ++i) {
        MailRead head;
        if (!ReadStoreMail(mails[i], true, head))
            continue;
        if (!pattern.isEmpty() && !preview && !MatchWildcard(head.Subject, pattern))
            continue;
        names << QString::number(i + 1) + QStringLiteral(": ") + head.Subject;
        keys << QStringLiteral("ffff") + QString::number(i + 1);
        icons << QStringLiteral("dbnext");
        if (preview)
            break;
    }
    if (pattern.isEmpty() && keys.isEmpty()) {
        ShowMessage(QStringLiteral("No mails in ") + source.Path + QStringLiteral("."), 48);
        return QString();
    }
    QStringList chosen;
    if (!pattern.isEmpty() || preview) {
        chosen = keys;
    } else {
        bool cancelled = false;
        const QString answer =
            MailCalls().ChooseEntries(names, keys, icons, true, QStringLiteral("ffff0"),
                                      QStringLiteral("Select e-mails to import"), cancelled);
        if (cancelled)
            return QString();
        chosen = answer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    if (chosen.isEmpty())
        return QString();

    StoreFolder target;
    bool moving = false;
    if (GetParLong(templateText, QStringLiteral("out_movetof")) == 1) {
        const QString id = FolderValueId(GetPar(templateText, QStringLiteral("out_moveto")));
        moving = !id.isEmpty() && FindStoreFolder(id, target) && target.EntryId != source.EntryId;
    }
    const bool saveAttachments = GetParLong(templateText, QStringLiteral("out_attf")) == 1;
    // The chosen mails are fixed before anything moves: later positions would shift.
    std::vector<StoreMail> picked;
    for (const QString& key : chosen) {
        const int number = key.mid(4).toInt();
        if (number >= 1 && number <= static_cast<int>(mails.size()))
            picked.push_back(mails[static_cast<size_t>(number - 1)]);
    }
    QString attachmentFolder;
    bool warnedReadOnly = false;
    for (const StoreMail& mail : picked) {
        MailRead read;
        if (!ReadStoreMail(mail, false, read)) {
            ShowMessage(QStringLiteral("The mail could not be read: ") + mail.EntryId, 64);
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
        if (moving && !MoveStoreMail(mail, target) && !warnedReadOnly) {
            warnedReadOnly = true;
            ReportEvent(QStringLiteral("Mails of an mbox folder are not moved: ") + source.Path +
                            QStringLiteral(" -> ") + target.Path,
                        QStringLiteral("warning"));
        }
    }
    return QString();
}
