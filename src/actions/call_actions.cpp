// Actions that let a script reach outside itself: a library function, a message to another
// running copy, a notification, VBScript code, a regular expression, an import parse
// template and one of the database's user functions.
#include "actions/call_actions.h"
#include "actions/library_calls.h"

#include "actions/action_arms.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/view_arm_hooks.h"
#include "actions/script_bridges.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/template_fill.h"
#include "engine/model/model_types.h"
#include "engine/users/script_consent.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_error.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/ipc_channel.h"
#include "startup/program_folders.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

QString Expanded(ArmCall& call, size_t index)
{
    return FillTemplateText(call.Pars[index], call.Rec, &call.Ctx, true);
}

// A whole 32-bit number, halves to even; out of range gives 0.
int32_t ToLong(const QString& text)
{
    return static_cast<int32_t>(std::nearbyint(ClampToLong(std::nearbyint(ValD(text)))));
}

std::function<bool(const IpcMessage&)> RealSend()
{
    return [](const IpcMessage& message) {
        // The copy that listens is this one: there is no other copy to reach.
        if (IpcServerListening())
            return false;
        return SendToRunningCopy(message);
    };
}

std::function<bool(const IpcMessage&)> g_send = RealSend();

void CallLibrary(ArmCall& call)
{
    const QString name = Expanded(call, 0);
    const QString path = IsLibraryLoaded(name) ? name : FindPluginLibrary(name);
    call.Result.clear();
    if (path.isEmpty()) {
        ScriptError(ReplaceStar(GetText(514, 3), name));
        return;
    }
    if (!AskDatabaseConsent("library_call_allow_", ReplaceStar(GetText(514, 2), path)))
        return;
    call.Result = CallDllFunction(name, Expanded(call, 1), Expanded(call, 2), Expanded(call, 3));
}

void SendMessageToCopy(ArmCall& call)
{
    const int32_t handle = ToLong(Expanded(call, 0));
    if (handle == 0)
        return;
    IpcMessage m;
    if (call.Pars[1].left(3) == QLatin1String("cop")) {
        m.Kind = IpcMessage::CopyData;
        m.DwData = ToLong(Expanded(call, 2));
        m.Data = vb::ToAnsi(Expanded(call, 3)) + '\0';
    } else {
        m.Kind = IpcMessage::User;
        m.WParam = ToLong(Expanded(call, 2));
        m.LParam = ToLong(Expanded(call, 3));
    }
    if (!g_send(m))
        ReportEvent(QStringLiteral("No other running copy of the program took the message"),
                    QStringLiteral("log"));
}

void MatchRegExp(ArmCall& call)
{
    try {
        call.Result = RegExpMatch(Expanded(call, 0), call.Pars[1]);
    } catch (const vb::VbError& e) {
        call.Result.clear();
        ScriptError(e.Description());
    }
}

void RunParseTemplate(ArmCall& call)
{
    const DatabaseDef& db = Model().DatabaseNow;
    const auto find = [&db](int32_t id) -> const QString* {
        for (int32_t i = 0; i < db.ParserCount && i < static_cast<int32_t>(db.Parsers.size()); ++i)
            if (GetParLong(db.Parsers[static_cast<size_t>(i)], QStringLiteral("id")) == id)
                return &db.Parsers[static_cast<size_t>(i)];
        return nullptr;
    };
    const QString* parser = find(ClampedInt32(ValD(call.Pars[0])));
    ViewArmHooks& h = ViewArmCalls();
    if (!parser) {
        const int32_t chosen = h.ChooseParseTemplate(-1, 0, GetText(3755, 1));
        parser = chosen > 0 ? find(chosen) : nullptr;
    }
    if (!parser)
        return;
    // A copy: the template's action may change the list while it runs.
    QString text = *parser;
    h.RunImportSource(call.Ctx, Model().RecordNow, text);
}

void RunUserFunction(ArmCall& call)
{
    const ModelState& m = Model();
    const std::optional<int32_t> id = CheckedInt32(std::nearbyint(ValD(call.Pars[0])));
    int32_t index = -1;
    for (size_t i = 0; id && i < m.UserFunctions.size(); ++i)
        if (m.UserFunctions[i].ID == *id) {
            index = static_cast<int32_t>(i);
            break;
        }
    if (index < 0) {
        ScriptError(QStringLiteral("User function with ID=") + call.Pars[0] +
                    QStringLiteral(" was not found"));
        return;
    }
    ActionContext function;
    ClearContext(function);
    SetVariable(function, QStringLiteral("result"), QStringLiteral("0"));
    BindFunctionParams(function, call.Ctx, index, 1, call.Pars, call.Rec);
    // A copy: the function's script may change the table it came from.
    const QString action = m.UserFunctions[static_cast<size_t>(index)].Script;
    RunAction(action, call.Rec, call.Host, function, call.DebugMode, true);
    call.Result = GetSystemValue(&function, QStringLiteral("result"), false, false, true);
}

}  // namespace

QStringList PluginFolders()
{
    return {Globals().AppPath + QStringLiteral("plugins/"), GetUserDataFolder() + QStringLiteral("plugins/")};
}

QString FindPluginLibrary(const QString& name)
{
    // A bare file name only: a path of any kind could lead out of the folders.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")) || name.contains(QChar(0)))
        return QString();
    QStringList candidates;
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        const QString base = name.left(name.size() - 4);
        candidates << QStringLiteral("lib") + base + QStringLiteral(".so") << base + QStringLiteral(".so");
    }
    candidates << name;
    for (const QString& folder : PluginFolders()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty())
            continue;
        for (const QString& candidate : candidates) {
            const QFileInfo file(QDir(root).filePath(candidate));
            const QString path = file.canonicalFilePath();
            // A link inside the folder that leads out of it is refused too.
            if (!path.isEmpty() && file.isFile() && path.startsWith(root + QLatin1Char('/')))
                return path;
        }
    }
    return QString();
}

std::function<bool(const IpcMessage&)>& SendToOtherCopy()
{
    return g_send;
}

void ResetSendToOtherCopy()
{
    g_send = RealSend();
}

void RunCallActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("dll")) {
        CallLibrary(call);
    } else if (code == QLatin1String("sendmsg")) {
        SendMessageToCopy(call);
    } else if (code == QLatin1String("notify")) {
        EventHooks().ShowNotification(Expanded(call, 0), QStringLiteral("script"), Expanded(call, 1),
                                      Expanded(call, 2), false);
    } else if (code == QLatin1String("vbscript")) {
        call.Result = RunVBScript(Expanded(call, 0), call.Ctx, call.Rec);
    } else if (code == QLatin1String("regexp")) {
        MatchRegExp(call);
    } else if (code == QLatin1String("parse")) {
        RunParseTemplate(call);
    } else if (code == QLatin1String("ufunction")) {
        RunUserFunction(call);
    }
}

ZYM_REGISTER_RESET(kResetActions, ResetSendToOtherCopy)
