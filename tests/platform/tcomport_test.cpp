// The serial component on a real pseudo-terminal.
#include "platform/TComPort.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <string>

#include "support/pseudo_terminal.h"
#include "support/wait.h"

using platform::EComPort;
using platform::OpenFailure;
using platform::TComPort;

namespace {

// Byte i is (i * 7 + 3) mod 256: 3, 10, 17 and so on, with i = 37 wrapping from 262 to 6. As 7 is
// odd, the values repeat only after 256 bytes, so a lost or swapped byte shows. Longer patterns
// contain every byte value, including control characters that a terminal would change or swallow
// if it were not in raw mode.
QByteArray pattern(int size) {
  QByteArray bytes;
  for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((i * 7 + 3) & 0xff));
  return bytes;
}

// One port on one pseudo-terminal, with every receive event recorded.
class TComPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&port_, &TComPort::rxChar, [this](int count) { events_.push_back(count); });
  }
  void openOnPty() {
    port_.setPortName(pty_.devicePath());
    ASSERT_NO_THROW(port_.open());
    ASSERT_TRUE(port_.isOpen());
  }
  // Counts from the start of the test or the last clear of events_, so a test waiting for a second
  // event asks for 2, not 1.
  bool waitForEvents(size_t count) {
    return waitUntil([&] { return events_.size() >= count; });
  }

  PseudoTerminal pty_;
  TComPort port_;
  std::vector<int> events_;
};

// Turns the outcome into text, so a test can compare the whole message. A successful open gives
// "opened", which matches no expected error, and leaves the port open.
std::string openErrorOf(TComPort& port) {
  try {
    port.open();
  } catch (const EComPort& error) {
    return error.what();
  }
  return "opened";
}

TEST_F(TComPortTest, OpensBySystemNameDevicePathOrLink) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString link = dir.path() + "/phone";
  ASSERT_TRUE(QFile::link(pty_.devicePath(), link));
  // Cuts the first five characters: "/dev/pts/4" becomes "pts/4".
  const QString systemName = QString(pty_.devicePath()).remove(0, int(strlen("/dev/")));  // "pts/N"
  for (const QString& name : {pty_.devicePath(), systemName, link}) {
    port_.setPortName(name);
    // Whichever form was set, the port reports the real device, with the link resolved and "/dev/"
    // put in front of the short name.
    EXPECT_EQ(port_.devicePath(), pty_.devicePath()) << name.toStdString();
    ASSERT_NO_THROW(port_.open()) << name.toStdString();
    EXPECT_TRUE(port_.isOpen());
    port_.writeText("AT\r");
    EXPECT_EQ(pty_.read(3), "AT\r") << name.toStdString();
    // Each form needs a fresh open, so the port is closed before the next name is set.
    port_.close();
    EXPECT_FALSE(port_.isOpen());
  }
}

class Speeds : public TComPortTest, public ::testing::WithParamInterface<qint32> {};

TEST_P(Speeds, OpenSetsTheSpeedWithEightBitsNoParityOneStopNoFlowControl) {
  port_.setBaudRate(GetParam());
  openOnPty();
  const LineSettings line = pty_.lineSettings();
  ASSERT_TRUE(line.valid);
  // Read back from the terminal itself, not from the port's own fields, so it shows what really
  // reached the line.
  EXPECT_EQ(line.outputSpeed, unsigned(GetParam()));
  EXPECT_EQ(line.inputSpeed, unsigned(GetParam()));
  EXPECT_TRUE(line.eightBits);
  EXPECT_FALSE(line.parity);
  EXPECT_FALSE(line.twoStopBits);
  EXPECT_FALSE(line.hardwareFlow);
  EXPECT_FALSE(line.softwareFlow);
}

// Of these speeds only 115200 has a termios constant on Linux; the others need a custom rate.
INSTANTIATE_TEST_SUITE_P(TComPort, Speeds, ::testing::Values(14400, 115200, 128000, 256000),
                         [](const auto& test) { return "Baud" + std::to_string(test.param); });

