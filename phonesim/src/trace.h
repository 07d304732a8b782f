// The protocol trace: every read from and write to the line, and what the phone did.
#pragma once

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "phonesim/emulator.h"

namespace phonesim {

class Trace {
 public:
  using Clock = std::chrono::steady_clock;

  Trace();
  ~Trace();
  // Also writes every line to this file (appending); throws std::runtime_error when it cannot.
  void openLog(const std::string& path);

  void read(const std::string& bytes) { add(TraceEntry::Kind::Read, bytes); }
  void wrote(const std::string& bytes) { add(TraceEntry::Kind::Write, bytes); }
  void event(const std::string& text) { add(TraceEntry::Kind::Event, text); }

  std::vector<TraceEntry> entries() const { return {entries_.begin(), entries_.end()}; }
  void clear() {
    entries_.clear();
    heldBytes_ = 0;
  }

  static std::string format(const TraceEntry& e);

 private:
  void add(TraceEntry::Kind kind, const std::string& bytes);

  Clock::time_point start_;
  // The newest entries, up to a bound, so that a long session does not fill the memory;
  // the log file keeps everything.
  std::deque<TraceEntry> entries_;
  std::size_t heldBytes_ = 0;
  std::FILE* log_ = nullptr;
};

}  // namespace phonesim
