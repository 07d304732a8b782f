// The OBEX requests, byte for byte, and the refusal of names too long for their packets.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "core/Chyba.h"
#include "obex/obex_bytes.h"
#include "obex/packets.h"

namespace {

// The fixed connection id value.
constexpr int ID0 = 0x02, ID1 = 0x4E, ID2 = 0x80, ID3 = 0x4C;
// SETPATH flags.
constexpr int FLAG_NO_CREATE = 0x02;
// In SETPATH, bit 1 of the flags forbids creating a missing folder, so a clear bit lets the same
// request create it. The flag is the fourth byte of the packet, followed by a constant zero byte.
constexpr int FLAG_CREATE = 0x00;
// Application parameter tags.
constexpr int PARAM_MEMORY = 0x32;
// A free and a total query differ in this tag alone; under either one the value is the name of the
// memory that is asked about.
constexpr int PARAM_FREE = 0x02;
constexpr int PARAM_TOTAL = 0x01;
constexpr int PARAM_ATTRIBUTES = 0x38;
constexpr int PARAM_ACTION = 0x34;
// Each application parameter has a one-byte length, so a UTF-16 path of at most 127 units (254
// bytes) fits under this tag or the next.
constexpr int PARAM_SOURCE = 0x35;
constexpr int PARAM_DESTINATION = 0x36;

// Hex text of a packet, so a mismatch shows where it is.
std::string hex(const QByteArray& packet) { return packet.toHex(' ').toUpper().toStdString(); }

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_PACKET(actual, expected) EXPECT_EQ(hex(actual), hex(expected))

// A fixed moment, so that the Time header is predictable: its text is 20060316T142501, 15
// characters, and with the header's own 3 bytes its length is 18 (0x12).
const QDateTime kClock(QDate(2006, 3, 16), QTime(14, 25, 1));

// The total of 0x1A is 26 bytes: 7 for opcode, length, version, flags and maximum packet size,
// then a Target header of 3 + 16 = 19 (0x13). No connection id is sent, as the session does not
// exist yet.
TEST(FixedPackets, Connect) {
  EXPECT_PACKET(obex::ConnectPacket(),
                bytes({OP_CONNECT, 0x00, 0x1A, 0x10, 0x00, 0x40, 0x06, HDR_TARGET, 0x00, 0x13,
                       0x6B, 0x01, 0xCB, 0x31, 0x41, 0x06, 0x11, 0xD4, 0x9A, 0x77, 0x00, 0x50, 0xDA,
                       0x3F, 0x47, 0x1F}));
}

// The type text is 21 characters and must end in a zero byte, so its header takes 3 + 21 + 1 = 25
// (0x19) bytes. With 3 bytes of opcode and length and 5 of connection id the packet is 33 (0x21).
TEST(FixedPackets, ListingGet) {
  const QByteArray expected =
      bytes({OP_GET_FINAL, 0x00, 0x21, HDR_CONNID, ID0, ID1, ID2, ID3, HDR_TYPE, 0x00, 0x19}) +
      QByteArray("x-obex/folder-listing") + bytes({0x00});
  EXPECT_EQ(expected.size(), 33);
  EXPECT_PACKET(obex::ListingGetPacket(), expected);
}

// The smallest request with a connection id: 3 bytes of opcode and length plus the 5-byte id
// header. It names no object, since it goes on with the GET already under way.
TEST(FixedPackets, ContinueGet) {
  EXPECT_PACKET(obex::ContinueGetPacket(), bytes({OP_GET_FINAL, 0x00, 0x08, HDR_CONNID, ID0, ID1, ID2, ID3}));
}

// Checks three nested lengths that must agree. For the card the name takes 10 bytes, the inner
// parameter 2 + 10 = 12 (0x0C), the outer one 2 + 12 = 14, the header 3 + 14 = 17 (0x11) and the
// packet 8 + 17 = 25 (0x19).
TEST(FixedPackets, MemoryQueries) {
  struct Case {
    obex::Memory memory;
    obex::Figure figure;
    QByteArray expected;
  };
  // These names start with a backslash and end in a two-byte zero, unlike the move paths below,
  // which use forward slashes and have no terminator.
  const QByteArray mmcName = bytes({0x00, '\\', 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00});
  const QByteArray userName = bytes({0x00, '\\', 0x00, 'u', 0x00, 's', 0x00, 'e', 0x00, 'r', 0x00, 0x00});
  const QByteArray mmcHead = bytes({OP_GET_FINAL, 0x00, 0x19, HDR_CONNID, ID0, ID1, ID2, ID3,
                                    HDR_APP_PARAMS, 0x00, 0x11, PARAM_MEMORY, 0x0C});
  const QByteArray userHead = bytes({OP_GET_FINAL, 0x00, 0x1B, HDR_CONNID, ID0, ID1, ID2, ID3,
                                     HDR_APP_PARAMS, 0x00, 0x13, PARAM_MEMORY, 0x0E});
  const Case cases[] = {
      {obex::Memory::Card, obex::Figure::Free, mmcHead + bytes({PARAM_FREE, 0x0A}) + mmcName},
      {obex::Memory::Card, obex::Figure::Total, mmcHead + bytes({PARAM_TOTAL, 0x0A}) + mmcName},
      {obex::Memory::Phone, obex::Figure::Free, userHead + bytes({PARAM_FREE, 0x0C}) + userName},
      {obex::Memory::Phone, obex::Figure::Total, userHead + bytes({PARAM_TOTAL, 0x0C}) + userName},
  };
  for (const Case& c : cases) EXPECT_PACKET(obex::MemoryQueryPacket(c.memory, c.figure), c.expected);
  // Guards the expected bytes themselves: the sizes must equal the totals written in the two
  // heads, 0x19 and 0x1B.
  EXPECT_EQ(cases[0].expected.size(), 25);
  EXPECT_EQ(cases[2].expected.size(), 27);
}

// A Name header counts its own 3 bytes and the two-byte terminator, so m units take 2m + 5 bytes:
// 11 (0x0B) for "mmc". The 5-byte SETPATH start and the 5-byte id bring the packet to 21 (0x15).
TEST(FolderPackets, EnterFolderMmc) {
  EXPECT_PACKET(obex::EnterFolderPacket(QStringLiteral("mmc")),
                bytes({OP_SETPATH, 0x00, 0x15, FLAG_NO_CREATE, 0x00, HDR_CONNID, ID0, ID1, ID2, ID3,
                       HDR_NAME, 0x00, 0x0B, 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00}));
}

// Same layout as entering a folder, with only the flag changed: 5 + 5 + 7 = 17 (0x11) bytes.
TEST(FolderPackets, CreateFolderA) {
  EXPECT_PACKET(obex::CreateFolderPacket(QStringLiteral("a")),
                bytes({OP_SETPATH, 0x00, 0x11, FLAG_CREATE, 0x00, HDR_CONNID, ID0, ID1, ID2, ID3,
                       HDR_NAME, 0x00, 0x07, 0x00, 'a', 0x00, 0x00}));
}

TEST(FolderPackets, NamesTravelAsUtf16BigEndianWithSurrogatePairs) {
  // "č" is U+010D; the grinning face U+1F600 is the surrogate pair D83D DE00.
  const QString name = QString::fromUtf8("č\xF0\x9F\x98\x80");
  // Lengths count UTF-16 units, not characters: one unit for the first letter and two for the face
  // make three, so both length fields equal those of "mmc".
  EXPECT_PACKET(obex::EnterFolderPacket(name),
                bytes({OP_SETPATH, 0x00, 0x15, FLAG_NO_CREATE, 0x00, HDR_CONNID, ID0, ID1, ID2, ID3,
                       HDR_NAME, 0x00, 0x0B, 0x01, 0x0D, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x00}));
}

// Both requests share everything after the length; the opcode alone tells them apart. A final PUT
// with a name and no body is how OBEX asks for a deletion, so a stray body header here would turn
// it into an upload.
TEST(NamedRequests, DeleteAndGetFileA) {
  const QByteArray tail = bytes({HDR_CONNID, ID0, ID1, ID2, ID3, HDR_NAME, 0x00, 0x07, 0x00, 'a', 0x00, 0x00});
  EXPECT_PACKET(obex::DeletePacket(QStringLiteral("a")), bytes({OP_PUT_FINAL, 0x00, 0x0F}) + tail);
  EXPECT_PACKET(obex::GetFilePacket(QStringLiteral("a")), bytes({OP_GET_FINAL, 0x00, 0x0F}) + tail);
}

// The last chunk needs both the final opcode and the End-of-Body header. One byte of data gives a
// header of 3 + 1 = 4 and a packet of 8 + 4 = 12 (0x0C).
TEST(UploadPackets, LastChunkOfOneByte) {
  EXPECT_PACKET(obex::PutChunkPacket(QByteArrayView("A", 1), true),
                bytes({OP_PUT_FINAL, 0x00, 0x0C, HDR_CONNID, ID0, ID1, ID2, ID3, HDR_END_OF_BODY, 0x00, 0x04, 0x41}));
}

// With the flag false both the opcode and the body header must change together; two bytes of data
// give 3 + 2 = 5 and 8 + 5 = 13 (0x0D).
TEST(UploadPackets, FurtherChunkIsNotFinalAndCarriesBody) {
  EXPECT_PACKET(obex::PutChunkPacket(QByteArrayView("xy", 2), false),
                bytes({OP_PUT, 0x00, 0x0D, HDR_CONNID, ID0, ID1, ID2, ID3, HDR_BODY, 0x00, 0x05, 'x', 'y'}));
}

// "~a.tmp" in its Name header: 2m + 7 = 17 bytes for the five characters of a.tmp.
const QByteArray kTempNameHeader = bytes({HDR_NAME, 0x00, 0x11, 0x00, '~', 0x00, 'a', 0x00, '.', 0x00, 't',
                                          0x00, 'm', 0x00, 'p', 0x00, 0x00});

// The parts add up to 8 + 17 + 5 + 18 + 3 = 51 (0x33). An empty file still carries an End-of-Body
// header, holding nothing but its own 3 bytes, because that header is what completes the object.
TEST(UploadPackets, StartOfEmptyFileIsTheWholeUpload) {
  const QByteArray expected = bytes({OP_PUT_FINAL, 0x00, 0x33, HDR_CONNID, ID0, ID1, ID2, ID3}) +
                              kTempNameHeader + bytes({HDR_LENGTH, 0x00, 0x00, 0x00, 0x00, HDR_TIME, 0x00, 0x12}) +
                              QByteArray("20060316T142501") + bytes({HDR_END_OF_BODY, 0x00, 0x03});
  EXPECT_EQ(expected.size(), 51);
  EXPECT_PACKET(obex::PutStartPacket(QStringLiteral("a.tmp"), 0, QByteArrayView(), true, kClock), expected);
}

// The data adds 0x1000 to two fields: the packet's 0x33 becomes 0x1033 and the body header's 0x03
// becomes 0x1003. The Length header holds the bare file size, with no header bytes counted in.
TEST(UploadPackets, StartOfFileOfExactly4096BytesIsFinal) {
  const QByteArray data(4096, 'z');
  const QByteArray expected = bytes({OP_PUT_FINAL, 0x10, 0x33, HDR_CONNID, ID0, ID1, ID2, ID3}) +
                              kTempNameHeader + bytes({HDR_LENGTH, 0x00, 0x00, 0x10, 0x00, HDR_TIME, 0x00, 0x12}) +
                              QByteArray("20060316T142501") + bytes({HDR_END_OF_BODY, 0x10, 0x03}) + data;
  EXPECT_EQ(expected.size(), 51 + 4096);
  EXPECT_EQ(obex::PutStartPacket(QStringLiteral("a.tmp"), 4096, data, true, kClock), expected);
}

// The Length header gives the size of the whole file, 100000 (0x186A0), although only the first
// 4096 bytes travel here. The rest follows in further chunks, hence the plain PUT and Body instead
// of the final forms.
TEST(UploadPackets, StartOfLongerFileCarriesBodyAndIsNotFinal) {
  const QByteArray data(4096, 'z');
  const QByteArray expected = bytes({OP_PUT, 0x10, 0x33, HDR_CONNID, ID0, ID1, ID2, ID3}) + kTempNameHeader +
                              bytes({HDR_LENGTH, 0x00, 0x01, 0x86, 0xA0, HDR_TIME, 0x00, 0x12}) +
                              QByteArray("20060316T142501") + bytes({HDR_BODY, 0x10, 0x03}) + data;
  EXPECT_EQ(obex::PutStartPacket(QStringLiteral("a.tmp"), 100000, data, false, kClock), expected);
}

// The text must have 15 characters for every date, as the Time header's length relies on it;
// single-digit months, days, hours, minutes and seconds therefore keep a leading zero.
TEST(UploadPackets, TimeFieldsAreZeroPadded) {
  EXPECT_EQ(obex::obexTimeText(QDateTime(QDate(2007, 1, 2), QTime(3, 4, 5))), QByteArray("20070102T030405"));
  EXPECT_EQ(obex::obexTimeText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), QByteArray("20241231T235959"));
}

