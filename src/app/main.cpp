#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("zym");
  QMainWindow w;
  w.setWindowTitle("zym");
  w.resize(900, 600);
  w.show();
  return app.exec();
}
