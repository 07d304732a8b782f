// The receive handler on the explorer page: the 10-byte rule, the memory-size answer, the
// phone's error report, and the memory query with its bounded waits.
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "obex/packets.h"
#include "support/obex_bytes.h"
#include "support/window_fixture.h"

namespace {

using namespace obexbytes;

using Receive = WindowTest;

TEST_F(Receive, TenBytesDoNotFreeTheLineButArmTheWatchdogAndTheOkThatFollowsDoes) {
  w.port->open();
  w.state.phoneReady = 0;
  answer("AT^SQWE=0\r");
  EXPECT_EQ(w.state.phoneReady, 0);
  EXPECT_TRUE(w.Timer9->isActive());
  answer("\r\nOK\r\n");
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_FALSE(w.Timer9->isActive());
}

// A memory figure that no query waits for (a late one) changes no text: it only frees the line.
TEST_F(Receive, AMemoryFigureNoQueryWaitsForOnlyFreesTheLine) {
  w.port->open();
  w.phonePane->Label2()->setText(QStringLiteral("before "));
  w.state.listingPending = 1;
  w.state.phoneReady = 0;
  answer(memoryAnswer(5000));
  EXPECT_EQ(w.phonePane->Label2()->text(), QStringLiteral("before "));
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), 0);
  EXPECT_EQ(w.state.listingPending, 0);
  EXPECT_EQ(w.state.phoneReady, 1);
}

TEST_F(Receive, AnErrorAnswerTakesTheFailurePath) {
  w.port->open();
  w.sequence->start(ConnectSequence::Step::ToObexMode);
  answer("AT^SQWE=3\r\r\nERROR\r\n");
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Received Error from phone")});
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
}

TEST_F(Receive, OnAnotherPageTheBytesStayWaiting) {
  w.port->open();
  w.Page->setCurrentWidget(w.TabSheet4);  // the contacts page: what it reads comes to its own requests
  w.state.phoneReady = 0;
  phone.send("\r\nOK\r\n");
  ASSERT_TRUE(waitUntil([&] { return w.port->waitingCount() == 6; }, 2000));
  w.PortRxChar(6);
  EXPECT_EQ(w.port->waitingCount(), 6);
  EXPECT_EQ(w.state.phoneReady, 0);
}

TEST_F(Receive, OnTheSmsPageTheListingAskedForIsGatheredWithoutEchoesAndStorageLines) {
  w.port->open();
  w.Page->setCurrentWidget(w.TabSheet2);
  answer("\r\nOK\r\n");  // nothing was asked: nothing is gathered, nothing is said
  EXPECT_TRUE(prompts.shown.empty());
  w.bNacistClick();
  ASSERT_EQ(written(13), QByteArray("+++AT+CMGL=0\r"));  // the line goes after its pause
  ASSERT_TRUE(phone.send("AT+CMGL=0\r"));
  ASSERT_TRUE(phone.send("\r\n+CPMS: 1,20\r\n\r\nOK\r\n"));  // not the listing: it is still awaited
  pumpEvents(100);
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::Listing);
  EXPECT_TRUE(prompts.shown.empty());
  ASSERT_TRUE(phone.send("\r\n+CMGL: 1,1,,5\r\n00\r\n\r\nOK\r\n"));
  ASSERT_TRUE(waitUntil([&] { return w.smsPage().requestWaiting() == SmsPage::Request::None; }, 2000));
  ASSERT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 1);
  EXPECT_EQ(w.smsPage().ListSMS()->topLevelItem(0)->text(0), QStringLiteral("1"));
  EXPECT_TRUE(prompts.messages().isEmpty());
  answer("\r\n+CMGL: 2,1,,5\r\n00\r\n\r\nOK\r\n");  // a second answer to the one listing
  EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 1);
}

// --- the memory query -------------------------------------------------------------

// Answers each memory query the window writes: `freeBytes` for free, `totalBytes` for total.
class MemoryPhone {
 public:
  MemoryPhone(PseudoTerminal& line, quint32 freeBytes, quint32 totalBytes) {
    QObject::connect(&poll_, &QTimer::timeout, [&line, this, freeBytes, totalBytes] {
      const QByteArray request = line.take(0);
      if (request.isEmpty()) return;
      requests.append(request);
      const bool free = request.size() > 13 && request.at(13) == kFreeBytes;
      line.send(free ? memoryAnswer(freeBytes, kFreeBytes) : memoryAnswer(totalBytes, kTotalBytes));
    });
    poll_.start(2);
  }
  QList<QByteArray> requests;

 private:
  QTimer poll_;
};

class MemoryQueryTest : public Receive {
 protected:
  // Starts the query of `memory` on a free line, in the walk's step, as the walk does.
  void query(obex::Memory memory) {
    w.port->open();
    w.state.phoneReady = 1;
    w.sequence->start(ConnectSequence::Step::Walk);
    const auto then = [this](bool read) { heard = read; };
    if (memory == obex::Memory::Card)
      w.ZjistiMMCVelikost(then);
    else
      w.ZjistiUSERVelikost(then);
  }
  bool waitHeard() {
    return waitUntil([&] { return heard.has_value(); }, 3000);
  }

  std::optional<bool> heard;
};

struct FigureCase {
  const char* name;
  obex::Memory memory;
  quint32 freeBytes;
  quint32 totalBytes;
  QString freeText;
  QString totalText;
};

