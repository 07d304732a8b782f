// The phone emulator: a phone of the KX-1 kind on a pseudo-terminal, run on its own thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "phonesim/options.h"

namespace phonesim {

// One line of the protocol trace: a read from the line, a write to it, or an event.
struct TraceEntry {
  enum class Kind { Read, Write, Event };
  Kind kind = Kind::Event;
  double seconds = 0;  // since the emulator started
  std::string bytes;   // Read/Write: the bytes; Event: the text
};

// One complete request the phone understood: an AT command line or an OBEX packet.
struct RequestRecord {
  enum class Mode { At, Obex };
  Mode mode = Mode::At;
  std::string name;   // AT: the command line ("AT+CMGL=4"); OBEX: the kind ("GET-LISTING")
  std::string bytes;  // the request as received
};

// A message in the phone's store, as the phone lists it.
struct StoredMessage {
  int index = 0;
  int status = 0;      // 0 REC UNREAD, 1 REC READ, 2 STO UNSENT, 3 STO SENT
  std::string pdu;     // hex, with the service-centre address first
  std::string number;  // originator or destination, "+" first when international
  std::string text;    // UTF-8 (one part of a concatenated message)
};

// A message that AT+CMGS handed to the network.
struct SentMessage {
  int reference = 0;  // the +CMGS answer
  std::string pdu;    // as received from the PC
  std::string number;
  std::string text;  // UTF-8
  bool statusReport = false;
};

// An entry of one of the phone books.
struct StoredContact {
  int index = 0;
  std::string number;  // as stored: digits, "*", "#", "+" in front
  int type = 129;      // 145 when the number starts with "+"
  std::string name;    // UTF-8
};

enum class LineMode { At, Obex };

class Emulator {
 public:
  explicit Emulator(Options options = {});
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Opens the pseudo-terminal, prepares the file tree and the message store and starts the
  // emulator's thread. Throws std::runtime_error with a plain message when it cannot.
  void start();
  // Stops the thread, closes the pseudo-terminal, removes the --link symlink and the demo tree.
  void stop();
  bool isRunning() const;

  std::string devicePath() const;  // "/dev/pts/N"
  std::string rootPath() const;    // the phone's root folder (holds mmc and user)

  // Faults as on the command line ("silent-after=3"); counts start when the fault is set.
  // Throws std::invalid_argument for a fault it does not know.
  void addFault(const std::string& fault);
  void setFaults(const std::vector<std::string>& faults);
  void clearFaults();

  // The newest trace entries (up to 32 MiB of bytes; the --log file keeps everything).
  std::vector<TraceEntry> trace() const;
  std::string traceText() const;  // the trace as the --log file has it
  void clearTrace();
  std::vector<RequestRecord> requests() const;
  // Waits until the phone has understood at least `count` requests since it started.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  std::vector<StoredMessage> messages() const;
  std::vector<SentMessage> sentMessages() const;
  std::string serviceCentre() const;
  // The entries of the phone book "SM" or "ME", in index order (none for another name).
  std::vector<StoredContact> contacts(const std::string& book) const;

  LineMode mode() const;
  bool lineOpen() const;  // a client holds the device open

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace phonesim
