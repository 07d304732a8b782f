// The serial component over Qt SerialPort: fixed 8N1 line, whole answers per receive event.
#include "platform/TComPort.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {

// The phone's longest answers are a little over 4 KB; the design asks for 64 KB buffers.
constexpr qint64 kMinimumReadBuffer = 65534;

bool isPseudoTerminal(const QString& device) { return device.startsWith(QLatin1String("/dev/pts/")); }

bool isCharacterDevice(const QString& device) {
  struct stat info {};
  return ::stat(QFile::encodeName(device).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool mayReadAndWrite(const QString& device) {
  return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
}

EComPort portError(const QString& text) { return EComPort(text.toStdString()); }

// Time for `bytes` to leave at `baud` (10 bits a byte), twice over, plus a margin for the
// line to start moving. A port that takes longer than this is not sending at all.
int writeTimeoutMs(qsizetype bytes, qint32 baud) {
  const qint64 lineMs = baud > 0 ? bytes * 10 * 1000 / baud : 0;
  return static_cast<int>(std::min<qint64>(2 * lineMs + 2000, 60000));
}

}  // namespace

QString openFailureMessage(const QString& device, OpenFailure reason, const QString& detail) {
  if (reason == OpenFailure::NoPortName) return QStringLiteral("The port could not be opened: no port name is set");
  const QString head = QStringLiteral("Port %1 could not be opened: ").arg(device);
  switch (reason) {
    case OpenFailure::NoSuchDevice:
      return head + QStringLiteral("no such device");
    case OpenFailure::PermissionDenied:
      return head + QStringLiteral("permission denied (the user must be a member of the dialout group)");
    case OpenFailure::InUse:
      return head + QStringLiteral("it is in use by another program");
    case OpenFailure::NotASerialPort:
      return head + QStringLiteral("it is not a serial port");
    case OpenFailure::NoPortName:
    case OpenFailure::Other:
      break;
  }
  return head + (detail.isEmpty() ? QStringLiteral("unknown error") : detail);
}

TComPort::TComPort(QObject* parent)
    : QObject(parent),
      serial_(new QSerialPort(this)),
      quietTimer_(new QTimer(this)),
      deliverTimer_(new QTimer(this)),
      answerGapTimer_(new QTimer(this)),
      answerTimeTimer_(new QTimer(this)),
      tooLongTimer_(new QTimer(this)) {
  quietTimer_->setSingleShot(true);
  quietTimer_->setTimerType(Qt::PreciseTimer);
  quietTimer_->setInterval(quietMs_);
  deliverTimer_->setSingleShot(true);
  deliverTimer_->setInterval(0);
  answerGapTimer_->setSingleShot(true);
  answerGapTimer_->setInterval(kAnswerGapMs);
  answerTimeTimer_->setSingleShot(true);
  answerTimeTimer_->setInterval(kLongestAnswerMs);
  tooLongTimer_->setSingleShot(true);
  tooLongTimer_->setInterval(0);
  connect(serial_, &QSerialPort::readyRead, this, &TComPort::collectIncoming);
  connect(quietTimer_, &QTimer::timeout, this, &TComPort::emitReceived);
  connect(deliverTimer_, &QTimer::timeout, this, &TComPort::deliverWholeAnswers);
  connect(answerGapTimer_, &QTimer::timeout, this, &TComPort::dropIncompleteAnswer);
  connect(answerTimeTimer_, &QTimer::timeout, this, &TComPort::answerTookTooLong);
  connect(tooLongTimer_, &QTimer::timeout, this, [this] { emit answerTooLong(droppedTooLong_); });
  connect(serial_, &QSerialPort::errorOccurred, this, &TComPort::noticeError);
}

// A device that went away (a USB adapter pulled out, a Bluetooth link dropped) cannot come
// back under the open handle: the port closes and says so once.
void TComPort::noticeError(int error) {
  // A pulled USB adapter reports a resource error; a line whose other end closed (a
  // pseudo-terminal, an rfcomm link) fails every read.
  const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
  if (!gone || !serial_->isOpen()) return;
  const QString device = openedDevice_.isEmpty() ? devicePath() : openedDevice_;
  close();
  emit lost(QStringLiteral("Port %1 is gone (the cable or the device was disconnected)").arg(device));
}

void TComPort::setFraming(AnswerFraming framing) { framing_ = std::move(framing); }

void TComPort::setObserver(LineObserver observer) { observer_ = std::move(observer); }

TComPort::~TComPort() { close(); }

QString TComPort::devicePath() const {
  const QString name = portName_.trimmed();
  if (name.isEmpty()) return QString();
  const QString path = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
  // A link (one the emulator made, or /dev/serial/by-id/…) stands for its device, so that
  // the lock taken on open is the same whichever name the user chose.
  const QString target = QFileInfo(path).canonicalFilePath();
  return target.isEmpty() ? path : target;
}

void TComPort::setPortName(const QString& name) {
  portName_ = name;
  if (updateDepth_ == 0) applySettings();
}

void TComPort::setBaudRate(qint32 baud) {
  baudRate_ = baud;
  if (updateDepth_ == 0) applySettings();
}

void TComPort::beginUpdate() { ++updateDepth_; }

void TComPort::endUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) applySettings();
}

