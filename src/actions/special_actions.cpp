// The "special" action: its first parameter names a sub-action, compared exactly (case and
// every character count); a name no sub-action has is a command of the product.
#include "actions/action_arms.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "actions/arm_window_calls.h"
#include "actions/element_value_list.h"
#include "actions/view_arm_hooks.h"
#include "common/number_text.h"
#include "data/template_fill.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_store.h"
#include "engine/records/system_fields.h"
#include "startup/ipc_channel.h"
#include "startup/product_definition.h"
#include "startup/startup_hooks.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <stdexcept>

namespace {

QString Expanded(ArmCall& call, size_t index)
{
    return FillTemplateText(call.Pars[index], call.Rec, &call.Ctx, true);
}

void CloseHostLater(ArmCall& call, const QString& how)
{
    // The executor's caller reports it: only a record window closes by script.
    if (!ArmWindowCalls().CloseRecordWindowLater(call.Host, how))
        throw std::logic_error("close_form_" + how.toStdString() +
                               ": the script does not run in a record window");
}

// Windows of other programs have no handles here: the only window a script can reach is the
// main window of this user's other running copy, which "sendmsg" reaches as endpoint 1.
QString FindOwnCopy(const QString& title)
{
    const QString product = SoftNamePlain();
    if (title.isEmpty() || product.isEmpty() || !title.contains(product, Qt::CaseInsensitive))
        return QStringLiteral("0");
    if (IpcServerListening() || IpcSocketPath().isEmpty() || !QFileInfo::exists(IpcSocketPath()))
        return QStringLiteral("0");
    return QStringLiteral("1");
}

void ReviewPause(ArmCall& call)
{
    const QString text = Expanded(call, 1);
    // An empty answer: the wait ended with the database or the program, not with the user.
    if (ViewArmCalls().ReviewPause(text) == QLatin1String("1"))
        SetVariable(call.Ctx, QStringLiteral("test_error"), QStringLiteral("Error in: ") + text);
}

// The 32-bit little-endian number in bytes 12 to 15.
QString FileVersion(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("0");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("get_file_ver: the file cannot be read: " + path.toStdString());
    const QByteArray head = file.read(16);
    if (head.size() < 16)
        return QStringLiteral("0");
    return QString::number(qFromLittleEndian<qint32>(head.constData() + 12));
}

void EditFieldList(ArmCall& call)
{
    if (call.FormIndex < 0)
        return;
    const int32_t id = ParseSystemFieldName(static_cast<int16_t>(call.FormIndex), call.Pars[1]);
    if (!EditElementValueList(static_cast<int16_t>(call.FormIndex), id, call.Rec) || id < 1)
        return;
    const FormDef& form = Model().Forms[call.FormIndex];
    for (size_t i = 0;
         i < form.Elements.size() && i < static_cast<size_t>(std::max<int16_t>(form.ElementCount, 0)); ++i)
        if (form.Elements[i].ID == id) {
            ArmWindowCalls().RefreshField(call.Host, call.Rec, static_cast<int16_t>(i));
            return;
        }
}

void Pause(ArmCall& call)
{
    const std::function<void(const QString&, const QString&, bool)>& progress = StartupCalls().ShowProgress;
    const double total = ValD(call.Pars[1]);
    progress(QStringLiteral("1"), QStringLiteral("User Pause"), false);
    // A total of 0 or no number waits as a negative one does: not at all.
    if (total > 0)
        for (double counter = 0; counter <= total; counter += 500) {
            QThread::msleep(500);
            progress(QString::number(10 + counter * 85 / total), Expanded(call, 2), false);
        }
    progress(QStringLiteral("200"), QString(), false);
}

void RunProductCommand(const QString& command)
{
    // These two replace the database under the running chain: they wait for it to end.
    if (command == QLatin1String("newdb") || command == QLatin1String("opendb"))
        ViewArmCalls().QueueEngineCommand(command);
    else
        EngineCommand(command, QStringLiteral("1"));
}

}  // namespace

void RunSpecialActions(ArmCall& call)
{
    const QString sub = call.Pars[0];
    ActionHooks& calls = ActionCalls();
    if (sub == QLatin1String("close_form_ok")) {
        CloseHostLater(call, QStringLiteral("ok"));
    } else if (sub == QLatin1String("close_form_cancel")) {
        CloseHostLater(call, QStringLiteral("cancel"));
    } else if (sub == QLatin1String("find_window")) {
        call.Result = FindOwnCopy(Expanded(call, 1));
    } else if (sub == QLatin1String("review_pause")) {
        ReviewPause(call);
    } else if (sub == QLatin1String("get_file_ver")) {
        call.Result = FileVersion(Expanded(call, 1));
    } else if (sub == QLatin1String("get_doc_content")) {
        call.Result = calls.ReadDocumentText(Expanded(call, 1));
    } else if (sub == QLatin1String("clear_query_res_window")) {
        ViewArmCalls().ClearQueryResults();
    } else if (sub == QLatin1String("vars_to_global")) {
        calls.MakeScriptVarsGlobal();
    } else if (sub == QLatin1String("outlook_mail_move_cancel")) {
        calls.MailImportKeepInPlace(Expanded(call, 1));
    } else if (sub == QLatin1String("outlook_mail_attachments_delete")) {
        calls.MailImportAttachments(0);
    } else if (sub == QLatin1String("outlook_mail_attachments_move_to_record")) {
        calls.MailImportAttachments(1);
    } else if (sub == QLatin1String("outlook_mail_attachments_copy_to_record")) {
        calls.MailImportAttachments(2);
    } else if (sub == QLatin1String("import_distr_list")) {
        call.Result = calls.DistListAddresses(QStringLiteral("Select distr list"));
    } else if (sub == QLatin1String("rel_op_cancel")) {
        SetVariable(GlobalVarContext(), QStringLiteral("SYS:rel_op_cancel"), QStringLiteral("1"));
    } else if (sub == QLatin1String("mapi_resend")) {
        calls.ResendFailedMails();
    } else if (sub == QLatin1String("change_field_list")) {
        EditFieldList(call);
    } else if (sub == QLatin1String("pause")) {
        Pause(call);
    } else if (sub == QLatin1String("saverec")) {
        // The record a window shows stands for the cache's copy: that one is saved.
        SaveRecord(RecordTarget(call.Rec), false, false);
    } else {
        RunProductCommand(sub);
    }
}
