// The emulator: the pseudo-terminal, the line's timing (echo, thinking time, pacing, split
// answers) and the thread that serves it.
#include "phonesim/emulator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "demo_tree.h"
#include "faults.h"
#include "file_tree.h"
#include "message_store.h"
#include "phone.h"
#include "phone_book.h"
#include "trace.h"

namespace phonesim {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Takes the reason from errno at the time of the throw, so nothing that may change errno should
// come between the failed call and this one.
[[noreturn]] void systemError(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Opens a pseudo-terminal and puts its device side in raw mode, so that a client that does
// not set the line up itself still sees the bytes as they are.
int openPseudoTerminal(std::string* slavePath) {
  // Non-blocking, because readLine reads until nothing is left while the mutex is held; a blocking
  // read would stop the thread and every caller waiting for the lock.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) systemError("cannot open a pseudo-terminal");
  char name[128];
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
    ::close(master);
    systemError("cannot prepare the pseudo-terminal");
  }
  *slavePath = name;
  // The device side is opened just to set its mode, which stays with the terminal while the master
  // is open. Closing it again also makes the master report a hang-up, so the line counts as closed
  // until a client opens it.
  int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) {
    ::close(master);
    systemError("cannot open " + *slavePath);
  }
  termios t{};
  ::tcgetattr(slave, &t);
  ::cfmakeraw(&t);
  // Ignore the modem control lines, which a pseudo-terminal does not have, and keep the receiver
  // on.
  t.c_cflag |= CLOCAL | CREAD;
  ::cfsetspeed(&t, B115200);
  ::tcsetattr(slave, TCSANOW, &t);
  ::close(slave);
  return master;
}

// Makes the link under a temporary name and renames it into place, so an old link is replaced in
// one step and there is no moment without one. lstat looks at the link itself, so a link whose
// target is gone can still be replaced.
void placeLink(const std::string& link, const std::string& target) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
    throw std::runtime_error(link + " exists and is not a symbolic link; the emulator leaves it alone");
  std::string temporary = link + ".new-" + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  if (::symlink(target.c_str(), temporary.c_str()) != 0) systemError("cannot make the link " + link);
  if (::rename(temporary.c_str(), link.c_str()) != 0) {
    ::unlink(temporary.c_str());
    systemError("cannot make the link " + link);
  }
}

// Removes the link only while it still points to this terminal; one that has since been pointed
// elsewhere stays. readlink adds no terminating zero, so the text is built from the returned
// length.
void removeLink(const std::string& link, const std::string& target) {
  char buffer[256];
  ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (n > 0 && std::string(buffer, n) == target) ::unlink(link.c_str());
}

}  // namespace

struct Emulator::Impl {
  // A piece of output waiting for the line: it may start at `earliest`, and not sooner than
  // `gap` after the piece before it has left.
  struct Segment {
    std::string bytes;
    Clock::time_point earliest;
    Clock::duration gap{};
    // Marks the last piece of an answer; once it has left or is lost, `answersQueued` goes down
    // and the next request can be served.
    bool endsAnswer = false;
    bool hangUpAfter = false;
  };

  explicit Impl(Options o) : options(std::move(o)) {}

  Options options;
  std::unique_ptr<QTemporaryDir> demoDir;
  QString root;
  std::unique_ptr<FileTree> tree;
  std::unique_ptr<MessageStore> store;
  std::unique_ptr<PhoneBooks> books;
  std::unique_ptr<Phone> phone;
  Trace trace;
  int master = -1;
  int wake = -1;
  std::string slave;
  std::thread thread;
  // Set and read by start and stop without the mutex; the thread goes by `stopping` instead.
  bool running = false;
  bool stopping = false;
  mutable std::mutex mutex;
  // Notified at the end of each service pass, for waitForRequests.
  mutable std::condition_variable progress;

