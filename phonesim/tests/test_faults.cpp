// Each fault a test can set, as the PC sees it on the line.
#include "phone_fixture.h"

using namespace phonesim;
using namespace phonesim::testing;

namespace {

const std::string kOk = bytes({RSP_SUCCESS, 0x00, 0x08, HDR_CONNID, CONN_ID});
const std::string kEnterMmc = bytes({OP_SETPATH, 0x00, 0x15, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME,
                                     0x00, 0x0B, 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00});
const std::string kListingGet = bytes({OP_GET_FINAL, 0x00, 0x21, HDR_CONNID, CONN_ID, HDR_TYPE, 0x00, 0x19}) +
                                std::string("x-obex/folder-listing\0", 22);
const std::string kGetA =
    bytes({OP_GET_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'a', 0x00, 0x00});

using Faults = PhoneTest;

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
  options.faults = {"error-on=AT+CMGL", "error-on=cgmm", "error-on=GET-LISTING"};
  writeFile("mmc/a", "1");
  startPhone();
  EXPECT_EQ(at("AT+CMGL=4"), "AT+CMGL=4\r\r\nERROR\r\n");
  EXPECT_EQ(at("AT+CGMM"), "AT+CGMM\r\r\nERROR\r\n");
  EXPECT_EQ(at("AT+CGMI"), "AT+CGMI\r\r\nKorven\r\n\r\nOK\r\n");
  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);
  line->write(kListingGet);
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
  EXPECT_NE(obex(kListingGet).find("<file name=\"a\""), std::string::npos);
}

TEST_F(Faults, SplitWritesAnswersInPiecesWithGaps) {
  options.faults = {"split=4:40"};
  options.answerDelayMs = 40;  // so that the echo comes on its own
  startPhone();
  line->write("AT\r");
  EXPECT_EQ(line->readBurst(), "AT\r");  // the echo is not an answer
  EXPECT_EQ(line->readBurst(), "\r\nOK");
  EXPECT_EQ(line->readBurst(), "\r\n");
  phone->setFaults({"split=16:40"});
  line->write("AT^SQWE=3\r");
  line->readUntil("OK\r\n");
  line->write(bytes({CONNECT_REQUEST}));
  EXPECT_EQ(line->readBurst().size(), 16u);
  EXPECT_EQ(line->readBurst().size(), 15u);
}

TEST_F(Faults, HangupAfterNRequestsUntilThePcReopensTheLine) {
  options.faults = {"hangup-after=4"};
  writeFile("mmc/big", QByteArray(10000, 'b'));
  startPhone();
  connect();  // AT^SQWE=3 and CONNECT
  EXPECT_EQ(obex(kEnterMmc), kOk);
  std::string first = obex(bytes({OP_GET_FINAL, 0x00, 0x13, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0B, 0x00, 'b', 0x00,
                                  'i', 0x00, 'g', 0x00, 0x00}));
  EXPECT_EQ(first.size(), 16u + 4096u);
  // The line goes dead in the middle of the download.
  line->write(bytes({OP_GET_FINAL, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  EXPECT_EQ(line->drain(), "");
  line->write("+++");
  std::this_thread::sleep_for(20ms);
  line->write("AT\r");
  EXPECT_EQ(line->drain(), "");
  line->close();
  std::this_thread::sleep_for(30ms);
  line->open();
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");  // back, and in AT mode
  EXPECT_EQ(phone->mode(), LineMode::At);
}

TEST_F(Faults, UnendedAnswersStopShortOfTheirEndAndUnansweredRequestsGetNone) {
  options.faults = {"unended=CMGL", "unended=GET-LISTING", "unanswered=GET-FILE", "unanswered=ATI"};
  writeFile("mmc/a", "1");
  startPhone();
  line->write("AT+CMGL=4\r");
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
  EXPECT_EQ(head, bytes({RSP_SUCCESS, 0xFF, 0xFF}));
  EXPECT_NE(line->drain().find("<file name=\"a\""), std::string::npos);  // the rest it has, no more
  line->write(kGetA);
  EXPECT_EQ(line->drain(), "");
  EXPECT_EQ(phone->requests().back().name, "GET-FILE");                           // heard
  EXPECT_EQ(obex(bytes({OP_DISCONNECT, 0x00, 0x08, HDR_CONNID, CONN_ID})), kOk);  // and the phone goes on
}

TEST_F(Faults, UnknownFaultsAreRefused) {
  startPhone();
  EXPECT_THROW(phone->addFault("silent-after=x"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("split=0"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("refuse-get=1"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("explode"), std::invalid_argument);
  EXPECT_THROW(phone->addFault("unended="), std::invalid_argument);
  EXPECT_THROW(phone->addFault("unanswered"), std::invalid_argument);
}

}  // namespace
