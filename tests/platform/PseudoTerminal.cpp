// The pseudo-terminal of the serial tests (see PseudoTerminal.h).
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>

namespace testpty {

LineSettings readLineSettings(int fd);  // PtyLineSettings.cpp: needs the kernel's termios2

// Each early return leaves master_ at -1, which is what isValid() tests; the descriptor is stored
// only after every step.
PseudoTerminal::PseudoTerminal() {
  const int fd = posix_openpt(O_RDWR | O_NOCTTY);
  if (fd < 0) return;
  if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname(fd) == nullptr) {
    ::close(fd);
    return;
  }
  slavePath_ = QString::fromLocal8Bit(ptsname(fd));
  termios raw{};
  tcgetattr(fd, &raw);
  // Raw mode stops the terminal from echoing or translating bytes, which would corrupt binary
  // packets.
  cfmakeraw(&raw);
  tcsetattr(fd, TCSANOW, &raw);
  // Without O_NONBLOCK a full buffer could hold write() past its deadline.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  master_ = fd;
}

PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) ::close(master_);
}

bool PseudoTerminal::write(const QByteArray& bytes) {
  QDeadlineTimer deadline(5000);
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
    if (n > 0) {
      done += n;
    } else if (deadline.hasExpired()) {
      return false;
    } else {
      // Waits up to 10 ms for room instead of spinning, then tries again.
      pollfd waitFor{master_, POLLOUT, 0};
      ::poll(&waitFor, 1, 10);
    }
  }
  return true;
}

// May return more than `count`, as a read takes whatever is there up to the chunk size, or less on
// timeout.
QByteArray PseudoTerminal::read(int count, int timeoutMs) {
  QByteArray got;
  QDeadlineTimer deadline(timeoutMs);
  char chunk[8192];
  while (got.size() < count && !deadline.hasExpired()) {
    pollfd waitFor{master_, POLLIN, 0};
    if (::poll(&waitFor, 1, 10) <= 0) continue;
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    if (n > 0) got.append(chunk, n);
  }
  return got;
}

void PseudoTerminal::closeMaster() {
  if (master_ >= 0) ::close(master_);
  // Keeps the destructor from closing the descriptor a second time.
  master_ = -1;
}

LineSettings PseudoTerminal::lineSettings() const { return readLineSettings(master_); }

}  // namespace testpty