// The attribute value is 8 bytes, so its header is 3 + 2 + 8 = 13 (0x0D) and the packet 8 + 17 +
// 13 = 38 (0x26). The name carries the same "~" as at the start of the upload.
TEST(UploadPackets, AttributesOfATmp) {
  const QByteArray expected = bytes({OP_PUT_FINAL, 0x00, 0x26, HDR_CONNID, ID0, ID1, ID2, ID3}) + kTempNameHeader +
                              bytes({HDR_APP_PARAMS, 0x00, 0x0D, PARAM_ATTRIBUTES, 0x08, 0x22, 0x52, 0x57, 0x44,
                                     0x22, 0x22, 0x52, 0x22});
  EXPECT_EQ(expected.size(), 38);
  EXPECT_PACKET(obex::AttributesPacket(QStringLiteral("a.tmp")), expected);
}

// Each path is 6 units, 12 bytes (0x0C), without a terminator. The header is 3 + 6 + 14 + 14 = 37
// (0x25) and the packet 45 (0x2D).
TEST(MovePackets, RenameAToBInMmc) {
  EXPECT_PACKET(obex::MovePacket({QStringLiteral("mmc")}, QStringLiteral("a"), QStringLiteral("b")),
                bytes({OP_PUT_FINAL, 0x00, 0x2D, HDR_CONNID, ID0, ID1, ID2, ID3, HDR_APP_PARAMS, 0x00, 0x25,
                       PARAM_ACTION, 0x04, 'm', 'o', 'v', 'e',
                       PARAM_SOURCE, 0x0C, 0x00, '/', 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, '/', 0x00, 'a',
                       PARAM_DESTINATION, 0x0C, 0x00, '/', 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, '/', 0x00, 'b'}));
}

