#include "exchange/output_template.h"
#include "exchange/text_outputs.h"
#include "startup/command_line.h"
#include "startup/font_settings.h"
#include "startup/program_start.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    // The web view's engine shares its GL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("zym");
    InstallTemplateHooks();
    StartInits().LoadOutputTemplates = LoadOutputTemplates;
    StartProgram(ProgramCommandLine());
    QMainWindow w;
    w.setWindowTitle("zym");
    w.resize(900, 600);
    FontSettings().MainWindow = &w;
    ApplyFontSettings(false);
    w.show();
    FinishStart();
    const int rc = app.exec();
    FontSettings().MainWindow = nullptr;
    EndProgram();
    return rc;
}
