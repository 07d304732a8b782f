// The phone books: their limits, the demo contacts and the contact file.
#include "phone_book.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cctype>
#include <stdexcept>

namespace phonesim {
namespace {

// toText puts these lines at the top of the saved text, and read passes over them because they
// begin with '#'. Other '#' lines in a loaded file are not kept, so the next save drops them.
const char* const kFileHeader =
    "# The phone books: book (SM or ME), index, number and name, separated by tabs (UTF-8).\n"
    "# In a name, \\t is a tab, \\n a line break and \\\\ a backslash.\n";

// Does not return, and callers rely on that: read dereferences its pointer and its optional right
// after the check, and the cases of its switch need no break.
[[noreturn]] void refuse(const QString& what, const QString& why) {
  throw std::runtime_error((what + QStringLiteral(": ") + why).toStdString());
}

// A leading plus does not count against the length limit: "+420603123456" has 13 characters but
// counts as 12.
std::size_t digitCount(const std::string& number) { return number.size() - (number.rfind('+', 0) == 0 ? 1 : 0); }

// The backslash has to be escaped too; otherwise a name holding a backslash and then a "t" would
// come back from the file with a tab in it.
QString escaped(const QString& name) {
  QString out;
  for (QChar c : name) {
    if (c == u'\\')
      out += QStringLiteral("\\\\");
    else if (c == u'\t')
      out += QStringLiteral("\\t");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else
      out += c;
  }
  return out;
}

// Reverses escaped. An empty result is a valid empty name, while nullopt means a backslash at the
// end or before a letter other than t or n.
std::optional<QString> unescaped(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\\') {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash, so the second of two backslashes is consumed
    // here and cannot start an escape of its own.
    if (++i >= text.size()) return std::nullopt;
    if (text[i] == u'\\')
      out += u'\\';
    else if (text[i] == u't')
      out += u'\t';
    else if (text[i] == u'n')
      out += u'\n';
    else
      return std::nullopt;
  }
  return out;
}

struct DemoContact {
  int index;
  const char* number;
  const char* name;
};

// The senders of the demo messages are here: +420603123456 (also as 420603123456 in the
// phone), +420777555666 (also as the national 777555666), +420608111222, the national 5551234,
// and +42060312345, which differs from the first only by its last digit.
const DemoContact kSimDemo[] = {
    {1, "+420603123456", "Jiří Dvořák"},
    {2, "+420777555666", "Petra Černá"},
    {3, "+420605987654", "Štěpán Růžička"},
    {4, "+420608111222", "Jana Horáková"},
    {6, "5551234", "Obchod"},
    {7, "+420602444555", "Tomáš Marek"},
    {8, "150", "Hasiči"},
    {9, "+420739876543", "Eva Kučerová"},
};
// The indexes have gaps on purpose of no entry: a write without an index lands at 6 here, and at 5
// in the SIM list.
const DemoContact kPhoneDemo[] = {
    {1, "420603123456", "Jiří Dvořák"},
    {2, "777555666", "Petra Černá"},
    {3, "+42060312345", "Martin Svoboda"},
    {4, "+420731222333", "Zdeňka Šťastná"},
    {5, "+420724100200", "Ondřej Kříž"},
    {7, "+420519123456", "Babička"},
    {8, "+420222333444", "Kancelář"},
    {10, "+420541777888", "Dr. Veselý – zubař"},
    {11, "999", "Hlasová schránka"},
    {12, "+420603555000", "Ing. Vladimíra Čermáková, CSc."},  // as long as a name in the phone may be
    {15, "+4930123456", "Anna Schmidt"},
    {20, "*101#", "Stav kreditu"},
};

}  // namespace

// The check goes byte by byte, so a space or a non-ASCII character fails it. A plus counts only in
// front and not alone, while "*" or "#" alone passes.
bool PhoneBook::validNumber(const std::string& number) {
  if (number.empty()) return false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    char c = number[i];
    bool ok = std::isdigit(static_cast<unsigned char>(c)) || c == '*' || c == '#' || (c == '+' && i == 0);
    if (!ok) return false;
  }
  return number != "+";
}

std::optional<int> PhoneBook::firstFree() const {
  for (int index = 1; index <= size_; ++index)
    if (!entries_.count(index)) return index;
  return std::nullopt;
}

// Nothing is stored until every check has passed. A given index replaces whatever is there;
// without one the lowest free index is used, and only then can the answer be Full.
PhoneBook::Write PhoneBook::write(std::optional<int> index, const Contact& contact) {
  if (index && !inRange(*index)) return Write::BadIndex;
  if (!validNumber(contact.number)) return Write::BadNumber;
  if (digitCount(contact.number) > static_cast<std::size_t>(numberLength_)) return Write::NumberTooLong;
  if (contact.name.size() > nameLength_) return Write::NameTooLong;
  if (!index) index = firstFree();
  if (!index) return Write::Full;
  entries_[*index] = contact;
  return Write::Done;
}

