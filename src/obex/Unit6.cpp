// TForm6: the transfer dialog's window, its port, its step timer, its watchdog and its
// receive handler for every answer but file data.
#include "obex/Unit6.h"

#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>

#include "app/ComPort.h"
#include "core/paths.h"
#include "link/channel.h"
#include "link/framing.h"
#include "link/steps.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

constexpr QSize kDesignedSize(394, 119);
constexpr QPoint kSourcePlace(8, 16);
constexpr QPoint kTargetPlace(9, 40);
constexpr QRect kProgressPlace(24, 64, 337, 17);
constexpr int kStepMs = 30;
constexpr int kFirstWatchdogMs = 600;
constexpr int kWatchdogAfterExpiryMs = 700;
constexpr int kLabelMargin = 80;     // the dialog is at least this much wider than a label
constexpr int kProgressMargin = 58;  // the bar is this much narrower than the dialog
constexpr int kEchoLength = 10;      // an echoed AT line: the answer is still to come
constexpr int kHalfway = 50;         // where a one-packet job's bar starts
constexpr int kNoteGap = 8;          // between the bar and the note below it, and below the note
const QString kSixBlanks = QStringLiteral("      ");
constexpr quint8 kContinueCode = 0x90;
constexpr quint8 kSuccessCode = 0xA0;

// A whole OBEX response (its length field counts exactly its bytes) whose code is neither
// "continue" nor "success": the phone will not do what was asked.
bool isRefusal(QByteArrayView answer) {
  if (answer.size() < 3) return false;
  const auto byte = [&](qsizetype i) { return static_cast<quint8>(answer[i]); };
  if ((byte(1) << 8 | byte(2)) != answer.size()) return false;
  return byte(0) != kContinueCode && byte(0) != kSuccessCode;
}

}  // namespace

TForm6::TForm6(TForm3& form)
    : FormDialog(&form),
      ComPort1(new platform::TComPort(this)),
      Timer1(new QTimer(this)),
      TimerOK(new QTimer(this)),
      SilenceTimer(new QTimer(this)),
      form_(form) {
  SharedState& s = form_.state;
  buildControls();
  connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
  connect(TimerOK, &QTimer::timeout, this, guarded([this] { TimerOKTimer(); }));
  connect(ComPort1, &platform::TComPort::rxChar, this,
          [this](int count) { runGuarded([&] { ComPort1RxChar(count); }); });
  connect(ComPort1, &platform::TComPort::lost, this, [this](const QString& why) { form_.VyvolejVyjimku(why); });
  connect(ComPort1, &platform::TComPort::incompleteAnswer, this, guarded([this] { form_.answerCutShort(); }));
  connect(ComPort1, &platform::TComPort::bytesArrived, this, [this] { phoneSpoke(); });
  connect(SilenceTimer, &QTimer::timeout, this, [this] { showSilenceNote(); });

  s.awaitingFileHeader = true;
  s.timeoutCount = 0;
  s.phoneTargetPath = phonePathLabel(form_.phonePane->phonePath());
  replacing_ = s.uploadJob && s.replaceOnPhone;

  ComPort1->setPortName(form_.port->portName());
  ComPort1->setBaudRate(form_.port->baudRate());
  ComPort1->setObserver(form_.port->observer());  // the protocol trace, when it is on
  s.commandStep = MainStep::kToAtMode;
  try {
    ComPort1->open();
    portOpened_ = true;
  } catch (const platform::EComPort& error) {
    platform::prompts().message(QString::fromLocal8Bit(error.what()), platform::Icon::Error);
    return;
  }

  chooseCaptionAndLabels();
  fitWidthToLabels();
  s.phoneReady = 1;
  ProgressBar1->setFixedWidth(width() - kProgressMargin);
  TimerOK->start();
  Timer1->start();
  SilenceTimer->start();
  stepSoon();  // the line is free: the first step need not wait for the first tick
}

TForm6::~TForm6() {
  form_.state.deleteJob = 0;
  form_.state.downloadJob = 0;
  form_.RefreshPCPaneLayout();
}

