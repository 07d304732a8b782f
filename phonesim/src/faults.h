// The faults a test or a user can set on the phone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace phonesim {

struct Fault {
  enum class Kind {
    SilentAfter,
    ErrorOn,
    RefuseGet,
    Split,
    HangupAfter,
    RefuseFolder,
    LoopFolder,
    NoSmsPrompt,
    CmsError,
    CmsErrorPart,  // count: the part of a concatenated message that is refused
    IgnoreEscape,
    Refuse,
    EndlessFile,  // count: the size announced
    EndlessListing,
    DamagedListing,
    DotEntries,
    OddNames,
    HugeSizes,  // two files listed with sizes beyond 2^63 - 1
    Unended,
    Unanswered,
    BookRange,      // count..last: the indexes the phone book claims
    EntryFlood,     // count: the entries AT+CPBR answers, whatever the range asked
    EntryStream,    // count: the same, and no result code after them
    ListingStream,  // count: every AT+CMGL answers this many made-up messages and no result code
    AnswerBeforeEcho,
  };
  Kind kind = Kind::SilentAfter;
  long count = 0;              // SilentAfter, HangupAfter: requests; Split: bytes per piece; CmsError: the code;
                               // EndlessFile: the size announced
  long last = 0;               // BookRange: the last index claimed
  int gapMs = 20;              // Split: pause between pieces
  std::string text;            // ErrorOn, Refuse, Unended, Unanswered: the request named, upper case;
                               // RefuseFolder, LoopFolder: a folder name as listed
  std::size_t startCount = 0;  // requests the phone had understood when the fault was set
  bool fired = false;          // HangupAfter: it happens once
};

// Reads "silent-after=3", "error-on=AT+CMGL", "refuse-get", "split=16" or "split=16:50",
// "hangup-after=5", "refuse-folder=NAME", "loop-folder=NAME", "refuse=PUT-MOVE", "no-sms-prompt",
// "cms-error=500", "cms-error-part=2", "ignore-escape", "endless-file=SIZE", "endless-listing", "damaged-listing",
// "dot-entries", "odd-names", "huge-sizes", "unended=GET-LISTING", "unanswered=GET-FILE",
// "book-range=2147483600-2147483647", "entry-flood=100000", "entry-stream=100000", "cmgl-stream=100000",
// "answer-before-echo=AT+CPBR". Throws std::invalid_argument with a plain message.
Fault parseFault(const std::string& fault);

// Whether the text of a fault that names a request (ErrorOn, Unended, Unanswered) names this
// one: an AT command line (the text may start with or leave out "AT", "+" or "^") or one of the
// OBEX request names ("GET", "GET-FILE", ...).
bool errorOnMatches(const std::string& faultText, bool atMode, const std::string& commandBody,
                    const std::vector<std::string>& obexNames);

}  // namespace phonesim
