// The serial ports the system reports, and the rule for a port name the user types in.
#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The serial ports of this machine as a port list offers them: see serialPortListing.
QStringList serialPortNames();

// Of the names the system reports, the kinds a phone is met on (ttyS*, ttyUSB*, ttyACM*,
// rfcomm*), sorted as text. Virtual consoles and the like are left out.
QStringList serialPortListing(const QStringList& reported);

// The text the input box for a further port name starts with.
inline const QString kPortNamePreset = QStringLiteral("/dev/");

// The longest path the system opens, in characters (its path limit less the closing zero).
qsizetype longestPortPath();

// What a typed port name lacks, if anything.
enum class PortNameFault {
  None,      // it may join a port list
  Missing,   // nothing typed, or only the preset
  TooLong,   // longer than longestPortPath()
  NotAPath,  // neither a full path nor a name as the system lists ports
};

// A port name may join a port list when it is more than the preset, at most
// longestPortPath() characters, and either a full path ("/dev/rfcomm0", a link in
// /dev/serial/by-id/) or a name as the system lists ports ("ttyUSB1", "rfcomm0").
PortNameFault portNameFault(const QString& text);
inline bool isAcceptedPortName(const QString& text) { return portNameFault(text) == PortNameFault::None; }

}  // namespace platform
