// Reading the emulator's command line.
#include "phonesim/options.h"

#include <algorithm>
#include <limits>

#include "faults.h"

namespace phonesim {
namespace {

// Turns the argument list into an Options value, walking it once from left to right and stopping
// with a UsageError at the first argument it cannot accept. Numbers pass through one range-checked
// reader that also takes the K, M and G suffixes, and the phone book fill counts go through it
// too. Fault texts are parsed here just to reject bad ones early; the text itself is what gets
// stored. The help text is a fixed string, so a changed limit has to be changed there by hand.
std::int64_t integer(const std::string& option, const std::string& text, std::int64_t low, std::int64_t high) {
  std::int64_t factor = 1;
  std::string digits = text;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'k':
      case 'K':
        factor = 1024;
        break;
      case 'm':
      case 'M':
        factor = 1024 * 1024;
        break;
      case 'g':
      case 'G':
        factor = 1024ll * 1024 * 1024;
        break;
      default:
        break;
    }
    // The last character goes only when it set a factor. A bare "K" thus leaves no digits and is
    // refused below, while "12x" keeps its x and fails the full-length test.
    if (factor != 1) digits.pop_back();
  }
  std::size_t used = 0;
  std::int64_t value = 0;
  // stoll throws both for text that starts with no number and for a value beyond 64 bits; either
  // way used ends as 0, which no non-empty string has as its size.
  try {
    value = std::stoll(digits, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Dividing high by the factor keeps the product from overflowing, as it is computed only after
  // that test. With a high of 65535, "63K" passes because 65535 / 1024 is 63, and "64K" is
  // refused. The empty test is needed because used and the size would both be 0.
  if (digits.empty() || used != digits.size() || value < 0 || value > high / factor || value * factor < low)
    throw UsageError(option + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not \"" + text + "\"");
  return value * factor;
}

// "SM=N,ME=M" (either part may be left out): how many entries each phone book is filled to.
void readContactsFill(const std::string& option, const std::string& text, Options& o) {
  std::size_t start = 0;
  // The "<=" gives a trailing comma one more round, so "SM=5," yields an empty part and is
  // refused, as is an empty text. After the last part start is size + 1 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = std::min(text.find(',', start), text.size());
    std::string part = text.substr(start, end - start);
    // A part given twice keeps the later count, and a part left out leaves its field in o as it
    // was.
    if (part.rfind("SM=", 0) == 0)
      o.contactsFillSim = static_cast<int>(integer(option + " SM", part.substr(3), 0, 250));
    else if (part.rfind("ME=", 0) == 0)
      o.contactsFillPhone = static_cast<int>(integer(option + " ME", part.substr(3), 0, 500));
    else
      throw UsageError(option + " wants SM=N,ME=M (SM up to 250, ME up to 500), not \"" + text + "\"");
    start = end + 1;
  }
}

}  // namespace