  // The line, touched by the emulator's thread under `mutex`.
  bool clientOpen = false;
  bool dead = false;  // the phone hung up; it answers again once the PC reopens the line
  std::string input;
  Clock::time_point lastInput{};
  // What the PC wrote and the line is still carrying (with --baud): a byte is heard only
  // once its ten bit times have passed, counted from when the line was free to carry it.
  std::string arriving;
  Clock::time_point arrivingStart{};
  std::size_t arrivingHeard = 0;  // bytes of this burst already heard
  Clock::time_point inLineFreeAt{};
  Clock::time_point lastHeard{};
  std::deque<Segment> queue;
  // The next three describe the piece at the front of the queue: whether it has begun, from when
  // its bytes are timed, and how many are written. They must be reset whenever the front piece
  // changes.
  bool headStarted = false;
  Clock::time_point headStart{};
  std::size_t headSent = 0;
  Clock::time_point lineFreeAt{};
  Clock::time_point lastWrite{};
  // While this is above zero pump takes nothing more from `input`, so the phone serves one request
  // at a time.
  int answersQueued = 0;
  // Tells run to wait for the master to become writable as well.
  bool writeBlocked = false;

  void prepare();
  void preparePhoneBooks();
  void run();
  void service(Clock::time_point now, std::optional<Clock::time_point>* next);
  void readLine(Clock::time_point now, bool* hungUp);
  std::optional<Clock::time_point> arrive(Clock::time_point now);
  void hear(const std::string& bytes, Clock::time_point now);
  void pump(Clock::time_point now);
  std::optional<Clock::time_point> flush(Clock::time_point now, bool* answerDone);
  Segment& queueWrite(const std::string& bytes, Clock::time_point earliest);
  void queueEcho(const std::string& echo, Clock::time_point now);
  void queueAnswer(const std::string& answer, Clock::time_point now, bool hangUpAfter);
  void lineOpened();
  void lineClosed();
  void hangUp();
  Clock::duration byteTime(std::size_t count) const {
    return std::chrono::nanoseconds(static_cast<long long>(count * 10'000'000'000ull / options.baud));
  }
};

// Builds all that the phone works on, and the phone last, since it is given the tree, the messages
// and the phone books. It runs before the thread starts and so takes no lock. A failure leaves as
// an exception, before start has opened a descriptor.
void Emulator::Impl::prepare() {
  if (options.root.empty()) {
    demoDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korven-phone-XXXXXX"));
    if (!demoDir->isValid()) throw std::runtime_error("cannot make a folder for the demo phone");
    root = demoDir->path();
    buildDemoTree(root);
  } else {
    QDir dir(QString::fromStdString(options.root));
    if (!dir.exists()) throw std::runtime_error("the phone's root " + options.root + " does not exist");
    root = dir.canonicalPath();
  }
  tree = std::make_unique<FileTree>(root);
  tree->ensureMemories();
  if (options.messagesFile.empty()) {
    store = std::make_unique<MessageStore>(MessageStore::demo());
  } else {
    // Looked up before the save below, which creates a missing file.
    bool existed = QFileInfo::exists(QString::fromStdString(options.messagesFile));
    store = std::make_unique<MessageStore>(MessageStore::load(QString::fromStdString(options.messagesFile)));
    if (!existed) store->save();
  }
  preparePhoneBooks();
  if (!options.logFile.empty()) trace.openLog(options.logFile);
  phone = std::make_unique<Phone>(
      *tree, *store, *books,
      ObexSettings{options.maxPacket, options.listingPart, options.mmcCapacity, options.userCapacity});
  for (const std::string& fault : options.faults) phone->addFault(parseFault(fault));
}

void Emulator::Impl::preparePhoneBooks() {
  const QString file = QString::fromStdString(options.contactsFile);
  books = std::make_unique<PhoneBooks>(file.isEmpty() ? PhoneBooks::demo() : PhoneBooks::load(file));
  const bool existed = !file.isEmpty() && QFileInfo::exists(file);
  // Both fills run before their results are combined; written straight into the condition, the
  // second would be skipped whenever the first returned true.
  const bool filledSim = books->fill("SM", options.contactsFillSim);
  const bool filledPhone = books->fill("ME", options.contactsFillPhone);
  if (!existed || filledSim || filledPhone) books->save();  // a missing file is created
}

// Each turn copies what the wait needs under the mutex, waits without it so that other threads can
// get in, and then serves the line under it again.
void Emulator::Impl::run() {
  std::optional<Clock::time_point> next;
  for (;;) {
    bool open;
    bool pollOut;
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      open = clientOpen;
      pollOut = writeBlocked;
    }
    // While nobody holds the device the master side reports a hang-up at every poll, so
    // the closed line is looked at every few milliseconds instead.
    auto now = Clock::now();
    // No next time means waiting without limit (-1), and a time already past means not waiting at
    // all.
    auto wait = next ? std::max(Clock::duration::zero(), *next - now) : Clock::duration(-1);
    if (!open && (wait < 0ns || wait > 5ms)) wait = 5ms;
    timespec ts{};
    if (wait >= 0ns) {
      auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
      ts.tv_sec = ns / 1'000'000'000;
      ts.tv_nsec = ns % 1'000'000'000;
    }
    pollfd fds[2] = {{wake, POLLIN, 0}, {master, static_cast<short>(POLLIN | (pollOut ? POLLOUT : 0)), 0}};
    ::ppoll(fds, open ? 2 : 1, wait >= 0ns ? &ts : nullptr, nullptr);
    // The event has to be read away, or the descriptor would stay readable and the next waits
    // would return at once.
    if (fds[0].revents & POLLIN) {
      eventfd_t value;
      ::eventfd_read(wake, &value);
    }
    std::lock_guard lock(mutex);
    if (stopping) return;
    service(Clock::now(), &next);
  }
}

// One pass over the line: read, note an opening or closing, hear what is due, then answer. What
// was read before a hang-up stays in `input` and is still served; flush then records its answers
// as lost.
void Emulator::Impl::service(Clock::time_point now, std::optional<Clock::time_point>* next) {
  bool hungUp = false;
  readLine(now, &hungUp);
  if (hungUp && clientOpen) lineClosed();
  if (!hungUp && !clientOpen) lineOpened();
  const std::optional<Clock::time_point> nextArrival = arrive(now);
  // pump stops at one answer, so after each finished answer it is asked again for a request
  // already waiting. The limit bounds how long one pass holds the mutex.
  for (int round = 0; round < 1000; ++round) {
    pump(now);
    bool answerDone = false;
    *next = flush(now, &answerDone);
    if (!answerDone) break;
  }
  // Wake for whichever comes first, the next byte in or the next byte out.
  if (nextArrival && (!*next || *nextArrival < **next)) *next = nextArrival;
  progress.notify_all();
}

void Emulator::Impl::readLine(Clock::time_point now, bool* hungUp) {
  pollfd p{master, POLLIN, 0};
  ::poll(&p, 1, 0);
  *hungUp = p.revents & POLLHUP;
  // Data may still be there along with a hang-up, so a hang-up alone does not end the reading
  // here.
  if (!(p.revents & POLLIN)) return;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || errno == EIO) *hungUp = true;
      return;
    }
    if (options.baud == 0) {
      hear(std::string(buffer, static_cast<std::size_t>(n)), now);
      continue;
    }
    // A new burst is timed from now or from the end of the one before, whichever is later. Bytes
    // added to a burst still under way keep its clock.
    if (arriving.empty()) {
      arrivingStart = std::max(now, inLineFreeAt);
      arrivingHeard = 0;
    }
    arriving.append(buffer, static_cast<std::size_t>(n));
  }
}

