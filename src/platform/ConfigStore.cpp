// The per-user configuration store: one JSON object in the XDG config folder.
#include "platform/ConfigStore.h"
#include "platform/SaveWhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

std::string quoted(const QString& name) { return "\"" + name.toStdString() + "\""; }

// The object held in `bytes`, or nothing when they are not a JSON object.
std::optional<QJsonObject> parseObject(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return document.object();
}

void writeAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!platform::saveWhole(file, bytes))
    throw ConfigError("The settings file " + path.toStdString() +
                      " could not be written: " + file.errorString().toStdString());
}

}  // namespace

ConfigStore::ConfigStore(QString filePath) : path_(std::move(filePath)) {}

QString ConfigStore::userFilePath() {
  // GenericConfigLocation is $XDG_CONFIG_HOME, or ~/.config when it is not set.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Korven Controller/settings.json");
}

bool ConfigStore::openForReading() {
  values_ = QJsonObject();
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const std::optional<QJsonObject> object = parseObject(file.readAll());
  if (!object) return false;  // an unreadable file counts as no settings at all
  values_ = *object;
  return true;
}

QString ConfigStore::readString(const QString& name) const {
  const auto it = values_.constFind(name);
  if (it == values_.constEnd()) return QString();
  if (!it->isString()) throw ConfigError("The setting " + quoted(name) + " is not a text");
  return it->toString();
}

qint32 ConfigStore::readInteger(const QString& name) const {
  const auto it = values_.constFind(name);
  if (it == values_.constEnd()) throw ConfigError("The setting " + quoted(name) + " is missing");
  // JSON has only one number type; a whole number within 32 bits is an integer value.
  const double number = it->toDouble(std::nan(""));
  if (!it->isDouble() || std::floor(number) != number || number < std::numeric_limits<qint32>::min() ||
      number > std::numeric_limits<qint32>::max())
    throw ConfigError("The setting " + quoted(name) + " is not a whole number");
  return static_cast<qint32>(number);
}

qint32 ConfigStore::readInteger(const QString& name, qint32 whenMissing) const {
  return values_.contains(name) ? readInteger(name) : whenMissing;
}

QJsonArray ConfigStore::readArray(const QString& name) const {
  const auto it = values_.constFind(name);
  if (it == values_.constEnd()) return QJsonArray();
  if (!it->isArray()) throw ConfigError("The setting " + quoted(name) + " is not a list");
  return it->toArray();
}

void ConfigStore::writeString(const QString& name, const QString& value) { writeValue(name, QJsonValue(value)); }

void ConfigStore::writeInteger(const QString& name, qint32 value) {
  writeValue(name, QJsonValue(static_cast<qint64>(value)));
}

void ConfigStore::writeArray(const QString& name, const QJsonArray& value) { writeValue(name, QJsonValue(value)); }

// Merges into what is on disk now, so values written by another window since the
// last read are kept. A file that is not JSON is set aside, never thrown away.
void ConfigStore::writeValue(const QString& name, const QJsonValue& value) {
  QJsonObject merged;
  QFile existing(path_);
  if (existing.exists()) {
    if (!existing.open(QIODevice::ReadOnly))
      throw ConfigError("The settings file " + path_.toStdString() +
                        " could not be read: " + existing.errorString().toStdString());
    const QByteArray bytes = existing.readAll();
    existing.close();
    if (const std::optional<QJsonObject> object = parseObject(bytes))
      merged = *object;
    else
      writeAtomically(path_ + QStringLiteral(".bak"), bytes);
  } else if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
    throw ConfigError("The settings folder " + QFileInfo(path_).absolutePath().toStdString() + " could not be created");
  }
  merged.insert(name, value);
  writeAtomically(path_, QJsonDocument(merged).toJson(QJsonDocument::Indented));
  values_ = merged;
}

}  // namespace platform