void TComPort::applySettings() {
  if (!isOpen()) return;  // a closed port takes its settings when it opens
  if (devicePath() != openedDevice_) {
    close();
    open();
  } else {
    applyBaudRate();
  }
}

void TComPort::applyBaudRate() {
  if (serial_->setBaudRate(baudRate_)) return;
  serial_->clearError();
  // A pseudo-terminal has no line, so its speed is only a number; a refusal there
  // (some kernels reject rates outside the standard table) changes nothing that matters.
  if (isPseudoTerminal(openedDevice_)) return;
  throw portError(QStringLiteral("Port %1 does not accept %2 Bd").arg(openedDevice_).arg(baudRate_));
}

void TComPort::open() {
  if (isOpen()) return;
  const QString device = devicePath();
  if (device.isEmpty()) throw portError(openFailureMessage(device, OpenFailure::NoPortName));
  if (!QFileInfo::exists(device)) throw portError(openFailureMessage(device, OpenFailure::NoSuchDevice));

  serial_->setPortName(device);
  if (!serial_->open(QIODevice::ReadWrite)) throwOpenFailure(device);
  openedDevice_ = device;
  received_.clear();
  frontTaken();

  serial_->setDataBits(QSerialPort::Data8);
  serial_->setParity(QSerialPort::NoParity);
  serial_->setStopBits(QSerialPort::OneStop);
  serial_->setFlowControl(QSerialPort::NoFlowControl);
  if (serial_->readBufferSize() != 0 && serial_->readBufferSize() < kMinimumReadBuffer)
    serial_->setReadBufferSize(kMinimumReadBuffer);
  try {
    applyBaudRate();
  } catch (...) {
    close();
    throw;
  }
  // A pseudo-terminal and some adapters have no modem lines; holding them off is then moot.
  serial_->setDataTerminalReady(false);
  serial_->setRequestToSend(false);
  serial_->clearError();
}

void TComPort::throwOpenFailure(const QString& device) {
  const QSerialPort::SerialPortError error = serial_->error();
  const QString detail = serial_->errorString();
  serial_->clearError();
  OpenFailure reason = OpenFailure::Other;
  if (error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device))
    reason = OpenFailure::NoSuchDevice;
  else if (!isCharacterDevice(device) || error == QSerialPort::UnsupportedOperationError)
    reason = OpenFailure::NotASerialPort;
  else if (!mayReadAndWrite(device))
    reason = OpenFailure::PermissionDenied;
  else if (error == QSerialPort::PermissionError)
    reason = OpenFailure::InUse;  // readable and writable, yet locked or held exclusively
  throw portError(openFailureMessage(device, reason, detail));
}

void TComPort::close() {
  quietTimer_->stop();
  deliverTimer_->stop();
  answerGapTimer_->stop();
  answerTimeTimer_->stop();
  tooLongTimer_->stop();
  received_.clear();
  frontTaken();
  openedDevice_.clear();
  if (serial_->isOpen()) serial_->close();
  serial_->clearError();
}

bool TComPort::isOpen() const { return serial_->isOpen(); }

void TComPort::writeText(const QByteArray& text) { writeAll(text); }

