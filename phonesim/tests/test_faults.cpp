// Each fault a test can set, as the PC sees it on the line.
#include "phone_fixture.h"
#include "phonesim/pdu.h"

using namespace phonesim;
using namespace phonesim::testing;

namespace {

// The eight-byte success answer: 3 bytes of code and length, then a 5-byte connection id header.
const std::string kOk = bytes({RSP_SUCCESS, 0x00, 0x08, HDR_CONNID, CONN_ID});
// The lengths are written by hand and must follow any change of the name. "mmc" with its
// terminator takes 8 bytes, the Name header 3 + 8 = 0x0B, and the packet 3 + 2 + 5 + 11 = 0x15.
const std::string kEnterMmc = bytes({OP_SETPATH, 0x00, 0x15, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME,
                                     0x00, 0x0B, 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00});
// The type is 21 characters and its terminating zero. The explicit 22 keeps that zero, which a
// std::string made from the literal alone would drop, leaving the packet one byte shorter than its
// 0x21 says.
const std::string kListingGet = bytes({OP_GET_FINAL, 0x00, 0x21, HDR_CONNID, CONN_ID, HDR_TYPE, 0x00, 0x19}) +
                                std::string("x-obex/folder-listing\0", 22);
const std::string kGetA =
    bytes({OP_GET_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'a', 0x00, 0x00});

using Faults = PhoneTest;

// The fault lets two commands through and then swallows the third, echo included. It starts a new
// count when it is set again, so "silent-after=0" silences the very next line although several
// commands have been answered by then.
TEST_F(Faults, SilentAfterAnsweringNRequests) {
  options.faults = {"silent-after=2"};
  startPhone();
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
  EXPECT_EQ(at("ATI").substr(0, 4), "ATI\r");
  line->write("AT\r");
  EXPECT_EQ(line->drain(), "");  // not even the echo
  phone->clearFaults();
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
  phone->addFault("silent-after=0");  // counted from when it is set
  line->write("AT\r");
  EXPECT_EQ(line->drain(), "");
}

TEST_F(Faults, ErrorOnTheNamedCommandOrRequest) {
  // A command can be named with or without "AT+" and in either case: "cgmm" catches AT+CGMM. OBEX
  // requests go by names such as GET-LISTING.
  options.faults = {"error-on=AT+CMGL", "error-on=cgmm", "error-on=GET-LISTING"};
  writeFile("mmc/a", "1");
  startPhone();
  EXPECT_EQ(at("AT+CMGL=4"), "AT+CMGL=4\r\r\nERROR\r\n");
  EXPECT_EQ(at("AT+CGMM"), "AT+CGMM\r\r\nERROR\r\n");
  EXPECT_EQ(at("AT+CGMI"), "AT+CGMI\r\r\nKorven\r\n\r\nOK\r\n");
  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);
  line->write(kListingGet);
  // The phone answers with the AT text even in OBEX mode. obex() cannot read that: it would take
  // "\nE" as the length 0x0A45 and wait for 2629 bytes until its time limit.
  EXPECT_EQ(line->readUntil("\r\nERROR\r\n"), "\r\nERROR\r\n");
  EXPECT_EQ(obex(kGetA).substr(0, 1), bytes({RSP_SUCCESS}));
}