TEST_F(TComPortTest, SpeedReachesAnOpenPortAtOnceOrAtTheEndOfAnUpdate) {
  openOnPty();
  port_.setBaudRate(256000);
  EXPECT_EQ(pty_.lineSettings().outputSpeed, 256000u);

  // Between beginUpdate and endUpdate the port's property changes at once, while the line keeps
  // its old speed of 256000 until the end.
  port_.beginUpdate();
  port_.setBaudRate(128000);
  EXPECT_EQ(port_.baudRate(), 128000);
  EXPECT_EQ(pty_.lineSettings().outputSpeed, 256000u);  // only recorded so far
  port_.endUpdate();
  EXPECT_EQ(pty_.lineSettings().outputSpeed, 128000u);
}

TEST_F(TComPortTest, NewNameDuringAnUpdateMovesTheOpenPortAtTheEnd) {
  PseudoTerminal other;
  openOnPty();
  port_.beginUpdate();
  port_.setPortName(other.devicePath());
  port_.setBaudRate(115200);
  // The name has already changed, but the open connection has not: until endUpdate, writes still
  // reach the first terminal.
  port_.writeText("old");
  EXPECT_EQ(pty_.read(3), "old");
  port_.endUpdate();

  ASSERT_TRUE(port_.isOpen());
  EXPECT_EQ(other.lineSettings().outputSpeed, 115200u);
  port_.writeText("new");
  EXPECT_EQ(other.read(3), "new");
  // Nothing more may arrive on the first terminal, which shows that the port moved and does not
  // write to both.
  EXPECT_EQ(pty_.read(1, 50), "");
}

TEST_F(TComPortTest, AnswerArrivesAsOneEventOnceTheLineIsQuiet) {
  // The long answer is bigger than the 4096-byte input buffer of a Linux terminal, so it may need
  // more than one read and must still be announced once.
  for (const int size : {17, 4107}) {
    events_.clear();
    openOnPty();
    const QByteArray answer = pattern(size);
    ASSERT_TRUE(pty_.send(answer));
    ASSERT_TRUE(waitForEvents(1)) << size;
    // Keeps handling events after the first one, so that an answer wrongly split in two would show
    // as a second entry.
    pumpEvents(50);
    EXPECT_EQ(events_, std::vector<int>{size});
    // The event only announces the bytes; they stay in the port's buffer until readText takes
    // them.
    EXPECT_EQ(port_.waitingCount(), size);
    EXPECT_EQ(port_.readText(size), answer);
    EXPECT_EQ(port_.waitingCount(), 0);
    port_.close();
  }
}

TEST_F(TComPortTest, AnswersApartInTimeAreSeparateEvents) {
  openOnPty();
  ASSERT_TRUE(pty_.send("\r\nOK\r\n"));
  ASSERT_TRUE(waitForEvents(1));
  // Emptying the buffer here makes the second event count only its own 17 bytes; left unread,
  // these 6 would be added to it.
  EXPECT_EQ(port_.readText(100), "\r\nOK\r\n");
  ASSERT_TRUE(pty_.send(pattern(17)));
  ASSERT_TRUE(waitForEvents(2));
  EXPECT_EQ(events_, (std::vector<int>{6, 17}));
}

TEST_F(TComPortTest, UnreadBytesCountInTheNextEventAndReadsTakeFromTheFront) {
  openOnPty();
  ASSERT_TRUE(pty_.send("AT^SQWE=0\r"));  // an echo nobody reads
  ASSERT_TRUE(waitForEvents(1));
  ASSERT_TRUE(pty_.send("\r\nOK\r\n"));
  ASSERT_TRUE(waitForEvents(2));
  // An event carries everything waiting, not just what is new: 10 bytes of echo, then 10 + 6 = 16.
  EXPECT_EQ(events_, (std::vector<int>{10, 16}));
  EXPECT_EQ(port_.readText(3), "AT^");
  // 16 waiting less the 3 just read. The last read asks for 1000 and gets these 13 without waiting
  // for more.
  EXPECT_EQ(port_.waitingCount(), 13);
  EXPECT_EQ(port_.readText(0), "");
  EXPECT_EQ(port_.readText(1000), "SQWE=0\r\r\nOK\r\n");
}

