// The serial component: a port name and speed, open/close, writes, reads and a receive event.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <stdexcept>

class QSerialPort;
class QTimer;

namespace platform {

// Raised when the port cannot be opened, written or read; the text says why plainly.
class EComPort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS off.
// The receive event fires on the GUI thread once the line has been quiet for
// quietInterval() milliseconds, so one event carries one whole answer.
class TComPort : public QObject {
  Q_OBJECT
 public:
  explicit TComPort(QObject* parent = nullptr);
  ~TComPort() override;

  // A port name as the system lists it ("ttyUSB0") or a full device path.
  void setPortName(const QString& name);
  QString portName() const { return portName_; }
  void setBaudRate(qint32 baud);
  qint32 baudRate() const { return baudRate_; }

  // Between these two, name and speed changes are only recorded; endUpdate applies them.
  void beginUpdate();
  void endUpdate();

  void open();   // throws EComPort with a readable reason
  void close();  // never throws
  bool isOpen() const;

  void writeText(const QByteArray& text);   // throws EComPort
  void writeBytes(const QByteArray& bytes); // throws EComPort
  QByteArray readText(int count);           // up to `count` waiting bytes
  int waitingCount() const;                 // bytes waiting in the input buffer

  void setQuietInterval(int milliseconds);
  int quietInterval() const { return quietMs_; }

 signals:
  void rxChar(int count);

 private:
  void collectIncoming();
  void emitReceived();
  QString devicePath() const;

  QSerialPort* serial_ = nullptr;
  QTimer* quietTimer_ = nullptr;
  QByteArray received_;
  QString portName_;
  qint32 baudRate_ = 14400;
  int updateDepth_ = 0;
  int quietMs_ = 5;
};

}  // namespace platform
