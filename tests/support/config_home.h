// A temporary XDG config folder for one test, so no test ever reads or writes the user's settings.
#pragma once
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

class TempConfigHome {
 public:
  TempConfigHome() : hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), previous_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
  }
  ~TempConfigHome() {
    if (hadPrevious_)
      qputenv("XDG_CONFIG_HOME", previous_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }
  QString settingsFolder() const { return dir_.path() + QStringLiteral("/Korven Controller"); }
  QString settingsPath() const { return settingsFolder() + QStringLiteral("/settings.json"); }
  bool settingsExist() const { return QFile::exists(settingsPath()); }

  // Puts `bytes` in the settings file as they are; false when they could not be written.
  bool writeSettingsFile(const QByteArray& bytes) const {
    if (!QDir().mkpath(settingsFolder())) return false;
    QFile file(settingsPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  }
  bool writeSettings(const QJsonObject& values) const { return writeSettingsFile(QJsonDocument(values).toJson()); }

 private:
  QTemporaryDir dir_;
  bool hadPrevious_;
  QByteArray previous_;
};