// Hands the phone the bytes whose line time has passed; gives when to look again.
std::optional<Clock::time_point> Emulator::Impl::arrive(Clock::time_point now) {
  if (arriving.empty()) return std::nullopt;
  std::size_t due = 0;
  if (now >= arrivingStart) {
    auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - arrivingStart).count();
    // Only whole bytes count: 1 ms at 115200 baud is 11.52 bytes, so 11 have arrived. Floating
    // point keeps the product from overflowing on a long burst.
    std::size_t complete = static_cast<std::size_t>(elapsed * static_cast<long double>(options.baud) / 1e10L);
    due = std::min(arriving.size(), complete > arrivingHeard ? complete - arrivingHeard : 0);
  }
  if (due > 0) {
    hear(arriving.substr(0, due), now);
    arriving.erase(0, due);
    arrivingHeard += due;
    lastHeard = now;
  }
  inLineFreeAt = arrivingStart + byteTime(arrivingHeard);
  if (arriving.empty()) return std::nullopt;
  // Wake for the next bytes, a millisecond's worth at a time.
  return std::max(arrivingStart + byteTime(arrivingHeard + 1), lastHeard + 1ms);
}

// Bytes are traced even while the phone is dead, but then go no further.
void Emulator::Impl::hear(const std::string& bytes, Clock::time_point now) {
  trace.read(bytes);
  if (dead) return;
  // A half packet that has waited this long will not be completed: it was noise.
  if (answersQueued == 0 && !input.empty() && now - lastInput > std::chrono::milliseconds(options.packetTimeoutMs)) {
    trace.event("dropped " + std::to_string(input.size()) + " bytes of an unfinished request");
    input.clear();
  }
  input += bytes;
  lastInput = now;
}

