// Lists a folder of 100 000 files into the PC pane and reports the time it takes.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "app/ComPort.h"
#include "support/scripted_prompts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  const int fileCount = argc > 1 ? std::atoi(argv[1]) : 100000;

  QTemporaryDir dir;
  for (int i = 0; i < fileCount; ++i) {
    QFile file(dir.path() + QStringLiteral("/file%1.dat").arg(i, 6, 10, QLatin1Char('0')));
    // Opening for writing creates the empty file; the QFile closes it at the end of each turn, so
    // these files never pile up as open descriptors.
    file.open(QIODevice::WriteOnly);
  }
  ScriptedPrompts prompts;
  TForm3 form;
  form.show();
  QApplication::processEvents();

  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer clock;
    clock.start();
    form.PCFolderListing(dir.path());
    // Still inside the timed part, so events the listing has queued count towards the figure.
    QApplication::processEvents();
    // The fastest run counts, so one slowed by cold disk caches does not decide the result.
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  // OVER is only printed, the exit code stays 0.
  std::printf("pc_listing files=%d rows=%d best_ms=%.1f budget_ms=1500 %s\n", fileCount,
              form.pcPane->listPC()->rowCount(), best, best < 1500 ? "OK" : "OVER");
  return 0;
}
