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

// Why a port could not be opened.
enum class OpenFailure { NoPortName, NoSuchDevice, PermissionDenied, InUse, NotASerialPort, Other };
// The plain text of EComPort for a failed open of `device`; `detail` is the system's own words,
// used for OpenFailure::Other.
QString openFailureMessage(const QString& device, OpenFailure reason, const QString& detail = {});

// 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS off.
// The receive event fires on the GUI thread once the line has been quiet for
// quietInterval() milliseconds, so one event carries one whole answer.
class TComPort : public QObject {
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
  bool isOpen() const;

  void writeText(const QByteArray& text);   // throws EComPort
  void writeBytes(const QByteArray& bytes); // throws EComPort
  QByteArray readText(int count);           // up to `count` waiting bytes (none when closed)
  int waitingCount() const;                 // bytes received and not yet read (0 when closed)
  // The full device path that the port name stands for ("ttyUSB0" → "/dev/ttyUSB0").
  QString devicePath() const;

  void setQuietInterval(int milliseconds);
  int quietInterval() const { return quietMs_; }

 signals:
  void rxChar(int count);

 private:
  void collectIncoming();
  void emitReceived();
  void applySettings();
  void applyBaudRate();
  void writeAll(const QByteArray& bytes);
  [[noreturn]] void throwOpenFailure(const QString& device);

  QSerialPort* serial_ = nullptr;
  QTimer* quietTimer_ = nullptr;
  QByteArray received_;
  QString portName_;
  QString openedDevice_;  // the device the open port was opened on
  qint32 baudRate_ = 14400;
  int updateDepth_ = 0;
  int quietMs_ = 5;
};

}  // namespace platform