class MemoryFigures : public MemoryQueryTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(MemoryFigures, AsksFreeThenTotalAndShowsBothInKilobytes) {
  const FigureCase& c = GetParam();
  MemoryPhone phoneMemory(phone, c.freeBytes, c.totalBytes);
  query(c.memory);
  ASSERT_TRUE(waitHeard());
  EXPECT_TRUE(*heard);
  ASSERT_EQ(phoneMemory.requests.size(), 2);
  EXPECT_EQ(phoneMemory.requests.at(0), obex::MemoryQueryPacket(c.memory, obex::Figure::Free));
  EXPECT_EQ(phoneMemory.requests.at(1), obex::MemoryQueryPacket(c.memory, obex::Figure::Total));
  EXPECT_EQ(w.phonePane->Label2()->text(), w.line(kLineFree) + c.freeText + QStringLiteral(" k ") + w.line(kLineTotal) +
                                               c.totalText + QStringLiteral(" k "));
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), qint64(c.freeBytes));
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Walk);  // the walk goes on from its step
  EXPECT_EQ(w.state.listingPending, 1);                        // the listing that follows clears it
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_TRUE(w.Timer->isActive());
  EXPECT_TRUE(w.Timer9->isActive());  // the watchdog runs on for the listing
  EXPECT_EQ(w.Timer9->interval(), 3500);
  EXPECT_TRUE(prompts.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Memories, MemoryFigures,
                         ::testing::Values(FigureCase{"Card", obex::Memory::Card, 1500000000, 1048576,
                                                      QStringLiteral("1 464 843"), QStringLiteral("1 024")},
                                           FigureCase{"PhoneSmallAndEmpty", obex::Memory::Phone, 2047, 0,
                                                      QStringLiteral("1"), QStringLiteral("0")},
                                           // a card of 3 GiB is not a negative size
                                           FigureCase{"CardOver2GiB", obex::Memory::Card, 3221225472u, 4294967295u,
                                                      QStringLiteral("3 145 728"), QStringLiteral("4 194 303")}),
                         [](const auto& test) { return std::string(test.param.name); });

// The line may cut an answer anywhere: the query sees it whole, once, and only then asks on.
TEST_F(MemoryQueryTest, AFigureSplitTenAndSevenIsTakenWhole) {
  query(obex::Memory::Card);
  ASSERT_EQ(phone.take(500), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Free));
  const QByteArray whole = memoryAnswer(123456789);
  phone.send(whole.left(10));
  pumpEvents(150);
  EXPECT_TRUE(phone.take().isEmpty());  // nothing asked on the strength of the first piece
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());
  phone.send(whole.mid(10));
  ASSERT_TRUE(waitUntil([&] { return !w.phonePane->Label2()->text().isEmpty(); }, 2000));
  EXPECT_EQ(phone.take(500), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Total));
  EXPECT_EQ(w.phonePane->Label2()->text(), w.line(kLineFree) + QStringLiteral("120 563 k "));
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), 123456789);
}

TEST_F(MemoryQueryTest, AFigureThatNeverComesEndsTheWaitWithTheFailurePath) {
  w.Timer9->setInterval(100);  // the wait is bounded by the watchdog period and 500 ms
  query(obex::Memory::Phone);
  EXPECT_EQ(phone.take(300), obex::MemoryQueryPacket(obex::Memory::Phone, obex::Figure::Free));
  EXPECT_TRUE(prompts.messages().isEmpty());  // still within its bound
  ASSERT_TRUE(waitHeard());
  EXPECT_FALSE(*heard);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLineMemoryReadFailed)});
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_FALSE(w.Timer->isActive());
  EXPECT_FALSE(w.Timer9->isActive());
  EXPECT_EQ(w.Timer9->interval(), 100);  // the window's own period is kept
}

TEST_F(MemoryQueryTest, AnErrorReportEndsItWithOnlyThePhonesError) {
  QTimer errorPhone;
  QObject::connect(&errorPhone, &QTimer::timeout, [&] {
    if (!phone.take(0).isEmpty()) phone.send("\r\nERROR\r\n");
  });
  errorPhone.start(2);
  query(obex::Memory::Card);
  ASSERT_TRUE(waitHeard());
  pumpEvents(50);
  EXPECT_FALSE(*heard);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Received Error from phone")});
  EXPECT_FALSE(w.port->isOpen());
}

// A memory the phone does not know is answered with a refusal: no figure, no listing after it.
TEST_F(MemoryQueryTest, AnAnswerThatIsNoFigureEndsItWithTheQuerysFailure) {
  query(obex::Memory::Card);
  ASSERT_EQ(phone.take(500), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Free));
  phone.send(bytes({0xC4, 0x00, 0x03}));
  ASSERT_TRUE(waitHeard());
  EXPECT_FALSE(*heard);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLineMemoryReadFailed)});
  EXPECT_TRUE(phone.take(100).isEmpty());  // the total was not asked for
  EXPECT_FALSE(w.port->isOpen());
}

// The exchange ended under the query (here the Escape of the phone pane, which rests the
// connecting step): the figure that comes after only frees the line, and nothing is said.
TEST_F(MemoryQueryTest, AFigureAfterTheExchangeEndedIsNotShownAndEndsItQuietly) {
  query(obex::Memory::Card);
  ASSERT_EQ(phone.take(500), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Free));
  w.stopPhoneListing();
  phone.send(memoryAnswer(4096));
  ASSERT_TRUE(waitHeard());
  EXPECT_FALSE(*heard);
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_TRUE(phone.take(100).isEmpty());
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_TRUE(w.port->isOpen());
}

}  // namespace