TEST_F(TComPortTest, NoEventDuringABlockingWaitNorAfterClose) {
  openOnPty();
  ASSERT_TRUE(pty_.send("late"));
  QThread::msleep(30);  // bytes arrive while the GUI thread handles nothing
  EXPECT_TRUE(events_.empty());
  // Closing discards both the bytes that arrived and any notice of them still to be handled. The
  // events pumped afterwards would deliver a leftover notice.
  port_.close();
  pumpEvents(30);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(port_.waitingCount(), 0);
  EXPECT_EQ(port_.readText(4), "");
}

// A framing of the test's own: an answer is whole at its first ".", and the look for it goes on
// where the last one stopped.
platform::AnswerCut cutAtDot(QByteArrayView waiting, platform::FramingProgress* progress) {
  const qsizetype dot = waiting.indexOf('.', progress ? progress->resume : 0);
  if (dot >= 0) return {platform::AnswerCut::Kind::Whole, dot + 1};
  if (progress) *progress = {waiting.size(), 1, false, progress->givenUp};
  return {platform::AnswerCut::Kind::Incomplete, 0};
}

// The caps on an answer under way: past its size, or past its time, the answer is given up
// once, none of it is handed over, its rest is passed over to its end, and the answer after it
// comes as ever.
class AnswerCaps : public TComPortTest {
 protected:
  void SetUp() override {
    QObject::connect(&port_, &TComPort::rxChar, [this](int count) { answers_.push_back(port_.readText(count)); });
    QObject::connect(&port_, &TComPort::answerTooLong, [this](qsizetype bytes) { tooLong_.push_back(bytes); });
    QObject::connect(&port_, &TComPort::incompleteAnswer, [this](int) { ++incomplete_; });
    port_.setFraming(cutAtDot);
  }
  std::vector<QByteArray> answers_;
  std::vector<qsizetype> tooLong_;
  int incomplete_ = 0;
};

TEST_F(AnswerCaps, AnAnswerPastItsSizeIsGivenUpAndPassedOverToItsEnd) {
  port_.setAnswerCaps(1000, 60000);
  openOnPty();
  ASSERT_TRUE(pty_.send(QByteArray(3000, 'x')));
  ASSERT_TRUE(waitUntil([&] { return !tooLong_.empty(); }));
  EXPECT_GT(tooLong_[0], 1000);
  EXPECT_FALSE(port_.answerUnderWay());  // given up: no watchdog waits on it
  EXPECT_EQ(port_.waitingCount(), 0);
  ASSERT_TRUE(pty_.send(QByteArray(2000, 'x') + "." + "next."));
  ASSERT_TRUE(waitUntil([&] { return !answers_.empty(); }));
  pumpEvents(50);
  EXPECT_EQ(answers_, std::vector<QByteArray>{"next."});
  EXPECT_EQ(tooLong_.size(), 1u);
  EXPECT_EQ(incomplete_, 0);
}

TEST_F(AnswerCaps, AnAnswerPastItsTimeIsGivenUp) {
  port_.setAnswerCaps(1 << 20, 300);
  openOnPty();
  for (int piece = 0; piece < 8 && tooLong_.empty(); ++piece) {
    ASSERT_TRUE(pty_.send("slow"));
    pumpEvents(100);
  }
  ASSERT_EQ(tooLong_.size(), 1u);
  EXPECT_TRUE(answers_.empty());
  ASSERT_TRUE(pty_.send("slow.ok."));
  ASSERT_TRUE(waitUntil([&] { return !answers_.empty(); }));
  EXPECT_EQ(answers_, std::vector<QByteArray>{"ok."});
}

TEST_F(TComPortTest, WrittenBytesArriveWholeAndInOrder) {
  openOnPty();
  QByteArray packet = pattern(4107);
  // A zero in front would cut the packet to nothing if it were handled as a C string anywhere on
  // the way.
  packet[0] = '\0';
  port_.writeText("+++");
  port_.writeBytes(packet);
  port_.writeText("AT^SQWE=3\r");
  // The total is 3 + 4107 + 10 bytes, so one read checks that the three writes neither overtake
  // nor overlap each other.
  EXPECT_EQ(pty_.read(3 + 4107 + 10), "+++" + packet + "AT^SQWE=3\r");
}

// What an observer saw, joined by direction.
struct SeenTraffic {
  QByteArray sent;
  QByteArray received;
  QStringList devices;
  int chunks = 0;
};

