// The phone: routes the line to the AT interpreter or the OBEX server and applies the faults.
#include "phone.h"

#include <algorithm>
#include <cctype>

#include "phonesim/pdu.h"

namespace phonesim {
namespace {

const std::string kError = "\r\nERROR\r\n";
// What a refused part is answered: an unknown error of the network.
const Fault kPartRefusal = [] {
  Fault f;
  f.kind = Fault::Kind::CmsError;
  f.count = 500;
  return f;
}();

}  // namespace

Phone::Phone(FileTree& tree, MessageStore& store, PhoneBooks& books, ObexSettings settings)
    : settings_(settings), at_(store, books), obex_(tree, settings) {}

void Phone::hangUp() {
  mode_ = LineMode::At;
  at_.reset();
  obex_.reset();
}

ObexFaults Phone::obexFaults(const std::string& request) const {
  ObexFaults set;
  for (const Fault& f : faults_) {
    switch (f.kind) {
      case Fault::Kind::RefuseGet:
        set.refuseGet = request == "GET-FILE";
        break;
      case Fault::Kind::RefuseFolder:
        set.refusedFolders << QString::fromStdString(f.text);
        break;
      case Fault::Kind::LoopFolder:
        set.loopFolders << QString::fromStdString(f.text);
        break;
      case Fault::Kind::EndlessFile:
        set.endlessFile = static_cast<std::uint32_t>(f.count);
        break;
      case Fault::Kind::EndlessListing:
        set.endlessListing = true;
        break;
      case Fault::Kind::DamagedListing:
        set.damagedListing = true;
        break;
      case Fault::Kind::DotEntries:
        set.dotEntries = true;
        break;
      case Fault::Kind::OddNames:
        set.oddNames = true;
        break;
      case Fault::Kind::HugeSizes:
        set.hugeSizes = true;
        break;
      default:
        break;
    }
  }
  return set;
}

void Phone::addFault(Fault fault) {
  fault.startCount = requests_.size();
  faults_.push_back(std::move(fault));
}

const Fault* Phone::fault(Fault::Kind kind) const {
  for (const Fault& f : faults_)
    if (f.kind == kind) return &f;
  return nullptr;
}

// A cms-error-part fault refuses the message text of that part of a concatenated message.
const Fault* Phone::refusedPart(const std::string& text) const {
  const Fault* f = fault(Fault::Kind::CmsErrorPart);
  if (!f) return nullptr;
  std::string hex;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
  const auto submit = pdu::decodeSubmit(hex);
  return submit && submit->part && submit->part->number == f->count ? &kPartRefusal : nullptr;
}

bool Phone::has(Fault::Kind kind) const { return fault(kind) != nullptr; }

bool Phone::promptsForMessage(const std::string& line) {
  std::string body;
  for (std::size_t i = 2; i < line.size() && body.size() < 5; ++i)
    body += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  return body == "+CMGS" || body == "+CMGW";
}

// The information lines of the answer go out before the echo; the final result code stays
// where it is, after the thinking time.
void Phone::answerBeforeEcho(Output& out) {
  if (!out.answer || out.answer->size() < 4) return;
  std::string& answer = *out.answer;
  const std::size_t finalLine = answer.rfind("\r\n", answer.size() - 3);
  if (finalLine == std::string::npos || finalLine == 0) return;
  // The lines come as they stand, without the line end that would follow an echo.
  out.echo = answer.substr(2, finalLine - 2) + "\r\n" + out.echo;
  answer.erase(0, finalLine);
}

bool Phone::muted() const {
  for (const Fault& f : faults_)
    if (f.kind == Fault::Kind::SilentAfter && requests_.size() - f.startCount >= static_cast<std::size_t>(f.count))
      return true;
  return false;
}

Phone::Output Phone::take(std::string& input) {
  Output out;
  // A phone that has gone silent hears nothing and says nothing, not even the echo.
  if (muted()) {
    input.clear();
    return out;
  }
  for (Fault& f : faults_) {
    if (f.kind == Fault::Kind::HangupAfter && !f.fired &&
        requests_.size() - f.startCount >= static_cast<std::size_t>(f.count)) {
      f.fired = true;
      out.hangUp = true;
      return out;
    }
  }
  return mode_ == LineMode::At ? takeAt(input) : takeObex(input);
}

bool Phone::faultFor(Fault::Kind kind, bool atMode, const std::string& body,
                     const std::vector<std::string>& names) const {
  for (const Fault& f : faults_)
    if (f.kind == kind && errorOnMatches(f.text, atMode, body, names)) return true;
  return false;
}

// An unanswered request gets nothing after its echo. An unended AT answer stops short of the
// line end of its final result code; an unended OBEX answer claims 65 535 bytes and brings only
// the bytes it has. The request itself is carried out either way.
void Phone::spoil(bool atMode, const std::string& body, const std::vector<std::string>& names, Output& out) const {
  if (!out.answer) return;
  if (faultFor(Fault::Kind::Unanswered, atMode, body, names)) {
    out.answer.reset();
    return;
  }
  if (!faultFor(Fault::Kind::Unended, atMode, body, names)) return;
  std::string& answer = *out.answer;
  if (atMode && answer.size() >= 2 && answer.compare(answer.size() - 2, 2, "\r\n") == 0) {
    answer.resize(answer.size() - 2);
  } else if (!atMode && answer.size() >= 3) {
    answer[1] = answer[2] = '\xFF';
  }
}

AtInterpreter::BookClaims Phone::bookClaims() const {
  AtInterpreter::BookClaims claims;
  if (const Fault* range = fault(Fault::Kind::BookRange)) {
    claims.first = range->count;
    claims.last = range->last;
  }
  const Fault* flood = fault(Fault::Kind::EntryFlood);
  if (!flood) flood = fault(Fault::Kind::EntryStream);
  if (flood) claims.flood = flood->count;
  return claims;
}

// A message listing of `count` made-up received messages, all alike but for their index, that
// never comes to its result code.
std::string Phone::streamedListing(long long count) {
  static const std::string kPdu = "07912470000000F0040B912470111111F100007210119194528005C8329BFD06";
  std::string listing;
  for (long long index = 1; index <= count; ++index)
    listing += "\r\n+CMGL: " + std::to_string(index) + ",1,," + std::to_string(kPdu.size() / 2 - 8) + "\r\n" + kPdu;
  return listing + "\r\n";
}

// The entries stream on and the result code never comes.
void Phone::dropResultCode(std::string& answer) {
  const std::size_t last = answer.rfind("\r\n", answer.size() >= 3 ? answer.size() - 3 : 0);
  if (last != std::string::npos) answer.resize(last);
}

void Phone::book(RequestRecord record, Output& out) {
  requests_.push_back(std::move(record));
  for (Fault& f : faults_) {
    if (f.kind == Fault::Kind::HangupAfter && !f.fired &&
        requests_.size() - f.startCount >= static_cast<std::size_t>(f.count)) {
      f.fired = true;
      out.hangUp = true;
    }
  }
}

Phone::Output Phone::takeAt(std::string& input) {
  Output out;
  AtInterpreter::Input in = at_.take(input);
  out.echo = std::move(in.echo);
  if (!in.line && !in.pdu) return out;
  const bool atLine = in.line.has_value();
  const std::string body = atLine ? in.line->substr(2) : std::string();
  const std::vector<std::string> names = atLine ? std::vector<std::string>{} : std::vector<std::string>{"PDU"};
  bool refused = faultFor(Fault::Kind::ErrorOn, atLine, body, names);
  RequestRecord record{RequestRecord::Mode::At, in.line ? *in.line : "PDU", in.line ? *in.line + "\r" : *in.pdu};
  const Fault* cmsError = in.pdu ? fault(Fault::Kind::CmsError) : nullptr;
  if (in.pdu && !cmsError) cmsError = refusedPart(*in.pdu);
  if (in.line && fault(Fault::Kind::NoSmsPrompt) && promptsForMessage(*in.line)) {
    // Echoed and never answered: no prompt, and no message text is awaited.
  } else if (refused || cmsError) {
    if (in.pdu) at_.execute(AtInterpreter::Input{{}, std::nullopt, std::string(), true});
    out.answer = refused ? kError : "\r\n+CMS ERROR: " + std::to_string(cmsError->count) + "\r\n";
  } else {
    at_.setBookClaims(bookClaims());
    out.answer = at_.execute(in);
    spoil(atLine, body, names, out);
    const bool readsEntries = errorOnMatches("+CPBR=", true, body, {}) && !errorOnMatches("+CPBR=?", true, body, {});
    if (atLine && readsEntries && has(Fault::Kind::EntryStream)) dropResultCode(*out.answer);
    if (const Fault* stream = fault(Fault::Kind::ListingStream);
        stream && atLine && errorOnMatches("+CMGL=", true, body, {}))
      out.answer = streamedListing(stream->count);
    if (atLine && faultFor(Fault::Kind::AnswerBeforeEcho, true, body, names)) answerBeforeEcho(out);
  }
  if (at_.enteredObex()) {
    at_.clearObexRequest();
    obex_.reset();
    mode_ = LineMode::Obex;
  }
  book(std::move(record), out);
  return out;
}

Phone::Output Phone::takeObex(std::string& input) {
  Output out;
  // "+++" where a packet would begin is the escape back to AT mode.
  std::size_t pluses = 0;
  while (pluses < input.size() && pluses < 3 && input[pluses] == '+') ++pluses;
  if (pluses == 3 && fault(Fault::Kind::IgnoreEscape)) {
    input.erase(0, 3);  // not heard as the escape: the phone stays in OBEX mode
    return out;
  }
  if (pluses == 3) {
    input.erase(0, 3);
    obex_.reset();
    mode_ = LineMode::At;
    return out;
  }
  if (pluses > 0 && pluses == input.size()) return out;  // perhaps the start of "+++"
  if (input.size() < 3) return out;
  std::size_t length = static_cast<unsigned char>(input[1]) << 8 | static_cast<unsigned char>(input[2]);
  std::string bytes;
  std::optional<obex::Packet> packet;
  const bool tooLarge = length > static_cast<std::size_t>(settings_.maxPacket) && obex::isRequestCode(input[0]);
  if (tooLarge) {
    // A request longer than the phone announced: heard to its end, refused, and not carried out.
    if (input.size() < length) return out;
    bytes = input.substr(0, length);
    input.erase(0, length);
    out.answer = obex_.tooLarge();
    book(RequestRecord{RequestRecord::Mode::Obex, "TOO-LARGE", bytes}, out);
    return out;
  }
  if (length < 3 || length > static_cast<std::size_t>(settings_.maxPacket)) {
    // No packet of that length can come: what is waiting is line noise.
    bytes = input;
    input.clear();
  } else {
    if (input.size() < length) return out;
    bytes = input.substr(0, length);
    input.erase(0, length);
    packet = obex::parse(bytes, obex::fieldsLength(static_cast<std::uint8_t>(bytes[0])));
  }
  std::vector<std::string> names = packet ? obex_.classify(*packet) : std::vector<std::string>{"INVALID"};
  if (faultFor(Fault::Kind::ErrorOn, false, {}, names)) {
    out.answer = kError;
  } else if (packet && faultFor(Fault::Kind::Refuse, false, {}, names)) {
    out.answer = obex_.refusal();
  } else if (!packet) {
    out.answer = ObexServer::badRequest();
  } else {
    out.answer = obex_.handle(*packet, obexFaults(names.back()));
    spoil(false, {}, names, out);
  }
  book(RequestRecord{RequestRecord::Mode::Obex, names.back(), bytes}, out);
  return out;
}

}  // namespace phonesim
