#include "app/install_hooks.h"
#include "app/program_start.h"
#include "startup/command_line.h"
#include "startup/windows/font_windows.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    // The web view's engine shares its GL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("zym");
    InstallAllHooks();
    StartProgram(ProgramCommandLine());
    QMainWindow w;
    w.setWindowTitle("zym");
    w.resize(900, 600);
    MainWindowFonts().MainWindow = &w;
    ApplyFontSettings(false);
    w.show();
    FinishStart();
    const int rc = app.exec();
    MainWindowFonts().MainWindow = nullptr;
    EndProgram();
    return rc;
}
