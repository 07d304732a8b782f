// The per-user configuration store: typed values in one JSON file.
#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <stdexcept>

namespace platform {

// A read that cannot be served (missing integer, value of the other type) or a failed write.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One JSON object per user at $XDG_CONFIG_HOME/Korven Controller/settings.json,
// holding strings and integers under the designed value names, and the lists the program
// keeps beside them (favourite folders) as JSON arrays.
class ConfigStore {
 public:
  explicit ConfigStore(QString filePath = userFilePath());
  static QString userFilePath();
  QString filePath() const { return path_; }

  // Loads the file. False when it is missing or is not valid JSON (treated as no key).
  bool openForReading();
  // A missing string reads as empty; a value of another type throws ConfigError.
  QString readString(const QString& name) const;
  // A missing value or a value of another type throws ConfigError.
  qint32 readInteger(const QString& name) const;
  // A missing value reads as `whenMissing`; a value of another type throws ConfigError.
  qint32 readInteger(const QString& name, qint32 whenMissing) const;
  // A missing list reads as empty; a value that is not a list throws ConfigError.
  QJsonArray readArray(const QString& name) const;

  // Each write merges the value into the file on disk and replaces it atomically,
  // creating the folder. An unparsable file is first kept as settings.json.bak.
  // Throws ConfigError when the file cannot be written.
  void writeString(const QString& name, const QString& value);
  void writeInteger(const QString& name, qint32 value);
  void writeArray(const QString& name, const QJsonArray& value);

 private:
  void writeValue(const QString& name, const QJsonValue& value);
  QString path_;
  QJsonObject values_;
};

}  // namespace platform
