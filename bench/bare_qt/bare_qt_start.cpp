// The peer of the program's start: a bare Qt Widgets program of its own (linked with Qt
// Widgets only) that shows one empty main window and ends.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(900, 640);
    w.show();
    QCoreApplication::processEvents();
    return 0;
}
