// A real pseudo-terminal for serial tests: the test holds the master, the port opens the slave.
#pragma once
#include <QByteArray>
#include <QString>

namespace testpty {

// Line settings of the slave side as the kernel holds them.
struct LineSettings {
  bool valid = false;
  unsigned outputSpeed = 0;
  unsigned inputSpeed = 0;
  bool eightBits = false;
  bool parity = false;
  bool twoStopBits = false;
  bool hardwareFlow = false;
  bool softwareFlow = false;
};

class PseudoTerminal {
 public:
  PseudoTerminal();  // master in raw mode, non-blocking
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool isValid() const { return master_ >= 0; }
  QString slavePath() const { return slavePath_; }

  // Writes all of `bytes` to the master (so the port receives them), in as few writes as the
  // kernel allows: one, for anything that fits its buffer.
  bool write(const QByteArray& bytes);
  // Reads what the port sent until `count` bytes came or `timeoutMs` passed.
  QByteArray read(int count, int timeoutMs = 2000);
  LineSettings lineSettings() const;
  // Hangs up: the far end of the line goes away, as when a cable is pulled.
  void closeMaster();

 private:
  int master_ = -1;
  QString slavePath_;
};

}  // namespace testpty
