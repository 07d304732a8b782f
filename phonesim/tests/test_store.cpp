// The SMS store: the demo messages, the JSON file and its mistakes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "message_store.h"
#include "phonesim/pdu.h"

using namespace phonesim;

namespace {

// Looks a message up by its "index" in the store's JSON form, so the tests can compare a PDU with
// the fields it was made from. With no match the result is an empty object, whose values read as
// empty strings.
QJsonObject sourceOf(const MessageStore& store, int index) {
  for (const QJsonValue& v : store.toJson().value("messages").toArray())
    if (v.toObject().value("index").toInt() == index) return v.toObject();
  return {};
}

}  // namespace

TEST(MessageStore, EveryDemoMessageDecodesBackToItsTextNumberAndTime) {
  MessageStore store = MessageStore::demo();
  // Without this floor an empty store would skip the loop and pass.
  ASSERT_GE(store.entries().size(), 10u);
  for (const auto& [index, e] : store.entries()) {
    SCOPED_TRACE(index);
    QJsonObject source = sourceOf(store, index);
    // Received messages are held as SMS-DELIVER, stored ones as SMS-SUBMIT, so the status decides
    // which decoder can read the PDU.
    if (e.status == RecUnread || e.status == RecRead) {
      auto d = pdu::decodeDeliver(e.pdu);
      ASSERT_TRUE(d);
      EXPECT_EQ(e.pdu.substr(0, 4), "0791");
      EXPECT_EQ(pdu::addressToText(d->originator), source.value("number").toString());
      EXPECT_EQ(d->text, source.value("text").toString());
      QDateTime sent = QDateTime::fromString(source.value("time").toString(), Qt::ISODate);
      const pdu::Timestamp& t = d->timestamp;
      // The zone counts quarter hours of 900 s: +01:00 is 4 quarters, or 3600 s.
      QDateTime decoded(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::OffsetFromUTC,
                        t.zoneQuarters * 900);
      EXPECT_EQ(decoded, sent);
      // QDateTime compares instants, so 19:04+01:00 equals 18:04 UTC; a lost offset shows only
      // here.
      EXPECT_EQ(decoded.offsetFromUtc(), sent.offsetFromUtc());
    } else {
      auto s = pdu::decodeSubmit(e.pdu);
      ASSERT_TRUE(s);
      EXPECT_EQ(e.pdu.substr(0, 4), "0791");  // stored with the phone's service centre
      EXPECT_EQ(pdu::addressToText(s->destination), source.value("number").toString());
      EXPECT_EQ(s->text, source.value("text").toString());
    }
  }
}

TEST(MessageStore, DemoHoldsTheKindsOfMessageThePageShows) {
  bool twelve = false, seven = false, eleven = false, alphanumeric = false, full = false, signs = false, ucs2 = false;
  std::map<std::tuple<int, int, bool>, std::set<int>> parts;  // reference, count, wide: the part numbers
  // Indexed by the status value itself, so the four statuses must stay 0 to 3.
  int statuses[4] = {};
  MessageStore store = MessageStore::demo();
  for (const auto& [index, e] : store.entries()) {
    ++statuses[e.status];
    // Relies on both received statuses coming before the stored ones in the enum.
    if (e.status > RecRead) continue;
    auto d = *pdu::decodeDeliver(e.pdu);
    auto digits = d.originator.value.size();
    twelve |= d.originator.type == pdu::AddressType::International && digits == 12;
    eleven |= d.originator.type != pdu::AddressType::Alphanumeric && digits == 11;
    seven |= d.originator.type == pdu::AddressType::National && digits == 7;
    alphanumeric |= d.originator.type == pdu::AddressType::Alphanumeric;
    // 160 characters is the most one message holds in the 7-bit alphabet: 140 octets of 8 bits
    // make 160 septets. A part is left out because its header takes some of that room.
    full |= !d.part && d.text.size() == 160;
    signs |= d.text.contains('@') && d.text.contains('$');
    // Neither letter is in the GSM 7-bit alphabet, so this text can travel only as UCS-2.
    ucs2 |= d.coding == pdu::Coding::Ucs2 && d.text.contains(QStringLiteral("ůň"));
    // The reference width is in the key, so an 8-bit and a 16-bit reference of equal value stay
    // separate groups.
    if (d.part) parts[{d.part->reference, d.part->count, d.part->wideReference}].insert(d.part->number);
  }
  EXPECT_TRUE(twelve && seven && eleven && alphanumeric && full && signs && ucs2);
  // Two parts; three parts; two parts under a 16-bit reference; the first and last of three.
  const std::map<std::tuple<int, int, bool>, std::set<int>> expected{
      {{42, 2, false}, {1, 2}}, {{7, 3, false}, {1, 2, 3}}, {{0x1234, 2, true}, {1, 2}}, {{99, 3, false}, {1, 3}}};
  // Whole maps are compared, so an unexpected extra group fails as well as a missing part.
  EXPECT_EQ(parts, expected);
  for (int count : statuses) EXPECT_GT(count, 0);
}