void Emulator::Impl::pump(Clock::time_point now) {
  while (!dead && answersQueued == 0 && !input.empty()) {
    std::size_t before = input.size();
    LineMode mode = phone->mode();
    Phone::Output out = phone->take(input);
    if (!out.echo.empty()) queueEcho(out.echo, now);
    if (out.answer) {
      queueAnswer(*out.answer, now, out.hangUp);
    } else if (out.hangUp) {
      hangUp();
      return;
    }
    if (phone->mode() != mode)
      trace.event(phone->mode() == LineMode::Obex ? "the phone is in OBEX mode" : "the phone is in AT mode");
    if (input.size() == before && !out.answer) return;
  }
  if (dead) input.clear();
}

// One write of the phone, in the pieces a split fault cuts it into, the first at `earliest`.
// Returns the last piece.
Emulator::Impl::Segment& Emulator::Impl::queueWrite(const std::string& bytes, Clock::time_point earliest) {
  const Fault* split = phone->split();
  std::size_t piece = split ? static_cast<std::size_t>(split->count) : bytes.size();
  if (piece == 0) piece = bytes.size();
  for (std::size_t at = 0; at < bytes.size() || at == 0; at += piece) {
    Segment s{bytes.substr(at, piece), at == 0 ? earliest : Clock::time_point{}};
    if (at > 0) s.gap = std::chrono::milliseconds(split->gapMs);
    queue.push_back(std::move(s));
    if (bytes.empty()) break;
  }
  return queue.back();
}

// The echo goes at once, as its own write, before the answer the phone is still thinking about.
void Emulator::Impl::queueEcho(const std::string& echo, Clock::time_point now) { queueWrite(echo, now); }

void Emulator::Impl::queueAnswer(const std::string& answer, Clock::time_point now, bool hangUpAfter) {
  Segment& last = queueWrite(answer, now + std::chrono::milliseconds(options.answerDelayMs));
  last.endsAnswer = true;
  last.hangUpAfter = hangUpAfter;
  ++answersQueued;
}

