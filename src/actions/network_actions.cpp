// The network and FTP actions: a message to the other copies sharing the database, and files
// sent to or deleted from an FTP server. Sharing is the network folder's (net/share_actions.h).
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "actions/action_trace.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/file_sets.h"
#include "data/template_fill.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"

namespace {

const QChar kSep(8);

QString Expanded(ArmCall& call, const QString& text)
{
    return FillTemplateText(text, call.Rec, &call.Ctx, true);
}

void NetMessage(ArmCall& call)
{
    const QString body = QStringLiteral("msg") + kSep + Expanded(call, call.Pars[0]) + kSep + call.Pars[1] +
                         kSep + Expanded(call, call.Pars[2]);
    // The sending copy never handles its own message.
    const int16_t mode = Model().NetMode;
    if (mode == kNetServer)
        ClientNoticeListeners().Notify(0, QStringLiteral("DBCH"), body);
    else if (mode == kNetClient)
        ServerNoticeListeners().Notify(QStringLiteral("DBCH"), body);
}

void Ftp(ArmCall& call)
{
    const QString& credentials = call.Pars[1];
    const qsizetype colon = credentials.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        ScriptError(QStringLiteral("FTP error. Login or User Name not specified"));
        return;
    }
    const QString target = Expanded(call, call.Pars[0]).trimmed();
    const QString login = Expanded(call, credentials.left(colon)).trimmed();
    const QString password = Expanded(call, credentials.mid(colon + 1)).trimmed();
    if (call.Code == QLatin1String("ftp_up")) {
        // The file set is collected as a mail's is; stored files land in a folder of their own.
        QStringList paths;
        CollectMailAttachments(call.Pars[2], call.Rec, paths, &call.Ctx, MailFolder());
        call.Result = QString::number(ActionCalls().FtpUpload(target, login, password, paths));
    } else {
        ActionCalls().FtpDelete(target, login, password, Expanded(call, call.Pars[2]).trimmed());
    }
}

}  // namespace

void RunNetworkActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("netmsg")) {
        NetMessage(call);
    } else if (code == QLatin1String("ftp_up") || code == QLatin1String("ftp_del")) {
        Ftp(call);
    }
}
