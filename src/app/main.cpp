#include "app/start_sequence.h"
#include "startup/command_line.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("zym");
    if (!RunProgramStart(ProgramCommandLine()))
        return 0;
    return app.exec();
}