// Writes as much of the queue as is due and gives the time to come back, or nullopt when there is
// nothing to wait for. `answerDone` becomes true when an answer has left or was lost.
std::optional<Clock::time_point> Emulator::Impl::flush(Clock::time_point now, bool* answerDone) {
  writeBlocked = false;
  while (!queue.empty()) {
    Segment& s = queue.front();
    if (!clientOpen) {
      if (s.endsAnswer) --answersQueued;
      *answerDone = *answerDone || s.endsAnswer;
      trace.event("lost " + std::to_string(s.bytes.size()) + " bytes: the line is closed");
      queue.pop_front();
      headStarted = false;
      continue;
    }
    if (!headStarted) {
      auto ready = std::max(s.earliest, lineFreeAt + s.gap);
      if (now < ready) return ready;
      headStarted = true;
      headSent = 0;
      // A wake up to 2 ms late is timed from when the piece was ready, so small delays do not add
      // up; after a longer one the timing starts afresh. Ready at 100 ms, a wake at 101 counts
      // from 100 and one at 105 from 105.
      headStart = now - ready > 2ms ? now : ready;
    }
    std::size_t due = s.bytes.size();
    if (options.baud > 0) {
      auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - headStart).count();
      // A byte is written when its time on the line begins, hence the + 1: the first goes out at
      // once, and after 1 ms at 115200 baud 12 are due.
      std::size_t started = static_cast<std::size_t>(elapsed * static_cast<long double>(options.baud) / 1e10L) + 1;
      due = std::min(due, started);
    }
    if (due > headSent) {
      ssize_t n = ::write(master, s.bytes.data() + headSent, due - headSent);
      if (n > 0) {
        headSent += static_cast<std::size_t>(n);
        lastWrite = now;
      } else if (n < 0 && errno == EAGAIN) {
        writeBlocked = true;
        return now + 1ms;
      } else {
        // lineClosed empties the queue, so `s` no longer refers to anything and must not be used
        // after it.
        lineClosed();
        return std::nullopt;
      }
    }
    if (headSent < s.bytes.size()) {
      if (options.baud == 0) {
        writeBlocked = true;
        return now + 1ms;
      }
      // Wake for the next bytes, a millisecond's worth at a time.
      return std::max(headStart + byteTime(headSent), lastWrite + 1ms);
    }
    // Paced output frees the line at the calculated end of the last byte, not at the time of its
    // write, so the next piece follows without drift.
    lineFreeAt = options.baud > 0 ? headStart + byteTime(s.bytes.size()) : now;
    trace.wrote(s.bytes);
    // Copied first, since pop_front destroys the piece `s` refers to.
    bool ends = s.endsAnswer, hang = s.hangUpAfter;
    queue.pop_front();
    headStarted = false;
    if (ends) {
      --answersQueued;
      *answerDone = true;
    }
    // The hang-up waits until the last piece is written, so the PC still gets the answer before
    // it.
    if (hang) {
      hangUp();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void Emulator::Impl::lineOpened() {
  clientOpen = true;
  trace.event("the PC opened the line");
}

// Unsent output is dropped, but `input` stays and the phone is not told, so its mode outlasts the
// closing.
void Emulator::Impl::lineClosed() {
  clientOpen = false;
  // What the PC did not read before it closed the port is gone, as on a real port.
  ::tcflush(master, TCOFLUSH);
  queue.clear();
  headStarted = false;
  answersQueued = 0;
  trace.event("the PC closed the line");
  if (dead) {
    dead = false;
    trace.event("the phone answers again");
  }
}

// Clears the queue and the count together; a count left above zero would keep pump idle after the
// line is reopened.
void Emulator::Impl::hangUp() {
  trace.event("the phone hangs up: it answers nothing until the PC closes and reopens the line");
  dead = true;
  queue.clear();
  headStarted = false;
  answersQueued = 0;
  input.clear();
  phone->hangUp();
}

Emulator::Emulator(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Stops the thread first, since destroying a std::thread that was not joined ends the program.
Emulator::~Emulator() { stop(); }

void Emulator::start() {
  Impl& d = *impl_;
  if (d.running) return;
  d.prepare();
  d.master = openPseudoTerminal(&d.slave);
  d.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // `running` is still false here, so stop would do nothing; the descriptors have to be closed on
  // this path.
  try {
    if (d.wake < 0) systemError("cannot make an event descriptor");
    if (!d.options.link.empty()) placeLink(d.options.link, d.slave);
  } catch (...) {
    ::close(d.master);
    if (d.wake >= 0) ::close(d.wake);
    d.master = d.wake = -1;
    throw;
  }
  d.trace.event("phone ready on " + d.slave + ", root " + d.root.toStdString());
  // Clears what an earlier run may have left on the line. The thread starts last, once all it
  // reads is set.
  d.clientOpen = d.dead = d.headStarted = d.writeBlocked = false;
  d.input.clear();
  d.arriving.clear();
  d.queue.clear();
  d.answersQueued = 0;
  d.stopping = false;
  d.running = true;
  d.thread = std::thread([&d] { d.run(); });
}

void Emulator::stop() {
  Impl& d = *impl_;
  if (!d.running) return;
  {
    // The lock must be released before the join, since the thread needs it to see `stopping`. The
    // event then ends a wait that may have no time limit.
    std::lock_guard lock(d.mutex);
    d.stopping = true;
  }
  ::eventfd_write(d.wake, 1);
  d.thread.join();
  d.running = false;
  ::close(d.master);
  ::close(d.wake);
  d.master = d.wake = -1;
  if (!d.options.link.empty()) removeLink(d.options.link, d.slave);
  // Deletes the demo folder. The phone, messages and trace stay, so the getters still answer after
  // a stop.
  d.demoDir.reset();
}

bool Emulator::isRunning() const { return impl_->running; }

std::string Emulator::devicePath() const { return impl_->slave; }

std::string Emulator::rootPath() const { return impl_->root.toStdString(); }

// Before the first start the description is kept as text and prepare turns it into a fault; later
// it goes straight to the phone.
void Emulator::addFault(const std::string& fault) {
  Fault f = parseFault(fault);
  std::lock_guard lock(impl_->mutex);
  if (!impl_->phone) {  // not started yet: the fault counts from the start
    impl_->options.faults.push_back(fault);
    return;
  }
  impl_->phone->addFault(f);
  impl_->trace.event("fault set: " + fault);
}

// The whole list is parsed before the old faults are cleared, so a parse that throws leaves them
// in place.
void Emulator::setFaults(const std::vector<std::string>& descriptions) {
  std::vector<Fault> faults;
  for (const std::string& d : descriptions) faults.push_back(parseFault(d));
  std::lock_guard lock(impl_->mutex);
  if (!impl_->phone) {
    impl_->options.faults = descriptions;
    return;
  }
  impl_->phone->clearFaults();
  for (Fault& f : faults) impl_->phone->addFault(std::move(f));
  impl_->trace.event("faults set: " + std::to_string(descriptions.size()));
}

void Emulator::clearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->options.faults.clear();
  if (!impl_->phone) return;
  impl_->phone->clearFaults();
  impl_->trace.event("faults cleared");
}

std::vector<TraceEntry> Emulator::trace() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->trace.entries();
}

// trace() takes the mutex and returns a copy. It must not be held here too, since it cannot be
// locked twice by one thread.
std::string Emulator::traceText() const {
  std::string out;
  for (const TraceEntry& e : trace()) out += Trace::format(e) + "\n";
  return out;
}

void Emulator::clearTrace() {
  std::lock_guard lock(impl_->mutex);
  impl_->trace.clear();
}

std::vector<RequestRecord> Emulator::requests() const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->phone) return {};
  return impl_->phone->requests();
}

