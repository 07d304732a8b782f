// AT sessions over the pseudo-terminal: echo, command lines, modes, and the SMS commands.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "phone_fixture.h"

using namespace phonesim;
using namespace phonesim::testing;

namespace {

// A received unread "hello" from +420123456789 and a stored sent "abc" to it.
const std::string kDeliver =
    "0791246030500200"
    "04"
    "0C91241032547698"
    "0000"
    "60301291405240"
    "05"
    "E8329BFD06";
// 18 octets in hex, the first being the empty service centre. The announced length leaves that
// octet out, hence the 17 in AT+CMGS=17 and in the listings below.
const std::string kAbcSubmit = "0011000C912410325476980000A70361F118";  // as the program writes it

class AtSession : public PhoneTest {
 protected:
  // Writes a message file and points the options at it. Call it before startPhone(), which builds
  // the emulator from the options as they are then. The capacity of 10 is the total that the +CPMS
  // answers report, and an empty `centre` gives a phone without a service centre.
  void useMessages(const QJsonArray& messages, const QString& centre = "+420603052000") {
    messagesPath = root.path() + "/sms.json";
    QFile f(messagesPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"serviceCentre", centre}, {"capacity", 10}, {"messages", messages}}).toJson());
    f.close();
    options.messagesFile = messagesPath.toStdString();
  }
  // Reads the file again on each call, so a test sees what the phone has saved to disk and not
  // only what it holds in memory. Elements go by position from 0, while the phone's indexes start
  // at 1.
  QJsonArray storedMessages() {
    QFile f(messagesPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object().value("messages").toArray();
  }
  QString messagesPath;
};

TEST_F(AtSession, EchoAtOnceAndTheResultAfterThePhoneHasThought) {
  // Longer than the 15 ms of quiet that end a burst, so the echo and the result arrive as two
  // separate bursts. With the fixture's 2 ms they could run together into one.
  options.answerDelayMs = 60;
  startPhone();
  line->write("+++");
  std::this_thread::sleep_for(20ms);
  line->write("AT^SQWE=0\r");
  EXPECT_EQ(line->readBurst(), "AT^SQWE=0\r");  // ten bytes, on their own; "+++" is not echoed
  EXPECT_EQ(line->readBurst(), "\r\nOK\r\n");
  EXPECT_EQ(line->drain(), "");
}

TEST_F(AtSession, CommandLines) {
  startPhone();
  // All rows run in one session and in this order, so a query sees what earlier rows set: AT+CSCS?
  // answers "IRA" because the row before it chose that, and AT+CMGF? answers 1 for the same
  // reason. In the last row the first command's output stands, the unknown one ends the line with
  // ERROR, and +CGMM is not run.
  const std::pair<const char*, const char*> cases[] = {
      {"AT", "\r\nOK\r\n"},
      {"at+cgmi", "\r\nKorven\r\n\r\nOK\r\n"},
      {"\n\x01xyAT", "\r\nOK\r\n"},  // what comes before the prefix is ignored
      {"AT+CGMM;+CGMR", "\r\nKX-1\r\n\r\n01.04\r\n\r\nOK\r\n"},
      {"AT+GMI", "\r\nKorven\r\n\r\nOK\r\n"},
      {"AT+GMM", "\r\nKX-1\r\n\r\nOK\r\n"},
      {"AT+GMR", "\r\n01.04\r\n\r\nOK\r\n"},
      {"AT+CGSN", "\r\n351234560000010\r\n\r\nOK\r\n"},
      {"AT+GSN", "\r\n351234560000010\r\n\r\nOK\r\n"},
      {"AT+CGMI=?", "\r\nOK\r\n"},
      {"ATI", "\r\nKorven\r\nKX-1\r\nREVISION 01.04\r\n\r\nOK\r\n"},
      {"ATV1Q0", "\r\nOK\r\n"},
      {"AT+CMEE?", "\r\n+CMEE: 0\r\n\r\nOK\r\n"},
      {"AT+CFUN=1", "\r\nOK\r\n"},
      {"AT+CFUN?", "\r\n+CFUN: 1\r\n\r\nOK\r\n"},
      {"AT+CSCS=?", "\r\n+CSCS: (\"GSM\",\"IRA\",\"UCS2\")\r\n\r\nOK\r\n"},
      {"AT+CSCS=\"IRA\"", "\r\nOK\r\n"},
      {"AT+CSCS?", "\r\n+CSCS: \"IRA\"\r\n\r\nOK\r\n"},
      {"AT^SQWE?", "\r\n^SQWE: 0\r\n\r\nOK\r\n"},
      {"AT^SQWE=0", "\r\nOK\r\n"},
      {"AT+CMGF=1", "\r\nOK\r\n"},
      {"AT+CMGF?", "\r\n+CMGF: 1\r\n\r\nOK\r\n"},
      {"AT+CMGF=0", "\r\nOK\r\n"},
      {"AT+NOPE", "\r\nERROR\r\n"},
      {"AT#", "\r\nERROR\r\n"},
      {"AT+CGMI;+NOPE;+CGMM", "\r\nKorven\r\n\r\nERROR\r\n"},
  };
  // The echo comes first and repeats the line as typed, ignored leading bytes and lower case
  // included.
  for (const auto& [command, answer] : cases) EXPECT_EQ(at(command), std::string(command) + "\r" + answer) << command;
}

