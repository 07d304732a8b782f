// Reading both phone books over a ContactsLine, without windows: the escape and the AT commands,
// each failure in words, and each book read a stretch at a time. The contacts page and the
// backup read the books so.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "at/atreply.h"
#include "at/phonebook.h"
#include "core/contact.h"
#include "core/task.h"
#include "jobs/atawait.h"
#include "jobs/contactsline.h"

// The work with the phone stops with a word for the user (none when `message` is empty).
struct WorkStopped {
  QString message;
};
// The line was lost: the failure path has said so already.
struct LineLost {};

// The text of language line n.
using LineTexts = std::function<QString(int)>;

// A book as the interface names it: SIM, Phone, else its code.
QString bookCaption(const QString& code, const LineTexts& line);

// AT commands over a ContactsLine, each with the phone's time for its answer: a failure throws
// WorkStopped with its words, a line lost LineLost.
class AtAsking {
 public:
  // `owner` owns the coroutines that ask: a pause of theirs ends with it.
  AtAsking(ContactsLine& line, QObject* owner, LineTexts texts)
      : line_(line), owner_(owner), texts_(std::move(texts)) {}

  // "+++" and the phone's pause after it: a phone left in OBEX mode listens to AT commands again.
  Task<void> escape();
  Task<AtReply> ask(QByteArray command);    // any final result; no answer stops the work
  Task<AtReply> askOk(QByteArray command);  // OK, else the phone's refusal stops the work
  // As askOk, with the whole answer as the phone sent it, for a reader of its own (a listing).
  Task<AtAnswer> askOkWhole(QByteArray command);
  // The port was closed under the work: its next step ends it without a word.
  void setLineClosed(bool closed) { lineClosed_ = closed; }
  ContactsLine& line() const { return line_; }
  QString text(int n) const { return texts_(n); }
  const LineTexts& texts() const { return texts_; }

 private:
  Task<AtAnswer> answerTo(QByteArray command);

  ContactsLine& line_;
  QObject* owner_;
  LineTexts texts_;
  bool lineClosed_ = false;
};

// A book the phone offered and that was read.
struct PhoneBook {
  QString code;
  phonebook::BookRange range;
  int knownLast = 0;  // the indexes up to this one have been read (or the book read whole)
};

// What one reading of both books gave.
struct PhoneBooks {
  QList<Contact> contacts;  // SIM first, each book in the phone's order
  QList<PhoneBook> books;
  phonebook::Charset charset = phonebook::Charset::Gsm;
  QString countryCode;  // the phone's own number's, else the settings'; empty when not asked
  QStringList notes;    // to be told once the entries are shown: what stopped the reading, a book refused or cut
};

class PhoneBooksReading {
 public:
  explicit PhoneBooksReading(AtAsking& asking) : asking_(asking) {}

  // Before each stretch: the book, the index it starts at, the book's last, the entries so far.
  std::function<void(const QString& code, int index, int last, qsizetype entries)> onStretch;
  // Asked before each book and stretch: true ends the reading with what was read.
  std::function<bool()> stopAsked;

  // Both books the phone offers; WorkStopped when no book was read at all.
  Task<PhoneBooks> read();

 private:
  Task<void> readBook(const QString& code, PhoneBooks& into, int& unreadable);
  // OK, else the phone's refusal names the book, and the other book is still read.
  Task<AtReply> askInBook(QByteArray command, QString code);
  Task<QString> readCountryCode();
  bool stopNow() const { return stopAsked && stopAsked(); }

  AtAsking& asking_;
  phonebook::Charset charset_ = phonebook::Charset::Gsm;
};
