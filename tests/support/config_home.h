// A temporary XDG config folder for one test, so no test ever reads or writes the user's settings;
// and a data folder where no trash can be made, so that no test moves anything into the
// user's trash (useTrash gives the test one of its own).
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
    QFile blocker(dir_.path() + QStringLiteral("/no-data"));
    if (blocker.open(QIODevice::WriteOnly)) blocker.close();  // a file: nothing can be made below it
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/data")));
  }
  ~TempConfigHome() {
    if (hadPreviousData_)
      qputenv("XDG_DATA_HOME", previousData_);
    else
      qunsetenv("XDG_DATA_HOME");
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

  // From now on the user has a trash, in this folder; gives the folder its files go into.
  QString useTrash() const {
    const QString data = dir_.path() + QStringLiteral("/data");
    QDir().mkpath(data);
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    return data + QStringLiteral("/Trash/files");
  }

 private:
  QTemporaryDir dir_;
  bool hadPrevious_;
  QByteArray previous_;
  bool hadPreviousData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  QByteArray previousData_ = qgetenv("XDG_DATA_HOME");
};
