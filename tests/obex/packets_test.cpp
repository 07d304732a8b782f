// The OBEX requests, byte for byte, and the refusal of names too long for their packets.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "core/Chyba.h"
#include "obex/packets.h"
#include "support/obex_bytes.h"

namespace {

using namespace obexbytes;

// SETPATH flags.
constexpr int kFlagNoCreate = 0x02;
// CreateFolderPacket sends the flags byte with the no-create bit clear, while EnterFolderPacket
// sets it, so entering a folder can't make a missing one.
constexpr int kFlagCreate = 0x00;
// Application parameter tags.
constexpr int kParamMemory = 0x32;
// These tags sit inside the application parameters header as tag, one-byte length, value. That
// length counts the value alone, unlike a header's length, which counts its own three leading
// bytes too.
constexpr int kParamAttributes = 0x38;
constexpr int kParamAction = 0x34;
constexpr int kParamSource = 0x35;
constexpr int kParamDestination = 0x36;

// Hex text of a packet, so a mismatch shows where it is.
std::string hex(const QByteArray& packet) { return packet.toHex(' ').toUpper().toStdString(); }

// A macro and not a function, so that a failure is reported at the line of the test that used it.
#define EXPECT_PACKET(actual, expected) EXPECT_EQ(hex(actual), hex(expected))

// A fixed time keeps the Time header predictable. It has no time zone, and the expected text
// 20060316T142501 carries no zone mark either.
const QDateTime kClock(QDate(2006, 3, 16), QTime(14, 25, 1));

// The length 0x1A is 26: seven bytes up to the largest packet size (0x4006), then a Target header
// of 3 + 16 = 19 (0x13) bytes. There is no connection header, because the id is only assigned by
// the answer to this request.
TEST(FixedPackets, Connect) {
  // clang-format off
  EXPECT_PACKET(obex::ConnectPacket(),
                bytes({kConnect, 0x00, 0x1A, 0x10, 0x00, 0x40, 0x06, kTarget, 0x00, 0x13,
                       0x6B, 0x01, 0xCB, 0x31, 0x41, 0x06, 0x11, 0xD4, 0x9A, 0x77, 0x00, 0x50, 0xDA,
                       0x3F, 0x47, 0x1F}));
  // clang-format on
}

// The total is 3 (opcode and length) + 5 (connection id) + 25 (Type header) = 33, or 0x21. The
// Type header's 0x19 counts its 3 leading bytes, 21 characters and a closing zero.
TEST(FixedPackets, ListingGet) {
  // The closing zero is appended by hand because a QByteArray made from a literal doesn't count
  // the literal's terminator in its size.
  const QByteArray expected = bytes({kGetFinal, 0x00, 0x21, kConnectionId, kId0, kId1, kId2, kId3, kType, 0x00, 0x19}) +
                              QByteArray("x-obex/folder-listing") + bytes({0x00});
  // This checks the hand-written bytes themselves against the length 0x21 declared in them, before
  // they are used to judge the builder.
  EXPECT_EQ(expected.size(), 33);
  EXPECT_PACKET(obex::ListingGetPacket(), expected);
}

// Asking for the next part repeats neither the type nor a name. The connection id alone follows
// the length, so the packet is 3 + 5 = 8 bytes.
TEST(FixedPackets, ContinueGet) {
  EXPECT_PACKET(obex::ContinueGetPacket(), bytes({kGetFinal, 0x00, 0x08, kConnectionId, kId0, kId1, kId2, kId3}));
}

TEST(FixedPackets, Abort) {
  constexpr int kAbort = 0xFF;  // final by its own value
  EXPECT_PACKET(obex::AbortPacket(), bytes({kAbort, 0x00, 0x08, kConnectionId, kId0, kId1, kId2, kId3}));
}

// The name parameter is nested inside the memory parameter, so three lengths depend on the name.
// For the card, the name takes 10 bytes (0x0A), the memory parameter holds 2 + 10 = 12 (0x0C), and
// the header is 3 + 2 + 12 = 17 (0x11). With 8 bytes in front, the packet is 25 (0x19).
TEST(FixedPackets, MemoryQueries) {
  struct Case {
    obex::Memory memory;
    obex::Figure figure;
    QByteArray expected;
  };
  // Four characters and the terminator make 5 UTF-16 units, 10 bytes. The one for the phone's
  // memory has one character more, which adds 2 to each length that encloses it.
  const QByteArray mmcName = bytes({0x00, '\\', 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00});
  const QByteArray userName = bytes({0x00, '\\', 0x00, 'u', 0x00, 's', 0x00, 'e', 0x00, 'r', 0x00, 0x00});
  // clang-format off
  const QByteArray mmcHead = bytes({kGetFinal, 0x00, 0x19, kConnectionId, kId0, kId1, kId2, kId3,
                                    kAppParameters, 0x00, 0x11, kParamMemory, 0x0C});
  // clang-format on
  // clang-format off
  const QByteArray userHead = bytes({kGetFinal, 0x00, 0x1B, kConnectionId, kId0, kId1, kId2, kId3,
                                     kAppParameters, 0x00, 0x13, kParamMemory, 0x0E});
  // clang-format on
  const Case cases[] = {
      {obex::Memory::Card, obex::Figure::Free, mmcHead + bytes({kFreeBytes, 0x0A}) + mmcName},
      {obex::Memory::Card, obex::Figure::Total, mmcHead + bytes({kTotalBytes, 0x0A}) + mmcName},
      {obex::Memory::Phone, obex::Figure::Free, userHead + bytes({kFreeBytes, 0x0C}) + userName},
      {obex::Memory::Phone, obex::Figure::Total, userHead + bytes({kTotalBytes, 0x0C}) + userName},
  };
  for (const Case& c : cases) EXPECT_PACKET(obex::MemoryQueryPacket(c.memory, c.figure), c.expected);
  EXPECT_EQ(cases[0].expected.size(), 25);
  EXPECT_EQ(cases[2].expected.size(), 27);
}

// A folder packet for a name of m units is 2m + 15 bytes: 3 for opcode and length, 2 for flags and
// constants, 5 for the connection id, and 2m + 5 for the Name header. With m = 3 that gives 21
// (0x15) and a header of 11 (0x0B).
TEST(FolderPackets, EnterFolderMmc) {
  // clang-format off
  EXPECT_PACKET(obex::EnterFolderPacket(QStringLiteral("mmc")),
                bytes({kSetPath, 0x00, 0x15, kFlagNoCreate, 0x00, kConnectionId, kId0, kId1, kId2, kId3,
                       kName, 0x00, 0x0B, 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00}));
  // clang-format on
}

TEST(FolderPackets, CreateFolderA) {
  // clang-format off
  EXPECT_PACKET(obex::CreateFolderPacket(QStringLiteral("a")),
                bytes({kSetPath, 0x00, 0x11, kFlagCreate, 0x00, kConnectionId, kId0, kId1, kId2, kId3,
                       kName, 0x00, 0x07, 0x00, 'a', 0x00, 0x00}));
  // clang-format on
}

// Lengths count UTF-16 units, not visible characters. The two characters here take three units, so
// the lengths are the same 0x15 and 0x0B as for "mmc".
TEST(FolderPackets, NamesTravelAsUtf16BigEndianWithSurrogatePairs) {
  // "č" is U+010D; the grinning face U+1F600 is the surrogate pair D83D DE00.
  const QString name = QString::fromUtf8("č\xF0\x9F\x98\x80");
  // clang-format off
  EXPECT_PACKET(obex::EnterFolderPacket(name),
                bytes({kSetPath, 0x00, 0x15, kFlagNoCreate, 0x00, kConnectionId, kId0, kId1, kId2, kId3,
                       kName, 0x00, 0x0B, 0x01, 0x0D, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x00}));
  // clang-format on
}

// A delete is a final PUT with a name and no body header; with a body it would be an upload. Both
// requests are 2m + 13 bytes, 15 (0x0F) for one unit, and differ only in the opcode, hence the
// shared tail.
TEST(NamedRequests, DeleteAndGetFileA) {
  const QByteArray tail = bytes({kConnectionId, kId0, kId1, kId2, kId3, kName, 0x00, 0x07, 0x00, 'a', 0x00, 0x00});
  EXPECT_PACKET(obex::DeletePacket(QStringLiteral("a")), bytes({kPutFinal, 0x00, 0x0F}) + tail);
  EXPECT_PACKET(obex::GetFilePacket(QStringLiteral("a")), bytes({kGetFinal, 0x00, 0x0F}) + tail);
}

// A chunk has 11 bytes of framing: 3 for opcode and length, 5 for the connection id, 3 for the
// body header. One byte of data gives 12 (0x0C) in all and 4 in the body header.
TEST(UploadPackets, LastChunkOfOneByte) {
  EXPECT_PACKET(obex::PutChunkPacket(QByteArrayView("A", 1), true),
                bytes({kPutFinal, 0x00, 0x0C, kConnectionId, kId0, kId1, kId2, kId3, kEndOfBody, 0x00, 0x04, 0x41}));
}

// The last argument switches two things together: the opcode's final bit and the header id, Body
// or End of Body. They must agree, or the receiver is told two different things about whether the
// file has ended.
TEST(UploadPackets, FurtherChunkIsNotFinalAndCarriesBody) {
  EXPECT_PACKET(obex::PutChunkPacket(QByteArrayView("xy", 2), false),
                bytes({kPut, 0x00, 0x0D, kConnectionId, kId0, kId1, kId2, kId3, kBody, 0x00, 0x05, 'x', 'y'}));
}

// "~a.tmp" in its Name header: 2m + 7 = 17 bytes for the five characters of a.tmp.
// clang-format off
const QByteArray kTempNameHeader = bytes({kName, 0x00, 0x11, 0x00, '~', 0x00, 'a', 0x00, '.', 0x00, 't',
                                          0x00, 'm', 0x00, 'p', 0x00, 0x00});
// clang-format on

TEST(UploadPackets, StartOfEmptyFileIsTheWholeUpload) {
  // For a name of m units the part before the data is 2m + 41 bytes: 8 of opcode, length and
  // connection id, 2m + 7 of name with the tilde, 5 of Length, 18 of Time and 3 of body header.
  // With m = 5 that is 51 (0x33). An empty file still sends End of Body, with length 3.
  const QByteArray expected = bytes({kPutFinal, 0x00, 0x33, kConnectionId, kId0, kId1, kId2, kId3}) + kTempNameHeader +
                              bytes({kLength, 0x00, 0x00, 0x00, 0x00, kTime, 0x00, 0x12}) +
                              QByteArray("20060316T142501") + bytes({kEndOfBody, 0x00, 0x03});
  EXPECT_EQ(expected.size(), 51);
  EXPECT_PACKET(obex::PutStartPacket(QStringLiteral("a.tmp"), 0, QByteArrayView(), true, kClock), expected);
}

// The boundary case: the file fills the first block exactly, and no empty closing chunk follows.
// The packet length is 51 + 4096 = 4147 (0x1033) and the body header's is 4099 (0x1003).
TEST(UploadPackets, StartOfFileOfExactly4096BytesIsFinal) {
  const QByteArray data(4096, 'z');
  const QByteArray expected = bytes({kPutFinal, 0x10, 0x33, kConnectionId, kId0, kId1, kId2, kId3}) + kTempNameHeader +
                              bytes({kLength, 0x00, 0x00, 0x10, 0x00, kTime, 0x00, 0x12}) +
                              QByteArray("20060316T142501") + bytes({kEndOfBody, 0x10, 0x03}) + data;
  EXPECT_EQ(expected.size(), 51 + 4096);
  EXPECT_EQ(obex::PutStartPacket(QStringLiteral("a.tmp"), 4096, data, true, kClock), expected);
}

// The Length header tells the size of the whole file, 100000 or 0x000186A0, although this packet
// carries only 4096 bytes of it. The packet length stays 0x1033 as for the final block; only the
// opcode and the body header id change.
TEST(UploadPackets, StartOfLongerFileCarriesBodyAndIsNotFinal) {
  const QByteArray data(4096, 'z');
  const QByteArray expected = bytes({kPut, 0x10, 0x33, kConnectionId, kId0, kId1, kId2, kId3}) + kTempNameHeader +
                              bytes({kLength, 0x00, 0x01, 0x86, 0xA0, kTime, 0x00, 0x12}) +
                              QByteArray("20060316T142501") + bytes({kBody, 0x10, 0x03}) + data;
  EXPECT_EQ(obex::PutStartPacket(QStringLiteral("a.tmp"), 100000, data, false, kClock), expected);
}

// The first date has a leading zero in month, day, hour, minute and second, so a field written
// without padding would shorten the fixed 15 characters. The second holds the largest month, day,
// hour, minute and second.
TEST(UploadPackets, TimeFieldsAreZeroPadded) {
  EXPECT_EQ(obex::obexTimeText(QDateTime(QDate(2007, 1, 2), QTime(3, 4, 5))), QByteArray("20070102T030405"));
  EXPECT_EQ(obex::obexTimeText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), QByteArray("20241231T235959"));
}

