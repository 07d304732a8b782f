// Reading both phone books over a ContactsLine: the commands, their failures, the stretches.
#include "jobs/phonebooks.h"

#include <optional>

#include "core/lines.h"
#include "core/phonenumber.h"

namespace {

// The phone gets this long for the first byte of each answer; an answer under way gets more.
constexpr int kCommandMs = 3000;
// The phone's pause after the escape, before it reads a command line.
constexpr int kAfterEscapeMs = 20;

const QStringList kBookOrder = {QStringLiteral("SM"), QStringLiteral("ME")};

// The phone refused a book: the entries read before stay, and the other book is still read.
struct BookRefused {
  QString message;
};

}  // namespace

QString bookCaption(const QString& code, const LineTexts& line) {
  if (code == QLatin1String("SM")) return line(kLineBookSim);
  if (code == QLatin1String("ME")) return line(kLineBookPhone);
  return code;
}

// --- asking ---------------------------------------------------------------------

Task<void> AtAsking::escape() {
  if (lineClosed_ || !line_.escapeToAtMode()) throw LineLost{};
  co_await Pause(owner_, kAfterEscapeMs);
}

Task<AtReply> AtAsking::ask(QByteArray command) { co_return (co_await answerTo(command)).reply; }

Task<AtAnswer> AtAsking::answerTo(QByteArray command) {
  if (lineClosed_) throw LineLost{};
  AtAnswer answer = co_await AtCommand(line_, command, kCommandMs);
  // A port closed under the command (a disconnect, the failure path) has had its word.
  if (answer.end == AtAnswer::End::LineLost || lineClosed_ || !line_.isOpen()) throw LineLost{};
  if (answer.end == AtAnswer::End::TooLong)
    throw WorkStopped{texts_(kLineAnswerTooLong).arg(QString::fromLatin1(command))};
  if (answer.end == AtAnswer::End::Expired || answer.reply.kind == AtReply::Kind::Obex)
    throw WorkStopped{texts_(kLineContactsNoAnswer).arg(QString::fromLatin1(command))};
  co_return answer;
}

Task<AtReply> AtAsking::askOk(QByteArray command) { co_return (co_await askOkWhole(command)).reply; }

Task<AtAnswer> AtAsking::askOkWhole(QByteArray command) {
  AtAnswer answer = co_await answerTo(command);
  if (answer.reply.kind != AtReply::Kind::Ok)
    throw WorkStopped{texts_(kLineContactsRefused).arg(QString::fromLatin1(command), answer.reply.result)};
  co_return answer;
}

// --- reading --------------------------------------------------------------------

Task<PhoneBooks> PhoneBooksReading::read() {
  co_await asking_.escape();
  co_await asking_.ask("AT+CMEE=1");  // a phone without numbered errors answers them unnumbered
  const AtReply sets = co_await asking_.askOk("AT+CSCS=?");
  const bool ucs2 = phonebook::offeredChoices(sets.info, QStringLiteral("+CSCS")).contains(QStringLiteral("UCS2"));
  charset_ = ucs2 ? phonebook::Charset::Ucs2 : phonebook::Charset::Gsm;
  co_await asking_.askOk(phonebook::selectCharset(charset_));
  const AtReply offered = co_await asking_.askOk("AT+CPBS=?");
  const QStringList codes = phonebook::offeredChoices(offered.info, QStringLiteral("+CPBS"));
  PhoneBooks read;
  read.charset = charset_;
  int unreadable = 0;
  std::optional<QString> stoppedWith;
  for (const QString& code : kBookOrder) {
    if (!codes.contains(code) || stopNow()) continue;
    try {
      co_await readBook(code, read, unreadable);
    } catch (const BookRefused& refused) {
      read.notes << refused.message;
    } catch (const WorkStopped& stopped) {
      stoppedWith = stopped.message;  // no answer, or one too long: the line is not to be trusted
    }
    if (stoppedWith) break;
  }
  if (read.books.isEmpty())
    throw WorkStopped{stoppedWith            ? *stoppedWith
                      : read.notes.isEmpty() ? asking_.text(kLineNoPhoneBooks)
                                             : read.notes.join(u'\n')};
  if (!stoppedWith && !stopNow()) read.countryCode = co_await readCountryCode();
  if (stoppedWith) read.notes.prepend(*stoppedWith);
  if (unreadable > 0) read.notes << asking_.text(kLineContactsUnreadable).arg(unreadable);
  co_return read;
}

// The book is read a stretch at a time, and no further than its entries go: once the used
// count the phone gives has been read, the first empty stretch ends it. A phone that claims
// more indexes than a book can hold is read as far as a book goes, and that is told.
Task<void> PhoneBooksReading::readBook(const QString& code, PhoneBooks& into, int& unreadable) {
  co_await askInBook(phonebook::selectBook(code), code);
  const AtReply status = co_await asking_.ask("AT+CPBS?");
  const std::optional<phonebook::BookStatus> counts =
      status.kind == AtReply::Kind::Ok ? phonebook::parseBookStatus(status.info) : std::nullopt;
  const AtReply rangeReply = co_await askInBook("AT+CPBR=?", code);
  const std::optional<phonebook::BookRange> range = phonebook::parseRange(rangeReply.info);
  if (!range)
    throw BookRefused{asking_.text(kLineContactsRefused).arg(QStringLiteral("AT+CPBR=?"), rangeReply.info.join(u' '))};
  const qsizetype held = into.books.size();
  into.books.append({code, *range, 0});
  phonebook::BookReading reading(*range, counts ? std::optional<int>(counts->used) : std::nullopt);
  while (const std::optional<phonebook::BookReading::Stretch> stretch = reading.next()) {
    if (stopNow()) break;
    if (onStretch) onStretch(code, stretch->first, range->last, into.contacts.size());
    const AtReply entries = co_await askInBook(phonebook::readEntries(stretch->first, stretch->last), code);
    const phonebook::EntriesRead parsed = phonebook::parseEntries(entries.info, code, charset_);
    into.contacts += parsed.entries;
    unreadable += int(parsed.malformed.size());
    reading.read(int(parsed.entries.size()));
    into.books[held].knownLast = reading.lastRead();
  }
  if (reading.complete()) into.books[held].knownLast = range->last;
  if (reading.stoppedAtLimit())
    into.notes << asking_.text(kLineBookCut)
                      .arg(bookCaption(code, asking_.texts()))
                      .arg(range->first)
                      .arg(range->claimedLast)
                      .arg(phonebook::kMostBookIndexes);
}

Task<AtReply> PhoneBooksReading::askInBook(QByteArray command, QString code) {
  const AtReply reply = co_await asking_.ask(command);
  if (reply.kind != AtReply::Kind::Ok)
    throw BookRefused{asking_.text(kLineBookRefused)
                          .arg(bookCaption(code, asking_.texts()), QString::fromLatin1(command), reply.result)};
  co_return reply;
}

// The phone's own number gives the country code; a phone that has none, or does not know the
// command, leaves the settings' code.
Task<QString> PhoneBooksReading::readCountryCode() {
  const AtReply own = co_await asking_.ask("AT+CNUM");
  const QString fromPhone =
      own.kind == AtReply::Kind::Ok ? countryCodeOf(phonebook::parseOwnNumber(own.info)) : QString();
  co_return fromPhone.isEmpty() ? asking_.line().countryCode() : fromPhone;
}
