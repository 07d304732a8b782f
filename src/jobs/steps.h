// The values of commandStep, by name: the steps of the main window's step timer, the marker of
// a connection for SMS work and the memory-query markers. A transfer job runs steps 1 to 5
// through commandStep too; its own steps are its own.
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
// Job starters this timer meets only when such a value was left in commandStep.
inline constexpr quint8 kDeleteOnPhone = 6;
inline constexpr quint8 kUploadFile = 7;
inline constexpr quint8 kDownloadFile = 8;
inline constexpr quint8 kRenameOnPhone = 9;
// Set while the connecting dialog opens the port for SMS work: nothing is sent then.
inline constexpr quint8 kSmsConnect = 66;
}  // namespace MainStep

// commandStep while a memory query waits for its answer.
namespace MemoryMarker {
inline constexpr quint8 kCardFree = 90;
inline constexpr quint8 kCardTotal = 91;
inline constexpr quint8 kPhoneFree = 92;
inline constexpr quint8 kPhoneTotal = 93;
}  // namespace MemoryMarker
