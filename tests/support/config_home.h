// A temporary XDG config folder for one test, so no test ever reads or writes the user's settings.
#pragma once
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

class TempConfigHome {
 public:
  TempConfigHome() : previous_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
  }
  ~TempConfigHome() { qputenv("XDG_CONFIG_HOME", previous_); }

  QString settingsPath() const { return dir_.path() + QStringLiteral("/Korven Controller/settings.json"); }
  bool settingsExist() const { return QFile::exists(settingsPath()); }

  void writeSettings(const QJsonObject& values) const {
    QDir().mkpath(dir_.path() + QStringLiteral("/Korven Controller"));
    QFile file(settingsPath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(values).toJson());
  }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};
