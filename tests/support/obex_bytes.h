// OBEX bytes for the tests, written out with named codes: the phone's answers a test sends
// and the requests it expects. The codes are spelled here, never taken from the code under
// test, so that a wrong constant there shows up as a failed test.
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <optional>

namespace obexbytes {

// Request opcodes (bit 7 is the final bit).
constexpr int kConnect = 0x80;
constexpr int kPut = 0x02;
constexpr int kPutFinal = 0x82;
constexpr int kGetFinal = 0x83;
constexpr int kSetPath = 0x85;
// Response codes.
constexpr int kContinue = 0x90;
constexpr int kOk = 0xA0;
// Header ids; the top two bits give the kind: 0x00 text, 0x40 bytes (both with a two-byte
// length), 0x80 one byte, 0xC0 four bytes.
constexpr int kName = 0x01;
constexpr int kType = 0x42;
constexpr int kTime = 0x44;
constexpr int kTarget = 0x46;
constexpr int kBody = 0x48;
constexpr int kEndOfBody = 0x49;
constexpr int kAppParameters = 0x4C;
constexpr int kOneByteHeader = 0x97;  // a header of the one-byte kind
constexpr int kLength = 0xC3;
constexpr int kConnectionId = 0xCB;
// The four bytes of the connection id the phone hands out, after kConnectionId.
constexpr int kId0 = 0x02, kId1 = 0x4E, kId2 = 0x80, kId3 = 0x4C;
// Application parameter tags of the memory query and its answer.
constexpr int kTotalBytes = 0x01;
constexpr int kFreeBytes = 0x02;

// The bytes written out: bytes({kOk, 0x00, 0x03}).
inline QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) out.append(char(v));
  return out;
}

// The connection id header: kConnectionId and the id's four bytes.
inline QByteArray connectionId() { return bytes({kConnectionId, kId0, kId1, kId2, kId3}); }

// A header with a two-byte length that counts the id and the length bytes.
inline QByteArray header(int id, const QByteArray& value) {
  const int length = int(value.size()) + 3;
  return bytes({id, length >> 8, length & 0xFF}) + value;
}

// A whole answer: the response code, the total length, the headers.
inline QByteArray answer(int code, const QByteArray& headers) {
  const int length = int(headers.size()) + 3;
  return bytes({code, length >> 8, length & 0xFF}) + headers;
}

// A part of a folder listing with more to come, as the phone sends it.
inline QByteArray listingPart(const QByteArray& text) {
  return answer(kContinue, connectionId() + header(kBody, text));
}

// The last part of a folder listing; the phone may leave out the connection id.
inline QByteArray lastListingPart(const QByteArray& text, bool withConnectionId = true) {
  return answer(kOk, (withConnectionId ? connectionId() : QByteArray()) + header(kEndOfBody, text));
}

// The phone's 17-byte answer to a memory query, `figure` in its last four bytes.
inline QByteArray memoryAnswer(quint32 figure, int tag = kFreeBytes) {
  return bytes({kOk, 0x00, 0x11, kConnectionId, kId0, kId1, kId2, kId3, kAppParameters, 0x00, 0x09, tag, 0x04,
                int(figure >> 24), int((figure >> 16) & 0xFF), int((figure >> 8) & 0xFF), int(figure & 0xFF)});
}

// The Body and End-of-Body payloads of one answer, in order; nullopt when the bytes are no
// answer whose length field counts them (AT text, say). A header cut short ends the walk.
inline std::optional<QByteArray> bodyOf(const QByteArray& answer) {
  if (answer.size() < 3 || ((quint8(answer[1]) << 8) | quint8(answer[2])) != answer.size()) return std::nullopt;
  QByteArray body;
  for (qsizetype at = 3; at < answer.size();) {
    const int id = quint8(answer[at]);
    const int kind = id & 0xC0;
    int length = kind == 0x80 ? 2 : kind == 0xC0 ? 5 : 0;
    if (length == 0) {
      if (at + 3 > answer.size()) break;
      length = (quint8(answer[at + 1]) << 8) | quint8(answer[at + 2]);
      if (length < 3) break;
    }
    if (id == kBody || id == kEndOfBody) body += answer.mid(at + 3, length - 3);
    at += length;
  }
  return body;
}

}  // namespace obexbytes
