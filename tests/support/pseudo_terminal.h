// A real pseudo-terminal standing in for the phone's line: the program opens devicePath() as
// its serial port, and the test holds the far end, reading what the program wrote and
// sending the phone's answers.
#pragma once
#include <QByteArray>
#include <QString>

// Line settings of the program's side as the kernel holds them.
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
  PseudoTerminal();  // throws std::runtime_error when the system has no pseudo-terminal to give
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The device the program opens, e.g. /dev/pts/7.
  QString devicePath() const { return devicePath_; }

  // Sends all of `bytes` to the program as the phone would, in as few writes as the kernel
  // allows: one, for anything that fits its buffer. False when the program has not taken
  // them within five seconds, or the line is hung up.
  bool send(const QByteArray& bytes);
  // Everything the program has written so far, waiting up to `milliseconds` for the first
  // byte and then until the line is quiet for a moment.
  QByteArray take(int milliseconds = 0);
  // What the program wrote, read until at least `count` bytes came or `milliseconds` passed.
  QByteArray read(int count, int milliseconds = 2000);

  LineSettings lineSettings() const;
  // The far end of the line goes away, as when a cable is pulled.
  void hangUp();

 private:
  int master_ = -1;
  int keeper_ = -1;
  QString devicePath_;
};
