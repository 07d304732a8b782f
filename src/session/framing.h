// Where the phone's first whole answer ends in the bytes waiting on the line, by the answer's
// own framing: an OBEX answer carries its length, an AT answer ends with its final result code.
#pragma once
#include <QByteArrayView>

#include "platform/TComPort.h"

// An OBEX answer (its first byte, the response code, has the top bit set) is whole when the
// length in its bytes 1-2 has arrived. In AT mode an echoed command line ("AT..." up to its
// carriage return) is whole at the carriage return; an answer (text that begins with CR or LF)
// is whole after the CR LF of its final result code (OK, ERROR, +CME ERROR:, +CMS ERROR:,
// CONNECT) or at the "> " prompt. Anything else fits no framing. With `progress`, the look
// goes on from where the last look at the same answer stopped: a long answer arriving in many
// pieces is read once, not once for every piece.
platform::AnswerCut cutFirstAnswer(QByteArrayView waiting, platform::FramingProgress* progress = nullptr);
// Whether a whole answer is the phone's echo of a command line ("AT..." and its carriage
// return), which comes before the command's result.
bool isCommandEcho(QByteArrayView answer);
