// The connecting dialog's texts and open retries, and what an error escaping a handler shows.
#include <QLabel>
#include <QTimer>
#include <cstdlib>

#include "app/Unit5.h"
#include "obex/packets.h"
#include "support/window_fixture.h"

namespace {

using Connecting = WindowTest;

TEST_F(Connecting, TheDialogNamesThePortAndItsSpeed) {
  // Set before the dialog exists, because its speed line shows the port's own rate.
  w.port->setBaudRate(115200);
  TForm5 dialog(w);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Korven Controller"));
  EXPECT_EQ(dialog.size(), QSize(250, 101));
  EXPECT_EQ(dialog.Label1->text(), w.line(kLineConnecting));
  EXPECT_EQ(dialog.Label2->text(), w.line(kLinePortLabel) + phone.devicePath());
  EXPECT_EQ(dialog.rychlost->text(), w.line(kLineSpeedLabel) + QStringLiteral("115200 Bd"));
  EXPECT_TRUE(dialog.Timer1->isActive());
  EXPECT_EQ(dialog.Timer1->interval(), 2000);
  dialog.reject();
  // Timer1 drives the open retries, so it has to stop with the dialog, or attempts would go on
  // after it closed.
  EXPECT_FALSE(dialog.Timer1->isActive());
}

TEST(ConnectingDialogLayout, KeepsTheDesignedSizeAndGrowsToTheLongestLine) {
  struct Case {
    std::array<QSize, 3> texts;
    QSize size;
    std::array<int, 3> tops;
  };
  // Width is the widest text plus 48, but at least 250: 126 + 48 = 174 stays at 250, while 434 +
  // 48 gives 482. Each line starts 8 below the previous one, from 24, and 13 remain under the
  // last: with 30-high texts the tops are 24, 62 and 100, and the height is 100 + 30 + 13 = 143.
  const Case cases[] = {{{QSize(62, 16), QSize(80, 16), QSize(126, 16)}, {250, 101}, {24, 48, 72}},
                        {{QSize(98, 16), QSize(434, 16), QSize(125, 16)}, {482, 101}, {24, 48, 72}},
                        {{QSize(60, 30), QSize(80, 30), QSize(120, 30)}, {250, 143}, {24, 62, 100}}};  // a larger font
  for (const Case& c : cases) {
    const DialogLayout layout = connectingDialogLayout(c.texts);
    EXPECT_EQ(layout.size, c.size);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(layout.lines[i].size(), c.texts[i]) << i;
      EXPECT_EQ(layout.lines[i].top(), c.tops[i]) << i;
      // One pixel of slack covers integer rounding: a text 80 wide in 250 spans 85 to 164, so its
      // centre is 124, not 125.
      EXPECT_LE(std::abs(layout.lines[i].center().x() - layout.size.width() / 2), 1) << "centred, line " << i;
      EXPECT_TRUE(QRect(QPoint(0, 0), layout.size).contains(layout.lines[i])) << i;
    }
  }
}

TEST_F(Connecting, ALongPortNameWidensTheDialogAndTheLinesStayCentredOnIt) {
  ASSERT_TRUE(showActive(w));
  w.port->setPortName(QStringLiteral("/tmp/korven-phone-test-0123456789/a/rather/long/folder/phone"));
  TForm5 dialog(w);
  dialog.open();
  // Lets pending layout and move events run, so that the geometry read below is final.
  QApplication::processEvents();
  EXPECT_GT(dialog.width(), 250);
  EXPECT_EQ(dialog.height(), 101);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "still a fixed dialog border";
  for (QLabel* label : {dialog.Label1, dialog.Label2, dialog.rychlost}) {
    EXPECT_TRUE(dialog.rect().contains(label->geometry())) << label->text().toStdString();
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_LE(std::abs(label->geometry().center().x() - dialog.width() / 2), 1) << label->text().toStdString();
  }
  EXPECT_LE((dialog.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 2)
      << "centred on the main window";
  dialog.reject();
}

TEST_F(Connecting, RetriesLeftByAClosedDialogCountTowardsTheNextAttempt) {
  // No device has this name, so each attempt to open the port fails.
  w.port->setPortName(phone.devicePath() + QStringLiteral("-missing"));
  {
    TForm5 first(w);
    first.open();
    // The handler is called directly to avoid waiting 2000 ms per retry. Opening the dialog adds
    // nothing to the count: three calls give exactly 3.
    for (int i = 0; i < 3; ++i) first.Timer1Timer();
    EXPECT_EQ(w.state.openRetries, 3);
    EXPECT_TRUE(first.isVisible());
    first.close();  // the user gives up
  }
  EXPECT_EQ(w.state.openRetries, 3);
  TForm5 second(w);
  second.open();
  // 3 carried over + 2 = 5 failures still leave the dialog open; the next one reaches the limit,
  // rejects it and sets the counter back to 0.
  for (int i = 0; i < 2; ++i) second.Timer1Timer();
  EXPECT_TRUE(second.isVisible());
  second.Timer1Timer();  // the sixth failure in all
  EXPECT_FALSE(second.isVisible());
  EXPECT_EQ(second.result(), QDialog::Rejected);
  EXPECT_EQ(w.state.openRetries, 0);
  EXPECT_TRUE(prompts.messages().isEmpty());  // the caller reports it
}

// Closing the dialog also forgets the command line that went unanswered under it: the next
// attempt, with one unanswered line of its own, still sends its connect packet.
TEST_F(Connecting, ClosingTheDialogStopsTheExchange) {
  w.port->open();
  auto sendUnderDialog = [&](ConnectSequence::Step step) {
    w.state.phoneReady = 1;
    w.sequence->start(step);
    if (step == ConnectSequence::Step::Connect)
      w.Posli(obex::ConnectPacket(), 25);
    else
      w.posliStr("AT^SQWE=0");
  };
  {
    TForm5 dialog(w);
    w.state.connectDialog = &dialog;
    dialog.open();
    sendUnderDialog(ConnectSequence::Step::ToAtMode);
    sendUnderDialog(ConnectSequence::Step::Connect);
    w.Timer->start();
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
    EXPECT_FALSE(w.Timer->isActive());
    EXPECT_FALSE(w.Timer9->isActive());
  }
  EXPECT_EQ(written(39), QByteArray("+++AT^SQWE=0\r") + obex::ConnectPacket());
  TForm5 next(w);
  w.state.connectDialog = &next;
  sendUnderDialog(ConnectSequence::Step::ToAtMode);
  sendUnderDialog(ConnectSequence::Step::Connect);
  EXPECT_EQ(written(39), QByteArray("+++AT^SQWE=0\r") + obex::ConnectPacket());
  w.state.connectDialog = nullptr;
}

TEST_F(Connecting, AWriteErrorEndsTheStepWithTheDefaultErrorBox) {
  // The connecting dialog is open, so the closed port is written to (and refuses).
  TForm5 dialog(w);
  w.state.connectDialog = &dialog;
  w.startExchange(1);
  // The write is not made inside startExchange but from the event loop, so the box has to be
  // waited for.
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }, 2000));
  const QString shown = prompts.messages().at(0);
  EXPECT_TRUE(shown.endsWith(u'.'));
  EXPECT_TRUE(shown.contains(QStringLiteral("not open"))) << shown.toStdString();
  EXPECT_EQ(prompts.shown.at(0).icon, platform::Icon::Error);
  EXPECT_EQ(w.state.phoneReady, 0);  // it stays taken until an operation frees it
  // Stopped by hand so that the step does not run again while the test winds down.
  w.Timer->stop();
  w.state.connectDialog = nullptr;
}

}  // namespace