TEST_F(AtSession, LineWithoutThePrefixIsEchoedAndNotAnswered) {
  startPhone();
  line->write("hello\r");
  // Uses drain() and not at(), which would wait its full two seconds for a result code that does
  // not come.
  EXPECT_EQ(line->drain(), "hello\r");
}

TEST_F(AtSession, EchoOffAndBackOn) {
  startPhone();
  EXPECT_EQ(at("ATE0"), "ATE0\r\r\nOK\r\n");  // its own line is still echoed
  EXPECT_EQ(at("AT"), "\r\nOK\r\n");
  // ATZ turns the echo on again, but its own line arrives while the echo is still off, so only the
  // next command is echoed.
  EXPECT_EQ(at("ATZ"), "\r\nOK\r\n");
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
}

TEST_F(AtSession, ErrorsFollowTheReportingMode) {
  startPhone();
  // The same bad value is sent twice to show that only the reporting mode changes the answer:
  // plain ERROR at first, then the numeric code after AT+CMEE=1. Mode 2 gives words in place of
  // the number.
  EXPECT_EQ(at("AT+CSCS=\"XYZ\""), "AT+CSCS=\"XYZ\"\r\r\nERROR\r\n");
  at("AT+CMEE=1");
  EXPECT_EQ(at("AT+CSCS=\"XYZ\""), "AT+CSCS=\"XYZ\"\r\r\n+CME ERROR: 4\r\n");
  at("AT+CMEE=2");
  EXPECT_EQ(at("AT^SQWE=2"), "AT^SQWE=2\r\r\n+CME ERROR: operation not supported\r\n");
}

TEST_F(AtSession, IntoObexModeAndBack) {
  startPhone();
  EXPECT_EQ(at("AT^SQWE=3"), "AT^SQWE=3\r\r\nOK\r\n");
  EXPECT_EQ(phone->mode(), LineMode::Obex);
  // In OBEX mode the phone does not take AT lines, so the escape has to come before the command.
  // AT^SQWE=0 then confirms AT mode.
  line->write("+++");
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(at("AT^SQWE=0"), "AT^SQWE=0\r\r\nOK\r\n");
  EXPECT_EQ(phone->mode(), LineMode::At);
  // The second way into OBEX mode ends with CONNECT and not OK, which is why the fixture's
  // complete() accepts CONNECT as a final result.
  EXPECT_EQ(at("AT+CPROT=0"), "AT+CPROT=0\r\r\nCONNECT\r\n");
  EXPECT_EQ(phone->mode(), LineMode::Obex);
}

