// The serial component: a port name and speed, open/close, writes, reads and a receive event.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>

#include "core/ByteLine.h"

class QSerialPort;
class QTimer;

namespace platform {

// Raised when the port cannot be opened, written or read; the text says why plainly.
class EComPort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a port could not be opened.
enum class OpenFailure { NoPortName, NoSuchDevice, PermissionDenied, InUse, NotASerialPort, Other };
// The plain text of EComPort for a failed open of `device`; `detail` is the system's own words,
// used for OpenFailure::Other.
QString openFailureMessage(const QString& device, OpenFailure reason, const QString& detail = {});

// How the bytes waiting on the line begin: with a whole answer of `length` bytes, with the
// first part of one, or with bytes that no answer's framing describes.
struct AnswerCut {
  enum class Kind { Whole, Incomplete, Unframed };
  Kind kind = Kind::Unframed;
  qsizetype length = 0;  // of the whole answer
};
// How far the framing has read an answer at the front that is still incomplete, so that the
// next look goes on from there instead of from the answer's first byte: it resumes at `resume`,
// and the bytes from `keep` up to `resume` may be dropped without changing what it finds.
struct FramingProgress {
  qsizetype resume = 0;
  qsizetype keep = 0;
  bool insideLine = false;  // `resume` lies inside a line too long to be a result code
  // The answer passed its cap and is being passed over: a line that begins as a command's echo
  // ends it too, since the phone has gone on to the next command.
  bool givenUp = false;
};
// Tells how the waiting bytes begin; the protocol above the port knows its answers' framing.
// `progress` (null: none kept) belongs to the answer at the front: the port starts it afresh
// whenever bytes leave the front.
using AnswerFraming = std::function<AnswerCut(QByteArrayView waiting, FramingProgress* progress)>;

// Which way a chunk went on the line: from this side to the phone, or from the phone.
enum class Direction { Sent, Received };
// Sees every chunk as it is written to the line or read from it, with the device it went
// through. An empty observer costs one test per chunk.
using LineObserver = std::function<void(const QString& device, Direction direction, QByteArrayView bytes)>;

// A phone thinks between answers, not inside one: at 115 200 Bd a byte comes every 0.09 ms, so an
// answer that has begun and then brings no byte for this long has stopped short of its end.
inline constexpr int kAnswerGapMs = 5000;
// The most an answer may grow to before its end, and the longest it may take: the phone's
// longest answers, a full message store, are some 100 KB and take about a minute at 14 400 Bd.
// An answer past either is given up: it never decides how much memory the program uses, nor
// holds the line for ever.
inline constexpr qsizetype kMostAnswerBytes = 4 * 1024 * 1024;
inline constexpr int kLongestAnswerMs = 120000;

// 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS off.
// The receive event fires on the GUI thread. With a framing set, it fires once for each whole
// answer, however many pieces the line delivered it in, and bytes that fit no framing are
// handed over once the line has been quiet for quietInterval() milliseconds. Without one,
// everything is handed over by that quiet-line rule. An answer that is still incomplete after
// kAnswerGapMs without a byte is dropped, so that the line starts clean, and incompleteAnswer
// says so. An answer that passes kMostAnswerBytes or kLongestAnswerMs before its end is given
// up, and answerTooLong says so: its bytes are dropped, also those still to come up to its end
// (or to the next echo, or to the answer gap), and none of it is handed over.
class TComPort : public QObject, public ByteLine {
  Q_OBJECT
 public:
  explicit TComPort(QObject* parent = nullptr);
  ~TComPort() override;

  // A port name as the system lists it ("ttyUSB0") or a full device path. A new name
  // given while the port is open reopens it there (outside an update at once, else at endUpdate).
  void setPortName(const QString& name);
  QString portName() const { return portName_; }
  // Applied to an open port at once (outside an update); throws EComPort when a real port
  // refuses the speed.
  void setBaudRate(qint32 baud);
  qint32 baudRate() const { return baudRate_; }

  // Between these two, name and speed changes are only recorded; endUpdate applies them.
  void beginUpdate();
  void endUpdate();

