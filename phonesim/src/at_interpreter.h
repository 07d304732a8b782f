// The phone's AT command interpreter (the state the line starts in).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "message_store.h"
#include "phone_book.h"

namespace phonesim {

class AtInterpreter {
 public:
  // What a run over the input gave: the echo, and a complete command line or message PDU.
  struct Input {
    std::string echo;
    std::optional<std::string> line;  // the command line from "AT" on, without the carriage return
    std::optional<std::string> pdu;   // the message text up to Ctrl-Z
    bool pduCancelled = false;        // the message was cancelled with Esc
  };

  AtInterpreter(MessageStore& store, PhoneBooks& books);

  // Takes bytes from the front of `input` until a command line or a message is complete or
  // the input runs out. Bytes before the "AT" prefix are echoed and ignored. "+++" at the
  // start of a line is the escape sequence; in command state it is taken out and does nothing.
  Input take(std::string& input);
  // Runs a complete command line or message and gives the answer.
  std::string execute(const Input& input);

  bool enteredObex() const { return enterObex_; }  // the last command switched to OBEX mode
  void clearObexRequest() { enterObex_ = false; }
  // Back to the state after power-on: echo on, PDU mode, the SIM's phone book, no message under way.
  void reset();
  bool echo() const { return echo_; }

  // What a hostile phone makes of its phone books (the faults): the indexes it claims, with the
  // entries held shown from the first of them on, and a flood of made-up entries.
  struct BookClaims {
    long first = 0;  // 0: the book's own range
    long last = 0;
    long flood = 0;  // the entries AT+CPBR answers, whatever the range asked
  };
  void setBookClaims(BookClaims claims) { claims_ = claims; }

 private:
  struct Command {
    std::string name;  // upper case: "E", "Z", "+CMGL", "^SQWE"
    enum class Kind { Action, Set, Read, Test } kind = Kind::Action;
    std::string argument;  // digits of a basic command, or what follows "="
  };
  struct Outcome {
    std::vector<std::string> info;  // information texts
    std::string final = "OK";       // final result code
    bool prompt = false;            // the message prompt follows instead
    bool stop = false;              // the rest of the line is not run
  };

  static std::optional<std::vector<Command>> parse(const std::string& body);
  void run(const Command& c, Outcome& out);
  void runSms(const Command& c, Outcome& out);
  std::string messagePdu(const std::string& hex);
  std::string format(const Outcome& out) const;
  std::string cmeError(int code, const char* text) const;
  static std::string cmsError(int code);
  void listMessages(int status, Outcome& out);
  void runPhoneBook(const Command& c, Outcome& out);
  void readContacts(const Command& c, Outcome& out);
  void writeContact(const Command& c, Outcome& out);
  std::string contactLine(long index, const Contact& contact) const;
  void readClaimedContacts(const std::vector<std::string>& args, Outcome& out);

  MessageStore& store_;
  PhoneBooks& books_;
  bool echo_ = true;
  int cmee_ = 0;
  int cmgf_ = 0;
  int cfun_ = 1;
  std::string cscs_ = "GSM";
  std::string memory_[3] = {"SM", "SM", "SM"};
  std::string book_ = "SM";  // the phone book AT+CPBS chose
  bool enterObex_ = false;
  // Message entry after the "> " prompt.
  bool awaitingPdu_ = false;
  bool sending_ = false;  // AT+CMGS (else AT+CMGW)
  int pduLength_ = 0;
  int storeStatus_ = StoUnsent;
  std::string line_;
  int heldPluses_ = 0;
  BookClaims claims_;
};

}  // namespace phonesim
