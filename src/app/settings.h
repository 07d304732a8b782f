// Settings: the five values the program reads from the settings file as it starts and stores
// when the settings dialog is confirmed — the port and speed for file and SMS work, the port and
// speed for Java installation, and the interface language.
#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "platform/ConfigStore.h"

// The first serial port of the PC: the port for file work until the settings name another, and
// the Java port when the settings file holds a damaged value.
inline const QString kDesignedPortName = QStringLiteral("ttyS0");

// The four line speeds the phone speaks, in Bd, lowest first.
inline constexpr std::array<qint32, 4> kLineSpeeds{14400, 115200, 128000, 256000};
bool isLineSpeed(qint32 baud);
// The speed a stored figure gives the port: one of the four, else 14400 Bd.
qint32 speedForStoredValue(qint32 stored);

struct SettingsValues {
  QString portName = kDesignedPortName;  // the port for file and SMS work
  qint32 baudRate = 14400;
  QString javaPortName;  // the port for Java installation
  qint32 javaBaudRate = 0;
  QString languageCode;  // "CZ", "EN" or "DE"; anything else reads as "EN"

  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// Holds the values in memory from the start to the end of the program, and stores them in the
// settings file only when the user confirms a set. Whoever follows a value listens to its signal.
class Settings : public QObject {
  Q_OBJECT
 public:
  explicit Settings(QString filePath = platform::ConfigStore::userFilePath(), QObject* parent = nullptr);

  const SettingsValues& values() const { return values_; }

  // Reads the five values once, as the program starts, and tells nobody: the window takes them
  // as it builds itself. No file: English, the designed port at 14400 Bd, no Java port. A
  // missing value keeps its default and the reading goes on; a value of the wrong type ends the
  // reading there: what was read before it stays, and the Java port becomes the designed one.
  void read();

  // The port chosen in the dialog's list: in effect at once, stored only with the next apply.
  void choosePort(const QString& name);
  // A dialog closed by its frame: its language and Java port and speed hold in memory, and
  // nothing is stored. The texts load in that language only with the next apply.
  void hold(const SettingsValues& chosen);
  // A confirmed set: every value is put in effect again (also one left as it was, so that a
  // language held from a dialog closed by its frame now loads) and all five are stored.
  void apply(const SettingsValues& chosen);

  // The country code numbers are matched by when the phone does not say its own: the file's
  // "předvolba" (one to three digits), else 420. Read afresh from the file each time.
  QString countryCode() const;

  // Runs `write` on the settings file, for these values and for what the program keeps beside
  // them. A file that cannot be written is told by storeFailed; false then.
  bool write(const std::function<void(platform::ConfigStore&)>& write);

 signals:
  void portChanged(const QString& name, qint32 baudRate);
  void javaPortChanged(const QString& name, qint32 baudRate);
  void languageChanged(const QString& code);
  // What the user chose still holds in memory until the program ends.
  void storeFailed(const QString& filePath);

 private:
  void readValues(const platform::ConfigStore& store);
  void storeValues();

  QString filePath_;
  SettingsValues values_;
};