void TForm6::buildControls() {
  QFont plain = form_.font();  // the main window's 8-point face, without its bold
  plain.setBold(false);
  setFont(plain);
  setWindowTitle(QStringLiteral("Kopíruji..."));
  setWindowFlag(Qt::Tool);
  resize(kDesignedSize);
  setMinimumSize(kDesignedSize);
  Label2 = new QLabel(this);
  Label2->move(kSourcePlace);
  Label1 = new QLabel(this);
  Label1->move(kTargetPlace);
  for (QLabel* label : {Label2, Label1}) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(kProgressPlace);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  Label3 = new QLabel(this);
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setWordWrap(true);
  Label3->hide();
  SilenceTimer->setSingleShot(true);
  SilenceTimer->setInterval(kSilenceMs);
  Timer1->setInterval(kStepMs);
  TimerOK->setInterval(kFirstWatchdogMs);
  // The watchdog also times the pause after an upload's last packet: a coarse timer would
  // end it up to 5 % early or late.
  TimerOK->setTimerType(Qt::PreciseTimer);
  // Like the main window's, its receive handler sees one whole answer at a time.
  ComPort1->setFraming(cutFirstAnswer);
}

void TForm6::chooseCaptionAndLabels() {
  SharedState& s = form_.state;
  const QString folders = phonePathLabel(form_.phonePane->phonePath());
  const auto text = [&](int line, const QString& rest) { return form_.line(line) + kSixBlanks + rest; };
  if (s.downloadJob) {
    downloadMark = true;
    setWindowTitle(form_.line(kLineDownloading));
    s.downloadJob = 0;
    s.awaitingFileHeader = true;
    Label1->setText(text(kLineTo, form_.pcPane->currentPCPath()));
    Label2->setText(text(kLineFrom, folders + s.downloadName));
  } else if (s.deleteJob == 1) {
    setWindowTitle(form_.line(kLineDeletingOnPhone));
    Label1->setText(text(kLineFrom, folders + s.phoneDeleteName));
  } else if (s.renameJob == 1) {
    setWindowTitle(form_.line(kLineRenamingOnPhone));
    Label2->setText(text(kLineFrom, folders + s.renameOldName));
    Label1->setText(text(kLineNewName, folders + s.renameNewName));
    ProgressBar1->setValue(kHalfway);
    s.phoneTargetPath += s.renameNewName;
  } else if (s.newFolderJob) {
    setWindowTitle(form_.line(kLineCreatingFolder));
    Label1->setText(folders + s.newFolderName);
    ProgressBar1->setValue(kHalfway);
  } else {
    Label2->setText(text(kLineFrom, form_.pcPane->currentPCPath() + s.uploadName));
    Label1->setText(text(kLineTo, folders));
    setWindowTitle(form_.line(kLineUploading));
    s.phoneTargetPath += s.uploadName;
  }
  Label1->adjustSize();
  Label2->adjustSize();
}

void TForm6::fitWidthToLabels() {
  for (const QLabel* label : {Label2, Label1})
    if (width() < label->width() + kLabelMargin) resize(label->width() + kLabelMargin, height());
}

// The note goes below the bar, across the window, which grows to hold it.
void TForm6::showSilenceNote() {
  if (Label3->isVisible()) return;
  Label3->setText(form_.line(kLineTransferWaiting));
  const int top = kProgressPlace.bottom() + kNoteGap;
  const int width = this->width() - 2 * kSourcePlace.x();
  Label3->setGeometry(kSourcePlace.x(), top, width, Label3->heightForWidth(width));
  Label3->show();
  resize(this->width(), std::max(height(), Label3->geometry().bottom() + kNoteGap));
}

void TForm6::phoneSpoke() {
  Label3->hide();
  if (ComPort1->isOpen()) SilenceTimer->start();
}

void TForm6::Timer1Timer() {
  stepQueued_ = false;
  if (form_.state.phoneReady == 0) return;
  TimerOK->stop();
  runStep();
}

void TForm6::runStep() {
  SharedState& s = form_.state;
  if (form_.runConnectionStep(s.commandStep)) return;  // steps 1 to 4 are the main window's
  switch (s.commandStep) {
    case DialogStep::kDone:
      Timer1->stop();
      endRun(TransferResult::kOk);
      break;
    case DialogStep::kListing: {
      if ((s.uploadJob || s.deleteJob) && !form_.phonePane->phonePath().isEmpty()) {
        if (form_.phonePane->phonePath().first() == QStringLiteral("mmc"))
          form_.ZjistiMMCVelikost();
        else if (form_.phonePane->phonePath().first() == QStringLiteral("user"))
          form_.ZjistiUSERVelikost();
        if (!ComPort1->isOpen() || s.commandStep != DialogStep::kListing) return;  // the query failed
      }
      const QByteArray packet = obex::ListingGetPacket();
      form_.Posli(packet, packet.size() - 1);  // Posli turns step 5 into 0
      break;
    }
    case DialogStep::kUploadFirst:
      NahratObsah(form_.pcPane->currentPCPath() + s.uploadName);
      break;
    case DialogStep::kUploadNext:
      DokoncitObsah();
      break;
    case DialogStep::kUploadAttributes:
      PoslatAtributy();
      break;
    case DialogStep::kMove:
      presunout();
      break;
    case DialogStep::kDelete:
      MOSmazat(s.phoneDeleteName);
      break;
    case DialogStep::kDownload:
      StahnoutSoubor();
      break;
    case DialogStep::kNewFolder:
      NovyFolder();
      break;
    case DialogStep::kRemoveTemporary:
      removeTemporaryObject();
      break;
    case DialogStep::kRefusedEnd:
      endRun(TransferResult::kRefused);
      break;
    default:
      break;
  }
}