TEST(MovePackets, AtTheRootThePathIsOneSlash) {
  EXPECT_PACKET(obex::MovePacket({}, QStringLiteral("a"), QStringLiteral("b")),
                bytes({OP_PUT_FINAL, 0x00, 0x1D, HDR_CONNID, ID0, ID1, ID2, ID3, HDR_APP_PARAMS, 0x00, 0x15,
                       PARAM_ACTION, 0x04, 'm', 'o', 'v', 'e',
                       PARAM_SOURCE, 0x04, 0x00, '/', 0x00, 'a',
                       PARAM_DESTINATION, 0x04, 0x00, '/', 0x00, 'b'}));
}

// The text ends in a slash so that a name can be appended directly; an empty folder list must give
// one slash, not two.
TEST(MovePackets, PathTextOfNestedFolders) {
  EXPECT_EQ(obex::movePathText({QStringLiteral("mmc"), QStringLiteral("Hry")}), QStringLiteral("/mmc/Hry/"));
  EXPECT_EQ(obex::movePathText({}), QStringLiteral("/"));
}

// A builder that must accept a name of `limit` units and refuse one more with the name's text.
struct LimitCase {
  // Shown with a failure through SCOPED_TRACE, since all cases share the same checking lines.
  const char* what;
  int limit;
  // Takes only the name under test; the lambda supplies the builder's other arguments.
  std::function<QByteArray(const QString&)> build;
};