TEST_F(Faults, RefuseGetAnswersAFileRequestWithTheEightByteRefusal) {
  options.faults = {"refuse-get"};
  writeFile("mmc/a", "1");
  startPhone();
  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);
  EXPECT_EQ(obex(kGetA), bytes({RSP_FORBIDDEN, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  // A folder listing is also a GET, but the fault concerns file requests only, so browsing still
  // works.
  EXPECT_NE(obex(kListingGet).find("<file name=\"a\""), std::string::npos);
}

TEST_F(Faults, IgnoreEscapeKeepsThePhoneInObexModeWhereAnAtLineIsNoise) {
  options.faults = {"ignore-escape"};
  startPhone();
  connect();
  line->write("+++");
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(phone->mode(), LineMode::Obex);
  line->write("AT+CMGL=4\r");
  // A bare three-byte refusal without a connection id, unlike the eight-byte refusals elsewhere.
  EXPECT_EQ(line->read(3), bytes({RSP_BAD_REQUEST, 0x00, 0x03}));
  phone->clearFaults();
  line->write("+++");
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
}

TEST_F(Faults, RefuseAnswersTheNamedRequestForbiddenAndLeavesTheTreeAsItWas) {
  options.faults = {"refuse=SETPATH-CREATE"};
  startPhone();
  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);  // another kind of SETPATH is served
  // The flags byte after the length is 0x00 here, where kEnterMmc has SETPATH_NO_CREATE. That byte
  // makes this a creating SETPATH, so the fault meets this request and not the earlier one. The
  // same bytes are sent again after clearFaults() and then do create the folder.
  const std::string createB =
      bytes({OP_SETPATH, 0x00, 0x11, 0x00, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'b', 0x00, 0x00});
  EXPECT_EQ(obex(createB), bytes({RSP_FORBIDDEN, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  EXPECT_FALSE(QFileInfo::exists(root.filePath("mmc/b")));
  phone->clearFaults();
  EXPECT_EQ(obex(createB), kOk);
  EXPECT_TRUE(QFileInfo(root.filePath("mmc/b")).isDir());
}

TEST_F(Faults, SplitWritesAnswersInPiecesWithGaps) {
  // Pieces of 4 bytes with 40 ms between them. The gap is longer than the 15 ms of quiet that end
  // a burst, so each readBurst() returns one piece: "\r\nOK\r\n" comes as 4 bytes and then 2.
  options.faults = {"split=4:40"};
  options.answerDelayMs = 40;  // so that the echo comes on its own
  startPhone();
  line->write("AT\r");
  EXPECT_EQ(line->readBurst(), "AT\r");  // the echo is not an answer
  EXPECT_EQ(line->readBurst(), "\r\nOK");
  EXPECT_EQ(line->readBurst(), "\r\n");
  phone->setFaults({"split=16:40"});
  line->write("AT^SQWE=3\r");
  // Takes the mode change's echo and answer off the line, so that the bursts counted next belong
  // to CONNECT alone. Its 31-byte answer splits into 16 and 15.
  line->readUntil("OK\r\n");
  line->write(bytes({CONNECT_REQUEST}));
  EXPECT_EQ(line->readBurst().size(), 16u);
  EXPECT_EQ(line->readBurst().size(), 15u);
}

// As such phones do: the echo at once and the result after the thinking time, two writes,
// and the split cuts the echo too.
TEST_F(Faults, SplitCutsTheEchoTooWhichComesBeforeTheResult) {
  options.faults = {"split=4:40"};
  options.answerDelayMs = 200;
  startPhone();
  const auto sent = std::chrono::steady_clock::now();
  line->write("AT+CGMI\r");
  EXPECT_EQ(line->readBurst(), "AT+C");
  EXPECT_EQ(line->readBurst(), "GMI\r");
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 150ms);  // before the result
  EXPECT_EQ(line->readUntil("OK\r\n"), "\r\nKorven\r\n\r\nOK\r\n");
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 200ms);
}

TEST_F(Faults, HangupAfterNRequestsUntilThePcReopensTheLine) {
  // The count covers AT commands and OBEX requests alike: AT^SQWE=3, CONNECT, SETPATH and the
  // first GET make four, so the second GET is the first to go unanswered.
  options.faults = {"hangup-after=4"};
  writeFile("mmc/big", QByteArray(10000, 'b'));
  startPhone();
  connect();  // AT^SQWE=3 and CONNECT
  EXPECT_EQ(obex(kEnterMmc), kOk);
  std::string first = obex(bytes({OP_GET_FINAL, 0x00, 0x13, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0B, 0x00, 'b', 0x00,
                                  'i', 0x00, 'g', 0x00, 0x00}));
  // The file's 10000 bytes do not fit in one answer, which leaves the download unfinished when the
  // line goes dead.
  EXPECT_EQ(first.size(), 16u + 4096u);
  // The line goes dead in the middle of the download.
  line->write(bytes({OP_GET_FINAL, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  EXPECT_EQ(line->drain(), "");
  line->write("+++");
  std::this_thread::sleep_for(20ms);
  line->write("AT\r");
  EXPECT_EQ(line->drain(), "");
  line->close();
  // Gives the phone time to notice that the PC has closed its end before the line is opened again.
  // Reopening is what ends the fault; no clearFaults() is needed.
  std::this_thread::sleep_for(30ms);
  line->open();
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");  // back, and in AT mode
  EXPECT_EQ(phone->mode(), LineMode::At);
}

// SETPATH into a subfolder of two letters.
std::string enterTwoLetters(char a, char b) {
  // Two letters and the terminator take 6 bytes, so the Name header is 3 + 6 = 0x09 and the packet
  // 3 + 2 + 5 + 9 = 0x13. Names of another length need other values.
  return bytes({OP_SETPATH, 0x00, 0x13, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x09, 0x00, a,
                0x00, b, 0x00, 0x00});
}

TEST_F(Faults, AFolderThatWillNotOpenAndAFolderThatListsItself) {
  options.faults = {"refuse-folder=no", "loop-folder=lp"};
  writeFile("mmc/no/x", "1");
  writeFile("mmc/lp/f", "1");
  startPhone();
  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);
  // The refusal is "not found" and not "forbidden", and it leaves the current folder as it was.
  EXPECT_EQ(obex(enterTwoLetters('n', 'o')), bytes({RSP_NOT_FOUND, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  const std::string card = obex(kListingGet);
  EXPECT_NE(card.find("<folder name=\"no\""), std::string::npos);  // still in mmc, which lists it
  EXPECT_EQ(obex(enterTwoLetters('l', 'p')), kOk);
  const std::string loop = obex(kListingGet);
  EXPECT_NE(loop.find("<parent-folder/>\n<folder name=\"lp\"/>"), std::string::npos);
  EXPECT_NE(loop.find("<file name=\"f\""), std::string::npos);
  // Entering "lp" from within "lp" succeeds and gives an identical listing, so a client that walks
  // the tree without a depth limit would never reach the end.
  EXPECT_EQ(obex(enterTwoLetters('l', 'p')), kOk);
  EXPECT_EQ(obex(kListingGet), loop);  // the same folder once more
}

// The message commands meet a phone that never prompts, or that refuses every message text.
TEST_F(Faults, NoSmsPromptAndCmsErrorStopTheMessageWhereTheyAreSet) {
  // A submit to 420123456789, 7-bit "hi": 16 octets after the empty service-centre octet.
  const std::string submit = "0011000C912410325476980000A702E834";
  options.faults = {"no-sms-prompt"};
  startPhone();
  // Written directly, because at() would wait its whole time limit for a prompt that this fault
  // holds back.
  line->write("AT+CMGS=16\r");
  EXPECT_EQ(line->drain(), "AT+CMGS=16\r");  // the echo, and no "> "
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");     // nor is a message text awaited
  // setFaults() replaces the earlier set, so the prompt is back and only the refusal of the
  // message text remains.
  phone->setFaults({"cms-error=500"});
  for (const char* command : {"AT+CMGS=16", "AT+CMGW=16"}) {
    EXPECT_EQ(at(command), std::string(command) + "\r\r\n> ");
    EXPECT_EQ(at(submit, "\x1A"), submit + "\r\n+CMS ERROR: 500\r\n");
  }
  EXPECT_TRUE(phone->sentMessages().empty());
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
}

// Only the part a cms-error-part fault names is refused; the others, and a message of one
// part, go through.
TEST_F(Faults, CmsErrorPartRefusesThatPartOfAConcatenatedMessage) {
  options.faults = {"cms-error-part=2"};
  startPhone();
  // Without a message file the phone may start with messages of its own, so the test compares with
  // this count and not with zero.
  const std::size_t storedBefore = phone->messages().size();
  auto part = [](int number) {
    pdu::Submit submit;
    submit.destination = pdu::addressFromText("+420123456789");
    submit.text = QStringLiteral("part");
    // Number 0 leaves the part information unset and so gives an ordinary message of one part.
    if (number > 0) submit.part = pdu::Concatenation{5, 3, number};
    return pdu::encodeSubmit(submit);
  };
  for (int number : {1, 2, 3, 0}) {
    SCOPED_TRACE(number);
    const std::string hex = part(number);
    const std::string command = "AT+CMGW=" + std::to_string(pdu::tpduLength(hex));
    EXPECT_EQ(at(command), command + "\r\r\n> ");
    const std::string answer = at(hex, "\x1A");
    // Compares two truth values: the error must be there for part 2 and must be absent for 1, 3
    // and the single message. Those three are the ones added to the store at the end.
    EXPECT_EQ(answer.find("+CMS ERROR: 500") != std::string::npos, number == 2) << answer;
  }
  EXPECT_EQ(phone->messages().size(), storedBefore + 3);
}

TEST_F(Faults, UnendedAnswersStopShortOfTheirEndAndUnansweredRequestsGetNone) {
  options.faults = {"unended=CMGL", "unended=GET-LISTING", "unanswered=GET-FILE", "unanswered=ATI"};
  writeFile("mmc/a", "1");
  startPhone();
  line->write("AT+CMGL=4\r");
  // Waits for the OK without its line end, as the usual wait for a complete answer would run into
  // its time limit.
  const std::string listing = line->readUntil("\r\nOK");
  EXPECT_EQ(listing.substr(0, 10), "AT+CMGL=4\r");
  EXPECT_NE(listing.find("+CMGL: "), std::string::npos);
  EXPECT_EQ(line->drain(), "");  // the line end of the OK never comes
  line->write("ATI\r");
  EXPECT_EQ(line->drain(), "ATI\r");  // the echo, and nothing after it
  EXPECT_EQ(at("AT+CGMI"), "AT+CGMI\r\r\nKorven\r\n\r\nOK\r\n");

  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);
  line->write(kListingGet);
  const std::string head = line->read(3);
  // The length field claims 65535 bytes, far more than follow, so a reader that goes by the length
  // keeps waiting. The test therefore reads the head by count and the rest with drain().
  EXPECT_EQ(head, bytes({RSP_SUCCESS, 0xFF, 0xFF}));
  EXPECT_NE(line->drain().find("<file name=\"a\""), std::string::npos);  // the rest it has, no more
  line->write(kGetA);
  EXPECT_EQ(line->drain(), "");
  // Tells an unanswered request from a lost one: the phone has recorded it and only the answer is
  // held back.
  EXPECT_EQ(phone->requests().back().name, "GET-FILE");                           // heard
  EXPECT_EQ(obex(bytes({OP_DISCONNECT, 0x00, 0x08, HDR_CONNID, CONN_ID})), kOk);  // and the phone goes on
}

// The phone books of a hostile phone: a range that ends at the largest index, and answers that
// flood the line with entries, with their result code or without one.
TEST_F(Faults, BookRangeAndEntryFloodShowTheBooksAsAHostilePhoneDoes) {
  options.faults = {"book-range=2147483600-2147483647"};
  startPhone();
  EXPECT_EQ(at("AT+CPBR=?"), "AT+CPBR=?\r\r\n+CPBR: (2147483600-2147483647),20,14\r\n\r\nOK\r\n");
  EXPECT_NE(at("AT+CPBS?").find("+CPBS: \"SM\",8,48\r\n"), std::string::npos);
  const std::string read = at("AT+CPBR=2147483600,2147483647");
  EXPECT_NE(read.find("+CPBR: 2147483600,\""), std::string::npos) << read;
  EXPECT_NE(read.find("+CPBR: 2147483607,\""), std::string::npos) << read;
  EXPECT_EQ(at("AT+CPBR=1,50"), "AT+CPBR=1,50\r\r\nERROR\r\n");  // outside the range claimed

  phone->setFaults({"entry-flood=3"});
  const std::string flood = at("AT+CPBR=1,1");
  EXPECT_NE(flood.find("+CPBR: 3,\"+420600100003\",145,\"Flood 3\"\r\n\r\nOK\r\n"), std::string::npos) << flood;
  phone->setFaults({"entry-stream=3"});
  line->write("AT+CPBR=1,1\r");
  const std::string stream = line->readUntil("\"Flood 3\"\r\n");
  EXPECT_NE(stream.find("+CPBR: 1,"), std::string::npos);
  EXPECT_EQ(line->drain(), "");                                      // no result code
  EXPECT_NE(at("AT+CPBR=?").find("\r\nOK\r\n"), std::string::npos);  // the test command ends as ever
}

TEST_F(Faults, UnknownFaultsAreRefused) {
  startPhone();
  EXPECT_THROW(phone->addFault("silent-after=x"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("split=0"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("refuse-get=1"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("explode"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("refuse-folder="), std::invalid_argument);
  EXPECT_THROW(phone->addFault("cms-error"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("cms-error-part=0"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("no-sms-prompt=1"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("endless-file"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("endless-file=4294967296"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("dot-entries=1"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("unended="), std::invalid_argument);
  EXPECT_THROW(phone->addFault("unanswered"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("book-range=50"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("book-range=50-1"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("entry-flood=0"), std::invalid_argument);
}

}  // namespace
