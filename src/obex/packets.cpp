// Assembly of the OBEX requests: opcode and length first, then the headers in a fixed order.
#include "obex/packets.h"

#include <cstdio>

#include "core/Chyba.h"
#include "obex/protocol.h"

namespace obex {
namespace {

constexpr char kConnectionId[] = {'\x02', '\x4E', '\x80', '\x4C'};
constexpr char kFileBrowsingUuid[] = {'\x6B', '\x01', '\xCB', '\x31', '\x41', '\x06', '\x11', '\xD4',
                                      '\x9A', '\x77', '\x00', '\x50', '\xDA', '\x3F', '\x47', '\x1F'};
constexpr quint16 kLargestAcceptedPacket = 0x4006;  // 16390 bytes

// Flags for the first byte after the SETPATH length. Bit 0 asks to go up one folder and bit 1
// forbids creating one, so 0x03 sets both.
constexpr quint8 kSetPathNoCreate = 0x02;
constexpr quint8 kSetPathCreate = 0x00;
constexpr quint8 kSetPathParent = 0x03;  // back up a folder, create nothing

constexpr quint8 kParamMemory = 0x32;
constexpr quint8 kParamFree = 0x02;
constexpr quint8 kParamTotal = 0x01;
constexpr quint8 kParamAttributes = 0x38;
constexpr quint8 kParamAction = 0x34;
constexpr quint8 kParamSource = 0x35;
constexpr quint8 kParamDestination = 0x36;

constexpr int kTimeTextLength = 15;
// 3 opcode and length + 5 connection id + 7 Name framing with "~" and terminator + 5 Length + 18
// Time + 3 body header = 41. A header added to or dropped from PutStartPacket must change this
// sum, because the size check and putStartDataRoom both rely on it.
constexpr int kPutStartFixedBytes = 41;  // all but the temporary name's units and the data
// 3 opcode and length + 5 connection id + 3 body header.
constexpr int kPutChunkFixedBytes = 11;

// Bytes appended one after the other; the length fields are patched in at the end.
class Packet {
 public:
  // Reserves bytes 1 and 2 at once so that later offsets are final. Until finish() runs, the
  // length reads zero.
  explicit Packet(quint8 opcode) {
    bytes_.append(char(opcode));
    bytes_.append(2, '\0');  // the length, set by finish()
  }
  Packet& byte(quint8 b) {
    bytes_.append(char(b));
    return *this;
  }
  // High byte first, as OBEX wants its numbers: 0x4006 goes out as 40 06.
  Packet& word(quint16 w) { return byte(w >> 8).byte(w & 0xFF); }
  Packet& dword(quint32 d) { return word(d >> 16).word(d & 0xFFFF); }
  Packet& raw(QByteArrayView data) {
    bytes_.append(data.data(), data.size());
    return *this;
  }
  // This header has a fixed size, one id byte and four value bytes, so it carries no length field.
  Packet& connectionId() { return byte(kHdrConnectionId).raw(QByteArrayView(kConnectionId, 4)); }
  // The name's UTF-16 code units, high byte first (surrogate pairs stay as two units).
  Packet& utf16(const QString& text) {
    // QString::size() counts these same units, which is why callers can work out header lengths as
    // 2 * size().
    for (const QChar unit : text) word(unit.unicode());
    return *this;
  }
  Packet& terminator() { return word(0); }
  int size() const { return int(bytes_.size()); }
  // Writes the total length into bytes 1 and 2.
  QByteArray finish() {
    // Only the low 16 bits are stored, so a builder must keep its packet within 0xFFFF bytes
    // before coming here. The 26 bytes of the connect give 00 1A.
    bytes_[1] = char((bytes_.size() >> 8) & 0xFF);
    bytes_[2] = char(bytes_.size() & 0xFF);
    return bytes_;
  }

