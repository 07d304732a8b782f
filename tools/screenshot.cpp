// Renders the main window on the offscreen platform to a PNG, for the README: the PC pane
// shows a folder, and the phone pane the memory card of the emulated demo phone.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/ComPort.h"
#include "phonesim/emulator.h"

namespace {

void writeSettings(const QString& configHome, const QString& portName) {
  QDir().mkpath(configHome + QStringLiteral("/Korven Controller"));
  QFile settings(configHome + QStringLiteral("/Korven Controller/settings.json"));
  settings.open(QIODevice::WriteOnly);
  settings.write(QJsonDocument(QJsonObject{{QStringLiteral("číslo portu"), portName},
                                           {QStringLiteral("rychlost"), 115200},
                                           {QStringLiteral("rychlost2"), 115200},
                                           {QStringLiteral("jazyk"), QStringLiteral("EN")}})
                     .toJson());
}

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korven-screenshot OUTPUT.png [PC-FOLDER]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  phonesim::Options options;
  options.answerDelayMs = 5;
  phonesim::Emulator phone(options);
  phone.start();
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  writeSettings(config.path(), QString::fromStdString(phone.devicePath()));

  QApplication app(argc, argv);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  if (argc > 2) form.PCFolderListing(QString::fromLocal8Bit(argv[2]));
  form.Przkumnk1Click();  // connects for file work; returns when the root listing is shown
  form.EnterPhoneFolder(QStringLiteral("mmc"));
  if (!waitFor([&] { return form.ListMO->rowCount() > 1; }, 10000))
    std::fprintf(stderr, "the phone's memory card was not listed\n");
  form.listPC->setFocus();
  form.activatePCPane();
  QApplication::processEvents();
  const bool saved = form.grab().save(QString::fromLocal8Bit(argv[1]));
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}
