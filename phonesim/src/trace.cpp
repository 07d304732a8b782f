// The protocol trace and its text form.
#include "trace.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace phonesim {

Trace::Trace() : start_(Clock::now()) {}

Trace::~Trace() {
  if (log_) std::fclose(log_);
}

void Trace::openLog(const std::string& path) {
  log_ = std::fopen(path.c_str(), "a");
  if (!log_) throw std::runtime_error("cannot write the log " + path + ": " + std::strerror(errno));
}

// Appends the entry, then drops the oldest ones until both bounds hold again: 32 MiB of payload
// and 200000 entries. The loop stops at one entry, so the newest stays even when it alone is over
// the byte bound, and entries_.back() below is still the entry just added.
void Trace::add(TraceEntry::Kind kind, const std::string& bytes) {
  double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  entries_.push_back({kind, seconds, bytes});
  heldBytes_ += bytes.size();
  constexpr std::size_t kMostBytes = 32u << 20, kMostEntries = 200000;
  while (entries_.size() > 1 && (heldBytes_ > kMostBytes || entries_.size() > kMostEntries)) {
    heldBytes_ -= entries_.front().bytes.size();
    entries_.pop_front();
  }
  if (log_) {
    std::string line = format(entries_.back()) + "\n";
    std::fwrite(line.data(), 1, line.size(), log_);
    // Flushed for each entry, so that the log holds the last line even if the process ends
    // abruptly.
    std::fflush(log_);
  }
}

std::string Trace::format(const TraceEntry& e) {
  char head[64];
  if (e.kind == TraceEntry::Kind::Event) {
    std::snprintf(head, sizeof head, "%12.6f  --        ", e.seconds);
    return head + e.bytes;
  }
  // PC to phone is a read of the phone, phone to PC a write.
  std::snprintf(head, sizeof head, "%12.6f  %s %6zu ", e.seconds, e.kind == TraceEntry::Kind::Read ? "PC>" : "<PH",
                e.bytes.size());
  std::string hex, text;
  static const char kHex[] = "0123456789ABCDEF";
  // Unsigned, because with a signed char a byte above 0x7F would make c >> 4 negative and index
  // before kHex. The bytes "AT\r" come out as " 41 54 0D  |AT.|".
  for (unsigned char c : e.bytes) {
    hex += ' ';
    hex += kHex[c >> 4];
    hex += kHex[c & 0xF];
    text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return head + hex + "  |" + text + "|";
}

}  // namespace phonesim