void TComPort::writeBytes(const QByteArray& bytes) { writeAll(bytes); }

// Hands every byte to the system before returning, so that a fixed pause after a write
// (the design's 20 ms after "+++") really comes after the bytes left.
void TComPort::writeAll(const QByteArray& bytes) {
  const QString device = openedDevice_.isEmpty() ? devicePath() : openedDevice_;
  if (!isOpen()) throw portError(QStringLiteral("Port %1 is not open").arg(device));
  if (bytes.isEmpty()) return;
  // A failed write leaves nothing behind to go out ahead of the next one.
  const auto fail = [&](const QString& why) {
    serial_->clear(QSerialPort::Output);
    serial_->clearError();
    return portError(QStringLiteral("Writing to port %1 failed: %2").arg(device, why));
  };
  if (serial_->write(bytes) != bytes.size()) throw fail(serial_->errorString());
  if (observer_) observer_(openedDevice_, Direction::Sent, bytes);
  serial_->flush();
  const QDeadlineTimer deadline(writeTimeoutMs(bytes.size(), baudRate_));
  while (serial_->bytesToWrite() > 0) {
    const int waitMs = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
    if (serial_->waitForBytesWritten(waitMs)) continue;
    const QSerialPort::SerialPortError error = serial_->error();
    if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) throw fail(serial_->errorString());
    if (deadline.hasExpired()) throw fail(QStringLiteral("the line does not take any more data"));
  }
}

QByteArray TComPort::readText(int count) {
  if (!isOpen() || count <= 0) return QByteArray();
  collectIncoming();
  const QByteArray taken = received_.left(count);
  received_.remove(0, taken.size());
  if (!taken.isEmpty()) frontTaken();
  watchAnswerGap(false);
  return taken;
}

int TComPort::waitingCount() {
  if (!isOpen()) return 0;
  takeWhatTheDeviceHolds();
  collectIncoming();
  if (!framing_) return static_cast<int>(received_.size());
  if (givingUp_) return 0;
  const AnswerCut cut = cutWaiting();
  switch (cut.kind) {
    case AnswerCut::Kind::Whole:
      return static_cast<int>(cut.length);
    case AnswerCut::Kind::Incomplete:
      return 0;
    case AnswerCut::Kind::Unframed:
      break;
  }
  return quietTimer_->isActive() ? 0 : static_cast<int>(received_.size());
}

bool TComPort::answerUnderWay() {
  if (!isOpen() || !framing_) return false;
  takeWhatTheDeviceHolds();
  collectIncoming();
  return !givingUp_ && !received_.isEmpty() && cutWaiting().kind == AnswerCut::Kind::Incomplete;
}

void TComPort::setQuietInterval(int milliseconds) {
  quietMs_ = std::max(0, milliseconds);
  quietTimer_->setInterval(quietMs_);
}

void TComPort::setAnswerCaps(qsizetype bytes, int milliseconds) {
  mostAnswerBytes_ = std::max<qsizetype>(1, bytes);
  answerTimeTimer_->setInterval(std::max(1, milliseconds));
}

AnswerCut TComPort::cutWaiting() const {
  if (received_.isEmpty()) return {AnswerCut::Kind::Incomplete, 0};
  return framing_ ? framing_(received_, &progress_) : AnswerCut{};
}

// Every arrival restarts the quiet timer; a whole answer is handed over as soon as the event
// loop runs again.
void TComPort::collectIncoming() {
  const QByteArray incoming = serial_->readAll();
  if (incoming.isEmpty()) return;
  if (observer_) observer_(openedDevice_, Direction::Received, incoming);
  received_.append(incoming);
  if (givingUp_)
    passGivenUpAnswer();
  else
    watchAnswerSize();
  quietTimer_->start();
  if (framing_) deliverTimer_->start();
  watchAnswerGap(true);
  emit bytesArrived();
}

// Bytes that have reached the device count as waiting, as in a driver's input buffer: a
// handler that paused and then asks sees the answers that came meanwhile.
void TComPort::takeWhatTheDeviceHolds() {
  if (serial_->waitForReadyRead(0)) return;  // its readyRead has collected them
  if (serial_->error() == QSerialPort::TimeoutError) serial_->clearError();
}

