// Reading the phone's answer to one line of a send or store, as it gathers.
#include <gtest/gtest.h>

#include "at/atreply.h"

namespace {

using Kind = AtReply::Kind;

struct ReplyCase {
  const char* what;
  QByteArray gathered;
  Kind kind;
  // The final result line without its line ends; empty while the kind is None, Prompt or Obex.
  QString result;
  // The lines ahead of the result, in order. An echo starting with AT in either case is left out,
  // but the echoed message digits stay as the first entry.
  QStringList info;
};

TEST(ReadAtReply, TellsAFinalResultAPromptAnObexAnswerAndAnAnswerStillToCome) {
  // The OBEX bytes are given with their count of 3, because a plain literal would end at the NUL
  // in the middle.
  const ReplyCase cases[] = {
      {"nothing yet", "", Kind::None, {}, {}},
      {"the echo alone", "AT+CMGF=0\r", Kind::None, {}, {}},
      {"an information text without its result", "\r\n+CMGS: 7\r\n", Kind::None, {}, {}},
      {"echo and OK", "AT+CMGF=0\r\r\nOK\r\n", Kind::Ok, "OK", {}},
      {"the prompt", "AT+CMGS=16\r\r\n> ", Kind::Prompt, {}, {}},
      {"the message echo run into the result",
       "0011000C9124\r\n+CMGS: 7\r\n\r\nOK\r\n",
       Kind::Ok,
       "OK",
       {"0011000C9124", "+CMGS: 7"}},
      {"a message error", "\r\n+CMS ERROR: 322\r\n", Kind::Error, "+CMS ERROR: 322", {}},
      {"a plain error", "at+csca=\"+420\"\r\r\nERROR\r\n", Kind::Error, "ERROR", {}},
      {"an OBEX refusal", QByteArray("\xC0\x00\x03", 3), Kind::Obex, {}, {}},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const AtReply reply = readAtReply(c.gathered);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.result, c.result);
    EXPECT_EQ(reply.info, c.info);
  }
}

}  // namespace
