// The data codings a message's text travels in, for the reader and the writer alike.
#pragma once

namespace sms {

// The GSM 7-bit default alphabet, 8-bit data, or UCS-2 (16-bit, big-endian).
enum class Coding { Gsm7, Eight, Ucs2 };

}  // namespace sms
