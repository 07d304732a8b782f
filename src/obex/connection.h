// What the phone says of its connection in its answer to the connect: the largest packet it
// takes. Every request the program sends afterwards keeps within it.
#pragma once
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace obex {

// Every OBEX peer takes packets of this length; a phone that announces less is held to it.
inline constexpr int kSmallestMaxPacket = 255;
// The data an upload packet carries while the phone has not said what it takes, and the length
// of such a packet after the first.
inline constexpr int kAssumedBlockBytes = 4096;
inline constexpr int kAssumedMaxPacket = kAssumedBlockBytes + 11;

// The largest packet from a successful connect answer (A0, its length, version 10, flags and
// the two-byte maximum, then its headers), held within kSmallestMaxPacket and 0xFFFF. nullopt
// for any other answer.
std::optional<int> connectAnswerMaxPacket(QByteArrayView answer);

// The phone's Connection Id from a successful connect answer: the value of its four-byte
// header 0xCB among the headers after the maximum. nullopt for any other answer, or when the
// headers do not read whole.
std::optional<quint32> connectAnswerConnectionId(QByteArrayView answer);

// The message for a request the phone would not take whole: nothing of it is sent.
QString packetTooLargeText(qsizetype packetLength, int maxPacket);

}  // namespace obex
