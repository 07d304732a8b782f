// The values of commandStep, by name: the steps of the main window's step timer, those of the
// transfer dialog's, the marker of a connection for SMS work and the memory-query markers.
// Both step timers read the one commandStep, so each value has one meaning per timer.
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
// Job steps this timer meets only when such a value was left in commandStep.
inline constexpr quint8 kDeleteOnPhone = 6;
inline constexpr quint8 kUploadFile = 7;
inline constexpr quint8 kDownloadFile = 8;
inline constexpr quint8 kRenameOnPhone = 9;
// Set while the connecting dialog opens the port for SMS work: nothing is sent then.
inline constexpr quint8 kSmsConnect = 66;
}  // namespace MainStep

// The transfer dialog's step timer (Timer1, every 30 ms). Steps 1 to 4 are the main window's.
namespace DialogStep {
inline constexpr quint8 kDone = 0;
inline constexpr quint8 kListing = 5;           // memory figures if needed, then the listing
inline constexpr quint8 kUploadFirst = 6;       // NahratObsah
inline constexpr quint8 kUploadNext = 7;        // DokoncitObsah
inline constexpr quint8 kUploadAttributes = 8;  // PoslatAtributy
inline constexpr quint8 kMove = 9;              // presunout: an upload's last step or a rename
inline constexpr quint8 kDelete = 10;           // MOSmazat
inline constexpr quint8 kDownload = 11;         // StahnoutSoubor
inline constexpr quint8 kNewFolder = 12;        // NovyFolder
inline constexpr quint8 kRemoveTemporary = 13;  // a refused upload's temporary object is deleted
inline constexpr quint8 kRefusedEnd = 14;       // the dialog ends with the result refused
}  // namespace DialogStep

// commandStep while a memory query waits for its answer.
namespace MemoryMarker {
inline constexpr quint8 kCardFree = 90;
inline constexpr quint8 kCardTotal = 91;
inline constexpr quint8 kPhoneFree = 92;
inline constexpr quint8 kPhoneTotal = 93;
}  // namespace MemoryMarker