 private:
  QByteArray bytes_;
};

// `units` is whatever the caller measures: a name's length, path plus name, or a whole packet's
// bytes. `name` serves only the message. A value equal to the limit passes.
void refuseLongerThan(const QString& name, int units, int limit) {
  if (units > limit) throw Chyba(nameTooLongText(name));
}

// SETPATH into a subfolder: the flags byte tells whether the phone may create it.
Packet setPathPacket(const QString& name, quint8 flags) {
  Packet p(kOpSetPathFinal);
  p.byte(flags).byte(0x00).connectionId();
  // 2n + 5 counts the id byte, the two length bytes, 2n bytes of name and the two-byte terminator.
  // For "DCIM" that is 13, and the packet is 3 + 2 + 5 + 13 = 23 bytes.
  p.byte(kHdrName).word(quint16(2 * name.size() + 5)).utf16(name).terminator();
  return p;
}

// A final request made of the connection id and one Name header.
QByteArray namedRequest(quint8 opcode, const QString& name) {
  Packet p(opcode);
  p.connectionId().byte(kHdrName).word(quint16(2 * name.size() + 5)).utf16(name).terminator();
  return p.finish();
}

// The Name header of an uploaded object: "~" + the temporary name, terminated.
void uploadObjectName(Packet& p, const QString& tempName) {
  // Two more than a plain Name header, for the "~" unit: a two-unit name gives 11.
  p.byte(kHdrName).word(quint16(2 * tempName.size() + 7)).word('~').utf16(tempName).terminator();
}

void bodyHeader(Packet& p, QByteArrayView data, bool lastBlock) {
  // The length counts the header's own three bytes, so an empty block still makes a valid header
  // of length 3. The cast is lossless because both PUT builders check the total first.
  p.byte(lastBlock ? kHdrEndOfBody : kHdrBody).word(quint16(data.size() + 3)).raw(data);
}

}  // namespace

namespace {
// The program sets them in the interface language; the Czech ones hold until it does.
QString nameTooLongPrefix = QStringLiteral("Název je pro telefon příliš dlouhý: ");
QString requestTooLongPattern =
    QStringLiteral("Požadavek je pro telefon příliš dlouhý: %1 B, telefon přijme nejvýše %2 B");
}  // namespace

void setRefusalTexts(const QString& nameTooLong, const QString& requestTooLong) {
  // Plain globals without a lock: set them while no other thread builds packets or texts.
  nameTooLongPrefix = nameTooLong;
  requestTooLongPattern = requestTooLong;
}

QString nameTooLongText(const QString& name) { return nameTooLongPrefix + name; }

QString requestTooLongText(qsizetype packetLength, int maxPacket) {
  // The first arg() fills %1 and the second %2, so a translation may put the two in either order.
  return QString(requestTooLongPattern).arg(packetLength).arg(maxPacket);
}

// An empty list gives "/", and "a", "b" give "/a/b/". The closing slash lets MovePacket append a
// name directly.
QString movePathText(const QStringList& phonePath) {
  QString path = QStringLiteral("/");
  for (const QString& folder : phonePath) path += folder + QLatin1Char('/');
  return path;
}

QByteArray obexTimeText(const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  // The header has room for exactly 15 characters, so the year keeps four digits.
  const int year = qBound(0, date.year(), 9999);
  // Clamping keeps every field to its digits, with no minus sign. An invalid QDateTime therefore
  // still gives 15 characters, all zeros around the "T".
  char text[kTimeTextLength + 1];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", year, qBound(0, date.month(), 99),
                qBound(0, date.day(), 99), qBound(0, time.hour(), 99), qBound(0, time.minute(), 99),
                qBound(0, time.second(), 99));
  return QByteArray(text, kTimeTextLength);
}

QByteArray ConnectPacket() {
  Packet p(kOpConnect);
  p.byte(0x10).byte(0x00).word(kLargestAcceptedPacket);
  p.byte(kHdrTarget).word(3 + sizeof kFileBrowsingUuid).raw(QByteArrayView(kFileBrowsingUuid, 16));
  return p.finish();
}

QByteArray ListingGetPacket() {
  const QByteArrayView type("x-obex/folder-listing");
  Packet p(kOpGetFinal);
  // The view of the literal leaves out its closing zero, so that byte is appended here and
  // counted: 1 + 2 + 21 + 1 = 25.
  p.connectionId().byte(kHdrType).word(quint16(type.size() + 4)).raw(type).byte(0x00);
  return p.finish();
}

QByteArray ContinueGetPacket() {
  Packet p(kOpGetFinal);
  p.connectionId();
  return p.finish();
}

QByteArray AbortPacket() {
  Packet p(kOpAbort);
  p.connectionId();
  return p.finish();
}

QByteArray MemoryQueryPacket(Memory memory, Figure figure) {
  const QString name = memory == Memory::Card ? QStringLiteral("\\mmc") : QStringLiteral("\\user");
  // "\mmc" takes 4 * 2 + 2 = 10 bytes. The parameter value is then 12 (figure byte, name length
  // byte, name) and the whole header 17.
  const int nameBytes = 2 * int(name.size()) + 2;
  Packet p(kOpGetFinal);
  p.connectionId().byte(kHdrAppParameters).word(quint16(nameBytes + 7));
  p.byte(kParamMemory).byte(quint8(nameBytes + 2)).byte(figure == Figure::Free ? kParamFree : kParamTotal);
  p.byte(quint8(nameBytes)).utf16(name).terminator();
  return p.finish();
}

QByteArray EnterFolderPacket(const QString& name) {
  // At the limit of 120 units the packet is exactly 255 bytes.
  refuseLongerThan(name, int(name.size()), kMaxEnterFolderName);
  return setPathPacket(name, kSetPathNoCreate).finish();
}

QByteArray ParentFolderPacket() {
  Packet p(kOpSetPathFinal);
  p.byte(kSetPathParent).byte(0x00).connectionId();
  return p.finish();
}

QByteArray RootFolderPacket() {
  Packet p(kOpSetPathFinal);
  // Length 3 means a Name header with no value at all, not even a terminator. EnterFolderPacket
  // with an empty name would send length 5 instead.
  p.byte(kSetPathNoCreate).byte(0x00).connectionId().byte(kHdrName).word(3);
  return p.finish();
}