  void open();   // throws EComPort with a readable reason; does nothing when already open
  void close();  // never throws; bytes not yet read are dropped
  bool isOpen() const override;

  void writeText(const QByteArray& text);             // throws EComPort
  void writeBytes(const QByteArray& bytes) override;  // throws EComPort
  QByteArray readText(int count) override;            // up to `count` waiting bytes (none when closed)
  // The bytes ready to be handed over (0 when closed): with a framing, the length of the whole
  // answer that the waiting bytes begin with, 0 while it is still incomplete, and unframed
  // bytes once the line is quiet; without one, every byte received and not yet read.
  int waitingCount() override;
  // Whether the waiting bytes begin an answer whose rest has not come yet (with a framing).
  bool answerUnderWay() override;

  void setFraming(AnswerFraming framing);
  // Set to an empty function to stop watching.
  void setObserver(LineObserver observer);
  const LineObserver& observer() const { return observer_; }
  // The full device path that the port name stands for ("ttyUSB0" → "/dev/ttyUSB0").
  QString devicePath() const;

  void setQuietInterval(int milliseconds);
  int quietInterval() const { return quietMs_; }
  // The caps on an answer under way (kMostAnswerBytes, kLongestAnswerMs); a test lowers them.
  void setAnswerCaps(qsizetype bytes, int milliseconds);

  // For the fuzz targets, which feed the receive handlers without a far end on the line:
  // takes `bytes` as if they had just arrived on the open port and hands over at once what
  // the port would hand over, the whole answers, and with `lineQuiet` the rest as after a
  // quiet line.
  void receiveForTesting(QByteArrayView bytes, bool lineQuiet);

 signals:
  void rxChar(int count);
  // The device went away while the port was open; the port is closed already.
  void lost(const QString& why);
  // An answer stopped short: kAnswerGapMs went by without a byte; its bytes are gone.
  void incompleteAnswer(int droppedBytes);
  // An answer passed its cap on size or time before its end and was given up. Said from the
  // event loop, never from inside a read.
  void answerTooLong(qsizetype droppedBytes);
  // Bytes came from the far end (whole answers or not).
  void bytesArrived();

 private:
  void noticeError(int error);
  void collectIncoming();
  // Fetches what the device holds without waiting, also when the event loop has not run since
  // it came (a handler that paused).
  void takeWhatTheDeviceHolds();
  void dropIncompleteAnswer();
  // The caps: an answer under way that grew or lasted too long is given up.
  void watchAnswerSize();
  void answerTookTooLong();
  void giveUpAnswer();
  // Reads what came of an answer given up for its end, and drops it.
  void passGivenUpAnswer();
  // The bytes at the front left: the framing starts afresh on the next answer.
  void frontTaken();
  // Runs the answer-gap timer exactly while an answer is under way; an arrival restarts it.
  void watchAnswerGap(bool arrival);
  void emitReceived();
  void deliverWholeAnswers();
  AnswerCut cutWaiting() const;
  void applySettings();
  void applyBaudRate();
  void writeAll(const QByteArray& bytes);
  [[noreturn]] void throwOpenFailure(const QString& device);

  QSerialPort* serial_ = nullptr;
  QTimer* quietTimer_ = nullptr;
  QTimer* deliverTimer_ = nullptr;     // hands whole answers over from the event loop, not from inside a read
  QTimer* answerGapTimer_ = nullptr;   // restarted by every arrival
  QTimer* answerTimeTimer_ = nullptr;  // started when an answer begins
  QTimer* tooLongTimer_ = nullptr;     // says answerTooLong from the event loop
  AnswerFraming framing_;
  mutable FramingProgress progress_;  // of the answer at the front
  bool givingUp_ = false;             // the answer at the front passed its cap
  qsizetype droppedTooLong_ = 0;
  qsizetype mostAnswerBytes_ = kMostAnswerBytes;
  LineObserver observer_;
  QByteArray received_;
  QString portName_;
  QString openedDevice_;  // the device the open port was opened on
  qint32 baudRate_ = 14400;
  int updateDepth_ = 0;
  int quietMs_ = 5;
};

}  // namespace platform
