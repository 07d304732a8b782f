// How the phone's answer to one AT command line reads: still to come, OK, the "> " prompt, an
// error result code, or an OBEX packet from a phone still in OBEX mode.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What the phone's answer to one line, gathered so far, amounts to.
struct AtReply {
  enum class Kind { None, Ok, Prompt, Error, Obex };
  Kind kind = Kind::None;  // None: no final result code and no prompt yet
  QString result;          // the final result code as the phone wrote it: "OK", "+CMS ERROR: 322"
  QStringList info;        // the lines before it, the echo left out: "+CMGS: 5"
};

// Reads the answer text gathered since a line was written. An OBEX packet (its first byte has
// the top bit set) says that the phone is still in OBEX mode.
AtReply readAtReply(const QByteArray& gathered);

// Whether the text begins as the phone's echo of a command line does: "AT" in either case.
bool isAtEcho(QByteArrayView text);
