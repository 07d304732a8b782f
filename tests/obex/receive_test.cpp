// The receive handler on the explorer page: the 10-byte rule, the memory-size answer, the
// phone's error report, and the memory query with its bounded waits.
#include <QTimer>
#include <QTreeWidget>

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

struct FigureCase {
  const char* name;
  quint8 step;
  quint32 bytes;
  QString labelAfter;  // "%33" and "%34" stand for language lines 33 and 34
  qint64 freeBytesAfter;
};

class MemoryFigure : public Receive, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(MemoryFigure, SetsTheLabelAndFreesTheLine) {
  w.port->open();
  w.phonePane->Label2()->setText(QStringLiteral("before "));
  w.state.commandStep = GetParam().step;
  w.state.listingPending = 1;
  w.state.phoneReady = 0;
  answer(memoryAnswer(GetParam().bytes));
  QString expected = GetParam().labelAfter;
  expected.replace(QStringLiteral("%33"), w.line(kLineFree)).replace(QStringLiteral("%34"), w.line(kLineTotal));
  EXPECT_EQ(w.phonePane->Label2()->text(), expected);
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), GetParam().freeBytesAfter);
  EXPECT_EQ(w.state.listingPending, 0);
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_EQ(w.state.commandStep, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MemoryFigure,
    ::testing::Values(FigureCase{"CardFree", 90, 1500000000, QStringLiteral("%331 464 843 k "), 1500000000},
                      FigureCase{"PhoneFree", 92, 2047, QStringLiteral("%331 k "), 2047},
                      // a card of 3 GiB is not a negative size
                      FigureCase{"CardFreeOver2GiB", 90, 3221225472u, QStringLiteral("%333 145 728 k "), 3221225472},
                      FigureCase{"CardTotal", 91, 1048576, QStringLiteral("before %341 024 k "), 0},
                      FigureCase{"PhoneTotalZero", 93, 0, QStringLiteral("before %340 k "), 0},
                      // no query under way: no text changes
                      FigureCase{"NoQuery", 0, 5000, QStringLiteral("before "), 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The line may cut an answer anywhere: the handler sees it whole, once.
TEST_F(Receive, AMemoryAnswerSplitTenAndSevenIsTakenWhole) {
  w.port->open();
  w.phonePane->Label2()->setText(QStringLiteral("before"));
  w.state.commandStep = 90;
  w.state.listingPending = 1;
  w.state.phoneReady = 0;
  const QByteArray whole = memoryAnswer(123456789);
  w.state.unansweredCount = kProbe;
  phone.send(whole.left(10));
  pumpEvents(100);
  EXPECT_EQ(w.state.unansweredCount, kProbe);  // the handler has not seen the first piece
  EXPECT_EQ(w.state.phoneReady, 0);
  answer(whole.mid(10));
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_EQ(w.state.listingPending, 0);
  EXPECT_EQ(w.phonePane->Label2()->text(), w.line(kLineFree) + QStringLiteral("120 563 k "));
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), 123456789);
}

TEST_F(Receive, AnErrorAnswerTakesTheFailurePath) {
  w.port->open();
  w.state.commandStep = 2;
  answer("AT^SQWE=3\r\r\nERROR\r\n");
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Received Error from phone")});
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.state.commandStep, 0);
}

TEST_F(Receive, OnAnotherPageTheBytesStayWaiting) {
  w.port->open();
  w.Page->setCurrentIndex(2);  // the calendar page, never shown to the user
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
  answer("AT+CMGL=0\r");
  answer("\r\n+CPMS: 1,20\r\n\r\nOK\r\n");  // not the listing: it is still awaited
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::Listing);
  EXPECT_TRUE(prompts.shown.empty());
  answer("\r\n+CMGL: 1,1,,5\r\n00\r\n\r\nOK\r\n");
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::None);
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
  MemoryPhone(PseudoTerminal& line, qint32 freeBytes, qint32 totalBytes) {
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

TEST_F(Receive, TheCardQueryAsksFreeThenTotalAndRestoresTheStep) {
  w.port->open();
  MemoryPhone phoneMemory(phone, 1500000000, 2000000000);
  w.state.phoneReady = 1;
  w.state.commandStep = 4;
  w.ZjistiMMCVelikost();
  ASSERT_EQ(phoneMemory.requests.size(), 2);
  EXPECT_EQ(phoneMemory.requests.at(0), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Free));
  EXPECT_EQ(phoneMemory.requests.at(1), obex::MemoryQueryPacket(obex::Memory::Card, obex::Figure::Total));
  EXPECT_EQ(w.phonePane->Label2()->text(),
            w.line(kLineFree) + QStringLiteral("1 464 843 k ") + w.line(kLineTotal) + QStringLiteral("1 953 125 k "));
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), 1500000000);
  EXPECT_EQ(w.state.commandStep, 4);
  EXPECT_EQ(w.state.listingPending, 1);  // the listing that follows clears it
  EXPECT_TRUE(w.Timer->isActive());
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Receive, AMemoryAnswerThatNeverComesEndsTheWaitWithTheFailurePath) {
  w.port->open();
  w.Timer9->setInterval(100);  // the wait is bounded by the watchdog period
  w.state.phoneReady = 1;
  w.state.commandStep = 4;
  w.ZjistiUSERVelikost();
  EXPECT_EQ(phone.take(500), obex::MemoryQueryPacket(obex::Memory::Phone, obex::Figure::Free));
  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Chyba při čtení velikosti MMC")});
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_FALSE(w.Timer->isActive());
  EXPECT_FALSE(w.Timer9->isActive());
}

TEST_F(Receive, AnErrorDuringTheQueryReportsOnlyThePhonesError) {
  w.port->open();
  QTimer errorPhone;
  QObject::connect(&errorPhone, &QTimer::timeout, [&] {
    if (!phone.take(0).isEmpty()) phone.send("\r\nERROR\r\n");
  });
  errorPhone.start(2);
  w.state.phoneReady = 1;
  w.ZjistiMMCVelikost();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Received Error from phone")});
  EXPECT_FALSE(w.port->isOpen());
}

}  // namespace
