// The command channel: the two sends and their routes, the step counter, the watchdog,
// the failure path and HexToInt.
#include <QPushButton>
#include <QTimer>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Unit5.h"
#include "app/channel.h"
#include "explorer/Unit6.h"
#include "jobs/transferjob.h"
#include "obex/packets.h"
#include "support/obex_bytes.h"
#include "support/unused_job.h"
#include "support/window_fixture.h"

namespace {

using Channel = WindowTest;

using namespace obexbytes;

// A request for the next part of an answer: any packet does.
const QByteArray kPacket = bytes({kGetFinal, 0x00, 0x08, kConnectionId, kId0, kId1, kId2, kId3});

// A transfer job that is never started: what the window does with a job while it runs, with no
// line under it.
struct IdleJob {
  explicit IdleJob(TForm3& w) : job(w.jobHere(JobKind::Delete, QStringLiteral("a.txt")), line, host) {}
  UnusedLine line;
  UnusedHost host;
  TransferJob job;
};

// --- posliStr -----------------------------------------------------------------

using Step = ConnectSequence::Step;

// One row of the table below: the starting step, the exact bytes the phone end must read, and the
// step left behind. The `\r` is added by posliStr, since the test passes its command without one.
struct CommandCase {
  Step step;
  QByteArray wire;
  Step stepAfter;
};

class CommandLine : public Channel, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandLine, WritesEscapeOnlyAtStepOneAndAdvancesTheByte) {
  w.port->open();
  w.state.phoneReady = 1;
  w.sequence->start(GetParam().step);
  w.posliStr("AT^SQWE=0");
  EXPECT_EQ(written(GetParam().wire.size()), GetParam().wire);
  EXPECT_EQ(w.sequence->step(), GetParam().stepAfter);
  EXPECT_EQ(w.state.phoneReady, 0);
  EXPECT_TRUE(w.Timer9->isActive());
}

// The step wraps like a byte: 255 + 1 gives 0, which is Idle. The lambda builds test names from
// the number (Step1, Step2, Step255), and GoogleTest needs them to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Steps, CommandLine,
                         ::testing::Values(CommandCase{Step::ToAtMode, "+++AT^SQWE=0\r", Step::ToObexMode},
                                           CommandCase{Step::ToObexMode, "AT^SQWE=0\r", Step::Connect},
                                           CommandCase{Step{255}, "AT^SQWE=0\r", Step::Idle}),
                         [](const auto& test) { return "Step" + std::to_string(int(test.param.step)); });

TEST_F(Channel, ACommandWhileTheLineIsTakenIsDropped) {
  w.port->open();
  w.state.phoneReady = 1;
  w.sequence->start(ConnectSequence::Step::ToObexMode);
  w.posliStr("AT^SQWE=3");
  w.posliStr("AT^SQWE=3");
  EXPECT_EQ(written(20), QByteArray("AT^SQWE=3\r"));
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Connect);
}

TEST_F(Channel, ACommandForTheClosedPortShowsOneMessageAndWritesNothing) {
  w.state.phoneReady = 1;
  w.sequence->start(ConnectSequence::Step::ToAtMode);
  w.posliStr("AT^SQWE=0");
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLinePortClosed)});
  EXPECT_EQ(prompts.shown.at(0).icon, platform::Icon::Error);
  w.port->open();
  EXPECT_TRUE(written(1, 200).isEmpty());
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
}

// The window has one line: while a transfer job runs and after it, the session writes on the
// one port, and a command line goes out there.
TEST_F(Channel, TheSessionWritesOnTheOnePortWhateverRuns) {
  EXPECT_EQ(w.session->line(), static_cast<ByteLine*>(w.port));
  {
    IdleJob job(w);
    w.state.transferJob = &job.job;
    w.lineInUse();
    EXPECT_EQ(w.session->line(), static_cast<ByteLine*>(w.port));
    w.state.transferJob = nullptr;
  }
  w.port->open();
  w.state.phoneReady = 1;
  w.sequence->start(ConnectSequence::Step::ToAtMode);
  w.posliStr("AT^SQWE=0");
  EXPECT_EQ(written(13, 1000), QByteArray("+++AT^SQWE=0\r"));
  w.session->send(kPacket);
  EXPECT_EQ(phone.take(1000), kPacket);
}

