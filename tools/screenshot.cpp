// Renders the main window on the offscreen platform to a PNG, for the README.
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "app/ComPort.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korven-screenshot OUTPUT.png [PC-FOLDER]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QDir().mkpath(config.path() + QStringLiteral("/Korven Controller"));
  QFile settings(config.path() + QStringLiteral("/Korven Controller/settings.json"));
  settings.open(QIODevice::WriteOnly);
  settings.write(QJsonDocument(QJsonObject{{QStringLiteral("jazyk"), QStringLiteral("EN")},
                                           {QStringLiteral("rychlost"), 115200},
                                           {QStringLiteral("rychlost2"), 115200}})
                     .toJson());
  settings.close();

  QApplication app(argc, argv);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  if (argc > 2) form.PCFolderListing(QString::fromLocal8Bit(argv[2]));
  QApplication::processEvents();
  const bool saved = form.grab().save(QString::fromLocal8Bit(argv[1]));
  return saved ? 0 : 1;
}
