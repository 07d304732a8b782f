// The phone's own SMS PDU codec: SMS-DELIVER and SMS-SUBMIT transfer PDUs as hex text,
// with the GSM 7-bit default alphabet (and its extension table), 8-bit data and UCS2.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace phonesim::pdu {

enum class AddressType { International, National, Alphanumeric };

struct Address {
  AddressType type = AddressType::National;
  QString value;  // the digits (no "+") or, for an alphanumeric sender, its text
};

// "+420123456789" is international, "5551234" national, anything else alphanumeric.
Address addressFromText(const QString& text);
QString addressToText(const Address& address);

struct Timestamp {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int zoneQuarters = 0;  // offset from UTC in quarters of an hour
};

enum class Coding { Gsm7, Eight, Ucs2 };

struct Concatenation {
  int reference = 0;  // 0..255, or 0..65535 with a wide reference
  int count = 1;
  int number = 1;
  bool wideReference = false;  // element 08 (16-bit reference) in place of 00
};

struct Deliver {
  QString serviceCentre;  // "+420603052000"
  Address originator;
  Timestamp timestamp;
  int protocol = 0;
  Coding coding = Coding::Gsm7;
  QString text;  // Coding::Eight: one character per octet (Latin-1)
  std::optional<Concatenation> part;
  bool moreMessages = false;
  bool statusReportIndication = false;
};

enum class ValidityFormat { None, Relative, Enhanced, Absolute };

struct Submit {
  QString serviceCentre;  // empty: the PDU carries none ("00")
  int reference = 0;
  Address destination;
  bool statusReport = false;
  bool rejectDuplicates = false;
  bool replyPath = false;
  ValidityFormat validityFormat = ValidityFormat::Relative;
  std::string validity = std::string(1, '\xA7');  // the raw octets: 1 for Relative, 7 otherwise
  int protocol = 0;
  Coding coding = Coding::Gsm7;
  QString text;
  std::optional<Concatenation> part;
};

// Best coding for a text: GSM 7-bit when every character is in the default alphabet or its
// extension table, else UCS2.
Coding codingFor(const QString& text);
// Characters one message (or one part when concatenated) holds in that coding.
int capacity(Coding coding, bool concatenated);
// Length of the text in its coding's units (septets with escapes, octets, or UTF-16 units).
int unitLength(const QString& text, Coding coding);

std::string encodeDeliver(const Deliver& message);  // upper-case hex, service centre first
std::string encodeSubmit(const Submit& message);

std::optional<Deliver> decodeDeliver(std::string_view hex, std::string* error = nullptr);
std::optional<Submit> decodeSubmit(std::string_view hex, std::string* error = nullptr);

// The service-centre address field for a number ("00" when empty), as hex.
std::string serviceCentreHex(const QString& number);

// The message type of a hex PDU with its service-centre address: 0 DELIVER, 1 SUBMIT, -1 unreadable.
int messageType(std::string_view hex);
// Octets after the service-centre address (what AT+CMGS and +CMGL count), -1 when unreadable.
int tpduLength(std::string_view hex);

// The GSM default alphabet: text to septet codes (0..127, escapes as 0x1B + code) and back.
std::optional<std::string> toSeptets(const QString& text);
QString fromSeptets(std::string_view septets);
// Packs septets as TS 23.038 lays them out, after `headerOctets` octets of user data header
// (`header` holds them); unpacks `count` septets (header septets included) likewise.
std::string packSeptets(std::string_view septets, std::string_view header = {});
std::string unpackSeptets(std::string_view octets, int count, int headerOctets = 0);

std::string toHex(std::string_view octets);
std::optional<std::string> fromHex(std::string_view hex);  // either case; nullopt when not hex

}  // namespace phonesim::pdu
