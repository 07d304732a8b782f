// The desktop's XDG data and config folders pointed at empty temporary ones for one test, so
// that no program the machine has set up for a file type is seen (or started).
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>

class TempDesktopFolders {
 public:
  TempDesktopFolders() {
    // The file types stay known: the type database is linked into the new data folder.
    const QString types = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                 QStandardPaths::LocateDirectory);
    for (size_t i = 0; i < kNames.size(); ++i) {
      had_[i] = qEnvironmentVariableIsSet(kNames[i]);
      previous_[i] = qgetenv(kNames[i]);
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir_.path() + QStringLiteral("/system")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_.path() + QStringLiteral("/system-config")));
    QDir().mkpath(applications());
    if (!types.isEmpty()) QFile::link(types, dir_.path() + QStringLiteral("/system/mime"));
  }
  ~TempDesktopFolders() {
    for (size_t i = 0; i < kNames.size(); ++i) {
      if (had_[i])
        qputenv(kNames[i], previous_[i]);
      else
        qunsetenv(kNames[i]);
    }
  }
  TempDesktopFolders(const TempDesktopFolders&) = delete;
  TempDesktopFolders& operator=(const TempDesktopFolders&) = delete;

  // The system's applications folder: where desktop entries and mimeinfo.cache lie.
  QString applications() const { return dir_.path() + QStringLiteral("/system/applications"); }
  void write(const QString& path, const QByteArray& text) const {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
  }

 private:
  static constexpr std::array<const char*, 3> kNames{"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
  QTemporaryDir dir_;
  std::array<bool, 3> had_{};
  std::array<QByteArray, 3> previous_;
};
