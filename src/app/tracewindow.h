// TraceWindow: the protocol trace, every chunk sent to the phone and received from it, with
// its time, its port and its direction, in hex and as text.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTime>
#include <QWidget>
#include <vector>

#include "platform/TComPort.h"

class QPlainTextEdit;
class QTimer;
class QPushButton;

// One chunk as the line carried it: one write, or one arrival of bytes.
struct TraceChunk {
  QTime time;
  QString device;
  platform::Direction direction = platform::Direction::Sent;
  QByteArray bytes;
};

// A heading "hh:mm:ss.zzz  /dev/ttyUSB0  →  10 B" (→ to the phone, ← from it), then the bytes
// in rows of 16: offset, hex, and the printable ASCII characters with a dot for any other byte.
// Ends in a line end.
QString traceChunkText(const TraceChunk& chunk);

// The window's texts in the language in use.
struct TraceCaptions {
  QString title;
  QString save;
  QString clear;
  QString cannotWrite;  // before the path of a file that cannot be written
};

class TraceWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TraceWindow(QWidget* parent = nullptr);

  // The observer a port gets while the trace is on: it records into this window.
  platform::LineObserver observer();
  void record(const QString& device, platform::Direction direction, QByteArrayView bytes);
  const std::vector<TraceChunk>& chunks() const { return chunks_; }
  // The whole trace as the window shows it and a saved file holds it. The view takes new
  // chunks within a tenth of a second, or at once by showPending.
  QString text() const;
  void showPending();

  void clear();
  // Asks for a file through the prompts and writes the trace there as UTF-8, replacing the
  // file whole or not at all; a file that cannot be written is reported with its path.
  void save();
  void setCaptions(const TraceCaptions& captions);

  QPlainTextEdit* view = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* clearButton = nullptr;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::vector<TraceChunk> chunks_;
  QString pending_;  // the text of the chunks the view has still to take
  QTimer* showTimer_ = nullptr;
  QString cannotWrite_;
};
