// Reading the connect answer's packet maximum.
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

QString packetTooLargeText(qsizetype packetLength, int maxPacket) {
  return requestTooLongText(packetLength, maxPacket);
}

}  // namespace obex
