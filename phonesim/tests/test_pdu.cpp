// The phone's PDU codec against the known vectors and its own round trips.
#include <gtest/gtest.h>

#include "phonesim/pdu.h"

using namespace phonesim::pdu;

namespace {

// The result of toSeptets is dereferenced unchecked, so the text must lie within the default
// alphabet.
std::string packedHex(const QString& text) { return toHex(packSeptets(*toSeptets(text))); }

}  // namespace

TEST(Pdu, SubmitVectorsDecodeToTheirFields) {
  struct Case {
    const char* hex;
    const char* text;
    bool statusReport;
    char validity;
    int length;
  };
  // In both vectors the leading 00 means no service centre, 0C is 12 digits, 91 the international
  // type, and 241032547698 the number with the digits of each pair swapped. The first octets, 31
  // and 11, differ in bit 0x20, the status report request.
  const Case cases[] = {{"0031000C912410325476980000C405E8329BFD06", "hello", true, '\xC4', 19},
                        {"0011000C912410325476980000A70361F118", "abc", false, '\xA7', 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    std::string error;
    auto s = decodeSubmit(c.hex, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->serviceCentre.isEmpty());
    EXPECT_EQ(s->destination.type, AddressType::International);
    EXPECT_EQ(s->destination.value, "420123456789");
    EXPECT_EQ(s->text, QString::fromLatin1(c.text));
    EXPECT_EQ(s->statusReport, c.statusReport);
    EXPECT_EQ(s->validityFormat, ValidityFormat::Relative);
    EXPECT_EQ(s->validity, std::string(1, c.validity));
    // The length leaves out the service centre field: the first vector has 20 octets, one of them
    // the leading 00, which gives 19.
    EXPECT_EQ(tpduLength(c.hex), c.length);
    EXPECT_EQ(messageType(c.hex), 1);
    EXPECT_EQ(encodeSubmit(*s), c.hex);
  }
}

TEST(Pdu, SeptetPackingFollowsTheAlphabetLayout) {
  // Seven septets are 49 bits, so a seventh octet is needed for the top bit of "7", which is 0.
  EXPECT_EQ(packedHex("1234567"), "31D98C56B3DD00");  // the last octet is written though it is 0
  EXPECT_EQ(packedHex("A"), "41");
  // Eight septets fill 56 bits, exactly 7 octets; nine take 63 bits and need an eighth.
  EXPECT_EQ(packSeptets(std::string(8, 'a')).size(), 7u);
  EXPECT_EQ(packSeptets(std::string(9, 'a')).size(), 8u);
  // The count must be passed in, because 7 octets have room for 8 septets and the spare zero bits
  // would read as a trailing "@".
  EXPECT_EQ(fromSeptets(unpackSeptets(*fromHex("31D98C56B3DD00"), 7)), "1234567");
}

TEST(Pdu, DefaultAlphabetAndItsExtension) {
  // "@" is septet 0, so the expected string needs an explicit length or it would end before its
  // first character.
  EXPECT_EQ(*toSeptets("@$"), std::string("\x00\x02", 2));
  EXPECT_EQ(*toSeptets(QString::fromUtf8("€[")), std::string("\x1B\x65\x1B\x3C", 4));
  EXPECT_EQ(fromSeptets(std::string("\x00\x02\x1B\x65", 4)), QString::fromUtf8("@$€"));
  EXPECT_FALSE(toSeptets(QString::fromUtf8("ř")));
  EXPECT_EQ(codingFor(QString::fromUtf8("příliš")), Coding::Ucs2);
  // "{" costs an escape and a code, so the three characters take 1 + 2 + 1 = 4 units.
  EXPECT_EQ(unitLength("a{b", Coding::Gsm7), 4);
}

TEST(Pdu, DeliverTimestampAndAddressPositions) {
  Deliver d;
  d.serviceCentre = "+420603052000";
  d.originator = addressFromText("5551234");
  d.timestamp = {2006, 3, 21, 19, 4, 25, 4};
  d.text = "Hi";
  std::string hex = encodeDeliver(d);
  EXPECT_EQ(hex.substr(0, 4), "0791");
  // The service centre takes 8 octets, or 16 hex digits, and the first octet of the message 2
  // more, so the originator starts at offset 18. Offsets in substr count from 0, the positions in
  // the comments from 1.
  EXPECT_EQ(hex.substr(18, 4), "0781");             // 7 digits, national
  EXPECT_EQ(hex.substr(22, 8), "551532F4");         // swapped pairs, F filler
  // Each field is two digits, swapped: 06 03 21 19 04 25 and zone 04 become 60 30 12 91 40 52 40.
  EXPECT_EQ(hex.substr(34, 14), "60301291405240");  // the time stamp starts at position 35
  auto back = decodeDeliver(hex);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->originator.value, "5551234");
  EXPECT_EQ(back->timestamp.day, 21);
  EXPECT_EQ(back->timestamp.second, 25);
  EXPECT_EQ(back->timestamp.zoneQuarters, 4);
  EXPECT_EQ(back->serviceCentre, "+420603052000");

  d.originator = addressFromText("+42060312345");  // 11 digits: 12 characters with the filler
  hex = encodeDeliver(d);
  // Eleven digits fill 12 characters where seven filled 8, so what follows the address moves by 4,
  // from offset 34 to 38.
  EXPECT_EQ(hex.substr(38, 14), "60301291405240");  // position 39
  EXPECT_EQ(hex.substr(52, 2), "02");               // user data length, user data from position 55
}

