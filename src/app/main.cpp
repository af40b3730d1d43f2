#include "app/end_signals.h"
#include "app/install_hooks.h"
#include "app/ipc_start.h"
#include "app/start_sequence.h"
#include "startup/command_line.h"

#ifdef ZYM_CONTROL_CHANNEL
#include "app/control_channel.h"
#endif

#include <QApplication>

int main(int argc, char** argv)
{
    // The web view's engine shares its GL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("zym");
    InstallAllHooks();
#ifdef ZYM_CONTROL_CHANNEL
    if (!StartControlChannel())
        return 2;
#endif
    const QString line = ProgramCommandLine();
    if (HandOverToRunningCopy(line))
        return 0;
    StartIpcListening();
    InstallEndSignals();
    if (!RunProgramStart(line))
        return 0;
    return app.exec();
}