// The packet is 8 + 17 + 13 = 38 (0x26) bytes. The parameters header's 0x0D counts 3 bytes of its
// own, 2 of tag and length, and the 8-byte value.
TEST(UploadPackets, AttributesOfATmp) {
  const QByteArray expected =
      bytes({kPutFinal, 0x00, 0x26, kConnectionId, kId0, kId1, kId2, kId3}) + kTempNameHeader +
      // clang-format off
                              bytes({kAppParameters, 0x00, 0x0D, kParamAttributes, 0x08, 0x22, 0x52, 0x57, 0x44,
                                     0x22, 0x22, 0x52, 0x22});
  // clang-format on
  EXPECT_EQ(expected.size(), 38);
  EXPECT_PACKET(obex::AttributesPacket(QStringLiteral("a.tmp")), expected);
}

// Source and destination are full paths in UTF-16 without a terminator, unlike a Name header.
// "/mmc/a" is 6 units, so 12 (0x0C) bytes. The header is 3 + 6 + 14 + 14 = 37 (0x25), the packet
// 45 (0x2D).
TEST(MovePackets, RenameAToBInMmc) {
  // clang-format off
  EXPECT_PACKET(obex::MovePacket({QStringLiteral("mmc")}, QStringLiteral("a"), QStringLiteral("b")),
                bytes({kPutFinal, 0x00, 0x2D, kConnectionId, kId0, kId1, kId2, kId3, kAppParameters, 0x00, 0x25,
                       kParamAction, 0x04, 'm', 'o', 'v', 'e',
                       kParamSource, 0x0C, 0x00, '/', 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, '/', 0x00, 'a',
                       kParamDestination, 0x0C, 0x00, '/', 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, '/', 0x00, 'b'}));
  // clang-format on
}