TEST(MessageStore, FileRoundTripKeepsFieldsAndPdus) {
  QTemporaryDir dir;
  QString path = dir.path() + "/sms.json";
  // The first message has no index and must get 1; the second asks for 4, leaving a gap. In the
  // PDU each pair of digits is swapped: 60 30 12 91 40 52 40 reads 06-03-21 19:04:25, zone 4
  // quarters.
  QJsonObject doc{{"serviceCentre", "+420603052000"},
                  {"capacity", 5},
                  {"messages", QJsonArray{QJsonObject{{"status", "REC UNREAD"},
                                                      {"number", "+420123456789"},
                                                      {"time", "2006-03-21T19:04:25+01:00"},
                                                      {"text", "hello"}},
                                          QJsonObject{{"index", 4},
                                                      {"status", "STO UNSENT"},
                                                      {"pdu", "0011000C912410325476980000A70361F118"}}}}};
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QJsonDocument(doc).toJson());
  f.close();

  MessageStore store = MessageStore::load(path);
  ASSERT_EQ(store.entries().size(), 2u);
  // Service centre, SMS-DELIVER, the sender, PID and DCS, the time stamp, 5 septets of "hello".
  EXPECT_EQ(store.entries().at(1).pdu,
            "0791246030500200"
            "04"
            "0C91241032547698"
            "0000"
            "60301291405240"
            "05"
            "E8329BFD06");
  // A PDU given in the file is kept as written: its leading 00 is not replaced by the file's
  // service centre.
  EXPECT_EQ(store.entries().at(4).pdu, "0011000C912410325476980000A70361F118");
  int added = store.add(StoSent, "0011000C912410325476980000A70361F118");
  // Slots 1 and 4 are taken, so the new message goes into the lowest free one, not after the last.
  EXPECT_EQ(added, 2);
  store.setStatus(1, RecRead);
  store.save();

  // A second store read from the same path sees only what save() wrote.
  MessageStore again = MessageStore::load(path);
  ASSERT_EQ(again.entries().size(), 3u);
  EXPECT_EQ(again.entries().at(1).status, RecRead);
  EXPECT_EQ(again.entries().at(2).status, StoSent);
  EXPECT_EQ(again.entries().at(2).pdu, "0011000C912410325476980000A70361F118");
  EXPECT_EQ(again.capacity(), 5);
}

TEST(MessageStore, AFileItCannotUseIsRefusedWithItsReason) {
  struct Case {
    QJsonObject message;
    const char* reason;
  };
  // The long text is one character over the limit of 160. The PDU has 04 after its service centre,
  // whose low two bits mark an SMS-DELIVER, while "STO SENT" calls for an SMS-SUBMIT.
  const Case cases[] = {
      {{{"status", "REC READ"}, {"number", "+420123456789"}, {"text", QString(161, 'a')}}, "longer than one message"},
      {{{"status", "READ"}, {"number", "+420123456789"}, {"text", "a"}}, "\"status\""},
      {{{"status", "REC READ"}, {"text", "a"}}, "\"number\" is missing"},
      {{{"status", "STO SENT"}, {"pdu", "0791246030500200040C91"}}, "not an SMS-SUBMIT"},
      {{{"status", "REC READ"}, {"number", "+1"}, {"text", "a"}, {"time", "yesterday"}}, "ISO 8601"},
  };
  for (const Case& c : cases) {
    try {
      MessageStore::fromJson(QJsonObject{{"messages", QJsonArray{c.message}}}, "test");
      // Reached only when nothing was thrown; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.reason;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      // The reason must also say which message is at fault, counting from 1.
      EXPECT_NE(std::string(e.what()).find("message 1"), std::string::npos) << e.what();
    }
  }
}

TEST(MessageStore, AMissingFileStartsAnEmptyStore) {
  QTemporaryDir dir;
  MessageStore store = MessageStore::load(dir.path() + "/new.json");
  EXPECT_TRUE(store.entries().empty());
  // Loading leaves the path to be created by save(), which must work even with no messages.
  store.save();
  EXPECT_TRUE(QFile::exists(dir.path() + "/new.json"));
}
