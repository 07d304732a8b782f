// How the phone's answer to one AT command line reads.
#include "at/atreply.h"

#include "obex/protocol.h"

namespace {

// Sorts the bytes gathered so far into one AtReply. A first byte with the top bit set settles it
// at once; otherwise the lines are taken in order until a prompt or a final result code decides
// the kind, and whatever follows is left unread.
bool isFinalResultCode(const QByteArray& line) {
  return line == "OK" || line == "ERROR" || line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:");
}

}  // namespace

bool isAtEcho(QByteArrayView text) { return text.size() >= 2 && text.first(2).compare("AT", Qt::CaseInsensitive) == 0; }

AtReply readAtReply(const QByteArray& gathered) {
  AtReply reply;
  if (gathered.isEmpty()) return reply;
  if (quint8(gathered[0]) & obex::kFinalBit) {
    reply.kind = AtReply::Kind::Obex;
    return reply;
  }
  QByteArray normalised = gathered;
  // A CR LF pair becomes two line feeds, and the loop skips the empty line between them.
  normalised.replace('\r', '\n');
  for (const QByteArray& line : normalised.split('\n')) {
    if (line.isEmpty() || isAtEcho(line)) continue;
    if (line.startsWith("> ") || line == ">") {
      reply.kind = AtReply::Kind::Prompt;
      return reply;
    }
    if (isFinalResultCode(line)) {
      reply.kind = line == "OK" ? AtReply::Kind::Ok : AtReply::Kind::Error;
      reply.result = QString::fromLatin1(line);
      return reply;
    }
    reply.info << QString::fromLatin1(line);
  }
  reply.info.clear();  // not whole yet
  return reply;
}