// The observer keeps a reference to the record, so the record must outlive the traffic it is to
// note.
platform::LineObserver recordInto(SeenTraffic& seen) {
  return [&seen](const QString& device, platform::Direction direction, QByteArrayView bytes) {
    (direction == platform::Direction::Sent ? seen.sent : seen.received).append(bytes);
    if (!seen.devices.contains(device)) seen.devices.append(device);
    ++seen.chunks;
  };
}

TEST_F(TComPortTest, ObserverSeesExactlyTheBytesWrittenAndRead) {
  SeenTraffic seen;
  port_.setObserver(recordInto(seen));
  openOnPty();
  QByteArray packet = pattern(4107);
  packet[0] = '\0';
  port_.writeText("AT\r");
  port_.writeBytes(packet);
  EXPECT_EQ(pty_.read(3 + 4107), "AT\r" + packet);
  // The answer is 306 bytes long and only 10 of them are read, yet all are expected in the record:
  // the observer sees bytes as they arrive from the line, not as the program takes them.
  const QByteArray answer = "\r\nOK\r\n" + pattern(300);
  ASSERT_TRUE(pty_.send(answer));
  ASSERT_TRUE(waitForEvents(1));
  EXPECT_EQ(port_.readText(10), answer.left(10));  // reading leaves the record as it was

  EXPECT_EQ(seen.sent, "AT\r" + packet);
  EXPECT_EQ(seen.received, answer);
  EXPECT_EQ(seen.devices, QStringList{pty_.devicePath()});
}

TEST_F(TComPortTest, EmptyObserverSeesNothingAndFailedWritesAreNotSeen) {
  SeenTraffic seen;
  port_.setObserver(recordInto(seen));
  port_.setPortName(pty_.devicePath());
  // Tried while the observer is still set, so the zero chunks at the end also cover this failed
  // write.
  EXPECT_THROW(port_.writeText("AT\r"), EComPort);  // not open: nothing went out
  openOnPty();
  // An empty function takes the observer off an open port; the write and the answer that follow
  // still work but go unrecorded.
  port_.setObserver({});
  EXPECT_FALSE(port_.observer());
  port_.writeText("AT\r");
  ASSERT_TRUE(pty_.send("\r\nOK\r\n"));
  ASSERT_TRUE(waitForEvents(1));
  EXPECT_EQ(pty_.read(3), "AT\r");
  EXPECT_EQ(seen.chunks, 0);
}

TEST_F(TComPortTest, WritesToAClosedPortFail) {
  port_.setPortName(pty_.devicePath());
  EXPECT_THROW(port_.writeText("AT\r"), EComPort);
  // writeBytes must refuse just as writeText does, while asking for the waiting count or closing a
  // port that was never opened is harmless.
  EXPECT_THROW(port_.writeBytes(QByteArray(5, '\x80')), EComPort);
  EXPECT_EQ(port_.waitingCount(), 0);
  EXPECT_NO_THROW(port_.close());
}

TEST_F(TComPortTest, LineThatGoesAwayClosesThePortAndSaysSoOnce) {
  openOnPty();
  QStringList lost;
  QObject::connect(&port_, &TComPort::lost, [&](const QString& why) { lost << why; });
  ASSERT_TRUE(pty_.send("\r\nOK\r\n"));
  ASSERT_TRUE(waitForEvents(1));
  // Kept before the hang-up, because the message is compared with it after the port has closed.
  const QString device = port_.devicePath();
  pty_.hangUp();
  // Leaves time for a repeated signal, since the test expects exactly one.
  pumpEvents(30);
  ASSERT_EQ(lost.size(), 1);
  EXPECT_TRUE(lost.first().startsWith(QStringLiteral("Port ") + device)) << lost.first().toStdString();
  EXPECT_FALSE(port_.isOpen());
  EXPECT_THROW(port_.writeText("AT\r"), EComPort);
  EXPECT_NO_THROW(port_.close());
}

