// The SMS store: reading and writing its JSON file, building each message's PDU.
#include "message_store.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <stdexcept>

#include "phonesim/pdu.h"

namespace phonesim {
namespace {

// Turns a JSON description of stored and sent messages into PDUs held in memory, and the store
// back into JSON. The demo and a loaded file both pass through fromJson, which checks a ready PDU
// or builds one from number, text and time, and throws with the message's place when the input is
// unusable. Entries sit in a map keyed by index, so listings come out in index order. Each keeps
// the JSON object it came from, and toJson lays the current index and status over it. The names
// here follow the order of the status values, which index them.
const char* const kStatusNames[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"};

// Throws in every case, so callers need no return after it and a function such as statusFrom may
// end on the call. The text reads as the place, a colon and the reason.
[[noreturn]] void refuse(const QString& what, const QString& why) {
  throw std::runtime_error((what + QStringLiteral(": ") + why).toStdString());
}

// Accepts the number 0 to 3 or the name in any letter case, so 1 and "rec read" give the same
// status. A number outside the range, such as 7, has no string form in QJsonValue, matches no name
// and is refused, as is a missing status.
int statusFrom(const QJsonValue& value, const QString& what) {
  if (value.isDouble() && value.toInt() >= 0 && value.toInt() <= 3) return value.toInt();
  for (int i = 0; i < 4; ++i)
    if (value.toString().compare(QLatin1String(kStatusNames[i]), Qt::CaseInsensitive) == 0) return i;
  refuse(what, QStringLiteral("\"status\" is one of \"REC UNREAD\", \"REC READ\", \"STO UNSENT\", \"STO SENT\""));
}

// The offset goes in as quarter hours, 900 seconds each: +01:00 is 3600 seconds and gives 4,
// +02:00 gives 8. The date and clock fields are taken as they read at that offset, not converted
// to UTC.
pdu::Timestamp timestampOf(const QDateTime& t) {
  return {t.date().year(),   t.date().month(),  t.date().day(),         t.time().hour(),
          t.time().minute(), t.time().second(), t.offsetFromUtc() / 900};
}

std::optional<pdu::Concatenation> partOf(const QJsonObject& m, const QString& what) {
  // An absent "part" means a message that stands alone. A "part" that is present but not an object
  // becomes an empty object and fails the checks below.
  if (!m.contains(u"part")) return std::nullopt;
  QJsonObject p = m.value(u"part").toObject();
  // The default of -1 lies outside the allowed ranges, so a missing key is refused by the same
  // test as a wrong number.
  pdu::Concatenation c{p.value(u"reference").toInt(-1), p.value(u"count").toInt(-1), p.value(u"number").toInt(-1),
                       p.value(u"wide").toBool(false)};
  const int largestReference = c.wideReference ? 65535 : 255;
  // Part numbers start at 1 and may not pass the count: 3 of 3 is accepted, 0 of 3 and 4 of 3 are
  // refused. The largest reference depends on "wide", so 300 needs a wide reference.
  if (c.reference < 0 || c.reference > largestReference || c.count < 1 || c.count > 255 || c.number < 1 ||
      c.number > c.count)
    refuse(what, QStringLiteral("\"part\" needs \"reference\" (0-255, or 0-65535 when \"wide\"), \"count\" and "
                                "\"number\" (1 to count)"));
  return c;
}

// The PDU of a message the file describes by its fields.
std::string pduFromFields(const QJsonObject& m, int status, const QString& serviceCentre, const QString& what) {
  QString number = m.value(u"number").toString();
  if (number.isEmpty()) refuse(what, QStringLiteral("\"number\" is missing"));
  QString text = m.value(u"text").toString();
  // The coding follows from the text alone and must be known before the length check, as the limit
  // and the way of counting both depend on it.
  pdu::Coding coding = pdu::codingFor(text);
  auto part = partOf(m, what);
  // A 16-bit reference takes one octet more than an 8-bit one, which costs one character in either
  // alphabet. In the GSM alphabet a part with the short reference holds 153 characters and one
  // with the wide reference 152.
  int limit = pdu::capacity(coding, part.has_value()) - (part && part->wideReference ? 1 : 0);
  if (pdu::unitLength(text, coding) > limit)
    refuse(what, QStringLiteral("the text is longer than one message holds (%1 %2)")
                     .arg(limit)
                     .arg(coding == pdu::Coding::Gsm7 ? QStringLiteral("GSM characters")
                                                      : QStringLiteral("UCS2 characters")));
  pdu::Address address = pdu::addressFromText(number);
  // The encoders' std::invalid_argument is turned into a refusal that names the message. The
  // refusals thrown inside this block are std::runtime_error, which the handler does not catch, so
  // they pass through with their own text.
  try {
    if (status == RecUnread || status == RecRead) {
      // A received message without "time" is stamped with the present moment. A "time" that is
      // present but unreadable gives an invalid date and is refused rather than replaced by the
      // clock.
      QDateTime time = m.contains(u"time") ? QDateTime::fromString(m.value(u"time").toString(), Qt::ISODate)
                                           : QDateTime::currentDateTime();
      if (!time.isValid()) refuse(what, QStringLiteral("\"time\" is not an ISO 8601 date and time"));
      // A time written without an offset is read as local time. This gives it the local offset of
      // that date explicitly and leaves the clock reading as it was.
      if (time.timeSpec() == Qt::LocalTime) time = time.toOffsetFromUtc(time.offsetFromUtc());
      pdu::Deliver d;
      // A received message may name its own service centre; the store's number is the fallback.
      // Outgoing messages below use the store's number.
      d.serviceCentre = m.value(u"serviceCentre").toString(serviceCentre);
      d.originator = address;
      d.timestamp = timestampOf(time);
      d.coding = coding;
      d.text = text;
      d.part = part;
      return pdu::encodeDeliver(d);
    }
    // Letters can name a sender but cannot be dialled, so this test comes after the received
    // branch has returned.
    if (address.type == pdu::AddressType::Alphanumeric)
      refuse(what, QStringLiteral("an outgoing message goes to a number"));
    pdu::Submit s;
    s.serviceCentre = serviceCentre;
    s.destination = address;
    s.statusReport = m.value(u"statusReport").toBool(false);
    // The validity is a hex string for exactly one octet. Without the key the default applies; a
    // string that is not hex or gives zero or several octets is refused.
    auto validity = pdu::fromHex(m.value(u"validity").toString(QStringLiteral("A7")).toStdString());
    if (!validity || validity->size() != 1) refuse(what, QStringLiteral("\"validity\" is one hex octet"));
    s.validity = *validity;
    s.coding = coding;
    s.text = text;
    s.part = part;
    return pdu::encodeSubmit(s);
  } catch (const std::invalid_argument& e) {
    refuse(what, QString::fromStdString(e.what()));
  }
}

// Checks a PDU given in the file against the direction its status implies, then normalises it. The
// type is tested before decoding, so a PDU of the wrong direction gets its own message instead of
// a decoding error.
std::string checkedPdu(const QJsonObject& m, int status, const QString& what) {
  std::string hex = m.value(u"pdu").toString().toStdString();
  int type = pdu::messageType(hex);
  bool incoming = status == RecUnread || status == RecRead;
  if (type != (incoming ? 0 : 1))
    refuse(what, incoming ? QStringLiteral("\"pdu\" is not an SMS-DELIVER with its service centre")
                          : QStringLiteral("\"pdu\" is not an SMS-SUBMIT with its service centre"));
  std::string error;
  // The decoded result is dropped: decoding here proves that the PDU can be read and supplies the
  // reason when it cannot.
  bool ok = incoming ? pdu::decodeDeliver(hex, &error).has_value() : pdu::decodeSubmit(hex, &error).has_value();
  if (!ok) refuse(what, QStringLiteral("\"pdu\" does not decode: ") + QString::fromStdString(error));
  // Hex digits are stored in upper case, however the file wrote them. The cast to unsigned char is
  // needed because toupper is undefined for negative values.
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

// What a PDU says, for the file's readers and for the test API.
void describe(const std::string& hex, QString* number, QString* text) {
  // A received message is tried first, then an outgoing one. When neither decodes, the outputs are
  // not touched, so callers pass fresh strings and get empty text.
  if (auto d = pdu::decodeDeliver(hex)) {
    *number = pdu::addressToText(d->originator);
    *text = d->text;
  } else if (auto s = pdu::decodeSubmit(hex)) {
    *number = pdu::addressToText(s->destination);
    *text = s->text;
  }
}

// Makes the same kind of object that a store file holds, so the demo is checked and encoded by the
// code that loads files. Stored outgoing messages pass an empty time and get no "time" key.
QJsonObject demoMessage(int status, const QString& number, const QString& time, const QString& text) {
  QJsonObject m{{"status", MessageStore::statusName(status)}, {"number", number}, {"text", text}};
  if (!time.isEmpty()) m.insert(u"time", time);
  return m;
}

// Each part is a separate read message that carries its own "part" object. The "number" inside
// that object is the part's position, not the telephone number beside it.
QJsonObject demoPart(const QString& number, const QString& time, const QString& text, int reference, int count,
                     int part, bool wide = false) {
  QJsonObject m = demoMessage(RecRead, number, time, text);
  QJsonObject header{{"reference", reference}, {"count", count}, {"number", part}};
  if (wide) header.insert(u"wide", true);
  m.insert(u"part", header);
  return m;
}

// The long messages of the demo: three parts, a 16-bit reference, a part that never came, and
// a message in Czech with its accents (UCS2).
void appendLongMessages(QJsonArray& list) {
  const QString story = QStringLiteral(
      "Dear all, the club meets on Friday at six in the small hall behind the library. We will plan the summer "
      "trip: the route over the ridge, the huts where we sleep, and who brings the stove, the ropes and the "
      "first aid kit. Please write back by Wednesday if you come, and say whether you can drive; we need three "
      "cars for twelve people. The trip costs about forty euros each, paid at the meeting. See you there, Jana");
  // Parts are cut at 153 characters, the most a part with an 8-bit reference holds: the first
  // starts at 0, the second at 153, the third at 306. The loop counts from 0 and the part numbers
  // from 1.
  for (int part = 0; part < 3; ++part)
    list << demoPart("+420608111222", QStringLiteral("2006-03-23T09:1%1:00+01:00").arg(part),
                     story.mid(153 * part, 153), 7, 3, part + 1);
  const QString wide = QStringLiteral(
      "The parcel with the spare parts left the warehouse this morning and reaches you on Monday between eight and "
      "noon. Please be at home or tell us a neighbour who can take it in.");
  // The cut is at 152 because the wide reference leaves one character less. Both halves must carry
  // the same reference and count to belong together.
  list << demoPart("Korven", "2006-03-24T14:00:00+01:00", wide.left(152), 0x1234, 2, 1, true)
       << demoPart("Korven", "2006-03-24T14:00:02+01:00", wide.mid(152), 0x1234, 2, 2, true);
  list << demoPart("+420777555666", "2006-03-25T20:00:00+01:00",
                   QStringLiteral("This one came in three parts, but the middle one never arrived: here is the "
                                  "first, it talks about the weekend and the weather"),
                   99, 3, 1)
       << demoPart("+420777555666", "2006-03-25T20:00:09+01:00", QStringLiteral(" and this is how it ends."), 99, 3, 3);
  list << demoMessage(RecUnread, "+420603123456", "2006-03-26T08:30:00+02:00",
                      QStringLiteral("Dobrý den, zítra přijedu v osm. Žluťoučký kůň úpěl ďábelské ódy!"));
}

}  // namespace

// Indexes the table directly, so the status must be 0 to 3. The statuses read by statusFrom keep
// to that range.
QString MessageStore::statusName(int status) { return QLatin1String(kStatusNames[status]); }

MessageStore MessageStore::demo() {
  const QString trip = QStringLiteral(
      "Plan for Saturday: we meet at 7:30 at the main station, platform 3. The train leaves at 7:52 "
      "and we change in the hills at 9:10. Bring boots, a warm jacket and something to eat, because "
      "the hut opens only at noon. Back by 18:00. Call me if it rains!");
  // Padding with dots and the final true, which cuts longer text, make the length exactly 160
  // whatever the wording. One character more would be refused by pduFromFields.
  const QString full = QStringLiteral(
                           "This message is exactly one hundred and sixty characters long: the most that one SMS holds "
                           "in the GSM default alphabet. Everything after this fits ")
                           .leftJustified(160, u'.', true);
  QJsonArray list;
  list << demoMessage(RecUnread, "+420603123456", "2006-03-21T19:04:25+01:00", "Ahoj, prijdu v sedm. Cekej u kina.")
       << demoMessage(RecUnread, "5551234", "2006-03-20T08:15:00+01:00",
                      "Your order 4711 is ready for pick-up at the shop.")
       << demoMessage(RecRead, "+42060312345", "2006-03-18T21:40:12+01:00", "Diky za vcerejsek, bylo to super!")
       << demoMessage(RecRead, "Korven", "2006-03-15T10:00:00+01:00",
                      "Welcome to the Korven network. Your voice mail number is 999.");
  // The text is split at 153 for the same reason as the other long messages, and mid(153) takes
  // the rest. Both parts share reference 42.
  QJsonObject first = demoMessage(RecRead, "+420603123456", "2006-03-19T17:30:05+01:00", trip.left(153));
  first.insert(u"part", QJsonObject{{"reference", 42}, {"count", 2}, {"number", 1}});
  QJsonObject second = demoMessage(RecRead, "+420603123456", "2006-03-19T17:30:07+01:00", trip.mid(153));
  second.insert(u"part", QJsonObject{{"reference", 42}, {"count", 2}, {"number", 2}});
  list << first << second << demoMessage(RecRead, "+420777555666", "2006-03-17T12:00:00+01:00", full)
       << demoMessage(RecUnread, "+420603123456", "2006-03-22T07:45:30+01:00",
                      "Meet @ 8 at the cafe, bring $20 for the tickets.")
       << demoMessage(StoSent, "+420603123456", {}, "Dorazim v 19:30.")
       << demoMessage(StoUnsent, "+420777555666", {}, "Nezapomen koupit mleko a chleba.");
  appendLongMessages(list);
  // None of the messages has an index, so fromJson places the eighteen of them at 1 to 18 in list
  // order, well inside the capacity of 50.
  QJsonObject doc{{"serviceCentre", "+420603052000"}, {"capacity", 50}, {"messages", list}};
  return fromJson(doc, QStringLiteral("the demo store"));
}

MessageStore MessageStore::load(const QString& path) {
  QFile file(path);
  // A missing file is no error: the empty store remembers the path, so a later save creates the
  // file there.
  if (!file.exists()) {
    MessageStore store;
    store.path_ = path;
    return store;
  }
  if (!file.open(QIODevice::ReadOnly)) refuse(path, QStringLiteral("cannot be read: ") + file.errorString());
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (doc.isNull()) refuse(path, QStringLiteral("is not JSON: ") + error.errorString());
  if (!doc.isObject()) refuse(path, QStringLiteral("holds no JSON object"));
  MessageStore store = fromJson(doc.object(), path);
  // fromJson leaves the path empty, so it is set here. The demo store never gets one by itself,
  // and save then does nothing.
  store.path_ = path;
  return store;
}

MessageStore MessageStore::fromJson(const QJsonObject& doc, const QString& what) {
  MessageStore store;
  store.serviceCentre_ = doc.value(u"serviceCentre").toString();
  store.capacity_ = doc.value(u"capacity").toInt(50);
  store.nextReference_ = doc.value(u"nextReference").toInt(1);
  if (store.capacity_ < 1 || store.capacity_ > kLargestCapacity)
    refuse(what, QStringLiteral("\"capacity\" is 1 to %1").arg(kLargestCapacity));
  const QJsonArray list = doc.value(u"messages").toArray();
  std::vector<std::pair<int, Entry>> unplaced;
  for (qsizetype i = 0; i < list.size(); ++i) {
    QJsonObject m = list[i].toObject();
    QString where = what + QStringLiteral(", message %1").arg(i + 1);
    Entry e;
    e.status = statusFrom(m.value(u"status"), where);
    e.pdu =
        m.contains(u"pdu") ? checkedPdu(m, e.status, where) : pduFromFields(m, e.status, store.serviceCentre_, where);
    e.source = m;
    int index = m.value(u"index").toInt(0);
    if (index == 0) {
      unplaced.push_back({i, e});
      continue;
    }
    if (index < 1 || index > store.capacity_ || store.entries_.count(index))
      refuse(where, QStringLiteral("\"index\" is taken or outside 1 to %1").arg(store.capacity_));
    store.entries_[index] = e;
  }
  for (auto& [i, e] : unplaced) {
    int index = 1;
    while (store.entries_.count(index)) ++index;
    if (index > store.capacity_) refuse(what, QStringLiteral("more messages than \"capacity\""));
    store.entries_[index] = e;
  }
  for (const QJsonValue& v : doc.value(u"sent").toArray())
    store.sent_.push_back(
        {v.toObject().value(u"reference").toInt(), v.toObject().value(u"pdu").toString().toStdString(), v.toObject()});
  return store;
}

QJsonObject MessageStore::toJson() const {
  QJsonArray list;
  for (const auto& [index, e] : entries_) {
    // Works on a copy of the source and overwrites two keys, so a status changed by setStatus
    // reaches the file. A message described by fields is written as fields again, and its PDU is
    // rebuilt at the next load.
    QJsonObject m = e.source;
    m.insert(u"index", index);
    m.insert(u"status", statusName(e.status));
    list << m;
  }
  QJsonArray sent;
  for (const Sent& s : sent_) sent << s.source;
  return {{"serviceCentre", serviceCentre_},
          {"capacity", capacity_},
          {"nextReference", nextReference_},
          {"messages", list},
          {"sent", sent}};
}

void MessageStore::save() const {
  if (path_.isEmpty()) return;
  // QSaveFile writes to a temporary file and replaces the old store at commit, so an interrupted
  // write does not leave half a file in its place.
  QSaveFile file(path_);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    file.commit();
  }
}

// PDUs already in the store keep the service centre they were built with.
void MessageStore::setServiceCentre(const QString& number) { serviceCentre_ = number; }

int MessageStore::add(int status, const std::string& hex) {
  // With 1, 2 and 4 taken the new message goes to 3. The capacity test follows the search, so a
  // full store returns -1 with nothing changed.
  int index = 1;
  while (entries_.count(index)) ++index;
  if (index > capacity_) return -1;
  QString number, text;
  describe(hex, &number, &text);
  // The PDU is what the phone lists; number and text are there for whoever reads the file.
  entries_[index] =
      Entry{status, hex, QJsonObject{{"pdu", QString::fromStdString(hex)}, {"number", number}, {"text", text}}};
  return index;
}

// The other messages keep their indexes; the gap is open to the next add. The result is false when
// nothing stood at the index.
bool MessageStore::remove(int index) { return entries_.erase(index) > 0; }

// An unknown index is ignored. The PDU is not touched, and the new status must be 0 to 3 for
// statusName to name it.
void MessageStore::setStatus(int index, int status) {
  auto it = entries_.find(index);
  if (it != entries_.end()) it->second.status = status;
}

int MessageStore::recordSent(const std::string& hex) {
  int reference = nextReference_;
  // References run from 1 to 255 and then start again: 254 leads to 255, and 255 % 255 + 1 is 1,
  // so the step never yields 0.
  nextReference_ = nextReference_ % 255 + 1;
  QString number, text;
  describe(hex, &number, &text);
  sent_.push_back({reference, hex,
                   QJsonObject{{"reference", reference},
                               {"time", QDateTime::currentDateTime().toString(Qt::ISODate)},
                               {"number", number},
                               {"text", text},
                               {"pdu", QString::fromStdString(hex)}}});
  return reference;
}

std::vector<StoredMessage> MessageStore::view() const {
  std::vector<StoredMessage> out;
  for (const auto& [index, e] : entries_) {
    QString number, text;
    // Number and text come from the PDU, not from the source object, so the view shows what the
    // phone itself would send to a reader.
    describe(e.pdu, &number, &text);
    out.push_back({index, e.status, e.pdu, number.toStdString(), text.toStdString()});
  }
  return out;
}

std::vector<SentMessage> MessageStore::sentView() const {
  std::vector<SentMessage> out;
  for (const Sent& s : sent_) {
    // A record whose PDU does not decode still appears, with its reference, empty number and text,
    // and no status report.
    auto submit = pdu::decodeSubmit(s.pdu);
    out.push_back({s.reference, s.pdu, submit ? pdu::addressToText(submit->destination).toStdString() : "",
                   submit ? submit->text.toStdString() : "", submit && submit->statusReport});
  }
  return out;
}

}  // namespace phonesim
