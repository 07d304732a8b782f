// Program entry: the window system, the main window, the event loop.
#include <QApplication>

#include "app/ComPort.h"
#include "gui/QtPrompts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korven Controller"));
  // Lets the desktop match the window to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.korven.Controller"));
  // Questions and messages are the window's dialogs: without them the engine asks no one.
  platform::QtPrompts dialogs;
  platform::setPrompts(&dialogs);
  TForm3 form;
  form.show();
  return QApplication::exec();
}