// Waits for a total since the phone was built, not for `count` new requests. The lock is released
// during the wait, and the result is false if the time runs out first.
bool Emulator::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->progress.wait_for(lock, timeout, [&] { return impl_->phone && impl_->phone->requestCount() >= count; });
}

std::vector<StoredMessage> Emulator::messages() const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->store) return {};
  return impl_->store->view();
}

std::vector<SentMessage> Emulator::sentMessages() const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->store) return {};
  return impl_->store->sentView();
}

std::string Emulator::serviceCentre() const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->store) return {};
  return impl_->store->serviceCentre().toStdString();
}

// The entries are copied while the lock is held, as `found` points into the live phone books. An
// unknown book gives an empty list, the same as an empty one.
std::vector<StoredContact> Emulator::contacts(const std::string& book) const {
  std::lock_guard lock(impl_->mutex);
  const PhoneBook* found = impl_->books ? impl_->books->book(book) : nullptr;
  if (!found) return {};
  std::vector<StoredContact> out;
  for (const auto& [index, c] : found->entries()) out.push_back({index, c.number, c.type(), c.name.toStdString()});
  return out;
}

LineMode Emulator::mode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->phone ? impl_->phone->mode() : LineMode::At;
}

bool Emulator::lineOpen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->clientOpen;
}

}  // namespace phonesim
