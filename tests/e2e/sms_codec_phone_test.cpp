// The program's SMS codec against the phone's own: what one writes, the other reads alike.
#include <gtest/gtest.h>

#include <phonesim/pdu.h>

#include "at/Text2pdu.h"
#include "support/printers.h"

namespace {

namespace pdu = phonesim::pdu;

// Letters of both tables, a line feed, and a text that fills a whole message.
const QString kTexts[] = {
    QStringLiteral("hello"),
    QStringLiteral("1234567"),
    QStringLiteral(
        "jan@example.cz \u00A3$\u00A5\u00E8\u00E9 \u0394\u03A9 \u00C4\u00D6\u00D1\u00DC\u00A7\u00BF\u00E0\n"),
    QStringLiteral("\f^{}\\[~]|\u20AC end"),
    QString(160, u'x'),
};

TEST(CodecAgainstThePhone, ThePhoneReadsWhatTheProgramWrites) {
  for (const QString& text : kTexts) {
    const TText2pdu::Submit written =
        TText2pdu().texttosms(QStringLiteral("420123456789"), text, QStringLiteral("C4"), true);
    std::string error;
    const std::optional<pdu::Submit> read = pdu::decodeSubmit(written.pdu.toStdString(), &error);
    ASSERT_TRUE(read) << error << " " << written.pdu.toStdString();
    EXPECT_EQ(read->destination.value, QStringLiteral("420123456789"));
    EXPECT_TRUE(read->statusReport);
    EXPECT_EQ(read->validity, std::string(1, '\xC4'));
    EXPECT_EQ(read->text, text);
    EXPECT_EQ(written.lengthArgument.toInt(), pdu::tpduLength(written.pdu.toStdString()));
  }
}

TEST(CodecAgainstThePhone, TheProgramReadsWhatThePhoneLists) {
  // Each shows as the phone has it: international with its "+", national, or a sender's name
  // of any length up to the 11 GSM characters an address holds.
  const QString senders[] = {QStringLiteral("+420123456789"), QStringLiteral("5551234"),
                             QStringLiteral("12345678901"),   QStringLiteral("Korven"),
                             QStringLiteral("Taxi Brno"),     QStringLiteral("Info-Banka1")};
  for (const QString& sender : senders) {
    for (const QString& text : kTexts) {
      pdu::Deliver message;
      message.serviceCentre = QStringLiteral("+420603052000");
      message.originator = pdu::addressFromText(sender);
      message.timestamp = {2006, 3, 21, 19, 4, 25, 4};
      message.text = text;
      const TText2pdu::Listed listed = TText2pdu().smstotext(QString::fromStdString(pdu::encodeDeliver(message)));
      EXPECT_EQ(listed.number, sender);
      EXPECT_EQ(listed.numberIsName, message.originator.type == pdu::AddressType::Alphanumeric);
      EXPECT_EQ(listed.date, QStringLiteral("21.03.2006 19:04:25.04"));
      EXPECT_EQ(listed.text, text);
    }
  }
}

TEST(CodecAgainstThePhone, APartOfALongerMessageShowsItsOwnText) {
  pdu::Deliver message;
  message.serviceCentre = QStringLiteral("+420603052000");
  message.originator = pdu::addressFromText(QStringLiteral("+420123456789"));
  message.text = QString(153, u'p');
  message.part = pdu::Concatenation{42, 2, 1};
  EXPECT_EQ(TText2pdu().smstotext(QString::fromStdString(pdu::encodeDeliver(message))).text, message.text);
}

}  // namespace
