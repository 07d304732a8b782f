// The phone behind the line: its two modes, the escape between them, and the faults set on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "at_interpreter.h"
#include "faults.h"
#include "file_tree.h"
#include "obex_server.h"
#include "phonesim/emulator.h"

namespace phonesim {

class Phone {
 public:
  struct Output {
    std::string echo;                   // written at once
    std::optional<std::string> answer;  // written after the phone's thinking time
    bool hangUp = false;                // after the answer, the phone drops the line
  };

  Phone(FileTree& tree, MessageStore& store, PhoneBooks& books, ObexSettings settings);

  // Takes bytes from the front of `input` as far as the phone gets before it has to answer
  // (or until the input runs out); bytes of an unfinished packet stay in `input`.
  Output take(std::string& input);
  // The phone drops the connection: back to AT mode with its power-on settings.
  void hangUp();

  LineMode mode() const { return mode_; }
  std::size_t requestCount() const { return requests_.size(); }
  const std::vector<RequestRecord>& requests() const { return requests_; }

  void addFault(Fault fault);
  void clearFaults() { faults_.clear(); }
  // The split fault in force, if any.
  const Fault* split() const { return fault(Fault::Kind::Split); }

 private:
  Output takeAt(std::string& input);
  Output takeObex(std::string& input);
  // The faults of the OBEX server for the request named `request` ("GET-FILE", ...).
  ObexFaults obexFaults(const std::string& request) const;
  // Whether a fault of that kind names the request (a `refuse` fault: answered Forbidden and not
  // carried out).
  bool faultFor(Fault::Kind kind, bool atMode, const std::string& body, const std::vector<std::string>& names) const;
  // The answer as the unended and unanswered faults leave it.
  void spoil(bool atMode, const std::string& body, const std::vector<std::string>& names, Output& out) const;
  // Books a complete request and decides, by the faults, whether it gets its own answer.
  void book(RequestRecord record, Output& out);
  bool muted() const;
  // The phone books as the book-range and entry-flood faults have them.
  AtInterpreter::BookClaims bookClaims() const;
  static void dropResultCode(std::string& answer);
  static std::string streamedListing(long long count);
  static void answerBeforeEcho(Output& out);
  bool has(Fault::Kind kind) const;
  // The first fault of that kind in force, if any.
  const Fault* fault(Fault::Kind kind) const;
  // The refusal a cms-error-part fault gives this message text, if it names the text's part.
  const Fault* refusedPart(const std::string& text) const;
  // Whether the line is AT+CMGS or AT+CMGW, the commands that prompt for a message text.
  static bool promptsForMessage(const std::string& line);

  ObexSettings settings_;
  AtInterpreter at_;
  ObexServer obex_;
  LineMode mode_ = LineMode::At;
  std::vector<RequestRecord> requests_;
  std::vector<Fault> faults_;
};

}  // namespace phonesim