// A request of the session's own gets its answer; the window's receive handler never sees it.
TEST_F(Channel, ASessionRequestTakesItsAnswerBeforeTheWindowsHandler) {
  w.port->open();
  std::optional<SessionAnswer> heard;
  w.session->request(kPacket, 2000, [&](const SessionAnswer& answer) { heard = answer; });
  EXPECT_EQ(phone.take(1000), kPacket);
  const QByteArray success = bytes({kOk, 0x00, 0x03});
  // Used as a marker: the window's handler would set this back to 1, so a 0 after the answer shows
  // that the session kept the bytes to itself.
  w.state.phoneReady = 0;
  phone.send(success);
  ASSERT_TRUE(waitUntil([&] { return heard.has_value(); }, 2000));
  EXPECT_TRUE(heard->answered());
  EXPECT_EQ(heard->bytes, success);
  EXPECT_EQ(w.state.phoneReady, 0) << "the window's handler ran on the session's answer";
  EXPECT_FALSE(w.Timer9->isActive());
}

// --- Posli ----------------------------------------------------------------------

struct PacketCase {
  Step step;
  Step stepAfter;
};

class Packet : public Channel, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(Packet, WritesHighIndexPlusOneBytesAndAdvancesTheStep) {
  w.port->open();
  w.state.phoneReady = 1;
  w.sequence->start(GetParam().step);
  // The second argument is the index of the last byte, not a length. kPacket has 8 bytes and the
  // joined array 12; passing 7 must write 7 + 1 = 8 and leave "tail" out.
  w.Posli(kPacket + "tail", kPacket.size() - 1);
  EXPECT_EQ(phone.take(1000), kPacket);
  EXPECT_EQ(w.sequence->step(), GetParam().stepAfter);
  EXPECT_EQ(w.state.phoneReady, 0);
}

// A packet sent at Listing ends the sequence at Idle, whereas a command line sent there counts on
// to DeleteOnPhone.
INSTANTIATE_TEST_SUITE_P(Steps, Packet,
                         ::testing::Values(PacketCase{Step::Connect, Step::Walk}, PacketCase{Step::Walk, Step::Listing},
                                           PacketCase{Step::Listing, Step::Idle}),
                         [](const auto& test) { return "Step" + std::to_string(int(test.param.step)); });

TEST_F(Channel, TheConnectPacketDisablesThePhoneButtons) {
  w.port->open();
  w.phonePane->Button3()->setEnabled(true);
  w.phonePane->Button5()->setEnabled(true);
  w.state.phoneReady = 1;
  w.sequence->start(ConnectSequence::Step::Connect);
  // Index 25 is the last of the packet's 26 bytes, so the read below expects all of it.
  w.Posli(obex::ConnectPacket(), 25);
  EXPECT_FALSE(w.phonePane->Button3()->isEnabled());
  EXPECT_FALSE(w.phonePane->Button5()->isEnabled());
  EXPECT_EQ(phone.take(1000), obex::ConnectPacket());
}

TEST_F(Channel, APacketWhileTheLineIsTakenIsDroppedButTheWatchdogRuns) {
  w.port->open();
  w.state.phoneReady = 0;
  w.sequence->start(ConnectSequence::Step::Listing);
  w.Posli(kPacket, kPacket.size() - 1);
  EXPECT_TRUE(phone.take(200).isEmpty());
  // The timer is armed although nothing was sent. Its expiry sets phoneReady back to 1, so a line
  // left taken does not block later sends for good.
  EXPECT_TRUE(w.Timer9->isActive());
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Listing);
}

