// OBEX byte values for canned requests and expected answers, as the packet tables name them.
#pragma once

namespace phonesim::testing {

enum : int {
  OP_CONNECT = 0x80,
  OP_DISCONNECT = 0x81,
  OP_PUT = 0x02,
  OP_PUT_FINAL = 0x82,
  OP_GET = 0x03,
  OP_GET_FINAL = 0x83,
  OP_SETPATH = 0x85,
  OP_ACTION = 0x86,
  OP_ABORT = 0xFF,

  HDR_NAME = 0x01,
  HDR_TYPE = 0x42,
  HDR_TIME = 0x44,
  HDR_TARGET = 0x46,
  HDR_BODY = 0x48,
  HDR_END_OF_BODY = 0x49,
  HDR_WHO = 0x4A,
  HDR_APP_PARAMS = 0x4C,
  HDR_LENGTH = 0xC3,
  HDR_CONNID = 0xCB,

  RSP_CONTINUE = 0x90,
  RSP_SUCCESS = 0xA0,
  RSP_BAD_REQUEST = 0xC0,
  RSP_FORBIDDEN = 0xC3,
  RSP_NOT_FOUND = 0xC4,
  RSP_UNAVAILABLE = 0xD3,

  SETPATH_BACKUP = 0x01,
  SETPATH_NO_CREATE = 0x02,

  PARAM_MEMORY = 0x32,
  PARAM_ACTION = 0x34,
  PARAM_SOURCE = 0x35,
  PARAM_DESTINATION = 0x36,
  PARAM_ATTRIBUTES = 0x38,
  MEMORY_TOTAL = 0x01,
  MEMORY_FREE = 0x02,
};

}  // namespace phonesim::testing

#define CONN_ID 0x02, 0x4E, 0x80, 0x4C
#define FOLDER_BROWSING 0x6B, 0x01, 0xCB, 0x31, 0x41, 0x06, 0x11, 0xD4, 0x9A, 0x77, 0x00, 0x50, 0xDA, 0x3F, 0x47, 0x1F
// The 26-byte CONNECT with the program's largest packet, 16390 bytes.
#define CONNECT_REQUEST OP_CONNECT, 0x00, 0x1A, 0x10, 0x00, 0x40, 0x06, HDR_TARGET, 0x00, 0x13, FOLDER_BROWSING
