// The serial ports the system reports, and the rule for a port name the user types in.
#include "platform/SerialPorts.h"

#include <QFile>
#include <QSerialPortInfo>
#include <climits>

namespace platform {

namespace {

bool isPhonePortKind(const QString& name) {
  for (const char* kind : {"ttyS", "ttyUSB", "ttyACM", "rfcomm"})
    if (name.startsWith(QLatin1String(kind))) return true;
  return false;
}

}  // namespace

QStringList serialPortNames() {
  QStringList reported;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) reported << info.portName();
  return serialPortListing(reported);
}

QStringList serialPortListing(const QStringList& reported) {
  QStringList names;
  for (const QString& name : reported)
    if (isPhonePortKind(name) && !names.contains(name)) names << name;
  names.sort(Qt::CaseSensitive);
  return names;
}

qsizetype longestPortPath() { return PATH_MAX - 1; }

PortNameFault portNameFault(const QString& text) {
  if (text.isEmpty() || text == kPortNamePreset) return PortNameFault::Missing;
  // The limit counts the bytes the system is handed, and a non-ASCII letter takes more than one.
  if (QFile::encodeName(text).size() > longestPortPath()) return PortNameFault::TooLong;
  const bool fullPath = text.startsWith(QLatin1Char('/'));
  const bool listedName = text.startsWith(QLatin1String("tty")) || text.startsWith(QLatin1String("rfcomm"));
  return fullPath || listedName ? PortNameFault::None : PortNameFault::NotAPath;
}

}  // namespace platform
