// ContactsLine: what the AT work of the contacts page and of the backup needs of the line to
// the phone. The main window gives it over its session, its escape to AT mode and its failure
// path; a test may give its own.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// How a command ended: with its whole answer, with no answer in its time, or with an answer
// that passed the line's cap on an answer's size or time before its end (its bytes are gone).
struct CommandEnd {
  enum class Kind { Answered, Expired, TooLong };
  Kind kind = Kind::Answered;
  QByteArray answer;  // Answered: the whole answer
};
using CommandHandler = std::function<void(const CommandEnd&)>;

class ContactsLine {
 public:
  virtual ~ContactsLine() = default;
  // The port is open: the phone can be asked.
  virtual bool isOpen() const = 0;
  // "+++" alone: a phone left in OBEX mode by file work listens to AT commands again. With the
  // port closed the failure path runs instead: false then.
  virtual bool escapeToAtMode() = 0;
  // Sends an AT command line (without its carriage return); `ended` gets its whole answer, its
  // expiry after `timeoutMs`, or the word that the answer was too long. False when the line is
  // lost: the failure path has run, and `ended` is never called.
  virtual bool command(const QByteArray& commandLine, int timeoutMs, CommandHandler ended) = 0;
  // Other work holds the line (a file command, a backup): the contacts page starts none of its
  // own meanwhile.
  virtual bool heldByOtherWork() const { return false; }
  // The country code of the settings ("420"), for numbers when the phone does not say its own.
  virtual QString countryCode() const = 0;
};