void TComPort::watchAnswerGap(bool arrival) {
  const bool underWay = framing_ && !received_.isEmpty() && cutWaiting().kind == AnswerCut::Kind::Incomplete;
  if (!underWay) {
    answerGapTimer_->stop();
    answerTimeTimer_->stop();
    return;
  }
  if (arrival || !answerGapTimer_->isActive()) answerGapTimer_->start();
  if (!givingUp_ && !answerTimeTimer_->isActive()) answerTimeTimer_->start();
}

void TComPort::frontTaken() { progress_ = FramingProgress{}; }

void TComPort::watchAnswerSize() {
  if (givingUp_ || received_.size() <= mostAnswerBytes_) return;
  if (cutWaiting().kind == AnswerCut::Kind::Whole) return;  // handed over in a moment
  giveUpAnswer();
}

// The answer has been under way for the longest an answer may take.
void TComPort::answerTookTooLong() {
  takeWhatTheDeviceHolds();
  collectIncoming();
  if (givingUp_ || received_.isEmpty() || cutWaiting().kind != AnswerCut::Kind::Incomplete) return;
  giveUpAnswer();
  watchAnswerGap(false);
}

void TComPort::giveUpAnswer() {
  droppedTooLong_ = received_.size();
  givingUp_ = true;
  progress_.givenUp = true;
  answerTimeTimer_->stop();
  passGivenUpAnswer();
  tooLongTimer_->start();
}

// Only the few bytes the framing still needs are kept, so that the rest of an answer that never
// ends costs no memory; its end, once it comes, frees the line for the next answer.
void TComPort::passGivenUpAnswer() {
  const AnswerCut cut = cutWaiting();
  switch (cut.kind) {
    case AnswerCut::Kind::Whole:
      received_.remove(0, cut.length);
      break;
    case AnswerCut::Kind::Unframed:
      received_.clear();
      break;
    case AnswerCut::Kind::Incomplete:
      if (progress_.resume > progress_.keep) {
        received_.remove(progress_.keep, progress_.resume - progress_.keep);
        progress_.resume = progress_.keep;
      }
      return;
  }
  givingUp_ = false;
  frontTaken();
}

// The line has brought no byte for kAnswerGapMs. An answer that has begun by now will not be
// finished: what came of it goes, and the next answer finds the line clean.
void TComPort::dropIncompleteAnswer() {
  takeWhatTheDeviceHolds();
  collectIncoming();
  if (answerGapTimer_->isActive() || received_.isEmpty() || cutWaiting().kind != AnswerCut::Kind::Incomplete) return;
  const int dropped = static_cast<int>(received_.size());
  const bool toldAlready = givingUp_;  // an answer given up ends here without a second word
  received_.clear();
  givingUp_ = false;
  frontTaken();
  quietTimer_->stop();
  answerTimeTimer_->stop();
  if (!toldAlready) emit incompleteAnswer(dropped);
}

void TComPort::deliverWholeAnswers() {
  while (isOpen() && !givingUp_) {
    const AnswerCut cut = cutWaiting();
    if (cut.kind != AnswerCut::Kind::Whole) return;
    const qsizetype before = received_.size();
    emit rxChar(static_cast<int>(cut.length));
    if (received_.size() == before) return;  // the handler left it waiting
  }
}

void TComPort::receiveForTesting(QByteArrayView bytes, bool lineQuiet) {
  if (!isOpen()) return;
  received_.append(bytes);
  if (givingUp_)
    passGivenUpAnswer();
  else
    watchAnswerSize();
  if (framing_) deliverWholeAnswers();
  if (lineQuiet) emitReceived();
}

// The line has been quiet: bytes that fit no framing are handed over as they stand. An
// incomplete answer goes on waiting for its rest (or for the answer gap to end it).
void TComPort::emitReceived() {
  if (received_.isEmpty() || givingUp_) return;
  switch (cutWaiting().kind) {
    case AnswerCut::Kind::Whole:
      deliverWholeAnswers();
      return;
    case AnswerCut::Kind::Incomplete:
      return;
    case AnswerCut::Kind::Unframed:
      break;
  }
  emit rxChar(static_cast<int>(received_.size()));
}

}  // namespace platform
