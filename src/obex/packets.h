// The OBEX requests sent to the phone's file-browsing service, byte for byte.
// Every request but the connect carries the fixed connection id 02 4E 80 4C; names travel as
// UTF-16BE code units. A name that would not fit the one-byte length field of its packet is
// refused with Chyba before anything is sent; the limits below let callers check first.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace obex {

// Longest names (in UTF-16 code units, i.e. characters of the Basic Multilingual Plane).
inline constexpr int kMaxEnterFolderName = 120;   // packet length 2n + 15 is a one-byte field
inline constexpr int kMaxCreateFolderName = 125;  // Name header length 2n + 5 is a one-byte field
inline constexpr int kMaxDeleteName = 125;        // Name header length 2n + 5
inline constexpr int kMaxGetFileName = 125;       // Name header length 2n + 5
// MovePacket: the folder path text plus the source (and plus the destination) name each.
inline constexpr int kMaxMovePathAndName = 127;  // parameter length 2(p + s) is one byte
// Every packet's total length is a two-byte field.
inline constexpr int kMaxPacketLength = 0xFFFF;

enum class Memory { Card, Phone };  // "\mmc" and "\user"
// The memory a phone folder (its path from the root) lies in; none for the root itself.
std::optional<Memory> memoryHolding(const QStringList& path);
enum class Figure { Free, Total };

// Fixed packets.
QByteArray ConnectPacket();      // 26 bytes, CONNECT to the file-browsing service
QByteArray ListingGetPacket();   // 33 bytes, GET x-obex/folder-listing
QByteArray ContinueGetPacket();  // 8 bytes, GET for the next part of a long answer
QByteArray AbortPacket();        // 8 bytes, ABORT of the GET or PUT under way
QByteArray MemoryQueryPacket(Memory memory, Figure figure);
QByteArray ParentFolderPacket();  // 10 bytes, SETPATH to the folder above
QByteArray RootFolderPacket();    // 13 bytes, SETPATH to the root: an empty Name

// Built packets; each throws Chyba(nameTooLongText(name)) for a name beyond its limit.
QByteArray EnterFolderPacket(const QString& name);
QByteArray CreateFolderPacket(const QString& name);
// First PUT of an upload of "~" + tempName; `data` is the first read (at most
// putStartDataRoom bytes), `lastBlock` tells whether that read reached the end of the file, `now` gives the Time text.
QByteArray PutStartPacket(const QString& tempName, quint32 fileSize, QByteArrayView data, bool lastBlock,
                          const QDateTime& now);
// Each further PUT of an upload. Throws Chyba for a block that no packet can hold.
QByteArray PutChunkPacket(QByteArrayView data, bool lastBlock);
// The data bytes that fit a first PUT of tempName, and a further PUT, of at most maxPacket bytes
// (0 or less when not even the framing fits).
int putStartDataRoom(const QString& tempName, int maxPacket);
int putChunkDataRoom(int maxPacket);
QByteArray AttributesPacket(const QString& tempName);
// Moves (renames) sourceName to destinationName in the folder phonePath (names from the root).
QByteArray MovePacket(const QStringList& phonePath, const QString& sourceName, const QString& destinationName);
QByteArray DeletePacket(const QString& name);
QByteArray GetFilePacket(const QString& name);

// The folder path as MovePacket writes it: "/" and every folder followed by "/".
QString movePathText(const QStringList& phonePath);
// The refusal text for a name too long to be sent.
QString nameTooLongText(const QString& name);
// A request longer than the phone takes: its bytes and the most the phone takes.
QString requestTooLongText(qsizetype packetLength, int maxPacket);
// The two refusals above in the interface language: the text before the name, and the
// request's with "%1" for its bytes and "%2" for the phone's most.
void setRefusalTexts(const QString& nameTooLong, const QString& requestTooLong);
// The Time header text: YYYYMMDDThhmmss, every field zero-padded.
QByteArray obexTimeText(const QDateTime& now);

}  // namespace obex
