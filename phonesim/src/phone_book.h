// The phone's two phone books: "SM" on the SIM card and "ME" in the phone's memory, each with
// its own limits, optionally kept in a small text file.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace phonesim {

struct Contact {
  std::string number;  // digits, "+", "*" and "#" as the phone stores them
  QString name;
  // 145 for an international number ("+" first), 129 otherwise.
  int type() const { return !number.empty() && number[0] == '+' ? 145 : 129; }
};

class PhoneBook {
 public:
  enum class Write { Done, Full, BadIndex, NumberTooLong, BadNumber, NameTooLong };

  PhoneBook(std::string name, int size, int numberLength, int nameLength)
      : name_(std::move(name)), size_(size), numberLength_(numberLength), nameLength_(nameLength) {}

  const std::string& name() const { return name_; }
  int size() const { return size_; }                  // indexes run from 1 to size
  int numberLength() const { return numberLength_; }  // the most digits of a number ("+" not counted)
  int nameLength() const { return nameLength_; }      // the most characters (UTF-16 units) of a name
  const std::map<int, Contact>& entries() const { return entries_; }
  bool full() const { return static_cast<int>(entries_.size()) >= size_; }

  // Writes the contact at `index`, or at the lowest free index when none is given.
  Write write(std::optional<int> index, const Contact& contact);
  // Deletes the entry at `index` (an empty index is fine); false when outside the book.
  bool remove(int index);
  bool inRange(int index) const { return index >= 1 && index <= size_; }
  std::optional<int> firstFree() const;

  // Whether a number is one the phone stores: digits, "*", "#", and "+" only in front.
  static bool validNumber(const std::string& number);

 private:
  std::string name_;
  int size_;
  int numberLength_;
  int nameLength_;
  std::map<int, Contact> entries_;
};

class PhoneBooks {
 public:
  PhoneBooks();

  // The demo contacts: about eight on the SIM and twelve in the phone, some with Czech names,
  // some with the numbers of the demo messages' senders (written in more than one form).
  static PhoneBooks demo();
  // Reads the contact file; a missing file gives empty books that the phone then creates.
  // Throws std::runtime_error with a plain message (naming the line) for a file it cannot use.
  static PhoneBooks load(const QString& path);
  // Writes the books back to their file, when they have one.
  void save() const;
  QString toText() const;

  // Adds generated entries at the lowest free indexes until the book holds `count` entries;
  // whether it added any.
  bool fill(const std::string& book, int count);

  // The book named "SM" or "ME" (upper case), or nullptr.
  PhoneBook* book(const std::string& name);
  const PhoneBook* book(const std::string& name) const;
  PhoneBook& sim() { return sim_; }
  PhoneBook& phone() { return phone_; }

 private:
  void read(const QString& text, const QString& what);

  PhoneBook sim_;
  PhoneBook phone_;
  QString path_;
};

}  // namespace phonesim