// Removing an index in range that holds no entry also succeeds; false means only that the index is
// out of range.
bool PhoneBook::remove(int index) {
  if (!inRange(index)) return false;
  entries_.erase(index);
  return true;
}

PhoneBooks::PhoneBooks() : sim_("SM", 250, 20, 14), phone_("ME", 500, 40, 30) {}

const PhoneBook* PhoneBooks::book(const std::string& name) const {
  if (name == "SM") return &sim_;
  if (name == "ME") return &phone_;
  return nullptr;
}

// as_const picks the const overload, without which this would call itself forever. Casting const
// away is allowed because the object is not const here.
PhoneBook* PhoneBooks::book(const std::string& name) { return const_cast<PhoneBook*>(std::as_const(*this).book(name)); }

// The results of write are ignored, so a demo contact that broke a limit would be missing without
// a message. No path is set, so save does nothing for these books.
PhoneBooks PhoneBooks::demo() {
  PhoneBooks books;
  for (const DemoContact& c : kSimDemo) books.sim_.write(c.index, {c.number, QString::fromUtf8(c.name)});
  for (const DemoContact& c : kPhoneDemo) books.phone_.write(c.index, {c.number, QString::fromUtf8(c.name)});
  return books;
}

bool PhoneBooks::fill(const std::string& name, int count) {
  PhoneBook* target = book(name);
  if (!target) return false;
  // Has to be worked out before the loop, which brings the book up to count.
  const bool adds = static_cast<int>(target->entries().size()) < count;
  // Names as long as the SIM allows, with a letter that GSM cannot carry.
  const QString pattern = name == "SM" ? QStringLiteral("Kontakt č. %1") : QStringLiteral("Telefon č. %1");
  const std::string prefix = name == "SM" ? "+420700" : "+420701";
  while (static_cast<int>(target->entries().size()) < count) {
    // Gaps are filled first and existing entries stay as they are.
    int index = *target->firstFree();
    std::string serial = std::to_string(index);
    // Pads the index to six digits: index 7 in the SIM gives "+420700000007", with the name ending
    // in "007".
    std::string number = prefix + std::string(6 - serial.size(), '0') + serial;
    target->write(index, {number, pattern.arg(index, 3, 10, QLatin1Char('0'))});
  }
  return adds;
}

PhoneBooks PhoneBooks::load(const QString& path) {
  PhoneBooks books;
  books.path_ = path;
  QFile file(path);
  // A missing file is no error: the books start empty but keep the path, so a later save creates
  // it.
  if (!file.exists()) return books;
  if (!file.open(QIODevice::ReadOnly)) refuse(path, QStringLiteral("cannot be read: ") + file.errorString());
  books.read(QString::fromUtf8(file.readAll()), path);
  return books;
}

// The first bad line throws, and load then returns no books at all.
void PhoneBooks::read(const QString& text, const QString& what) {
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // Without this, a file with Windows line ends would leave a carriage return at the end of each
    // name.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const QString where = what + QStringLiteral(", line %1").arg(i + 1);
    // Empty fields are kept, so a line with an empty name still has four as long as its last tab
    // is there.
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 4) refuse(where, QStringLiteral("wants book, index, number and name, separated by tabs"));
    PhoneBook* target = book(fields[0].toStdString());
    if (!target) refuse(where, QStringLiteral("the book is SM or ME"));
    bool isNumber = false;
    const int index = fields[1].toInt(&isNumber);
    if (!isNumber || !target->inRange(index)) refuse(where, QStringLiteral("the index is 1 to %1").arg(target->size()));
    // Checked here because write would silently replace the earlier entry.
    if (target->entries().count(index)) refuse(where, QStringLiteral("index %1 is taken already").arg(index));
    const auto name = unescaped(fields[3]);
    if (!name) refuse(where, QStringLiteral("a backslash in the name is followed by t, n or a backslash"));
    // The index was checked above, so only the number and the name can still be refused.
    switch (target->write(index, {fields[2].toStdString(), *name})) {
      case PhoneBook::Write::BadNumber:
        refuse(where, QStringLiteral("the number holds digits, * and #, and + only in front"));
      case PhoneBook::Write::NumberTooLong:
        refuse(where, QStringLiteral("the number is longer than %1 digits").arg(target->numberLength()));
      case PhoneBook::Write::NameTooLong:
        refuse(where, QStringLiteral("the name is longer than %1 characters").arg(target->nameLength()));
      default:
        break;
    }
  }
}

QString PhoneBooks::toText() const {
  QString out = QString::fromUtf8(kFileHeader);
  for (const PhoneBook* b : {&sim_, &phone_})
    for (const auto& [index, c] : b->entries())
      out += QString::fromStdString(b->name()) + u'\t' + QString::number(index) + u'\t' +
             QString::fromStdString(c.number) + u'\t' + escaped(c.name) + u'\n';
  return out;
}

void PhoneBooks::save() const {
  if (path_.isEmpty()) return;
  // QSaveFile writes to a temporary file, and the old contact file is replaced only on commit.
  QSaveFile file(path_);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(toText().toUtf8());
    file.commit();
  }
}

}  // namespace phonesim
