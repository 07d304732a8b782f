// The serial ports the system reports, and the rule for a port name the user types in.
#include "platform/SerialPorts.h"

#include <QSerialPortInfo>

namespace platform {

namespace {

constexpr qsizetype kLongestPortName = 64;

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

bool isAcceptedPortName(const QString& text) {
  if (text == kPortNamePreset || text.size() > kLongestPortName) return false;
  return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("tty")) ||
         text.startsWith(QLatin1String("rfcomm"));
}

}  // namespace platform
