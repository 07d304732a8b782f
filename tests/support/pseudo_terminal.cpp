// The pseudo-terminal of the serial tests (see pseudo_terminal.h).
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

LineSettings readLineSettings(int fd);  // pty_line_settings.cpp: needs the kernel's termios2

namespace {

// How long the line must stay quiet before take() believes the program has finished writing.
constexpr int kQuietMs = 20;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string("no pseudo-terminal: ") + what + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0) fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname(master_) == nullptr) {
    ::close(master_);
    fail("grantpt/unlockpt");
  }
  devicePath_ = QString::fromLocal8Bit(::ptsname(master_));
  // Hold the program's end open ourselves, raw, so that nothing is echoed or translated and
  // reads on the master never fail while the program has the port closed.
  keeper_ = ::open(devicePath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (keeper_ < 0) {
    ::close(master_);
    fail("open");
  }
  termios raw{};
  ::tcgetattr(keeper_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keeper_, TCSANOW, &raw);
}

PseudoTerminal::~PseudoTerminal() {
  if (keeper_ >= 0) ::close(keeper_);
  if (master_ >= 0) ::close(master_);
}

bool PseudoTerminal::send(const QByteArray& bytes) {
  QDeadlineTimer deadline(5000);
  qsizetype done = 0;
  while (done < bytes.size()) {
    if (master_ < 0) return false;
    const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
    if (n > 0) {
      done += n;
    } else if (deadline.hasExpired()) {
      return false;
    } else {
      pollfd waitFor{master_, POLLOUT, 0};
      ::poll(&waitFor, 1, 10);
    }
  }
  return true;
}

QByteArray PseudoTerminal::take(int milliseconds) {
  QByteArray bytes;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const int left = bytes.isEmpty() ? std::max<int>(0, milliseconds - clock.elapsed()) : kQuietMs;
    pollfd waitFor{master_, POLLIN, 0};
    if (::poll(&waitFor, 1, left) <= 0) return bytes;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<int>(n));
  }
}

QByteArray PseudoTerminal::read(int count, int milliseconds) {
  QByteArray got;
  QDeadlineTimer deadline(milliseconds);
  char chunk[8192];
  while (got.size() < count && !deadline.hasExpired()) {
    pollfd waitFor{master_, POLLIN, 0};
    if (::poll(&waitFor, 1, 10) <= 0) continue;
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    if (n > 0) got.append(chunk, n);
  }
  return got;
}

LineSettings PseudoTerminal::lineSettings() const { return readLineSettings(master_); }

void PseudoTerminal::hangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}
