// Connecting for file or SMS work, disconnecting, the step timer, and the wiring of the
// link, the phone pane, the keys, the popup menu and the speed buttons.
#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include "app/ComPort.h"
#include "app/Unit5.h"
#include "app/channel.h"
#include "contacts/contactspage.h"
#include "jobs/phonelink.h"
#include "obex/packets.h"
#include "platform/Prompts.h"
#include "sms/smspage.h"

namespace {

// The status bar's text after the port name, by the speed of the port.
QString speedSuffix(qint32 baud) { return QStringLiteral(" & ") + TForm5::speedText(baud); }

// The connecting dialog's give-up box: the design's text, and why when the dialog knows.
void showConnectFailed(const TForm3& form, const TForm5& dialog) {
  QString text = form.line(kLineConnectFailed);
  if (!dialog.giveUpReason().isEmpty()) text += u' ' + dialog.giveUpReason();
  platform::prompts().message(text, platform::Icon::Error);
}

}  // namespace

void TForm3::showConnectionState() {
  const bool connected = port->isOpen();
  Pipojit1->setTitle(line(connected ? kLineDisconnect : kLineConnect));
  BackupItem->setEnabled(connected);
  setStatusPanel(0, line(connected ? kLineConnected : kLineNotConnected));
  setStatusPanel(1, connected ? port->portName() + speedSuffix(port->baudRate()) : line(kLineOffline));
}

void TForm3::startExchange(quint8 step) {
  endCommandSession();  // the window's exchanges run on the main port
  state.listingAwaited = false;
  sequence->start(ConnectSequence::Step(step));
  state.phoneReady = 1;
  Timer->start();
}

void TForm3::startConnecting() {
  // The port has just opened: whatever still waited belongs to the line that closed.
  session->answerLost();
  state.listingStopped = false;
  state.listingAwaited = false;
  state.folderAnswerAwaited = false;
  state.folderRefused = false;
  state.pathWalkIndex = 0;
  state.unansweredCount = 0;
  Timer9->stop();
  startWindowNavigation();
}

bool TForm3::runConnectionStep() {
  if (!sequence->atSharedStep()) return false;
  switch (sequence->step()) {
    case ConnectSequence::Step::ToAtMode:
      sendConnectLine(QByteArrayLiteral("AT^SQWE=0"));  // "+++" and the pause go first
      break;
    case ConnectSequence::Step::ToObexMode:
      sendConnectLine(QByteArrayLiteral("AT^SQWE=3"));
      break;
    case ConnectSequence::Step::Connect: {
      const QByteArray packet = obex::ConnectPacket();
      Posli(packet, packet.size() - 1);
      break;
    }
    case ConnectSequence::Step::Walk:
      MOFolderListing();
      break;
    default:
      break;  // no other step is shared
  }
  return true;
}

void TForm3::TimerTimer() {
  if (runConnectionStep()) return;
  switch (sequence->step()) {
    case ConnectSequence::Step::Idle:
      Timer->stop();
      return;
    case ConnectSequence::Step::Listing: {
      state.listingAwaited = true;
      const QByteArray packet = obex::ListingGetPacket();
      Posli(packet, packet.size() - 1);  // the sequence ends with it
      return;
    }
    default:
      runLeftJobStep();
      return;
  }
}

// A job starter's step, counted on to by command lines: the job runs from the main window.
void TForm3::runLeftJobStep() {
  switch (sequence->step()) {
    case ConnectSequence::Step::DeleteOnPhone:
      DeleteOnPhone();
      break;
    case ConnectSequence::Step::UploadFile:
      NahratSoubor();
      break;
    case ConnectSequence::Step::DownloadFile:
      downloadSelectedPhoneRow();
      break;
    case ConnectSequence::Step::RenameOnPhone:
      renamePhoneRow();
      break;
    default:
      break;
  }
}

void TForm3::Przkumnk1Click() {
  if (port->isOpen()) {
    disconnectPhone(true);
    return;
  }
  auto* dialog = new TForm5(*this);
  state.connectDialog = dialog;
  const auto cleanup = qScopeGuard([this, dialog] {
    Timer9->stop();
    Timer->stop();
    phonePane->ListMO()->unsetCursor();
    RefreshPCPaneLayout();
    delete dialog;
    state.connectDialog = nullptr;
  });
  if (dialog->exec() == QDialog::Accepted) {
    state.connectedForFiles = true;
    phonePane->showPathLabel();
    activatePhonePane();
    showConnectionState();
  } else {
    showConnectFailed(*this, *dialog);
    port->close();
  }
}

void TForm3::Ostan1Click() {
  if (port->isOpen()) {
    disconnectPhone(false);
    return;
  }
  auto* dialog = new TForm5(*this);
  state.connectDialog = dialog;
  const auto cleanup = qScopeGuard([this, dialog] {
    RefreshPCPaneLayout();
    delete dialog;
    state.connectDialog = nullptr;
  });
  sequence->start(ConnectSequence::Step::SmsConnect);
  if (dialog->exec() == QDialog::Accepted) {
    showConnectionState();
  } else {
    showConnectFailed(*this, *dialog);
  }
}