QByteArray CreateFolderPacket(const QString& name) {
  refuseLongerThan(name, int(name.size()), kMaxCreateFolderName);
  return setPathPacket(name, kSetPathCreate).finish();
}

QByteArray PutStartPacket(const QString& tempName, quint32 fileSize, QByteArrayView data, bool lastBlock,
                          const QDateTime& now) {
  // Summed in 64 bits before anything is built, so the 16-bit lengths written below cannot wrap.
  const qint64 total = 2 * qint64(tempName.size()) + kPutStartFixedBytes + data.size();
  if (total > kMaxPacketLength) throw Chyba(nameTooLongText(tempName));
  const QByteArray time = obexTimeText(now);
  // A file that fits the first read goes out in this one packet: the final opcode and End-of-Body
  // must be chosen together, from the same flag.
  Packet p(lastBlock ? kOpPutFinal : kOpPut);
  p.connectionId();
  uploadObjectName(p, tempName);
  p.byte(kHdrLength).dword(fileSize);
  p.byte(kHdrTime).word(quint16(time.size() + 3)).raw(time);
  bodyHeader(p, data, lastBlock);
  return p.finish();
}

QByteArray PutChunkPacket(QByteArrayView data, bool lastBlock) {
  if (data.size() + kPutChunkFixedBytes > kMaxPacketLength)
    throw Chyba(QStringLiteral("Blok dat je pro jeden paket příliš velký: %1 B").arg(data.size()));
  Packet p(lastBlock ? kOpPutFinal : kOpPut);
  p.connectionId();
  bodyHeader(p, data, lastBlock);
  return p.finish();
}

int putStartDataRoom(const QString& tempName, int maxPacket) {
  // With maxPacket 1000 and an 8-unit name, 1000 - 41 - 16 = 943 data bytes fill the packet
  // exactly.
  return maxPacket - kPutStartFixedBytes - 2 * int(tempName.size());
}

int putChunkDataRoom(int maxPacket) { return maxPacket - kPutChunkFixedBytes; }

QByteArray AttributesPacket(const QString& tempName) {
  const QByteArrayView attributes("\"RWD\"\"R\"");
  // 2m + 28 bytes in all, and the two-byte Name header length 2m + 7 is the tighter bound.
  refuseLongerThan(tempName, 2 * int(tempName.size()) + 28, kMaxPacketLength);
  Packet p(kOpPutFinal);
  p.connectionId();
  uploadObjectName(p, tempName);
  p.byte(kHdrAppParameters).word(quint16(attributes.size() + 5));
  p.byte(kParamAttributes).byte(quint8(attributes.size())).raw(attributes);
  return p.finish();
}

QByteArray MovePacket(const QStringList& phonePath, const QString& sourceName, const QString& destinationName) {
  const QString path = movePathText(phonePath);
  const QString source = path + sourceName;
  const QString destination = path + destinationName;
  // The path counts too: inside "/a/" a name may have 124 units. At 127 units the parameter is 254
  // bytes, still within its one-byte length.
  refuseLongerThan(sourceName, int(source.size()), kMaxMovePathAndName);
  refuseLongerThan(destinationName, int(destination.size()), kMaxMovePathAndName);
  const QByteArrayView action("move");
  Packet p(kOpPutFinal);
  p.connectionId();
  const int headerStart = p.size();
  p.byte(kHdrAppParameters).word(0);  // the header runs to the end of the packet
  p.byte(kParamAction).byte(quint8(action.size())).raw(action);
  // No terminator here: the parameter length alone ends each text.
  p.byte(kParamSource).byte(quint8(2 * source.size())).utf16(source);
  p.byte(kParamDestination).byte(quint8(2 * destination.size())).utf16(destination);
  QByteArray bytes = p.finish();
  // Patched after finish(), which is harmless since no size changes. Renaming "a" to "b" in the
  // root gives 3 + 6 + 6 + 6 = 21, stored as 00 15.
  const int headerLength = int(bytes.size()) - headerStart;
  bytes[headerStart + 1] = char(headerLength >> 8);
  bytes[headerStart + 2] = char(headerLength & 0xFF);
  return bytes;
}

QByteArray DeletePacket(const QString& name) {
  refuseLongerThan(name, int(name.size()), kMaxDeleteName);
  // In OBEX a final PUT with a Name and no body header is a delete. GetFilePacket sends the same
  // layout, and only the opcode tells them apart.
  return namedRequest(kOpPutFinal, name);
}

QByteArray GetFilePacket(const QString& name) {
  refuseLongerThan(name, int(name.size()), kMaxGetFileName);
  return namedRequest(kOpGetFinal, name);
}

std::optional<Memory> memoryHolding(const QStringList& path) {
  if (path.isEmpty()) return std::nullopt;
  if (path.first() == QStringLiteral("mmc")) return Memory::Card;
  if (path.first() == QStringLiteral("user")) return Memory::Phone;
  return std::nullopt;
}

}  // namespace obex
