// The OBEX numbers the phone and the program speak: opcodes, response codes, header ids and
// the lengths of the phone's fixed answers. Every packet builder and answer reader uses these.
#pragma once
#include <QtGlobal>

namespace obex {

// Bit 7 of an opcode marks the last packet of a request; every response code has it too.
inline constexpr quint8 kFinalBit = 0x80;

// Request opcodes.
inline constexpr quint8 kOpConnect = 0x80;
inline constexpr quint8 kOpPut = 0x02;
inline constexpr quint8 kOpPutFinal = 0x82;
inline constexpr quint8 kOpGetFinal = 0x83;
inline constexpr quint8 kOpSetPathFinal = 0x85;
inline constexpr quint8 kOpAbort = 0xFF;

// Response codes (with the final bit).
inline constexpr quint8 kResponseContinue = 0x90;  // more of the answer is to come
inline constexpr quint8 kResponseSuccess = 0xA0;

// Header identifiers. The top two bits tell how the value is carried.
inline constexpr quint8 kHdrName = 0x01;
inline constexpr quint8 kHdrType = 0x42;
inline constexpr quint8 kHdrTime = 0x44;
inline constexpr quint8 kHdrTarget = 0x46;
inline constexpr quint8 kHdrBody = 0x48;
inline constexpr quint8 kHdrEndOfBody = 0x49;
inline constexpr quint8 kHdrAppParameters = 0x4C;
inline constexpr quint8 kHdrLength = 0xC3;
inline constexpr quint8 kHdrConnectionId = 0xCB;

inline constexpr quint8 kHeaderKindMask = 0xC0;
inline constexpr quint8 kKindText = 0x00;     // UTF-16 text, a two-byte length follows
inline constexpr quint8 kKindBytes = 0x40;    // a byte sequence, a two-byte length follows
inline constexpr quint8 kKindOneByte = 0x80;  // one value byte follows; 0xC0: four value bytes

// Lengths of packets and answers, in bytes.
inline constexpr int kPacketHeadLength = 3;      // the opcode or response code and the length
inline constexpr int kLengthPrefixedHeader = 3;  // a header's identifier and two length bytes
inline constexpr int kMemoryAnswerLength = 17;   // the answer to a memory query
inline constexpr int kMemoryFigureOffset = 13;   // where its four figure bytes begin
inline constexpr int kBareAnswerLength = 8;      // code, length and the connection id alone

}  // namespace obex
