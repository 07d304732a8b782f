// Settings: the five values of the settings file, read at start, held, and stored on a confirmed set.
#include "app/settings.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "core/configvalues.h"

bool isLineSpeed(qint32 baud) { return std::find(kLineSpeeds.begin(), kLineSpeeds.end(), baud) != kLineSpeeds.end(); }

qint32 speedForStoredValue(qint32 stored) { return isLineSpeed(stored) ? stored : kLineSpeeds.front(); }

Settings::Settings(QString filePath, QObject* parent) : QObject(parent), filePath_(std::move(filePath)) {}

void Settings::read() {
  values_ = SettingsValues{};
  platform::ConfigStore store(filePath_);
  if (!store.openForReading()) {
    // First run: every reader of the code takes "english" as English.
    values_.languageCode = QStringLiteral("english");
    return;
  }
  readValues(store);
}

void Settings::readValues(const platform::ConfigStore& store) {
  try {
    values_.portName = store.readString(kValuePortName);
  } catch (const platform::ConfigError&) {
    values_.portName.clear();  // a port name stored as a number names no port
  }
  // One guarded block, in this order: a value of the wrong type skips the reads after it. A
  // value that is missing is no such fault: it keeps its default (a speed the lowest one, the
  // Java speed 0, a text empty), and the reads go on.
  const SettingsValues defaults;
  try {
    values_.baudRate = speedForStoredValue(store.readInteger(kValueBaudRate, defaults.baudRate));
    values_.javaBaudRate = store.readInteger(kValueJavaBaudRate, defaults.javaBaudRate);
    values_.javaPortName = store.readString(kValueJavaPortName);
    values_.languageCode = store.readString(kValueLanguage);
  } catch (const platform::ConfigError&) {
    values_.javaPortName = kDesignedPortName;
  }
}

QString Settings::countryCode() const {
  const QString designed = QStringLiteral("420");
  platform::ConfigStore store(filePath_);
  if (!store.openForReading()) return designed;
  try {
    const QString stored = store.readString(kValueCountryCode).trimmed();
    static const QRegularExpression code(QStringLiteral("^[1-9][0-9]{0,2}$"));
    if (code.match(stored).hasMatch()) return stored;
  } catch (const platform::ConfigError&) {
    // a code stored as a number: the designed one
  }
  return designed;
}

void Settings::choosePort(const QString& name) {
  values_.portName = name;
  emit portChanged(values_.portName, values_.baudRate);
}

void Settings::hold(const SettingsValues& chosen) {
  values_.languageCode = chosen.languageCode;
  values_.javaPortName = chosen.javaPortName;
  values_.javaBaudRate = chosen.javaBaudRate;
}

void Settings::apply(const SettingsValues& chosen) {
  values_ = chosen;
  emit portChanged(values_.portName, values_.baudRate);
  emit javaPortChanged(values_.javaPortName, values_.javaBaudRate);
  emit languageChanged(values_.languageCode);
  storeValues();
}

void Settings::storeValues() {
  write([this](platform::ConfigStore& store) {
    store.writeString(kValuePortName, values_.portName);
    store.writeString(kValueJavaPortName, values_.javaPortName);
    store.writeInteger(kValueBaudRate, values_.baudRate);
    store.writeInteger(kValueJavaBaudRate, values_.javaBaudRate);
    store.writeString(kValueLanguage, values_.languageCode);
  });
}

bool Settings::write(const std::function<void(platform::ConfigStore&)>& write) {
  platform::ConfigStore store(filePath_);
  try {
    write(store);
    return true;
  } catch (const platform::ConfigError&) {
    emit storeFailed(store.filePath());
    return false;
  }
}