// Tries both sides of the boundary, so a limit that is too low fails as surely as one that is too
// high.
void expectLimit(const LimitCase& c) {
  SCOPED_TRACE(c.what);
  const QString fits(c.limit, QLatin1Char('n'));
  EXPECT_NO_THROW(c.build(fits));
  const QString tooLong(c.limit + 1, QLatin1Char('n'));
  try {
    c.build(tooLong);
    // Reached only when the builder returned normally; a Chyba thrown by it jumps past this line.
    ADD_FAILURE() << "a name of " << c.limit + 1 << " units was not refused";
  } catch (const Chyba& error) {
    EXPECT_EQ(error.text(), QStringLiteral("Název je pro telefon příliš dlouhý: ") + tooLong);
  }
}

TEST(NameLimits, OneByteLengthFieldsRefuseLongerNames) {
  const QStringList mmc{QStringLiteral("mmc")};  // "/mmc/" is 5 units of the 127
  // The last two limits follow from the fixed bytes around a name: 8 + 7 + 5 + 18 + 3 = 41 for the
  // upload start and 8 + 7 + 13 = 28 for the attributes. A name of 32747 units thus fills an
  // upload start to exactly 0xFFFF.
  const LimitCase cases[] = {
      {"EnterFolderPacket", obex::kMaxEnterFolderName, [](const QString& n) { return obex::EnterFolderPacket(n); }},
      {"CreateFolderPacket", obex::kMaxCreateFolderName, [](const QString& n) { return obex::CreateFolderPacket(n); }},
      {"DeletePacket", obex::kMaxDeleteName, [](const QString& n) { return obex::DeletePacket(n); }},
      {"GetFilePacket", obex::kMaxGetFileName, [](const QString& n) { return obex::GetFilePacket(n); }},
      {"MovePacket source", obex::kMaxMovePathAndName - 5,
       [&](const QString& n) { return obex::MovePacket(mmc, n, QStringLiteral("b")); }},
      {"MovePacket destination", obex::kMaxMovePathAndName - 5,
       [&](const QString& n) { return obex::MovePacket(mmc, QStringLiteral("a"), n); }},
      {"MovePacket at the root", obex::kMaxMovePathAndName - 1,
       [](const QString& n) { return obex::MovePacket({}, n, n); }},
      // Two-byte fields: only the packet's total length of 0xFFFF bounds these.
      {"PutStartPacket", (0xFFFF - 41) / 2,
       [](const QString& n) { return obex::PutStartPacket(n, 0, {}, true, kClock); }},
      {"AttributesPacket", (0xFFFF - 28) / 2, [](const QString& n) { return obex::AttributesPacket(n); }},
  };
  for (const LimitCase& c : cases) expectLimit(c);
}

