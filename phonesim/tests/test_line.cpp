// The line itself: reopening, the symlink, noise, lost output, the trace, and a Qt client.
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>

#include "phone_fixture.h"

using namespace phonesim;
using namespace phonesim::testing;

namespace {

using Line = PhoneTest;

TEST_F(Line, TheLineCanBeClosedAndReopenedAnyNumberOfTimes) {
  startPhone();
  // The answer in each round proves that the phone speaks again after the reopening that ended the
  // round before.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
    EXPECT_TRUE(phone->lineOpen());
    line->close();
    // The phone needs a moment to notice the closing; lineOpen() asked at once could still say
    // true.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(phone->lineOpen());
    line->open();
  }
}

TEST_F(Line, AnswersThePcDidNotWaitForAreLost) {
  // The echo comes at once but the answer is due 150 ms later, so readBurst() gets the echo alone
  // and the close falls between the two.
  options.answerDelayMs = 150;
  startPhone();
  line->write("ATI\r");
  EXPECT_EQ(line->readBurst(), "ATI\r");
  line->close();
  // 250 ms is well past the 150 ms delay: the answer falls due while nobody has the line open, and
  // must not be kept for the next client.
  std::this_thread::sleep_for(250ms);
  line->open();
  EXPECT_EQ(line->drain(), "");
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
}

TEST_F(Line, TheLinkPointsToTheDeviceWhileThePhoneRuns) {
  QString link = root.path() + "/phone";
  options.link = link.toStdString();
  startPhone();
  EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), phone->devicePath());
  LineClient viaLink(options.link);
  viaLink.write("AT\r");
  EXPECT_EQ(viaLink.readUntil("OK\r\n"), "AT\r\r\nOK\r\n");
  viaLink.close();
  phone->stop();
  EXPECT_FALSE(QFileInfo(link).isSymLink());

  // An ordinary file stands where the link should go: start() must throw and leave the file's
  // content alone.
  writeFile("taken", "a file of the user's");
  options.link = path("taken").toStdString();
  Emulator other(options);
  EXPECT_THROW(other.start(), std::runtime_error);
  EXPECT_EQ(readFile("taken"), "a file of the user's");
}

TEST_F(Line, AHalfPacketLeftLongEnoughIsDroppedAsNoise) {
  options.packetTimeoutMs = 100;
  startPhone();
  enterObex();
  // The opcode and half of the two-byte length. If the phone still kept them when "+++" comes, the
  // first "+" would complete the length as 0x002B, 43 bytes, and the escape would vanish into the
  // packet.
  line->write(bytes({OP_GET_FINAL, 0x00}));
  std::this_thread::sleep_for(150ms);
  line->write("+++");
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(at("AT"), "AT\r\r\nOK\r\n");
}

TEST_F(Line, TraceAndLogShowEveryReadAndWrite) {
  QString log = root.path() + "/trace.log";
  options.logFile = log.toStdString();
  startPhone();
  at("AT");
  connect();
  auto trace = phone->trace();
  // Compares whole entries, so the echo and the answer must have been written separately, not as
  // one piece.
  auto has = [&](TraceEntry::Kind kind, const std::string& bytes) {
    return std::any_of(trace.begin(), trace.end(),
                       [&](const TraceEntry& e) { return e.kind == kind && e.bytes == bytes; });
  };
  EXPECT_TRUE(has(TraceEntry::Kind::Read, "AT\r"));
  EXPECT_TRUE(has(TraceEntry::Kind::Write, "AT\r"));
  EXPECT_TRUE(has(TraceEntry::Kind::Write, "\r\nOK\r\n"));
  auto requests = phone->requests();
  // One request comes from at(), the other two from connect(), which enters OBEX mode and then
  // sends CONNECT.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].name, "AT");
  EXPECT_EQ(requests[1].name, "AT^SQWE=3");
  EXPECT_EQ(requests[2].name, "CONNECT");
  EXPECT_EQ(requests[2].mode, RequestRecord::Mode::Obex);
  EXPECT_EQ(requests[2].bytes, bytes({CONNECT_REQUEST}));
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QString text = f.readAll();
  EXPECT_TRUE(text.contains(QRegularExpression(R"(\d+\.\d{6}  PC>      3  41 54 0D  \|AT\.\|)"))) << text.toStdString();
  EXPECT_TRUE(text.contains("<PH      6  0D 0A 4F 4B 0D 0A  |..OK..|"));
  EXPECT_EQ(phone->traceText().size(), static_cast<std::size_t>(text.toUtf8().size()));
}

TEST_F(Line, AQtSerialPortClientAtEverySpeedTheProgramUses) {
  // QCoreApplication keeps references to argc and argv, so both must outlive it.
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name};
  QCoreApplication app(argc, argv);
  startPhone();
  // Two open clients would compete for the same bytes, so the fixture's own lets go first.
  line->close();
  for (int speed : {14400, 115200, 128000, 256000}) {
    QSerialPort port;
    port.setPortName(QString::fromStdString(phone->devicePath()));
    port.setBaudRate(speed);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.write("AT\r");
    // The answer may come in pieces; a silence of 2 s ends the loop and the comparison then fails.
    QByteArray got;
    while (!got.endsWith("OK\r\n") && port.waitForReadyRead(2000)) got += port.readAll();
    EXPECT_EQ(got, "AT\r\r\nOK\r\n") << speed;
    port.close();
  }
}

// A 48-byte line takes 200 ms to cross a 2400 Bd line: the phone cannot answer it sooner,
// however fast the PC handed it over. Without the echo only the 6-byte answer comes back.
TEST_F(Line, WithABaudRateThePhoneHearsEachByteAtItsLineTime) {
  options.baud = 2400;
  // With no answer delay, the 200 ms measured below can come from the line speed alone.
  options.answerDelayMs = 0;
  startPhone();
  ASSERT_EQ(at("ATE0"), "ATE0\r\r\nOK\r\n");
  phone->clearTrace();
  const std::string request = std::string(45, 'x') + "AT\r";
  const auto sent = std::chrono::steady_clock::now();
  line->write(request);
  EXPECT_EQ(line->readUntil("OK\r\n"), "\r\nOK\r\n");
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 200ms);
  std::string heard;
  // The phone may read the request in pieces of any size, so they are joined before comparing.
  for (const TraceEntry& e : phone->trace())
    if (e.kind == TraceEntry::Kind::Read) heard += e.bytes;
  EXPECT_EQ(heard, request);
}

TEST_F(Line, RequestsCanBeAwaited) {
  startPhone();
  line->write("AT\rAT\r");
  EXPECT_TRUE(phone->waitForRequests(2, 2000ms));
  EXPECT_FALSE(phone->waitForRequests(3, 50ms));
}

}  // namespace
