// OBEX packets as they travel on the line: a general header parser and a packet builder.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phonesim::obex {

// Request opcodes (the final bit 0x80 aside).
constexpr std::uint8_t kFinal = 0x80;
constexpr std::uint8_t kOpConnect = 0x00, kOpDisconnect = 0x01, kOpPut = 0x02, kOpGet = 0x03, kOpSetPath = 0x05,
                       kOpAbort = 0x7F;

// Header identifiers.
constexpr std::uint8_t kHdrName = 0x01, kHdrType = 0x42, kHdrTime = 0x44, kHdrTarget = 0x46, kHdrBody = 0x48,
                       kHdrEndOfBody = 0x49, kHdrWho = 0x4A, kHdrAppParams = 0x4C, kHdrLength = 0xC3,
                       kHdrConnectionId = 0xCB;

// Response codes, final bit included.
constexpr std::uint8_t kRspContinue = 0x90, kRspSuccess = 0xA0, kRspBadRequest = 0xC0, kRspForbidden = 0xC3,
                       kRspNotFound = 0xC4, kRspRequestTooLarge = 0xCD, kRspInternalError = 0xD0,
                       kRspNotImplemented = 0xD1, kRspServiceUnavailable = 0xD3;

struct Header {
  std::uint8_t id = 0;
  std::string value;  // 1-byte and 4-byte headers: their bytes, big-endian
  std::uint32_t number() const;
};

struct Packet {
  std::uint8_t code = 0;
  std::string fields;  // CONNECT: version, flags, max packet; SETPATH: flags, constants
  std::vector<Header> headers;

  bool final() const { return code & kFinal; }
  std::uint8_t opcode() const { return code & 0x7F; }
  const Header* find(std::uint8_t id) const;
};

// Whether the byte opens a request the phone knows (CONNECT, DISCONNECT, PUT, GET, SETPATH,
// ABORT, with or without the final bit).
bool isRequestCode(char code);

// Bytes of fixed fields between the length and the headers of a request.
std::size_t fieldsLength(std::uint8_t requestCode);

// Reads one whole packet (its length field must match the bytes given).
std::optional<Packet> parse(std::string_view bytes, std::size_t fieldsLength, std::string* error = nullptr);
std::string build(std::uint8_t code, std::string_view fields, const std::vector<Header>& headers);

Header unicodeHeader(std::uint8_t id, const QString& text);  // UTF-16BE with the 00 00 terminator
Header bytesHeader(std::uint8_t id, std::string value);
Header numberHeader(std::uint8_t id, std::uint32_t value);

// UTF-16BE text with or without a 00 00 terminator; nullopt when the bytes are not UTF-16.
std::optional<QString> utf16Text(std::string_view value);

// Application Parameters: tag, length, value triplets; nullopt when they do not add up.
struct Parameter {
  std::uint8_t tag = 0;
  std::string value;
};
std::optional<std::vector<Parameter>> parseParameters(std::string_view value);

std::string put16(unsigned value);
std::string put32(std::uint32_t value);

}  // namespace phonesim::obex
