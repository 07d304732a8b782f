// The PC side of the line for tests: the device opened with plain POSIX calls, raw mode,
// reads with time limits.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace phonesim::testing {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Bytes written out as numbers, as the packet tables give them.
inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

class LineClient {
 public:
  explicit LineClient(std::string path) : path_(std::move(path)) { open(); }
  ~LineClient() { close(); }
  LineClient(const LineClient&) = delete;
  LineClient& operator=(const LineClient&) = delete;

  void open() {
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path_ + ": " + std::strerror(errno));
    termios t{};
    ::tcgetattr(fd_, &t);
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetspeed(&t, B115200);
    ::tcsetattr(fd_, TCSANOW, &t);
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  bool isOpen() const { return fd_ >= 0; }

  void write(std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::write(fd_, data.data(), data.size());
      if (n > 0) {
        data.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN) throw std::runtime_error("write failed");
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
  }

  // Reads until `count` bytes have come or `timeout` has passed.
  std::string read(std::size_t count, Millis timeout = 2000ms) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count) {
      auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !waitReadable(static_cast<int>(left))) break;
      out += readAvailable(count - out.size());
    }
    return out;
  }

  // Reads one burst: waits up to `timeout` for a first byte, then until the line has been
  // quiet for `quiet` (as the program's serial component delivers one receive event).
  std::string readBurst(Millis timeout = 2000ms, Millis quiet = 15ms) {
    std::string out;
    if (!waitReadable(static_cast<int>(timeout.count()))) return out;
    do {
      out += readAvailable(1 << 20);
    } while (waitReadable(static_cast<int>(quiet.count())));
    return out;
  }

  // Reads until the text holds `marker`, or `timeout` has passed.
  std::string readUntil(std::string_view marker, Millis timeout = 2000ms) {
    return readUntil([&](const std::string& text) { return text.find(marker) != std::string::npos; }, timeout);
  }

  // Reads until `done` says the text is complete, or `timeout` has passed.
  template <typename Done, typename = decltype(std::declval<Done>()(std::string()))>
  std::string readUntil(Done done, Millis timeout = 2000ms) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!done(out)) {
      auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !waitReadable(static_cast<int>(left))) break;
      out += readAvailable(1 << 20);
    }
    return out;
  }

  // Whatever arrives within `window` (for checking that nothing does).
  std::string drain(Millis window = 100ms) { return readBurst(window, window); }

 private:
  bool waitReadable(int ms) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
  }

  std::string readAvailable(std::size_t most) {
    char buffer[65536];
    ssize_t n = ::read(fd_, buffer, std::min(most, sizeof buffer));
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }

  std::string path_;
  int fd_ = -1;
};

}  // namespace phonesim::testing
