// A phone that begins an answer and never ends it, or that stops answering: every wait of the
// window ends, and the user is told in words what happened.
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/Unit5.h"
#include "app/channel.h"
#include "explorer/Unit6.h"
#include "phone_fixture.h"
#include "shown_messages.h"
#include "support/command_end.h"
#include "support/pc_files.h"

namespace {

// Longer than an answer may pause, short enough that no watchdog of the program is the one
// that ends the wait.
constexpr int kPastTheGapMs = platform::kAnswerGapMs + 4000;

// Gives an open dialog of the window a short period for one of its timers, once it appears,
// so that a test need not wait the designed 30 or 10 seconds.
class ShortPeriod {
 public:
  ShortPeriod(std::function<QTimer*()> timer, int periodMs) {
    QObject::connect(&poll_, &QTimer::timeout, [this, timer, periodMs] {
      QTimer* found = timer();
      if (!found || found == shortened_) return;
      shortened_ = found;
      found->setInterval(periodMs);  // restarts a running timer with the new period
    });
    poll_.start(5);
  }

 private:
  QTimer poll_;
  QPointer<QTimer> shortened_;
};

// --- an answer that never ends -----------------------------------------------------

struct Unended {
  const char* what;
  const char* fault;
  int listingPart;  // 0: the phone's own size
  bool sms;         // the message list instead of the card's folder
};

void PrintTo(const Unended& c, std::ostream* out) { *out << c.what; }

class UnendedAnswers : public PhoneTest, public ::testing::WithParamInterface<Unended> {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.listingPart = GetParam().listingPart;
    return options;
  }

  void connect() {
    if (GetParam().sms) {
      w.Page->setCurrentWidget(w.TabSheet2);
      connectForSms();
    } else {
      connectForFiles();
    }
  }

  // Opens the card's folder, or loads all messages; does not wait for the outcome.
  void startTheRequest() {
    if (GetParam().sms) {
      w.smsPage().Radio2()->setChecked(true);
      w.bNacistClick();
    } else {
      const int row = rowIndex(QStringLiteral("[mmc]"));
      ASSERT_GE(row, 0);
      w.phonePane->ListMO()->selectOnly(row);
      w.ListMODblClick();
    }
  }

  int rowsShown() const {
    return GetParam().sms ? w.smsPage().ListSMS()->topLevelItemCount() : w.phonePane->ListMO()->rowCount();
  }
};

// The answer is dropped once the phone has said nothing for the answer's gap, the user is told
// so through the failure path, and what came of it is gone: the next request of the same kind,
// on a phone that answers whole again, shows exactly what the phone holds.
TEST_P(UnendedAnswers, AreDroppedWithAWordAndTheNextAnswerStartsClean) {
  connect();
  phone->addFault(GetParam().fault);
  startTheRequest();
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }, kPastTheGapMs))
      << "rows " << rowsShown() << ", buffer " << w.state.listingBuffer.size();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLineAnswerIncomplete)});
  EXPECT_EQ(rowsShown(), 0);
  EXPECT_TRUE(w.state.listingBuffer.isEmpty());
  EXPECT_FALSE(w.port->isOpen());
  expectTimersStopped();

  phone->clearFaults();
  prompts.shown.clear();
  w.phonePane->setPhonePath({});
  w.phonePane->setPhonePathDepth(1);
  connect();
  startTheRequest();
  if (GetParam().sms) {
    ASSERT_TRUE(waitUntil([&] { return rowsShown() == static_cast<int>(shownMessages(phone->messages()).size()); }));
  } else {
    ASSERT_TRUE(waitListed());
    // "[..]", three folders and two files, each once: nothing of the broken answer came along.
    EXPECT_EQ(captions().size(), 6) << captions().join(u'|').toStdString();
    EXPECT_GE(rowIndex(QStringLiteral("notes.txt")), 0);
  }
  EXPECT_EQ(prompts.messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnendedAnswers,
                         ::testing::Values(
                             // The listing's answer claims 65 535 bytes and brings a few hundred.
                             Unended{"FolderListing", "unended=GET-LISTING", 0, false},
                             // The first part has come and been gathered; the second stops short.
                             Unended{"SecondPartOfAListing", "unended=GET-CONTINUE", 100, false},
                             // The message listing without the line end of its final OK.
                             Unended{"MessageListing", "unended=CMGL", 0, true}),
                         [](const auto& test) { return std::string(test.param.what); });

// --- a listing the phone does not answer ---------------------------------------------

struct Unanswered {
  const char* what;
  const char* fault;
  int listingPart;
};

void PrintTo(const Unanswered& c, std::ostream* out) { *out << c.what; }

class UnansweredListings : public PhoneTest, public ::testing::WithParamInterface<Unanswered> {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.listingPart = GetParam().listingPart;
    return options;
  }
};

