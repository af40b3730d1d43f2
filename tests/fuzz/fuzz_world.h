#pragma once
// What every fuzz target needs: its world, and nobody at the keyboard (every box, prompt and
// chooser that the program's installed hooks would open is answered here without a window).
#include "engine/database/database_open.h"
#include "session/database_session.h"
#include "engine/users/users_login.h"
#include "formula/formula_host.h"
#include "formula/formula_test_host.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"

#include "app/install_hooks.h"
#include "startup/event_report.h"
#include "startup/help.h"
#include "startup/text_table.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

// Questions are answered Yes, so that upgrades and conversions are tried too; a text prompt
// (the database password) gets typed(), empty meaning cancelled; the others are cancelled.
inline void AnswerPromptsWithoutWindows(std::function<QString()> typed)
{
    MessageBoxes().Show = [](const QString&, int32_t style, const QString&) {
        const int32_t buttons = style & 7;
        return static_cast<int32_t>(buttons == kMsgYesNo || buttons == kMsgYesNoCancel ? kMsgYes : kMsgOk);
    };
    MessageBoxes().Beep = [] {};
    StartupCalls().InputText = [typed](const QString&, const QString&, bool, bool& ok) {
        const QString text = typed();
        ok = !text.isEmpty();
        return text;
    };
    StartupCalls().AskOpenFile = [](const QString&, const QString&, bool, const QString&) {
        return QString();
    };
    StartupCalls().AskSaveFile = [](const QString&, const QString&, const QString&, bool) {
        return QString();
    };
    StartupCalls().ShowWizard = [](int, const QString&, const QString&) { return false; };
    SessionCalls().Connect = [](const QString&, int32_t, const QString&, const QString&) {};
    TestHost().InputNumber = [](const QString&, const QString& proposed, bool& cancelled) {
        cancelled = true;
        return proposed;
    };
    FormulaSeams().ShowMessage = [](const QString&, int) {};
    // A help page asked for is never opened in a browser.
    OpenUrlCall() = [](const QUrl&) { return true; };
}

// The world every fuzz target starts from: the offscreen platform, a scratch folder under
// /dev/shm (the many small writes stay off the disk) that also holds the user's folders, an
// application that is never destroyed (it outlives every static that the exit tears down),
// the program's hooks as it installs them, its English texts, and a quiet event report.
inline std::unique_ptr<QTemporaryDir> StartFuzzWorld(int* argc, char*** argv, const char* name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString shm = QStringLiteral("/dev/shm");
    auto dir =
        std::make_unique<QTemporaryDir>((QDir(shm).exists() ? shm : QDir::tempPath()) + QStringLiteral("/") +
                                        QLatin1String(name) + QStringLiteral("-XXXXXX"));
    if (!dir->isValid()) {
        std::fprintf(stderr, "%s: no scratch folder\n", name);
        std::abort();
    }
    qputenv("XDG_DATA_HOME", dir->filePath(QStringLiteral("xdg-data")).toUtf8());
    qputenv("XDG_STATE_HOME", dir->filePath(QStringLiteral("xdg-state")).toUtf8());
    // A target that needs widgets makes its own application first.
    static int appArgc = *argc;
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QGuiApplication(appArgc, *argv);
    (void)app;
    InstallAllHooks();
    txtLoad(QStringLiteral(ZYM_PROGRAM_DIR "/Texts/main_eng.txt"), 0);
    EventHooks().AddLine = [](const QString&, const QString&) {};
    EventHooks().ShowNotification = nullptr;
    return dir;
}
