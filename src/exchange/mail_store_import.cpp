// The import action's reading of the mail store: the mails of a folder as "#SUBJECT#" blocks
// that the fitting parse template turns into records, then moved to the target folder.
#include "exchange/mail_import.h"

#include "actions/action_executor.h"
#include "common/param_string.h"
#include "common/wildcard.h"
#include "data/attachments.h"
#include "data/template_fill.h"
#include "engine/model/model_types.h"
#include "exchange/parse_templates.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "net/mail_transport_library.h"
#include "startup/event_report.h"
#include "startup/message_box.h"

#include <algorithm>

namespace {

const QString kNewMessage = QStringLiteral("\r\n\r\n***NEW_MESSAGE***\r\n\r\n");

}  // namespace

QString& OutlookMailMoveCancel()
{
    static QString ids;
    return ids;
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
            ShowMessage(QStringLiteral("Source folder was not found"), 64);
            return 0;
        }
    } else if (!folders.empty() && folders.front().Path == u"Inbox") {
        source = folders.front();
    } else {
        ShowMessage(QStringLiteral("Source folder was not found"), 64);
        return 0;
    }
    if (!MailLibrary()) {
        ShowMessage(QStringLiteral("The mail library cannot be opened"), 64);
        return 0;
    }
    const MailChoice offer = OfferStoreMails(source, mask, false);
    if (mask.isEmpty() && offer.Keys.isEmpty()) {
        ShowMessage(QStringLiteral("No new mails in ") + source.Path + QStringLiteral("."), 48);
        return 0;
    }
    QStringList chosen;
    if (!ChooseStoreMails(offer, mask.isEmpty(), chosen) || chosen.isEmpty())
        return 0;
    StoreFolder target;
    const QString toId = FolderValueId(folderTo);
    const bool moving = !toId.isEmpty() && FindStoreFolder(toId, target) && target.EntryId != source.EntryId;

    const std::vector<StoreMail> picked = PickedStoreMails(offer, chosen);
    QString text;
    bool succeeded = false;
    for (const StoreMail& mail : picked) {
        MailRead read;
        if (!ReadStoreMail(mail, false, read)) {
            ShowMessage(QStringLiteral("The mail could not be read: ") + mail.EntryId, 64);
            return 0;
        }
        if (style == u"all" && !text.isEmpty())
            text += kNewMessage;
        text += TaggedMailText(mail, read, MailTagForm::Hash);
        if (style == u"one") {
            ParseTextAuto(text, Model().RecordNow);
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
    return succeeded ? static_cast<int32_t>(chosen.size()) : 0;
}

void RunImportOutlookAction(ArmCall& call)
{
    const QString mask = FillTemplateText(call.Pars[3], call.Rec, &call.Ctx, true);
    call.Result = QString::number(oldOutlookGetIncomeMail(call.Pars[0], call.Pars[1], call.Pars[2], mask));
}