TEST_F(TComPortTest, OpenFailuresSayWhyInPlainWords) {
  port_.setPortName("/dev/ttyUSB9-not-there");
  EXPECT_EQ(openErrorOf(port_), "Port /dev/ttyUSB9-not-there could not be opened: no such device");
  EXPECT_FALSE(port_.isOpen());

  // A bare name is looked for under /dev, and the message shows the full path that was tried.
  port_.setPortName("ttyKORVEN99");
  EXPECT_EQ(openErrorOf(port_), "Port /dev/ttyKORVEN99 could not be opened: no such device");

  port_.setPortName("");
  EXPECT_EQ(openErrorOf(port_), "The port could not be opened: no port name is set");

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An ordinary file exists and its owner may open it, so only a check of what kind of file it is
  // can turn it down.
  QFile plain(dir.path() + "/notes.txt");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  port_.setPortName(plain.fileName());
  EXPECT_EQ(openErrorOf(port_),
            "Port " + plain.fileName().toStdString() + " could not be opened: it is not a serial port");
}

TEST_F(TComPortTest, SecondOpenOfTheSameDeviceSaysItIsInUse) {
  openOnPty();
  TComPort second;
  second.setPortName(pty_.devicePath());
  EXPECT_EQ(openErrorOf(second),
            "Port " + pty_.devicePath().toStdString() + " could not be opened: it is in use by another program");
  // The refused attempt must not disturb the port that already holds the device.
  EXPECT_TRUE(port_.isOpen());
}

// Opens the port as a user without the right to it, and returns what the opening said. As root,
// that is a child process that has become "nobody": the pseudo-terminal belongs to root and is
// not open to others. Any other user takes the rights away from their own pseudo-terminal.
std::string openErrorWithoutTheRight(const QString& device) {
  const QByteArray path = QFile::encodeName(device);
  // Taking the mode bits away would not stop root, which is why root needs the child process below
  // instead.
  if (::geteuid() != 0) {
    struct stat before {};
    if (::stat(path.constData(), &before) != 0 || ::chmod(path.constData(), 0) != 0) return "chmod failed";
    TComPort port;
    port.setPortName(device);
    // The message is kept before the old rights are put back. The mask 07777 drops the file type
    // from st_mode and leaves the permission bits: 020620 becomes 0620.
    const std::string message = openErrorOf(port);
    ::chmod(path.constData(), before.st_mode & 07777);
    return message;
  }
  // The child has its own copy of memory, so the message has to come back through a pipe.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    constexpr uid_t kNobody = 65534;
    // Groups go first, because after setuid the process may no longer change them. Dropping the
    // extra groups matters too: one inherited from root could still grant access to the device.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    TComPort port;
    port.setPortName(device);
    const std::string message = openErrorOf(port);
    // A short write counts as a failure and ends the child with 4. The child leaves through _exit,
    // so it does not run the test program's exit handlers or go on with the remaining tests.
    const bool written = ::write(pipeEnds[1], message.data(), message.size()) == ssize_t(message.size());
    ::_exit(written ? 0 : 4);
  }
  ::close(pipeEnds[1]);
  // The parent must have closed its own write end by now, or the read loop would never see the end
  // of the data.
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, size_t(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The raw status is reported, with the exit code in its high byte on Linux: a child that could
  // not change its user exits with 3 and shows as 768.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with " + std::to_string(status);
  return message;
}

TEST_F(TComPortTest, APortTheUserMayNotUseNamesThePortAndTheDialoutGroup) {
  const QString device = pty_.devicePath();
  // Comes before this test opens the port, so the failure cannot be mistaken for a device in use.
  EXPECT_EQ(openErrorWithoutTheRight(device), "Port " + device.toStdString() +
                                                  " could not be opened: permission denied "
                                                  "(the user must be a member of the dialout group)");
  // The user with the right still opens it.
  openOnPty();
}

TEST(OpenFailureMessage, NamesThePortAndTheReason) {
  EXPECT_EQ(platform::openFailureMessage("/dev/ttyUSB0", OpenFailure::PermissionDenied).toStdString(),
            "Port /dev/ttyUSB0 could not be opened: permission denied "
            "(the user must be a member of the dialout group)");
  // For the reason Other the message takes its wording from the detail passed as the third
  // argument.
  EXPECT_EQ(platform::openFailureMessage("/dev/ttyS0", OpenFailure::Other, "Input/output error").toStdString(),
            "Port /dev/ttyS0 could not be opened: Input/output error");
}

}  // namespace
