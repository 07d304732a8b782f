// The phone's AT command interpreter: general commands (TS 27.007) and SMS in PDU mode (TS 27.005).
#include "at_interpreter.h"

#include <cctype>
#include <cstring>

#include "charset.h"
#include "phonesim/pdu.h"

namespace phonesim {
namespace {

// Turns the bytes a PC sends into command lines or message PDUs and answers each with the text a
// phone would return. take() collects bytes until one unit is complete, and execute() must handle
// that unit before take() runs again, because it decides whether the next bytes are a command or a
// PDU. A command line is parsed whole, then run command by command, the results gathered in an
// Outcome that format() frames for the line. Echo, error style and character set last between
// lines; messages and contacts live in the store and books given to the constructor.
constexpr char kCtrlZ = 0x1A, kEsc = 0x1B, kBackspace = 0x08;
constexpr std::size_t kLineLimit = 1024;

const char* const kMaker = "Korven";
const char* const kModel = "KX-1";
const char* const kRevision = "01.04";
const char* const kSerial = "351234560000010";
const char* const kOwnNumber = "+420602000111";
const char* const kOwnName = "Moje číslo";

std::string upper(std::string s) {
  // The cast to unsigned char matters: toupper is undefined for negative values, which the bytes
  // of non-ASCII text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Splits an argument list at commas outside quotes.
std::vector<std::string> splitArguments(const std::string& text) {
  // Starts with one empty piece, so the result is never empty and callers may read args[0] even
  // when no argument was given. Quotes stay in the pieces for quoted() to check: 1,"a,b" gives 1
  // and "a,b" with its quotes.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  // Trims spaces around a piece only; those inside quotes stay, since the quote characters are
  // then the outermost ones.
  for (std::string& s : out) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
  }
  return out;
}

std::optional<int> number(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int v = std::stoi(text);
  if (v < low || v > high) return std::nullopt;
  return v;
}

// An index as large as a hostile phone claims (up to 18 digits).
std::optional<long> bigNumber(const std::string& text, long low, long high) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  long v = std::stol(text);
  if (v < low || v > high) return std::nullopt;
  return v;
}

std::optional<std::string> quoted(const std::string& text) {
  // The length test keeps a lone quote character from passing as both the opening and the closing
  // one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  return text.substr(1, text.size() - 2);
}

bool isPhoneNumber(const std::string& s) {
  // The plus sign is not counted in the limit of 20 digits, and a plus with no digit after it is
  // refused.
  std::size_t start = !s.empty() && s[0] == '+' ? 1 : 0;
  if (s.size() <= start || s.size() - start > 20) return false;
  for (std::size_t i = start; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The command line from its "AT" (or "at") prefix on; what comes before is line noise.
std::optional<std::string> fromPrefix(const std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    // Both letters must be in the same case, so "At" is no prefix. For example "xxATE0" gives
    // "ATE0", and execute() relies on the two prefix letters being there when it cuts them off.
    if ((line[i] == 'A' && line[i + 1] == 'T') || (line[i] == 'a' && line[i + 1] == 't')) return line.substr(i);
  }
  return std::nullopt;
}

}  // namespace

AtInterpreter::AtInterpreter(MessageStore& store, PhoneBooks& books) : store_(store), books_(books) {}

// Puts the session settings back to their defaults and drops any half-typed line. The message
// store and the phone books are left alone, so ATZ and AT&F lose no data.
void AtInterpreter::reset() {
  echo_ = true;
  cmee_ = 0;
  cmgf_ = 0;
  cfun_ = 1;
  cscs_ = "GSM";
  for (auto& m : memory_) m = "SM";
  book_ = "SM";
  enterObex_ = false;
  awaitingPdu_ = false;
  line_.clear();
  heldPluses_ = 0;
}

// Consumes bytes from the front of input up to the end of one command line or PDU and leaves the
// rest for the next call. When the bytes run out first, neither line nor pdu is set, but the echo
// may hold text to send; the partial line waits in line_ for more bytes.
AtInterpreter::Input AtInterpreter::take(std::string& input) {
  Input out;
  std::size_t i = 0;
  for (; i < input.size(); ++i) {
    char c = input[i];
    if (awaitingPdu_) {
      // Ctrl-Z completes the message and Esc cancels it. The terminator is stepped over before the
      // loop ends, so that it is erased with the text and not read again as the start of a
      // command.
      if (c == kCtrlZ || c == kEsc) {
        out.pdu = line_;
        out.pduCancelled = c == kEsc;
        line_.clear();
        ++i;
        break;
      }
      if (echo_) out.echo += c;
      if (c == kBackspace) {
        if (!line_.empty()) line_.pop_back();
      } else if (line_.size() < kLineLimit) {
        // Carriage returns and line feeds are kept here as ordinary characters, because only
        // Ctrl-Z or Esc ends a PDU; messagePdu() strips the white space later.
        line_ += c;
      }
      continue;
    }
    // "+++" at the start of a line is the escape sequence, never echoed nor part of a line.
    if (line_.empty() && c == '+') {
      // Counts 1, 2, then back to 0, so three pluses in a row vanish. The count is a member
      // because the three may arrive in separate reads.
      heldPluses_ = (heldPluses_ + 1) % 3;
      continue;
    }
    if (heldPluses_ > 0) {
      // Fewer than three pluses were ordinary text after all: they are echoed and put into the
      // line before the current character, so "+A" still becomes "+A".
      std::string pluses(heldPluses_, '+');
      if (echo_) out.echo += pluses;
      line_ += pluses;
      heldPluses_ = 0;
    }
    if (echo_) out.echo += c;
    if (c == '\r') {
      // A line without the prefix is dropped unanswered and the loop reads on, so noise followed
      // by a carriage return does not end the call.
      auto command = fromPrefix(line_);
      line_.clear();
      if (command) {
        out.line = *command;
        ++i;
        break;
      }
    } else if (c == kBackspace) {
      if (!line_.empty()) line_.pop_back();
    } else if (!(c == '\n' && line_.empty()) && line_.size() < kLineLimit) {
      // The line feed that many terminals send after a carriage return would open the next line,
      // so it is skipped while the line is empty. Characters beyond kLineLimit are echoed but not
      // stored.
      line_ += c;
    }
  }
  input.erase(0, i);
  return out;
}

// Splits the text after "AT" into commands without running them. A syntax error anywhere gives
// nullopt, so a bad tail keeps the commands before it from having any effect. Names are made upper
// case, arguments keep their case.
std::optional<std::vector<AtInterpreter::Command>> AtInterpreter::parse(const std::string& body) {
  std::vector<Command> out;
  std::size_t i = 0;
  auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!%-./:_", c); };
  while (i < body.size()) {
    char c = body[i];
    if (c == ' ' || c == ';') {
      ++i;
      continue;
    }
    Command cmd;
    if (c == '+' || c == '^') {
      // An extended command: the name runs as far as name characters go, and what follows sets its
      // kind. "+CMGL=4;+CSQ" gives +CMGL as Set with argument "4", then +CSQ with no argument.
      std::size_t j = i + 1;
      while (j < body.size() && isNameChar(body[j])) ++j;
      if (j == i + 1) return std::nullopt;
      cmd.name = upper(body.substr(i, j - i));
      // The test form has to be tried before the plain "=", or "+CMGF=?" would be read as setting
      // the value "?".
      if (body.compare(j, 2, "=?") == 0) {
        cmd.kind = Command::Kind::Test;
        j += 2;
      } else if (j < body.size() && body[j] == '?') {
        cmd.kind = Command::Kind::Read;
        ++j;
      } else if (j < body.size() && body[j] == '=') {
        cmd.kind = Command::Kind::Set;
        bool inQuotes = false;
        // A semicolon inside quotes belongs to the argument, so a contact's name may contain one.
        for (++j; j < body.size() && (inQuotes || body[j] != ';'); ++j) {
          if (body[j] == '"') inQuotes = !inQuotes;
          cmd.argument += body[j];
        }
      }
      i = j;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '&') {
      // A basic command is one letter, or "&" and a letter, with the digits after it as argument.
      // They need no separator: "E0V1" gives E with "0" and V with "1".
      std::size_t j = i + 1;
      if (c == '&') {
        if (j >= body.size() || !std::isalpha(static_cast<unsigned char>(body[j]))) return std::nullopt;
        ++j;
      }
      cmd.name = upper(body.substr(i, j - i));
      std::size_t k = j;
      while (k < body.size() && std::isdigit(static_cast<unsigned char>(body[k]))) ++k;
      cmd.argument = body.substr(j, k - j);
      i = k;
      if (i < body.size() && body[i] == '?') {
        cmd.kind = Command::Kind::Read;
        ++i;
      }
    } else {
      return std::nullopt;
    }
    out.push_back(cmd);
  }
  return out;
}

// Needs an input with either pdu or line set, since line is read unchecked when there is no PDU.
// Returns the complete answer, ready to be written to the line.
std::string AtInterpreter::execute(const Input& input) {
  if (input.pdu) {
    // Leaves PDU mode whatever becomes of the message, so that after a refused or cancelled one
    // the next bytes are a command again.
    awaitingPdu_ = false;
    if (input.pduCancelled) return "\r\nOK\r\n";
    return messagePdu(*input.pdu);
  }
  auto commands = parse(input.line->substr(2));
  Outcome out;
  if (!commands) {
    out.final = "ERROR";
    return format(out);
  }
  for (const Command& c : *commands) {
    run(c, out);
    // The first failure, prompt or mode change ends the line. Information gathered until then is
    // still sent: "AT+CSQ;+XYZ" answers the signal quality and then ERROR.
    if (out.final != "OK" || out.prompt || out.stop) break;
  }
  return format(out);
}

std::string AtInterpreter::format(const Outcome& out) const {
  std::string s;
  // Each information text gets its own pair of line breaks, so AT+CSQ answers "\r\n+CSQ:
  // 21,99\r\n\r\nOK\r\n". A prompt takes the place of the final code, which follows once the PDU
  // has been handled.
  for (const std::string& info : out.info) s += "\r\n" + info + "\r\n";
  if (out.prompt) return s + "\r\n> ";
  return s + "\r\n" + out.final + "\r\n";
}

// AT+CMEE chooses the form: 1 gives the number, 2 the text, and 0 a bare ERROR. The SMS errors of
// cmsError() do not depend on it and are always numeric.
std::string AtInterpreter::cmeError(int code, const char* text) const {
  if (cmee_ == 1) return "+CME ERROR: " + std::to_string(code);
  if (cmee_ == 2) return std::string("+CME ERROR: ") + text;
  return "ERROR";
}

std::string AtInterpreter::cmsError(int code) { return "+CMS ERROR: " + std::to_string(code); }

// Runs one parsed command, adding information lines to out and changing out.final only when the
// answer is not the usual OK. Branches are tried in order, so a specific name has to come before a
// prefix that also matches it.
void AtInterpreter::run(const Command& c, Outcome& out) {
  using K = Command::Kind;
  const std::string& n = c.name;
  auto unsupported = [&] { out.final = cmeError(4, "operation not supported"); };
  // For the commands that only name the phone: the bare command gives the value, the test form a
  // plain OK, and reading or setting is an error.
  auto identity = [&](const char* value) {
    if (c.kind == K::Action)
      out.info.push_back(value);
    else if (c.kind != K::Test)
      out.final = "ERROR";
  };
  if (n == "E") {
    // A missing digit counts as 0, so ATE switches echo off like ATE0. The change shows from the
    // next line on, as take() has already echoed this one.
    if (c.argument == "" || c.argument == "0")
      echo_ = false;
    else if (c.argument == "1")
      echo_ = true;
    else
      out.final = "ERROR";
  } else if (n == "Z" || n == "&F") {
    bool wasPdu = awaitingPdu_;
    reset();
    awaitingPdu_ = wasPdu;
  } else if (n == "V" || n == "Q") {
    // Only the settings that format() really produces are accepted, V1 and Q0 or no digit; ATV0
    // and ATQ1 are errors.
    if (c.argument != "" && c.argument != (n == "V" ? "1" : "0")) out.final = "ERROR";
  } else if (n == "I") {
    out.info.push_back(std::string(kMaker) + "\r\n" + kModel + "\r\nREVISION " + kRevision);
  } else if (n == "+CGMI" || n == "+GMI") {
    identity(kMaker);
  } else if (n == "+CGMM" || n == "+GMM") {
    identity(kModel);
  } else if (n == "+CGMR" || n == "+GMR") {
    identity(kRevision);
  } else if (n == "+CGSN" || n == "+GSN") {
    identity(kSerial);
  } else if (n == "+CMEE") {
    if (c.kind == K::Set) {
      if (auto v = number(c.argument, 0, 2))
        cmee_ = *v;
      else
        unsupported();
    } else if (c.kind == K::Read) {
      out.info.push_back("+CMEE: " + std::to_string(cmee_));
    } else if (c.kind == K::Test) {
      out.info.push_back("+CMEE: (0-2)");
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CFUN") {
    if (c.kind == K::Set) {
      auto args = splitArguments(c.argument);
      // 0, 1 and 4 are accepted, with an optional second value of 0 or 1 that is checked but not
      // used. Any level other than 1 makes messagePdu() refuse to send with error 331.
      auto fun = number(args[0], 0, 4);
      if (fun && *fun != 2 && *fun != 3 && (args.size() < 2 || number(args[1], 0, 1)))
        cfun_ = *fun;
      else
        unsupported();
    } else if (c.kind == K::Read) {
      out.info.push_back("+CFUN: " + std::to_string(cfun_));
    } else if (c.kind == K::Test) {
      out.info.push_back("+CFUN: (0,1,4),(0-1)");
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CSCS") {
    if (c.kind == K::Set) {
      auto set = quoted(c.argument);
      if (set && (*set == "GSM" || *set == "IRA" || *set == "UCS2"))
        cscs_ = *set;
      else
        unsupported();
    } else if (c.kind == K::Read) {
      out.info.push_back("+CSCS: \"" + cscs_ + "\"");
    } else if (c.kind == K::Test) {
      out.info.push_back("+CSCS: (\"GSM\",\"IRA\",\"UCS2\")");
    } else {
      out.final = "ERROR";
    }
  } else if (n == "^SQWE") {
    if (c.kind == K::Set) {
      if (c.argument == "3") {
        // The final code stays OK here, so stop is what keeps later commands on the same line from
        // running once the switch to OBEX has been asked for.
        enterObex_ = true;
        out.stop = true;
      } else if (c.argument != "0") {
        unsupported();
      }
    } else if (c.kind == K::Read) {
      out.info.push_back("^SQWE: 0");
    } else if (c.kind == K::Test) {
      out.info.push_back("^SQWE: (0,3)");
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CPROT") {
    if (c.kind == K::Set && splitArguments(c.argument)[0] == "0") {
      enterObex_ = true;
      out.stop = true;
      // The same switch as AT^SQWE=3, but the PC is told CONNECT in place of OK.
      out.final = "CONNECT";
    } else if (c.kind == K::Test) {
      out.info.push_back("+CPROT: (0)");
    } else if (c.kind == K::Set) {
      unsupported();
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CSQ") {
    if (c.kind == K::Action)
      out.info.push_back("+CSQ: 21,99");
    else if (c.kind == K::Test)
      out.info.push_back("+CSQ: (0-31,99),(0-7,99)");
    else
      out.final = "ERROR";
  } else if (n == "+CREG") {
    if (c.kind == K::Read)
      out.info.push_back("+CREG: 0,1");
    else if (c.kind == K::Test)
      out.info.push_back("+CREG: (0-2)");
    else if (c.kind != K::Set || !number(c.argument, 0, 2))
      out.final = "ERROR";
  } else if (n == "+CPBS" || n == "+CPBR" || n == "+CPBW" || n == "+CNUM") {
    runPhoneBook(c, out);
  } else if (n.rfind("+CM", 0) == 0 || n == "+CSCA" || n == "+CPMS" || n == "+CNMI" || n == "+CSMS") {
    // The "+CM" prefix would also match +CMEE, which therefore has its own branch further up.
    runSms(c, out);
  } else {
    out.final = "ERROR";
  }
}

void AtInterpreter::runSms(const Command& c, Outcome& out) {
  using K = Command::Kind;
  const std::string& n = c.name;
  auto args = splitArguments(c.argument);
  auto used = [&] { return std::to_string(store_.entries().size()); };
  auto total = std::to_string(store_.capacity());
  if (n == "+CMGF") {
    if (c.kind == K::Set) {
      if (auto v = number(c.argument, 0, 1))
        cmgf_ = *v;
      else
        out.final = cmsError(304);
    } else if (c.kind == K::Read) {
      out.info.push_back("+CMGF: " + std::to_string(cmgf_));
    } else if (c.kind == K::Test) {
      out.info.push_back("+CMGF: (0-1)");
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CSCA") {
    if (c.kind == K::Set) {
      auto sca = quoted(args[0]);
      if (!sca || !isPhoneNumber(*sca) || (args.size() > 1 && !number(args[1], 0, 255))) {
        out.final = cmsError(304);
        return;
      }
      store_.setServiceCentre(QString::fromStdString(*sca));
      store_.save();
    } else if (c.kind == K::Read) {
      const QString& sca = store_.serviceCentre();
      out.info.push_back("+CSCA: \"" + sca.toStdString() + "\"," + (sca.startsWith(u'+') ? "145" : "129"));
    } else if (c.kind != K::Test) {
      out.final = "ERROR";
    }
  } else if (n == "+CPMS") {
    if (c.kind == K::Read) {
      std::string s = "+CPMS: ";
      for (int i = 0; i < 3; ++i) s += (i ? "," : "") + ("\"" + memory_[i] + "\",") + used() + "," + total;
      out.info.push_back(s);
    } else if (c.kind == K::Test) {
      out.info.push_back("+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")");
    } else if (c.kind == K::Set && args.size() <= 3) {
      std::string names[3] = {memory_[0], memory_[1], memory_[2]};
      for (std::size_t i = 0; i < args.size(); ++i) {
        auto name = quoted(upper(args[i]));
        if (!name || (*name != "SM" && *name != "ME")) {
          out.final = cmsError(302);
          return;
        }
        names[i] = *name;
      }
      for (int i = 0; i < 3; ++i) memory_[i] = names[i];
      std::string s = "+CPMS: ";
      for (int i = 0; i < 3; ++i) s += (i ? "," : "") + used() + "," + total;
      out.info.push_back(s);
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CNMI") {
    if (c.kind == K::Read)
      out.info.push_back("+CNMI: 0,0,0,0,0");
    else if (c.kind == K::Test)
      out.info.push_back("+CNMI: (0-2),(0-3),(0,2),(0-2),(0-1)");
  } else if (n == "+CSMS") {
    if (c.kind == K::Read)
      out.info.push_back("+CSMS: 0,1,1,1");
    else if (c.kind == K::Test)
      out.info.push_back("+CSMS: (0)");
    else if (c.kind == K::Set)
      out.info.push_back("+CSMS: 1,1,1");
    else
      out.final = "ERROR";
  } else if (c.kind == K::Test && (n == "+CMGL" || n == "+CMGD" || n == "+CMGR" || n == "+CMGS" || n == "+CMGW")) {
    if (n == "+CMGL")
      out.info.push_back(cmgf_ == 0 ? "+CMGL: (0-4)"
                                    : "+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")");
    if (n == "+CMGD") {
      std::string list;
      for (const auto& [index, e] : store_.entries()) list += (list.empty() ? "" : ",") + std::to_string(index);
      out.info.push_back("+CMGD: (" + list + "),(0-4)");
    }
  } else if (cmgf_ != 0 && (n == "+CMGL" || n == "+CMGR" || n == "+CMGS" || n == "+CMGW")) {
    out.final = cmsError(303);  // the phone speaks PDU mode only for messages
  } else if (n == "+CMGL") {
    if (c.kind == K::Action) return listMessages(RecUnread, out);
    auto status = number(c.argument, 0, 4);
    if (c.kind != K::Set || !status) {
      out.final = cmsError(304);
      return;
    }
    listMessages(*status, out);
  } else if (n == "+CMGR") {
    auto index = number(c.argument, 0, store_.capacity());
    auto it = index ? store_.entries().find(*index) : store_.entries().end();
    if (c.kind != K::Set || it == store_.entries().end()) {
      out.final = cmsError(321);
      return;
    }
    out.info.push_back("+CMGR: " + std::to_string(it->second.status) + ",," +
                       std::to_string(pdu::tpduLength(it->second.pdu)) + "\r\n" + it->second.pdu);
    if (it->second.status == RecUnread) {
      store_.setStatus(*index, RecRead);
      store_.save();
    }
  } else if (n == "+CMGD") {
    auto index = number(args[0], 0, store_.capacity());
    auto flag = args.size() > 1 ? number(args[1], 0, 4) : std::optional<int>(0);
    if (c.kind != K::Set || !index || !flag) {
      out.final = cmsError(304);
      return;
    }
    if (*flag == 0) {
      if (!store_.remove(*index)) out.final = cmsError(321);
    } else {
      std::vector<int> doomed;
      for (const auto& [i, e] : store_.entries()) {
        bool gone = e.status == RecRead || (*flag >= 2 && e.status == StoSent) ||
                    (*flag >= 3 && e.status == StoUnsent) || *flag == 4;
        if (gone) doomed.push_back(i);
      }
      for (int i : doomed) store_.remove(i);
    }
    store_.save();
  } else if (n == "+CMGS" || n == "+CMGW") {
    auto length = number(args[0], 1, 176);
    auto status = n == "+CMGW" && args.size() > 1 ? number(args[1], 0, 3) : std::optional<int>(StoUnsent);
    if (c.kind != K::Set || !length || !status || (n == "+CMGS" && args.size() > 1)) {
      out.final = cmsError(304);
      return;
    }
    sending_ = n == "+CMGS";
    pduLength_ = *length;
    storeStatus_ = *status;
    awaitingPdu_ = true;
    out.prompt = true;
  } else {
    out.final = "ERROR";
  }
}

// The phone books (TS 27.007): choosing one, reading, writing and deleting entries, and the
// phone's own number. Names travel in the character set AT+CSCS chose.
void AtInterpreter::runPhoneBook(const Command& c, Outcome& out) {
  using K = Command::Kind;
  const std::string& n = c.name;
  PhoneBook& book = *books_.book(book_);
  if (n == "+CPBS") {
    if (c.kind == K::Set) {
      auto name = quoted(upper(c.argument));
      if (name && books_.book(*name))
        book_ = *name;
      else
        out.final = cmeError(4, "operation not supported");
    } else if (c.kind == K::Read) {
      const long total = claims_.first > 0 ? claims_.last - claims_.first + 1 : book.size();
      out.info.push_back("+CPBS: \"" + book_ + "\"," + std::to_string(book.entries().size()) + "," +
                         std::to_string(total));
    } else if (c.kind == K::Test) {
      out.info.push_back("+CPBS: (\"SM\",\"ME\")");
    } else {
      out.final = "ERROR";
    }
  } else if (n == "+CPBR") {
    if (c.kind == K::Test && claims_.first > 0)
      out.info.push_back("+CPBR: (" + std::to_string(claims_.first) + "-" + std::to_string(claims_.last) + ")," +
                         std::to_string(book.numberLength()) + "," + std::to_string(book.nameLength()));
    else if (c.kind == K::Test)
      out.info.push_back("+CPBR: (1-" + std::to_string(book.size()) + ")," + std::to_string(book.numberLength()) + "," +
                         std::to_string(book.nameLength()));
    else if (c.kind == K::Set)
      readContacts(c, out);
    else
      out.final = "ERROR";
  } else if (n == "+CPBW") {
    if (c.kind == K::Test)
      out.info.push_back("+CPBW: (1-" + std::to_string(book.size()) + ")," + std::to_string(book.numberLength()) +
                         ",(129,145)," + std::to_string(book.nameLength()));
    else if (c.kind == K::Set)
      writeContact(c, out);
    else
      out.final = "ERROR";
  } else if (n == "+CNUM") {
    if (c.kind == K::Action)
      out.info.push_back("+CNUM: \"" + charset::encode(QString::fromUtf8(kOwnName), cscs_) + "\",\"" + kOwnNumber +
                         "\",145");
    else if (c.kind != K::Test)
      out.final = "ERROR";
  }
}

std::string AtInterpreter::contactLine(long index, const Contact& contact) const {
  return "+CPBR: " + std::to_string(index) + ",\"" + contact.number + "\"," + std::to_string(contact.type()) + ",\"" +
         charset::encode(contact.name, cscs_) + "\"";
}

// AT+CPBR=<first>[,<last>]: one line per used index of the range, in index order.
void AtInterpreter::readContacts(const Command& c, Outcome& out) {
  const PhoneBook& book = *books_.book(book_);
  auto args = splitArguments(c.argument);
  if (claims_.first > 0 || claims_.flood > 0) return readClaimedContacts(args, out);
  auto first = number(args[0], 1, book.size());
  auto last = args.size() == 2 ? number(args[1], 1, book.size()) : first;
  if (args.size() > 2 || !first || !last || *last < *first) {
    out.final = cmeError(21, "invalid index");
    return;
  }
  for (auto it = book.entries().lower_bound(*first); it != book.entries().end() && it->first <= *last; ++it)
    out.info.push_back(contactLine(it->first, it->second));
}

// The hostile phone's reading: a flood of made-up entries, or the entries held shown from the
// first claimed index on (index 1 as the first claimed).
void AtInterpreter::readClaimedContacts(const std::vector<std::string>& args, Outcome& out) {
  if (claims_.flood > 0) {
    for (long i = 1; i <= claims_.flood; ++i)
      out.info.push_back(
          contactLine(i, Contact{"+420600" + std::to_string(100000 + i), QStringLiteral("Flood %1").arg(i)}));
    return;
  }
  auto first = bigNumber(args[0], claims_.first, claims_.last);
  auto last = args.size() == 2 ? bigNumber(args[1], claims_.first, claims_.last) : first;
  if (args.size() > 2 || !first || !last || *last < *first) {
    out.final = cmeError(21, "invalid index");
    return;
  }
  for (const auto& [index, contact] : books_.book(book_)->entries()) {
    const long shown = claims_.first - 1 + index;
    if (shown >= *first && shown <= *last) out.info.push_back(contactLine(shown, contact));
  }
}

// AT+CPBW=[<index>][,"<number>"[,<type>[,"<name>"]]]: writes the index given or the lowest free
// one; the index alone deletes it.
void AtInterpreter::writeContact(const Command& c, Outcome& out) {
  PhoneBook& book = *books_.book(book_);
  auto args = splitArguments(c.argument);
  auto fail = [&](int code, const char* text) { out.final = cmeError(code, text); };
  std::optional<int> index;
  // An empty first argument leaves index unset, which asks the book for a free place; one that is
  // present but out of range is an error.
  if (!args[0].empty()) {
    index = number(args[0], 1, book.size());
    if (!index) return fail(21, "invalid index");
  }
  if (args.size() == 1) {
    if (!index) return fail(21, "invalid index");
    // Deleting an unused index also answers OK, as the result of remove() is not looked at.
    book.remove(*index);
    books_.save();
    return;
  }
  auto dial = quoted(args[1]);
  auto name = args.size() > 3 ? quoted(args[3]) : std::optional<std::string>("");
  // The type may be left out or empty and is only checked for range; the contact is made from
  // number and name alone, and its type is computed when it is listed.
  bool typeOk = args.size() < 3 || args[2].empty() || number(args[2], 128, 255);
  if (args.size() > 4 || !dial || !name || !typeOk) return fail(4, "operation not supported");
  auto text = charset::decode(*name, cscs_);
  if (!text) return fail(25, "invalid characters in text string");
  // Only a completed write is saved; each way the book can refuse has its own error code.
  switch (book.write(index, Contact{*dial, *text})) {
    case PhoneBook::Write::Done:
      books_.save();
      break;
    case PhoneBook::Write::Full:
      return fail(20, "memory full");
    case PhoneBook::Write::BadIndex:
      return fail(21, "invalid index");
    case PhoneBook::Write::NameTooLong:
      return fail(24, "text string too long");
    case PhoneBook::Write::NumberTooLong:
      return fail(26, "dial string too long");
    case PhoneBook::Write::BadNumber:
      return fail(27, "invalid characters in dial string");
  }
}

void AtInterpreter::listMessages(int status, Outcome& out) {
  std::string listing;
  std::vector<int> nowRead;
  for (const auto& [index, e] : store_.entries()) {
    if (status != 4 && e.status != status) continue;
    // The messages are joined into one information text, so format() puts line breaks around the
    // whole listing and no blank lines between messages. No match adds nothing and leaves a plain
    // OK.
    if (!listing.empty()) listing += "\r\n";
    listing += "+CMGL: " + std::to_string(index) + "," + std::to_string(e.status) + ",," +
               std::to_string(pdu::tpduLength(e.pdu)) + "\r\n" + e.pdu;
    if (e.status == RecUnread) nowRead.push_back(index);
  }
  if (!listing.empty()) out.info.push_back(listing);
  // Listing an unread message makes it read, as a phone does.
  for (int index : nowRead) store_.setStatus(index, RecRead);
  if (!nowRead.empty()) store_.save();
}

// Finishes the +CMGS or +CMGW whose prompt came before: checks the PDU, then sends or stores it
// according to sending_. The answer is framed here, since it does not pass through format().
std::string AtInterpreter::messagePdu(const std::string& text) {
  std::string hex;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto fail = [](int code) { return "\r\n" + cmsError(code) + "\r\n"; };
  // The octets after the service-centre address must match the length announced. AT+CMGS=14 with a
  // "00" address field needs 15 octets, so 30 hex digits.
  if (!pdu::fromHex(hex) || pdu::tpduLength(hex) != pduLength_) return fail(304);
  // A first octet of zero is an empty service-centre address, so the phone's own centre has to
  // serve. Sending fails with 330 if there is none.
  bool noCentre = hex.rfind("00", 0) == 0;
  if (sending_) {
    if (!pdu::decodeSubmit(hex)) return fail(304);
    if (noCentre && store_.serviceCentre().isEmpty()) return fail(330);
    if (cfun_ != 1) return fail(331);
    int reference = store_.recordSent(hex);
    store_.save();
    return "\r\n+CMGS: " + std::to_string(reference) + "\r\n\r\nOK\r\n";
  }
  bool incoming = storeStatus_ == RecUnread || storeStatus_ == RecRead;
  // Received statuses need an SMS-DELIVER and the stored, outgoing ones an SMS-SUBMIT, so a
  // message cannot be filed under a status its type does not fit.
  if (incoming ? !pdu::decodeDeliver(hex) : !pdu::decodeSubmit(hex)) return fail(304);
  // The phone stores a message with its own service centre when the PDU names none.
  if (noCentre && !store_.serviceCentre().isEmpty())
    hex = pdu::serviceCentreHex(store_.serviceCentre()) + hex.substr(2);
  // A negative index means that the store took no message, answered as error 322 before anything
  // is saved.
  int index = store_.add(storeStatus_, hex);
  if (index < 0) return fail(322);
  store_.save();
  return "\r\n+CMGW: " + std::to_string(index) + "\r\n\r\nOK\r\n";
}

}  // namespace phonesim
