// Long and UCS-2 messages as the program writes them against the phone's own encoder: each
// part is the line the phone would write for that part's text and header.
#include <gtest/gtest.h>

#include <phonesim/pdu.h>

#include "at/smsencode.h"
#include "support/printers.h"

namespace {

namespace pdu = phonesim::pdu;

// Without a "+", while phoneLine puts one in front: the match shows that encodeMessage writes bare
// digits as an international number.
const QString kNumber = QStringLiteral("420123456789");
constexpr int kReference = 0xC3;

struct Case {
  const char* what;
  QStringList partTexts;  // the text of each part, as the phone's encoder gets it
  // True does not force UCS-2: the six parts of digits are expected in the GSM alphabet even so.
  bool keepDiacritics;
  pdu::Coding coding;
};

// A count of 1 leaves the part unset, so a short message is expected without a concatenation
// header.
std::string phoneLine(const QString& text, pdu::Coding coding, int number, int count) {
  pdu::Submit submit;
  submit.destination = pdu::addressFromText(QStringLiteral("+") + kNumber);
  submit.statusReport = true;
  submit.validity = std::string(1, '\xC4');
  submit.coding = coding;
  submit.text = text;
  if (count > 1) submit.part = pdu::Concatenation{kReference, count, number};
  return pdu::encodeSubmit(submit);
}

TEST(EncodeAgainstThePhone, EachPartIsTheLineThePhoneWrites) {
  const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ");
  // The cuts follow from what a part holds beside its header: 153 GSM septets or 67 UCS-2 units.
  // "€" takes two septets, so after 152 letters it would end at 154 and moves to the next part
  // whole. The emoji takes two units, so after 66 letters it would end at 68 and moves too.
  const Case cases[] = {
      {"three GSM parts", {QString(153, u'a'), QString(153, u'b'), QString(94, u'c')}, false, pdu::Coding::Gsm7},
      {"an escape held with its code",
       {QString(152, u'x'), QStringLiteral("€") + QString(20, u'y')},
       false,
       pdu::Coding::Gsm7},
      {"six full GSM parts",
       {QString(153, u'1'), QString(153, u'2'), QString(153, u'3'), QString(153, u'4'), QString(153, u'5'),
        QString(153, u'6')},
       true,
       pdu::Coding::Gsm7},
      {"two UCS-2 parts", {(czech + czech).left(67), (czech + czech + czech).mid(67, 33)}, true, pdu::Coding::Ucs2},
      {"a surrogate pair held together",
       {QString(66, u'x'), QStringLiteral("\U0001F600") + QString(5, u'x')},
       true,
       pdu::Coding::Ucs2},
      {"one UCS-2 message", {QStringLiteral("Dobrý den, Řehoři")}, true, pdu::Coding::Ucs2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The texts go in joined, so encodeMessage has to find the cuts itself; the reference is fixed
    // to make the headers comparable.
    const std::vector<TText2pdu::Submit> written = sms::encodeMessage(
        kNumber, c.partTexts.join(QString()), QStringLiteral("C4"), true, c.keepDiacritics, kReference);
    ASSERT_EQ(written.size(), std::size_t(c.partTexts.size()));
    for (qsizetype i = 0; i < c.partTexts.size(); ++i) {
      const std::string expected = phoneLine(c.partTexts[i], c.coding, int(i) + 1, int(c.partTexts.size()));
      EXPECT_EQ(written[std::size_t(i)].pdu.toStdString(), expected) << "part " << i + 1;
      EXPECT_EQ(written[std::size_t(i)].lengthArgument.toInt(), pdu::tpduLength(expected));
    }
  }
}

}  // namespace
