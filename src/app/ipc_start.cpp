#include "app/ipc_start.h"

#include "windows/mainwin/main_window.h"
#include "startup/command_line.h"
#include "startup/ipc_channel.h"
#include "startup/startup_hooks.h"

#include <QFileInfo>

bool HandOverToRunningCopy(const QString& line)
{
    ParseCommandLine(line);
    const QString path = CommandLineValues().CmdDatabasePath.trimmed();
    // Switches ask for this start's own work (a log, a test, sharing), so it runs itself.
    const bool onlyAPath = !path.isEmpty() && path == line.trimmed();
    ResetCommandLine();
    if (!onlyAPath)
        return false;
    IpcMessage m;
    m.Kind = IpcMessage::OpenFile;
    m.Data = QFileInfo(path).absoluteFilePath().toUtf8();
    return SendToRunningCopy(m);
}

void StartIpcListening()
{
    SetIpcOpenFile(OpenHandedOverDatabase);
    StartIpcServer(DispatchIpcMessage);
}