// Under the connecting dialog the two mode switches are counted until the phone says
// anything: when neither was answered, the attempt ends in place of the connect packet.
class UnansweredLines : public Channel, public ::testing::WithParamInterface<bool> {
 protected:
  void sendBothModeSwitches() {
    for (const Step step : {Step::ToAtMode, Step::ToObexMode}) {
      w.state.phoneReady = 1;
      w.sequence->start(step);
      w.posliStr("AT");
    }
    EXPECT_EQ(written(9), QByteArray("+++AT\rAT\r"));
  }
  void sendConnectPacket() {
    w.state.phoneReady = 1;
    w.sequence->start(Step::Connect);
    w.Posli(obex::ConnectPacket(), 25);
  }
};

TEST_P(UnansweredLines, EndTheConnectAttemptInPlaceOfTheConnectPacketUnlessThePhoneSpoke) {
  const bool phoneSpoke = GetParam();
  TForm5 dialog(w);
  w.state.connectDialog = &dialog;
  dialog.open();
  w.port->open();
  sendBothModeSwitches();
  if (phoneSpoke) answer("\r\nOK\r\n");
  sendConnectPacket();
  if (phoneSpoke) {
    EXPECT_EQ(written(obex::ConnectPacket().size()), obex::ConnectPacket());
    EXPECT_EQ(w.sequence->step(), Step::Walk);
    EXPECT_TRUE(dialog.isVisible());
  } else {
    EXPECT_TRUE(written(1, 200).isEmpty());
    EXPECT_EQ(w.sequence->step(), Step::Idle);
    EXPECT_FALSE(w.Timer9->isActive());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // The next attempt counts afresh: its connect packet goes out.
    TForm5 next(w);
    w.state.connectDialog = &next;
    sendConnectPacket();
    EXPECT_EQ(written(obex::ConnectPacket().size()), obex::ConnectPacket());
  }
  w.state.connectDialog = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Phone, UnansweredLines, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Answered" : "Silent"; });

// --- the watchdog -------------------------------------------------------------

TEST_F(Channel, TheWatchdogWaits3500MsFirstAnd3000MsAfter) {
  EXPECT_EQ(w.Timer9->interval(), 3500);
  EXPECT_FALSE(w.Timer9->isActive());
  w.port->open();
  w.state.phoneReady = 0;
  // start(30) also changes the stored interval to 30, so the 3000 read afterwards must have been
  // set by the expiry itself.
  w.Timer9->start(30);  // let it expire through the event loop, quickly
  ASSERT_TRUE(waitUntil([&] { return !w.Timer9->isActive(); }, 2000));
  EXPECT_EQ(w.state.phoneReady, 1);  // nothing was waiting: the line is free all the same
  EXPECT_EQ(w.Timer9->interval(), 3000);
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Channel, EnablingARunningWatchdogDoesNotRestartIt) {
  w.Timer9->start(200);
  pumpEvents(120);
  // About 80 of the 200 ms remain here. A restart would lift the remaining time back to about 200,
  // above this value, while an untouched timer can only count down.
  const int left = w.Timer9->remainingTime();
  enableTimer(w.Timer9);
  EXPECT_LE(w.Timer9->remainingTime(), left);
}

// --- the failure path ---------------------------------------------------------

TEST_F(Channel, TheFailurePathStopsEverythingInTheInterfaceLanguage) {
  ASSERT_EQ(w.line(kLineErrorPrefix), QStringLiteral("Error: "));  // the English file is loaded
  w.show();
  w.port->open();
  // From here on, what the failure path resets is first put in the opposite state: a filled list,
  // the phone pane active, a running step, changed overwrite flags and running timers. Otherwise a
  // check could pass on a default value.
  w.phonePane->ListMO()->setRows({PaneRow{QStringLiteral("a.txt"), {QStringLiteral("1")}}});
  w.activatePhonePane();
  w.sequence->start(ConnectSequence::Step::Walk);
  w.state.skipAllExisting = 1;
  w.state.askOverwrite = 0;
  w.Timer->start();
  w.Timer9->start();

  w.VyvolejVyjimku(QStringLiteral("Broken MOFolderListing 4"));

  EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Error: Broken MOFolderListing 4")});
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));
  EXPECT_EQ(w.statusPanelText(1), w.line(kLineOffline));
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineConnect));
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_FALSE(w.Timer->isActive());
  EXPECT_FALSE(w.Timer9->isActive());
  EXPECT_TRUE(w.pcPaneActive());
  EXPECT_FALSE(w.phonePaneActive());
  EXPECT_EQ(w.state.skipAllExisting, 0);
  EXPECT_EQ(w.state.askOverwrite, 1);
}

