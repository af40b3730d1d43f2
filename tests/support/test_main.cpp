#include "app/install_hooks.h"
#include "app/program_start.h"
#include "data/template_fill.h"
#include "formula/formula_services.h"

#include <QByteArray>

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
