// The GSM 7-bit default alphabet and its extension table, both ways, and the packing of
// septets into octets (each septet least significant bit first, octets cut from the start).
#pragma once
#include <QString>
#include <QStringView>
#include <vector>

namespace gsm {

inline constexpr quint8 kEscape = 0x1B;

// The septets of a text: an extension character takes two (escape, code); a letter the
// alphabet lacks is sent without its accent, a typographic sign as its plain form ("…" as
// "...", curly quotes as straight ones, dashes as "-"), and anything still unknown as "?".
std::vector<quint8> textToSeptets(QStringView text);
// The text as the other side reads it when sent in the alphabet: what textToSeptets makes of
// each character the alphabet lacks ("á" "a", "…" "...", "“" '"', "ř" "r", an emoji "?").
QString sentText(QStringView text);
// Every character of the text is in the alphabet or its extension table, as it stands.
bool holdsEveryCharacter(QStringView text);
// The text of a run of septets; an escape before a code the extension table lacks shows
// that code's character, and an escape at the end or before another escape shows a space.
QString septetsToText(const std::vector<quint8>& septets);

// ceil(7n/8) octets; an octet of value 0 is written as well.
std::vector<quint8> packSeptets(const std::vector<quint8>& septets);
// Septets `first` to `first + count - 1` of the octets' bit stream; a stream shorter than
// that gives the septets it holds (bits past its end read as 0).
std::vector<quint8> unpackSeptets(const std::vector<quint8>& octets, int first, int count);

}  // namespace gsm