TEST(MovePackets, AtTheRootThePathIsOneSlash) {
  // clang-format off
  EXPECT_PACKET(obex::MovePacket({}, QStringLiteral("a"), QStringLiteral("b")),
                bytes({kPutFinal, 0x00, 0x1D, kConnectionId, kId0, kId1, kId2, kId3, kAppParameters, 0x00, 0x15,
                       kParamAction, 0x04, 'm', 'o', 'v', 'e',
                       kParamSource, 0x04, 0x00, '/', 0x00, 'a',
                       kParamDestination, 0x04, 0x00, '/', 0x00, 'b'}));
  // clang-format on
}

// The path text ends in a slash so that the name can be appended directly. The empty list gives
// one slash, not two.
TEST(MovePackets, PathTextOfNestedFolders) {
  EXPECT_EQ(obex::movePathText({QStringLiteral("mmc"), QStringLiteral("Hry")}), QStringLiteral("/mmc/Hry/"));
  EXPECT_EQ(obex::movePathText({}), QStringLiteral("/"));
}

// A builder that must accept a name of `limit` units and refuse one more with the name's text.
struct LimitCase {
  const char* what;
  // Counted in UTF-16 units, as QString counts its size.
  int limit;
  std::function<QByteArray(const QString&)> build;
};

void expectLimit(const LimitCase& c) {
  SCOPED_TRACE(c.what);
  // A window made by an earlier test of this program may have set them in its language.
  obex::setRefusalTexts(QStringLiteral("Název je pro telefon příliš dlouhý: "),
                        QStringLiteral("Požadavek je pro telefon příliš dlouhý: %1 B, telefon přijme nejvýše %2 B"));
  const QString fits(c.limit, QLatin1Char('n'));
  EXPECT_NO_THROW(c.build(fits));
  const QString tooLong(c.limit + 1, QLatin1Char('n'));
  try {
    c.build(tooLong);
    ADD_FAILURE() << "a name of " << c.limit + 1 << " units was not refused";
  } catch (const Chyba& error) {
    EXPECT_EQ(error.text(), QStringLiteral("Název je pro telefon příliš dlouhý: ") + tooLong);
  }
}

