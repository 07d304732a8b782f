// The connecting machine's steps by their numbers: the steps of the main window's step timer
// and the marker of a connection for SMS work. A transfer job runs steps 1 to 5 through the
// connecting machine; its own steps are its own.
#pragma once
#include <QtGlobal>

// The main window's step timer (Timer, every 20 ms).
namespace MainStep {
inline constexpr quint8 kIdle = 0;
inline constexpr quint8 kToAtMode = 1;    // "+++" and "AT^SQWE=0"
inline constexpr quint8 kToObexMode = 2;  // "AT^SQWE=3"
inline constexpr quint8 kConnect = 3;     // ConnectPacket
inline constexpr quint8 kWalk = 4;        // one folder of phonePath a tick
inline constexpr quint8 kListing = 5;     // ListingGetPacket; the send turns it into kIdle
// Job starters this timer meets only when the step has been counted on to them.
inline constexpr quint8 kDeleteOnPhone = 6;
inline constexpr quint8 kUploadFile = 7;
inline constexpr quint8 kDownloadFile = 8;
inline constexpr quint8 kRenameOnPhone = 9;
// Set while the connecting dialog opens the port for SMS work: nothing is sent then.
inline constexpr quint8 kSmsConnect = 66;
}  // namespace MainStep
