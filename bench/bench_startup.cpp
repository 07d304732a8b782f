// Start-up time: from the program's entry to the main window shown and painted once.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/ComPort.h"
#include "gui/QtPrompts.h"

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  platform::QtPrompts dialogs;  // as the program installs them
  platform::setPrompts(&dialogs);
  const double appReady = clock.nsecsElapsed() / 1e6;
  TForm3 form;
  const double created = clock.nsecsElapsed() / 1e6;
  form.show();
  QApplication::processEvents();
  form.repaint();
  const double shown = clock.nsecsElapsed() / 1e6;
  std::printf("startup application_ms=%.1f window_created_ms=%.1f first_shown_ms=%.1f budget_ms=300 %s\n", appReady,
              created, shown, shown < 300 ? "OK" : "OVER");
  return 0;
}
