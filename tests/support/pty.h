// A pseudo-terminal whose far end a test holds: the program opens devicePath() as its
// serial port, and the test reads what the program wrote and writes the phone's answers.
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    devicePath_ = QString::fromLocal8Bit(::ptsname(master_));
    // Hold the far end open ourselves, raw, so that nothing is echoed or translated and
    // reads on the master never fail while the program has the port closed.
    keeper_ = ::open(devicePath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    ::tcgetattr(keeper_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(keeper_, TCSANOW, &raw);
  }
  ~PseudoTerminal() {
    if (keeper_ >= 0) ::close(keeper_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  QString devicePath() const { return devicePath_; }

  // Everything the program has written so far, waiting up to `milliseconds` for the
  // first byte and then until the line is quiet for a moment.
  QByteArray take(int milliseconds = 0) {
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      const int left = bytes.isEmpty() ? std::max<int>(0, milliseconds - clock.elapsed()) : 20;
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, left) <= 0) return bytes;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return bytes;
      bytes.append(buffer, static_cast<int>(n));
    }
  }

  // Sends bytes to the program as the phone would.
  void send(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
      if (n > 0) done += n;
      else QThread::msleep(1);
    }
  }

 private:
  int master_ = -1;
  int keeper_ = -1;
  QString devicePath_;
};