// Looks into packets at the limit, where a length cut to one byte would first go wrong. Entering
// is bounded by the whole packet (255 bytes), creating by its Name header alone, so that packet
// may grow to 10 + 255 = 265 (0x0109).
TEST(NameLimits, LengthFieldsOfNamesAtTheLimitAreRight) {
  const QByteArray enter = obex::EnterFolderPacket(QString(obex::kMaxEnterFolderName, QLatin1Char('n')));
  EXPECT_EQ(enter.size(), 255);
  EXPECT_EQ(quint8(enter[2]), 255);
  const QByteArray create = obex::CreateFolderPacket(QString(obex::kMaxCreateFolderName, QLatin1Char('n')));
  EXPECT_EQ(create.size(), 265);
  EXPECT_EQ(quint8(create[1]), 0x01);
  EXPECT_EQ(quint8(create[2]), 0x09);
  EXPECT_EQ(quint8(create[12]), 255);  // the Name header's one-byte length
  const QByteArray move = obex::MovePacket({}, QString(126, QLatin1Char('n')), QStringLiteral("b"));
  // Byte 18 is the source path's length: 8 bytes of start and id, 3 of header, 6 of action and the
  // source tag come before it.
  EXPECT_EQ(quint8(move[18]), 254);  // P + S = 127 units
}

// The overhead is 3 + 5 + 3 = 11 bytes, so 65524 bytes of data fill a packet to exactly 0xFFFF and
// one more cannot be expressed in its length field.
TEST(NameLimits, ChunkThatNoPacketHoldsIsRefused) {
  EXPECT_NO_THROW(obex::PutChunkPacket(QByteArray(0xFFFF - 11, 'x'), true));
  EXPECT_THROW(obex::PutChunkPacket(QByteArray(0xFFFF - 10, 'x'), true), Chyba);
}

}  // namespace