// The phone hears the request for a folder's listing, or for its next part, and says nothing:
// after the watchdog's period the user is told that the phone does not answer, and nothing of
// a part gathered before stays behind.
TEST_P(UnansweredListings, EndWithThePhoneDoesNotAnswer) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  phone->addFault(GetParam().fault);
  prompts.shown.clear();
  w.phonePane->ListMO()->selectOnly(rowIndex(QStringLiteral("[Pictures]")));
  w.ListMODblClick();
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }, 15000));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLinePhoneSilent)});
  EXPECT_TRUE(w.state.listingBuffer.isEmpty());
  expectNotConnectedAfterFailure();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnansweredListings,
                         ::testing::Values(Unanswered{"Listing", "unanswered=GET-LISTING", 0},
                                           // Pictures holds a folder and a file: three parts of 100 bytes.
                                           Unanswered{"NextPart", "unanswered=GET-CONTINUE", 100}),
                         [](const auto& test) { return std::string(test.param.what); });

// --- the connecting dialog -----------------------------------------------------------

struct Stall {
  const char* what;
  const char* fault;
  int lineOfTheReason;
};

void PrintTo(const Stall& c, std::ostream* out) { *out << c.what; }

class ConnectingStalls : public PhoneTest, public ::testing::WithParamInterface<Stall> {};

// However the phone stalls the connection, the dialog gives up by itself with the design's
// message and why, and the window is left not connected. Its give-up period is made shorter
// than designed, but longer than an answer may pause.
TEST_P(ConnectingStalls, EndWithCouldNotConnectAndTheReason) {
  phone->addFault(GetParam().fault);
  ShortPeriod giveUp([&]() -> QTimer* { return w.state.connectDialog ? w.state.connectDialog->GiveUpTimer : nullptr; },
                     platform::kAnswerGapMs + 3000);
  // A user who has waited long enough closes the dialog; it should not come to that.
  QTimer patience;
  patience.setSingleShot(true);
  QObject::connect(&patience, &QTimer::timeout, [&] {
    if (w.state.connectDialog) w.state.connectDialog->reject();
  });
  patience.start(20000);
  w.Przkumnk1Click();  // returns when the dialog has ended
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineConnectFailed) + u' ' + w.line(GetParam().lineOfTheReason)});
  expectNotConnectedAfterFailure();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectingStalls,
                         ::testing::Values(
                             // The answer to the first mode switch never reaches the line end of its OK.
                             Stall{"AtAnswerNeverEnds", "unended=AT^SQWE=0", kLineAnswerIncomplete},
                             // The phone answers both AT lines and then none of the OBEX requests.
                             Stall{"ObexUnanswered", "silent-after=2", kLinePhoneSilent},
                             // The connect answer claims 65 535 bytes.
                             Stall{"ObexAnswerNeverEnds", "unended=CONNECT", kLineAnswerIncomplete}),
                         [](const auto& test) { return std::string(test.param.what); });

// --- the transfer dialog ------------------------------------------------------------

using SilentTransfer = QuickPhoneTest;

// The phone never answers the file request: the window stays open and says in it that the
// phone does not answer; the user may wait on, and closing the window ends the download as
// a close always does, leaving nothing on the PC.
TEST_F(SilentTransfer, KeepsItsWindowOpenAndSaysThePhoneDoesNotAnswer) {
  QTemporaryDir pc;
  writeFile(QStringLiteral("mmc/down.bin"), 5000);
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  w.PCFolderListing(pc.path());
  phone->addFault("unanswered=GET-FILE");
  ShortPeriod silence(
      [&]() -> QTimer* { return w.state.transferDialog ? w.state.transferDialog->SilenceTimer : nullptr; }, 500);
  QString note;
  bool stillWaiting = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    TForm6* dialog = w.state.transferDialog;
    if (!dialog || !dialog->Label3->isVisible() || !note.isEmpty()) return;
    note = dialog->Label3->text();
    // A while later the window is still there and still waits for the phone.
    QTimer::singleShot(1500, dialog, [&, dialog] {
      stillWaiting = dialog->isVisible() && dialog->Label3->isVisible() && w.state.transferDialog == dialog;
      dialog->reject();  // the close box
    });
  });
  user.start(5);
  // A user who has waited long enough closes the window unasked; it should not come to that.
  QTimer patience;
  patience.setSingleShot(true);
  QObject::connect(&patience, &QTimer::timeout, [&] {
    if (w.state.transferDialog) w.state.transferDialog->reject();
  });
  patience.start(20000);
  prompts.answers = {platform::Answer::Yes};  // copy it
  w.phonePane->ListMO()->selectOnly(rowIndex(QStringLiteral("down.bin")));
  w.activatePhonePane();
  runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });

  EXPECT_EQ(note, w.line(kLineTransferWaiting));
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
  EXPECT_EQ(everyEntry(pc.path()), QStringList());
  EXPECT_EQ(w.state.transferDialog, nullptr);
  EXPECT_TRUE(w.port->isOpen());
}

}  // namespace