// Records whether the transfer dialog was still on screen, and its job still running, when the
// box came up.
class WatchingPrompts : public ScriptedPrompts {
 public:
  TForm6* dialog = nullptr;
  bool dialogVisibleUnderBox = false;
  bool jobRanUnderBox = false;
  void message(const QString& text, platform::Icon icon, const QString& title) override {
    dialogVisibleUnderBox = dialog && dialog->isVisible();
    jobRanUnderBox = dialog && dialog->job() && !dialog->job()->ended();
    ScriptedPrompts::message(text, icon, title);
  }
};

// The window goes before the box, so that it does not wait on for the phone beneath it; its
// job ends once the box is dismissed.
TEST_F(Channel, TheFailurePathHidesTheWindowBeforeTheBoxAndEndsTheJobAfterIt) {
  WatchingPrompts watching;
  IdleJob run(w);
  TForm6 dialog(&w, w.state.languageLines);
  dialog.follow(run.job);
  w.state.transferJob = &run.job;
  w.state.transferDialog = &dialog;
  watching.dialog = &dialog;
  int result = -1;
  QObject::connect(&run.job, &TransferJob::finished, [&](int ended) { result = ended; });
  dialog.open();
  run.job.stepTimer()->start();
  run.job.watchdog()->start();

  w.VyvolejVyjimku(QStringLiteral("Received Error from phone"));

  EXPECT_FALSE(watching.dialogVisibleUnderBox);
  EXPECT_TRUE(watching.jobRanUnderBox);
  EXPECT_FALSE(dialog.SilenceTimer->isActive());
  EXPECT_EQ(watching.messages().size(), 1);
  EXPECT_EQ(result, TransferResult::kCancel);
  EXPECT_TRUE(run.job.ended());
  EXPECT_TRUE(run.job.failedLink());  // the starter leaves the main port closed
  EXPECT_FALSE(run.job.stepTimer()->isActive());
  EXPECT_FALSE(run.job.watchdog()->isActive());
}

// --- HexToInt -----------------------------------------------------------------

TEST(HexToInt, ReadsHexadecimalDigitsOfEitherCase) {
  // "1A2b" mixes cases: 4096 + 2560 + 32 + 11 = 6699. Leading zeros change nothing, so "0010" is
  // 16, and 7FFFFFFF is the upper limit of the int result.
  const std::pair<const char*, int> cases[] = {
      {"0", 0},    {"9", 9},         {"a", 10},    {"F", 15},
      {"ff", 255}, {"1A2b", 0x1A2B}, {"0010", 16}, {"7FFFFFFF", std::numeric_limits<int>::max()}};
  for (const auto& [text, value] : cases) EXPECT_EQ(HexToInt(QString::fromLatin1(text)), value) << text;
}

TEST(HexToInt, RefusesWhatIsNotAHexadecimalNumber) {
  // Stricter than strtol, which accepts a leading space, a sign and the 0x prefix. "80000000" is
  // 2147483648, one more than an int holds, and the nine-digit text is larger still; both must
  // throw and not wrap to a wrong number.
  for (const char* text : {"", "g", "0x10", " 1", "1 ", "-1", "80000000", "123456789"})
    EXPECT_THROW(HexToInt(QString::fromLatin1(text)), std::invalid_argument) << text;
}

}  // namespace
