#include "actions/ipc_script.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "platform/vb/vb_codepage.h"
#include "startup/globals.h"

void RunIpcMessageScript(const IpcMessage& message)
{
    if (Globals().NoDatabase || message.Kind == IpcMessage::OpenFile)
        return;
    QString dwdata, lpdata;
    if (message.Kind == IpcMessage::CopyData) {
        dwdata = QString::number(message.DwData);
        // The copied bytes as text of the ANSI code page, up to their first zero byte.
        const qsizetype zero = message.Data.indexOf('\0');
        lpdata = vb::FromAnsi(zero < 0 ? message.Data : message.Data.left(zero));
    }
    ActionContext context;
    SetVariable(context, QStringLiteral("wparam"), QString::number(message.WParam), true);
    SetVariable(context, QStringLiteral("lparam"), QString::number(message.LParam), true);
    SetVariable(context, QStringLiteral("dwdata"), dwdata, true);
    SetVariable(context, QStringLiteral("lpdata"), lpdata, true);
    ModelState& m = Model();
    RunAction(GetPar(m.DatabaseNow.Params, QStringLiteral("ipcmsg_script")), m.RecordNow, nullptr, context,
              false, false);
}
