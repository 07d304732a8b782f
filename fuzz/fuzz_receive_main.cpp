// Fuzz target: the main window's receive handler, fed any bytes in any step. The first byte
// chooses the page and what is open beside the window, the second the command step; the
// rest is the phone's stream, cut into the chunks the line delivers.
//
//   flags bit 0: the SMS page, else the explorer page
//   flags bit 1: explorer: the connecting dialog is open; SMS: the compose window is open
//   flags bit 2: the phone pane shows a subfolder (its listing gets the parent row)
//   flags bit 3: SMS: the page waits for a delete's answer, else for a listing's
//   flags bit 4: explorer: a memory query waits for the card's free size
//
// The SMS page's request goes out as the user sends it (with the pause before each AT line).
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "app/ComPort.h"
#include "app/Unit5.h"
#include "harness.h"
#include "sms/Unit7.h"
#include "sms/smspage.h"

namespace {

// The compose window's line: it writes nothing, and its exchange waits for nothing.
class SilentSender : public MessageSender {
 public:
  bool lineOpen() const override { return true; }
  void send(const SmsRequest&, SmsReplyHandler) override {}
  void leaveMessageText() override {}
  QString serviceCentre() const override { return QStringLiteral("+420603052000"); }
  void setServiceCentre(const QString&, bool) override {}
  void writeSettings(const std::function<void(platform::ConfigStore&)>&) override {}
};

struct MainWindowRig {
  MainWindowRig() : window(nullptr, fuzzing::languageFolder()) {
    window.port->setPortName(line.devicePath());
    fresh = window.state;
  }
  fuzzing::SilentLine line;
  TForm3 window;
  SharedState fresh;  // the state of a window just made
};

MainWindowRig& rig() {
  static MainWindowRig* made = new MainWindowRig;  // kept to the end: Qt tears its widgets down
  return *made;
}

// The window as a fresh one, connected, with a request out to the phone.
void resetWindow(MainWindowRig& r) {
  TForm3& w = r.window;
  w.Timer->stop();
  w.Timer9->stop();
  w.state = r.fresh;
  w.phonePane->ListMO()->clearRows();
  w.smsPage().ListSMS()->clear();
  w.smsPage().lineClosed();
  w.phonePane->Label2()->clear();
  if (!w.port->isOpen()) w.port->open();
  w.state.phoneReady = 0;
  fuzzing::clearPrompts();
  r.line.drain();
}

// The page waits for the answer to a listing, or to the delete of the message it shows.
void startSmsRequest(TForm3& w, bool deleting) {
  SmsPage& page = w.smsPage();
  if (!deleting) {
    page.bNacistClick();
    return;
  }
  page.ListSMS()->setCurrentItem(new QTreeWidgetItem(page.ListSMS(), {QStringLiteral("1")}));
  page.Button6Click();  // the scripted question answers yes
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::startApplication();
  rig();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MainWindowRig& r = rig();
  TForm3& w = r.window;
  resetWindow(r);
  fuzzing::ChunkedStream stream(data, size);
  const std::uint8_t flags = stream.takeByte();
  const std::uint8_t step = stream.takeByte();

  const bool smsPage = flags & 1;
  w.Page->setCurrentWidget(smsPage ? w.TabSheet2 : w.TabSheet1);
  std::unique_ptr<QDialog> besides;
  if (smsPage) startSmsRequest(w, flags & 8);
  w.sequence->start(ConnectSequence::Step(step));  // after the request, whose send counts the step on
  if (flags & 2) {
    if (smsPage) {
      static SilentSender sender;
      auto* compose = new TForm7(sender, w.state.languageLines, &w);
      besides.reset(compose);
      w.smsPage().setComposeWindow(compose);
    } else {
      auto* connecting = new TForm5(w);
      besides.reset(connecting);
      w.state.connectDialog = connecting;
    }
  }
  if (flags & 4) {
    w.phonePane->setPhonePath(QStringList{QStringLiteral("mmc"), QStringLiteral("Hry")});
    w.phonePane->setPhonePathDepth(3);
  }
  if (!smsPage && (flags & 16)) {
    w.state.phoneReady = 1;
    w.ZjistiMMCVelikost();
  }

  while (!stream.atEnd()) {
    const fuzzing::ChunkedStream::Chunk chunk = stream.nextChunk();
    w.port->receiveForTesting(chunk.bytes, chunk.lineQuiet);
    r.line.drain();
  }
  w.port->receiveForTesting({}, true);  // the line goes quiet at last

  w.session->answerLost();  // a query still waiting ends with the input
  w.state.connectDialog = nullptr;
  w.smsPage().setComposeWindow(nullptr);
  besides.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();  // its end is told from the event loop
  return 0;
}