// A path parameter's one-byte length holds at most 127 units, 254 bytes, and the folder path uses
// up part of them: 5 for "/mmc/", 1 for the root. The start packet fills 0xFFFF exactly at 32747
// units, since 2 * 32747 + 41 = 65535.
TEST(NameLimits, OneByteLengthFieldsRefuseLongerNames) {
  const QStringList mmc{QStringLiteral("mmc")};  // "/mmc/" is 5 units of the 127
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

// At the limit, 2m + 15 makes the enter packet 255 bytes, so its total length still fits in one
// byte. The create packet may reach 265 (0x0109), because there the Name header's length of 2m + 5
// = 255 is the bound.
TEST(NameLimits, LengthFieldsOfNamesAtTheLimitAreRight) {
  const QByteArray enter = obex::EnterFolderPacket(QString(obex::kMaxEnterFolderName, QLatin1Char('n')));
  EXPECT_EQ(enter.size(), 255);
  // The cast is needed because char may be signed, and the byte 0xFF would then compare as -1.
  EXPECT_EQ(quint8(enter[2]), 255);
  const QByteArray create = obex::CreateFolderPacket(QString(obex::kMaxCreateFolderName, QLatin1Char('n')));
  EXPECT_EQ(create.size(), 265);
  EXPECT_EQ(quint8(create[1]), 0x01);
  EXPECT_EQ(quint8(create[2]), 0x09);
  EXPECT_EQ(quint8(create[12]), 255);  // the Name header's one-byte length
  const QByteArray move = obex::MovePacket({}, QString(126, QLatin1Char('n')), QStringLiteral("b"));
  // Index 18 is the source parameter's length: 8 bytes of opcode, length and connection id, 3 of
  // header start, 6 of the action parameter, then the source tag at 17.
  EXPECT_EQ(quint8(move[18]), 254);  // P + S = 127 units
}

// With 11 bytes of framing, 65524 bytes of data give a packet of exactly 0xFFFF. One byte more
// would need 0x10000, which the two-byte length can't hold, so the builder must throw instead of
// letting it wrap.
TEST(NameLimits, ChunkThatNoPacketHoldsIsRefused) {
  EXPECT_NO_THROW(obex::PutChunkPacket(QByteArray(0xFFFF - 11, 'x'), true));
  EXPECT_THROW(obex::PutChunkPacket(QByteArray(0xFFFF - 10, 'x'), true), Chyba);
}

}  // namespace