TEST_F(AtSession, MessageStoresAndListing) {
  useMessages({QJsonObject{{"index", 1}, {"status", "REC UNREAD"}, {"pdu", QString::fromStdString(kDeliver)}},
               QJsonObject{{"index", 2}, {"status", "STO SENT"}, {"pdu", QString::fromStdString(kAbcSubmit)}}});
  startPhone();
  EXPECT_EQ(at("AT+CPMS?"), "AT+CPMS?\r\r\n+CPMS: \"SM\",2,10,\"SM\",2,10,\"SM\",2,10\r\n\r\nOK\r\n");
  EXPECT_EQ(at("AT+CPMS=?"), "AT+CPMS=?\r\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n\r\nOK\r\n");
  // "SM" and "ME" report the same 2 of 10, as both name one store here. Naming two stores leaves
  // the third at "SM", which the next query shows.
  EXPECT_EQ(at("AT+CPMS=\"ME\",\"ME\""), "AT+CPMS=\"ME\",\"ME\"\r\r\n+CPMS: 2,10,2,10,2,10\r\n\r\nOK\r\n");
  EXPECT_EQ(at("AT+CPMS?"), "AT+CPMS?\r\r\n+CPMS: \"ME\",2,10,\"ME\",2,10,\"SM\",2,10\r\n\r\nOK\r\n");
  EXPECT_EQ(at("AT+CPMS=\"BM\""), "AT+CPMS=\"BM\"\r\r\n+CMS ERROR: 302\r\n");

  // The 24 counts the octets of kDeliver after its 8-octet service centre: 32 in all, less 8.
  const std::string entry1 = "+CMGL: 1,0,,24\r\n" + kDeliver;
  EXPECT_EQ(at("AT+CMGL=0"), "AT+CMGL=0\r\r\n" + entry1 + "\r\n\r\nOK\r\n");
  // Listing an unread message made it read.
  EXPECT_EQ(at("AT+CMGL=0"), "AT+CMGL=0\r\r\nOK\r\n");
  EXPECT_EQ(storedMessages()[0].toObject().value("status").toString(), "REC READ");
  EXPECT_EQ(at("AT+CMGL=4"),
            "AT+CMGL=4\r\r\n+CMGL: 1,1,,24\r\n" + kDeliver + "\r\n+CMGL: 2,3,,17\r\n" + kAbcSubmit + "\r\n\r\nOK\r\n");
  // No message has status 2 (stored, unsent), and an empty listing is a plain OK, not an error.
  // Status 5 on the next line is out of range and is refused.
  EXPECT_EQ(at("AT+CMGL=2"), "AT+CMGL=2\r\r\nOK\r\n");
  EXPECT_EQ(at("AT+CMGL=5"), "AT+CMGL=5\r\r\n+CMS ERROR: 304\r\n");
  EXPECT_EQ(at("AT+CMGR=2"), "AT+CMGR=2\r\r\n+CMGR: 3,,17\r\n" + kAbcSubmit + "\r\n\r\nOK\r\n");
  EXPECT_EQ(at("AT+CMGD=2"), "AT+CMGD=2\r\r\nOK\r\n");
  EXPECT_EQ(at("AT+CMGD=2"), "AT+CMGD=2\r\r\n+CMS ERROR: 321\r\n");
  EXPECT_EQ(storedMessages().size(), 1);
  at("AT+CMGF=1");
  EXPECT_EQ(at("AT+CMGL=4"), "AT+CMGL=4\r\r\n+CMS ERROR: 303\r\n");  // messages in PDU mode only
}

