// A phone that answers "ERROR", a phone that stays silent, a port that does not exist, and
// listings cut into parts wherever the phone's packet size falls.
#include <QTimer>

#include "app/Unit5.h"
#include "obex/packets.h"
#include "phone_fixture.h"
#include "support/obex_bytes.h"

namespace {

using Faults = PhoneTest;

// Closes the connecting dialog, as its user would, once the failure box has been shown.
class DialogCloser {
 public:
  DialogCloser(TForm3& w, const ScriptedPrompts& prompts) {
    QObject::connect(&poll_, &QTimer::timeout, [&w, &prompts] {
      if (!prompts.messages().isEmpty() && w.state.connectDialog && w.state.connectDialog->isVisible())
        w.state.connectDialog->close();
    });
    poll_.start(10);
  }

 private:
  QTimer poll_;
};

TEST_F(Faults, AnErrorAnswerTakesTheFailurePathAndLeavesTheWindowNotConnected) {
  phone->addFault("error-on=AT^SQWE=3");
  DialogCloser closer(w, prompts);
  w.Przkumnk1Click();
  EXPECT_EQ(prompts.messages(), (QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Received Error from phone"),
                                             w.line(kLineConnectFailed)}));
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));
  EXPECT_EQ(w.statusPanelText(1), w.line(kLineOffline));
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineConnect));
  expectNotConnectedAfterFailure();
}

TEST_F(Faults, ASilentPhoneEndsTheAttemptAfterTwoWatchdogPeriods) {
  phone->addFault("silent-after=0");
  w.Przkumnk1Click();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectFailed)});
  // Both mode switches went out unanswered; the connect packet never did.
  EXPECT_EQ(wire(), QByteArray("+++AT^SQWE=0\rAT^SQWE=3\r"));
  expectNotConnectedAfterFailure();
  // The unanswered lines are forgotten with the attempt: once the phone answers, the next
  // attempt connects.
  phone->clearFaults();
  connectForFiles();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectFailed)});
}

TEST_F(Faults, APortThatDoesNotExistGivesUpAfterSixAttempts) {
  w.port->setPortName(tree.filePath(QStringLiteral("no-such-port")));
  int mostRetries = 0;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] { mostRetries = std::max(mostRetries, w.state.openRetries); });
  sampler.start(50);
  w.Przkumnk1Click();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectFailed)});
  EXPECT_EQ(mostRetries, 5);  // the sixth failure gives up and starts the count again
  EXPECT_EQ(w.state.openRetries, 0);
  expectNotConnectedAfterFailure();
}

TEST_F(Faults, ClosingTheConnectingDialogCancelsTheAttempt) {
  w.port->setPortName(tree.filePath(QStringLiteral("no-such-port")));
  QTimer::singleShot(100, [&] { w.state.connectDialog->close(); });
  w.Przkumnk1Click();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectFailed)});
  expectNotConnectedAfterFailure();
}

// --- listings in parts ------------------------------------------------------------

// The text of every body the phone has written since its trace was last cleared.
QByteArray listingTextFrom(const phonesim::Emulator& phone) {
  QByteArray text;
  for (const phonesim::TraceEntry& entry : phone.trace()) {
    if (entry.kind != phonesim::TraceEntry::Kind::Write) continue;
    if (const auto body = obexbytes::bodyOf(QByteArray::fromStdString(entry.bytes))) text += *body;
  }
  return text;
}

class ListingParts : public QuickPhoneTest {
 protected:
  int partSize = 0;  // 0: the phone's own size (the whole card listing in one answer)
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = QuickPhoneTest::phoneOptions();
    options.listingPart = partSize;
    return options;
  }
  void restartWithPartSize(int size) {
    if (w.port->isOpen()) w.Przkumnk1Click();  // disconnect from the old phone
    partSize = size;
    startPhone(phoneOptions());
  }
  // Lists mmc (the first time from the root, later by walking back to it on connecting)
  // and gives how many answers its listing took.
  int listCard() {
    const bool atRoot = w.phonePane->phonePath().isEmpty();
    if (atRoot) connectForFiles();
    phone->clearTrace();
    const std::size_t before = phone->requests().size();
    if (atRoot)
      openFolder(QStringLiteral("mmc"));
    else
      connectForFiles();
    int parts = 0;
    for (const std::string& name : requestNames(before)) parts += name == "GET-LISTING" || name == "GET-CONTINUE";
    return parts;
  }
};

TEST_F(ListingParts, AListingInThreePartsAndListingsCutAtManySizesAreShownWhole) {
  ASSERT_EQ(listCard(), 1);
  const QStringList expected = captions();
  const int length = listingTextFrom(*phone).indexOf("</folder-listing>") + 17;
  ASSERT_GT(length, 200);

  restartWithPartSize(length / 3 + 1);
  EXPECT_EQ(listCard(), 3);
  EXPECT_EQ(captions(), expected);

  for (int size : {length - 1, length - 9, length / 2 + 1, length / 2 - 3, 97, 33}) {
    SCOPED_TRACE(size);
    restartWithPartSize(size);
    EXPECT_GE(listCard(), 2);
    EXPECT_EQ(captions(), expected);
    EXPECT_EQ(w.phonePane->Label2()->text(), memoryLabel(kCardCapacity - cardBytesUsed(), kCardCapacity));
  }
  EXPECT_TRUE(prompts.messages().isEmpty());
  expectTimersStopped();
}

}  // namespace