void TForm6::stepSoon() {
  if (stepQueued_ || !Timer1->isActive()) return;
  stepQueued_ = true;
  QTimer::singleShot(0, this, guarded([this] {
                       if (stepQueued_ && Timer1->isActive()) Timer1Timer();
                     }));
}

void TForm6::ComPort1RxChar(int count) {
  SharedState& s = form_.state;
  if (count == 0) return;
  s.timeoutCount = 0;
  TimerOK->stop();
  if (s.downloadJob) {
    takeDownloadAnswer(count);
    return;
  }
  form_.PortRxChar(count);
  if (s.transferDialog != this || !ComPort1->isOpen()) return;  // the failure path ran
  TimerOK->stop();
  if (count == kEchoLength || !s.listingBuffer.isEmpty()) {
    TimerOK->start();  // with the interval last set
  } else {
    s.phoneReady = 1;
    stepSoon();
  }
}

void TForm6::sendJobRequest(const QByteArray& packet, int watchdogMs) {
  form_.state.phoneReady = 0;
  awaitingJobAnswer_ = true;
  if (watchdogMs > 0)
    sendOnLine(form_.lineInUse(), packet, watchdogMs);
  else
    form_.lineInUse().port->writeBytes(packet);
}

void TForm6::takeJobAnswer(QByteArrayView answer) {
  if (!awaitingJobAnswer_) return;  // the walk's and the listing's answers are not the job's
  awaitingJobAnswer_ = false;
  if (!isRefusal(answer)) {
    if (oldFileDeleted_) oldFileGone_ = true;
    return;
  }
  // The rest of the job is not sent; the step timer goes on from the freed line. Once the
  // replaced file is gone, the temporary object is the only copy left, and it stays.
  const bool removeTemporary = uploading_ && !oldFileGone_;
  form_.state.commandStep = removeTemporary ? DialogStep::kRemoveTemporary : DialogStep::kRefusedEnd;
}

void TForm6::TimerOKTimer() {
  SharedState& s = form_.state;
  if (downloadMark) {
    const int waiting = ComPort1->waitingCount();
    if (waiting > 0) {
      TimerOK->stop();
      ComPort1RxChar(waiting);
    }
    return;  // a download's wait is not counted and goes on
  }
  if (ComPort1->answerUnderWay()) {
    // The phone has begun to answer: its answer ends whole or cut short, not by this timer.
    TimerOK->stop();
    return;
  }
  ++s.timeoutCount;
  TimerOK->setInterval(kWatchdogAfterExpiryMs);
  s.phoneReady = 1;
  ComPort1RxChar(ComPort1->waitingCount());
  TimerOK->stop();
  stepSoon();
}

void TForm6::FormClose() {
  Timer1->stop();
  TimerOK->stop();
  SilenceTimer->stop();
  uploadFile_.close();
  downloadFile_.reset();  // an unfinished download's temporary file goes with its data
  ComPort1->close();
  form_.state.pathWalkIndex = 0;
}

void TForm6::reject() { endRun(TransferResult::kCancel); }

void TForm6::endRun(int result) {
  Timer1->stop();
  TimerOK->stop();
  downloadFile_.reset();
  SilenceTimer->stop();
  done(result);
}

void TForm6::failStep(const QString& message, const char* tag) {
  form_.VyvolejVyjimku(message + u' ' + QLatin1String(tag));
}

void TForm6::showProgress(qint64 position) {
  // The bar counts in ints: a file beyond their range is shown in kilobytes.
  const qint64 maximum = std::max(uploadSize_, downloadSize_);
  const int shift = maximum > std::numeric_limits<int>::max() ? 10 : 0;
  ProgressBar1->setRange(0, static_cast<int>(maximum >> shift));
  ProgressBar1->setValue(static_cast<int>(position >> shift));
}
