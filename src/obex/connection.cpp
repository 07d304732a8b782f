// Reading the connect answer: its packet maximum and its Connection Id.
#include "obex/connection.h"

#include "obex/packets.h"
#include "obex/protocol.h"

namespace obex {
namespace {

constexpr int kConnectAnswerHead = 7;  // code, length, version, flags, maximum
constexpr quint8 kObexVersion = 0x10;

}  // namespace

std::optional<int> connectAnswerMaxPacket(QByteArrayView answer) {
  if (answer.size() < kConnectAnswerHead) return std::nullopt;
  const auto byte = [&](qsizetype i) { return int(quint8(answer[i])); };
  if (byte(0) != kResponseSuccess || (byte(1) << 8 | byte(2)) != answer.size()) return std::nullopt;
  // A folder change or a bare answer has its Connection Id header here, never the version.
  if (byte(3) != kObexVersion) return std::nullopt;
  const int announced = byte(5) << 8 | byte(6);
  return qBound(kSmallestMaxPacket, announced, kMaxPacketLength);
}

std::optional<quint32> connectAnswerConnectionId(QByteArrayView answer) {
  if (!connectAnswerMaxPacket(answer)) return std::nullopt;
  const auto byte = [&](qsizetype i) { return quint32(quint8(answer[i])); };
  qsizetype at = kConnectAnswerHead;
  while (at < answer.size()) {
    const quint8 id = quint8(answer[at]);
    const quint8 kind = id & kHeaderKindMask;
    if (kind == kKindOneByte) {
      at += 2;
      continue;
    }
    if (kind == kHeaderKindMask) {  // four value bytes
      if (at + 5 > answer.size()) return std::nullopt;
      if (id == kHdrConnectionId) return byte(at + 1) << 24 | byte(at + 2) << 16 | byte(at + 3) << 8 | byte(at + 4);
      at += 5;
      continue;
    }
    if (at + 3 > answer.size()) return std::nullopt;
    const qsizetype length = qsizetype(byte(at + 1) << 8 | byte(at + 2));
    if (length < 3) return std::nullopt;
    at += length;
  }
  return std::nullopt;
}

QString packetTooLargeText(qsizetype packetLength, int maxPacket) {
  return requestTooLongText(packetLength, maxPacket);
}

}  // namespace obex