void TForm3::disconnectPhone(bool fromExplorerItem) {
  // Nothing goes to the phone first: a phone in OBEX mode stays there until the next
  // connection brings it back with "+++" (and, for file work, "AT^SQWE=0").
  port->close();
  state.connectedForFiles = false;
  clearPhonePane();
  showConnectionState();
  if (fromExplorerItem) activatePCPane();
  Timer->stop();
  // A request still unanswered ends here, so that its watchdog has nothing to report later.
  Timer9->stop();
  smsPage().lineClosed();
  // The contacts' work ends without a word, and their command waiting for its answer with it;
  // whatever else waited goes with the line, so that the next connect finds nothing owed.
  if (contactsPage().busy()) contactsPage().lineClosed();
  session->answerLost();
}

void TForm3::clearPhonePane() {
  phonePane->clearPhonePane();
  state.pathWalkIndex = 0;
}

bool TForm3::refusePhoneCommandOffline() {
  if (connectedForFileWork()) return false;
  platform::prompts().message(line(kLineConnectObexFirst), platform::Icon::Information);
  return true;
}

bool TForm3::connectedForFileWork() const { return state.connectedForFiles && lineOpen(); }

void TForm3::connectPhoneSignals() {
  connect(Przkumnk1, &QAction::triggered, this, guarded([this] { Przkumnk1Click(); }));
  connect(Ostan1, &QAction::triggered, this, guarded([this] { Ostan1Click(); }));
  connect(Timer, &QTimer::timeout, this, guarded([this] { TimerTimer(); }));
  connect(session, &PhoneSession::expired, this, guarded([this] { Timer9Timer(); }));
  // The receive handler sees one whole answer at a time, however the line cut it up: the line
  // hands the session every answer that no job of its own takes, and the session hands the
  // window what no request of its own waits for.
  session->setListener([this](int count) { runGuarded([&] { takeUnpairedAnswer(count); }); },
                       [this](const QByteArray& answer) { runGuarded([&] { takeAnswer(answer); }); });
  connectLink();
  connect(port, &platform::TComPort::lost, this, [this](const QString& why) { VyvolejVyjimku(why); });
  connect(port, &platform::TComPort::incompleteAnswer, this, guarded([this] { answerCutShort(); }));
  connect(port, &platform::TComPort::answerTooLong, this, guarded([this] { answerGivenUp(); }));

  auto guardedKeys = [](auto handler) {
    return [handler](QKeyEvent* event) {
      bool consumed = true;
      runGuarded([&] { consumed = handler(event); });
      return consumed;
    };
  };
  pcPane->listPC()->keyHandler = guardedKeys([this](QKeyEvent* e) { return listPCKeyDown(e); });
  phonePane->ListMO()->keyHandler = guardedKeys([this](QKeyEvent* e) { return ListMOKeyDown(e); });

  connect(Pop1, &QMenu::aboutToShow, this, guarded([this] { Pop1Popup(); }));
  connect(pAktualizovat, &QAction::triggered, this, guarded([this] { refreshCommand(); }));
  connect(pKopirovat, &QAction::triggered, this, guarded([this] { copyCommand(); }));
  connect(pPrejmenovat, &QAction::triggered, this, guarded([this] { renameCommand(); }));
  connect(pNovyadresar, &QAction::triggered, this, guarded([this] { newFolderCommand(); }));
  connect(pSmazat, &QAction::triggered, this, guarded([this] { deleteCommand(); }));

  connect(sbKopirovat, &QToolButton::clicked, this, guarded([this] { copyCommand(); }));
  connect(sbNacist, &QToolButton::clicked, this, guarded([this] { refreshCommand(); }));
  connect(sbPrejmenovat, &QToolButton::clicked, this, guarded([this] { renameCommand(); }));
  connect(sbAdresar, &QToolButton::clicked, this, guarded([this] { newFolderCommand(); }));
  connect(sbSmazat, &QToolButton::clicked, this, guarded([this] { deleteCommand(); }));
}

void TForm3::connectLink() {
  link_->setJobTexts([this](JobHost::Text which) {
    return line(which == JobHost::Text::CannotOpenFile ? kLineCannotOpenFile : kLineCannotDownload);
  });
  link_->setFailurePath([this](const LinkFailure& failure) { takeLinkFailure(failure); });
  // A listing job shows the figures the window knows, and asks for them only where it knows none.
  link_->setFiguresWanted([this](const QStringList&) { return memoryFiguresToAsk().has_value(); });
  connect(link_, &PhoneLink::listingRead, this,
          [this](const QByteArray& text) { runGuarded([&] { showPhoneListing(text); }); });
  connect(link_, &PhoneLink::enteredNewFolder, this,
          [this](const QString& name) { runGuarded([&] { phonePane->enterCreatedFolder(name); }); });
  connect(link_, &PhoneLink::memoryFigureRead, this, [this](obex::Memory memory, obex::Figure figure, quint32 bytes) {
    runGuarded([&] { showMemoryFigure(memory, figure, bytes); });
  });
}
