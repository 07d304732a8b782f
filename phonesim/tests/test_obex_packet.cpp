// The general OBEX packet parser: good packets and malformed ones side by side.
#include <gtest/gtest.h>

#include "line_client.h"
#include "obex.h"
#include "obex_bytes.h"

using namespace phonesim;
using namespace phonesim::testing;

TEST(ObexPacket, ParsesHeadersOfEveryKind) {
  // The length 0x1B is 27: 3 bytes of opcode and length, then headers of 5, 7, 5, 2 and 5 bytes.
  std::string packet =
      bytes({OP_PUT_FINAL, 0x00, 0x1B, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07,       0x00, 'a',  0x00, 0x00,
             HDR_BODY,     0x00, 0x05, 'x',        'y',     0x97,     0x01, HDR_LENGTH, 0x00, 0x00, 0x00, 0x02});
  auto p = obex::parse(packet, 0);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->final());
  // opcode() gives the code without the final bit, which final() reports separately.
  EXPECT_EQ(p->opcode(), obex::kOpPut);
  ASSERT_EQ(p->headers.size(), 5u);
  EXPECT_EQ(p->find(HDR_CONNID)->number(), 0x024E804Cu);
  EXPECT_EQ(*obex::utf16Text(p->find(HDR_NAME)->value), "a");
  EXPECT_EQ(p->find(HDR_BODY)->value, "xy");
  // The top two bits of 0x97 mark a header with a single value byte and no length field.
  EXPECT_EQ(p->find(0x97)->value, "\x01");
  EXPECT_EQ(p->find(HDR_LENGTH)->number(), 2u);
  // p->code still has the final bit, so building from the parsed parts must give back the same
  // bytes.
  EXPECT_EQ(obex::build(p->code, "", p->headers), packet);
}

TEST(ObexPacket, ConnectAndSetPathKeepTheirFixedFields) {
  // The fixed fields stand between the length and the first header. Without the count from
  // fieldsLength(), 4 bytes here and 2 for SETPATH, they would be read as headers.
  auto connect = obex::parse(bytes({CONNECT_REQUEST}), obex::fieldsLength(OP_CONNECT));
  ASSERT_TRUE(connect);
  EXPECT_EQ(connect->fields, bytes({0x10, 0x00, 0x40, 0x06}));
  EXPECT_EQ(connect->find(HDR_TARGET)->value, bytes({FOLDER_BROWSING}));
  auto setpath =
      obex::parse(bytes({OP_SETPATH, 0x00, 0x0A, SETPATH_BACKUP | SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID}),
                  obex::fieldsLength(OP_SETPATH));
  ASSERT_TRUE(setpath);
  EXPECT_EQ(setpath->fields, bytes({0x03, 0x00}));
}

TEST(ObexPacket, MalformedPacketsAreRefused) {
  const std::string bad[] = {
      bytes({OP_GET_FINAL, 0x00, 0x09, HDR_CONNID, CONN_ID}),              // length says one byte more
      bytes({OP_GET_FINAL, 0x00, 0x08, HDR_NAME, 0x00, 0x09, 0x00, 'a'}),  // header runs past the packet
      bytes({OP_GET_FINAL, 0x00, 0x06, HDR_NAME, 0x00, 0x02}),             // header shorter than its start
      bytes({OP_GET_FINAL, 0x00, 0x07, HDR_NAME, 0x00, 0x04, 'a'}),        // odd-length text
      bytes({OP_GET_FINAL, 0x00, 0x06, HDR_CONNID, 0x02, 0x4E}),           // 4-byte header cut short
      bytes({OP_CONNECT, 0x00, 0x05, 0x10, 0x00}),                         // fixed fields cut short
  };
  for (const std::string& packet : bad) {
    std::string error;
    // The cast keeps an opcode such as 0x83 from turning negative where char is signed.
    EXPECT_FALSE(obex::parse(packet, obex::fieldsLength(static_cast<std::uint8_t>(packet[0])), &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ObexPacket, TextAndParameters) {
  EXPECT_EQ(*obex::utf16Text(bytes({0x00, 'm', 0x00, 'm', 0x00, 'c'})), "mmc");  // no terminator
  // D83D DE00 is a surrogate pair that makes one character, U+1F600.
  EXPECT_EQ(*obex::utf16Text(bytes({0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x00})), QString::fromUtf8("😀"));
  EXPECT_FALSE(obex::utf16Text(bytes({0xD8, 0x3D, 0x00, 'a'})));  // a lone surrogate
  // A single byte is half a UTF-16 unit.
  EXPECT_FALSE(obex::utf16Text(bytes({0x00})));
  // A parameter is a tag, a one-byte length and the value. The empty source still counts as an
  // entry, hence the size of 2.
  auto list = obex::parseParameters(bytes({PARAM_ACTION, 0x04, 'm', 'o', 'v', 'e', PARAM_SOURCE, 0x00}));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].value, "move");
  // The length claims 5 bytes where 4 are left.
  EXPECT_FALSE(obex::parseParameters(bytes({PARAM_ACTION, 0x05, 'm', 'o', 'v', 'e'})));
}
