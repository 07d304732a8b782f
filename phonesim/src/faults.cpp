// Reading faults and matching them to requests.
#include "faults.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace phonesim {
namespace {

// Turns the text form of a fault into a Fault record and decides whether a fault that names a
// request applies to the one at hand. parseFault splits the text at the first equals sign, picks
// the kind by name and passes numbers through positiveNumber, so bad input ends in
// std::invalid_argument. Request names are stored in upper case here because errorOnMatches
// compares them as they stand. No state is kept between calls.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The minimum may be 0 despite the name. Parsing has to consume the whole text: "16x" stops after
// 2 of 3 characters and is refused.
long positiveNumber(const std::string& text, const std::string& fault, long minimum) {
  std::size_t used = 0;
  long value = -1;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    // Text without digits or out of range for a long joins the ordinary refusal below, so callers
    // see one exception type and one message.
    used = 0;
  }
  // Empty text needs its own test, since 0 characters used would equal its size of 0.
  if (used != text.size() || text.empty() || value < minimum)
    throw std::invalid_argument("fault \"" + fault + "\": \"" + text + "\" is not a number of at least " +
                                std::to_string(minimum));
  return value;
}

}  // namespace

Fault parseFault(const std::string& fault) {
  auto eq = fault.find('=');
  std::string name = fault.substr(0, eq);
  std::string value = eq == std::string::npos ? std::string() : fault.substr(eq + 1);
  bool hasValue = eq != std::string::npos;
  Fault f;
  if (name == "refuse-get" && !hasValue) {
    f.kind = Fault::Kind::RefuseGet;
  } else if (name == "no-sms-prompt" && !hasValue) {
    f.kind = Fault::Kind::NoSmsPrompt;
  } else if (name == "ignore-escape" && !hasValue) {
    f.kind = Fault::Kind::IgnoreEscape;
  } else if (name == "cms-error" && hasValue) {
    f.kind = Fault::Kind::CmsError;
    f.count = positiveNumber(value, fault, 0);
  } else if (name == "cms-error-part" && hasValue) {
    f.kind = Fault::Kind::CmsErrorPart;
    f.count = positiveNumber(value, fault, 1);
  } else if (name == "endless-listing" && !hasValue) {
    f.kind = Fault::Kind::EndlessListing;
  } else if (name == "damaged-listing" && !hasValue) {
    f.kind = Fault::Kind::DamagedListing;
  } else if (name == "dot-entries" && !hasValue) {
    f.kind = Fault::Kind::DotEntries;
  } else if (name == "odd-names" && !hasValue) {
    f.kind = Fault::Kind::OddNames;
  } else if (name == "huge-sizes" && !hasValue) {
    f.kind = Fault::Kind::HugeSizes;
  } else if (name == "endless-file" && hasValue) {
    f.kind = Fault::Kind::EndlessFile;
    f.count = positiveNumber(value, fault, 0);
    if (f.count > 0xFFFFFFFFl) throw std::invalid_argument("fault \"" + fault + "\": a size fits in 32 bits");
  } else if (name == "book-range" && hasValue) {
    f.kind = Fault::Kind::BookRange;
    auto dash = value.find('-');
    if (dash == std::string::npos) throw std::invalid_argument("fault \"" + fault + "\": a range is FIRST-LAST");
    f.count = positiveNumber(value.substr(0, dash), fault, 1);
    f.last = positiveNumber(value.substr(dash + 1), fault, f.count);
  } else if ((name == "entry-flood" || name == "entry-stream") && hasValue) {
    f.kind = name == "entry-flood" ? Fault::Kind::EntryFlood : Fault::Kind::EntryStream;
    f.count = positiveNumber(value, fault, 1);
  } else if (name == "cmgl-stream" && hasValue) {
    f.kind = Fault::Kind::ListingStream;
    f.count = positiveNumber(value, fault, 1);
  } else if (name == "silent-after" && hasValue) {
    f.kind = Fault::Kind::SilentAfter;
    f.count = positiveNumber(value, fault, 0);
  } else if (name == "hangup-after" && hasValue) {
    f.kind = Fault::Kind::HangupAfter;
    f.count = positiveNumber(value, fault, 0);
  } else if (name == "split" && hasValue) {
    f.kind = Fault::Kind::Split;
    auto colon = value.find(':');
    f.count = positiveNumber(value.substr(0, colon), fault, 1);
    if (colon != std::string::npos) f.gapMs = static_cast<int>(positiveNumber(value.substr(colon + 1), fault, 0));
  } else if ((name == "refuse-folder" || name == "loop-folder") && hasValue && !value.empty()) {
    f.kind = name == "refuse-folder" ? Fault::Kind::RefuseFolder : Fault::Kind::LoopFolder;
    f.text = value;  // a folder name, as the phone lists it
  } else if ((name == "error-on" || name == "unended" || name == "unanswered" || name == "answer-before-echo") &&
             hasValue && !value.empty()) {
    f.kind = name == "error-on"     ? Fault::Kind::ErrorOn
             : name == "unended"    ? Fault::Kind::Unended
             : name == "unanswered" ? Fault::Kind::Unanswered
                                    : Fault::Kind::AnswerBeforeEcho;
    f.text = upper(value);
  } else if (name == "refuse" && hasValue && !value.empty()) {
    f.kind = Fault::Kind::Refuse;
    f.text = upper(value);
  } else {
    throw std::invalid_argument(
        "unknown fault \"" + fault +
        "\" (known: silent-after=N, error-on=TEXT, refuse-get, split=N[:MS], "
        "hangup-after=N, refuse-folder=NAME, loop-folder=NAME, refuse=REQUEST, "
        "no-sms-prompt, cms-error=N, cms-error-part=N, ignore-escape, endless-file=SIZE, "
        "endless-listing, damaged-listing, dot-entries, odd-names, huge-sizes, unended=TEXT, unanswered=TEXT, "
        "book-range=FIRST-LAST, entry-flood=N, entry-stream=N, cmgl-stream=N, answer-before-echo=TEXT)");
  }
  return f;
}

bool errorOnMatches(const std::string& faultText, bool atMode, const std::string& commandBody,
                    const std::vector<std::string>& obexNames) {
  // OBEX names must match whole, so "GET" matches a "GET-FILE" request only if the caller lists
  // "GET" too.
  if (!atMode) return std::find(obexNames.begin(), obexNames.end(), faultText) != obexNames.end();
  std::string wanted = faultText.rfind("AT", 0) == 0 ? faultText.substr(2) : faultText;
  std::string body = upper(commandBody);
  // A prefix is enough: "AT+CMGL" becomes "+CMGL" and matches the body "+CMGL=4". The text "AT"
  // alone leaves nothing to compare and matches every command.
  if (body.rfind(wanted, 0) == 0) return true;
  // Lets "CMGL" find "+CMGL=4"; text that already has its sign gets no second one.
  return !wanted.empty() && wanted[0] != '+' && wanted[0] != '^' &&
         (body.rfind("+" + wanted, 0) == 0 || body.rfind("^" + wanted, 0) == 0);
}

}  // namespace phonesim
