// OBEX codes written out for the expected bytes of the packet and answer tests; never taken
// from the code under test, so that a wrong constant there shows up as a failed test.
#pragma once
#include <QByteArray>
#include <initializer_list>

// Opcodes (bit 7 is the final bit).
constexpr int OP_CONNECT = 0x80;
constexpr int OP_PUT = 0x02;
constexpr int OP_PUT_FINAL = 0x82;
constexpr int OP_GET_FINAL = 0x83;
constexpr int OP_SETPATH = 0x85;
// Response codes.
constexpr int RSP_CONTINUE = 0x90;
constexpr int RSP_SUCCESS = 0xA0;
// Headers.
constexpr int HDR_NAME = 0x01;
constexpr int HDR_TYPE = 0x42;
constexpr int HDR_TIME = 0x44;
constexpr int HDR_TARGET = 0x46;
constexpr int HDR_BODY = 0x48;
constexpr int HDR_END_OF_BODY = 0x49;
constexpr int HDR_APP_PARAMS = 0x4C;
constexpr int HDR_ONE_BYTE = 0x97;  // a header of the one-byte kind
constexpr int HDR_LENGTH = 0xC3;
constexpr int HDR_CONNID = 0xCB;

inline QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) out.append(char(v));
  return out;
}
