// Program entry: the window system, the main window, the event loop.
#include <QApplication>

#include "app/ComPort.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korven Controller"));
  TForm3 form;
  form.show();
  return QApplication::exec();
}
