// TText2pdu: SMS-SUBMIT lines for the phone (the listed lines are read in smsdecode.cpp).
#include "at/Text2pdu.h"

#include <QDateTime>
#include <optional>
#include <vector>

#include "at/gsm_alphabet.h"
#include "core/Chyba.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendHexOctet(QString& text, unsigned octet) {
  text += QLatin1Char(kHexDigits[(octet >> 4) & 0xF]);
  text += QLatin1Char(kHexDigits[octet & 0xF]);
}

// Semi-octet order: the first digit of each pair in the low half, so the pair appears swapped.
// A lone last character (a line cut inside an octet) is left out.
QString swappedPairs(QStringView digits) {
  QString swapped;
  swapped.reserve(digits.size() + 1);
  for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
    swapped += digits[i + 1];
    swapped += digits[i];
  }
  return swapped;
}

}  // namespace

TText2pdu::Submit TText2pdu::texttosms(const QString& number, const QString& text, const QString& validity,
                                       bool statusReport) const {
  const std::vector<quint8> septets = gsm::textToSeptets(text);
  const std::vector<quint8> userData = gsm::packSeptets(septets);

  QString pdu;
  pdu.reserve(32 + 2 * static_cast<qsizetype>(userData.size()));
  // No service centre (the phone uses the one it was given), then the first octet:
  // SMS-SUBMIT with a relative validity period, and the status-report request when wanted.
  pdu += statusReport ? QStringLiteral("0031") : QStringLiteral("0011");
  pdu += QStringLiteral("00");  // message reference
  appendHexOctet(pdu, static_cast<unsigned>(number.size()));
  pdu += QStringLiteral("91");  // international number
  QString digits = number;
  if (digits.size() % 2) digits += u'F';
  pdu += swappedPairs(digits);
  pdu += QStringLiteral("0000");  // protocol identifier, GSM 7-bit coding
  pdu += validity.toUpper();
  appendHexOctet(pdu, static_cast<unsigned>(septets.size()));
  for (const quint8 octet : userData) appendHexOctet(pdu, octet);

  // The length the phone is told counts the octets after the service-centre octet.
  return {pdu, QString::number(pdu.size() / 2 - 1)};
}
