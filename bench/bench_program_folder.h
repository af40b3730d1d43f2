#pragma once
// A benchmark's own program folder with the default icons, its module state fresh, message
// boxes answering at once and no window asked: what a database of the engine needs to be made
// and worked on without the main window.
#include "engine/database/database_close.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

inline void PrepareBenchProgram(const QTemporaryDir& dir, int32_t messageAnswer)
{
    ResetAllModuleState();
    const QString prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
    QDir().mkpath(prog + QStringLiteral("icons/default"));
    QDir().mkpath(prog + QStringLiteral("data"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    for (const char* name : {"root", "record", "noico", "recycle"})
        image.save(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"),
                   "BMP");
    Globals().AppPath = prog;
    MessageBoxes().Show = [messageAnswer](const QString&, int32_t, const QString&) { return messageAnswer; };
    CloseHooks close = CloseCalls();
    close.ConfirmCurrentRecord = [](bool) { return true; };
    InstallCloseHooks(close);
    MainWindowHooks main = MainWindowCalls();
    main.LoadIconToList = [](const QString&) { return 0; };
    InstallMainWindowHooks(main);
}