TEST(Pdu, NegativeZoneAndAlphanumericSender) {
  Deliver d;
  d.serviceCentre = "+420603052000";
  d.originator = addressFromText("Korven");
  // The zone counts quarter hours, so -20 is five hours behind UTC; the sign has to survive beside
  // the digits.
  d.timestamp = {2006, 12, 1, 0, 0, 0, -20};
  d.text = "x";
  auto back = decodeDeliver(encodeDeliver(d));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->originator.type, AddressType::Alphanumeric);
  EXPECT_EQ(back->originator.value, "Korven");
  EXPECT_EQ(back->timestamp.zoneQuarters, -20);
}

TEST(Pdu, ConcatenatedPartsCarryTheirHeader) {
  Deliver d;
  d.serviceCentre = "+420603052000";
  d.originator = addressFromText("+420603123456");
  d.text = QString(153, 'x');
  // The fields are reference, count and number: 42, 2, 1 appear in the header as 2A, 02, 01.
  d.part = Concatenation{42, 2, 1};
  std::string hex = encodeDeliver(d);
  auto back = decodeDeliver(hex);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->part);
  EXPECT_EQ(back->part->reference, 42);
  EXPECT_EQ(back->part->count, 2);
  EXPECT_EQ(back->part->number, 1);
  EXPECT_EQ(back->text, d.text);
  // Header (7 septets with its fill bit) and 153 characters: a user data length of 160.
  std::size_t udl = hex.find("0500032A0201") - 2;
  EXPECT_EQ(hex.substr(udl, 2), "A0");
  // One more character would make 7 + 154 = 161 septets, past the 160 of a single message, and the
  // encoder throws instead of cutting the text.
  EXPECT_THROW(encodeDeliver([&] {
                 Deliver big = d;
                 big.text = QString(154, 'x');
                 return big;
               }()),
               std::invalid_argument);
}

// Element 08: a 16-bit reference, one octet more of header, one character less of text.
TEST(Pdu, AWideReferenceCarriesItsSixteenBitHeader) {
  Deliver d;
  d.serviceCentre = "+420603052000";
  d.originator = addressFromText("+420603123456");
  d.text = QString(152, 'x');
  d.part = Concatenation{0x1234, 2, 2, true};
  const std::string hex = encodeDeliver(d);
  // A0 is the length 160 and 06 the octets of header after it. The whole header is 7 octets, 56
  // bits, exactly 8 septets, so no fill bits are needed.
  EXPECT_NE(hex.find("A006080412340202"), std::string::npos) << hex;  // 8 header septets + 152
  auto back = decodeDeliver(hex);
  ASSERT_TRUE(back && back->part);
  EXPECT_EQ(back->part->reference, 0x1234);
  EXPECT_TRUE(back->part->wideReference);
  EXPECT_EQ(back->text, d.text);
  d.text += u'x';
  EXPECT_THROW(encodeDeliver(d), std::invalid_argument);
}

TEST(Pdu, Ucs2RoundTrip) {
  Submit s;
  s.destination = addressFromText("+420777555666");
  s.coding = Coding::Ucs2;
  s.text = QString::fromUtf8("Příliš žluťoučký kůň");
  auto back = decodeSubmit(encodeSubmit(s));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, s.text);
  EXPECT_EQ(back->coding, Coding::Ucs2);
}

TEST(Pdu, MalformedPdusAreRefusedWithAReason) {
  const char* bad[] = {
      "0011000C912410325476980000A70361F1",      // user data shorter than its length
      "0011000C912410325476980000A70361F11800",  // longer than its length
      "0011000C91241032547698",                  // ends inside the header
      "0004000C912410325476980000",              // a DELIVER where a SUBMIT is wanted
      "0011000C9124103254769800ZZA70361F118",    // not hex
      "001100",                                  // no destination
  };
  for (const char* hex : bad) {
    // A refusal needs both an empty result and a reason in the string, which starts empty for each
    // PDU.
    std::string error;
    EXPECT_FALSE(decodeSubmit(hex, &error)) << hex;
    EXPECT_FALSE(error.empty()) << hex;
  }
  EXPECT_EQ(messageType("ZZ"), -1);
  // 07 announces seven octets of service centre and none follow, so there is no length to give.
  EXPECT_EQ(tpduLength("07"), -1);
}
