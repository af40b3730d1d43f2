#include "app/install_hooks.h"
#include "app/program_start.h"
#include "data/template_fill.h"
#include "formula/formula_services.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if ZYM_TEST_APPLICATION == 2
#include <QApplication>
using TestApplication = QApplication;
#elif ZYM_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

// Tests of logic start a core (or, where they draw, a GUI) application; only the tests of
// windows start a widgets application.
int main(int argc, char** argv)
{
    // Tests never need a display; windows still lay out and paint offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run as root (CI), where the web view's browser refuses to start with its sandbox;
    // the sandbox stays on outside the tests.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Each test program gets user folders of its own: tests run side by side, and one that
    // writes the user's options, recent files or the per-user socket must not reach another.
    QTemporaryDir user(QDir::tempPath() + QStringLiteral("/zym-test-user-XXXXXX"));
    if (user.isValid()) {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = user.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, QFile::encodeName(folder));
        }
    }
    // The web view's engine shares its GL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TestApplication app(argc, argv);
    InstallAllHooks();
    // The template engine is installed by the tests that use it.
    ResetTemplateFillHooks();
    ResetParTemplateHooks();
    ResetFormulaServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