TEST_F(AtSession, APduSentAsTheProgramSendsIt) {
  useMessages({});
  startPhone();
  EXPECT_EQ(at("AT+CMGF=0"), "AT+CMGF=0\r\r\nOK\r\n");
  EXPECT_EQ(at("at+csca=\"+420603111222\""), "at+csca=\"+420603111222\"\r\r\nOK\r\n");
  EXPECT_EQ(at("AT+CSCA?"), "AT+CSCA?\r\r\n+CSCA: \"+420603111222\",145\r\n\r\nOK\r\n");
  EXPECT_EQ(at("AT+CMGS=17"), "AT+CMGS=17\r\r\n> ");
  // The message text ends with Ctrl-Z in place of the carriage return. The echo holds the hex
  // digits but not the Ctrl-Z.
  EXPECT_EQ(at(kAbcSubmit, "\x1A"), kAbcSubmit + "\r\n+CMGS: 1\r\n\r\nOK\r\n");
  auto sent = phone->sentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].number, "+420123456789");
  EXPECT_EQ(sent[0].text, "abc");
  // The message is recorded as typed, with its empty service centre, although a centre was set by
  // AT+CSCA.
  EXPECT_EQ(sent[0].pdu, kAbcSubmit);
  EXPECT_EQ(phone->serviceCentre(), "+420603111222");
}

TEST_F(AtSession, APduStoredAndThenListed) {
  useMessages({});
  startPhone();
  EXPECT_EQ(at("ATE0"), "ATE0\r\r\nOK\r\n");
  EXPECT_EQ(at("AT+CMGW=17"), "\r\n> ");
  EXPECT_EQ(at(kAbcSubmit, "\x1A"), "\r\n+CMGW: 1\r\n\r\nOK\r\n");
  // The phone stores it with its own service centre in place of the empty one.
  const std::string stored = "0791246030500200" + kAbcSubmit.substr(2);
  // The announced length stays 17 although the stored text is longer, since the service centre is
  // not counted. Status 2 marks it as stored but not sent.
  EXPECT_EQ(at("AT+CMGL=2"), "\r\n+CMGL: 1,2,,17\r\n" + stored + "\r\n\r\nOK\r\n");
  EXPECT_EQ(storedMessages()[0].toObject().value("text").toString(), "abc");
  ASSERT_EQ(phone->messages().size(), 1u);
  EXPECT_EQ(phone->messages()[0].number, "+420123456789");
}

TEST_F(AtSession, MessagesThatDoNotDecodeAreRefused) {
  // The empty centre matters only for the 330 check further down. The cases before it answer 304
  // although no centre is set, so a message that does not decode is refused first.
  useMessages({}, "");
  startPhone();
  at("ATE0");
  const std::pair<std::string, std::string> cases[] = {
      {"AT+CMGS=17", "0011ZZ"},                              // not hex
      {"AT+CMGS=18", kAbcSubmit},                            // another length than announced
      {"AT+CMGS=17", "0004000C912410325476980000A70361F1"},  // not a SUBMIT
      {"AT+CMGW=17,1", kAbcSubmit},                          // stored as received, but a SUBMIT
  };
  for (const auto& [command, message] : cases) {
    // The prompt comes for each case, so the refusal happens only once the text is in. A prompt
    // for the next case also shows that the phone has returned to command mode.
    EXPECT_EQ(at(command), "\r\n> ");
    EXPECT_EQ(at(message, "\x1A"), "\r\n+CMS ERROR: 304\r\n") << command << " " << message;
  }
  // No service centre anywhere.
  EXPECT_EQ(at("AT+CMGS=17"), "\r\n> ");
  EXPECT_EQ(at(kAbcSubmit, "\x1A"), "\r\n+CMS ERROR: 330\r\n");
  // Esc gives up the message.
  EXPECT_EQ(at("AT+CMGS=17"), "\r\n> ");
  EXPECT_EQ(at("0011", "\x1B"), "\r\nOK\r\n");
  EXPECT_TRUE(phone->sentMessages().empty());
  EXPECT_TRUE(phone->messages().empty());
}

}  // namespace
