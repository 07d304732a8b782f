// The emulator's settings, the same for the command line and for tests.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace phonesim {

struct Options {
  std::string root;           // the phone's file system (holds mmc and user); empty: a demo tree
  std::string link;           // a symlink kept to the device path while the emulator runs
  std::string messagesFile;   // the SMS store (JSON); empty: the demo store, kept in memory
  std::string contactsFile;   // the phone books (text); empty: the demo contacts, kept in memory
  int contactsFillSim = 0;    // generated entries added until the SIM's book holds this many
  int contactsFillPhone = 0;  // likewise for the phone's own book
  int baud = 0;               // pace the line both ways as an 8N1 line at this rate; 0: no pacing
  std::int64_t mmcCapacity = 256ll * 1024 * 1024;
  std::int64_t userCapacity = 10ll * 1024 * 1024;
  int listingPart = 0;     // most XML bytes per folder-listing answer; 0: 4096
  int maxPacket = 16384;   // largest OBEX packet the phone handles
  int answerDelayMs = 30;  // thinking time before a final result code or an OBEX answer
  std::string logFile;     // protocol trace file; empty: none
  std::vector<std::string> faults;
  // Not on the command line: how long a half-received OBEX packet may wait for its rest
  // before the phone drops it as line noise.
  int packetTimeoutMs = 1000;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the command line (without the program name). Throws UsageError with a plain message.
// "--help" sets *helpWanted (when given) and returns the defaults.
Options parseArguments(const std::vector<std::string>& args, bool* helpWanted = nullptr);

std::string usageText();

}  // namespace phonesim