std::string usageText() {
  return "Usage: korven-phonesim [--root DIR] [--link PATH] [--messages FILE] [--baud N]\n"
         "                       [--contacts FILE] [--contacts-fill SM=N,ME=M]\n"
         "                       [--mmc-capacity BYTES] [--user-capacity BYTES]\n"
         "                       [--listing-part BYTES] [--max-packet BYTES] [--answer-delay MS]\n"
         "                       [--log FILE] [--fault FAULT]...\n"
         "\n"
         "A phone of the KX-1 kind on a pseudo-terminal. Prints the device path on its first\n"
         "line and runs until interrupted.\n"
         "\n"
         "  --root DIR            the phone's file system (DIR holds mmc and user); default: a demo tree\n"
         "  --link PATH           keep a symlink to the device at PATH while running\n"
         "  --messages FILE       the SMS store (JSON), read at start and written on change;\n"
         "                        default: the demo messages, kept in memory\n"
         "  --contacts FILE       the phone books (text), read at start and written on change;\n"
         "                        default: the demo contacts, kept in memory\n"
         "  --contacts-fill SM=N,ME=M  fill the books with generated entries until they hold\n"
         "                        N (up to 250) and M (up to 500) entries\n"
         "  --baud N              pace the line both ways as an 8N1 line at N Bd; default: no pacing\n"
         "  --mmc-capacity BYTES  size of the memory card (default 256M)\n"
         "  --user-capacity BYTES size of the phone memory (default 10M)\n"
         "  --listing-part BYTES  most XML per folder-listing answer (default 4096)\n"
         "  --max-packet BYTES    largest OBEX packet the phone handles (default 16384)\n"
         "  --answer-delay MS     thinking time before an answer (default 30)\n"
         "  --log FILE            protocol trace, one line per read or write\n"
         "  --fault FAULT         silent-after=N, error-on=TEXT, refuse-get, split=N[:MS],\n"
         "                        hangup-after=N, refuse-folder=NAME, loop-folder=NAME,\n"
         "                        refuse=REQUEST, no-sms-prompt, cms-error=N, cms-error-part=N,\n"
         "                        ignore-escape,\n"
         "                        endless-file=SIZE, endless-listing, damaged-listing,\n"
         "                        dot-entries, odd-names, huge-sizes, unended=TEXT, unanswered=TEXT,\n"
         "                        book-range=FIRST-LAST, entry-flood=N, entry-stream=N,\n"
         "                        answer-before-echo=TEXT\n"
         "                        (may be repeated)\n"
         "\n"
         "BYTES take a K, M or G suffix (binary multiples).\n";
}

// Takes both "--name value" and "--name=value". helpWanted may be null: help then still ends the
// parse, but the caller is not told. An option given twice keeps its last value, except --fault,
// which adds to a list.
Options parseArguments(const std::vector<std::string>& args, bool* helpWanted) {
  Options o;
  if (helpWanted) *helpWanted = false;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help returns at once with whatever was read so far. Arguments after it are not looked at,
    // but an error before it has already been thrown.
    if (a == "--help" || a == "-h") {
      if (helpWanted) *helpWanted = true;
      return o;
    }
    if (a.rfind("--", 0) != 0) throw UsageError("unexpected argument \"" + a + "\"");
    std::string name = a, value;
    auto eq = a.find('=');
    // The split is at the first "=", so "--fault=silent-after=3" gives the name "--fault" and the
    // value "silent-after=3".
    if (eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    } else {
      if (i + 1 >= args.size()) throw UsageError(a + " wants a value");
      // Moving i on here keeps the loop from reading the value as an option, even when it starts
      // with "--".
      value = args[++i];
    }
    if (name == "--root")
      o.root = value;
    else if (name == "--link")
      o.link = value;
    else if (name == "--messages")
      o.messagesFile = value;
    else if (name == "--contacts")
      o.contactsFile = value;
    else if (name == "--contacts-fill")
      readContactsFill(name, value, o);
    else if (name == "--log")
      o.logFile = value;
    else if (name == "--baud")
      o.baud = static_cast<int>(integer(name, value, 50, 4000000));
    else if (name == "--mmc-capacity")
      o.mmcCapacity = integer(name, value, 0, kMax);
    else if (name == "--user-capacity")
      o.userCapacity = integer(name, value, 0, kMax);
    else if (name == "--listing-part")
      o.listingPart = static_cast<int>(integer(name, value, 1, 65535));
    else if (name == "--max-packet")
      o.maxPacket = static_cast<int>(integer(name, value, 255, 65535));
    else if (name == "--answer-delay")
      o.answerDelayMs = static_cast<int>(integer(name, value, 0, 60000));
    else if (name == "--fault") {
      // The parsed result is dropped. Turning invalid_argument into UsageError lets the caller
      // report a bad fault like any other bad argument.
      try {
        parseFault(value);
      } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
      }
      o.faults.push_back(value);
    } else {
      throw UsageError("unknown option " + name);
    }
  }
  return o;
}

}  // namespace phonesim
